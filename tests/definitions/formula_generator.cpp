/*
 * Builds random selection formulas from a seeded 64-bit Mersenne Twister. next() starts a
 * recursive condition that joins smaller conditions with and, or and not, and ends in atoms: a
 * field reference against literals taken from the samples or made up, an in-list, a like pattern,
 * or one literal against another. Every random choice goes through below(), so one seed always
 * gives the same formulas, and any added or reordered call changes every formula after it.
 */
#include "formula_generator.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace quarnel::testing {

namespace {

using engine::FieldType;

bool isDate(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }
// Boolean counts as a number, so it gets numeric literals and can stand alone as an atom.
bool isNumber(FieldType t) { return t == FieldType::Integer || t == FieldType::Number || t == FieldType::Boolean; }

// Letters whose other case takes other bytes in UTF-8, so that a change of
// case is more than an ASCII bit.
const std::pair<const char*, const char*> kCasePairs[] = {
    {"ü", "Ü"}, {"ö", "Ö"}, {"ä", "Ä"}, {"é", "É"}, {"è", "È"}, {"ç", "Ç"}, {"ñ", "Ñ"}, {"å", "Å"},
};

}  // namespace

FormulaGenerator::FormulaGenerator(std::vector<engine::FormulaField> fields,
                                   std::map<std::string, std::vector<db::Value>> samples, std::uint64_t seed)
    : fields_(std::move(fields)), samples_(std::move(samples)), rng_(seed) {}

std::string FormulaGenerator::next() { return condition(0); }

std::string FormulaGenerator::condition(int depth) {
    // At depth 2 or more, below(1) is always 0, so the call returns an atom. No formula nests
    // deeper than two levels below the top. Above that, rolls 0 to 5 give an atom, 6 and 7 a
    // bracketed pair, 8 a negation and 9 an unbracketed pair.
    const int roll = below(depth >= 2 ? 1 : 10);
    if (roll < 6) return atom();
    if (roll < 8) return "(" + condition(depth + 1) + (below(2) ? " and " : " or ") + condition(depth + 1) + ")";
    if (roll < 9) return "not (" + condition(depth + 1) + ")";
    return condition(depth + 1) + (below(2) ? " and " : " or ") + condition(depth + 1);
}

std::string FormulaGenerator::mixCase(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool swapped = false;
        for (const auto& [lower, upper] : kCasePairs) {
            for (const char* form : {lower, upper}) {
                const std::string f = form;
                // Both the lower and the upper form are checked, so a matched letter comes out in
                // either case with equal odds.
                if (text.compare(i, f.size(), f) == 0) {
                    out += below(2) ? lower : upper;
                    i += f.size();
                    swapped = true;
                    break;
                }
            }
            if (swapped) break;
        }
        if (swapped) continue;
        const char c = text[i++];
        // An ASCII letter flips case with odds of 1 in 3. For an upper-case letter, the first test
        // fails before below() runs, so no draw is spent on it.
        if (c >= 'a' && c <= 'z' && below(3) == 0) out += static_cast<char>(c - 32);
        else if (c >= 'A' && c <= 'Z' && below(3) == 0) out += static_cast<char>(c + 32);
        else out += c;
    }
    return out;
}

std::string FormulaGenerator::textLiteral(std::string text) {
    std::string out = "'";
    for (char c : text) {
        // Each quote is doubled, so O'Neil becomes 'O''Neil'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Takes the first 1 to 6 bytes. The two trims then drop trailing continuation bytes and the lead
// byte before them, so the piece ends on an ASCII byte or is empty.
std::string FormulaGenerator::likePattern(const std::string& sample) {
    // A piece of the value, with * and ? standing for some of it.
    std::string piece = sample.substr(0, std::min<std::size_t>(sample.size(), 1 + static_cast<std::size_t>(below(6))));
    while (!piece.empty() && (static_cast<unsigned char>(piece.back()) & 0xC0) == 0x80) piece.pop_back();
    while (!piece.empty() && static_cast<unsigned char>(piece.back()) >= 0xC0) piece.pop_back();  // no half character
    std::string pattern = mixCase(piece);
    // The '?' only replaces a one-byte character, so it never leaves a stray continuation byte
    // behind.
    if (below(3) == 0 && !pattern.empty() && static_cast<unsigned char>(pattern[0]) < 0x80) pattern[0] = '?';
    // Three times in four, a trailing * widens the match.
    return textLiteral(pattern + (below(4) ? "*" : ""));
}

const db::Value* FormulaGenerator::sampleOf(const engine::FormulaField& field) {
    const auto it = samples_.find(field.name);
    if (it == samples_.end() || it->second.empty()) return nullptr;
    // Returns null when the field has no entry or no values. Callers then fall back to made-up
    // literals.
    return &it->second[static_cast<std::size_t>(below(static_cast<int>(it->second.size())))];
}

std::string FormulaGenerator::anyLiteral(FieldType type) {
    // Days run only up to 28, so every month gives a real date. Numbers run from -5 to 34.
    if (isDate(type)) return fmt::format("date({}, {}, {})", 2024 + below(3), 1 + below(12), 1 + below(28));
    if (isNumber(type)) return std::to_string(below(40) - 5);
    static const char* const kTexts[] = {"müller", "MÜLLER", "acme", "ACME", "Central", "émile", "O'Neil", "abc", "A*", "k\\s", "50%", "a_b"};
    return textLiteral(kTexts[below(static_cast<int>(std::size(kTexts)))]);
}

std::string FormulaGenerator::literalFor(const engine::FormulaField& field) {
    const db::Value* sample = sampleOf(field);
    // One literal in five is made up even when a sample exists, so values the data does not hold
    // get tried too.
    if (!sample || sample->isNull() || below(5) == 0) return anyLiteral(field.type);
    if (isDate(field.type)) {
        // A date held as text that does not parse as ISO becomes 2025-06-01.
        const DateTime d = sample->type() == db::Value::Type::Date ? sample->toDate()
                                                                   : DateTime::parseIso(sample->toText()).value_or(DateTime{2025, 6, 1, 0, 0, 0});
        return fmt::format("date({}, {}, {})", d.year, d.month, d.day);
    }
    if (isNumber(field.type)) return sample->toText();
    return textLiteral(mixCase(sample->toText()));
}

std::string FormulaGenerator::atom() {
    static const char* const kOps[] = {"=", "<>", "<", ">", "<=", ">="};
    const std::string op = kOps[below(6)];
    const int roll = below(20);
    // The operator is drawn before this roll, so every atom spends that draw. Roll 0 is a literal
    // against a literal, roll 1 a kind mismatch, 2 to 4 a list, and 5 to 8 a like on text fields.
    if (fields_.empty() || roll == 0) {
        // A literal against a literal of its own kind: each backend must
        // compare the two as the values they are.
        const FieldType type = std::array{FieldType::Integer, FieldType::Text, FieldType::Date}[static_cast<std::size_t>(below(3))];
        if (type == FieldType::Text && below(2)) return anyLiteral(type) + " like " + anyLiteral(type);
        return anyLiteral(type) + " " + op + " " + anyLiteral(type);
    }
    const engine::FormulaField& field = fields_[static_cast<std::size_t>(below(static_cast<int>(fields_.size())))];
    const std::string ref = "{" + field.name + "}";
    if (roll == 1) {
        // The wrong kind: refused before it reaches either backend.
        const FieldType other = isNumber(field.type) ? FieldType::Text : FieldType::Integer;
        return ref + " = " + anyLiteral(other);
    }
    if (roll < 5) {
        std::string list;
        for (int i = 0, n = 1 + below(4); i < n; ++i) list += (i ? ", " : "") + literalFor(field);
        return ref + " in [" + list + "]";
    }
    // On a field that is not text, rolls 5 to 8 fall through to a plain comparison.
    if (roll < 9 && field.type == FieldType::Text) {
        const db::Value* sample = sampleOf(field);
        return ref + " like " + likePattern(sample ? sample->toText() : "M");
    }
    // A bare numeric or Boolean reference stands alone as a condition.
    if (roll == 9 && isNumber(field.type)) return ref;
    return ref + " " + op + " " + literalFor(field);
}

}  // namespace quarnel::testing
