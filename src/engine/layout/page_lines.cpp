/*
 * Records the vertical span, kind, level and row of each band laid out on a page, and maps a page
 * height back to that record.
 */
#include "engine/layout/page_lines.h"

#include <algorithm>

#include "engine/layout/page_layout.h"

namespace quarnel::engine {

// The texts from textsBefore on belong to this band, so its line runs from their smallest y to
// their largest y plus height.
void notePageLine(PageContent& page, std::size_t textsBefore, const Band& band, const Row& row) {
    if (page.texts.size() <= textsBefore) return;
    PageLine line;
    line.top = page.texts[textsBefore].y;
    line.bottom = line.top;
    for (std::size_t i = textsBefore; i < page.texts.size(); ++i) {
        line.top = std::min(line.top, page.texts[i].y);
        line.bottom = std::max(line.bottom, page.texts[i].y + page.texts[i].height);
    }
    line.kind = band.kind;
    line.level = band.level;
    if (band.kind != BandKind::Total) line.values = row;
    page.lines.push_back(std::move(line));
}

const PageLine* pageLineAt(const std::vector<PageLine>& lines, double y) {
    for (const auto& line : lines)
        if (y >= line.top && y < line.bottom) return &line;
    return nullptr;
}

}  // namespace quarnel::engine
