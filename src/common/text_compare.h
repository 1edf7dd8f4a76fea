#pragma once
// How the suite's server compares text, written once for every backend and
// for the engine's own group breaks: without regard to case, letter by letter
// through the C.UTF-8 locale's lower case (so Müller, MÜLLER and müller are
// one text while Émile and emile stay two), then in code point order. This is
// the comparison PostgreSQL's citext makes on a database whose locale is
// C.UTF-8, so the embedded file and the server sort and group alike.
// Bytes that are not well-formed UTF-8 compare as themselves.
#include <string>
#include <string_view>

namespace quarnel {

// <0, 0 or >0 as a sorts before, with or after b.
int compareText(std::string_view a, std::string_view b);
inline bool sameText(std::string_view a, std::string_view b) { return compareText(a, b) == 0; }

// The text in that lower case: two texts are the same exactly when their
// keys are equal, and keys sort as compareText does.
std::string textKey(std::string_view text);

// SQL's LIKE with the same letter case rule: '%' any run of characters, '_'
// one character, and `escape` (when not 0) makes the character after it
// literal. A pattern ending in a lone escape matches nothing.
bool likeText(std::string_view text, std::string_view pattern, char32_t escape = 0);

// The code point of a text that is exactly one well-formed UTF-8 character,
// or 0 (LIKE's ESCAPE must be one character).
char32_t onlyCharacter(std::string_view text);

}  // namespace quarnel
