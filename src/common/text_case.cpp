/*
 * Maps letter case byte by byte through std::tolower and std::toupper, casting each byte to
 * unsigned char first so that bytes of 0x80 and above never reach them as negative values.
 */
#include "common/text_case.h"

#include <cctype>

namespace quarnel {

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Texts of different lengths are never equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace quarnel
