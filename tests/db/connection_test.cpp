/*
 * Exercises db::Connection and its recordsets against a throwaway SQLite file that TempDatabase
 * builds from kFixture. It covers typed reads, forward-only versus keyset cursors, the suite's
 * error numbers for misuse, and the messages for bad paths and bad statements. Connection strings
 * are resolved through settings().dataSources, which SettingsScope swaps in for one test and
 * restores on exit, so a test that also calls setSettings itself still leaves the global settings
 * as they were. The last test checks that anotherConnection() reopens the same database through a
 * fresh backend, whichever open call made the first connection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "common/error.h"
#include "common/settings.h"
#include "db/connection.h"
#include "common/error_of.h"
#include "temp_database.h"

using namespace quarnel;
using quarnel::testing::errorOf;
using quarnel::testing::TempDatabase;
using db::Connection;
using db::CursorType;

namespace {

// Two rows that cover each column kind. The doubled quote stores a single apostrophe. Row 1 has a
// bare date and a null Note. Row 2 has a date with a time, and a Rate of 2 that must later read
// back as the text "2".
const char* kFixture = R"(
    create table godown (GodownID integer, GodownName text, Opened date, Rate real, Note text);
    insert into godown values (1, 'Main', '2024-03-01', 1.5, null), (2, 'O''Neil Store', '2024-03-02 08:15:00', 2, 'x');
)";

// Swaps in settings for one test and puts the previous ones back.
class SettingsScope {
public:
    // The current settings are copied before they are replaced, so the destructor restores the
    // exact earlier state even if the test calls setSettings again in between.
    explicit SettingsScope(Settings s) : saved_(settings()) { setSettings(std::move(s)); }
    ~SettingsScope() { setSettings(saved_); }

private:
    Settings saved_;
};

}  // namespace

TEST(Connection, ReadsRowsWithTheirTypes) {
    TempDatabase fixture(kFixture);
    Connection con;
    con.openSqlite(fixture.path());
    // The bracketed alias becomes the field name "Godown Name". A Keyset cursor knows its row
    // count at once, unlike the ForwardOnly one in the next test.
    auto rs = con.execute("select GodownID, GodownName [Godown Name], Opened, Rate, Note from godown order by 1",
                          CursorType::Keyset);
    EXPECT_EQ(rs->recordCount(), 2);
    ASSERT_EQ(rs->fieldCount(), 5);
    EXPECT_EQ(rs->fieldName(1), "Godown Name");
    EXPECT_EQ(rs->field(0).type(), db::Value::Type::Integer);
    EXPECT_EQ(rs->field("godown name").toText(), "Main");  // names without regard to case
    // Opened is declared date in the table, so its value comes back typed Date rather than as
    // text.
    EXPECT_EQ(rs->field("OPENED").type(), db::Value::Type::Date);
    EXPECT_EQ(rs->field(3).type(), db::Value::Type::Double);
    EXPECT_TRUE(rs->field("note").isNull());
    rs->moveNext();
    EXPECT_EQ(rs->field(1).toText(), "O'Neil Store");
    EXPECT_EQ(rs->field(2).toDate(), (DateTime{2024, 3, 2, 8, 15, 0}));
    // A whole number stored in the real column reads back as "2", not "2.0".
    EXPECT_EQ(rs->field(3).toText(), "2");
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
}

TEST(Connection, ForwardOnlyStepsLazilyAndCountsMinusOne) {
    TempDatabase fixture(kFixture);
    Connection con;
    con.openSqlite(fixture.path());
    auto rs = con.execute("select GodownID from godown order by 1");
    // Without a cursor type the recordset steps rows as they are read, so its count is unknown and
    // reported as -1. The rows are counted by walking to eof instead.
    EXPECT_EQ(rs->recordCount(), -1);
    int rows = 0;
    for (; !rs->eof(); rs->moveNext()) ++rows;
    EXPECT_EQ(rows, 2);
    // An empty result is at eof at once but still describes its one column.
    auto empty = con.execute("select GodownID from godown where 1 = 0");
    EXPECT_TRUE(empty->eof());
    EXPECT_EQ(empty->fieldCount(), 1);
}

TEST(Connection, MisuseGivesTheSuitesErrorNumbers) {
    TempDatabase fixture(kFixture);
    Connection never;
    // A connection that was never opened refuses to execute with ConnectionClosed, the same number
    // that a closed one gives further down.
    EXPECT_EQ(errorOf([&] { never.execute("select 1"); }).number(), errnum::ConnectionClosed);

    Connection con;
    con.openSqlite(fixture.path());
    auto rs = con.execute("select GodownID from godown where GodownID = 1");
    // An unknown name and an index past the single column both give ItemNotFound.
    EXPECT_EQ(errorOf([&] { rs->field("nosuch"); }).number(), errnum::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->field(1); }).number(), errnum::ItemNotFound);
    rs->moveNext();
    // After the only row, both field access and a further moveNext give NoCurrentRecord.
    EXPECT_EQ(errorOf([&] { rs->field(0); }).number(), errnum::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }).number(), errnum::NoCurrentRecord);
    rs->close();
    EXPECT_FALSE(rs->isOpen());
    // Once the recordset is closed, even eof() is refused with ConnectionClosed.
    EXPECT_EQ(errorOf([&] { rs->eof(); }).number(), errnum::ConnectionClosed);
    con.close();
    EXPECT_EQ(errorOf([&] { con.execute("select 1"); }).number(), errnum::ConnectionClosed);
}

TEST(Connection, RecordsetOutlivesItsConnection) {
    TempDatabase fixture(kFixture);
    auto con = std::make_shared<Connection>();
    con->openSqlite(fixture.path());
    auto rs = con->execute("select GodownName from godown order by GodownID");
    // Dropping the last shared_ptr to the connection leaves the recordset usable; it still steps
    // to the second row.
    con.reset();
    rs->moveNext();
    EXPECT_EQ(rs->field(0).toText(), "O'Neil Store");
}

TEST(Connection, BadInputGivesClearErrors) {
    TempDatabase fixture(kFixture);
    Connection con;

    const auto missing = std::filesystem::temp_directory_path() / "quarnel-no-such-dir" / "none.db";
    auto e = errorOf([&] { con.openSqlite(missing.string()); });
    EXPECT_NE(e.description().find(missing.string()), std::string::npos) << e.description();
    EXPECT_FALSE(std::filesystem::exists(missing));  // read-only: nothing is created

    const auto notDb = std::filesystem::temp_directory_path() / "quarnel-not-a-db.db";
    std::ofstream(notDb) << "this is not a database, just some text that is long enough to look at";
    e = errorOf([&] { con.openSqlite(notDb.string()); });
    EXPECT_NE(e.description().find(notDb.string()), std::string::npos) << e.description();
    std::filesystem::remove(notDb);

    con.openSqlite(fixture.path());
    e = errorOf([&] { con.execute("select nosuchcolumn from godown"); });
    EXPECT_NE(e.description().find("nosuchcolumn"), std::string::npos) << e.description();
    EXPECT_NE(e.number(), 0);
    // An empty statement maps to DatabaseError, and several statements in one string are refused
    // instead of running only the first.
    EXPECT_EQ(errorOf([&] { con.execute(""); }).number(), errnum::DatabaseError);
    e = errorOf([&] { con.execute("select 1; select 2"); });
    EXPECT_NE(e.description().find("more than one statement"), std::string::npos) << e.description();
    e = errorOf([&] { con.execute("delete from godown"); });
    EXPECT_NE(e.description().find("readonly"), std::string::npos) << e.description();
    // A report's long statement is named by its first words on one line; the
    // database's reason still follows it.
    std::string longStatement = "select GodownID,\n       GodownName";
    // Builds a statement of about 60 lines and well over 1000 characters that fails only on its
    // last column. The message must shorten it to its opening words on one line, end them with
    // ..., keep the database's reason, and stay under 300 characters.
    for (int i = 0; i < 60; ++i) longStatement += ",\n       Rate * " + std::to_string(i) + " as R" + std::to_string(i);
    longStatement += ",\n       lostcolumn\nfrom godown";
    e = errorOf([&] { con.execute(longStatement); });
    // Newlines and runs of spaces in the statement collapse to single spaces in the quoted opening
    // words.
    EXPECT_NE(e.description().find("\"select GodownID, GodownName, Rate * 0 as R0,"), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("...\" was rejected"), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("no such column: lostcolumn"), std::string::npos) << e.description();
    EXPECT_EQ(e.description().find('\n'), std::string::npos) << e.description();
    EXPECT_LT(e.description().size(), 300u) << e.description();
    // The connection still works after each refusal.
    EXPECT_EQ(con.execute("select count(*) from godown")->field(0).toInteger(), 2);
}

TEST(Connection, ResolvesConnectionStringsThroughTheDataSourceMap) {
    TempDatabase fixture(kFixture);
    Settings s;
    s.dataSources["AdminDsnV2"] = "sqlite:" + fixture.path();
    s.dataSources["mlv=cjtnakvrn6;lwb=kllys;ygb=rwukdpyom967"] = "sqlite://" + fixture.path();
    SettingsScope scope(s);

    // DSN lookup ignores case and the spaces around the key, the = sign and the name, so all three
    // strings reach the fixture.
    for (const char* cs : {"DSN=admindsnv2;UID=Admin;PWD=uqwsspfsu935", " dsn = ADMINDSNV2 ",
                           "mlv=cjtnakvrn6;lwb=kllys;ygb=rwukdpyom967"}) {
        Connection con;
        con.open(cs);
        EXPECT_TRUE(con.isOpen()) << cs;
        EXPECT_EQ(con.execute("select count(*) from godown")->field(0).toInteger(), 2) << cs;
    }

    Connection con;
    // An unmapped DSN fails with ConnectionFailed. The message names the DSN but never the
    // password given in the string.
    auto e = errorOf([&] { con.open("DSN=otherdsn;UID=Admin;PWD=uqwsspfsu935"); });
    EXPECT_EQ(e.number(), errnum::ConnectionFailed);
    EXPECT_NE(e.description().find("otherdsn"), std::string::npos) << e.description();
    EXPECT_EQ(e.description().find("uqwsspfsu935"), std::string::npos) << e.description();
    const std::string gone = (std::filesystem::temp_directory_path() / "quarnel-gone.db").string();
    // Maps a DSN to a file that does not exist. The failure must name both the path and the quoted
    // DSN, and still leave out the password.
    s.dataSources["gone"] = "sqlite:" + gone;
    setSettings(s);
    e = errorOf([&] { con.open("DSN=gone;UID=Admin;PWD=hunter2"); });
    EXPECT_NE(e.description().find(gone), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("'gone'"), std::string::npos) << e.description();
    EXPECT_EQ(e.description().find("hunter2"), std::string::npos) << e.description();
    // A string that is neither a mapped DSN nor a mapped whole string also fails without echoing
    // its password, and the connection stays closed.
    e = errorOf([&] { con.open("abc=1;secret=hunter2"); });
    EXPECT_EQ(e.description().find("hunter2"), std::string::npos) << e.description();
    EXPECT_FALSE(con.isOpen());

    // openBackend with an odbc: location must keep the password out of its message as well.
    EXPECT_EQ(errorOf([] { db::openBackend("odbc:DSN=x;PWD=hunter2"); }).description().find("hunter2"),
              std::string::npos);
}

// Another connection to the same database, however the first was opened:
// it sees the same rows and is a connection of its own.
TEST(Connection, AnotherConnectionOpensTheSameDatabaseTheSameWay) {
    TempDatabase fixture(kFixture);
    Settings s;
    s.dataSources["AdminDsnV2"] = "sqlite:" + fixture.path();
    SettingsScope scope(s);

    // The three ways of opening: by DSN through the map, by file path, and by a location string
    // that carries its scheme.
    const std::vector<std::function<void(Connection&)>> ways{
        [](Connection& c) { c.open("DSN=admindsnv2;UID=Admin"); },
        [&](Connection& c) { c.openSqlite(fixture.path()); },
        [&](Connection& c) { c.openLocation("sqlite:" + fixture.path()); },
    };
    for (std::size_t way = 0; way < ways.size(); ++way) {
        Connection first;
        ways[way](first);
        // anotherConnection() returns a factory. Calling it opens a second connection to the same
        // database, which must have a backend object of its own rather than share the first one's.
        const auto another = first.anotherConnection()();
        ASSERT_TRUE(another->isOpen()) << way;
        EXPECT_NE(another->backend(), first.backend()) << way;
        EXPECT_EQ(another->execute("select count(*) from godown")->field(0).toInteger(), 2) << way;
    }

    // On a connection that was never opened, the factory fails when it is called, with error
    // number 3704.
    EXPECT_EQ(errorOf([] { Connection().anotherConnection()(); }).number(), 3704);
}
