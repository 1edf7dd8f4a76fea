/*
 * Works out the geometry of a printed report page and fills PageContent with positioned texts and
 * rules. The constructor computes everything else uses, once: the column places, the sum mappings
 * for each group footer and the grand total, and the caption and body positions. The number of
 * body lines per page follows from those positions. blankPage, addPageHeader and addBand only read
 * these values. addBand places a band at the body line number it is given, so paging is left to
 * the caller.
 */
#include "engine/page_layout.h"

#include <fmt/format.h>

#include <cmath>

#include "common/date_format.h"
#include "engine/cell_format.h"
#include "engine/names.h"

namespace quarnel::engine {

namespace {

constexpr double kPadding = 1.0;      // between a column's edge and its text
constexpr double kGroupIndent = 4.0;  // per group level
constexpr double kTitleScale = 1.6;   // title line against a body line

// For each printed column, the position of its field among `summed`, or -1.
std::vector<int> sumsByColumn(const ReportDefinition& def, const std::vector<std::string>& summed) {
    std::vector<int> out;
    for (const auto& c : def.columns) {
        int found = -1;
        for (std::size_t k = 0; k < summed.size(); ++k) {
            // Every summed field is compared, so a field listed twice maps to its last position;
            // names are compared after foldName.
            if (foldName(summed[k]) == foldName(c.field)) found = static_cast<int>(k);
        }
        out.push_back(found);
    }
    return out;
}

}  // namespace

PageLayout::PageLayout(const ReportModel& model, std::vector<Align> aligns) : model_(model), aligns_(std::move(aligns)) {
    const auto& page = model.def.page;
    line_ = page.rowHeight;
    left_ = page.margin;
    contentWidth_ = page.width - 2 * page.margin;

    double total = 0;
    for (const auto& c : model.def.columns) total += c.width;
    // Columns only shrink, never widen: widths 100 and 100 on a content width of 180 give scale
    // 0.9, so the places start at left_ and left_ + 90, each 90 wide.
    const double scale = total > contentWidth_ ? contentWidth_ / total : 1.0;
    double x = left_;
    for (const auto& c : model.def.columns) {
        places_.push_back({x, c.width * scale});
        x += c.width * scale;
    }
    for (const auto& g : model.def.groups) footerSums_.push_back(sumsByColumn(model.def, g.subtotals));
    if (model.def.totals) totalSums_ = sumsByColumn(model.def, model.def.totals->sum);

    double y = page.margin;
    // A header line adds height only when its text renders non-empty, as addPageHeader skips empty
    // ones, so the body starts where the drawn header ends.
    if (!model.title.render(nullptr, 0).empty()) y += line_ * kTitleScale;
    if (!model.dateRange.render(nullptr, 0).empty()) y += line_;
    if (!model.department.render(nullptr, 0).empty() || !model.user.render(nullptr, 0).empty()) y += line_;
    if (model.def.header.printDate || model.def.header.pageNumbers) y += line_;
    // Half a line of gap below the header, then the caption line. The body starts one line plus 1
    // below captionTop_, just under the rule addPageHeader draws at captionTop_ + line_.
    captionTop_ = y + line_ * 0.5;
    bodyTop_ = captionTop_ + line_ + 1.0;
    // The 1e-9 keeps a quotient that should be exactly 10 but comes out just below it from losing
    // a line. At least one line is kept even when the header leaves no room.
    linesPerPage_ = std::max(1, static_cast<int>(std::floor((page.height - page.margin - bodyTop_) / line_ + 1e-9)));
}

PageContent PageLayout::blankPage(int index) const {
    PageContent p;
    p.index = index;
    p.width = model_.def.page.width;
    p.height = model_.def.page.height;
    p.fontSize = model_.def.page.fontSize;
    return p;
}

void PageLayout::addPageHeader(PageContent& page, int pageCount, const DateTime& printDate) const {
    const auto& header = model_.def.header;
    double y = model_.def.page.margin;
    auto full = [&](std::string text, double height, TextStyle style) {
        if (text.empty()) return;
        // Centred over the full content width; y advances only when a text is added.
        page.texts.push_back({left_, y, contentWidth_, height, std::move(text), Align::Center, style});
        y += height;
    };
    auto pair = [&](std::string leftText, std::string rightText) {
        if (leftText.empty() && rightText.empty()) return;
        // The left and right halves share one line, so department and user, or print date and page
        // number, sit on the same row.
        const double half = contentWidth_ / 2;
        if (!leftText.empty()) page.texts.push_back({left_, y, half, line_, std::move(leftText), Align::Left, TextStyle::Normal});
        if (!rightText.empty()) page.texts.push_back({left_ + half, y, half, line_, std::move(rightText), Align::Right, TextStyle::Normal});
        y += line_;
    };
    full(model_.title.render(nullptr, 0), line_ * kTitleScale, TextStyle::Title);
    full(model_.dateRange.render(nullptr, 0), line_, TextStyle::Heading);
    pair(model_.department.render(nullptr, 0), model_.user.render(nullptr, 0));
    // page.index counts from 0, hence the +1 in the printed page number.
    if (header.printDate || header.pageNumbers) {
        // An empty line keeps the same height when both are off and the line still exists.
        pair(header.printDate ? "Printed on " + datefmt::shortDate(printDate) : std::string(),
             header.pageNumbers ? fmt::format("Page {} of {}", page.index + 1, pageCount) : std::string());
    }
    for (std::size_t c = 0; c < places_.size(); ++c) {
        // Captions use the same padded places and alignments as the detail cells below them.
        page.texts.push_back({places_[c].x + kPadding, captionTop_, places_[c].width - 2 * kPadding, line_,
                              model_.def.columns[c].caption, aligns_[c], TextStyle::Caption});
    }
    const double ruleY = captionTop_ + line_;
    page.rules.push_back({left_, ruleY, left_ + contentWidth_, ruleY});
}

std::string PageLayout::groupHeaderText(int level, const Row& row) const {
    const auto& t = model_.groupHeader[level];
    if (!t.empty()) return t.render(&row, 0);
    // Without a header template, the row's value in the group's field is shown, or nothing for an
    // empty row.
    return row.empty() ? std::string() : row[model_.groupIndex[level]].toText();
}

std::string PageLayout::sumText(double value, std::size_t column) const {
    return formatNumber(value, parseNumberFormat(model_.def.columns[column].format));
}

void PageLayout::addSumLine(PageContent& page, double y, const std::string& caption, const std::vector<int>& sumOfColumn,
                            const std::vector<double>& sums, TextStyle style) const {
    // The caption runs up to the first summed column, or over the whole line
    // when there is no room before it.
    double captionEnd = left_ + contentWidth_;
    for (std::size_t c = 0; c < sumOfColumn.size(); ++c) {
        // The first column with a sum ends the caption's area.
        if (sumOfColumn[c] >= 0) {
            captionEnd = places_[c].x;
            break;
        }
    }
    // When the first column is itself summed, captionEnd would equal left_, leaving the caption no
    // width.
    if (captionEnd <= left_) captionEnd = left_ + contentWidth_;
    if (!caption.empty()) page.texts.push_back({left_ + kPadding, y, captionEnd - left_ - kPadding, line_, caption, Align::Left, style});
    for (std::size_t c = 0; c < sumOfColumn.size(); ++c) {
        if (sumOfColumn[c] < 0) continue;
        page.texts.push_back({places_[c].x + kPadding, y, places_[c].width - 2 * kPadding, line_,
                              sumText(sums[sumOfColumn[c]], c), aligns_[c], style});
        // Each sum gets a rule along the top edge of its line.
        page.rules.push_back({places_[c].x, y, places_[c].x + places_[c].width, y});
    }
}

void PageLayout::addBand(PageContent& page, int line, const Band& band, const BandStream& stream) const {
    // Body lines are evenly spaced from bodyTop_, counted within this page's body.
    const double y = bodyTop_ + line * line_;
    const Row& row = stream.row();
    const auto& acc = stream.acc();
    switch (band.kind) {
        case BandKind::Detail:
            for (std::size_t c = 0; c < places_.size(); ++c) {
                const auto& col = model_.def.columns[c];
                std::string text = cellText(typedCell(row[model_.columnIndex[c]], col.type), col);
                // Empty cells add no text.
                if (text.empty()) continue;
                page.texts.push_back({places_[c].x + kPadding, y, places_[c].width - 2 * kPadding, line_, std::move(text),
                                      aligns_[c], TextStyle::Normal});
            }
            break;
        case BandKind::GroupHeader: {
            // Each group level indents its header by kGroupIndent more.
            const double indent = band.level * kGroupIndent;
            page.texts.push_back({left_ + indent, y, contentWidth_ - indent, line_, groupHeaderText(band.level, row),
                                  Align::Left, TextStyle::GroupHeader});
            break;
        }
        case BandKind::GroupFooter:
            // The footer caption renders with this level's row count, and its sums come from this
            // level's accumulators through footerSums_.
            addSumLine(page, y, model_.groupFooter[band.level].render(&row, acc.counts[band.level]), footerSums_[band.level],
                       acc.sums[band.level], TextStyle::GroupFooter);
            break;
        case BandKind::Total:
            // totalSums_ stays empty when the model defines no totals, so then only the caption is
            // drawn, across the full width.
            addSumLine(page, y, model_.totalCaption.render(nullptr, acc.totalCount), totalSums_, acc.totals, TextStyle::Total);
            break;
    }
}

}  // namespace quarnel::engine
