#pragma once
// Which data set row each body line of a page prints, and where on the page
// that line sits, so that a line on screen can lead to what it shows (the
// item's bin card from a stock line, a document from a summary line).
#include <cstddef>
#include <vector>

#include "engine/layout/band_stream.h"
#include "engine/rows/report_model.h"

namespace quarnel::engine {

struct PageContent;

struct PageLine {
    double top = 0, bottom = 0;  // millimetres, as the page's texts
    BandKind kind = BandKind::Detail;
    int level = 0;  // group level of a header or footer
    Row values;     // the row's values as the page read them (the columns it prints or groups by)
};

// Notes the band just laid out on page: the texts from textsBefore on are
// its own. A band that printed nothing gets no line.
void notePageLine(PageContent& page, std::size_t textsBefore, const Band& band, const Row& row);

// The line at height y (millimetres), or null.
const PageLine* pageLineAt(const std::vector<PageLine>& lines, double y);

}  // namespace quarnel::engine
