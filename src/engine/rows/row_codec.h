#pragma once
// Rows as compact bytes: a length, then per value a tag and its bytes. The
// kept rows hold their rows this way, in memory and in the temporary file
// alike: a row of a few texts and figures takes about a third of what its
// values take as objects.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/rows/report_model.h"

namespace quarnel::engine {

// Appends the row, led by the length of what follows it (4 bytes).
void encodeRow(std::string& out, const Row& row);
// The row whose bytes (after the length) run from p to end.
void decodeRow(const char* p, const char* end, Row& out);
// The length at p (of a row encodeRow wrote).
std::uint32_t encodedLength(const char* p);

// A plain value's bytes, appended to out; and read back at p, moving past them.
template <typename T>
void putBytes(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T>
T takeBytes(const char*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

}  // namespace quarnel::engine
