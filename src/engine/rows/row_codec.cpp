/*
 * Packs a Row into bytes and back. encodeRow appends a 4-byte length, then one tag byte per value
 * followed by fixed-width data in the host's byte order, or a length and bytes for text. decodeRow
 * is given the span after the length and rebuilds the values in order.
 */
#include "engine/rows/row_codec.h"

#include <cstring>

namespace quarnel::engine {

namespace {

// These enumerator values are the stored tag bytes, so reordering them changes what
// already-written bytes decode to.
enum Tag : unsigned char { Null, Integer, Double, Text, Date, Boolean };

}  // namespace

void encodeRow(std::string& out, const Row& row) {
    const std::size_t start = out.size();
    // A placeholder is written first because the length is known only after every value is
    // appended.
    putBytes(out, std::uint32_t{0});  // the row's length, filled in below
    for (const auto& value : row) {
        switch (value.type()) {
        case db::Value::Type::Null: out += char(Null); break;
        case db::Value::Type::Integer: out += char(Integer), putBytes(out, static_cast<std::int64_t>(value.toInteger())); break;
        case db::Value::Type::Double: out += char(Double), putBytes(out, value.toDouble()); break;
        case db::Value::Type::Boolean: out += char(Boolean), out += char(value.toBoolean() ? 1 : 0); break;
        case db::Value::Type::Date: {
            const DateTime d = value.toDate();
            out += char(Date);
            // A date takes 1 + 6×4 = 25 bytes, whatever its time part.
            for (int part : {d.year, d.month, d.day, d.hour, d.minute, d.second}) putBytes(out, static_cast<std::int32_t>(part));
            break;
        }
        case db::Value::Type::Text: {
            const std::string text = value.toText();
            out += char(Text);
            // Text carries its byte count, so it may hold any bytes, zero included.
            putBytes(out, static_cast<std::uint32_t>(text.size()));
            out += text;
            break;
        }
        }
    }
    // The length leaves out its own 4 bytes: a row of one Null and one Integer gives 1 + (1 + 8) =
    // 10.
    const auto length = static_cast<std::uint32_t>(out.size() - start - sizeof(std::uint32_t));
    std::memcpy(out.data() + start, &length, sizeof length);
}

std::uint32_t encodedLength(const char* p) { return takeBytes<std::uint32_t>(p); }

void decodeRow(const char* p, const char* end, Row& out) {
    // The number of values comes from the bytes alone, not from out's earlier size.
    out.clear();
    while (p < end) {
        switch (static_cast<Tag>(*p++)) {
        case Null: out.emplace_back(); break;
        case Integer: out.emplace_back(static_cast<long long>(takeBytes<std::int64_t>(p))); break;
        case Double: out.emplace_back(takeBytes<double>(p)); break;
        case Boolean: out.emplace_back(*p++ != 0); break;
        case Date: {
            DateTime d;
            for (int* part : {&d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second}) *part = takeBytes<std::int32_t>(p);
            out.emplace_back(d);
            break;
        }
        case Text: {
            const auto size = takeBytes<std::uint32_t>(p);
            out.emplace_back(std::string(p, size));
            p += size;
            break;
        }
        }
    }
}

}  // namespace quarnel::engine
