/*
 * Normalises names so that a request's names and a definition's names compare equal: blanks, tabs
 * and line ends come off the ends and ASCII letters go to lower case, each side of a "table.field"
 * reference separately.
 */
#include "engine/definitions/names.h"

#include <cctype>

#include "common/text.h"

namespace quarnel::engine {

namespace {
// A name's ends lose blanks, tabs and line ends.
std::string_view trimmed(std::string_view s) { return trimAny(s, " \t\r\n"); }
}  // namespace

std::string foldName(std::string_view name) {
    return toLowerAscii(trimmed(name));
}

std::string fieldKey(std::string_view tableDotField) {
    const auto dot = tableDotField.find('.');
    if (dot == std::string_view::npos) return foldName(tableDotField);
    // Only the first dot splits the reference, so "a . b.c" becomes "a.b.c".
    return foldName(tableDotField.substr(0, dot)) + "." + foldName(tableDotField.substr(dot + 1));
}

bool isPlainIdentifier(std::string_view name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

}  // namespace quarnel::engine
