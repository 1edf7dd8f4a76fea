#include "db/value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "common/error.h"
#include "common/text.h"

namespace quarnel::db {

namespace {

constexpr const char* kSource = "quarnel";

[[noreturn]] void typeMismatch() { throw QuarnelError(errnum::TypeMismatch, kSource, "Type mismatch"); }
[[noreturn]] void invalidUseOfNull() { throw QuarnelError(errnum::InvalidUseOfNull, kSource, "Invalid use of Null"); }


// Reads a number written as [sign] digits [. digits] [e [sign] digits], the
// whole trimmed text; nothing else (no "inf", no hex, no blanks inside).
std::optional<double> parseNumber(std::string_view text) {
    std::string_view s = trimSpacesAndTabs(text);
    std::size_t i = 0;
    bool negative = false;
    // The sign is read here and applied at the end, so from_chars only sees the unsigned body:
    // "-.5" parses ".5" and returns -0.5.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t body = i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // Digits on both sides of the dot count together, so "5." and ".5" pass while "." or "-" alone
    // fail.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        std::size_t expDigits = 0;
        while (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) ++e, ++expDigits;
        if (expDigits == 0) return std::nullopt;
        i = e;
    }
    if (i != s.size()) return std::nullopt;
    double value = 0;
    // from_chars wants no leading '+', and reads "5." and ".5" as written.
    auto [end, ec] = std::from_chars(s.data() + body, s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return negative ? -value : value;
}

// Plain decimal with up to 15 significant digits, as the platform wrote a
// double: 0.1 + 0.2 reads 0.3, 2.0 reads 2, and no exponent appears.
std::string doubleText(double d) {
    if (std::isnan(d) || std::isinf(d)) return fmt::format("{}", d);
    std::string s = fmt::format("{:.15g}", d);
    // When %.15g would use an exponent, the value is rewritten in fixed form with 14 - exponent
    // decimals: 1e-5 gets 19 decimals and trims to 0.00001, and 1e20 gets none.
    if (s.find('e') != std::string::npos) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(d))));
        s = fmt::format("{:.{}f}", d, std::max(0, 14 - exponent));
    }
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // Negative zero formats as "-0" and is shown as 0.
    return s == "-0" ? "0" : s;
}

std::int64_t roundToInteger(double d) {
    // The bounds are plus and minus 2^63. Anything at or above 2^63 or below -2^63 cannot fit in
    // int64 and is an overflow, as is NaN; -2^63 itself converts.
    if (std::isnan(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) {
        throw QuarnelError(errnum::Overflow, kSource, "Overflow");
    }
    // nearbyint follows the default rounding mode, ties to even.
    return static_cast<std::int64_t>(std::nearbyint(d));
}

}  // namespace

bool isNumericText(const std::string& text) { return parseNumber(text).has_value(); }

std::string Value::toText() const {
    switch (type()) {
    case Type::Null: return "";
    case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Double: return doubleText(std::get<double>(v_));
    case Type::Text: return std::get<std::string>(v_);
    case Type::Date: return std::get<DateTime>(v_).iso();
    case Type::Boolean: return std::get<bool>(v_) ? "True" : "False";
    }
    return "";
}

std::int64_t Value::toInteger() const {
    switch (type()) {
    case Type::Null: typeMismatch();
    case Type::Integer: return std::get<std::int64_t>(v_);
    case Type::Double: return roundToInteger(std::get<double>(v_));
    case Type::Text: {
        const std::string& s = std::get<std::string>(v_);
        // Whole numbers are read exactly, beyond what a double holds.
        std::string_view t = trimSpacesAndTabs(s);
        // from_chars accepts a leading '-' but not '+', so "+7" is cut to "7" first.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        std::int64_t n = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        // Whole integers convert exactly here: "9007199254740993" keeps its last digit, which the
        // double path would lose.
        if (ec == std::errc() && end == t.data() + t.size()) return n;
        // Fractions, exponents and integers beyond int64 (from_chars reports them out of range)
        // fall through. "12.5" gives 12 by ties-to-even, and "99999999999999999999" parses as 1e20
        // and overflows.
        auto d = parseNumber(s);
        if (!d) typeMismatch();
        return roundToInteger(*d);
    }
    case Type::Date: return roundToInteger(std::get<DateTime>(v_).serial());
    case Type::Boolean: return std::get<bool>(v_) ? -1 : 0;
    }
    typeMismatch();
}

double Value::toDouble() const {
    switch (type()) {
    case Type::Null: typeMismatch();
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::Text: {
        auto d = parseNumber(std::get<std::string>(v_));
        if (!d) typeMismatch();
        return *d;
    }
    case Type::Date: return std::get<DateTime>(v_).serial();
    case Type::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
    }
    typeMismatch();
}

bool Value::toBoolean() const {
    switch (type()) {
    case Type::Null: invalidUseOfNull();
    case Type::Boolean: return std::get<bool>(v_);
    case Type::Text: {
        std::string_view t = trimSpacesAndTabs(std::get<std::string>(v_));
        if (equalsIgnoringCase(t, "true")) return true;
        if (equalsIgnoringCase(t, "false")) return false;
        return toDouble() != 0.0;
    }
    default: return toDouble() != 0.0;
    }
}

DateTime Value::toDate() const {
    if (type() == Type::Date) return std::get<DateTime>(v_);
    if (type() == Type::Text) {
        // Text is tried only as ISO, after trimming blanks and tabs; any other type, or text
        // parseIso rejects, is a type mismatch.
        if (auto d = DateTime::parseIso(trimSpacesAndTabs(std::get<std::string>(v_)))) return *d;
    }
    typeMismatch();
}

bool Value::isNumeric() const {
    switch (type()) {
    case Type::Integer:
    case Type::Double:
    case Type::Boolean: return true;
    case Type::Text: return isNumericText(std::get<std::string>(v_));
    default: return false;
    }
}

}  // namespace quarnel::db
