#pragma once
// The layout model of one run: the rows counted and cut into pages, each
// page kept only as the place in the band sequence where it starts (and the
// sums at that point), so a page is printed from just its own rows and a long
// report never sits in memory. Pages printed in order read the data set once;
// a jump back runs it again.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"
#include "engine/band_stream.h"
#include "engine/page_layout.h"
#include "engine/report_model.h"
#include "engine/row_source.h"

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

    // Runs the data set once: binds the definition to its columns, counts the
    // rows and cuts them into pages; the first page is kept ready.
    static std::shared_ptr<ReportDocument> build(ReportDefinition def, ParameterSet params,
                                                 std::shared_ptr<const RowSource> source, DateTime printDate);

    long recordCount() const { return records_; }
    int pageCount() const { return static_cast<int>(starts_.size()); }
    PageContent page(int index);
    // The first page from `from` on whose texts hold needle (case ignored).
    std::optional<int> findText(std::string_view needle, int from);

    const std::vector<OutlineEntry>& outline() const { return outline_; }
    std::string title() const { return model_.title.render(nullptr, 0); }
    const ReportModel& model() const { return model_; }
    const PageLayout& layout() const { return *layout_; }
    const RowSource& source() const { return *source_; }
    const DateTime& printDate() const { return printDate_; }

private:
    ReportDocument(ReportModel model, std::shared_ptr<const RowSource> source, DateTime printDate)
        : model_(std::move(model)), source_(std::move(source)), printDate_(printDate) {}
    void paginate(std::unique_ptr<db::Recordset> first);

    ReportModel model_;
    std::shared_ptr<const RowSource> source_;
    DateTime printDate_;
    std::unique_ptr<PageLayout> layout_;
    std::vector<Checkpoint> starts_;
    long records_ = 0;
    std::vector<OutlineEntry> outline_;
    // The bands of page 0 with their rows and sums, kept while paginating so
    // the first page shows without running the data set again; laid out once
    // the column widths are known.
    struct KeptBand {
        Band band;
        Row row;
        Accumulators acc;
    };
    std::vector<KeptBand> firstBands_;
    std::unique_ptr<BandStream> reader_;    // prints pages after the first pass
};

}  // namespace quarnel::engine
