#pragma once
// Tooltips for the items of trees, lists and grids whose text does not fit
// the room they are shown in: resting the mouse on a cut item shows it whole.
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace quarnel::qt {

// The text of an item, when the view shows less than all of it; else empty.
QString cutTextTip(const QAbstractItemView& view, const QModelIndex& index);

class CutTextTips : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// Puts the tooltips on a view (it keeps drawing its items as before).
void addCutTextTips(QAbstractItemView& view);

}  // namespace quarnel::qt
