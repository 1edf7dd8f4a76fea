/*
 * Builds and runs DataGateway's SELECT statements on adocon over strtablename. fieldStatement is
 * the one place a criterion is joined, with WHERE, or with AND when the table text already has its
 * own WHERE. fnreturnfield reads one value through it. listEntries reads id and text pairs, which
 * PopulateComboOrList and fillList put into a combo or list box.
 */
#include "suite/data_gateway.h"

#include <cctype>
#include <limits>

#include "common/error.h"
#include "common/text.h"
#include "forms/control.h"
#include "suite/statement_runner.h"

namespace quarnel::suite {

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// True when the table text carries its own WHERE ("loUsers where userid = 5"),
// looked for as a whole word outside quoted literals and bracketed names.
bool hasOwnWhere(const std::string& tables) {
    // closing holds the character that ends the quoted literal or bracketed name being skipped,
    // and is 0 outside one; an unclosed quote hides everything after it.
    char closing = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        char c = tables[i];
        if (closing) {
            if (c == closing) closing = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            closing = c;
            continue;
        }
        if (c == '[') {
            closing = ']';
            continue;
        }
        // A candidate must start a word and have five characters left, and the character after it
        // must end the word, so "nowhere" and "whereas" do not match.
        if ((c == 'w' || c == 'W') && (i == 0 || !isWordChar(tables[i - 1])) && i + 5 <= tables.size()) {
            const bool endsWord = i + 5 == tables.size() || !isWordChar(tables[i + 5]);
            if (endsWord && equalsIgnoringCase(tables.substr(i, 5), "where")) return true;
        }
    }
    return false;
}

// The item data of a list entry is a 32-bit integer: text that is no number
// is a type mismatch, a number outside the range an overflow.
std::int32_t itemDataFrom(const db::Value& id) {
    std::int64_t n = id.toInteger();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
        throw QuarnelError(errnum::Overflow, "DataGateway", "Overflow");
    }
    return static_cast<std::int32_t>(n);
}

}  // namespace

std::string DataGateway::fieldStatement(const std::string& field, const std::string& criterion) const {
    std::string sql = "SELECT " + field + " FROM " + strtablename;
    // Example: strtablename "loUsers where userid = 5" with criterion "active = 1" gives "SELECT f
    // FROM loUsers where userid = 5 AND active = 1". An empty criterion adds nothing.
    if (!criterion.empty()) sql += (hasOwnWhere(strtablename) ? " AND " : " WHERE ") + criterion;
    return sql;
}

std::string DataGateway::populateStatement(const std::string& idColumn, const std::string& textColumn,
                                           const std::string& criterion) const {
    return fieldStatement(idColumn + ", " + textColumn, criterion);
}

db::Value DataGateway::fnreturnfield(const std::string& field, const std::string& criterion) {
    auto rs = runStatement(adocon, fieldStatement(field, criterion));
    // No row returns a default-constructed Value; otherwise only column 0 of the first row is
    // read.
    if (rs->eof()) return {};
    return rs->field(0);
}

void DataGateway::PopulateComboOrList(forms::Control& control, const std::string& idColumn,
                                      const std::string& textColumn, const std::string& criterion) {
    // The kind is checked before any statement runs, so a wrong control costs no query.
    if (control.kind() != forms::ControlKind::ComboBox && control.kind() != forms::ControlKind::ListBox) {
        throw QuarnelError(errnum::TypeMismatch, "DataGateway",
                           "Type mismatch: " + control.name() + " is not a combo box or list box");
    }
    fillList(control, listEntries(idColumn, textColumn, criterion));
}

std::vector<forms::ListEntry> DataGateway::listEntries(const std::string& idColumn, const std::string& textColumn,
                                                       const std::string& criterion) {
    std::vector<forms::ListEntry> entries;
    auto rs = runStatement(adocon, populateStatement(idColumn, textColumn, criterion));
    // Column 0 is the id and column 1 the text, matching the order in populateStatement.
    for (; !rs->eof(); rs->moveNext()) entries.push_back({rs->field(1).toText(), itemDataFrom(rs->field(0))});
    return entries;
}

void fillList(forms::Control& control, const std::vector<forms::ListEntry>& entries) {
    // Clearing first makes a refill replace the entries rather than add to them.
    control.clear();
    for (const forms::ListEntry& entry : entries) control.addItem(entry.text, entry.itemData);
}

}  // namespace quarnel::suite
