#pragma once
// The layout model of one run: the rows counted and cut into pages, each
// page kept only as the place in the band sequence where it starts (and the
// sums at that point), so a page is printed from just its own rows and a long
// report never sits in memory. The rows are kept as they are counted (in
// memory, the rest in a temporary file), and pages and exports are printed
// from them: a run to files reads its statement once.
//
// On screen the first page comes from a query limited to it, and the rest is
// counted on a thread of its own with its own connection: the page count,
// the record count and the column widths settle when that pass ends. Until
// then pageCount(), recordCount() and exports wait for it; pagesSoFar() and
// page() of a page already laid out do not.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"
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

    // Reads the data set once, here, keeping its rows (rows that cannot be kept
    // fail it; a standby's 40001 is read again once), and cuts them into pages.
    // control (may be null) sees the progress and may stop: kRunStoppedNumber.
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
    std::string title() const;
    const ReportModel& model() const;
    const PageLayout& layout() const;
    // The run's kept rows, which pages and exports read (and the run's notes).
    const RowSource& source() const;
    const DateTime& printDate() const;
    // Progress of printing pages (exports) and the stop asked for them.
    RunControl* control() const;

private:
    // The run's rows, pages and count pass, with the thread that counts and
    // what it publishes under its lock.
    struct Impl;
    explicit ReportDocument(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace quarnel::engine
