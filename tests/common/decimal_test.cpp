/*
 * Tests Decimal, which reads a double or a text at four decimal places and can also be built from
 * an integer. toString prints at a requested number of places, rounding halves away from zero.
 * Sums stay exact whatever order their terms come in.
 */
#include <gtest/gtest.h>

#include "common/decimal.h"

using quarnel::Decimal;

TEST(Decimal, ReadsDoublesAndTextsAtFourPlacesAndPrintsHalfAwayFromZero) {
    const struct {
        Decimal value;
        int places;
        const char* printed;
    } cases[] = {
        {Decimal::fromDouble(12.655), 2, "12.66"},  // the double is 12.65499..., the figure 12.655
        {Decimal::fromDouble(-12.655), 2, "-12.66"},
        {Decimal::fromDouble(0.125), 2, "0.13"},
        {Decimal::fromDouble(2.5), 0, "3"},
        {Decimal::fromDouble(-2.5), 0, "-3"},
        {Decimal::fromDouble(-0.004), 2, "0.00"},  // never "-0.00"
        {Decimal::fromDouble(905734.91), 2, "905734.91"},
        {Decimal::fromDouble(123456789.1234), 4, "123456789.1234"},
        {Decimal::fromDouble(1234567890123.4567), 4, "1234567890123.4568"},  // the double is ...4567871
        {Decimal::fromDouble(0.00005), 4, "0.0001"},
        {Decimal::fromDouble(1.5), -1, "1.5"},
        {Decimal::fromInteger(-42), -1, "-42"},
        {*Decimal::parse("12.34567"), 4, "12.3457"},
        {*Decimal::parse("-0.00005"), 4, "-0.0001"},
        {*Decimal::parse("+7"), 2, "7.00"},
        {*Decimal::parse(".5"), 1, "0.5"},
    };
    // A places of -1 prints the figure with no fixed count of places, so 1.5 stays "1.5" and -42
    // stays "-42".
    for (const auto& c : cases) EXPECT_EQ(c.value.toString(c.places), c.printed) << c.printed;
    // Parse gives an empty result for no digits, a lone sign or point, an exponent, a second
    // point, trailing letters and a leading blank.
    for (const char* bad : {"", "-", ".", "1e5", "1.2.3", "12a", " 1"}) EXPECT_FALSE(Decimal::parse(bad)) << bad;
}

TEST(Decimal, SumsExactlyInAnyOrder) {
    // Ten thousand lines of 0.10 and one of 12.655: in doubles the sum
    // depends on the order the lines come in; in decimals it never does.
    Decimal forward, backward;
    // Read at four places, 0.1 is exactly 0.1000, so ten thousand of them sum to exactly 1000 in
    // either order.
    for (int i = 0; i < 10000; ++i) forward += Decimal::fromDouble(0.1);
    forward += Decimal::fromDouble(12.655);
    backward += Decimal::fromDouble(12.655);
    for (int i = 0; i < 10000; ++i) backward += Decimal::fromDouble(0.1);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(forward.toString(-1), "1012.655");
    EXPECT_EQ(forward.toString(2), "1012.66");
    // 0.30 + 0.015 + 12.34 is exactly 12.655, which rounds half away from zero to 12.66.
    EXPECT_EQ((Decimal::fromDouble(0.30) + Decimal::fromDouble(0.015) + Decimal::fromDouble(12.34)).toString(2), "12.66");
    EXPECT_DOUBLE_EQ(forward.rounded(2).toDouble(), 1012.66);
    // A default Decimal is zero, as the sums starting from it show, and negatives order below it.
    EXPECT_LT(Decimal::fromDouble(-1), Decimal());
}
