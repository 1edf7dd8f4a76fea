#pragma once
// Splits an SQL statement into tokens without losing a character: joining
// the texts of the tokens gives the statement back. String literals, quoted
// and bracketed names and comments are single tokens, so whatever looks at
// the words of a statement never looks inside them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::db {

struct SqlToken {
    enum class Kind {
        Space,       // blanks, tabs, line ends
        Comment,     // -- to the end of the line, or /* ... */
        Word,        // a name or a keyword
        Number,
        String,      // 'text', with '' inside; unterminated runs to the end
        QuotedName,  // "name"
        Bracketed,   // [name], with ]] inside
        Comparison,  // = == <> != < > <= >=
        Other        // any other single character: ( ) , . + - * / ; ...
    };
    Kind kind;
    std::string_view text;  // a view into the statement given to tokenize

    bool isWord(std::string_view word) const;  // a Word equal to word, any case
    bool significant() const { return kind != Kind::Space && kind != Kind::Comment; }
};

std::vector<SqlToken> tokenizeSql(std::string_view sql);

// The content of a String token: quotes removed, '' read as '; nothing for
// a literal that is never closed.
std::optional<std::string> stringLiteralContent(const SqlToken& token);

}  // namespace quarnel::db
