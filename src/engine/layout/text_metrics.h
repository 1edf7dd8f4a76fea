#pragma once
// How wide a text prints in the report font, so that the layout can give each
// number the room it needs and shorten a text that still does not fit with a
// visible ellipsis rather than letting the page cut it at a column edge. The
// widths are the report font's own (see qt/report_painter), so the engine can
// lay pages out without a toolkit.
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::engine {

struct FontSpec {
    double points = 9;
    bool bold = false;
};

// Width in millimetres of a UTF-8 text in one line. A character the table
// does not know counts as one em, so an unknown script errs on the wide side.
double textWidth(std::string_view utf8, const FontSpec& font);

// The text itself when it fits in `width` millimetres; otherwise its longest
// start (whole characters, combining marks kept with their letter) followed
// by "…", or just "…" when nothing more fits.
std::string elideText(std::string_view utf8, double width, const FontSpec& font);

// The text in lines of at most `width` millimetres, broken between words (a
// word wider than a line is broken between its characters). At most
// `maxLines` lines; text beyond them ends the last line with "…".
std::vector<std::string> wrapText(std::string_view utf8, double width, const FontSpec& font, int maxLines);

inline constexpr std::string_view kEllipsis = "\u2026";

}  // namespace quarnel::engine
