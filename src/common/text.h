#pragma once
// Small text helpers written once. Letter case is ASCII only, the way the
// suite compares names, keys and folders, so non-ASCII text (brands such as
// Müller) is never altered.
#include <string>
#include <string_view>

namespace quarnel {

std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Every occurrence of `from` (exact case) replaced by `to`, left to right,
// without rescanning the replacement (the alias words, doubled apostrophes).
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Every character of `blanks` cut from both ends. The trims below name the
// sets this system uses.
std::string_view trimAny(std::string_view text, std::string_view blanks);
// White space of the C locale (space, tab, line feed, vertical tab, form feed,
// carriage return) cut from both ends, for setting and connection texts.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// Blanks (spaces) cut from both ends, as the windows trim what a user typed.
std::string_view trimBlanks(std::string_view text);
// Spaces and tabs cut from both ends, for values read as numbers or fields.
std::string_view trimSpacesAndTabs(std::string_view text);

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);
// The text with every byte that does not start a well-formed UTF-8 character
// replaced by U+FFFD, so that whatever reads it (an XML sheet, a PDF font)
// gets a valid text; well-formed text comes back unchanged.
std::string repairUtf8(std::string_view text);
// The longest prefix of at most maxBytes bytes that does not cut a UTF-8
// character in two.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace quarnel
