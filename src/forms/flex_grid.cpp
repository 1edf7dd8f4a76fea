/*
 * Keeps a flex grid's cells in one row-major vector of strings, with row r and column c at
 * r*cols+c. The header format string supplies the fixed row's captions and the column widths. Rows
 * may be appended lazily from a source, and sorting first reads all of them. Sorting compares
 * cells as numbers or as case-blind UTF-8 text, and a memo of the last sort lets a repeated
 * request on unchanged cells skip the work. Free helpers read numbers and code points from UTF-8
 * text for the grid and its callers.
 */
#include "forms/flex_grid.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

#include "common/error.h"

namespace quarnel::forms {
namespace {

// A header section's width: the blanks in the format are what widen a column.
constexpr int kTwipsPerFormatChar = 90;

// An empty section gives -1, the same width resize gives new columns. Otherwise it is 90 twips per
// character, so a 10-character section is 900 twips.
int sectionWidth(const std::string& section) {
    return section.empty() ? -1 : static_cast<int>(charCount(section)) * kTwipsPerFormatChar;
}

// --- UTF-8 reading ---------------------------------------------------------

// Byte length of the sequence starting with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // Continuation bytes and lead bytes F8 to FF read as one-byte strays.
    return 1;
}

// Reads one code point at `pos` and advances. A malformed byte reads as a
// value above every code point, so the order stays total.
char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t len = sequenceLength(lead);
    // A stray byte, or a sequence cut short by the end of the text, consumes one byte only. For
    // example, a lone 0xC3 at the end reads as 0x110000 + 0xC3.
    if (len == 1 || pos + len > s.size()) {
        ++pos;
        return lead < 0x80 ? lead : 0x110000 + lead;
    }
    // Keeps the lead byte's payload bits: the mask is 0x1F for len 2, 0x0F for len 3 and 0x07 for
    // len 4.
    char32_t cp = lead & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        // A byte that is not a continuation ends the read after the lead alone, so the next read
        // starts at that byte.
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0x110000 + lead;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += len;
    return cp;
}

// Upper case of the letters a user is likely to type: ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic.
char32_t upper(char32_t c) {
    // ASCII letters move down 32; for example, 'a' 97 becomes 'A' 65.
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // Latin-1 small letters 0xE0 to 0xFE move down 32, skipping the division sign 0xF7. 0xFF maps
    // out of the block to 0x178.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // In these ranges of Latin Extended-A most pairs put the capital on the even code point,
        // and two ranges put it on the odd one. For example, 0x101 gives 0x100 and 0x13A gives
        // 0x139.
        const bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && (c & 1)) return c - 1;
        if (oddUpper && !(c & 1)) return c - 1;
        return c;
    }
    // Greek small letters move down 32. Final sigma 0x3C2 goes to capital sigma 0x3A3 rather than
    // to 0x3A2.
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    // Cyrillic 0x450 to 0x45F moves down 80, to 0x400 to 0x40F.
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

// --- numbers ---------------------------------------------------------------

// Length of the number (sign, digits, one point, exponent) at the start of s;
// 0 when s does not start with one.
std::size_t numberPrefixLength(std::string_view s) {
    // A point needs digits on at least one side: "5." and ".5" each give 2, while "." and "+" give
    // 0. An exponent counts only with a digit, so "2e" and "2e+" both give 1.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i;
}

// Reads a number already known to be well formed; out of range gives +-inf.
double readNumber(std::string_view s) {
    const bool negative = !s.empty() && s[0] == '-';
    // from_chars rejects a leading plus, so any sign is stripped here and applied at the end.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    double v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    (void)ptr;
    // An overflowing value such as "1e999" becomes infinity and then takes the sign.
    if (ec == std::errc::result_out_of_range) v = std::numeric_limits<double>::infinity();
    return negative ? -v : v;
}

// --- sort keys -------------------------------------------------------------

struct CellKey {
    bool numeric = false;
    double number = 0;
    std::string_view text;
};

CellKey genericKey(std::string_view cell) {
    CellKey k;
    // The key's text views the cell's own storage, so a key is only usable while that cell string
    // is untouched.
    k.text = trimBlanks(cell);
    if (auto n = numericValue(k.text)) {
        k.numeric = true;
        k.number = *n;
    }
    return k;
}

int compareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

int compareGeneric(const CellKey& a, const CellKey& b) {
    if (a.numeric && b.numeric) return compareNumbers(a.number, b.number);
    // Ascending order puts numbers before text, two numbers compare by value and two texts compare
    // case-blind. For example, "abc", "10", "9" sort as 9, 10, abc.
    if (a.numeric != b.numeric) return a.numeric ? -1 : 1;
    return compareNoCase(a.text, b.text);
}

bool descending(GridSort order) { return order == GridSort::GenericDescending || order == GridSort::NumericDescending; }
bool numericOnly(GridSort order) { return order == GridSort::NumericAscending || order == GridSort::NumericDescending; }

}  // namespace

// --- text helpers ------------------------------------------------------------


std::optional<double> numericValue(std::string_view text) {
    // The whole trimmed text must be one number: " 12 " gives 12, while "12a" and "" give nothing.
    text = trimBlanks(text);
    const std::size_t len = numberPrefixLength(text);
    if (len == 0 || len != text.size()) return std::nullopt;
    return readNumber(text);
}

double leadingNumber(std::string_view text) {
    // Blanks, tabs and line breaks are skipped wherever they stand ("1 2" is 12).
    std::string compact;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
        compact.push_back(ch);
        // Only the first 401 kept characters are looked at, which bounds the copy for very long
        // cells.
        if (compact.size() > 400) break;
    }
    const std::size_t len = numberPrefixLength(compact);
    // Text with no leading number gives 0: "abc" gives 0 and "3kg" gives 3.
    return len == 0 ? 0.0 : readNumber(std::string_view(compact).substr(0, len));
}

// Pairs of ASCII bytes are compared without decoding; otherwise one code point is read from each
// side. Order follows the upper-cased code point numbers, not any locale. A text that is a prefix
// of the other sorts first, so "ab" comes before "abc".
int compareNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        char32_t ua, ub;
        if (ca < 0x80 && cb < 0x80) {
            ua = upper(ca);
            ub = upper(cb);
            ++i, ++j;
        } else {
            ua = upper(nextCodePoint(a, i));
            ub = upper(nextCodePoint(b, j));
        }
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// Counts code points rather than bytes, so a well-formed sequence is not split; "é" is two bytes
// but one character. Asking for more characters than the text has returns the whole text.
std::string_view firstChars(std::string_view text, std::size_t chars) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < chars && pos < text.size(); ++n) nextCodePoint(text, pos);
    return text.substr(0, pos);
}

// Each malformed byte counts as one character.
std::size_t charCount(std::string_view text) {
    std::size_t pos = 0, n = 0;
    while (pos < text.size()) {
        nextCodePoint(text, pos);
        ++n;
    }
    return n;
}

// --- the grid ------------------------------------------------------------------

void FlexGrid::checkRow(int r) const {
    // Valid rows run from 0 to rows-1, fixed rows included; the same holds for columns in
    // checkCol.
    if (r < 0 || r >= rows) throw QuarnelError(kGridInvalidRow, "flexMaster", "Invalid Row value");
}

void FlexGrid::checkCol(int c) const {
    if (c < 0 || c >= cols) throw QuarnelError(kGridInvalidCol, "flexMaster", "Invalid Col value");
}

const std::string& FlexGrid::text(int r, int c) const {
    checkRow(r);
    checkCol(c);
    return at(r, c);
}

void FlexGrid::resize(int newRows, int newCols) {
    // Any pending row source is dropped, so rows not yet read are lost.
    source_.reset();
    newRows = std::max(newRows, 0);
    newCols = std::max(newCols, 0);
    const int oldCols = cols;
    // With the same column count, the row-major layout lets a plain resize keep or drop whole rows
    // at the end.
    if (newCols == cols) {
        cells.resize(static_cast<std::size_t>(newRows) * newCols);
    } else {
        // With a different column count, the surviving cells move into a new layout. New columns
        // get width -1 and General alignment.
        std::vector<std::string> next(static_cast<std::size_t>(newRows) * newCols);
        const int keepRows = std::min(rows, newRows), keepCols = std::min(cols, newCols);
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c)
                next[static_cast<std::size_t>(r) * newCols + c] = std::move(cells[static_cast<std::size_t>(r) * cols + c]);
        cells = std::move(next);
        colWidths.resize(static_cast<std::size_t>(newCols), -1);
        colAlignments.resize(static_cast<std::size_t>(newCols), GridAlign::General);
    }
    rows = newRows;
    cols = newCols;
    touch();
    // New columns in a grid with a fixed row take their caption and width from the format. For
    // example, growing from 2 to 5 columns with a 5-section format fills captions 2 to 4.
    if (newCols > oldCols && rows > 0 && fixedRows > 0) {
        const auto sections = formatSections();
        for (int c = oldCols; c < newCols && c < static_cast<int>(sections.size()); ++c) {
            cells[static_cast<std::size_t>(c)] = sections[static_cast<std::size_t>(c)];
            colWidths[static_cast<std::size_t>(c)] = sectionWidth(sections[static_cast<std::size_t>(c)]);
        }
    }
    // The cursor, selection end and top row are pulled back inside the new size; with no rows or
    // columns they become 0.
    row = std::min(row, std::max(rows - 1, 0));
    rowSel = std::min(rowSel, std::max(rows - 1, 0));
    topRow = std::min(topRow, std::max(rows - 1, 0));
    col = std::min(col, std::max(cols - 1, 0));
    colSel = std::min(colSel, std::max(cols - 1, 0));
}

void FlexGrid::clear() {
    // The size stays the same: every cell is emptied and the row source is dropped.
    source_.reset();
    for (auto& c : cells) c.clear();
    touch();
}

std::vector<std::string> FlexGrid::formatSections() const {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        // Splits on every "|" and keeps empty pieces: "|A|B" gives "", "A" and "B", and an empty
        // format gives one empty section.
        const auto bar = formatString.find('|', start);
        out.push_back(formatString.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

void FlexGrid::setFormatString(std::string format) {
    formatString = std::move(format);
    const auto sections = formatSections();
    // Only columns present in both the grid and the format are updated. Captions go into row 0
    // only when a fixed row exists, but widths change either way. The stored format also serves
    // resize for columns added later.
    for (int c = 0; c < cols && c < static_cast<int>(sections.size()); ++c) {
        const auto& s = sections[static_cast<std::size_t>(c)];
        if (rows > 0 && fixedRows > 0) cells[static_cast<std::size_t>(c)] = s;
        colWidths[static_cast<std::size_t>(c)] = sectionWidth(s);
    }
}

void FlexGrid::setColWidth(int c, int twips) {
    checkCol(c);
    // A later setFormatString or a resize that adds columns overwrites widths set here.
    colWidths[static_cast<std::size_t>(c)] = twips;
}

void FlexGrid::alignAllColumns(GridAlign align) { std::fill(colAlignments.begin(), colAlignments.end(), align); }

void FlexGrid::setRow(int r) {
    checkRow(r);
    // Moving the cursor collapses the selection onto the new row; setCol does the same for
    // columns.
    row = rowSel = r;
}

void FlexGrid::setCol(int c) {
    checkCol(c);
    col = colSel = c;
}

void FlexGrid::select(int r1, int c1, int r2, int c2) {
    // All four ends are checked before any is stored, so a bad argument leaves the selection as it
    // was.
    checkRow(r1);
    checkRow(r2);
    checkCol(c1);
    checkCol(c2);
    row = r1, col = c1, rowSel = r2, colSel = c2;
}

// With no columns, cols-1 is -1 and the column check fails.
void FlexGrid::selectRowAcross(int r) { select(r, 0, r, cols - 1); }

void FlexGrid::pasteBlock(std::vector<std::string> values) {
    // Fills the selected block row by row from its top-left corner, whichever way it was selected.
    // Values beyond the block are ignored, and cells with no value keep their text. In a block 3
    // wide, the fourth value goes to the second row's first column.
    const int r1 = std::min(row, rowSel), r2 = std::max(row, rowSel);
    const int c1 = std::min(col, colSel), c2 = std::max(col, colSel);
    const std::size_t width = static_cast<std::size_t>(c2 - c1 + 1);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const int r = r1 + static_cast<int>(k / width);
        if (r > r2) break;
        const int c = c1 + static_cast<int>(k % width);
        cells[static_cast<std::size_t>(r) * cols + c] = std::move(values[k]);
    }
    touch();
}

int FlexGrid::readMoreRows(int count) {
    // Appends up to count rows to the end of cells. A source that returns fewer rows than asked
    // counts as exhausted and is dropped, so later calls return 0.
    if (!source_ || count <= 0) return 0;
    assert(rows >= fixedRows && cells.size() == static_cast<std::size_t>(rows) * cols);
    const std::size_t before = cells.size();
    int got = 0;
    try {
        got = source_->readRows(count, cells);
    } catch (...) {
        cells.resize(before);  // a part-read row never shows
        // The source goes too, so a failed read is not retried.
        source_.reset();
        throw;
    }
    assert(got >= 0 && got <= count && cells.size() == before + static_cast<std::size_t>(got) * cols);
    if (got < count) source_.reset();
    rows += got;
    if (got > 0) touch();
    return got;
}

void FlexGrid::readAllRows() {
    // Blocks, so that the cells grow geometrically rather than a row at a time.
    constexpr int kBlock = 4096;
    while (source_) readMoreRows(kBlock);
}

bool FlexGrid::memoHolds(int from, int to, GridSort order) const {
    // The memo holds only when the version is unchanged, the request is the same, the shape is the
    // same and the cell storage was not replaced.
    const SortMemo& m = sortMemo_;
    return m.version == version_ && m.from == from && m.to == to && m.order == order && m.rows == rows &&
           m.cols == cols && m.data == cells.data();
}

// Returns true only when rows were actually reordered. Rows from fixedRows down are sorted, and
// fixed rows stay in place.
bool FlexGrid::sortRows(int from, int to, GridSort order) {
    readAllRows();
    checkCol(from);
    checkCol(to);
    // A column range given in either order means the same range.
    if (from > to) std::swap(from, to);
    if (memoHolds(from, to, order)) return false;

    const int first = std::clamp(fixedRows, 0, rows);
    const std::size_t n = static_cast<std::size_t>(rows - first);
    const std::size_t width = static_cast<std::size_t>(to - from + 1);
    const bool down = descending(order);
    auto keyOf = [&](std::size_t i, std::size_t w) {
        const std::string& cell = cells[(first + i) * cols + from + w];
        // Numeric orders read each cell's leading number, with text giving 0, and treat every cell
        // as numeric. Generic orders use numericValue, so "3kg" sorts as text.
        if (!numericOnly(order)) return genericKey(cell);
        return CellKey{true, leadingNumber(cell), {}};
    };
    // Negative when row a goes before row b in the requested order.
    auto compareRows = [&](const CellKey* a, const CellKey* b) {
        for (std::size_t w = 0; w < width; ++w) {
            const int c = compareGeneric(a[w], b[w]);
            // Descending flips each column's result, so under the generic order text comes before
            // numbers.
            if (c != 0) return down ? -c : c;
        }
        return 0;
    };

    // One pass, stopping at the first row out of order: a grid that already
    // holds the order costs no sort.
    bool ordered = true;
    {
        std::vector<CellKey> previous(width), current(width);
        for (std::size_t i = 0; i < n && ordered; ++i) {
            for (std::size_t w = 0; w < width; ++w) current[w] = keyOf(i, w);
            ordered = i == 0 || compareRows(current.data(), previous.data()) >= 0;
            // The swap makes this row's keys the previous ones for the next row without copying.
            std::swap(previous, current);
        }
    }
    if (!ordered) {
        // Each cell's key is built once up front rather than inside every comparison.
        std::vector<CellKey> keys(n * width);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t w = 0; w < width; ++w) keys[i * width + w] = keyOf(i, w);
        auto less = [&](std::size_t a, std::size_t b) { return compareRows(&keys[a * width], &keys[b * width]) < 0; };
        std::vector<std::size_t> perm(n);
        std::iota(perm.begin(), perm.end(), std::size_t{0});
        // stable_sort over row indexes keeps rows with equal keys in their current order. Whole
        // rows then move into the new vector in one pass.
        std::stable_sort(perm.begin(), perm.end(), less);
        std::vector<std::string> next(cells.size());
        const std::size_t stride = static_cast<std::size_t>(cols);
        // Fixed rows move across in place.
        for (std::size_t i = 0; i < static_cast<std::size_t>(first) * stride; ++i) next[i] = std::move(cells[i]);
        for (std::size_t i = 0; i < n; ++i) {
            std::string* src = &cells[(first + perm[i]) * stride];
            std::string* dst = &next[(first + i) * stride];
            for (std::size_t c = 0; c < stride; ++c) dst[c] = std::move(src[c]);
        }
        cells = std::move(next);
        touch();
    }
    // The memo is written even when the rows were already in order, so the same request next time
    // returns false at once.
    sortMemo_ = {from, to, order, version_, rows, cols, cells.data()};
    return !ordered;
}

}  // namespace quarnel::forms
