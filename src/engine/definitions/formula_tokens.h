#pragma once
// The tokens of a record selection formula: what the translation into SQL
// reads, and what the page header's description of the selection reads.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace quarnel::engine {

enum class Tok { Field, Number, Text, Word, Op, LParen, RParen, LBracket, RBracket, Comma, Minus, End };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // field reference, text literal, keyword (folded), operator
    db::Value number;
    std::size_t pos = 0;  // 1-based
};

// Throws QuarnelError naming the 1-based position where the formula stops
// making sense.
[[noreturn]] void syntaxError(std::size_t pos, const std::string& reason);

// The formula's tokens, ending with one of kind End.
std::vector<Token> tokenize(std::string_view formula);

}  // namespace quarnel::engine
