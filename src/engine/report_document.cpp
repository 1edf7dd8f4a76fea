/*
 * Builds a report document by running the row source once and then prints pages from what that
 * pass recorded. build opens the recordset and binds the model to its column names. paginate then
 * walks a BandStream over every band, noting a Checkpoint where each page starts, measuring the
 * column widths, keeping page 0's bands and collecting group headers for the outline. page()
 * prints page 0 from those kept bands and any other page by resuming a second BandStream at its
 * checkpoint and emitting bands up to the next page's checkpoint. Reading pages in order needs no
 * resume, because the reader already stands at the next start.
 */
#include "engine/report_document.h"

#include "engine/cell_format.h"
#include "engine/names.h"
#include "engine/page_lines.h"

namespace quarnel::engine {

namespace {

// One alignment per defined column, from the first row's value read as the column's type; with no
// rows each sample is an empty cell, so only the column's own align or a number type makes it
// right-aligned.
std::vector<Align> resolveAligns(const ReportModel& model, const Row* first) {
    std::vector<Align> out;
    for (std::size_t c = 0; c < model.def.columns.size(); ++c) {
        const auto& col = model.def.columns[c];
        const Cell sample = first ? typedCell((*first)[model.columnIndex[c]], col.type) : Cell{};
        out.push_back(columnAlign(col, sample));
    }
    return out;
}

}  // namespace

// The recordset opened here gives the column names for binding and is then handed to paginate's
// stream.
std::shared_ptr<ReportDocument> ReportDocument::build(ReportDefinition def, ParameterSet params,
                                                      std::shared_ptr<const RowSource> source, DateTime printDate) {
    auto rs = source->open();
    auto model = ReportModel::bind(std::move(def), std::move(params), columnNamesOf(*rs));
    std::shared_ptr<ReportDocument> doc(new ReportDocument(std::move(model), std::move(source), printDate));
    doc->paginate(std::move(rs));
    return doc;
}

void ReportDocument::paginate(std::unique_ptr<db::Recordset> first) {
    // Every printed column is read on every row: the widths must suit them all.
    BandStream stream(model_, *source_, model_.allSlots);
    stream.cursor().adopt(std::move(first));
    stream.restart();

    // The column alignment follows the first row's values, the same on every page.
    const Row* firstRow = stream.upcoming().empty() ? nullptr : &stream.upcoming();
    layout_ = std::make_unique<PageLayout>(model_, resolveAligns(model_, firstRow));
    ColumnMeasure measure(*layout_, model_);
    // Body lines a page can hold once its foot lines are set aside.
    const int capacity = layout_->linesPerPage() - layout_->footLines();

    starts_.push_back(stream.checkpoint());
    int head = 0, line = 0;
    while (!stream.atEnd()) {
        if (line > head && line + stream.unitLength() > capacity) {
            // The sums carried to the next page are measured too, so the widths also fit the
            // carried-forward figures.
            if (model_.carriesForward()) measure.addCarried(stream.acc());
            starts_.push_back(stream.checkpoint());
            // The new page's body starts after its head lines, counted from its checkpoint and
            // page index.
            line = head = layout_->headLines(starts_.back(), static_cast<int>(starts_.size()) - 1);
        }
        const Band& band = stream.emit();
        const int pageIndex = static_cast<int>(starts_.size()) - 1;
        measure.add(band, stream.row(), stream.acc());
        // Page 0's bands are copied with their row and sums because its layout must wait for fit()
        // below.
        if (pageIndex == 0) firstBands_.push_back({band, stream.row(), stream.acc()});
        if (band.kind == BandKind::GroupHeader && outline_.size() < kOutlineLimit) {
            outline_.push_back({band.level, layout_->groupHeaderText(band.level, stream.row()), pageIndex});
        }
        ++line;
    }
    // Widths are fixed only after every band was measured, which is why page 0 is laid out later
    // from firstBands_.
    layout_->fit(measure.needs());
    records_ = stream.acc().totalCount;
}

// starts_ always holds page 0, so count is at least 1 and the clamping below never leaves a
// negative index.
PageContent ReportDocument::page(int index) {
    const int count = pageCount();
    if (index < 0) index = 0;
    if (index >= count) index = count - 1;
    const bool last = index + 1 >= count;
    PageContent content = layout_->blankPage(index);
    int line = 0;
    if (index == 0) {
        for (const auto& kept : firstBands_) {
            const std::size_t before = content.texts.size();
            layout_->addBand(content, line++, kept.band, kept.row, kept.acc);
            notePageLine(content, before, kept.band, kept.row);
        }
    } else {
        // The reader is made on the first request for a page past 0 and then kept.
        if (!reader_) reader_ = std::make_unique<BandStream>(model_, *source_, model_.allSlots);
        const Checkpoint& start = starts_[index];
        // Resumes only when the reader is not already at this page's start, which is what makes
        // reading pages in order a single pass.
        if (!(reader_->position() == start.at) || reader_->atEnd()) reader_->resume(start);
        line = layout_->addHead(content, start, reader_->upcoming());
        // Stops at the next page's start position; the last page runs to the end of the stream.
        while (!reader_->atEnd() && (last || !(reader_->position() == starts_[index + 1].at))) {
            const Band& band = reader_->emit();
            const std::size_t before = content.texts.size();
            layout_->addBand(content, line++, band, reader_->row(), reader_->acc());
            notePageLine(content, before, band, reader_->row());
        }
    }
    // The carried-forward line shows the sums stored with the next page's checkpoint.
    if (!last && model_.carriesForward()) layout_->addCarriedForward(content, line, starts_[index + 1].acc);
    layout_->addPageHeader(content, count, printDate_);
    return content;
}

// An empty folded needle finds nothing, and a negative from starts at page 0; each page is rebuilt
// through page(), so a search costs a pass over every page it checks.
std::optional<int> ReportDocument::findText(std::string_view needle, int from) {
    const auto folded = foldName(needle);
    if (folded.empty()) return std::nullopt;
    for (int p = std::max(0, from); p < pageCount(); ++p) {
        for (const auto& t : page(p).texts) {
            // A text's full field is searched when set, else its shown text.
            if (foldName(t.full.empty() ? t.text : t.full).find(folded) != std::string::npos) return p;
        }
    }
    return std::nullopt;
}

}  // namespace quarnel::engine
