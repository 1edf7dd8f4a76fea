/*
 * Shows the whole text of a tree, list or grid item as a tooltip when the item is cut off.
 * cutTextTip asks the view's delegate how wide the item wants to be and compares that with the
 * part of the item inside the viewport. CutTextTips answers tooltip events with that text, and
 * addCutTextTips installs it as the view's delegate.
 */
#include "qt/cut_text_tips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>

namespace quarnel::qt {

QString cutTextTip(const QAbstractItemView& view, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty() || !index.isValid()) return {};
    // The rectangle is clipped to the viewport, so an item scrolled partly out of sight counts as
    // cut even when its own cell would be wide enough.
    const QRect shown = view.visualRect(index).intersected(view.viewport()->rect());
    if (shown.isEmpty()) return {};  // out of sight: nothing to rest the mouse on
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : view.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.rect = view.visualRect(index);
    option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(16, 16);
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (!index.data(Qt::DecorationRole).isNull()) option.features |= QStyleOptionViewItem::HasDecoration;
    const QSize needed = view.itemDelegateForIndex(index)->sizeHint(option, index);
    return needed.width() > shown.width() ? text : QString();
}

bool CutTextTips::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                            const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !view) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = cutTextTip(*view, index);
    // An item that fits hides any tooltip still showing. Returning true in both branches keeps the
    // base delegate's own tooltip handling out.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(event->globalPos(), tip, view->viewport(), view->visualRect(index));
    }
    return true;
}

// The delegate is parented to the view, so Qt deletes it along with the view.
void addCutTextTips(QAbstractItemView& view) { view.setItemDelegate(new CutTextTips(&view)); }

}  // namespace quarnel::qt
