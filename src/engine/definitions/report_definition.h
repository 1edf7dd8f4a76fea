#pragma once
// A report definition as read from its TOML file: the data set, the fields a
// selection formula may test, the parameter fields, and the printed layout.
// docs/report-definitions.md describes the file for the people who write one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace quarnel::engine {

// The type behind a formula field; it decides how formula values are bound.
enum class FieldType { Integer, Number, Text, Date, DateTime, Boolean };

enum class ParameterType { Text, Integer, Number, Date, IdList };

// How a printed column reads its values; Auto follows what the database returns.
enum class ColumnType { Auto, Text, Integer, Number, Date, DateTime };

enum class Align { Left, Center, Right };

struct FormulaField {
    std::string name;  // as declared, "table.field"
    std::string sql;   // the SQL expression behind it
    FieldType type = FieldType::Text;
    // How the page header's selection line names the field ("Category"), and
    // a statement giving the name of one of its values bound to "?", so that
    // a godown id prints as the godown's name.
    std::string label;
    std::string names;
};

// A parameter's value once converted to its declared type. An id list keeps
// its ids; every other type keeps one value (null when nothing was given).
struct ParameterValue {
    db::Value value;
    std::vector<std::int64_t> ids;
};

struct ParameterDecl {
    std::string name;  // as declared
    ParameterType type = ParameterType::Text;
    std::optional<ParameterValue> defaultValue;
    // What the selection line says when the parameter narrows the rows (it is
    // set, not blank and not 0): a text where {value} stands for the value,
    // named through `names` (as for fields) when one is given.
    std::string selection;
    std::string names;
};

struct ColumnDef {
    std::string caption;
    std::string field;  // data set column
    double width = 25;  // millimetres
    std::optional<Align> align;
    ColumnType type = ColumnType::Auto;
    std::string format;  // number pattern or date pattern; empty: the type's default
};

// Sums printed apart for each value of one field (valid and cancelled
// documents, say), one line per value in place of the single line.
struct SplitDef {
    std::string field;    // empty: not split
    std::string caption;  // text template: {Field}, {?param}, {count}; empty: the line's caption and the value
};

struct GroupDef {
    std::string field;
    std::string header;  // text template: {Column}, {?param}
    // Printed in place of header while a value it names is unknown (null):
    // on page 1 read through `first_page_sql`, until the count brings the
    // figures only the whole data set gives. Empty: header as it is.
    std::string headerWhileCounting;
    std::string footer;  // text template: {Column}, {?param}, {count}
    std::vector<std::string> subtotals;
    SplitDef split;
};

struct TotalsDef {
    std::string caption;  // text template: {?param}, {count}
    std::vector<std::string> sum;
    SplitDef split;
    // Pages end with the sums so far ("Carried forward") and the next one
    // starts with them ("Brought forward").
    bool carryForward = true;
};

struct SortKey {
    std::string column;
    bool descending = false;
};

struct PageDef {
    double width = 210;  // millimetres, after the orientation is applied
    double height = 297;
    double margin = 12;
    double fontSize = 9;  // points
    double rowHeight = 5;  // millimetres
    // A text too wide for its column goes on over further lines of its row
    // (the row grows) rather than being shortened: for documents and
    // summaries, whose every description is read.
    bool wrapTexts = false;
};

struct HeaderDef {
    std::string title;
    std::string dateRange;
    std::string department;
    std::string user;
    bool printDate = true;
    bool pageNumbers = true;
    // The rows this run selected, described from the request (set by the
    // engine, not read from the file); empty: no selection line.
    std::string selection;
};

// Formula fields by "table.field", found without regard to case and to the
// blanks around the dot.
class FieldCatalog {
public:
    void add(FormulaField field);
    const FormulaField* find(std::string_view reference) const;
    bool empty() const { return fields_.empty(); }
    // Every field, by its reference in lower case.
    const std::map<std::string, FormulaField>& all() const { return fields_; }

private:
    std::map<std::string, FormulaField> fields_;
};

struct ReportDefinition {
    std::string sourcePath;  // for messages
    std::string name;

    std::string sql;
    // The data set's first rows alone, for page 1 on screen: the same columns
    // in the same order, without what needs the whole data set (those columns
    // null), so that it streams in index order. Empty: sql limited.
    std::string firstPageSql;
    std::vector<SortKey> sort;
    FieldCatalog fields;
    std::vector<ParameterDecl> parameters;

    PageDef page;
    HeaderDef header;
    std::vector<ColumnDef> columns;
    std::vector<GroupDef> groups;
    std::optional<TotalsDef> totals;

    // Parameter found without regard to case; null when not declared.
    const ParameterDecl* findParameter(std::string_view name) const;
    // The name to show in messages: `name`, else the file name.
    std::string displayName() const;
};

// Parses a definition; sourceName is used in messages. Throws QuarnelError
// (EngineError) naming the source, the line where known and the reason.
ReportDefinition parseDefinition(std::string_view text, const std::string& sourceName);

// Reads and parses a definition file. A file that does not exist or cannot be
// read throws QuarnelError with the description "Invalid file name.", the
// description the report window turns into its "not found" message.
ReportDefinition loadDefinition(const std::string& path);

}  // namespace quarnel::engine
