#include "engine/run/report_document.h"

#include "engine/rows/cell_format.h"
#include "engine/definitions/names.h"
#include "engine/layout/page_lines.h"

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

// Row count between checks for a stop.
constexpr long kStopCheckRows = 256;

}  // namespace

ReportDocument::ReportDocument(ReportModel model, std::shared_ptr<const RowSource> query,
                               std::shared_ptr<KeptRows> kept, DateTime printDate, std::shared_ptr<RunControl> control)
    : model_(std::move(model)), query_(std::move(query)), kept_(std::move(kept)),
      source_(std::make_shared<KeptRowSource>(kept_, query_)), printDate_(printDate),
      control_(control ? std::move(control) : std::make_shared<RunControl>()) {}

ReportDocument::~ReportDocument() {
    // The count holds the document while it runs, so the last reference to
    // go is the count's own when it ends on its thread.
    if (counter_.joinable()) {
        if (counter_.get_id() == std::this_thread::get_id()) counter_.detach();
        else counter_.join();
    }
}

std::shared_ptr<ReportDocument> ReportDocument::build(ReportDefinition def, ParameterSet params,
                                                      std::shared_ptr<const RowSource> source, DateTime printDate,
                                                      std::shared_ptr<RunControl> control) {
    auto rs = source->open();
    auto kept = std::make_shared<KeptRows>(columnNamesOf(*rs));
    auto model = ReportModel::bind(std::move(def), std::move(params), kept->names());
    std::shared_ptr<ReportDocument> doc(
        new ReportDocument(std::move(model), std::move(source), kept, printDate, std::move(control)));

    // Every printed column is read on every row: the widths must suit them all.
    BandStream stream(doc->model_, *doc->query_, doc->model_.allSlots);
    stream.cursor().adopt(std::move(rs));
    stream.cursor().keepInto(kept.get());
    stream.restart();
    // The column alignment follows the first row's values, the same on every page.
    doc->aligns_ = resolveAligns(doc->model_, stream.upcoming().empty() ? nullptr : &stream.upcoming());
    doc->layout_ = std::make_unique<PageLayout>(doc->model_, doc->aligns_);
    {
        std::lock_guard lock(doc->mutex_);
        doc->counting_ = true;
    }
    try {
        doc->count(stream, *doc->layout_, &doc->firstBands_);
    } catch (...) {
        kept->finish(false);
        throw;
    }
    kept->finish(true);
    doc->refit();
    return doc;
}

long ReportDocument::firstPageRows(const ReportDefinition& def) {
    // Every row prints at least one line, and the body is never taller than
    // the page inside its margins; one row more shows where the page ends and
    // one more whether a group ends with it.
    const auto& page = def.page;
    const double body = std::max(page.rowHeight, page.height - 2 * page.margin);
    return static_cast<long>(body / std::max(0.1, page.rowHeight)) + 3;
}

std::shared_ptr<ReportDocument> ReportDocument::start(ReportDefinition def, ParameterSet params,
                                                      std::shared_ptr<const RowSource> source,
                                                      std::shared_ptr<const RowSource> firstPage,
                                                      CountOpener openForCount, DateTime printDate,
                                                      std::shared_ptr<RunControl> control) {
    const long limit = firstPageRows(def);
    auto rs = firstPage->open();
    auto kept = std::make_shared<KeptRows>(columnNamesOf(*rs));
    auto model = ReportModel::bind(std::move(def), std::move(params), kept->names());
    std::shared_ptr<ReportDocument> doc(
        new ReportDocument(std::move(model), std::move(source), kept, printDate, std::move(control)));
    doc->settleFirstPage(std::move(rs), limit);
    if (doc->counting_) {
        // Closing the preview stops the count without waiting for it: a
        // statement may take long to give its first row.
        doc->counter_ = std::thread([self = doc, open = std::move(openForCount)]() mutable {
            self->countOnThread(open);
            self.reset();
        });
    }
    return doc;
}

// Lays out page 0 from the limited rows. When they end before the limit, they
// are the whole report and nothing more is counted.
void ReportDocument::settleFirstPage(std::unique_ptr<db::Recordset> firstRows, long limit) {
    BandStream stream(model_, *query_, model_.allSlots);  // read forward only: never runs the query
    stream.cursor().adopt(std::move(firstRows));
    stream.cursor().keepInto(kept_.get());
    stream.restart();
    aligns_ = resolveAligns(model_, stream.upcoming().empty() ? nullptr : &stream.upcoming());
    layout_ = std::make_unique<PageLayout>(model_, aligns_);
    ColumnMeasure measure(*layout_, model_);
    const int capacity = layout_->linesPerPage() - layout_->footLines();

    std::vector<KeptBand> bands;
    std::vector<OutlineEntry> outline;
    std::vector<Checkpoint> starts{stream.checkpoint()};
    std::vector<Row> rows;
    int line = 0;
    while (!stream.atEnd()) {
        if (line > 0 && line + stream.unitLength() > capacity) {
            if (model_.carriesForward()) measure.addCarried(stream.acc());
            starts.push_back(stream.checkpoint());
            break;
        }
        const Band& band = stream.emit();
        measure.add(band, stream.row(), stream.acc());
        bands.push_back({band, stream.row(), stream.acc()});
        if (band.kind == BandKind::GroupHeader) outline.push_back({band.level, layout_->groupHeaderText(band.level, stream.row()), 0});
        ++line;
    }
    // Whole when the rows ran out before the limit did.
    const bool whole = stream.atEnd() && stream.acc().totalCount < limit;
    firstPageRecords_ = stream.acc().totalCount;
    std::lock_guard lock(mutex_);
    firstBands_ = std::move(bands);
    needs_ = measure.needs();
    if (whole) {
        starts_ = {starts.front()};
        outline_ = std::move(outline);
        rows_ = stream.acc().totalCount;
        kept_->finish(true);
        counting_ = false;
    } else {
        // The count pass keeps its own rows, in the whole query's order.
        kept_->clear();
        starts_ = std::move(starts);
        counting_ = true;
    }
}

void ReportDocument::countOnThread(CountOpener open) {
    try {
        auto rs = open();
        BandStream stream(model_, *query_, model_.allSlots);
        stream.cursor().adopt(std::move(rs));
        stream.cursor().keepInto(kept_.get());
        stream.restart();
        const PageLayout layout(model_, aligns_);  // this thread's own: the printing side refits its copy
        std::vector<KeptBand> first;
        count(stream, layout, &first);
        kept_->finish(true);
    } catch (const QuarnelError& e) {
        kept_->finish(false);
        std::lock_guard lock(mutex_);
        if (endedByStop(e, control_.get())) stopped_ = true;
        else error_ = std::current_exception();
        counting_ = false;
    } catch (...) {
        kept_->finish(false);
        std::lock_guard lock(mutex_);
        if (control_->stopRequested()) stopped_ = true;
        else error_ = std::current_exception();
        counting_ = false;
    }
    published_.notify_all();
}

void ReportDocument::count(BandStream& stream, const PageLayout& layout, std::vector<KeptBand>* firstBands) {
    ColumnMeasure measure(layout, model_);
    const int capacity = layout.linesPerPage() - layout.footLines();
    std::vector<Checkpoint> starts{stream.checkpoint()};
    std::vector<OutlineEntry> outline;
    std::size_t outlinePublished = 0;

    auto publish = [&](bool last) {
        const RunProgress progress{stream.acc().totalCount, static_cast<int>(starts.size()) - (last ? 0 : 1), 0};
        {
            std::lock_guard lock(mutex_);
            if (last) {
                starts_ = starts;
                if (firstBands && firstBands != &firstBands_) countedFirst_ = std::move(*firstBands);
                outline_ = std::move(outline);
                counting_ = false;
            } else {
                for (std::size_t k = starts_.size(); k < starts.size(); ++k) starts_.push_back(starts[k]);
                outline_.insert(outline_.end(), outline.begin() + static_cast<long>(outlinePublished), outline.end());
                outlinePublished = outline.size();
            }
            needs_ = measure.needs();
            rows_ = stream.acc().totalCount;
        }
        published_.notify_all();
        control_->report(progress);
    };

    {
        // The first-page pass may have left its own idea of the outline.
        std::lock_guard lock(mutex_);
        outline_.clear();
    }
    int head = 0, line = 0;
    long sinceCheck = 0;
    while (!stream.atEnd()) {
        if (line > head && line + stream.unitLength() > capacity) {
            if (model_.carriesForward()) measure.addCarried(stream.acc());
            starts.push_back(stream.checkpoint());
            line = head = layout.headLines(starts.back(), static_cast<int>(starts.size()) - 1);
            publish(false);
        }
        const Band& band = stream.emit();
        const int pageIndex = static_cast<int>(starts.size()) - 1;
        measure.add(band, stream.row(), stream.acc());
        if (pageIndex == 0 && firstBands) firstBands->push_back({band, stream.row(), stream.acc()});
        if (band.kind == BandKind::GroupHeader && outline.size() < kOutlineLimit) {
            outline.push_back({band.level, layout.groupHeaderText(band.level, stream.row()), pageIndex});
        }
        ++line;
        if (++sinceCheck >= kStopCheckRows) {
            sinceCheck = 0;
            control_->check();
        }
    }
    control_->check();
    publish(true);
}

void ReportDocument::refit() {
    std::vector<ColumnNeed> needs;
    {
        std::lock_guard lock(mutex_);
        if (fitFinal_) return;
        needs = needs_;
        fitFinal_ = !counting_;
    }
    layout_->fit(needs);
}

void ReportDocument::throwIfFailed() const {
    if (error_) std::rethrow_exception(error_);
}

void ReportDocument::waitCounted() const {
    std::unique_lock lock(mutex_);
    published_.wait(lock, [&] { return !counting_; });
    throwIfFailed();
}

bool ReportDocument::waitCountedFor(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return published_.wait_for(lock, limit, [&] { return !counting_; });
}

long ReportDocument::recordCount() const {
    waitCounted();
    std::lock_guard lock(mutex_);
    return rows_;
}

int ReportDocument::pageCount() const {
    waitCounted();
    return pagesSoFar();
}

bool ReportDocument::counting() const {
    std::lock_guard lock(mutex_);
    return counting_;
}

bool ReportDocument::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

int ReportDocument::pagesSoFar() const {
    std::lock_guard lock(mutex_);
    const int known = static_cast<int>(starts_.size());
    // While counting (or once stopped) the last start's page is not known to be whole.
    return counting_ || stopped_ || error_ ? std::max(1, known - 1) : known;
}

long ReportDocument::rowsSoFar() const {
    std::lock_guard lock(mutex_);
    // A count whose statement has not yet given its first row has seen none,
    // but the page on screen has: a shown page with rows is never "no data".
    return std::max(rows_, firstPageRecords_);
}

void ReportDocument::stop() { control_->stop(); }

std::vector<OutlineEntry> ReportDocument::outline() const {
    std::lock_guard lock(mutex_);
    return outline_;
}

PageContent ReportDocument::page(int index) {
    Checkpoint start;
    std::optional<Checkpoint> next;
    bool last = false;
    int count = 0;
    {
        std::unique_lock lock(mutex_);
        if (index < 0) index = 0;
        // Paging forward waits only for the page asked for.
        published_.wait(lock, [&] { return !counting_ || index + 1 < static_cast<int>(starts_.size()); });
        throwIfFailed();
        const int known = static_cast<int>(starts_.size());
        const int pages = counting_ || stopped_ ? std::max(1, known - 1) : known;
        if (index >= pages) index = pages - 1;
        last = !counting_ && !stopped_ && index + 1 >= known;
        start = starts_[static_cast<std::size_t>(index)];
        if (index + 1 < known) next = starts_[static_cast<std::size_t>(index) + 1];
        count = counting_ || stopped_ ? 0 : pages;
        if (!counting_ && !countedFirst_.empty()) {
            // The whole query's own first page: rows that sort alike come in its order.
            firstBands_ = std::move(countedFirst_);
            countedFirst_.clear();
        }
    }
    refit();
    if (count > 0) {
        // Printing a counted report (an export): its progress, and its stop.
        control_->check();
        control_->report({rowsSoFar(), index + 1, count});
    }

    PageContent content = layout_->blankPage(index);
    int line = 0;
    if (index == 0) {
        for (const auto& kept : firstBands_) {
            const std::size_t before = content.texts.size();
            layout_->addBand(content, line++, kept.band, kept.row, kept.acc);
            notePageLine(content, before, kept.band, kept.row);
        }
    } else {
        if (!reader_) reader_ = std::make_unique<BandStream>(model_, *source_, model_.allSlots);
        if (!(reader_->position() == start.at) || reader_->atEnd()) reader_->resume(start);
        line = layout_->addHead(content, start, reader_->upcoming());
        while (!reader_->atEnd() && (last || !next || !(reader_->position() == next->at))) {
            const Band& band = reader_->emit();
            const std::size_t before = content.texts.size();
            layout_->addBand(content, line++, band, reader_->row(), reader_->acc());
            notePageLine(content, before, band, reader_->row());
        }
    }
    if (!last && next && model_.carriesForward()) layout_->addCarriedForward(content, line, next->acc);
    layout_->addPageHeader(content, count, printDate_);
    return content;
}

std::optional<int> ReportDocument::findText(std::string_view needle, int from) {
    const auto folded = foldName(needle);
    if (folded.empty()) return std::nullopt;
    for (int p = std::max(0, from); p < pageCount(); ++p) {
        for (const auto& t : page(p).texts) {
            if (foldName(t.full.empty() ? t.text : t.full).find(folded) != std::string::npos) return p;
        }
    }
    return std::nullopt;
}

}  // namespace quarnel::engine
