/*
 * Reads a report definition from TOML into a ReportDefinition. loadDefinition reads the file's
 * bytes and passes them to parseDefinition. That function parses them with toml++, runs
 * DefinitionReader::read over the root table, records the source path and calls checkDataSetMarks.
 * The reader checks every section against a list of known keys and fills the structs section by
 * section. Every problem goes through fail, which throws QuarnelError (EngineError) naming the
 * source and, when the node carries one, the line. FieldCatalog and findParameter provide the
 * lookups without regard to case that parameter resolution relies on.
 */
#include "engine/definitions/report_definition.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <toml++/toml.h>

#include "common/error.h"
#include "engine/definitions/data_set_query.h"
#include "engine/definitions/engine_errors.h"
#include "engine/definitions/names.h"
#include "engine/definitions/parameter_fields.h"

namespace quarnel::engine {

// Keys come from fieldKey, so "T . F" and "t.f" are one field; the field added last replaces the
// earlier one.
void FieldCatalog::add(FormulaField field) {
    auto key = fieldKey(field.name);
    fields_.insert_or_assign(std::move(key), std::move(field));
}

const FormulaField* FieldCatalog::find(std::string_view reference) const {
    auto it = fields_.find(fieldKey(reference));
    return it == fields_.end() ? nullptr : &it->second;
}

// A linear scan that folds each declared name on every call. readParameters rejects duplicates
// that differ only in case, so at most one declaration matches.
const ParameterDecl* ReportDefinition::findParameter(std::string_view name) const {
    const auto key = foldName(name);
    for (const auto& p : parameters) {
        if (foldName(p.name) == key) return &p;
    }
    return nullptr;
}

// Without a name, "reports/sales.toml" is shown as "sales.toml".
std::string ReportDefinition::displayName() const {
    if (!name.empty()) return name;
    return std::filesystem::path(sourcePath).filename().string();
}

namespace {

// Reads one definition, naming the source and line in every complaint.
class DefinitionReader {
public:
    explicit DefinitionReader(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void fail(const toml::node* node, const std::string& reason) const {
        // A line of 0 means the node has no recorded position, so the message leaves the line out.
        if (node && node->source().begin.line > 0) {
            throw QuarnelError(errnum::EngineError, kDefinitionSource,
                               fmt::format("{}, line {}: {}", source_, node->source().begin.line, reason));
        }
        throw QuarnelError(errnum::EngineError, kDefinitionSource, fmt::format("{}: {}", source_, reason));
    }

    // Keys are compared exactly, with case: "Name" is an unknown key, although the values that
    // choice reads ignore case.
    void onlyKeys(const toml::table& table, std::string_view where, std::initializer_list<std::string_view> known) const {
        for (const auto& [key, node] : table) {
            bool ok = false;
            for (auto k : known) ok = ok || key.str() == k;
            if (!ok) fail(&node, fmt::format("unknown key '{}' in {}", key.str(), where));
        }
    }

    // A missing required section fails at the parent's line. A key that is present but not a table
    // fails even when the section is optional.
    const toml::table* table(const toml::table& parent, std::string_view key, bool required) const {
        const toml::node* node = parent.get(key);
        if (!node) {
            if (required) fail(&parent, fmt::format("the section [{}] is missing", key));
            return nullptr;
        }
        if (!node->is_table()) fail(node, fmt::format("'{}' must be a section", key));
        return node->as_table();
    }

    // The fallback applies only when the key is absent. An empty text that is present stays empty,
    // and any other value type fails even for an optional key.
    std::string text(const toml::table& t, std::string_view key, std::string_view where, bool required,
                     std::string fallback = {}) const {
        const toml::node* node = t.get(key);
        if (!node) {
            if (required) fail(&t, fmt::format("'{}' is missing in {}", key, where));
            return fallback;
        }
        if (!node->is_string()) fail(node, fmt::format("'{}' in {} must be a text", key, where));
        return std::string(*node->value<std::string_view>());
    }

    // A size the layout turns into points and pixels: it must lie within the
    // bounds, which also keeps out inf, nan and the tiniest fractions.
    struct Bounds {
        double low, high;
        std::string_view unit;
    };
    double number(const toml::table& t, std::string_view key, std::string_view where, double fallback,
                  Bounds bounds) const {
        const toml::node* node = t.get(key);
        if (!node) return fallback;
        auto v = node->value<double>();
        // The test is written negated so that NaN, for which every comparison is false, fails too.
        // With bounds {0, 100}, 100 passes and 100.5 fails.
        if (!v || !(*v >= bounds.low && *v <= bounds.high)) {
            fail(node, fmt::format("'{}' in {} must be a number from {} to {} ({})", key, where, bounds.low, bounds.high,
                                   bounds.unit));
        }
        return *v;
    }

    bool boolean(const toml::table& t, std::string_view key, std::string_view where, bool fallback) const {
        const toml::node* node = t.get(key);
        if (!node) return fallback;
        if (!node->is_boolean()) fail(node, fmt::format("'{}' in {} must be true or false", key, where));
        return *node->value<bool>();
    }

    std::string columnName(const toml::node& node, std::string_view what) const {
        auto v = node.value<std::string_view>();
        if (!v) fail(&node, fmt::format("{} must be a text", what));
        // This rejects "order total", "t.amount" and "2nd", so only plain names are kept as column
        // names.
        if (!isPlainIdentifier(*v)) {
            fail(&node, fmt::format("{} '{}' is not a plain column name (letters, digits and _)", what, *v));
        }
        return std::string(*v);
    }

    // An absent key gives an empty list; every item must pass columnName.
    std::vector<std::string> columnList(const toml::table& t, std::string_view key, std::string_view where) const {
        std::vector<std::string> out;
        const toml::node* node = t.get(key);
        if (!node) return out;
        const auto* arr = node->as_array();
        if (!arr) fail(node, fmt::format("'{}' in {} must be a list of column names", key, where));
        for (const auto& item : *arr) out.push_back(columnName(item, fmt::format("'{}' in {}", key, where)));
        return out;
    }

    // The value is folded before matching, so "Landscape " selects landscape. A non-text value or
    // an unknown word fails, and the message lists the options in the order given ("a4, a3,
    // letter").
    template <typename E>
    E choice(const toml::table& t, std::string_view key, std::string_view where,
             std::initializer_list<std::pair<std::string_view, E>> options, E fallback, bool required = false) const {
        const toml::node* node = t.get(key);
        if (!node) {
            if (required) fail(&t, fmt::format("'{}' is missing in {}", key, where));
            return fallback;
        }
        auto v = node->value<std::string_view>();
        if (v) {
            const auto folded = foldName(*v);
            for (const auto& [name, value] : options) {
                if (folded == name) return value;
            }
        }
        std::string names;
        for (const auto& [name, value] : options) names += (names.empty() ? "" : ", ") + std::string(name);
        fail(node, fmt::format("'{}' in {} must be one of {}", key, where, names));
    }

    ReportDefinition read(const toml::table& root) {
        ReportDefinition def;
        onlyKeys(root, "the definition", {"name", "data", "fields", "parameters", "page", "header", "columns",
                                          "groups", "totals", "split_totals_by", "split_caption"});
        def.name = text(root, "name", "the definition", false);
        // [data] is required, so table() either fails or returns a table, and dereferencing it is
        // sound.
        readData(*table(root, "data", true), def);
        if (const auto* fields = table(root, "fields", false)) readFields(*fields, def);
        if (const auto* params = table(root, "parameters", false)) readParameters(*params, def);
        if (const auto* page = table(root, "page", false)) readPage(*page, def.page);
        if (const auto* header = table(root, "header", false)) readHeader(*header, def.header);
        readColumns(root, def);
        readGroups(root, def);
        if (const auto* totals = table(root, "totals", false)) {
            onlyKeys(*totals, "[totals]", {"caption", "sum", "split_totals_by", "split_caption", "carry_forward"});
            TotalsDef t;
            t.caption = text(*totals, "caption", "[totals]", false, "Total");
            t.sum = columnList(*totals, "sum", "[totals]");
            t.split = split(*totals, "[totals]");
            // Carry forward is on unless the file turns it off.
            t.carryForward = boolean(*totals, "carry_forward", "[totals]", true);
            def.totals = std::move(t);
        }
        // Written at the top level, the split belongs to the report's totals.
        if (root.get("split_totals_by") || root.get("split_caption")) {
            // The complaint points at whichever of the two keys is present, preferring
            // split_totals_by.
            const toml::node* at = root.get("split_totals_by") ? root.get("split_totals_by") : root.get("split_caption");
            if (!def.totals) fail(at, "'split_totals_by' needs a [totals] section whose sums it splits");
            if (!def.totals->split.field.empty()) fail(at, "'split_totals_by' is given both at the top level and in [totals]");
            // A top-level split_caption without split_totals_by fails inside split().
            def.totals->split = split(root, "the definition");
        }
        return def;
    }

private:
    // A field without a caption is allowed, and a caption without a field fails.
    SplitDef split(const toml::table& t, std::string_view where) const {
        SplitDef out;
        if (const toml::node* field = t.get("split_totals_by")) {
            out.field = columnName(*field, fmt::format("'split_totals_by' in {}", where));
        }
        out.caption = text(t, "split_caption", where, false);
        if (!out.caption.empty() && out.field.empty()) {
            fail(t.get("split_caption"), fmt::format("'split_caption' in {} needs 'split_totals_by'", where));
        }
        return out;
    }

    void readData(const toml::table& data, ReportDefinition& def) {
        onlyKeys(data, "[data]", {"sql", "first_page_sql", "sort"});
        // The engine appends to the statements; a closing ";" would end one early.
        auto statement = [&](const char* key, bool required) {
            std::string sql = text(data, key, "[data]", required);
            while (!sql.empty() && (std::isspace(static_cast<unsigned char>(sql.back())) || sql.back() == ';')) sql.pop_back();
            // A key present but holding only ";" and blanks fails; an absent optional key quietly
            // stays empty.
            if (sql.empty() && data.get(key)) fail(data.get(key), fmt::format("'{}' in [data] is empty", key));
            return sql;
        };
        def.sql = statement("sql", true);
        def.firstPageSql = statement("first_page_sql", false);
        if (const toml::node* sort = data.get("sort")) {
            const auto* arr = sort->as_array();
            if (!arr) fail(sort, "'sort' in [data] must be a list of column names");
            for (const auto& item : *arr) {
                auto v = item.value<std::string_view>();
                if (!v) fail(&item, "'sort' in [data] must be a list of column names");
                std::istringstream words{std::string(*v)};
                std::string column, order, extra;
                // Each entry is split on whitespace: "amount desc" gives the column "amount" and
                // the order "desc". A third word lands in extra and fails.
                words >> column >> order >> extra;
                const auto folded = foldName(order);
                // An empty entry leaves column empty and fails isPlainIdentifier. The order word
                // ignores case, so "DESC" is accepted.
                if (!isPlainIdentifier(column) || !extra.empty() || !(order.empty() || folded == "asc" || folded == "desc")) {
                    fail(&item, fmt::format("'sort' entry '{}' must be a column name, optionally followed by asc or desc", *v));
                }
                // No order word means ascending.
                def.sort.push_back({column, folded == "desc"});
            }
        }
    }

    void readFields(const toml::table& fields, ReportDefinition& def) {
        for (const auto& [key, node] : fields) {
            const auto name = std::string(key.str());
            const auto where = fmt::format("the field '{}'", name);
            const auto* t = node.as_table();
            if (!t) fail(&node, fmt::format("{} must be a table such as {{ sql = \"...\", type = \"integer\" }}", where));
            // The name must hold a dot, as fieldKey and formula references expect "table.field".
            if (name.find('.') == std::string::npos) fail(&node, fmt::format("{} must be written table.field", where));
            onlyKeys(*t, where, {"sql", "type", "label", "names"});
            FormulaField f;
            f.name = name;
            f.sql = text(*t, "sql", where, true);
            f.label = text(*t, "label", where, false);
            f.names = text(*t, "names", where, false);
            // The type is required, so the Text fallback never applies here.
            f.type = choice<FieldType>(*t, "type", where,
                                       {{"integer", FieldType::Integer}, {"number", FieldType::Number},
                                        {"text", FieldType::Text}, {"date", FieldType::Date},
                                        {"datetime", FieldType::DateTime}, {"boolean", FieldType::Boolean}},
                                       FieldType::Text, true);
            def.fields.add(std::move(f));
        }
    }

    void readParameters(const toml::table& params, ReportDefinition& def) {
        for (const auto& [key, node] : params) {
            const auto where = fmt::format("the parameter '{}'", key.str());
            const auto* t = node.as_table();
            if (!t) fail(&node, fmt::format("{} must be a table such as {{ type = \"text\" }}", where));
            onlyKeys(*t, where, {"type", "default", "selection", "names"});
            ParameterDecl p;
            p.name = std::string(key.str());
            p.selection = text(*t, "selection", where, false);
            p.names = text(*t, "names", where, false);
            // Checked before this declaration is added, so the scan sees only earlier ones and
            // catches "Branch" after "branch".
            if (def.findParameter(p.name)) fail(&node, fmt::format("{} is declared twice", where));
            p.type = choice<ParameterType>(*t, "type", where,
                                           {{"text", ParameterType::Text}, {"integer", ParameterType::Integer},
                                            {"number", ParameterType::Number}, {"date", ParameterType::Date},
                                            {"idlist", ParameterType::IdList}},
                                           ParameterType::Text, true);
            // The default is read after the type, because convertParameterText converts according
            // to p.type.
            if (const toml::node* d = t->get("default")) p.defaultValue = defaultValue(*d, p);
            def.parameters.push_back(std::move(p));
        }
    }

    // A default may be written as TOML's own value or as the text a request would send.
    ParameterValue defaultValue(const toml::node& node, const ParameterDecl& p) const {
        try {
            // A string default is converted exactly as a request's text would be, e.g.
            // "2024/03/05" for a date.
            if (auto s = node.value_exact<std::string>()) return convertParameterText(p, *s);
            // An integer default becomes its digits, so 42 converts for integer, number and text
            // parameters, and for an id list it gives one id.
            if (auto i = node.value_exact<std::int64_t>()) return convertParameterText(p, std::to_string(*i));
            // fmt's "{}" gives the shortest text that reads back the same, so 2.5 becomes "2.5";
            // for an integer parameter that text then fails to convert.
            if (auto d = node.value_exact<double>()) return convertParameterText(p, fmt::format("{}", *d));
            if (auto date = node.value_exact<toml::date>()) {
                // A TOML date 2024-03-05 becomes "2024-03-05", one of the forms parseRequestDate
                // reads.
                return convertParameterText(p, fmt::format("{:04d}-{:02d}-{:02d}", date->year, date->month, date->day));
            }
            if (const auto* arr = node.as_array()) {
                std::string ids;
                for (const auto& item : *arr) {
                    auto i = item.value_exact<std::int64_t>();
                    if (!i) fail(&item, "an id list default holds whole numbers only");
                    ids += (ids.empty() ? "" : ",") + std::to_string(*i);
                }
                // [3, 7] becomes "3,7"; an empty array gives an empty id list.
                return convertParameterText(p, ids);
            }
        } catch (const QuarnelError& e) {
            fail(&node, "default: " + e.description());
        }
        // Booleans, times, tables and any other node type end here.
        fail(&node, fmt::format("the default of the parameter '{}' has a type the engine does not take", p.name));
    }

    void readPage(const toml::table& page, PageDef& out) {
        onlyKeys(page, "[page]", {"size", "orientation", "margin", "font_size", "row_height", "wrap_texts"});
        out.wrapTexts = boolean(page, "wrap_texts", "[page]", false);
        struct Size { double w, h; };
        // The size is read before the orientation, which then swaps it: A4 landscape gives width
        // 297 and height 210.
        const Size size = choice<Size>(page, "size", "[page]",
                                       {{"a4", Size{210, 297}}, {"a3", Size{297, 420}}, {"letter", Size{215.9, 279.4}}},
                                       Size{210, 297});
        const bool landscape = choice<bool>(page, "orientation", "[page]", {{"portrait", false}, {"landscape", true}}, false);
        out.width = landscape ? size.h : size.w;
        out.height = landscape ? size.w : size.h;
        out.margin = number(page, "margin", "[page]", out.margin, {0, 100, "millimetres"});
        out.fontSize = number(page, "font_size", "[page]", out.fontSize, {2, 72, "points"});
        out.rowHeight = number(page, "row_height", "[page]", out.rowHeight, {1, 50, "millimetres"});
        // Twelve rows must fit between the margins. On A4 landscape, a margin of 100 gives 200 +
        // 60 = 260 > 210 and fails, while the defaults give 24 + 60 = 84 on a height of 297.
        if (out.margin * 2 >= out.width || out.margin * 2 + out.rowHeight * 12 > out.height) {
            fail(page.get("margin") ? page.get("margin") : &page, "the margins and row height leave no room on the page");
        }
    }

    // Print date and page numbers default to on. selection is not read here and stays empty.
    void readHeader(const toml::table& header, HeaderDef& out) {
        onlyKeys(header, "[header]", {"title", "date_range", "department", "user", "print_date", "page_numbers"});
        out.title = text(header, "title", "[header]", false);
        out.dateRange = text(header, "date_range", "[header]", false);
        out.department = text(header, "department", "[header]", false);
        out.user = text(header, "user", "[header]", false);
        out.printDate = boolean(header, "print_date", "[header]", true);
        out.pageNumbers = boolean(header, "page_numbers", "[header]", true);
    }

    const toml::array* tableArray(const toml::table& root, std::string_view key) const {
        const toml::node* node = root.get(key);
        if (!node) return nullptr;
        const auto* arr = node->as_array();
        // Columns and groups must be arrays of tables, so "columns = 3" or an inline list of texts
        // fails.
        if (!arr || !arr->is_array_of_tables()) fail(node, fmt::format("'{}' must be written as [[{}]] sections", key, key));
        return arr;
    }

    void readColumns(const toml::table& root, ReportDefinition& def) {
        const auto* arr = tableArray(root, "columns");
        // At least one column is required.
        if (!arr || arr->empty()) fail(&root, "the report has no [[columns]]");
        for (const auto& node : *arr) {
            // tableArray has checked that every element is a table, so this dereference holds.
            const auto& t = *node.as_table();
            // Positions are counted from 1 in messages: the first column is "column 1".
            const auto where = fmt::format("column {}", def.columns.size() + 1);
            onlyKeys(t, where, {"caption", "field", "width", "align", "type", "format"});
            ColumnDef c;
            const toml::node* field = t.get("field");
            if (!field) fail(&node, fmt::format("{} names no 'field'", where));
            c.field = columnName(*field, fmt::format("'field' of {}", where));
            // The caption defaults to the field name, unless an empty caption is written.
            c.caption = text(t, "caption", where, false, c.field);
            c.width = number(t, "width", where, c.width, {1, 1000, "millimetres"});
            // Without the key, align stays unset rather than taking choice's Left fallback.
            if (t.get("align")) {
                c.align = choice<Align>(t, "align", where,
                                        {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}},
                                        Align::Left);
            }
            c.type = choice<ColumnType>(t, "type", where,
                                        {{"text", ColumnType::Text}, {"integer", ColumnType::Integer},
                                         {"number", ColumnType::Number}, {"date", ColumnType::Date},
                                         {"datetime", ColumnType::DateTime}},
                                        ColumnType::Auto);
            c.format = text(t, "format", where, false);
            def.columns.push_back(std::move(c));
        }
    }

    // Groups are optional; an absent key leaves def.groups empty.
    void readGroups(const toml::table& root, ReportDefinition& def) {
        const auto* arr = tableArray(root, "groups");
        if (!arr) return;
        for (const auto& node : *arr) {
            const auto& t = *node.as_table();
            const auto where = fmt::format("group {}", def.groups.size() + 1);
            onlyKeys(t, where, {"field", "header", "header_while_counting", "footer", "subtotals", "split_totals_by", "split_caption"});
            GroupDef g;
            const toml::node* field = t.get("field");
            if (!field) fail(&node, fmt::format("{} names no 'field'", where));
            // The group field must be a plain column name, checked as for columns.
            g.field = columnName(*field, fmt::format("'field' of {}", where));
            g.header = text(t, "header", where, false);
            g.headerWhileCounting = text(t, "header_while_counting", where, false);
            g.footer = text(t, "footer", where, false);
            g.subtotals = columnList(t, "subtotals", where);
            g.split = split(t, where);
            def.groups.push_back(std::move(g));
        }
    }

    std::string source_;
};

}  // namespace

ReportDefinition parseDefinition(std::string_view text, const std::string& sourceName) {
    toml::table root;
    try {
        // A syntax error comes back as QuarnelError with the line the parser reports.
        root = toml::parse(text, sourceName);
    } catch (const toml::parse_error& e) {
        throw QuarnelError(errnum::EngineError, kDefinitionSource,
                           fmt::format("{}, line {}: {}", sourceName, e.source().begin.line, e.description()));
    }
    DefinitionReader reader(sourceName);
    ReportDefinition def = reader.read(root);
    // sourcePath is set after reading, so that checkDataSetMarks works on the finished definition.
    def.sourcePath = sourceName;
    checkDataSetMarks(def);
    return def;
}

ReportDefinition loadDefinition(const std::string& path) {
    std::error_code ec;
    // An empty path, a missing file or a directory all give the same "Invalid file name." error.
    // The error_code overload keeps is_regular_file from throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        throw QuarnelError(kInvalidFileNameNumber, kDefinitionSource, kInvalidFileName);
    }
    // The file is read in binary, so its bytes reach the TOML parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw QuarnelError(kInvalidFileNameNumber, kDefinitionSource, kInvalidFileName);
    std::ostringstream text;
    text << in.rdbuf();
    return parseDefinition(text.str(), path);
}

}  // namespace quarnel::engine
