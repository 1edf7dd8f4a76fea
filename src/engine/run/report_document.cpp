#include "engine/run/report_document.h"

#include "engine/run/background_counts.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/layout/band_stream.h"
#include "engine/rows/cell_format.h"
#include "engine/definitions/engine_errors.h"
#include "engine/rows/kept_rows.h"
#include "engine/definitions/names.h"
#include "engine/layout/page_lines.h"
#include "engine/layout/page_starts.h"
#include "logs/fault_recorder.h"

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

struct ReportDocument::Impl {
    Impl(ReportModel model, std::shared_ptr<const RowSource> query, std::shared_ptr<KeptRows> kept,
         DateTime printDate, std::shared_ptr<RunControl> control)
        : model_(std::move(model)), query_(std::move(query)), kept_(std::move(kept)),
          source_(std::make_shared<KeptRowSource>(kept_, query_)), printDate_(printDate),
          control_(control ? std::move(control) : std::make_shared<RunControl>()) {}

    struct KeptBand {
        Band band;
        Row row;
        Accumulators acc;
    };
    // The count pass over stream, publishing pages as it goes. keepFirst:
    // keep the bands of page 0.
    void count(BandStream& stream, const PageLayout& layout, std::vector<KeptBand>* firstBands);
    // Cuts the bands of stream into pages with layout's line counts,
    // publishing pages as it goes; measureBands: measure them on the way.
    void paginate(BandStream& stream, const PageLayout& layout, ColumnMeasure* measure, std::vector<KeptBand>* firstBands,
                  bool measureBands = true);
    void countOnThread(CountOpener open);
    void settleFirstPage(std::unique_ptr<db::Recordset> firstRows, long limit);
    // The widths so far, and the final ones once counted.
    void refit();
    void throwIfFailed() const;

    ReportModel model_;
    std::shared_ptr<const RowSource> query_;
    std::shared_ptr<KeptRows> kept_;
    std::shared_ptr<const RowSource> source_;  // the kept rows, then the query: what pages are printed from
    DateTime printDate_;
    std::shared_ptr<RunControl> control_;
    std::vector<Align> aligns_;
    std::unique_ptr<PageLayout> layout_;  // the printing side's

    mutable std::mutex mutex_;  // guards what the count pass publishes
    mutable std::condition_variable published_;
    PageStarts starts_;
    std::vector<ColumnNeed> needs_;
    std::vector<OutlineEntry> outline_;
    long rows_ = 0;
    long firstPageRecords_ = 0;  // detail rows laid out on the first page
    bool counting_ = false, stopped_ = false;
    std::exception_ptr error_;
    std::vector<KeptBand> countedFirst_;  // page 0 as the count pass saw it
    bool fitFinal_ = false;

    // The bands of page 0 with their rows and sums, kept while paginating so
    // the first page shows without running the data set again.
    std::vector<KeptBand> firstBands_;
    std::unique_ptr<BandStream> reader_;  // prints pages after the first pass
};

ReportDocument::ReportDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The count holds the document while it runs, so the last reference to go
// may be the count's own, on its thread; the thread itself belongs to
// BackgroundCounts, which joins it.
ReportDocument::~ReportDocument() = default;

namespace {

constexpr long kDiskFullNumber = 61;  // the number a full disk has always had

// A standby cancels a read that holds back the changes it replays; the same
// read started again usually goes through.
bool isRecoveryConflict(const QuarnelError& e) { return e.description().find("[40001]") != std::string::npos; }

void logRetry(const QuarnelError& e) {
    try {
        suite::FaultRecorder().ErrorTrack("Report engine", "", "build", e.number(), e.source(),
                                          e.description() + " (the report's rows are read again from the start)", "",
                                          true);
    } catch (const std::exception&) {
        // The retry goes on even when the log cannot be written.
    }
}

}  // namespace

std::shared_ptr<ReportDocument> ReportDocument::build(ReportDefinition def, ParameterSet params,
                                                      std::shared_ptr<const RowSource> source, DateTime printDate,
                                                      std::shared_ptr<RunControl> control) {
    // One read of the whole data set, kept (in memory, the rest in a
    // temporary file): every page and every export of the run is printed
    // from these rows, as reading the statement again could give another
    // state of the data.
    auto readOnce = [&](ReportDefinition def, ParameterSet params) -> std::shared_ptr<ReportDocument> {
        auto rs = source->open();
        auto kept = std::make_shared<KeptRows>(columnNamesOf(*rs));
        auto model = ReportModel::bind(std::move(def), std::move(params), kept->names());
        std::shared_ptr<ReportDocument> doc(new ReportDocument(
            std::make_unique<Impl>(std::move(model), source, kept, printDate, control)));
        Impl& d = *doc->impl_;

        // Every printed column is read on every row: the widths must suit them all.
        // (Read forward only, so the statement is never run again; what the
        // rows' texts needed repairing is noted with the kept rows.)
        BandStream stream(d.model_, *d.source_, d.model_.allSlots);
        stream.cursor().adopt(std::move(rs));
        stream.cursor().keepInto(kept.get());
        stream.restart();
        // The column alignment follows the first row's values, the same on every page.
        d.aligns_ = resolveAligns(d.model_, stream.upcoming().empty() ? nullptr : &stream.upcoming());
        d.layout_ = std::make_unique<PageLayout>(d.model_, d.aligns_);
        {
            std::lock_guard lock(d.mutex_);
            d.counting_ = true;
        }
        try {
            d.count(stream, *d.layout_, &d.firstBands_);
        } catch (...) {
            kept->finish(false);
            throw;
        }
        kept->finish(true);
        // Rows that are not kept would have to be read again.
        if (const std::string lost = kept->lostRows(); !lost.empty()) {
            throw QuarnelError(kDiskFullNumber, kEngineSource, "The report's rows could not be kept for this run: " + lost);
        }
        d.refit();
        return doc;
    };
    try {
        return readOnce(def, params);
    } catch (const QuarnelError& e) {
        // Nothing has been written yet: the whole read may start again, once.
        if (!isRecoveryConflict(e) || (control && control->stopRequested())) throw;
        logRetry(e);
    }
    return readOnce(std::move(def), std::move(params));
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
    // Rows whose texts wrap are paged only once every width is known.
    if (def.page.wrapTexts) return build(std::move(def), std::move(params), std::move(source), printDate, std::move(control));
    const long limit = firstPageRows(def);
    auto rs = firstPage->open();
    auto kept = std::make_shared<KeptRows>(columnNamesOf(*rs));
    auto model = ReportModel::bind(std::move(def), std::move(params), kept->names());
    std::shared_ptr<ReportDocument> doc(new ReportDocument(
        std::make_unique<Impl>(std::move(model), std::move(source), kept, printDate, std::move(control))));
    Impl& d = *doc->impl_;
    d.settleFirstPage(std::move(rs), limit);
    if (d.counting_) {
        // Closing the preview stops the count without waiting for it: a
        // statement may take long to give its first row.
        BackgroundCounts::instance().start(
            [self = doc, open = std::move(openForCount)]() mutable {
                self->impl_->countOnThread(open);
                self.reset();
            },
            [control = d.control_] { control->stop(); });
    }
    return doc;
}

// Lays out page 0 from the limited rows. When they end before the limit, they
// are the whole report and nothing more is counted.
void ReportDocument::Impl::settleFirstPage(std::unique_ptr<db::Recordset> firstRows, long limit) {
    BandStream stream(model_, *source_, model_.allSlots);  // read forward only: never runs the query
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
    // Whole when the rows ran out before the limit did, unless they came from
    // a first-page statement, which leaves out what only the whole data set gives.
    const bool whole = stream.atEnd() && stream.acc().totalCount < limit && model_.def.firstPageSql.empty();
    firstPageRecords_ = stream.acc().totalCount;
    std::lock_guard lock(mutex_);
    firstBands_ = std::move(bands);
    needs_ = measure.needs();
    if (whole) {
        starts_ = PageStarts();
        starts_.push_back(starts.front());
        outline_ = std::move(outline);
        rows_ = stream.acc().totalCount;
        kept_->finish(true);
        counting_ = false;
    } else {
        // The count pass keeps its own rows, in the whole query's order.
        kept_->clear();
        starts_ = PageStarts();
        for (const auto& start : starts) starts_.push_back(start);
        counting_ = true;
    }
}

void ReportDocument::Impl::countOnThread(CountOpener open) {
    try {
        auto rs = open();
        // The count's rows go where page 1's went, and are read by the same names.
        if (columnNamesOf(*rs) != kept_->names()) {
            throw QuarnelError(errnum::EngineError, kEngineSource,
                               "The report's first page statement gives other columns than its data set: " +
                                   model_.def.displayName());
        }
        BandStream stream(model_, *source_, model_.allSlots);  // read forward only, as above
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

void ReportDocument::Impl::count(BandStream& stream, const PageLayout& layout, std::vector<KeptBand>* firstBands) {
    ColumnMeasure measure(layout, model_);
    if (!model_.def.page.wrapTexts) {
        paginate(stream, layout, &measure, firstBands);
        return;
    }
    // How many lines a wrapped text takes depends on its column's width,
    // which depends on every row: the rows are measured first, then paged
    // again from the kept rows with the widths they settle.
    long sinceCheck = 0;
    while (!stream.atEnd()) {
        const Band& band = stream.emit();
        measure.add(band, stream.row(), stream.acc());
        if (++sinceCheck >= kStopCheckRows) {
            sinceCheck = 0;
            control_->check();
        }
    }
    kept_->finish(true);
    PageLayout fitted(model_, aligns_);
    fitted.fit(measure.needs());
    BandStream again(model_, *source_, model_.allSlots);
    again.restart();
    paginate(again, fitted, &measure, firstBands, false);
}

void ReportDocument::Impl::paginate(BandStream& stream, const PageLayout& layout, ColumnMeasure* measureRows,
                                    std::vector<KeptBand>* firstBands, bool measureBands) {
    ColumnMeasure& measure = *measureRows;
    const int capacity = layout.linesPerPage() - layout.footLines();
    // The pass's page starts are kept once, where readers find them: each is
    // published as its page begins. Those at places an earlier pass (the
    // first page's) already published are kept aside and put in place only
    // when this pass ends, as the pages shown meanwhile were laid out by them.
    std::size_t pages = 1;
    std::vector<Checkpoint> unpublished{stream.checkpoint()}, early;
    std::size_t earlier = 0;
    {
        std::lock_guard lock(mutex_);
        earlier = starts_.size();
    }
    std::vector<OutlineEntry> outline;
    std::size_t outlinePublished = 0;

    auto publishStarts = [&] {  // under the lock
        std::size_t k = pages - unpublished.size();
        for (auto& start : unpublished) {
            if (k < earlier) early.push_back(std::move(start));
            else if (k >= starts_.size()) starts_.push_back(start);
            ++k;
        }
        unpublished.clear();
    };
    auto publish = [&](bool last) {
        const RunProgress progress{stream.acc().totalCount, static_cast<int>(pages) - (last ? 0 : 1), 0};
        {
            std::lock_guard lock(mutex_);
            publishStarts();
            if (last) {
                for (std::size_t k = 0; k < early.size(); ++k) starts_.set(k, early[k]);
                starts_.truncate(pages);
                if (firstBands && firstBands != &firstBands_) countedFirst_ = std::move(*firstBands);
                outline_ = std::move(outline);
                counting_ = false;
            } else {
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
        if (line > head && line + layout.unitLines(stream) > capacity) {
            if (model_.carriesForward()) measure.addCarried(stream.acc());
            unpublished.push_back(stream.checkpoint());
            line = head = layout.headLines(unpublished.back(), static_cast<int>(pages));
            ++pages;
            publish(false);
        }
        const Band& band = stream.emit();
        const int pageIndex = static_cast<int>(pages) - 1;
        if (measureBands) measure.add(band, stream.row(), stream.acc());
        if (pageIndex == 0 && firstBands) firstBands->push_back({band, stream.row(), stream.acc()});
        if (band.kind == BandKind::GroupHeader && outline.size() < kOutlineLimit) {
            outline.push_back({band.level, layout.groupHeaderText(band.level, stream.row()), pageIndex});
        }
        line += layout.bandLines(band, stream.row());
        if (++sinceCheck >= kStopCheckRows) {
            sinceCheck = 0;
            control_->check();
        }
    }
    control_->check();
    publish(true);
}

void ReportDocument::Impl::refit() {
    std::vector<ColumnNeed> needs;
    {
        std::lock_guard lock(mutex_);
        if (fitFinal_) return;
        needs = needs_;
        fitFinal_ = !counting_;
    }
    layout_->fit(needs);
}

void ReportDocument::Impl::throwIfFailed() const {
    if (error_) std::rethrow_exception(error_);
}

void ReportDocument::waitCounted() const {
    const Impl& d = *impl_;
    std::unique_lock lock(d.mutex_);
    d.published_.wait(lock, [&] { return !d.counting_; });
    d.throwIfFailed();
}

bool ReportDocument::waitCountedFor(std::chrono::milliseconds limit) const {
    const Impl& d = *impl_;
    std::unique_lock lock(d.mutex_);
    return d.published_.wait_for(lock, limit, [&] { return !d.counting_; });
}

long ReportDocument::recordCount() const {
    waitCounted();
    std::lock_guard lock(impl_->mutex_);
    return impl_->rows_;
}

int ReportDocument::pageCount() const {
    waitCounted();
    return pagesSoFar();
}

bool ReportDocument::counting() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->counting_;
}

bool ReportDocument::stopped() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->stopped_;
}

int ReportDocument::pagesSoFar() const {
    const Impl& d = *impl_;
    std::lock_guard lock(d.mutex_);
    const int known = static_cast<int>(d.starts_.size());
    // While counting (or once stopped) the last start's page is not known to be whole.
    return d.counting_ || d.stopped_ || d.error_ ? std::max(1, known - 1) : known;
}

long ReportDocument::rowsSoFar() const {
    std::lock_guard lock(impl_->mutex_);
    // A count whose statement has not yet given its first row has seen none,
    // but the page on screen has: a shown page with rows is never "no data".
    return std::max(impl_->rows_, impl_->firstPageRecords_);
}

void ReportDocument::stop() { impl_->control_->stop(); }

std::vector<OutlineEntry> ReportDocument::outline() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->outline_;
}

std::string ReportDocument::title() const { return impl_->model_.title.render(nullptr, 0); }
const ReportModel& ReportDocument::model() const { return impl_->model_; }
const PageLayout& ReportDocument::layout() const { return *impl_->layout_; }
const RowSource& ReportDocument::source() const { return *impl_->source_; }
const DateTime& ReportDocument::printDate() const { return impl_->printDate_; }
RunControl* ReportDocument::control() const { return impl_->control_.get(); }

PageContent ReportDocument::page(int index) {
    Impl& d = *impl_;
    Checkpoint start;
    std::optional<Checkpoint> next;
    bool last = false;
    int count = 0;
    {
        std::unique_lock lock(d.mutex_);
        if (index < 0) index = 0;
        // Paging forward waits only for the page asked for; page 1 is shown
        // from its own rows even when they were all there was.
        d.published_.wait(lock, [&] {
            return !d.counting_ || index + 1 < static_cast<int>(d.starts_.size()) || (index == 0 && !d.firstBands_.empty());
        });
        d.throwIfFailed();
        const int known = static_cast<int>(d.starts_.size());
        const int pages = d.counting_ || d.stopped_ ? std::max(1, known - 1) : known;
        if (index >= pages) index = pages - 1;
        last = !d.counting_ && !d.stopped_ && index + 1 >= known;
        start = d.starts_[static_cast<std::size_t>(index)];
        if (index + 1 < known) next = d.starts_[static_cast<std::size_t>(index) + 1];
        count = d.counting_ || d.stopped_ ? 0 : pages;
        if (!d.counting_ && !d.countedFirst_.empty()) {
            // The whole query's own first page: rows that sort alike come in its order.
            d.firstBands_ = std::move(d.countedFirst_);
            d.countedFirst_.clear();
        }
    }
    d.refit();
    if (count > 0) {
        // Printing a counted report (an export): its progress, and its stop.
        d.control_->check();
        d.control_->report({rowsSoFar(), index + 1, count});
    }

    PageContent content = d.layout_->blankPage(index);
    int line = 0;
    if (index == 0) {
        for (const auto& kept : d.firstBands_) {
            const std::size_t before = content.texts.size();
            d.layout_->addBand(content, line, kept.band, kept.row, kept.acc);
            line += d.layout_->bandLines(kept.band, kept.row);
            notePageLine(content, before, kept.band, kept.row);
        }
    } else {
        if (!d.reader_) d.reader_ = std::make_unique<BandStream>(d.model_, *d.source_, d.model_.allSlots);
        if (!(d.reader_->position() == start.at) || d.reader_->atEnd()) d.reader_->resume(start);
        line = d.layout_->addHead(content, start, d.reader_->upcoming());
        while (!d.reader_->atEnd() && (last || !next || !(d.reader_->position() == next->at))) {
            const Band& band = d.reader_->emit();
            const std::size_t before = content.texts.size();
            d.layout_->addBand(content, line, band, d.reader_->row(), d.reader_->acc());
            line += d.layout_->bandLines(band, d.reader_->row());
            notePageLine(content, before, band, d.reader_->row());
        }
    }
    if (!last && next && d.model_.carriesForward()) d.layout_->addCarriedForward(content, line, next->acc);
    d.layout_->addPageHeader(content, count, d.printDate_);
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
