#pragma once
// Money and quantities as the suite keeps them: exact decimals at four
// places, in a 128-bit integer of ten-thousandths. Reports add thousands of
// them; in doubles the sum depends on the order and the backend
// (905734.9099999999), in ten-thousandths it is exact. Rounding is half away
// from zero, and happens only where a figure is printed.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

class Decimal {
public:
    static constexpr int kPlaces = 4;
    __extension__ using Units = __int128;

    constexpr Decimal() = default;
    static Decimal fromInteger(long long n);
    // The nearest value at four places (a double read from a REAL column
    // holds 12.655 as 12.65499999...; this gives 12.6550). Not a number is 0;
    // beyond ±10^28 is held at that bound, which no figure of a godown reaches.
    static Decimal fromDouble(double v);
    // A decimal text such as "-1234.5678" or "12" (places past four are
    // rounded); nothing for any other text.
    static std::optional<Decimal> parse(std::string_view text);

    // Rounded half away from zero to 0..4 places.
    Decimal rounded(int places) const;
    // The value with exactly `places` decimals (0..4), rounded half away from
    // zero and never "-0.00"; places < 0: as many as it needs (none for a whole number).
    std::string toString(int places) const;
    double toDouble() const;

    Decimal& operator+=(Decimal other) {
        units_ += other.units_;
        return *this;
    }
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a) { return fromUnits(-a.units_); }
    friend bool operator==(Decimal a, Decimal b) { return a.units_ == b.units_; }
    friend std::strong_ordering operator<=>(Decimal a, Decimal b) { return a.units_ <=> b.units_; }

private:
    static Decimal fromUnits(Units u) {
        Decimal d;
        d.units_ = u;
        return d;
    }
    Units units_ = 0;
};

}  // namespace quarnel
