// The ODBC backend against the PostgreSQL server scripts/test starts
// (QUARNEL_TEST_CONNECT); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/error.h"
#include "db/odbc_backend.h"
#include "db/odbc_text.h"

using namespace quarnel;
using quarnel::db::CursorType;
using quarnel::db::OdbcBackend;
using quarnel::db::Value;

namespace {

// Returns the connection string for the test server, or empty when QUARNEL_TEST_CONNECT is unset;
// every server test skips on empty.
std::string serverConnection() {
    const char* c = std::getenv("QUARNEL_TEST_CONNECT");
    return c ? c : "";
}

// This is a macro, not a function, because GTEST_SKIP must return from the test body that uses it.
#define REQUIRE_SERVER()                                                        \
    if (serverConnection().empty()) GTEST_SKIP() << "QUARNEL_TEST_CONNECT not set"

// Walks a recordset to its end and renders every field as text, with nulls as "<null>", so whole
// rows can be compared in one expectation. It leaves the recordset at eof.
std::vector<std::vector<std::string>> rowsOf(db::Recordset& rs) {
    std::vector<std::vector<std::string>> rows;
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<std::string> row;
        for (int i = 0; i < rs.fieldCount(); ++i) row.push_back(rs.field(i).isNull() ? "<null>" : rs.field(i).toText());
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(OdbcText, RoundTripsUtf8ThroughUtf16) {
    // The inputs include the empty string, two- and three-byte characters, and one outside the
    // basic plane that needs a surrogate pair in UTF-16.
    for (const std::string text : {"", "plain", "Müller", "日本語", "𝄞 clef", "O'Neil"}) {
        EXPECT_EQ(db::utf16ToUtf8(db::utf8ToUtf16(text)), text);
    }
    // Invalid UTF-8 is not rejected: the lone byte is replaced, and the "a" and "b" around it
    // survive unchanged.
    EXPECT_EQ(db::utf16ToUtf8(db::utf8ToUtf16("a\xff" "b")), "a\xef\xbf\xbd" "b");  // a stray byte: U+FFFD
}

TEST(OdbcBackend, StreamsBlocksOfRowsAndCountsKeysets) {
    REQUIRE_SERVER();
    OdbcBackend server(serverConnection());
    // The dialect is chosen from the name the driver reports, so this server reads as Postgres.
    EXPECT_EQ(server.dialect(), db::Dialect::Postgres);
    // More rows than one block holds, so later blocks are read as well.
    const std::string sql = "select n, n * 0.5 as half, 'row ' || n as label from generate_series(1, 2345) n order by n";
    auto forward = server.open(sql, CursorType::ForwardOnly, {});
    // A ForwardOnly cursor does not know its count here either.
    EXPECT_EQ(forward->recordCount(), -1);
    const auto rows = rowsOf(*forward);
    ASSERT_EQ(rows.size(), 2345u);
    // The last row: 2345 * 0.5 = 1172.5, and the label concatenates the number as text.
    EXPECT_EQ(rows[2344], (std::vector<std::string>{"2345", "1172.5", "row 2345"}));
    // Stepping past eof throws instead of staying at the end.
    EXPECT_THROW(forward->moveNext(), QuarnelError);

    auto keyset = server.open(sql, CursorType::Keyset, {});
    // A Keyset cursor reports the full count at once and starts on the first row. Field lookup by
    // name ignores case, while fieldName gives the name as the server returned it.
    EXPECT_EQ(keyset->recordCount(), 2345);
    EXPECT_EQ(keyset->field("LABEL").toText(), "row 1");
    EXPECT_EQ(keyset->fieldName(1), "half");
}

TEST(OdbcBackend, BindsTypedValuesAndTypedNulls) {
    REQUIRE_SERVER();
    OdbcBackend server(serverConnection());
    // Each case binds its params and checks the first field as text. Numbers arrive as numbers (41
    // + 1 = 42, 1.25 * 2 = 2.5). Text with quotes, brackets and "isnull(" is bound, not
    // translated, and non-ASCII text round-trips. A null binds both in an untyped position and in
    // an explicitly cast one.
    const struct {
        const char* sql;
        std::vector<Value> params;
        std::string expected;
    } cases[] = {
        {"select ? + 1", {Value(41)}, "42"},
        {"select ? * 2", {Value(1.25)}, "2.5"},
        {"select ?", {Value("it's [x] isnull(")}, "it's [x] isnull("},
        {"select ?", {Value("Müller 日本")}, "Müller 日本"},
        {"select case when ? is null then 'null' else 'value' end", {Value()}, "null"},
        {"select case when cast(? as bigint) is null then 'null' else 'value' end", {Value()}, "null"},
        // Texts compare without regard to case on citext, bound or written.
        {"select case when 'MÜLLER'::citext = ? then 'same' else 'differs' end", {Value("müller")}, "same"},
        {"select case when 'MÜLLER'::citext like ? then 'same' else 'differs' end", {Value("mül%")}, "same"},
    };
    for (const auto& c : cases) {
        auto rs = server.open(c.sql, CursorType::ForwardOnly, c.params);
        EXPECT_EQ(rs->field(0).toText(), c.expected) << c.sql;
    }
    // Fewer values than placeholders are refused with QuarnelError.
    EXPECT_THROW(server.open("select ? + ?", CursorType::ForwardOnly, {Value(1)}), QuarnelError);
}

// Each column is read as what the server says it is, dates and times told
// apart by their type's name: a time of day stays text.
TEST(OdbcBackend, ReadsEachColumnAsTheKindTheServerGivesIt) {
    REQUIRE_SERVER();
    OdbcBackend server(serverConnection());
    // integer and bigint read as Integer, numeric and double precision as Double, text, citext and
    // varchar as Text, and date and timestamp as Date; only time stays Text.
    const struct {
        const char* expression;
        Value::Type type;
    } cases[] = {
        {"cast(7 as integer)", Value::Type::Integer},
        {"cast(7 as bigint)", Value::Type::Integer},
        {"cast(7.25 as numeric(10, 2))", Value::Type::Double},
        {"cast(7.25 as double precision)", Value::Type::Double},
        {"cast('x' as text)", Value::Type::Text},
        {"cast('x' as citext)", Value::Type::Text},
        {"cast('x' as varchar(3))", Value::Type::Text},
        {"cast('2026-01-02' as date)", Value::Type::Date},
        {"cast('2026-01-02 03:04:05' as timestamp)", Value::Type::Date},
        {"cast('03:04:05' as time)", Value::Type::Text},
    };
    for (const auto& c : cases) {
        auto rs = server.open(std::string("select ") + c.expression + " as v", CursorType::ForwardOnly, {});
        EXPECT_EQ(rs->field(0).type(), c.type) << c.expression;
    }
    // The time keeps its clock text, and the timestamp converts to a DateTime whose iso() joins
    // the date and the time with a space.
    auto time = server.open("select cast('03:04:05' as time) as v", CursorType::ForwardOnly, {});
    EXPECT_EQ(time->field(0).toText(), "03:04:05");
    auto stamp = server.open("select cast('2026-01-02 03:04:05' as timestamp) as v", CursorType::ForwardOnly, {});
    EXPECT_EQ(stamp->field(0).toDate().iso(), "2026-01-02 03:04:05");
}

TEST(OdbcBackend, RunsTheSuitesDialectTranslated) {
    REQUIRE_SERVER();
    OdbcBackend server(serverConnection());
    // A statement in the suite's form: isnull, a bracketed alias, a number glued to "and", and a
    // slash date. The WHERE clause holds only if the slash date becomes the same ISO text as the
    // other side, so the single row returned shows that each part was translated before the server
    // saw it.
    auto rs = server.open("select isnull(null, 7) as [Arrival No] from (select 1 as x) t where x =1and '2026-12-04' >= "
                          "'2026/Dec/04'",
                          CursorType::Keyset, {});
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->fieldName(0), "Arrival No");
    EXPECT_EQ(rs->field(0).toInteger(), 7);
}

TEST(OdbcBackend, FailuresAreClearAndNeverShowThePassword) {
    REQUIRE_SERVER();
    {
        OdbcBackend server(serverConnection());
        try {
            server.open("select nosuchcolumn from (select 1) t", CursorType::ForwardOnly, {});
            FAIL() << "a rejected statement must fail";
        } catch (const QuarnelError& e) {
            // A rejected statement maps to DatabaseError and keeps the column name in its message.
            EXPECT_EQ(e.number(), errnum::DatabaseError);
            EXPECT_NE(e.description().find("nosuchcolumn"), std::string::npos) << e.description();
        }
    }
    // Each failed connection must name what was tried, either the test data source or the
    // Servername with its value shown as "...", and must never show the password.
    const struct {
        std::string connection;
        std::string named;  // what the message must name
    } cases[] = {
        // Wrong password for the test server's own data source.
        {serverConnection() + ";Password=wrong-secret-42", "quarnel_pg"},
        // No server there at all.
        {"Driver=PostgreSQL Unicode;Servername=/nonexistent/socket;Database=quarnel;Username=quarnel;"
         "Password=wrong-secret-42",
         "Servername=..."},
    };
    for (const auto& c : cases) {
        try {
            // The constructor connects, so a failure to connect throws from it.
            OdbcBackend server(c.connection);
            FAIL() << "must not connect: " << c.named;
        } catch (const QuarnelError& e) {
            EXPECT_EQ(e.number(), errnum::ConnectionFailed);
            EXPECT_NE(e.description().find(c.named), std::string::npos) << e.description();
            EXPECT_EQ(e.description().find("wrong-secret-42"), std::string::npos) << e.description();
        }
    }
}

// The server going away in the middle of a streamed read (its session ended
// from outside, as a stopped server ends it) fails the read clearly.
TEST(OdbcBackend, LosingTheServerMidReadIsAnError) {
    REQUIRE_SERVER();
    OdbcBackend reader(serverConnection());
    // Records the reader session's own server process id, so that the other session can end
    // exactly that one.
    const long long pid = reader.open("select pg_backend_pid()", CursorType::ForwardOnly, {})->field(0).toInteger();
    auto rows = reader.open("select n from generate_series(1, 200000) n", CursorType::ForwardOnly, {});
    // Only the start of the 200000 rows has been read, so walking on still needs further reads
    // from the server.
    ASSERT_FALSE(rows->eof());
    OdbcBackend other(serverConnection());
    // The process id is bound as a value, and the reader's session is ended from outside.
    other.open("select pg_terminate_backend(?)", CursorType::ForwardOnly, {Value(pid)});
    try {
        for (; !rows->eof(); rows->moveNext()) {
        }
        FAIL() << "the read must not end as if the rows were all there";
    } catch (const QuarnelError& e) {
        EXPECT_EQ(e.number(), errnum::DatabaseError);
        // The message must name the test data source, so the lost server can be told apart.
        EXPECT_NE(e.description().find("quarnel_pg"), std::string::npos) << e.description();
    }
}
