#include "logs/secret_scrub.h"

#include <array>
#include <cctype>
#include <string_view>

#include "common/settings.h"

namespace quarnel::suite {

namespace {

constexpr std::string_view kMask = "***";
constexpr std::array<std::string_view, 2> kPasswordKeys = {"pwd", "password"};

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (std::tolower(static_cast<unsigned char>(text[at + k])) != word[k]) return false;
    }
    return true;
}

bool isKeyStart(std::string_view text, std::size_t at) {
    if (at == 0) return true;
    char before = text[at - 1];
    return !std::isalnum(static_cast<unsigned char>(before)) && before != '_';
}

// Masks the value of a password key: from after '=' up to ';' or the end, or
// the whole {braced} value.
void maskKeyValues(std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (std::string_view key : kPasswordKeys) {
            if (!isKeyStart(text, i) || !startsWithNoCase(text, i, key)) continue;
            // Any blank (tabs and line ends too) around '=', as a key is read.
            auto blank = [&](std::size_t k) { return std::isspace(static_cast<unsigned char>(text[k])) != 0; };
            std::size_t eq = i + key.size();
            while (eq < text.size() && blank(eq)) ++eq;
            if (eq >= text.size() || text[eq] != '=') continue;
            std::size_t begin = eq + 1;
            while (begin < text.size() && blank(begin)) ++begin;
            std::size_t end;
            if (begin < text.size() && text[begin] == '{') {
                // As ODBC reads it: "}}" inside braces stands for '}', so the
                // value ends at the first '}' that is not doubled.
                end = begin + 1;
                while (end < text.size() && !(text[end] == '}' && (end + 1 >= text.size() || text[end + 1] != '}'))) {
                    end += text[end] == '}' ? 2 : 1;
                }
                end = end >= text.size() ? text.size() : end + 1;
            } else {
                end = text.find(';', begin);
                if (end == std::string::npos) end = text.size();
            }
            text.replace(begin, end - begin, kMask);
            i = begin + kMask.size();
            break;
        }
    }
}

}  // namespace

std::string scrubSecrets(std::string text, const std::string& password) {
    maskKeyValues(text);
    if (!password.empty()) {
        for (std::size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + kMask.size())) {
            text.replace(at, password.size(), kMask);
        }
    }
    return text;
}

std::string scrubSecrets(std::string text) {
    // The mail log-on's password is as secret as the database's.
    const Settings& s = settings();
    return scrubSecrets(scrubSecrets(std::move(text), s.adminPassword), s.mail.password);
}

}  // namespace quarnel::suite
