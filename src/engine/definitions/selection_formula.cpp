/*
 * Translates a record selection formula into an SQL condition whose literals all travel as bound
 * values, by tokenizing the text and running a recursive-descent Translator over the tokens. The
 * grammar descends from or, to and, to not, to a single condition, to an operand. Each level
 * returns an SqlFragment that the level above appends, so the placeholders keep the formula's
 * left-to-right order. Every operand carries a Kind, and a comparison, an in list or a like across
 * numbers, texts and dates is refused before any SQL is written. A date literal compared with a
 * field becomes a whole-day range, and errors report the position of the offending token.
 */
#include "engine/definitions/selection_formula.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <optional>

#include "common/error.h"
#include "engine/definitions/engine_errors.h"
#include "engine/definitions/formula_tokens.h"
#include "engine/definitions/names.h"

namespace quarnel::engine {

namespace {

enum class Kind { Numeric, Text, Date };  // what a value compares as

// Boolean and every other type that is not text or a date falls to Numeric, so a Boolean field
// compares with numbers and with true and false, which also keep the default Numeric kind.
Kind kindOf(FieldType t) {
    switch (t) {
        case FieldType::Text: return Kind::Text;
        case FieldType::Date:
        case FieldType::DateTime: return Kind::Date;
        default: return Kind::Numeric;
    }
}

// These phrases fill the mismatch messages of checkComparable, as in "{t.f} holds a text and
// cannot be compared with a number".
std::string_view kindName(Kind k) {
    switch (k) {
        case Kind::Numeric: return "a number";
        case Kind::Text: return "a text";
        case Kind::Date: return "a date";
    }
    return "";
}

// One side of a comparison: a declared field or a literal value.
struct Operand {
    // Set only when the operand names a catalog field; it stays null for every literal, and the
    // code below tests it to tell fields from values.
    const FormulaField* field = nullptr;
    std::string reference;  // as written, for messages
    db::Value value;
    // The default Numeric covers plain numbers, negated numbers and the true and false literals.
    Kind kind = Kind::Numeric;
    // Keeps true and false apart from the numbers 1 and 0, so that bindable can convert them and
    // bare can turn them into a constant condition.
    bool boolean = false;  // true / false literal
    std::size_t pos = 0;
};

// Parenthesised unless the expression is a plain (possibly qualified) column.
std::string columnSql(const FormulaField& f) {
    // The expression counts as plain only if it is non-empty and every character is a letter,
    // digit, underscore, dot, double quote or bracket. So t.qty is written as is, while qty *
    // price becomes (qty * price), and an operator inside the expression cannot bind differently
    // once a comparison is put around it.
    bool plain = !f.sql.empty();
    for (char c : f.sql) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '"' || c == '[' || c == ']')) plain = false;
    }
    return plain ? f.sql : "(" + f.sql + ")";
}

// Turns a pattern with * and ? into one for LIKE ... ESCAPE '\'.
std::string likePattern(std::string_view pattern) {
    // * becomes % and ? becomes _, while a literal %, _ or backslash gets a backslash in front so
    // it matches only itself; for example 50%* becomes 50\%%.
    std::string out;
    for (char c : pattern) {
        if (c == '*') out += '%';
        else if (c == '?') out += '_';
        else if (c == '%' || c == '_' || c == '\\') out += '\\', out += c;
        else out += c;
    }
    return out;
}

// Nesting beyond this is refused: each level is a call of the parser, and no
// real formula comes near it.
constexpr int kMaxDepth = 200;

// Holds the tokens, the read index i_ and the nesting depth for one formula. The token list must
// end with an End token: peek reads t_[i_] without a check, and take never moves past the last
// token.
class Translator {
public:
    Translator(std::vector<Token> tokens, const FieldCatalog& catalog) : t_(std::move(tokens)), catalog_(catalog) {}

    // After the top-level or-expression, any token left other than End is an error; in a = 1 ) the
    // stray ")" is the one reported.
    SqlFragment run() {
        SqlFragment out = parseOr();
        if (peek().kind != Tok::End) syntaxError(peek().pos, fmt::format("unexpected '{}'", peek().text));
        return out;
    }

private:
    const Token& peek() const { return t_[i_]; }
    // On the last token the index stays put, so taking again at End keeps returning End and stays
    // in bounds.
    const Token& take() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }
    bool word(std::string_view w) const { return peek().kind == Tok::Word && peek().text == w; }

    const Token& expect(Tok kind, std::string_view what) {
        if (peek().kind != kind) syntaxError(peek().pos, fmt::format("expected {}", what));
        return take();
    }

    // A single part passes through without parentheses. Two or more parts are wrapped and joined
    // with op, so a = 1 or b = 2 gives (a = ? OR b = ?), with the parameters appended in the order
    // of the parts.
    SqlFragment join(std::vector<SqlFragment> parts, std::string_view op) {
        if (parts.size() == 1) return std::move(parts.front());
        SqlFragment out;
        out.append("(");
        for (std::size_t k = 0; k < parts.size(); ++k) {
            if (k) out.append(op);
            out.append(parts[k]);
        }
        out.append(")");
        return out;
    }

    // Each part here is a parseAnd result, which is why and binds tighter than or: a or b and c
    // gives (a OR (b AND c)).
    SqlFragment parseOr() {
        std::vector<SqlFragment> parts{parseAnd()};
        while (word("or")) take(), parts.push_back(parseAnd());
        return join(std::move(parts), " OR ");
    }

    SqlFragment parseAnd() {
        std::vector<SqlFragment> parts{parseNot()};
        while (word("and")) take(), parts.push_back(parseNot());
        return join(std::move(parts), " AND ");
    }

    // Counts one level of nesting for as long as it lives.
    class Nested {
    public:
        // Only not and parentheses add a level. A long flat chain of and or or is a loop, not
        // recursion, so it never counts toward kMaxDepth.
        Nested(int& depth, std::size_t pos) : depth_(depth) {
            if (++depth_ > kMaxDepth) syntaxError(pos, fmt::format("the formula nests more than {} levels deep", kMaxDepth));
        }
        ~Nested() { --depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        int& depth_;
    };

    // not not x recurses and counts a level each time, giving NOT (NOT (...)); the explicit
    // parentheses keep the negation over the whole inner fragment.
    SqlFragment parseNot() {
        if (!word("not")) return parseCondition();
        Nested level(depth_, take().pos);
        SqlFragment out;
        out.append("NOT (");
        out.append(parseNot());
        out.append(")");
        return out;
    }

    SqlFragment parseCondition() {
        if (peek().kind == Tok::LParen) {
            // The inner fragment comes back without extra parentheses: join already wraps a
            // multi-part result, and a single condition needs none.
            Nested level(depth_, take().pos);
            SqlFragment inner = parseOr();
            expect(Tok::RParen, "')'");
            return inner;
        }
        // The token after the first operand picks the form: a comparison operator, in, like, or
        // nothing at all, which means a bare operand.
        Operand left = parseOperand();
        if (peek().kind == Tok::Op) {
            const std::string op = take().text;
            Operand right = parseOperand();
            return comparison(left, op, right);
        }
        if (word("in")) {
            take();
            return inList(left);
        }
        if (word("like")) {
            take();
            return like(left);
        }
        return bare(left);
    }

    Operand parseOperand() {
        const Token& tok = peek();
        Operand o;
        o.pos = tok.pos;
        switch (tok.kind) {
            case Tok::Field: {
                o.field = catalog_.find(tok.text);
                o.reference = "{" + tok.text + "}";
                // An undeclared field is reported by its reference, such as {t.x}, rather than by
                // a position.
                if (!o.field) {
                    throw QuarnelError(errnum::EngineError, kFormulaSource,
                                       fmt::format("The selection formula names the field {}, which this report does not declare",
                                                   o.reference));
                }
                o.kind = kindOf(o.field->type);
                take();
                return o;
            }
            case Tok::Number:
                o.value = tok.number;
                take();
                return o;
            // Only a number may follow a minus. An integer stays an integer, so -5 binds integer
            // -5 and -2.5 binds a double.
            case Tok::Minus: {
                take();
                if (peek().kind != Tok::Number) syntaxError(peek().pos, "expected a number after '-'");
                const db::Value& n = take().number;
                o.value = n.type() == db::Value::Type::Integer ? db::Value(-n.toInteger()) : db::Value(-n.toDouble());
                return o;
            }
            case Tok::Text:
                o.value = tok.text;
                o.kind = Kind::Text;
                take();
                return o;
            case Tok::Word:
                if (tok.text == "true" || tok.text == "false") {
                    o.value = tok.text == "true";
                    o.boolean = true;
                    take();
                    return o;
                }
                if (tok.text == "date") return parseDate();
                // A reserved word here means an operand is missing, so the message points before
                // it; for example, the formula and x reports "expected a field or a value before
                // 'and'".
                syntaxError(tok.pos, tok.text == "and" || tok.text == "or" || tok.text == "not" || tok.text == "in" || tok.text == "like"
                                         ? fmt::format("expected a field or a value before '{}'", tok.text)
                                         : fmt::format("the word '{}' is not understood", tok.text));
            case Tok::End: syntaxError(tok.pos, "the formula ends too early");
            default: syntaxError(tok.pos, fmt::format("expected a field or a value, found '{}'", tok.text));
        }
    }

    // Reads date ( y , m , d ). Each part must be an Integer number, and the range check comes
    // first so the message can name the failing part as it was written. DateTime::valid then
    // rejects combinations that pass the ranges, such as day 31 in a 30-day month.
    Operand parseDate() {
        Operand o;
        o.pos = take().pos;
        o.kind = Kind::Date;
        expect(Tok::LParen, "'(' after date");
        struct Part {
            const char* name;
            long long low, high;
        };
        static constexpr Part kParts[3] = {{"year", 1, 9999}, {"month", 1, 12}, {"day", 1, 31}};
        int parts[3];
        for (int k = 0; k < 3; ++k) {
            if (k) expect(Tok::Comma, "',' between year, month and day");
            const Token& n = peek();
            if (n.kind != Tok::Number || n.number.type() != db::Value::Type::Integer) {
                syntaxError(n.pos, "expected a whole number in date(year, month, day)");
            }
            const long long v = n.number.toInteger();
            if (v < kParts[k].low || v > kParts[k].high) {
                syntaxError(n.pos, fmt::format("the {} {} is out of range ({} to {})", kParts[k].name, n.text,
                                               kParts[k].low, kParts[k].high));
            }
            parts[k] = static_cast<int>(v);
            take();
        }
        expect(Tok::RParen, "')' after the day");
        DateTime d{parts[0], parts[1], parts[2], 0, 0, 0};
        if (!d.valid()) syntaxError(o.pos, fmt::format("date({}, {}, {}) is not a valid date", parts[0], parts[1], parts[2]));
        o.value = d;
        return o;
    }

    // A literal bound for comparison with a field: true and false become 1 and 0.
    static db::Value bindable(const Operand& o, const FormulaField* against) {
        // true and false bind as a boolean only against a Boolean field; otherwise they bind as 1
        // and 0, so {t.qty} = true binds 1.
        if (o.boolean && !(against && against->type == FieldType::Boolean)) return db::Value(o.value.toBoolean() ? 1 : 0);
        return o.value;
    }

    // When exactly one side is a field, the message names that field and points at the other
    // operand. When both are fields, it names the left one and points at the right. When both are
    // literals, a generic message points at the right operand.
    void checkComparable(const Operand& a, const Operand& b) const {
        if (a.kind == b.kind) return;
        const Operand& where = a.field ? b : a;
        const Operand& field = a.field ? a : b;
        if (field.field) {
            syntaxError(where.pos, fmt::format("{} holds {} and cannot be compared with {}", field.reference,
                                               kindName(field.kind), kindName(where.kind)));
        }
        syntaxError(b.pos, fmt::format("{} cannot be compared with {}", kindName(a.kind), kindName(b.kind)));
    }

    // Mirrors an operator for swapped operands, so 5 < {t.qty} becomes qty > ?. The operators =
    // and <> are symmetric and come back unchanged.
    static std::string flip(const std::string& op) {
        if (op == "<") return ">";
        if (op == ">") return "<";
        if (op == "<=") return ">=";
        if (op == ">=") return "<=";
        return op;
    }

    SqlFragment comparison(Operand left, std::string op, Operand right) {
        checkComparable(left, right);
        // Moving a lone field to the left lets the date test below look at the left side only; two
        // fields, or two literals, keep their order, so 1 = 1 gives ? = ?.
        if (!left.field && right.field) {
            std::swap(left, right);
            op = flip(op);
        }
        SqlFragment out;
        // Only a date field against a date literal is widened to a day; two date fields compare
        // their columns directly.
        if (left.field && !right.field && left.kind == Kind::Date) return dayComparison(*left.field, op, right.value.toDate());
        if (left.field) out.append(columnSql(*left.field));
        else out.bind(bindable(left, nullptr));
        out.append(" " + op + " ");
        if (right.field) out.append(columnSql(*right.field));
        else out.bind(bindable(right, left.field));
        return out;
    }

    // A date stands for its whole day, also against columns that hold a time;
    // the result stays a plain range so that an index on the column serves it.
    SqlFragment dayComparison(const FormulaField& f, const std::string& op, const DateTime& day) {
        // For a day D and its next day N: = gives col >= D AND col < N, <> gives col < D OR col >=
        // N, < gives col < D, >= gives col >= D, <= gives col < N, and > gives col >= N. A
        // DateTime value at 15:00 on D therefore equals D.
        const std::string col = columnSql(f);
        const db::Value start = day.dateOnly();
        const DateTime dayAfter = day.dateOnly().addDays(1);
        const db::Value next = dayAfter;
        SqlFragment out;
        auto one = [&](std::string_view cmp, const db::Value& v) {
            out.append(col);
            out.append(cmp);
            out.bind(v);
        };
        if (!dayAfter.valid()) {
            // The last day there is: no day after it can be bound (it would
            // compare as text before every real date), and none is needed.
            // Each form stays unknown for a null, as the ranges below are.
            if (op == "=" || op == ">=") {
                one(" >= ", start);
            } else if (op == "<>" || op == "<") {
                one(" < ", start);
            } else if (op == "<=") {
                out.append("(");
                one(" >= ", start);
                out.append(" OR ");
                one(" < ", start);
                out.append(")");
            } else {  // ">": nothing is later
                out.append("(");
                one(" >= ", start);
                out.append(" AND ");
                one(" < ", start);
                out.append(")");
            }
            return out;
        }
        if (op == "=") {
            out.append("(");
            one(" >= ", start);
            out.append(" AND ");
            one(" < ", next);
            out.append(")");
        } else if (op == "<>") {
            out.append("(");
            one(" < ", start);
            out.append(" OR ");
            one(" >= ", next);
            out.append(")");
        } else if (op == "<") {
            one(" < ", start);
        } else if (op == ">=") {
            one(" >= ", start);
        } else if (op == "<=") {
            one(" < ", next);
        } else {  // ">"
            one(" >= ", next);
        }
        return out;
    }

    // The list may be empty, and every item must be a literal of the left operand's kind.
    SqlFragment inList(const Operand& left) {
        expect(Tok::LBracket, "'[' after in");
        std::vector<Operand> items;
        if (peek().kind != Tok::RBracket) {
            for (;;) {
                Operand item = parseOperand();
                if (item.field) syntaxError(item.pos, "a list after in holds values, not fields");
                checkComparable(left, item);
                items.push_back(std::move(item));
                if (peek().kind != Tok::Comma) break;
                take();
            }
        }
        expect(Tok::RBracket, "']' or ',' in the list");
        SqlFragment out;
        if (items.empty()) {  // nothing is in an empty list
            out.append("1 = 0");
            return out;
        }
        // An IN over date values would match exact values only, so each item becomes its own
        // whole-day range, and the ranges are joined with OR.
        if (left.field && left.kind == Kind::Date) {
            std::vector<SqlFragment> days;
            for (const auto& item : items) days.push_back(dayComparison(*left.field, "=", item.value.toDate()));
            return join(std::move(days), " OR ");
        }
        if (left.field) out.append(columnSql(*left.field));
        else out.bind(bindable(left, nullptr));
        out.append(" IN (");
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k) out.append(", ");
            out.bind(bindable(items[k], left.field));
        }
        out.append(")");
        return out;
    }

    SqlFragment like(const Operand& left) {
        // The left side must be text, and the pattern must be a quoted literal; a field cannot
        // serve as the pattern.
        if (left.kind != Kind::Text) syntaxError(left.pos, "like compares texts only");
        const Token& pattern = peek();
        if (pattern.kind != Tok::Text) syntaxError(pattern.pos, "expected a quoted pattern after like");
        SqlFragment out;
        if (left.field) out.append(columnSql(*left.field));
        else out.bind(left.value);
        out.append(" LIKE ");
        out.bind(likePattern(take().text));
        out.append(" ESCAPE '\\'");
        return out;
    }

    // True and false alone become a constant condition, and a numeric field alone becomes col <>
    // 0. A text or date field, or a bare number, stops with an error at the token that follows it.
    SqlFragment bare(const Operand& o) {
        SqlFragment out;
        if (o.boolean) {
            out.append(o.value.toBoolean() ? "1 = 1" : "1 = 0");
            return out;
        }
        if (o.field && o.kind == Kind::Numeric) {
            out.append(columnSql(*o.field) + " <> 0");
            return out;
        }
        syntaxError(peek().pos, "expected a comparison (=, <>, <, >, <=, >=, in or like)");
    }

    std::vector<Token> t_;
    std::size_t i_ = 0;
    int depth_ = 0;
    const FieldCatalog& catalog_;
};

}  // namespace

SqlFragment translateSelectionFormula(std::string_view formula, const FieldCatalog& catalog) {
    auto tokens = tokenize(formula);
    // A single token is the End token alone, so a blank formula returns an empty fragment with no
    // SQL and no parameters, and the Translator never runs.
    if (tokens.size() == 1) return {};
    return Translator(std::move(tokens), catalog).run();
}

}  // namespace quarnel::engine
