/*
 * Checks an address's shape without contacting any server. addressProblem splits it at the last @
 * and returns a reason for the first rule it breaks. localCharacter judges each byte of the local
 * part, and domainLabel judges each dot-separated label of the domain.
 */
#include "delivery/mail_address.h"

#include <algorithm>
#include <cctype>

namespace quarnel::delivery {

namespace {

bool localCharacter(unsigned char c) {
    if (c >= 0x80) return true;  // internationalised local parts are the server's to judge
    return std::isalnum(c) || std::string_view("!#$%&'*+-/=?^_`{|}~.").find(static_cast<char>(c)) != std::string_view::npos;
}

bool domainLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c >= 0x80; });
}

}  // namespace

std::optional<std::string> addressProblem(std::string_view address) {
    if (address.empty()) return "it is empty";
    const auto at = address.rfind('@');
    if (at == std::string_view::npos) return "it has no @";
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (local.empty() || local.size() > 64) return "the part before the @ is empty or too long";
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos)
        return "the part before the @ has a misplaced dot";
    if (!std::all_of(local.begin(), local.end(), [](unsigned char c) { return localCharacter(c); }))
        return "the part before the @ holds a character addresses may not (a blank, a bracket, a quote, a comma, an @)";
    if (domain.empty() || domain.size() > 253) return "the part after the @ is empty or too long";
    // Labels are taken between dots, so a trailing dot or ".." yields an empty label and fails.
    // Each label holds 1 to 63 characters and may not start or end with a hyphen.
    for (std::size_t begin = 0;;) {
        const auto dot = domain.find('.', begin);
        if (!domainLabel(domain.substr(begin, dot == std::string_view::npos ? dot : dot - begin)))
            return "the part after the @ is no domain name";
        if (dot == std::string_view::npos) break;
        begin = dot + 1;
    }
    return std::nullopt;
}

}  // namespace quarnel::delivery
