#pragma once
// A field value as the database access layer hands it over: null, integer,
// double, text, date or Boolean, with the conversions the windows rely on.
#include <cstdint>
#include <string>
#include <variant>

#include "common/datetime.h"

namespace quarnel::db {

class Value {
public:
    enum class Type { Null, Integer, Double, Text, Date, Boolean };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(DateTime v) : v_(v) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Text form: null gives "", numbers in plain decimal (doubles without a
    // trailing ".0"), dates as YYYY-MM-DD[ HH:MM:SS], Booleans "True"/"False".
    std::string toText() const;
    // Number; text is parsed; null, or text that is not a number, is a type
    // mismatch (error 13). Doubles are rounded to nearest (banker's rounding);
    // beyond 64 bits is an overflow (6). Booleans count as the platform
    // counted them: True -1, False 0; a date as its serial day number.
    std::int64_t toInteger() const;
    double toDouble() const;
    // Boolean: numbers are true when non-zero, text "true"/"false" (any case)
    // or a number; null is invalid use of null (94).
    bool toBoolean() const;
    // Date: date values and ISO text; otherwise type mismatch.
    DateTime toDate() const;
    // True when the text form reads as a number (for numeric comparisons).
    bool isNumeric() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string, DateTime, bool> v_;
};

// True when the text reads as a number, after trimming blanks.
bool isNumericText(const std::string& text);

}  // namespace quarnel::db
