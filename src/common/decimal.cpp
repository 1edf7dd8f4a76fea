#include "common/decimal.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace quarnel {

namespace {

using Units = Decimal::Units;

constexpr Units pow10(int n) {
    Units p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

constexpr Units kOne = pow10(Decimal::kPlaces);
constexpr double kBound = 1e28;

// a / b rounded half away from zero (b > 0).
Units divideRounded(Units a, Units b) {
    assert(b > 0);
    const Units q = a / b;
    const Units r = a % b;
    if (2 * (r < 0 ? -r : r) >= b) return a < 0 ? q - 1 : q + 1;
    return q;
}

}  // namespace

Decimal Decimal::fromInteger(long long n) { return fromUnits(static_cast<Units>(n) * kOne); }

Decimal Decimal::fromDouble(double v) {
    if (std::isnan(v)) return {};
    if (v >= kBound) v = kBound;
    if (v <= -kBound) v = -kBound;
    // Whole and fraction apart, so that a large value keeps the fraction's
    // digits that one multiplication would round away.
    const double whole = std::trunc(v);
    const double fraction = std::round((v - whole) * static_cast<double>(kOne));
    return fromUnits(static_cast<Units>(whole) * kOne + static_cast<Units>(fraction));
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    Units units = 0;
    int digits = 0;
    int places = -1;  // digits after the point, -1 before it
    bool roundUp = false;
    for (char c : text) {
        if (c == '.' && places < 0) {
            places = 0;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
        if (places >= kPlaces) {
            if (places == kPlaces) roundUp = c >= '5';
            ++places;
            continue;
        }
        if (units > pow10(33)) return std::nullopt;  // far past any figure
        units = units * 10 + (c - '0');
        if (places >= 0) ++places;
    }
    if (digits == 0) return std::nullopt;
    for (int p = places < 0 ? 0 : places; p < kPlaces; ++p) units *= 10;
    if (roundUp) ++units;
    return fromUnits(negative ? -units : units);
}

Decimal Decimal::rounded(int places) const {
    assert(places >= 0 && places <= kPlaces);
    const Units step = pow10(kPlaces - places);
    return fromUnits(divideRounded(units_, step) * step);
}

std::string Decimal::toString(int places) const {
    const Units units = places >= 0 ? rounded(places).units_ : units_;
    const Units magnitude = units < 0 ? -units : units;
    Units whole = magnitude / kOne;
    auto fraction = static_cast<int>(magnitude % kOne);
    // Written from the last digit back: the sign, up to 39 digits of a
    // 128-bit whole part, the point and the places.
    char buffer[48];
    char* const end = buffer + sizeof buffer;
    char decimals[kPlaces];
    for (int i = kPlaces - 1; i >= 0; --i, fraction /= 10) decimals[i] = static_cast<char>('0' + fraction % 10);
    int shown = places >= 0 ? std::min(places, kPlaces) : kPlaces;
    if (places < 0) {
        while (shown > 0 && decimals[shown - 1] == '0') --shown;
    }
    char* p = end - shown;
    std::copy(decimals, decimals + shown, p);
    if (shown > 0) *--p = '.';
    // Most figures fit 64 bits, whose division is far cheaper than 128 bits'.
    if (whole <= static_cast<Units>(UINT64_MAX)) {
        auto small = static_cast<std::uint64_t>(whole);
        do *--p = static_cast<char>('0' + small % 10);
        while ((small /= 10) > 0);
    } else {
        do *--p = static_cast<char>('0' + static_cast<int>(whole % 10));
        while ((whole /= 10) > 0);
    }
    if (units < 0) *--p = '-';
    std::string out(p, end);
    if (places > kPlaces) out.append(static_cast<std::size_t>(places - kPlaces), '0');
    return out;
}

double Decimal::toDouble() const {
    // Through the text: the nearest double to the decimal, as a reader of
    // "12.66" gets, where units / 10^4 could land one step off.
    return std::strtod(toString(-1).c_str(), nullptr);
}

}  // namespace quarnel
