// Combo boxes, list boxes with check boxes, and report-style list views.
#include <QComboBox>
#include <functional>
#include <algorithm>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>

#include "qt/cut_text_tips.h"
#include "qt/form_view.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "qt/view_kinds.h"

namespace quarnel::qt {

using forms::Change;
using forms::Control;

namespace {

// A combo box that says when it comes on screen.
class ComboBoxWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onShown;

protected:
    void showEvent(QShowEvent* event) override {
        QComboBox::showEvent(event);
        if (onShown) onShown();
    }
};

// A drop-down list of texts: the user chooses, nobody types. Entries still to
// come are read when the box first comes on screen, never while it is hidden:
// reading them waits for them, and a window may never show that box at all.
class ComboView : public ControlView {
public:
    ComboView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        auto* box = new ComboBoxWidget(parent);
        box_ = box;
        box_->setEditable(false);
        // activated is the user's choice only (mouse, arrows or typed letters).
        QObject::connect(box_, &QComboBox::activated, box_, [this](int index) {
            if (fromUser("Click", [&] { control().setListIndex(index); })) resync(Change::Value);
        });
        box->onShown = [this] {
            if (control().entriesPending()) resync(Change::Entries);
        };
        setWidget(box_);
    }

protected:
    void applyContent(Change what) override {
        if (filling_ || (what != Change::Entries && what != Change::Value)) return;
        if (control().entriesPending()) {
            if (!box_->isVisible()) return;
            // Filling raises a change for every entry; the box is filled once, after.
            filling_ = true;
            control().entries();
            filling_ = false;
            what = Change::Entries;
        }
        if (what == Change::Entries) {
            box_->clear();
            for (const auto& entry : control().entries()) box_->addItem(qtext(entry.text));
        }
        box_->setCurrentIndex(control().listIndex());
    }

private:
    QComboBox* box_;
    bool filling_ = false;
};

// Rows a check-box list shows where the controls below it leave room.
constexpr int kListRows = 10;
// Space kept between the list and a control below it.
constexpr int kGapTwips = 60;

// Each entry with a check box in front; ticking an entry selects it. The
// list grows down to about ten rows into the room its container leaves
// below it, so the user sees what it holds.
class ListBoxView : public ControlView {
public:
    ListBoxView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        list_ = new QListWidget(parent);
        list_->setUniformItemSizes(true);
        addCutTextTips(*list_);
        QObject::connect(list_, &QListWidget::itemChanged, list_, [this](QListWidgetItem* item) {
            const int row = list_->row(item);
            const bool ticked = item->checkState() == Qt::Checked;
            if (fromUser("ItemCheck", [&] { control().setSelected(row, ticked); })) resync(Change::Value);
        });
        QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int row) {
            fromUser("Click", [&] { control().setListIndex(row); });
        });
        setWidget(list_);
    }

protected:
    QRect placeOnScreen(QRect design) const override {
        const Control& me = control();
        const int myBottom = me.top() + me.height();
        const Control* container = me.container();
        int room = container ? container->height() : me.form().height();
        for (const auto& other : me.form().controls()) {
            const Control& o = *other;
            if (&o == &me || o.container() != container || !o.visible()) continue;
            const bool besideOrBelow = o.left() < me.left() + me.width() && o.left() + o.width() > me.left();
            if (besideOrBelow && o.top() >= myBottom) room = std::min(room, o.top());
        }
        const int roomPixels = twipsToPixels(room - kGapTwips - me.top(), dpi());
        const int row = list_->sizeHintForRow(0) > 0 ? list_->sizeHintForRow(0) : list_->fontMetrics().height() + 4;
        const int tenRows = kListRows * row + 2 * list_->frameWidth();
        design.setHeight(std::max(design.height(), std::min(tenRows, roomPixels)));
        return design;
    }

    void applyContent(Change what) override {
        if (what == Change::Entries) {
            list_->clear();
            for (const auto& entry : control().entries()) {
                auto* item = new QListWidgetItem(qtext(entry.text), list_);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            }
        }
        if (what != Change::Entries && what != Change::Value) return;
        const auto& entries = control().entries();
        for (int i = 0; i < list_->count() && i < static_cast<int>(entries.size()); ++i)
            list_->item(i)->setCheckState(entries[static_cast<std::size_t>(i)].selected ? Qt::Checked : Qt::Unchecked);
        list_->setCurrentRow(control().listIndex());
    }

private:
    QListWidget* list_;
};

// Column headers over rows of texts; a column of width 0 (the identifier) is
// kept but hidden.
class ListViewView : public ControlView {
public:
    ListViewView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        tree_ = new QTreeWidget(parent);
        tree_->setRootIsDecorated(false);
        tree_->setUniformRowHeights(true);
        tree_->setAllColumnsShowFocus(true);
        tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
        addCutTextTips(*tree_);
        QObject::connect(tree_, &QTreeWidget::currentItemChanged, tree_, [this](QTreeWidgetItem* item) {
            const int row = item ? tree_->indexOfTopLevelItem(item) : -1;
            fromUser("ItemClick", [&] { control().setSelectedRow(row); });
        });
        QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_, [this] { raiseDblClick(); });
        setWidget(tree_);
    }

protected:
    void applyContent(Change what) override {
        switch (what) {
            case Change::Columns: applyColumns(); break;
            case Change::Rows: applyRows(); break;
            case Change::Value: applySelection(); break;
            default: break;
        }
    }

private:
    void applyColumns() {
        const auto& columns = control().columns();
        tree_->setColumnCount(std::max<int>(1, static_cast<int>(columns.size())));
        QStringList headers;
        for (const auto& column : columns) headers << qtext(column.header);
        tree_->setHeaderLabels(headers);
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            const int width = columns[static_cast<std::size_t>(i)].width;
            tree_->setColumnHidden(i, width == 0);
            if (width > 0) tree_->setColumnWidth(i, twipsToPixels(width, dpi()));
        }
    }

    void applyRows() {
        tree_->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(control().rows().size()));
        for (const auto& row : control().rows()) {
            QStringList texts;
            for (const auto& cell : row) texts << qtext(cell);
            items << new QTreeWidgetItem(texts);
        }
        tree_->addTopLevelItems(items);
        // Columns as wide as what they hold (never narrower than designed).
        const auto& columns = control().columns();
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            const int designed = columns[static_cast<std::size_t>(i)].width;
            if (designed == 0) continue;
            tree_->resizeColumnToContents(i);
            tree_->setColumnWidth(i, std::max(tree_->columnWidth(i), twipsToPixels(designed, dpi())));
        }
        applySelection();
    }

    void applySelection() {
        const int row = control().selectedRow();
        tree_->setCurrentItem(row >= 0 ? tree_->topLevelItem(row) : nullptr);
        if (row < 0) tree_->clearSelection();
    }

    QTreeWidget* tree_;
};

}  // namespace

std::unique_ptr<ControlView> makeListView(Control& c, FormView& f, QWidget* parent) {
    using forms::ControlKind;
    switch (c.kind()) {
        case ControlKind::ComboBox: return std::make_unique<ComboView>(c, f, parent);
        case ControlKind::ListBox: return std::make_unique<ListBoxView>(c, f, parent);
        case ControlKind::ListView: return std::make_unique<ListViewView>(c, f, parent);
        default: return nullptr;
    }
}

}  // namespace quarnel::qt
