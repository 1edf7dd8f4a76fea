#pragma once
// Text operations of the window: the alias words replace every occurrence of
// a word, case included.
#include <string>
#include <string_view>

namespace quarnel::reportwindow {

// Every occurrence of `from` (exact case) replaced by `to`, left to right,
// without rescanning the replacement.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace quarnel::reportwindow
