/*
 * Pins down how db::Value converts to text, integers, doubles, booleans and dates, and which error
 * number each rejected input raises, read through errorOf on a lambda that throws.
 */
#include <gtest/gtest.h>


#include "common/error.h"
#include "common/error_of.h"
#include "db/value.h"

using namespace quarnel;
using db::Value;
using quarnel::testing::errorOf;


// The text form drops binary noise and trailing zeros (0.1 + 0.2 gives "0.3", 2.0 gives "2"),
// writes large and small doubles without an exponent, and spells booleans "True" and "False".
TEST(Value, TextForm) {
    const struct {
        Value v;
        const char* text;
    } cases[] = {
        {Value(), ""},
        {Value(-5), "-5"},
        {Value(2.0), "2"},
        {Value(0.1 + 0.2), "0.3"},
        {Value(1.25), "1.25"},
        {Value(-0.0), "0"},
        {Value(1e20), "100000000000000000000"},
        {Value(0.000012), "0.000012"},
        {Value("O'Neil"), "O'Neil"},
        {Value(DateTime{2026, 12, 4}), "2026-12-04"},
        {Value(DateTime{2026, 12, 4, 10, 30, 0}), "2026-12-04 10:30:00"},
        {Value(true), "True"},
        {Value(false), "False"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.toText(), c.text) << c.text;
}

TEST(Value, Numbers) {
    EXPECT_EQ(Value(2.5).toInteger(), 2);  // ties go to the even neighbour
    EXPECT_EQ(Value(3.5).toInteger(), 4);
    // Halves round to even in both directions, so -2.5 goes up to -2.
    EXPECT_EQ(Value(-2.5).toInteger(), -2);
    EXPECT_EQ(Value(" 12 ").toInteger(), 12);
    EXPECT_EQ(Value("+7").toInteger(), 7);
    EXPECT_EQ(Value("9007199254740993").toInteger(), 9007199254740993LL);  // beyond a double, exact
    // Numeric text with a fraction is accepted and yields the whole part here.
    EXPECT_EQ(Value("12.5").toInteger(), 12);
    EXPECT_DOUBLE_EQ(Value("1.5e3").toDouble(), 1500.0);
    EXPECT_DOUBLE_EQ(Value(".5").toDouble(), 0.5);
    // True converts to -1, not 1.
    EXPECT_EQ(Value(true).toInteger(), -1);

    // An empty Value and empty text are a type mismatch, not zero.
    EXPECT_EQ(errorOf([] { Value().toInteger(); }).number(), errnum::TypeMismatch);
    EXPECT_EQ(errorOf([] { Value("abc").toDouble(); }).number(), errnum::TypeMismatch);
    EXPECT_EQ(errorOf([] { Value("").toInteger(); }).number(), errnum::TypeMismatch);
    EXPECT_EQ(errorOf([] { Value("inf").toDouble(); }).number(), errnum::TypeMismatch);
    // A double beyond the 64-bit integer range is an overflow, not a type mismatch.
    EXPECT_EQ(errorOf([] { Value(1e30).toInteger(); }).number(), errnum::Overflow);
}

TEST(Value, NumericText) {
    // Surrounding blanks, a sign, a dot at either end and an exponent with digits are all
    // accepted.
    for (const char* yes : {"12", " -3.5 ", "1e5", "0.", ".25", "+4"}) EXPECT_TRUE(db::isNumericText(yes)) << yes;
    // Each rejected form lacks digits where one is needed or uses a spelling outside plain
    // decimal.
    for (const char* no : {"", " ", "12a", "1 2", "e5", "-", ".", "nan", "inf", "0x10", "1e"}) {
        EXPECT_FALSE(db::isNumericText(no)) << no;
    }
    EXPECT_TRUE(Value(3).isNumeric());
    EXPECT_FALSE(Value().isNumeric());
    EXPECT_FALSE(Value(DateTime{2024, 1, 1}).isNumeric());
}

TEST(Value, Booleans) {
    EXPECT_TRUE(Value(1).toBoolean());
    EXPECT_TRUE(Value(-1).toBoolean());
    EXPECT_FALSE(Value(0).toBoolean());
    EXPECT_FALSE(Value(0.0).toBoolean());
    EXPECT_TRUE(Value("TRUE").toBoolean());
    EXPECT_FALSE(Value("false").toBoolean());
    // Numeric text converts as its number, so any nonzero digits count as true.
    EXPECT_TRUE(Value("2").toBoolean());
    EXPECT_FALSE(Value("0").toBoolean());
    // Unlike the numeric conversions, an empty Value here raises InvalidUseOfNull rather than
    // TypeMismatch.
    EXPECT_EQ(errorOf([] { Value().toBoolean(); }).number(), errnum::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { Value("yes").toBoolean(); }).number(), errnum::TypeMismatch);
}

TEST(Value, Dates) {
    EXPECT_EQ(Value("2026-12-04").toDate(), (DateTime{2026, 12, 4}));
    EXPECT_EQ(Value("2026-12-04 10:30:00").toDate(), (DateTime{2026, 12, 4, 10, 30, 0}));
    EXPECT_EQ(Value(DateTime{2024, 2, 29}).toDate(), (DateTime{2024, 2, 29}));
    EXPECT_EQ(errorOf([] { Value("2026/Dec/04").toDate(); }).number(), errnum::TypeMismatch);
    EXPECT_EQ(errorOf([] { Value(5).toDate(); }).number(), errnum::TypeMismatch);
    // Neither a plain number nor an empty Value converts to a date.
    EXPECT_EQ(errorOf([] { Value().toDate(); }).number(), errnum::TypeMismatch);
}
