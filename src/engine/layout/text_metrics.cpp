#include "engine/layout/text_metrics.h"

#include "engine/layout/text_metrics_table.h"

namespace quarnel::engine {

namespace {

constexpr double kUnitsPerEm = 2048;
constexpr double kMillimetresPerPoint = 25.4 / 72;

// Decodes one character at i and moves i past it; a byte that does not start
// a valid sequence stands for itself (as U+FFFD would: one unknown character).
char32_t nextChar(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    if (b >= 0x80 && extra == 0) return 0xFFFD;
    for (; extra > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; --extra) {
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return extra == 0 ? c : 0xFFFD;
}

unsigned advance(char32_t c, bool bold) {
    const GlyphRange* ranges = bold ? kBoldWidths : kRegularWidths;
    for (int r = 0; r < kGlyphRangeCount; ++r) {
        if (c >= ranges[r].first && c <= ranges[r].last) return ranges[r].widths[c - ranges[r].first];
    }
    if (c < 0x20) return 0;  // control characters print nothing
    return static_cast<unsigned>(kUnitsPerEm);
}

bool combining(char32_t c) { return (c >= 0x300 && c <= 0x36F) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F); }

double toMillimetres(double units, const FontSpec& font) { return units / kUnitsPerEm * font.points * kMillimetresPerPoint; }

// Bytes of the longest start of `text` (whole characters with the marks that
// follow them) that fits `width`; with atLeastOne, one character even when
// it does not fit, so that breaking a line always moves on.
std::size_t fittingPrefix(std::string_view text, double width, const FontSpec& font, bool atLeastOne) {
    double used = 0;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < text.size();) {
        double cluster = toMillimetres(advance(nextChar(text, i), font.bold), font);
        for (std::size_t j = i; j < text.size();) {
            const char32_t c = nextChar(text, j);
            if (!combining(c)) break;
            cluster += toMillimetres(advance(c, font.bold), font);
            i = j;
        }
        if (used + cluster > width && !(atLeastOne && keep == 0)) break;
        used += cluster;
        keep = i;
    }
    return keep;
}

}  // namespace

double textWidth(std::string_view utf8, const FontSpec& font) {
    double units = 0;
    for (std::size_t i = 0; i < utf8.size();) units += advance(nextChar(utf8, i), font.bold);
    return toMillimetres(units, font);
}

std::string elideText(std::string_view utf8, double width, const FontSpec& font) {
    if (textWidth(utf8, font) <= width) return std::string(utf8);
    std::size_t keep = fittingPrefix(utf8, width - textWidth(kEllipsis, font), font, false);
    // Blanks before the ellipsis would make it look like a separate word.
    while (keep > 0 && utf8[keep - 1] == ' ') --keep;
    return std::string(utf8.substr(0, keep)) + std::string(kEllipsis);
}

std::vector<std::string> wrapText(std::string_view utf8, double width, const FontSpec& font, int maxLines) {
    std::vector<std::string> lines;
    std::string_view rest = utf8;
    while (!rest.empty() && static_cast<int>(lines.size()) < maxLines) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
        if (rest.empty()) break;
        if (static_cast<int>(lines.size()) + 1 == maxLines || textWidth(rest, font) <= width) {
            lines.push_back(elideText(rest, width, font));
            break;
        }
        // The last blank before the line is full; none: the word itself is broken.
        std::size_t cut = fittingPrefix(rest, width, font, true);
        const std::size_t blank = rest.substr(0, cut + 1).rfind(' ');
        if (blank != std::string_view::npos && blank > 0) cut = blank;
        std::string_view line = rest.substr(0, cut);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        lines.emplace_back(line);
        rest.remove_prefix(cut);
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace quarnel::engine
