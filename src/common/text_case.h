#pragma once
// Letter case the way the suite compares names, keys and folders: ASCII only,
// so non-ASCII text (brands such as Müller) is never altered.
#include <string>
#include <string_view>

namespace quarnel {

std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace quarnel
