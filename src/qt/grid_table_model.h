#pragma once
// A flex grid's block of cells as a Qt table model: the fixed row is the
// header, the other rows are read straight from the block (no copy, no
// per-cell objects), so a million rows cost nothing beyond the grid itself.
// Rows the grid has still to read come in as the view asks for them
// (canFetchMore/fetchMore), a block at a time, when it is scrolled to the end.
#include <QAbstractTableModel>

#include <functional>

#include "forms/flex_grid.h"

namespace quarnel::qt {

class GridTableModel : public QAbstractTableModel {
public:
    // readMore reads the grid's next rows (readMoreRows), reporting a failure
    // to the user rather than letting it escape into the view.
    using RowReader = std::function<void(forms::FlexGrid&)>;
    GridTableModel(forms::FlexGrid& grid, RowReader readMore, QObject* parent);

    // The grid was rewritten: views read it again.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Grid row of a model row, and back.
    int gridRow(int modelRow) const { return modelRow + grid_.fixedRows; }
    int modelRow(int gridRow) const { return gridRow - grid_.fixedRows; }

private:
    bool inGrid(int row, int col) const;
    int gridDataRows() const;

    forms::FlexGrid& grid_;
    RowReader readMore_;
    int shownRows_ = 0;  // the rows the views know of; the grid may hold more before they hear of it
};

}  // namespace quarnel::qt
