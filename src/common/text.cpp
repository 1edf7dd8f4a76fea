/*
 * Byte-level text helpers: case folding and case-blind comparison done one byte at a time,
 * substring replacement, trimming that returns views into the input, and UTF-8 checking, repair
 * and truncation built on one decoder of a single character.
 */
#include "common/text.h"

#include <cctype>

namespace quarnel {

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    // Each byte is cast to unsigned char before std::tolower, since passing a negative char is
    // undefined.
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Lengths are compared in bytes, so texts of different byte lengths never match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty from returns the text unchanged; otherwise find would match at every position and
    // the loop would never end.
    if (from.empty()) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    // Matches are replaced left to right without overlap: "aaa" with "aa" to "b" gives "ba".
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

std::string_view trimAny(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    // An empty or all-blank text gives an empty view. Any other result points into text, which
    // must outlive it.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string_view trimBlanks(std::string_view text) { return trimAny(text, " "); }

std::string_view trimSpacesAndTabs(std::string_view text) { return trimAny(text, " \t"); }

namespace {

// Length of the well-formed UTF-8 character at text[at], or 0 when the bytes
// there are not one (the ranges of the Unicode standard, table 3-7).
std::size_t utf8CharLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return 1;
    std::size_t length;
    // Narrowing the second byte refuses overlong forms after E0 and F0, surrogates after ED, and
    // values above U+10FFFF after F4. C0, C1, F5 to FF and stray continuation bytes fall to the
    // else branch.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text counts as malformed.
    if (at + length > text.size()) return 0;
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8CharLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string repairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8CharLength(text, i);
        // Each bad byte becomes one U+FFFD and scanning resumes at the next byte, so a cut-off
        // three-byte character "E2 82" at the end gives two replacements.
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t keep = maxBytes;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    return text.substr(0, keep);
}

}  // namespace quarnel
