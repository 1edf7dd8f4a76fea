// The flex grid: a table view over the grid's block of cells. The current
// cell, the selected block and the top row come from the model; a user's
// click moves the current cell there.
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "qt/cut_text_tips.h"
#include "qt/form_view.h"
#include "qt/grid_table_model.h"
#include "qt/twips.h"
#include "qt/view_kinds.h"

namespace quarnel::qt {

using forms::Change;
using forms::Control;

namespace {

// Width of a column the grid leaves at its default.
constexpr int kDefaultColumnTwips = 960;
// Rows read on each time the view is scrolled to the end of those read.
constexpr int kRowsPerScroll = 500;

class GridView : public ControlView {
public:
    GridView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        table_ = new QTableView(parent);
        const auto readMore = [this](forms::FlexGrid& grid) {
            fromUser("Scroll", [&] { grid.readMoreRows(kRowsPerScroll); });
        };
        model_ = new GridTableModel(c.grid(), readMore, table_);
        // Whoever fills the grid may leave the rows past the first screen to
        // this view, which reads them as the user scrolls down.
        c.grid().rowsReadAsScrolled = true;
        table_->setModel(model_);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The model decides what is selected; the user moves the current cell.
        table_->setSelectionMode(QAbstractItemView::NoSelection);
        table_->setTabKeyNavigation(false);
        table_->setWordWrap(false);
        addCutTextTips(*table_);
        table_->verticalHeader()->hide();
        // Fixed row heights keep scrolling through a million rows cheap.
        table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
        table_->horizontalHeader()->setHighlightSections(false);
        table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, table_,
                         [this](const QModelIndex& current) { moveCurrent(current); });
        QObject::connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, table_, [this] { noteTopRow(); });
        QObject::connect(table_, &QTableView::doubleClicked, table_, [this] { raiseDblClick(); });
        setWidget(table_);
    }
    ~GridView() override { control().grid().rowsReadAsScrolled = false; }

protected:
    void applyContent(Change what) override {
        if (what != Change::Grid) return;
        model_->reload();
        const auto& grid = control().grid();
        for (int c = 0; c < grid.cols; ++c) {
            const int twips = c < static_cast<int>(grid.colWidths.size()) ? grid.colWidths[static_cast<std::size_t>(c)] : -1;
            table_->setColumnHidden(c, twips == 0);
            if (twips != 0) table_->setColumnWidth(c, twipsToPixels(twips > 0 ? twips : kDefaultColumnTwips, dpi()));
        }
        applyCursor();
    }

private:
    QModelIndex indexAt(int gridRow, int col) const { return model_->index(model_->modelRow(gridRow), col); }

    void applyCursor() {
        const auto& grid = control().grid();
        QItemSelectionModel* selection = table_->selectionModel();
        selection->setCurrentIndex(indexAt(grid.row, grid.col), QItemSelectionModel::NoUpdate);
        const QModelIndex first = indexAt(std::min(grid.row, grid.rowSel), std::min(grid.col, grid.colSel));
        const QModelIndex last = indexAt(std::max(grid.row, grid.rowSel), std::max(grid.col, grid.colSel));
        if (first.isValid() && last.isValid()) selection->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
        else selection->clearSelection();
        const QModelIndex top = indexAt(grid.topRow, 0);
        if (top.isValid()) table_->scrollTo(top, QAbstractItemView::PositionAtTop);
    }

    void moveCurrent(const QModelIndex& current) {
        if (!current.isValid()) return;
        const bool moved = fromUser("RowColChange", [&] {
            auto& grid = control().grid();
            grid.setRow(model_->gridRow(current.row()));
            grid.setCol(current.column());
        });
        if (moved) {
            FormView::Echo echo(form());
            applyCursor();
        }
    }

    void noteTopRow() {
        fromUser("Scroll", [&] { control().grid().topRow = model_->gridRow(std::max(0, table_->rowAt(0))); });
    }

    QTableView* table_;
    GridTableModel* model_;
};

}  // namespace

std::unique_ptr<ControlView> makeGridView(Control& c, FormView& f, QWidget* parent) {
    return std::make_unique<GridView>(c, f, parent);
}

}  // namespace quarnel::qt
