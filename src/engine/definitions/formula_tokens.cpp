/*
 * Splits a selection formula into tokens for its parser: braced field references, quoted texts,
 * numbers, words folded by foldName, comparison operators and single punctuation marks. The list
 * always ends with an End token. Each token carries its 1-based character position, which
 * syntaxError quotes, and any unclosed construct or unknown character throws a QuarnelError at
 * that position.
 */
#include "engine/definitions/formula_tokens.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

#include "common/error.h"
#include "engine/definitions/engine_errors.h"
#include "engine/definitions/names.h"

namespace quarnel::engine {

[[noreturn]] void syntaxError(std::size_t pos, const std::string& reason) {
    throw QuarnelError(errnum::EngineError, kFormulaSource,
                       fmt::format("The selection formula does not parse at position {}: {}", pos, reason));
}

std::vector<Token> tokenize(std::string_view f) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        // Positions are 1-based, so the first character is position 1.
        const std::size_t pos = i + 1;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '{') {
            const auto close = f.find('}', i);
            if (close == std::string_view::npos) syntaxError(pos, "the field reference has no closing '}'");
            // The text between the braces is kept as written, spaces included.
            out.push_back({Tok::Field, std::string(f.substr(i + 1, close - i - 1)), {}, pos});
            i = close + 1;
        } else if (c == '\'' || c == '"') {
            std::string text;
            std::size_t j = i + 1;
            for (;;) {
                if (j >= f.size()) syntaxError(pos, "the text has no closing quote");
                // Either quote character opens a text, which must close with the same one. A
                // doubled quote inside stands for one: 'it''s' gives it's.
                if (f[j] == c) {
                    if (j + 1 < f.size() && f[j + 1] == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += f[j++];
            }
            out.push_back({Tok::Text, std::move(text), {}, pos});
            i = j + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) ++j;
            bool decimal = false;
            // A dot counts as a decimal point only when a digit follows it. "3." gives the Number
            // 3, and the '.' then fails as an unknown character.
            if (j + 1 < f.size() && f[j] == '.' && std::isdigit(static_cast<unsigned char>(f[j + 1]))) {
                decimal = true;
                ++j;
                while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) ++j;
            }
            const auto digits = f.substr(i, j - i);
            Token t{Tok::Number, std::string(digits), {}, pos};
            if (decimal) {
                double v = 0;
                auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
                if (ec != std::errc()) syntaxError(pos, "the number is too large");
                t.number = v;
            } else {
                long long v = 0;
                // Digit-only numbers are read as long long; "99999999999999999999" is out of range
                // and reports "too large".
                auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
                if (ec != std::errc()) syntaxError(pos, "the number is too large");
                t.number = v;
            }
            out.push_back(std::move(t));
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < f.size() && (std::isalnum(static_cast<unsigned char>(f[j])) || f[j] == '_')) ++j;
            // Words are stored folded by foldName, so the parser compares keywords in that form.
            out.push_back({Tok::Word, foldName(f.substr(i, j - i)), {}, pos});
            i = j;
        } else if (c == '<' || c == '>' || c == '=') {
            std::string op(1, c);
            // Only "<>", "<=" and ">=" form two-character operators; "=<" gives '=' followed by
            // '<'.
            if (c == '<' && i + 1 < f.size() && (f[i + 1] == '>' || f[i + 1] == '=')) op += f[i + 1];
            if (c == '>' && i + 1 < f.size() && f[i + 1] == '=') op += f[i + 1];
            out.push_back({Tok::Op, op, {}, pos});
            i += op.size();
        } else {
            Tok kind;
            switch (c) {
                case '(': kind = Tok::LParen; break;
                case ')': kind = Tok::RParen; break;
                case '[': kind = Tok::LBracket; break;
                case ']': kind = Tok::RBracket; break;
                case ',': kind = Tok::Comma; break;
                // A minus sign is its own token; numbers never include a sign.
                case '-': kind = Tok::Minus; break;
                default: syntaxError(pos, fmt::format("the character '{}' is not understood", c));
            }
            out.push_back({kind, std::string(1, c), {}, pos});
            ++i;
        }
    }
    // End sits one past the last character, so errors at the end of the formula report length + 1.
    out.push_back({Tok::End, "", {}, f.size() + 1});
    return out;
}

}  // namespace quarnel::engine
