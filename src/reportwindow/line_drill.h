#pragma once
// Where a line of an open report leads: from an item's line of a stock,
// movement or expiry report to that item's bin card for the same godown and
// period, and from a document's line of a period summary to that document's
// own report. Both run through the window's own request path, as the user's
// OK for that report would. What leads where is the report's catalogue row
// (its drill, its summary's document statement); this is how it is followed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "db/value.h"

namespace quarnel::reportwindow {

enum class DrillKind { ItemBinCard, Document };

// The report window's criteria as they stood when the report ran.
struct DrillOrigin {
    std::string reportKey;             // the report constant (a summary's: its transaction kind)
    std::optional<DateTime> from, to;  // the report's date range, when its panel showed one
    DateTime transFrom, transTo;       // the transaction period (summaries)
    DateTime processDate;
};

// One printed line as a drill reads it.
struct DrillLine {
    enum class Kind { Detail, GroupLine, Total } kind = Kind::Detail;
    int level = 0;                               // a group line's level
    const std::vector<db::Value>* values = nullptr;  // the data set row it prints
};

class LineDrill {
public:
    LineDrill(DrillKind kind, std::string keyColumn, int keyIndex, std::vector<std::string> groupFields,
              DrillOrigin origin);

    DrillKind kind() const { return kind_; }
    // The item code or document number the line shows; none for a line that
    // is not one item's or one document's (a godown heading, a total).
    std::optional<std::string> keyOf(const DrillLine& line) const;
    // Opens the report the line leads to. Throws QuarnelError when the item or
    // document is not found or the user has no right to its report.
    void open(const DrillLine& line) const;

    // The bin card period for this origin: the report's own range where it
    // had one, else the process date's year up to the process date; never
    // past the process date.
    std::pair<DateTime, DateTime> binCardPeriod() const;

private:
    DrillKind kind_;
    std::string keyColumn_;
    int keyIndex_;
    std::vector<std::string> groupFields_;  // per group level
    DrillOrigin origin_;
};

// The drill of the report the window ran last, from its definition file, its
// data set's columns and its group fields, with the window's criteria read
// now; null for a report whose lines lead nowhere.
std::shared_ptr<LineDrill> lineDrillFor(const std::string& definitionFile, const std::vector<std::string>& columnNames,
                                        std::vector<std::string> groupFields);

}  // namespace quarnel::reportwindow
