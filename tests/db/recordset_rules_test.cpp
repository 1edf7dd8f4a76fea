// The rules every recordset keeps, whichever backend reads it and with either
// cursor: the rows in order, field names without regard to case, a jump that
// stops at the end, and misuse failing with the suite's numbers. Run on an
// SQLite file, and on the server too when QUARNEL_TEST_CONNECT names one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/error.h"
#include "common/error_of.h"
#include "db/odbc_backend.h"
#include "db/sqlite_backend.h"
#include "temp_database.h"

namespace quarnel {
namespace {

using db::CursorType;
using testing::errorOf;

// Two rows, in an order every backend keeps.
constexpr const char* kTwoRows = "select 1 as n, 'x' as name union all select 2, 'y' order by 1";

std::vector<std::pair<std::string, std::function<std::unique_ptr<db::Backend>()>>> backends(const std::string& file) {
    std::vector<std::pair<std::string, std::function<std::unique_ptr<db::Backend>()>>> out{
        {"SQLite", [file] { return std::make_unique<db::SqliteBackend>(file); }}};
    if (const char* server = std::getenv("QUARNEL_TEST_CONNECT"); server && *server) {
        out.emplace_back("ODBC", [connect = std::string(server)] { return std::make_unique<db::OdbcBackend>(connect); });
    }
    return out;
}

TEST(Recordset, EveryBackendAndCursorKeepsTheSameRules) {
    testing::TempDatabase file("create table t (x integer);");
    for (const auto& [name, open] : backends(file.path())) {
        for (const CursorType cursor : {CursorType::ForwardOnly, CursorType::Keyset}) {
            SCOPED_TRACE(name + (cursor == CursorType::Keyset ? " keyset" : " forward-only"));
            const auto backend = open();
            auto rs = backend->open(kTwoRows, cursor, {});
            ASSERT_TRUE(rs->isOpen());
            EXPECT_FALSE(rs->eof());
            EXPECT_EQ(rs->recordCount(), cursor == CursorType::Keyset ? 2 : -1);
            ASSERT_EQ(rs->fieldCount(), 2);
            EXPECT_EQ(rs->fieldName(0), "n");
            EXPECT_EQ(rs->field("NAME").toText(), "x");
            // A field that is not there fails naming what was asked for.
            const std::pair<const char*, std::function<void()>> missing[] = {
                {"(2)", [&] { rs->field(2); }},
                {"(-1)", [&] { rs->field(-1); }},
                {"(2)", [&] { rs->fieldName(2); }},
                {"(nosuch)", [&] { rs->field("nosuch"); }},
            };
            for (const auto& [named, f] : missing) {
                const QuarnelError e = errorOf(f);
                EXPECT_EQ(e.number(), errnum::ItemNotFound) << named;
                EXPECT_EQ(e.source(), "quarnel.Recordset");
                EXPECT_NE(e.description().find(named), std::string::npos) << e.description();
            }

            rs->moveNext();
            EXPECT_EQ(rs->field(0).toInteger(), 2);
            EXPECT_EQ(rs->field("name").toText(), "y");
            rs->moveNext();
            EXPECT_TRUE(rs->eof());
            // At the end: no current row, but the columns are still known,
            // and a wrong field is still named as wrong before the end is.
            EXPECT_EQ(errorOf([&] { rs->field(0); }).number(), errnum::NoCurrentRecord);
            EXPECT_EQ(errorOf([&] { rs->field("n"); }).number(), errnum::NoCurrentRecord);
            EXPECT_EQ(errorOf([&] { rs->moveNext(); }).number(), errnum::NoCurrentRecord);
            EXPECT_EQ(errorOf([&] { rs->field("nosuch"); }).number(), errnum::ItemNotFound);
            EXPECT_EQ(errorOf([&] { rs->field(5); }).number(), errnum::ItemNotFound);
            EXPECT_EQ(rs->fieldCount(), 2);
            EXPECT_EQ(rs->fieldName(1), "name");

            rs->close();
            rs->close();  // closing twice is harmless
            EXPECT_FALSE(rs->isOpen());
            const std::pair<const char*, std::function<void()>> closed[] = {
                {"eof", [&] { rs->eof(); }},
                {"moveNext", [&] { rs->moveNext(); }},
                {"fieldCount", [&] { rs->fieldCount(); }},
                {"fieldName", [&] { rs->fieldName(0); }},
                {"field by index", [&] { rs->field(0); }},
                {"field by name", [&] { rs->field("n"); }},
                {"wrong field", [&] { rs->field(7); }},
                {"recordCount", [&] { rs->recordCount(); }},
            };
            for (const auto& [call, f] : closed) {
                const QuarnelError e = errorOf(f);
                EXPECT_EQ(e.number(), errnum::ConnectionClosed) << call;
                EXPECT_EQ(e.source(), "quarnel.Recordset") << call;
            }

            // Jumps stop at the end, from a row or past it.
            auto jumping = backend->open(kTwoRows, cursor, {});
            jumping->skip(1);
            EXPECT_EQ(jumping->field(0).toInteger(), 2);
            jumping->skip(5);
            EXPECT_TRUE(jumping->eof());
            jumping->skip(1);
            EXPECT_TRUE(jumping->eof());

            // No rows at all: at the end from the start, the columns known.
            auto none = backend->open("select 1 as n from (select 1 as x) t where x = 0", cursor, {});
            EXPECT_TRUE(none->eof());
            EXPECT_EQ(none->recordCount(), cursor == CursorType::Keyset ? 0 : -1);
            EXPECT_EQ(none->fieldName(0), "n");
            EXPECT_EQ(errorOf([&] { none->field("n"); }).number(), errnum::NoCurrentRecord);
        }
    }
}

}  // namespace
}  // namespace quarnel
