/*
 * Resolves every name a report definition uses to a slot in the data set's columns, matching names
 * after foldName, and stops with a QuarnelError that starts with the definition's sourcePath when
 * one is missing. TextTemplate splits a text into literal, column and count parts once. Parameter
 * marks are filled in while it is built, so render only joins literals with the current row's
 * values and a count. ReportModel::bind resolves printed columns, groups with their subtotals and
 * splits, and totals, and builds each template. It then gathers layoutSlots, the columns a layout
 * pass reads, and allSlots, which adds printed columns and footer columns after them.
 */
#include "engine/rows/report_model.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/date_format.h"
#include "common/error.h"
#include "engine/rows/cell_format.h"
#include "engine/definitions/engine_errors.h"
#include "engine/definitions/names.h"

namespace quarnel::engine {

namespace {

// Every binding failure passes through here, so each message reads "<sourcePath>: <reason>". Being
// noreturn lets callers test and throw in one line without an else.
[[noreturn]] void bindError(const ReportDefinition& def, const std::string& reason) {
    throw QuarnelError(errnum::EngineError, kDefinitionSource, fmt::format("{}: {}", def.sourcePath, reason));
}

// Linear search in which the first name that folds equal wins. It returns -1 when no name matches,
// including when names is empty.
int findColumn(const std::vector<std::string>& names, std::string_view name) {
    const auto key = foldName(name);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (foldName(names[i]) == key) return static_cast<int>(i);
    }
    return -1;
}

// usedBy leads the message so the user can find the offending entry, for example "group 2 names
// the column 'Acct', which the data set does not return".
int requireColumn(const ReportDefinition& def, const std::vector<std::string>& names, const std::string& name,
                  std::string_view usedBy) {
    const int i = findColumn(names, name);
    if (i < 0) bindError(def, fmt::format("{} names the column '{}', which the data set does not return", usedBy, name));
    return i;
}

// Keeps the first-seen order and ignores negative indexes, so a -1 meaning "not split" can be
// passed without a check.
void addUnique(std::vector<int>& to, int index) {
    if (index >= 0 && std::find(to.begin(), to.end(), index) == to.end()) to.push_back(index);
}

// "Name:format" split at the first colon.
std::pair<std::string, std::string> nameAndFormat(const std::string& inside) {
    // Only the first colon splits, so "MoveDate:HH:mm" gives the name "MoveDate" and the format
    // "HH:mm". A mark with no colon gets an empty format.
    const auto colon = inside.find(':');
    if (colon == std::string::npos) return {inside, {}};
    return {inside.substr(0, colon), inside.substr(colon + 1)};
}

// A single '0' or '#' anywhere makes a number pattern: "#,##0.00" is one and "dd/MM/yyyy" is not.
bool isNumberPattern(std::string_view format) { return format.find_first_of("0#") != std::string_view::npos; }

// A text with dates in it ("2025/04/01 To 2026/03/31") with each date in the
// short date setting and every other word as it stands.
std::string shortDatesIn(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // std::min turns npos for the last word into the text's end. Runs of spaces give empty
        // words, which are copied as they are, so "A  B" keeps both spaces.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        const std::string_view word(text.data() + i, end - i);
        const auto date = parseRequestDate(word);
        out += date ? datefmt::shortDate(*date) : std::string(word);
        if (end < text.size()) out += ' ';
        i = end + 1;
    }
    return out;
}

// A value in a mark's format: a number pattern, a date pattern, "date" for
// the short date setting, or "dates" for a text whose dates print in it.
std::string formatted(const db::Value& v, const std::string& format) {
    // "dates" is tested first, so it applies even to a value that would read as a number or a
    // date.
    if (foldName(format) == "dates") return shortDatesIn(v.toText());
    if (isNumberPattern(format)) {
        const Cell c = typedCell(v, ColumnType::Number);
        // A value that does not convert to a number prints as its text instead of failing the
        // report.
        return c.kind == Cell::Kind::Number ? formatNumber(c.number, parseNumberFormat(format)) : v.toText();
    }
    const Cell c = typedCell(v, ColumnType::Date);
    if (c.kind != Cell::Kind::Date) return v.toText();
    // "date" selects the short date setting. Any other non-number format goes to datefmt::format
    // as a date pattern.
    return foldName(format) == "date" ? datefmt::shortDate(c.date) : datefmt::format(c.date, format);
}

std::string plain(const db::Value& v) {
    // Only values already typed as dates get the short date. Text that merely looks like a date is
    // printed as it stands.
    return v.type() == db::Value::Type::Date ? datefmt::shortDate(v.toDate()) : v.toText();
}

}  // namespace

TextTemplate::TextTemplate(const std::string& text, const ReportDefinition& def, const ParameterSet& params,
                           const std::vector<std::string>& columnNames, bool rowValues, bool count) {
    std::size_t i = 0;
    // Merges adjacent literals into one part and drops empty ones, so an empty text leaves parts_
    // empty and empty() true.
    auto literal = [&](std::string s) {
        if (s.empty()) return;
        if (!parts_.empty() && parts_.back().kind == Part::Kind::Literal) parts_.back().text += s;
        else parts_.push_back({Part::Kind::Literal, std::move(s), -1, std::nullopt, {}});
    };
    while (i < text.size()) {
        // Marks are found left to right with no escape, so any '{' in a text opens a mark.
        const auto open = text.find('{', i);
        if (open == std::string::npos) {
            literal(text.substr(i));
            break;
        }
        literal(text.substr(i, open - i));
        const auto close = text.find('}', open);
        if (close == std::string::npos) bindError(def, fmt::format("the text \"{}\" has a '{{' without a closing '}}'", text));
        const auto [inside, format] = nameAndFormat(text.substr(open + 1, close - open - 1));
        // A mark starting with '?' is a parameter. Its text becomes a literal here, so render
        // never deals with parameters.
        if (!inside.empty() && inside[0] == '?') {
            const ParameterDecl* decl = def.findParameter(inside.substr(1));
            if (!decl) {
                bindError(def, fmt::format("the text \"{}\" names the parameter {{{}}}, which is not declared", text, inside));
            }
            const ParameterValue* value = params.find(inside.substr(1));
            // The mark's own format comes first. Next, a non-null date parameter gets the short
            // date. Otherwise params.display gives the text, which also covers a parameter with no
            // value.
            if (value && !format.empty()) literal(formatted(value->value, format));
            else if (value && decl->type == ParameterType::Date && !value->value.isNull()) literal(plain(value->value));
            else literal(params.display(inside.substr(1)));
        } else if (count && foldName(inside) == "count") {
            parts_.push_back({Part::Kind::Count, {}, -1, std::nullopt, {}});
        } else if (rowValues) {
            // The index must resolve now, so a misspelt column fails at bind time rather than
            // printing blank.
            Part p{Part::Kind::Column, inside, -1, std::nullopt, format};
            p.index = requireColumn(def, columnNames, inside, fmt::format("the text \"{}\"", text));
            // Every printed column is scanned, so if two print the same field the later one's
            // format is used.
            for (const auto& c : def.columns) {
                if (foldName(c.field) == foldName(inside)) p.column = c;
            }
            parts_.push_back(std::move(p));
        } else {
            // Texts built without rowValues, such as titles and the totals caption, accept only
            // parameters and, where allowed, {count}.
            bindError(def, fmt::format("the text \"{}\" may hold only {{?parameter}} marks", text));
        }
        i = close + 1;
    }
}

// With a null row, or an index past the row's size, a column part adds nothing. count is used only
// by Count parts.
std::string TextTemplate::render(const Row* row, long count) const {
    std::string out;
    for (const auto& p : parts_) {
        switch (p.kind) {
            case Part::Kind::Literal: out += p.text; break;
            case Part::Kind::Count: out += std::to_string(count); break;
            case Part::Kind::Column:
                if (row && p.index < static_cast<int>(row->size())) {
                    const auto& v = (*row)[p.index];
                    // Precedence: the mark's format, then the printed column's own formatting,
                    // then the plain text or short date.
                    if (!p.format.empty()) out += formatted(v, p.format);
                    else if (p.column) out += cellText(typedCell(v, p.column->type), *p.column);
                    else out += plain(v);
                }
                break;
        }
    }
    return out;
}

std::vector<std::pair<int, std::string>> TextTemplate::columnFormats() const {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& p : parts_) {
        if (p.kind == Part::Kind::Column) out.emplace_back(p.index, p.format);
    }
    return out;
}

// Only column parts are tested, so a template holding only literals and {count} never lacks a
// value.
bool TextTemplate::lacksValueIn(const Row& row) const {
    for (const auto& p : parts_) {
        if (p.kind == Part::Kind::Column && p.index < static_cast<int>(row.size()) && row[p.index].isNull()) return true;
    }
    return false;
}

void TextTemplate::addColumnsTo(std::vector<int>& indexes) const {
    for (const auto& p : parts_) {
        if (p.kind == Part::Kind::Column) addUnique(indexes, p.index);
    }
}

namespace {

// A split line's caption may name the split field only: it is printed from
// that value, not from any one row.
TextTemplate splitCaption(const ReportModel& m, const SplitDef& split, int slot, std::string_view where) {
    // An empty caption yields a default template whose empty() is true.
    if (split.caption.empty()) return {};
    TextTemplate t(split.caption, m.def, m.params, m.columnNames, true, true);
    for (const auto& [index, format] : t.columnFormats()) {
        // For a split on a field at slot 4, "{Account} ({count})" passes if Account is slot 4,
        // while "{Name}" at slot 2 fails. With slot -1 (no split field), any column mark fails.
        if (index != slot) {
            bindError(m.def, fmt::format("'split_caption' of {} may name only its split field {{{}}}", where, split.field));
        }
    }
    return t;
}

}  // namespace

ReportModel ReportModel::bind(ReportDefinition def, ParameterSet params, std::vector<std::string> columnNames) {
    ReportModel m;
    m.def = std::move(def);
    m.params = std::move(params);
    m.columnNames = std::move(columnNames);
    // These refer to the moved-in members, which stay in place for the rest of bind.
    const auto& d = m.def;
    const auto& names = m.columnNames;

    for (std::size_t c = 0; c < d.columns.size(); ++c) {
        // Entry c of columnIndex matches def.columns[c]. Messages count from 1.
        m.columnIndex.push_back(requireColumn(d, names, d.columns[c].field, fmt::format("column {}", c + 1)));
    }
    for (std::size_t g = 0; g < d.groups.size(); ++g) {
        const auto& group = d.groups[g];
        const auto where = fmt::format("group {}", g + 1);
        m.groupIndex.push_back(requireColumn(d, names, group.field, where));
        std::vector<int> sums;
        for (const auto& s : group.subtotals) sums.push_back(requireColumn(d, names, s, where));
        m.subtotalIndex.push_back(std::move(sums));
        // Group headers cannot use {count}. The footer can, so footers take the count of the
        // group's rows.
        m.groupHeader.emplace_back(group.header, d, m.params, names, true, false);
        m.groupHeaderWhileCounting.emplace_back(group.headerWhileCounting, d, m.params, names, true, false);
        m.groupFooter.emplace_back(group.footer, d, m.params, names, true, true);
        m.groupSplitIndex.push_back(group.split.field.empty() ? -1 : requireColumn(d, names, group.split.field, where));
        // back() is the slot just pushed for this group, so the caption is checked against its own
        // split field.
        m.groupSplitCaption.push_back(splitCaption(m, group.split, m.groupSplitIndex.back(), where));
    }
    if (d.totals) {
        for (const auto& s : d.totals->sum) m.totalIndex.push_back(requireColumn(d, names, s, "[totals]"));
        // The totals caption sees no row, so it may hold only parameters and {count}.
        m.totalCaption = TextTemplate(d.totals->caption, d, m.params, names, false, true);
        if (!d.totals->split.field.empty()) m.totalSplitIndex = requireColumn(d, names, d.totals->split.field, "[totals]");
        // This is called even without a split field: an empty caption passes, while a caption
        // naming any column fails against slot -1.
        m.totalSplitCaption = splitCaption(m, d.totals->split, m.totalSplitIndex, "[totals]");
    }
    // Page header texts may hold parameter marks only.
    m.title = TextTemplate(d.header.title, d, m.params, names, false, false);
    m.dateRange = TextTemplate(d.header.dateRange, d, m.params, names, false, false);
    m.department = TextTemplate(d.header.department, d, m.params, names, false, false);
    m.user = TextTemplate(d.header.user, d, m.params, names, false, false);

    // Group fields, sums, split fields and the columns in group headers are what the layout pass
    // needs to decide breaks and outline lines.
    for (int i : m.groupIndex) addUnique(m.layoutSlots, i);
    for (const auto& sums : m.subtotalIndex) for (int i : sums) addUnique(m.layoutSlots, i);
    for (int i : m.totalIndex) addUnique(m.layoutSlots, i);
    for (int i : m.groupSplitIndex) addUnique(m.layoutSlots, i);
    addUnique(m.layoutSlots, m.totalSplitIndex);
    for (const auto& t : m.groupHeader) t.addColumnsTo(m.layoutSlots);  // the outline shows group headers
    for (const auto& t : m.groupHeaderWhileCounting) t.addColumnsTo(m.layoutSlots);
    // allSlots starts as a copy, so layout slots come first and printed columns and footer columns
    // are added after them.
    m.allSlots = m.layoutSlots;
    for (int i : m.columnIndex) addUnique(m.allSlots, i);
    for (const auto& t : m.groupFooter) t.addColumnsTo(m.allSlots);
    return m;
}

}  // namespace quarnel::engine
