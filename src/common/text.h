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

// Blanks (spaces) cut from both ends, as the windows trim what a user typed.
std::string_view trimBlanks(std::string_view text);
// Spaces and tabs cut from both ends, for values read as numbers or fields.
std::string_view trimSpacesAndTabs(std::string_view text);

}  // namespace quarnel
