#include <gtest/gtest.h>

#include "common/text_compare.h"

using quarnel::compareText;
using quarnel::likeText;
using quarnel::textKey;

namespace {
int sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(TextCompare, IgnoresCaseBeyondAsciiButNotAccents) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Müller", "MÜLLER", 0},
        {"müller", "MÜLLER", 0},
        {"Acme", "acme", 0},
        {"Émile", "emile", 1},          // an accent is another letter
        {"Acme ", "Acme", 1},           // a trailing blank counts, as it does on the server
        {"mobl-000027", "MOBL-000028", -1},  // mixed case sorts together, by letter
        {"a", "B", -1},
        {"", "", 0},
        {"", "a", -1},
        {"ΣΊΣΥΦΟΣ", "σίσυφοσ", 0},
        {"a\xff", "A\xff", 0},          // a stray byte compares as itself
        {"a\xff", "a\xc3\xbf", 1},      // ... after every character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(compareText(c.a, c.b)), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(sign(compareText(c.b, c.a)), -c.expected) << c.b << " / " << c.a;
        EXPECT_EQ(sign(textKey(c.a).compare(textKey(c.b))), c.expected) << c.a << " / " << c.b;
    }
}

TEST(TextCompare, LikeMatchesLettersWithoutRegardToCase) {
    const struct {
        const char* text;
        const char* pattern;
        char32_t escape;
        bool expected;
    } cases[] = {
        {"Müller", "MÜ%", 0, true},
        {"Müller", "%LLER", 0, true},
        {"Müller", "m_ller", 0, true},
        {"Müller", "m_ler", 0, false},
        {"abc", "A*", 0, false},  // * is no wildcard in LIKE
        {"abc", "A%", 0, true},
        {"50%", "50\\%", '\\', true},
        {"500", "50\\%", '\\', false},
        {"k\\s", "%k\\\\s%", '\\', true},
        {"k\\s", "%k\\s%", 0, true},
        {"a_b", "a\\_b", '\\', true},
        {"axb", "a\\_b", '\\', false},
        {"ab", "a\\", '\\', false},  // a lone escape at the end matches nothing
        {"", "%", 0, true},
        {"", "_", 0, false},
        {"Émile", "e%", 0, false},
        {"xyz", "%%_", 0, true},
    };
    for (const auto& c : cases) EXPECT_EQ(likeText(c.text, c.pattern, c.escape), c.expected) << c.text << " like " << c.pattern;
}
