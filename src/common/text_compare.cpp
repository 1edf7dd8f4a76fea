/*
 * Compares, keys and matches text without regard to case. It decodes UTF-8 with nextChar, lowers
 * each code point with lower, then compares code points. Malformed bytes decode above 0x10FFFF,
 * which lower leaves alone and appendUtf8 writes back as the original byte. All three public
 * operations share that decode-and-lower pair, which keeps textKey in the same order as
 * compareText.
 */
#include "common/text_compare.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cassert>

namespace quarnel {

namespace {

// C.UTF-8 is built into the C library, so it is there on every machine that
// runs us, and it is the case table the server's own lower() uses.
locale_t caseLocale() {
    // Made once, on first use, through the thread-safe initialisation of a function static, and
    // kept for the process; if C.UTF-8 cannot be made, the C locale stands in.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return locale;
}

// One character from the front of `s`, advancing it: a well-formed UTF-8
// sequence as its code point, any other byte as 0x110000 + the byte, which
// sorts after every character and is never lowered.
char32_t nextChar(std::string_view& s) {
    assert(!s.empty());
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        s.remove_prefix(1);
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // Lead bytes 0xC0, 0xC1 and 0xF5 upward leave len at 0: the first two only start overlong
    // pairs, and the rest would go past U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    }
    // Every failure consumes only the lead byte, so decoding resumes at the very next byte rather
    // than skipping what followed it.
    if (len == 0 || s.size() < static_cast<std::size_t>(len)) {
        s.remove_prefix(1);
        return 0x110000 + b0;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            s.remove_prefix(1);
            return 0x110000 + b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // E0 80 80 builds cp 0, under 0x800, so it is overlong; F4 90 80 80 builds 0x110000 and is
    // refused as too large.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        s.remove_prefix(1);
        return 0x110000 + b0;
    }
    s.remove_prefix(static_cast<std::size_t>(len));
    return cp;
}

char32_t lower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c > 0x10FFFF) return c;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), caseLocale()));
}

void appendUtf8(std::string& out, char32_t c) {
    // For example 0x1100FF, a lone byte 0xFF, is written back as the byte 0xFF.
    if (c > 0x10FFFF) {
        out.push_back(static_cast<char>(c - 0x110000));
    } else if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool likeFrom(std::string_view text, std::string_view pattern, char32_t escape) {
    while (!pattern.empty()) {
        std::string_view rest = pattern;
        char32_t p = nextChar(rest);
        if (escape != 0 && p == escape) {
            if (rest.empty()) return false;
            p = nextChar(rest);
            if (text.empty() || lower(nextChar(text)) != lower(p)) return false;
        } else if (p == '%') {
            // Further '%' and '_' after a '%' fold into it: each '_' uses up one text character at
            // once, because a fixed count inside a '%' gap matches the same wherever it falls.
            while (!rest.empty() && (rest[0] == '%' || rest[0] == '_') && !(escape == static_cast<unsigned char>(rest[0]))) {
                if (rest[0] == '_') {
                    if (text.empty()) return false;
                    nextChar(text);
                }
                rest.remove_prefix(1);
            }
            if (rest.empty()) return true;
            // Tries the rest of the pattern at every position, including past the end of the text;
            // for example, 'xab' matches '%ab' after skipping one character.
            for (;;) {
                if (likeFrom(text, rest, escape)) return true;
                if (text.empty()) return false;
                nextChar(text);
            }
        } else if (p == '_') {
            if (text.empty()) return false;
            nextChar(text);
        } else {
            if (text.empty() || lower(nextChar(text)) != lower(p)) return false;
        }
        pattern = rest;
    }
    return text.empty();
}

}  // namespace

int compareText(std::string_view a, std::string_view b) {
    // Most texts are ASCII: compare their common ASCII start byte by byte,
    // then go on letter by letter from the first byte that is not.
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        // Leaves the byte loop at the first non-ASCII byte in either text; both remainders then
        // start at the same offset, which is a character boundary in each.
        if ((x | y) >= 0x80) break;
        if (x == y) continue;
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return x < y ? -1 : 1;
    }
    a.remove_prefix(i);
    b.remove_prefix(i);
    while (!a.empty() && !b.empty()) {
        const char32_t ca = lower(nextChar(a));
        const char32_t cb = lower(nextChar(b));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.empty() && b.empty()) return 0;
    // The text that ran out first is a prefix of the other and sorts first: 'ab' comes before
    // 'abc'.
    return a.empty() ? -1 : 1;
}

std::string textKey(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) appendUtf8(out, lower(nextChar(text)));
    return out;
}

bool likeText(std::string_view text, std::string_view pattern, char32_t escape) {
    return likeFrom(text, pattern, escape);
}

char32_t onlyCharacter(std::string_view text) {
    if (text.empty()) return 0;
    const char32_t c = nextChar(text);
    // Returns 0 for empty text, for more than one character, and for a single malformed byte,
    // which nextChar reports above 0x10FFFF.
    return text.empty() && c <= 0x10FFFF ? c : 0;
}

}  // namespace quarnel
