#pragma once
// A flex grid's block of cells as a Qt table model: the fixed row is the
// header, the other rows are read straight from the block (no copy, no
// per-cell objects), so a million rows cost nothing beyond the grid itself.
#include <QAbstractTableModel>

#include "forms/flex_grid.h"

namespace quarnel::qt {

class GridTableModel : public QAbstractTableModel {
public:
    GridTableModel(const forms::FlexGrid& grid, QObject* parent);

    // The grid was rewritten: views read it again.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Grid row of a model row, and back.
    int gridRow(int modelRow) const { return modelRow + grid_.fixedRows; }
    int modelRow(int gridRow) const { return gridRow - grid_.fixedRows; }

private:
    bool inGrid(int row, int col) const;
    const forms::FlexGrid& grid_;
};

}  // namespace quarnel::qt
