#pragma once
// The report font's advance widths by character range (generated data).

namespace quarnel::engine {

struct GlyphRange {
    char32_t first, last;
    const unsigned short* widths;  // one per character, in 1/2048 of the font size
};

extern const GlyphRange kRegularWidths[];
extern const GlyphRange kBoldWidths[];
extern const int kGlyphRangeCount;

}  // namespace quarnel::engine
