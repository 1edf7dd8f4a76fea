// Values bound to "?" placeholders: every value type arrives as a value
// (never as SQL), dates compare with the ISO text the database keeps, and a
// count that does not match the placeholders is refused.
#include <gtest/gtest.h>

#include "common/error.h"
#include "db/connection.h"
#include "temp_database.h"

using namespace quarnel;
using quarnel::testing::TempDatabase;

namespace {

const char* kFixture = R"(
    create table mv (ID integer, Day text, Code text, Qty real);
    insert into mv values (1, '2024-03-01', 'A01', 1.5), (2, '2024-03-31 17:45:00', 'B''02', 2), (3, '2024-04-01', 'C03', 3);
)";

std::vector<long long> ids(db::Connection& con, const std::string& where, const std::vector<db::Value>& params) {
    std::vector<long long> out;
    auto rs = con.execute("select ID from mv where " + where + " order by ID", db::CursorType::ForwardOnly, params);
    for (; !rs->eof(); rs->moveNext()) out.push_back(rs->field(0).toInteger());
    return out;
}

}  // namespace

TEST(BoundParameters, EveryTypeArrivesAsAValue) {
    TempDatabase fixture(kFixture);
    db::Connection con;
    con.openSqlite(fixture.path());
    using V = std::vector<long long>;
    EXPECT_EQ(ids(con, "ID in (?, ?)", {db::Value(1), db::Value(3)}), (V{1, 3}));
    EXPECT_EQ(ids(con, "Qty > ?", {db::Value(1.75)}), (V{2, 3}));
    EXPECT_EQ(ids(con, "Code = ?", {db::Value("B'02")}), (V{2}));
    EXPECT_EQ(ids(con, "Code = ?", {db::Value("x' or '1'='1")}), V{});
    EXPECT_EQ(ids(con, "(ID = 1) = ?", {db::Value(true)}), (V{1}));
    EXPECT_EQ(ids(con, "? is null", {db::Value()}), (V{1, 2, 3}));
    // A date is its ISO text: the whole of 31 March is below the 1 April start.
    EXPECT_EQ(ids(con, "Day >= ? and Day < ?", {db::Value(DateTime{2024, 3, 1, 0, 0, 0}), db::Value(DateTime{2024, 4, 1, 0, 0, 0})}),
              (V{1, 2}));
    EXPECT_EQ(ids(con, "Day = ?", {db::Value(DateTime{2024, 3, 31, 17, 45, 0})}), (V{2}));
}

TEST(BoundParameters, CountMustMatchThePlaceholders) {
    TempDatabase fixture(kFixture);
    db::Connection con;
    con.openSqlite(fixture.path());
    try {
        con.execute("select ID from mv where ID = ? or ID = ?", db::CursorType::ForwardOnly, {db::Value(1)});
        FAIL() << "no error";
    } catch (const QuarnelError& e) {
        EXPECT_NE(e.description().find("has 2 placeholders but 1 values were given"), std::string::npos) << e.description();
    }
    EXPECT_THROW(con.execute("select 1", db::CursorType::ForwardOnly, {db::Value(1)}), QuarnelError);
}
