/*
 * Lays the bands of a report out on pages as placed texts and rules. PageLayout fixes the header
 * height, caption line, body top and lines per page once, from the page settings, and first places
 * the columns at their defined widths. ColumnMeasure is given bands and the carried-forward line
 * and collects, per column, the widest text that must print whole and the widest that may be
 * shortened; fit turns those needs into final widths and a font scale. Pages are built from
 * blankPage, addPageHeader, addHead at the top of later pages, addBand for each band and
 * addCarriedForward. headLines, bandLines and unitLines tell how many lines each of these takes.
 */
#include "engine/layout/page_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "common/date_format.h"
#include "engine/rows/cell_format.h"
#include "engine/definitions/names.h"
#include "engine/definitions/selection_text.h"

namespace quarnel::engine {

namespace {

constexpr double kPadding = 1.0;      // between a column's edge and its text
constexpr double kGroupIndent = 4.0;  // per group level
constexpr double kTitleScale = 1.6;   // title line against a body line
constexpr int kMaxWrapLines = 6;      // of one wrapped text; beyond them it is shortened

// For each printed column, the position of its field among `summed`, or -1.
std::vector<int> sumsByColumn(const ReportDefinition& def, const std::vector<std::string>& summed) {
    std::vector<int> out;
    for (const auto& c : def.columns) {
        int found = -1;
        for (std::size_t k = 0; k < summed.size(); ++k) {
            // If a field is summed twice, the last match wins. -1 means the column prints nothing
            // on that sum line.
            if (foldName(summed[k]) == foldName(c.field)) found = static_cast<int>(k);
        }
        out.push_back(found);
    }
    return out;
}

PageText pageText(double x, double y, double width, double height, std::string text, Align align, TextStyle style,
                  bool whole = false) {
    PageText t;
    t.x = x, t.y = y, t.width = width, t.height = height;
    t.text = std::move(text);
    t.align = align;
    t.style = style;
    t.whole = whole;
    return t;
}

// Numbers and dates are passed to addText as whole, so they are never shortened with an ellipsis.
bool printsWhole(const Cell& cell) { return cell.kind == Cell::Kind::Number || cell.kind == Cell::Kind::Date; }

}  // namespace

double styleScale(TextStyle style) {
    switch (style) {
        // Title and heading texts are larger than body text; every style but Normal prints bold.
        case TextStyle::Title: return 1.4;
        case TextStyle::Heading: return 1.1;
        default: return 1.0;
    }
}

bool styleBold(TextStyle style) { return style != TextStyle::Normal; }

PageLayout::PageLayout(const ReportModel& model, std::vector<Align> aligns) : model_(model), aligns_(std::move(aligns)) {
    const auto& page = model.def.page;
    line_ = page.rowHeight;
    left_ = page.margin;
    contentWidth_ = page.width - 2 * page.margin;

    std::vector<double> widths;
    for (const auto& c : model.def.columns) widths.push_back(c.width);
    // No needs are known yet, so these are the defined widths, scaled down when they add up wider
    // than the content width, each at least its paddings wide.
    placeColumns(fitColumns(widths, std::vector<ColumnNeed>(widths.size()), contentWidth_, kPadding).widths);
    for (const auto& g : model.def.groups) footerSums_.push_back(sumsByColumn(model.def, g.subtotals));
    if (model.def.totals) totalSums_ = sumsByColumn(model.def, model.def.totals->sum);

    double y = page.margin;
    // Each header line is counted with the same tests addPageHeader uses, so the body starts right
    // below the header as actually printed.
    if (!model.title.render(nullptr, 0).empty()) y += line_ * kTitleScale;
    if (!model.dateRange.render(nullptr, 0).empty()) y += line_;
    if (!model.department.render(nullptr, 0).empty() || !model.user.render(nullptr, 0).empty()) y += line_;
    if (!model.def.header.selection.empty()) y += line_;
    if (model.def.header.printDate || model.def.header.pageNumbers) y += line_;
    captionTop_ = y + line_ * 0.5;
    bodyTop_ = captionTop_ + line_ + 1.0;
    linesPerPage_ = std::max(1, static_cast<int>(std::floor((page.height - page.margin - bodyTop_) / line_ + 1e-9)));
}

void PageLayout::placeColumns(const std::vector<double>& widths) {
    places_.clear();
    double x = left_;
    for (double w : widths) {
        // Columns sit side by side from the left margin, without gaps.
        places_.push_back({x, w});
        x += w;
    }
}

void PageLayout::fit(const std::vector<ColumnNeed>& needs) {
    std::vector<double> widths;
    for (std::size_t c = 0; c < model_.def.columns.size(); ++c) {
        // Where texts wrap, figures keep no room beyond their widest one:
        // it goes to the texts, which then take fewer lines.
        const bool figures = c < needs.size() && needs[c].whole > 0;
        // With wrapping, a column holding figures starts from no width, so fitColumns gives it
        // only what its widest figure needs.
        widths.push_back(model_.def.page.wrapTexts && figures ? 0 : model_.def.columns[c].width);
    }
    std::vector<ColumnNeed> fitted = needs;
    // Only a document or summary drops a column no line fills: elsewhere its
    // caption and blank sums still mark where figures would stand.
    if (!model_.def.page.wrapTexts) {
        for (auto& need : fitted) need.empty = false;
    }
    const ColumnFit fit = fitColumns(widths, fitted, contentWidth_, kPadding);
    // fontScale_ scales every font from font() and the page font size. baseFont stays unscaled for
    // measuring, because fitColumns applies the scale to the needs itself.
    fontScale_ = fit.fontScale;
    placeColumns(fit.widths);
}

FontSpec PageLayout::baseFont(TextStyle style) const {
    return {model_.def.page.fontSize * styleScale(style), styleBold(style)};
}

FontSpec PageLayout::font(TextStyle style) const {
    FontSpec f = baseFont(style);
    f.points *= fontScale_;
    return f;
}

double PageLayout::padding() const { return kPadding; }

int PageLayout::headLines(const Checkpoint& start, int pageIndex) const {
    if (pageIndex == 0) return 0;
    // The first page has no head. A later page has one brought-forward line when totals carry,
    // plus one continued header for each group still open.
    return (model_.carriesForward() ? 1 : 0) + start.openGroups;
}

PageContent PageLayout::blankPage(int index) const {
    PageContent p;
    p.index = index;
    p.width = model_.def.page.width;
    p.height = model_.def.page.height;
    p.fontSize = model_.def.page.fontSize * fontScale_;
    return p;
}

void PageLayout::addText(PageContent& page, PageText text) const {
    if (text.text.empty() || text.width <= 0) return;  // a column that gave its room away
    if (!text.whole) {
        // When the text had to be shortened, the shortened form is printed and the whole text is
        // kept in full.
        std::string shown = elideText(text.text, text.width, font(text.style));
        if (shown != text.text) {
            text.full = std::move(text.text);
            text.text = std::move(shown);
        }
    }
    page.texts.push_back(std::move(text));
}

std::string selectionLine(const ReportModel& model) {
    const auto& selection = model.def.header.selection;
    return selection.empty() ? std::string() : std::string(kSelectionPrefix) + selection;
}

std::string pageNumberText(int index, int pageCount) {
    // While the pages are still being counted the total is not known yet.
    return pageCount > 0 ? fmt::format("Page {} of {}", index + 1, pageCount) : fmt::format("Page {}", index + 1);
}

void PageLayout::addPageHeader(PageContent& page, int pageCount, const DateTime& printDate) const {
    const auto& header = model_.def.header;
    double y = model_.def.page.margin;
    // Each helper moves y down only when it prints, so the lines counted in the constructor match
    // the lines printed.
    auto full = [&](std::string text, double height, TextStyle style) {
        if (text.empty()) return;
        addText(page, pageText(left_, y, contentWidth_, height, std::move(text), Align::Center, style));
        y += height;
    };
    auto pair = [&](std::string leftText, std::string rightText) {
        // One empty half still prints the line, keeping the other half on its side.
        if (leftText.empty() && rightText.empty()) return;
        const double half = contentWidth_ / 2;
        addText(page, pageText(left_, y, half, line_, std::move(leftText), Align::Left, TextStyle::Normal));
        addText(page, pageText(left_ + half, y, half, line_, std::move(rightText), Align::Right, TextStyle::Normal));
        y += line_;
    };
    full(model_.title.render(nullptr, 0), line_ * kTitleScale, TextStyle::Title);
    full(model_.dateRange.render(nullptr, 0), line_, TextStyle::Heading);
    pair(model_.department.render(nullptr, 0), model_.user.render(nullptr, 0));
    if (std::string selection = selectionLine(model_); !selection.empty()) {
        // Shortened visibly when long; the whole text stays searchable and
        // goes into the exports' document properties.
        addText(page, pageText(left_, y, contentWidth_, line_, std::move(selection), Align::Left, TextStyle::Normal));
        y += line_;
    }
    if (header.printDate || header.pageNumbers) {
        // An empty line keeps the same height when both are off and the line still exists.
        pair(header.printDate ? "Printed on " + datefmt::shortDate(printDate) : std::string(),
             header.pageNumbers ? pageNumberText(page.index, pageCount) : std::string());
    }
    for (std::size_t c = 0; c < places_.size(); ++c) {
        // Each caption sits inside its column's paddings and is aligned like the column's values.
        addText(page, pageText(places_[c].x + kPadding, captionTop_, places_[c].width - 2 * kPadding, line_,
                       model_.def.columns[c].caption, aligns_[c], TextStyle::Caption));
    }
    const double ruleY = captionTop_ + line_;
    // The rule runs under the caption line, across the whole content width.
    page.rules.push_back({left_, ruleY, left_ + contentWidth_, ruleY});
}

std::string PageLayout::groupHeaderText(int level, const Row& row) const {
    const auto& t = model_.groupHeader[level];
    const auto& whileCounting = model_.groupHeaderWhileCounting[level];
    // The while-counting form is used when the row lacks a value the main template needs. Without
    // either template, the raw group key is printed.
    if (!whileCounting.empty() && t.lacksValueIn(row)) return whileCounting.render(&row, 0);
    if (!t.empty()) return t.render(&row, 0);
    return row.empty() ? std::string() : row[model_.groupIndex[level]].toText();
}

std::string PageLayout::sumText(const Sum& sum, std::size_t column) const {
    // A blank sum prints nothing rather than 0.00.
    if (sum.blank) return {};
    return formatNumber(sum.value, parseNumberFormat(model_.def.columns[column].format));
}

SumLine PageLayout::sumLine(const Band& band, const Row& row, const Accumulators& acc) const {
    const bool total = band.kind == BandKind::Total;
    const int splitSlot = total ? model_.totalSplitIndex : model_.groupSplitIndex[band.level];
    const SplitSums* split = total ? &acc.totalSplits : &acc.groupSplits[band.level];
    const TextTemplate& caption = total ? model_.totalCaption : model_.groupFooter[band.level];
    SumLine line;
    line.sumOfColumn = total ? &totalSums_ : &footerSums_[band.level];
    // The line is unsplit when the band has no part, the level or total does not split, or the
    // part lies beyond the keys kept.
    if (band.part < 0 || splitSlot < 0 || band.part >= static_cast<int>(split->keys.size())) {
        line.sums = total ? &acc.totals : &acc.sums[band.level];
        line.caption = caption.render(&row, total ? acc.totalCount : acc.counts[band.level]);
        return line;
    }
    const db::Value& key = split->keys[band.part];
    const long count = split->counts[band.part];
    line.sums = &split->sums[band.part];
    // The value as its printed column shows it, if it has one.
    line.splitValue = key.toText();
    for (std::size_t c = 0; c < model_.columnIndex.size(); ++c) {
        // If the split field is printed in a column, its value takes that column's type and
        // format; the last such column wins.
        if (model_.columnIndex[c] == splitSlot) line.splitValue = cellText(typedCell(key, model_.def.columns[c].type), model_.def.columns[c]);
    }
    const TextTemplate& own = total ? model_.totalSplitCaption : model_.groupSplitCaption[band.level];
    if (!own.empty()) {
        // Only the split slot of this row is set, so the split caption is rendered from the key
        // alone, with the part's row count.
        Row keyRow(model_.columnNames.size());
        keyRow[splitSlot] = key;
        line.caption = own.render(&keyRow, count);
    } else {
        const std::string base = caption.render(&row, count);
        // A caption "Subtotal" with the split value "EUR" gives "Subtotal - EUR"; with an empty
        // caption, only "EUR" is printed.
        line.caption = base.empty() ? line.splitValue : base + " - " + line.splitValue;
    }
    return line;
}

void PageLayout::addSumLine(PageContent& page, double y, const SumLine& line, TextStyle style) const {
    const auto& sumOfColumn = *line.sumOfColumn;
    // The caption runs up to the first summed column, or over the whole line
    // when there is no room before it.
    double captionEnd = left_ + contentWidth_;
    for (std::size_t c = 0; c < sumOfColumn.size(); ++c) {
        if (sumOfColumn[c] >= 0) {
            captionEnd = places_[c].x;
            break;
        }
    }
    // When the first column is already summed there is no room before it, so the caption spans the
    // line under the sums.
    if (captionEnd <= left_) captionEnd = left_ + contentWidth_;
    addText(page, pageText(left_ + kPadding, y, captionEnd - left_ - kPadding, line_, line.caption, Align::Left, style));
    for (std::size_t c = 0; c < sumOfColumn.size(); ++c) {
        if (sumOfColumn[c] < 0) continue;
        addText(page, pageText(places_[c].x + kPadding, y, places_[c].width - 2 * kPadding, line_,
                       sumText((*line.sums)[sumOfColumn[c]], c), aligns_[c], style, true));
        // Each sum gets a rule across its column at the top of its line.
        page.rules.push_back({places_[c].x, y, places_[c].x + places_[c].width, y});
    }
}

int PageLayout::addHead(PageContent& page, const Checkpoint& start, const Row& upcoming) const {
    int line = 0;
    if (page.index == 0) return line;
    if (model_.carriesForward()) {
        addSumLine(page, bodyTop_, {std::string(kBroughtForward), &start.acc.totals, &totalSums_, {}}, TextStyle::Total);
        ++line;
    }
    // Continued headers are taken from the row the page starts with, indented per level, and are
    // left out when no row remains.
    for (int level = 0; level < start.openGroups && !upcoming.empty(); ++level, ++line) {
        const double indent = level * kGroupIndent;
        addText(page, pageText(left_ + indent, bodyTop_ + line * line_, contentWidth_ - indent, line_,
                       groupHeaderText(level, upcoming) + std::string(kContinued), Align::Left, TextStyle::GroupHeader));
    }
    return line;
}

int PageLayout::detailLines(const Row& row) const {
    // A row takes one line unless texts wrap. It then takes as many lines as its longest
    // overflowing text wraps to, at most kMaxWrapLines.
    if (!model_.def.page.wrapTexts || row.empty()) return 1;
    int most = 1;
    for (std::size_t c = 0; c < places_.size(); ++c) {
        const auto& col = model_.def.columns[c];
        const Cell cell = typedCell(row[model_.columnIndex[c]], col.type);
        const double width = places_[c].width - 2 * kPadding;
        if (cell.kind != Cell::Kind::Text || width <= 0) continue;
        const std::string text = cellText(cell, col);
        if (textWidth(text, font(TextStyle::Normal)) <= width) continue;
        most = std::max(most, static_cast<int>(wrapText(text, width, font(TextStyle::Normal), kMaxWrapLines).size()));
    }
    return most;
}

int PageLayout::bandLines(const Band& band, const Row& row) const {
    return band.kind == BandKind::Detail ? detailLines(row) : 1;
}

int PageLayout::unitLines(const BandStream& stream) const {
    if (stream.atEnd()) return 0;
    const BandKind kind = stream.next().kind;
    // A group header's unit ends with the first detail row, which is the upcoming row.
    const bool endsWithDetail = kind == BandKind::Detail || kind == BandKind::GroupHeader;
    // For the bands H0 H1 D, where the detail wraps to 3 lines, unitLength gives 3 and the unit
    // takes 3 + 2 = 5 lines.
    return stream.unitLength() + (endsWithDetail ? detailLines(stream.upcoming()) - 1 : 0);
}

void PageLayout::addCarriedForward(PageContent& page, int line, const Accumulators& acc) const {
    addSumLine(page, bodyTop_ + line * line_, {std::string(kCarriedForward), &acc.totals, &totalSums_, {}}, TextStyle::Total);
}

void PageLayout::addBand(PageContent& page, int line, const Band& band, const Row& row, const Accumulators& acc) const {
    const double y = bodyTop_ + line * line_;
    switch (band.kind) {
        case BandKind::Detail:
            for (std::size_t c = 0; c < places_.size(); ++c) {
                const auto& col = model_.def.columns[c];
                const Cell cell = typedCell(row[model_.columnIndex[c]], col.type);
                const double width = places_[c].width - 2 * kPadding;
                std::string text = cellText(cell, col);
                if (model_.def.page.wrapTexts && cell.kind == Cell::Kind::Text && width > 0 &&
                    textWidth(text, font(TextStyle::Normal)) > width) {
                    // Each line keeps the whole text, so a search finds it.
                    const auto lines = wrapText(text, width, font(TextStyle::Normal), kMaxWrapLines);
                    for (std::size_t k = 0; k < lines.size(); ++k) {
                        // Each wrapped piece goes one line below the one before it.
                        PageText piece = pageText(places_[c].x + kPadding, y + static_cast<double>(k) * line_, width, line_,
                                                  lines[k], aligns_[c], TextStyle::Normal);
                        piece.full = text;
                        addText(page, std::move(piece));
                    }
                    continue;
                }
                // A text that is not wrapped is shortened to its column unless it is a number or a
                // date.
                addText(page, pageText(places_[c].x + kPadding, y, width, line_, std::move(text), aligns_[c], TextStyle::Normal,
                               printsWhole(cell)));
            }
            break;
        case BandKind::GroupHeader: {
            const double indent = band.level * kGroupIndent;
            addText(page, pageText(left_ + indent, y, contentWidth_ - indent, line_, groupHeaderText(band.level, row), Align::Left,
                           TextStyle::GroupHeader));
            break;
        }
        case BandKind::GroupFooter:
            addSumLine(page, y, sumLine(band, row, acc), TextStyle::GroupFooter);
            break;
        case BandKind::Total:
            addSumLine(page, y, sumLine(band, row, acc), TextStyle::Total);
            break;
    }
}

ColumnMeasure::ColumnMeasure(const PageLayout& layout, const ReportModel& model)
    : layout_(layout), model_(model), needs_(model.def.columns.size()), detailNumbers_(model.def.columns.size()) {
    for (std::size_t c = 0; c < needs_.size(); ++c) {
        needs_[c].needText(textWidth(model.def.columns[c].caption, layout.baseFont(TextStyle::Caption)));
        // The caption alone does not make a column non-empty.
        needs_[c].empty = true;  // until a row prints something in it
    }
}

void ColumnMeasure::add(const Band& band, const Row& row, const Accumulators& acc) {
    switch (band.kind) {
        case BandKind::Detail:
            for (std::size_t c = 0; c < needs_.size(); ++c) {
                const auto& col = model_.def.columns[c];
                const Cell cell = typedCell(row[model_.columnIndex[c]], col.type);
                // A cell is blank if it is empty or holds only spaces.
                const bool blank = cell.kind == Cell::Kind::Empty ||
                                   (cell.kind == Cell::Kind::Text && cell.text.find_first_not_of(' ') == std::string::npos);
                if (!blank) needs_[c].empty = false;
                // For a number format reporting decimals >= 0, only the lowest and highest value
                // are kept. needs() measures these two once, instead of every row.
                if (cell.kind == Cell::Kind::Number && parseNumberFormat(col.format).decimals >= 0) {
                    auto& r = detailNumbers_[c];
                    r.low = r.any ? std::min(r.low, cell.number) : cell.number;
                    r.high = r.any ? std::max(r.high, cell.number) : cell.number;
                    r.any = true;
                    continue;
                }
                if (cell.kind == Cell::Kind::Empty) continue;
                const double w = textWidth(cellText(cell, col), layout_.baseFont(TextStyle::Normal));
                // Numbers in other formats and dates must print whole; texts may be shortened.
                if (printsWhole(cell)) needs_[c].needWhole(w);
                else needs_[c].needText(w);
            }
            break;
        case BandKind::GroupFooter: addSums(layout_.sumLine(band, row, acc), TextStyle::GroupFooter); break;
        case BandKind::Total: addSums(layout_.sumLine(band, row, acc), TextStyle::Total); break;
        case BandKind::GroupHeader: break;  // over the whole line, shortened if need be
    }
}

void ColumnMeasure::addCarried(const Accumulators& acc) {
    // The carried-forward line prints the totals too, so its sums are measured like the total
    // line.
    addSums({std::string(kCarriedForward), &acc.totals, &layout_.totalSums(), {}}, TextStyle::Total);
}

void ColumnMeasure::addSums(const SumLine& line, TextStyle style) {
    const auto& sumOfColumn = *line.sumOfColumn;
    for (std::size_t c = 0; c < sumOfColumn.size(); ++c) {
        if (sumOfColumn[c] < 0) continue;
        const std::string text = layout_.sumText((*line.sums)[sumOfColumn[c]], c);
        // A sum line that prints something makes the column non-empty. A blank sum measures as
        // empty text and adds no width.
        if (!text.empty()) needs_[c].empty = false;
        needs_[c].needWhole(textWidth(text, layout_.baseFont(style)));
    }
}

std::vector<ColumnNeed> ColumnMeasure::needs() const {
    auto out = needs_;
    for (std::size_t c = 0; c < out.size(); ++c) {
        const auto& r = detailNumbers_[c];
        if (!r.any) continue;
        const auto format = parseNumberFormat(model_.def.columns[c].format);
        // Measured at the unscaled body font, like every other need.
        for (Decimal v : {r.low, r.high}) out[c].needWhole(textWidth(formatNumber(v, format), layout_.baseFont(TextStyle::Normal)));
    }
    return out;
}

}  // namespace quarnel::engine
