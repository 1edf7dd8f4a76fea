/*
 * Names are compared after folding: ASCII blanks are trimmed from both ends and the rest goes
 * through toLowerAscii, so " Customer " and "customer" give the same key. fieldKey folds each side
 * of the first dot on its own, so " Orders . Id " becomes "orders.id"; a name without a dot is
 * folded whole.
 */
#include "engine/names.h"

#include <cctype>

#include "common/text.h"

namespace quarnel::engine {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

std::string foldName(std::string_view name) {
    return toLowerAscii(trimmed(name));
}

std::string fieldKey(std::string_view tableDotField) {
    const auto dot = tableDotField.find('.');
    if (dot == std::string_view::npos) return foldName(tableDotField);
    return foldName(tableDotField.substr(0, dot)) + "." + foldName(tableDotField.substr(dot + 1));
}

bool isPlainIdentifier(std::string_view name) {
    // An empty name or one starting with a digit is never plain; after that, only letters, digits
    // and underscores are allowed.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

}  // namespace quarnel::engine
