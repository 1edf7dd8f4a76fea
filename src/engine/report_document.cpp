#include "engine/report_document.h"

#include "engine/cell_format.h"
#include "engine/names.h"
#include "engine/page_lines.h"

namespace quarnel::engine {

namespace {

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

std::shared_ptr<ReportDocument> ReportDocument::build(ReportDefinition def, ParameterSet params,
                                                      std::shared_ptr<const RowSource> source, DateTime printDate) {
    auto rs = source->open();
    auto model = ReportModel::bind(std::move(def), std::move(params), columnNamesOf(*rs));
    std::shared_ptr<ReportDocument> doc(new ReportDocument(std::move(model), std::move(source), printDate));
    doc->paginate(std::move(rs));
    return doc;
}

void ReportDocument::paginate(std::unique_ptr<db::Recordset> first) {
    BandStream stream(model_, *source_, model_.allSlots);
    stream.cursor().adopt(std::move(first));
    stream.restart();

    // The column alignment follows the first row's values, the same on every page.
    const Row* firstRow = stream.row().empty() ? nullptr : &stream.row();
    layout_ = std::make_unique<PageLayout>(model_, resolveAligns(model_, firstRow));
    const int capacity = layout_->linesPerPage();

    PageContent body = layout_->blankPage(0);
    starts_.push_back(stream.checkpoint());
    int line = 0;
    while (!stream.atEnd()) {
        if (line > 0 && line + stream.unitLength() > capacity) {
            if (starts_.size() == 1) {
                firstPage_ = std::move(body);
                stream.cursor().setSlots(model_.layoutSlots);  // the rest is only counted
            }
            starts_.push_back(stream.checkpoint());
            line = 0;
        }
        const Band& band = stream.emit();
        const int pageIndex = static_cast<int>(starts_.size()) - 1;
        if (pageIndex == 0) {
            const std::size_t before = body.texts.size();
            layout_->addBand(body, line, band, stream);
            notePageLine(body, before, band, stream);
        }
        if (band.kind == BandKind::GroupHeader && outline_.size() < kOutlineLimit) {
            outline_.push_back({band.level, layout_->groupHeaderText(band.level, stream.row()), pageIndex});
        }
        ++line;
    }
    if (starts_.size() == 1) firstPage_ = std::move(body);
    records_ = stream.acc().totalCount;
}

PageContent ReportDocument::page(int index) {
    const int count = pageCount();
    if (index < 0) index = 0;
    if (index >= count) index = count - 1;
    PageContent content;
    if (index == 0 && firstPage_) {
        content = *firstPage_;
    } else {
        if (!reader_) reader_ = std::make_unique<BandStream>(model_, *source_, model_.allSlots);
        const Checkpoint& start = starts_[index];
        if (!(reader_->position() == start.at) || reader_->atEnd()) reader_->resume(start);
        const bool last = index + 1 >= count;
        content = layout_->blankPage(index);
        int line = 0;
        while (!reader_->atEnd() && (last || !(reader_->position() == starts_[index + 1].at))) {
            const Band& band = reader_->emit();
            const std::size_t before = content.texts.size();
            layout_->addBand(content, line++, band, *reader_);
            notePageLine(content, before, band, *reader_);
        }
    }
    layout_->addPageHeader(content, count, printDate_);
    return content;
}

std::optional<int> ReportDocument::findText(std::string_view needle, int from) {
    const auto folded = foldName(needle);
    if (folded.empty()) return std::nullopt;
    for (int p = std::max(0, from); p < pageCount(); ++p) {
        for (const auto& t : page(p).texts) {
            if (foldName(t.text).find(folded) != std::string::npos) return p;
        }
    }
    return std::nullopt;
}

}  // namespace quarnel::engine
