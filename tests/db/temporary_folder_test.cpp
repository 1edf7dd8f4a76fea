// A read that sorts more rows than memory holds writes SQLite's temporary
// files: with the temporary folder full, the error names that folder, not
// the database (which a read never writes).
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/error.h"
#include "db/sqlite_backend.h"
#include "support/small_disk.h"
#include "temp_database.h"

namespace quarnel::db {
namespace {

namespace fs = std::filesystem;

TEST(SqliteTemporaryFolder, AFullOneIsNamedNotTheDatabase) {
    // About 6 MB of keys in no order: more than a sort keeps in memory.
    const testing::TempDatabase db(
        "CREATE TABLE t (k TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)"
        "INSERT INTO t SELECT printf('%08d-%s', (i * 7919) % 60000, hex(randomblob(40))) FROM n;");
    const fs::path dir = fs::temp_directory_path() / ("quarnel-sqlite-tmp-" + std::to_string(::getpid()));
    struct RemoveAfter {
        fs::path path;
        ~RemoveAfter() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{dir};
    const testing::SmallDisk disk(dir / "tmp");
    if (!disk.mounted()) GTEST_SKIP() << "a small file system needs root";
    const fs::path said = dir / "error.txt";
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Where SQLite puts its temporary files, for this process only.
        sqlite3_temp_directory = sqlite3_mprintf("%s", disk.path().c_str());
        try {
            SqliteBackend backend(db.path());
            auto rs = backend.open("SELECT k FROM t ORDER BY k", CursorType::ForwardOnly, {});
            while (!rs->eof()) rs->moveNext();
        } catch (const QuarnelError& e) {
            std::ofstream(said) << e.number() << " " << e.description();
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::stringstream text;
    text << std::ifstream(said).rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the sort did not fail";
    EXPECT_NE(text.str().find("the temporary folder '" + disk.path().string() + "' is full"), std::string::npos)
        << text.str();
    EXPECT_EQ(text.str().find("database or disk is full"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().rfind("61 ", 0), 0u) << text.str();
}

}  // namespace
}  // namespace quarnel::db
