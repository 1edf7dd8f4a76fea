#pragma once
// UTF-8 <-> UTF-16 for the ODBC wide-character calls, so texts reach the
// driver and come back whole whatever the process locale is.
#include <string>
#include <string_view>

namespace quarnel::db {

std::u16string utf8ToUtf16(std::string_view text);  // a malformed byte becomes U+FFFD
std::string utf16ToUtf8(std::u16string_view text);  // a lone surrogate becomes U+FFFD

}  // namespace quarnel::db
