// The date picker: a date edit with a calendar pop-up, shown in the short date
// pattern of the settings (dd/MM/yyyy).
#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "common/settings.h"
#include "qt/form_view.h"
#include "qt/qt_text.h"
#include "qt/view_kinds.h"

namespace quarnel::qt {

using forms::Change;
using forms::Control;

namespace {

// Qt's date edit opens its calendar only for a mouse press on its arrow; the
// keys users of date pickers know (F4, Alt+Down) press that arrow here.
class PickerEdit : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

    void openCalendar() {
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QPoint arrow =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
        QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        mousePressEvent(&press);
    }
};

bool opensCalendar(const QKeyEvent& event) {
    const auto mods = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
           (event.key() == Qt::Key_Down && mods == Qt::AltModifier);
}

class DateView : public ControlView {
public:
    DateView(Control& c, FormView& f, QWidget* parent) : ControlView(c, f) {
        edit_ = new PickerEdit(parent);
        edit_->setCalendarPopup(true);
        edit_->setDisplayFormat(qtext(settings().shortDatePattern));
        QObject::connect(edit_, &QDateEdit::dateChanged, edit_, [this](QDate date) {
            fromUser("Change", [&] { control().setDate(DateTime{date.year(), date.month(), date.day()}); });
        });
        setWidget(edit_);
    }

    bool takeKey(const QKeyEvent& event) override {
        if (!opensCalendar(event)) return false;
        edit_->openCalendar();
        return true;
    }

protected:
    // Wide enough for the whole date and the calendar's arrow.
    int textWidth() const override { return edit_->sizeHint().width(); }
    void applyContent(Change what) override {
        if (what != Change::Date) return;
        const DateTime& d = control().date();
        const QDate date(d.year, d.month, d.day);
        if (date.isValid() && edit_->date() != date) edit_->setDate(date);
    }

private:
    PickerEdit* edit_;
};

}  // namespace

std::unique_ptr<ControlView> makeDateView(Control& c, FormView& f, QWidget* parent) {
    return std::make_unique<DateView>(c, f, parent);
}

}  // namespace quarnel::qt
