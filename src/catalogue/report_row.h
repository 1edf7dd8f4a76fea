#pragma once
// The report catalogue: one row for every key the report window, OK, the
// request families, the transaction list and summaries and the item lookup
// know, holding everything that varies by report. Whoever needs to know
// something about a report reads its row; nothing else switches on the key.
// The rows are data only: the folders above say what each entry means.
#include <span>
#include <string_view>

namespace quarnel::catalogue {

// What the key is in the window. Headings are category and root keys the
// criteria panel knows (they show nothing and run nothing). LookupOnly keys
// are named by the item lookup (its fetch heads or F3) but by no report node;
// they are kept because the lookup may be called with them.
enum class RowKind { Report, Heading, LookupOnly };

// The arrangement the criteria panel makes after showing the row's controls.
enum class Arrange {
    None,
    TickAllCategories,        // chkAll ticked
    TickAllThenBrand,         // chkAll ticked, then the brand shown
    PresetGodown,             // the window's godown chosen and locked
    StockVariants,            // the stock options cleared, brand and part code placed
    ActiveItems,              // chkactive placed under the categories and ticked
    TransactionList,          // the transaction list with its heading
    TransactionListNoHeading, // the transaction list without its heading
    GodownLocations,          // godown and location rows, the godown preset
    GodownExpiry,             // the dates, then the godown preset
    UserAudit,                // the audit dates on the process date, its three lists filled
    UserRights,               // the interface and user lists filled
};

// What OK checks before it composes the report file.
enum class LaunchCheck { None, CategoryOrItem, Godown, TransactionCount };

// The own folder is the component folder; the sibling folder is the
// component folder in upper case with INVENTORY replaced by VELDA (the
// suite's other module keeps those report files).
enum class ReportFolder { Own, Sibling };

// A fixed file, or the godown stock's rule: its options pick one of four.
enum class FileRule { Fixed, StockVariant };

// The statement that starts the item lookup's fetch for the report.
enum class FetchHead {
    None,             // no fetch of its own: the lookup runs its previous statement
    WriteOffAnalysis, // items of the godown details, written out
    GodownDetail,     // items of the godown details
    GodownDetailWide, // the same, with two blanks before "from"
    GodownStock,      // items of the godown's stock, by category when chosen
    BinCard,          // items of the godown's bin card in the bin-card dates
};

// A transaction list statement is fixed text with the range and the godown
// put in between.
enum class Slot { Text, From, To, Godown };
struct StatementPiece {
    Slot slot;
    std::string_view text;
};

// The period summary of a transaction kind: its report file, title and the
// fragments of its selection formula.
struct SummaryKind {
    std::string_view file;
    std::string_view titlePrefix;
    std::string_view godownField;
    std::string_view godownFragment;
    std::string_view fromFragment;
    std::string_view toFragment;
    std::string_view cancelledFragment;
    std::string_view typeLetter;  // write-off kinds only
    bool datedTitle;              // the preview shows the dates as dd/mm/yyyy
    // Finds the document a summary line names: its number and the godown
    // bound, the document's identifier (what the transaction list shows
    // first and the document report receives) back.
    std::string_view documentStatement;
};

// Where a line of the report leads when the user opens it.
enum class Drill {
    None,
    ItemBinCard,  // the bin card of the line's item, same godown and period
};

struct ReportRow {
    std::string_view key;  // the report constant, compared exactly
    RowKind kind;
    // Criteria panel: the controls shown (in this order), then the arrangement.
    std::span<const std::string_view> controls;
    Arrange arrange;
    // OK and the report file.
    LaunchCheck check;
    ReportFolder folder;
    FileRule fileRule;
    std::string_view relativePath;  // "" under the stock variant rule
    // Transaction kinds: the list statement and the period summary.
    std::span<const StatementPiece> listStatement;
    const SummaryKind* summary;
    // Item lookup: the fetch head, whether the fetch compares the key without
    // regard to case, and whether F3 opens the lookup.
    FetchHead fetchHead;
    bool fetchKeyIgnoresCase;
    bool f3OpensLookup;
    // Where the report's lines lead (a period summary's lines lead to their
    // documents through the summary's statement).
    Drill drill;
    // How the suite registers the report: its name in the report tree and
    // the key of its tree category (the demo world's catalogue is made
    // from these).
    std::string_view title;
    std::string_view category;

    bool isTransactionKind() const { return !listStatement.empty(); }
};

// Every row, in catalogue order.
std::span<const ReportRow> rows();

// The row of a key (compared exactly); null for a key the catalogue lacks.
const ReportRow* rowFor(std::string_view key);

// The godown stock's file for the values of chkExpWise, chkLocWise and chkopen
// (first checked one wins).
std::string_view stockVariantFile(int expiryWise, int locationWise, int opening);

}  // namespace quarnel::catalogue
