// The generator itself: the same seed gives the same database, sizes parse,
// and a file is only ever replaced whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/error.h"
#include "demo/generator.h"
#include "demo/sqlite_file.h"

namespace quarnel::demo {
namespace {

namespace fs = std::filesystem;

// A hash of every row of every table, in table name and rowid order.
std::uint64_t contentHash(const std::string& path) {
    SqliteFile db(path, SqliteFile::Mode::ReadOnly);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto mix = [&hash](const std::string& text) {
        for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
        // A closing 0xff step after each whole text marks where it ends, so the values "ab","c"
        // and "a","bc" give different hashes.
        hash = (hash ^ 0xff) * 0x100000001b3ULL;
    };
    // Tables come sorted by name and SQLite's own internal tables are left out, so the hash does
    // not depend on the order in which tables were created.
    auto tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' "
                             "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    while (tables.step()) {
        const std::string table = tables.text(0);
        mix(table);
        // The table name is quoted as an identifier, and rows come in rowid order, so two files
        // holding the same rows in the same order hash alike.
        auto rows = db.prepare("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        while (rows.step())
            for (int c = 0; c < rows.columnCount(); ++c) mix(rows.isNull(c) ? "<null>" : rows.text(c));
    }
    return hash;
}

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time out of
        // each other's files; TearDown removes the folder with everything in it.
        folder_ = fs::temp_directory_path() / ("quarnel-demo-gen-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string file(const char* name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(GeneratorTest, SameSeedSameContentOtherSeedOtherContent) {
    const DemoOptions seven{7, 400, 4000};
    // With false as the last argument an existing file is not replaced (the next test shows it
    // throws instead); here each file is new.
    writeDemoDatabase(file("a.db"), seven, false);
    writeDemoDatabase(file("b.db"), seven, false);
    writeDemoDatabase(file("c.db"), DemoOptions{8, 400, 4000}, false);

    EXPECT_EQ(contentHash(file("a.db")), contentHash(file("b.db")));
    EXPECT_NE(contentHash(file("a.db")), contentHash(file("c.db")));
    // The file also records a stamp of the generator that wrote it, which must equal the current
    // one.
    EXPECT_EQ(storedGeneratorStamp(file("a.db")), generatorStamp());
}

TEST_F(GeneratorTest, ReplacesAFileOnlyWhenToldAndLeavesNoTemporaryFiles) {
    const std::string path = file("demo.db");
    { std::ofstream(path) << "not a database"; }
    // A file that is not a SQLite database yields an empty stamp rather than an error.
    EXPECT_EQ(storedGeneratorStamp(path), "");

    EXPECT_THROW(writeDemoDatabase(path, DemoOptions{1, 50, 500}, false), QuarnelError);
    // 14 is the length of the text written above, so the refused call left the file as it was.
    EXPECT_EQ(fs::file_size(path), 14u);  // untouched

    writeDemoDatabase(path, DemoOptions{1, 50, 500}, true);
    EXPECT_EQ(storedGeneratorStamp(path), generatorStamp());
    // Only demo.db is left in the folder: no temporary file remains beside it after the
    // replacement.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST(DemoSizes, ParseNamesAndNumbersAndRejectTheRest) {
    EXPECT_EQ(optionsForSize("small").items, 3000);
    EXPECT_EQ(optionsForSize("large").items, 1'000'000);
    EXPECT_EQ(optionsForSize("large").movements, 10'000'000);
    // A plain number is an item count with ten movements per item, so 250 gives 2500.
    EXPECT_EQ(optionsForSize("250").movements, 2500);
    // Rejected are empty text, zero, a negative number, trailing letters, an unknown name and a
    // count too large; each error must name the --size option.
    for (const char* bad : {"", "0", "-5", "12x", "huge", "20000000"}) {
        try {
            optionsForSize(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const QuarnelError& e) {
            EXPECT_NE(e.description().find("--size"), std::string::npos) << e.description();
        }
    }
}

}  // namespace
}  // namespace quarnel::demo
