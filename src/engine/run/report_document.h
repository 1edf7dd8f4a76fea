#pragma once
// The layout model of one run: the rows counted and cut into pages, each
// page kept only as the place in the band sequence where it starts (and the
// sums at that point), so a page is printed from just its own rows and a long
// report never sits in memory. A report small enough is kept in memory while
// it is counted and never read from the database again; a larger one reads
// a page's rows again when it is printed.
//
// On screen the first page comes from a query limited to it, and the rest is
// counted on a thread of its own with its own connection: the page count,
// the record count and the column widths settle when that pass ends. Until
// then pageCount(), recordCount() and exports wait for it; pagesSoFar() and
// page() of a page already laid out do not.
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/datetime.h"
#include "engine/layout/band_stream.h"
#include "engine/rows/kept_rows.h"
#include "engine/layout/page_layout.h"
#include "engine/rows/report_model.h"
#include "engine/rows/row_source.h"
#include "engine/rows/run_control.h"

namespace quarnel::engine {

// A group header and the page it starts on, for the group tree.
struct OutlineEntry {
    int level = 0;
    std::string text;
    int page = 0;
};

class ReportDocument {
public:
    // Group tree entries beyond this many are left out.
    static constexpr std::size_t kOutlineLimit = 100000;

    // Runs the data set once, here: binds the definition to its columns,
    // counts the rows and cuts them into pages. control (may be null) sees
    // the progress and may stop the pass: QuarnelError kRunStoppedNumber.
    static std::shared_ptr<ReportDocument> build(ReportDefinition def, ParameterSet params,
                                                 std::shared_ptr<const RowSource> source, DateTime printDate,
                                                 std::shared_ptr<RunControl> control = nullptr);

    // Lays out the first page from firstPage (the data set limited to
    // firstPageRows(...) rows) and counts the whole data set on a thread,
    // reading it through openForCount (called on that thread; it should use a
    // connection of its own). source reads pages after the first.
    using CountOpener = std::function<std::unique_ptr<db::Recordset>()>;
    static std::shared_ptr<ReportDocument> start(ReportDefinition def, ParameterSet params,
                                                 std::shared_ptr<const RowSource> source,
                                                 std::shared_ptr<const RowSource> firstPage, CountOpener openForCount,
                                                 DateTime printDate, std::shared_ptr<RunControl> control = nullptr);
    // The rows a query for the first page of def must return (a page of
    // detail lines and the rows that decide where it ends).
    static long firstPageRows(const ReportDefinition& def);

    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    // These wait for the count to end.
    long recordCount() const;
    int pageCount() const;
    // These do not.
    bool counting() const;        // the count pass still runs
    bool stopped() const;         // the user stopped it: the pages so far are all there is
    int pagesSoFar() const;       // pages known complete so far (all of them once counted)
    long rowsSoFar() const;
    // Asks the count pass to stop (the Stop button); it ends soon after.
    void stop();
    // Waits for the count pass; rethrows its error.
    void waitCounted() const;
    // Waits at most `limit` for it; true when it has ended.
    bool waitCountedFor(std::chrono::milliseconds limit) const;

    // Page index (clamped to the pages there are): waits only until the
    // count pass has laid out that page.
    PageContent page(int index);
    // The first page from `from` on whose texts hold needle (case ignored).
    std::optional<int> findText(std::string_view needle, int from);

    // The group tree; complete once counted.
    std::vector<OutlineEntry> outline() const;
    std::string title() const { return model_.title.render(nullptr, 0); }
    const ReportModel& model() const { return model_; }
    const PageLayout& layout() const { return *layout_; }
    // The data set as the engine runs it (its notes are this run's notes).
    const RowSource& source() const { return *query_; }
    const DateTime& printDate() const { return printDate_; }
    // Progress of printing pages (exports) and the stop asked for them.
    RunControl* control() const { return control_.get(); }

private:
    ReportDocument(ReportModel model, std::shared_ptr<const RowSource> query, std::shared_ptr<KeptRows> kept,
                   DateTime printDate, std::shared_ptr<RunControl> control);

    struct KeptBand {
        Band band;
        Row row;
        Accumulators acc;
    };
    // The count pass over stream, publishing pages as it goes. keepFirst:
    // keep the bands of page 0.
    void count(BandStream& stream, const PageLayout& layout, std::vector<KeptBand>* firstBands);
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
    std::vector<Checkpoint> starts_;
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
    std::thread counter_;
};

}  // namespace quarnel::engine
