/*
 * Serves the grid's cells to Qt views, with model rows shifted past the fixed rows and the first
 * fixed row shown as the horizontal header. shownRows_ holds the row count the views have been
 * told: reload() resets it from the grid, while fetchMore() grows it only by announcing rows
 * appended below it. Cells are read from the grid on every data() call and bounds-checked against
 * the grid's current size.
 */
#include "qt/grid_table_model.h"

#include <algorithm>

#include "qt/qt_text.h"

namespace quarnel::qt {

using forms::GridAlign;

namespace {
Qt::Alignment alignmentOf(GridAlign align, const std::string& text) {
    switch (align) {
        case GridAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
        case GridAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case GridAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case GridAlign::General: break;
    }
    // General: numbers to the right, text to the left.
    return (forms::numericValue(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
}  // namespace

GridTableModel::GridTableModel(forms::FlexGrid& grid, RowReader readMore, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), readMore_(std::move(readMore)), shownRows_(gridDataRows()) {}

// The max guards a grid with more fixed rows than rows: rows 1 and fixedRows 2 gives 0, not -1.
int GridTableModel::gridDataRows() const { return std::max(0, grid_.rows - grid_.fixedRows); }

void GridTableModel::reload() {
    beginResetModel();
    shownRows_ = gridDataRows();
    endResetModel();
}

int GridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

bool GridTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && grid_.hasPendingRows();
}

void GridTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !grid_.hasPendingRows()) return;
    readMore_(grid_);
    // Only rows appended below those shown are news here; any other change
    // of the grid reaches the view through reload().
    const int now = gridDataRows();
    // A reader that fails or reads nothing leaves the count unchanged, so no rows are announced.
    if (now <= shownRows_) return;
    // Example: 500 rows shown, 1000 now, so rows 500 to 999 are announced as inserted.
    beginInsertRows({}, shownRows_, now - 1);
    shownRows_ = now;
    endInsertRows();
}

int GridTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.cols; }

// The grid may be resized before the view hears of it; cells outside it read
// as empty until then.
bool GridTableModel::inGrid(int row, int col) const {
    return row >= 0 && row < grid_.rows && col >= 0 && col < grid_.cols &&
           static_cast<std::size_t>(row) * static_cast<std::size_t>(grid_.cols) + col < grid_.cells.size();
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    const int row = gridRow(index.row());
    // The validity check comes first, so an invalid index never reaches the grid.
    if (!index.isValid() || !inGrid(row, index.column())) return {};
    const std::string& text = grid_.at(row, index.column());
    if (role == Qt::DisplayRole) return qtext(text);
    if (role == Qt::TextAlignmentRole) {
        const auto c = static_cast<std::size_t>(index.column());
        // Columns past the alignment list fall back to General.
        const GridAlign align = c < grid_.colAlignments.size() ? grid_.colAlignments[c] : GridAlign::General;
        return QVariant::fromValue(alignmentOf(align, text));
    }
    return {};
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only row 0 supplies headers, and only when there is at least one fixed row; vertical headers
    // are left empty.
    if (orientation != Qt::Horizontal || grid_.fixedRows < 1 || !inGrid(0, section)) return {};
    if (role == Qt::DisplayRole) return qtext(grid_.at(0, section));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

}  // namespace quarnel::qt
