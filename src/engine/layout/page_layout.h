#pragma once
// Where everything sits on a page, in millimetres from the top left corner:
// the page header, the column captions and one line per band. The result is
// a list of texts and rules that a painter draws as they stand, so the screen,
// the printer and PDF show the same page.
//
// Every text is made to fit its box here: numbers, dates and sums are given
// the width they need (see column_fit.h), and a text that still does not fit
// is shortened with an ellipsis. A page that starts inside a group repeats
// the group's header marked "(continued)", and when the report has grand
// totals each page but the last ends with the sums so far ("Carried forward")
// and the next page starts with them ("Brought forward").
#include <string>
#include <vector>

#include "common/datetime.h"
#include "engine/layout/band_stream.h"
#include "engine/layout/column_fit.h"
#include "engine/layout/page_lines.h"
#include "engine/rows/report_model.h"
#include "engine/layout/text_metrics.h"

namespace quarnel::engine {

enum class TextStyle { Title, Heading, Normal, Caption, GroupHeader, GroupFooter, Total };

// How a style prints against the page's font size.
double styleScale(TextStyle style);
bool styleBold(TextStyle style);

inline constexpr std::string_view kContinued = " (continued)";
inline constexpr std::string_view kCarriedForward = "Carried forward";
inline constexpr std::string_view kBroughtForward = "Brought forward";

struct PageText {
    double x = 0, y = 0, width = 0, height = 0;
    std::string text;
    Align align = Align::Left;
    TextStyle style = TextStyle::Normal;
    bool whole = false;  // a number, date or sum: given its room, never shortened
    std::string full;    // the whole text when `text` is shortened; empty otherwise
};

struct PageRule {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct PageContent {
    int index = 0;  // 0 upward
    double width = 0, height = 0;  // millimetres
    double fontSize = 9;           // points, of the Normal style
    std::vector<PageText> texts;
    std::vector<PageRule> rules;
    std::vector<PageLine> lines;  // one per body line that printed something
};

// A footer or total line: its caption and the sums it prints, by summed column.
struct SumLine {
    std::string caption;
    const std::vector<Sum>* sums = nullptr;
    const std::vector<int>* sumOfColumn = nullptr;  // per printed column: which sum, -1 none
    std::string splitValue;                        // the split field's value of a split line
};

// "Selection: ..." as the page header prints it (unshortened); empty when the
// run describes no selection.
std::string selectionLine(const ReportModel& model);

// "Page 3 of 41"; "Page 3" while the count (0) is not known yet.
std::string pageNumberText(int index, int pageCount);

class PageLayout {
public:
    // aligns: one per printed column.
    PageLayout(const ReportModel& model, std::vector<Align> aligns);

    // Sets the column widths (and the font size) for what the texts need.
    void fit(const std::vector<ColumnNeed>& needs);

    int linesPerPage() const { return linesPerPage_; }
    const std::vector<Align>& aligns() const { return aligns_; }
    // Lines at the head of a page starting at `start` (none on the first page),
    // and the line kept free at its foot for the carried-forward sums.
    int headLines(const Checkpoint& start, int pageIndex) const;
    int footLines() const { return model_.carriesForward() ? 1 : 0; }
    // Lines a band takes: more than one only for a detail row whose texts
    // wrap. unitLines: the lines of the bands that must start a page together
    // from the stream's next band on.
    int bandLines(const Band& band, const Row& row) const;
    int unitLines(const BandStream& stream) const;

    PageContent blankPage(int index) const;
    void addPageHeader(PageContent& page, int pageCount, const DateTime& printDate) const;
    // The head of a page that starts at `start`, upcoming being that row; returns its lines.
    int addHead(PageContent& page, const Checkpoint& start, const Row& upcoming) const;
    // The band just emitted, with its row and the sums after it, on body line `line` (0 upward).
    void addBand(PageContent& page, int line, const Band& band, const Row& row, const Accumulators& acc) const;
    void addCarriedForward(PageContent& page, int line, const Accumulators& acc) const;

    // Text of a group header band (also used for the outline of groups).
    std::string groupHeaderText(int level, const Row& row) const;
    // Text of a sum in a printed column's format.
    std::string sumText(const Sum& sum, std::size_t column) const;  // "" for a blank sum
    // The caption and sums of a group footer or total band.
    SumLine sumLine(const Band& band, const Row& row, const Accumulators& acc) const;

    // Printed column c's position; and, per printed column, which subtotal of
    // a group level (or which grand total sum) it shows, -1 for none.
    struct Place {
        double x = 0, width = 0;
    };
    const std::vector<Place>& places() const { return places_; }
    const std::vector<int>& footerSums(int level) const { return footerSums_[level]; }
    const std::vector<int>& totalSums() const { return totalSums_; }
    // The font of a style as laid out (points, after any scaling).
    FontSpec font(TextStyle style) const;
    // The same at the definition's size, for measuring before the fit.
    FontSpec baseFont(TextStyle style) const;
    double padding() const;

private:
    void addText(PageContent& page, PageText text) const;
    int detailLines(const Row& row) const;
    void addSumLine(PageContent& page, double y, const SumLine& line, TextStyle style) const;
    void placeColumns(const std::vector<double>& widths);

    const ReportModel& model_;
    std::vector<Align> aligns_;
    std::vector<Place> places_;
    std::vector<std::vector<int>> footerSums_;
    std::vector<int> totalSums_;
    double left_ = 0, contentWidth_ = 0, captionTop_ = 0, bodyTop_ = 0, line_ = 5;
    double fontScale_ = 1;
    int linesPerPage_ = 1;
};

// What the printed columns need, gathered band by band while the rows are
// counted. Numbers are remembered as their smallest and largest value and
// measured once at the end, as every digit of the report font is as wide as
// any other.
class ColumnMeasure {
public:
    explicit ColumnMeasure(const PageLayout& layout, const ReportModel& model);
    void add(const Band& band, const Row& row, const Accumulators& acc);
    void addCarried(const Accumulators& acc);
    std::vector<ColumnNeed> needs() const;

private:
    void addSums(const SumLine& line, TextStyle style);

    const PageLayout& layout_;
    const ReportModel& model_;
    std::vector<ColumnNeed> needs_;
    struct Range {
        bool any = false;
        Decimal low, high;
    };
    std::vector<Range> detailNumbers_;  // per column, numbers of detail rows with a fixed number of decimals
};

}  // namespace quarnel::engine
