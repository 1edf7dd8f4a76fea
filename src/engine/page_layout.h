#pragma once
// Where everything sits on a page, in millimetres from the top left corner:
// the page header, the column captions and one line per band. The result is
// a list of texts and rules that a painter draws as they stand, so the screen,
// the printer and PDF show the same page.
#include <string>
#include <vector>

#include "common/datetime.h"
#include "engine/band_stream.h"
#include "engine/page_lines.h"
#include "engine/report_model.h"

namespace quarnel::engine {

enum class TextStyle { Title, Heading, Normal, Caption, GroupHeader, GroupFooter, Total };

struct PageText {
    double x = 0, y = 0, width = 0, height = 0;
    std::string text;
    Align align = Align::Left;
    TextStyle style = TextStyle::Normal;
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

class PageLayout {
public:
    // aligns: one per printed column.
    PageLayout(const ReportModel& model, std::vector<Align> aligns);

    int linesPerPage() const { return linesPerPage_; }
    const std::vector<Align>& aligns() const { return aligns_; }

    PageContent blankPage(int index) const;
    void addPageHeader(PageContent& page, int pageCount, const DateTime& printDate) const;
    // The band just emitted by stream, on body line `line` (0 upward).
    void addBand(PageContent& page, int line, const Band& band, const BandStream& stream) const;

    // Text of a group header band (also used for the outline of groups).
    std::string groupHeaderText(int level, const Row& row) const;
    // Text of a sum in a printed column's format.
    std::string sumText(double value, std::size_t column) const;

    // Printed column c's position; and, per printed column, which subtotal of
    // a group level (or which grand total sum) it shows, -1 for none.
    struct Place {
        double x = 0, width = 0;
    };
    const std::vector<Place>& places() const { return places_; }
    const std::vector<int>& footerSums(int level) const { return footerSums_[level]; }
    const std::vector<int>& totalSums() const { return totalSums_; }

private:
    void addSumLine(PageContent& page, double y, const std::string& caption, const std::vector<int>& sumOfColumn,
                    const std::vector<double>& sums, TextStyle style) const;

    const ReportModel& model_;
    std::vector<Align> aligns_;
    std::vector<Place> places_;
    std::vector<std::vector<int>> footerSums_;
    std::vector<int> totalSums_;
    double left_ = 0, contentWidth_ = 0, captionTop_ = 0, bodyTop_ = 0, line_ = 5;
    int linesPerPage_ = 1;
};

}  // namespace quarnel::engine
