/*
 * Puts the forms host interface on screen with Qt. views_ is a stack of the open modal FormViews.
 * showModal pushes one for the length of its exec loop, activeView reads the top as the parent for
 * new boxes and windows, and viewOf searches the stack. That way unloading, focus and change
 * notices reach a form's window only while it is shown. findTopLevelWindow hands out numeric
 * handles kept in windows_ as guarded pointers, and destroyWindow looks them up.
 */
#include "qt/qt_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "qt/application_scope.h"
#include "qt/form_view.h"
#include "qt/qt_text.h"

namespace quarnel::qt {

using forms::MsgButtons;
using forms::MsgIcon;

namespace {

// The platform's answers: OK 1, Cancel 2, Yes 6, No 7.
int answerOf(int button) {
    switch (button) {
        case QMessageBox::Ok: return 1;
        case QMessageBox::Cancel: return 2;
        case QMessageBox::Yes: return 6;
        case QMessageBox::No: return 7;
        // Any other returned button value is answered as Cancel (2).
        default: return 2;
    }
}

QMessageBox::Icon iconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

}  // namespace

FormView* QtHost::viewOf(const forms::Form& form) const {
    for (FormView* view : views_)
        if (&view->form() == &form) return view;
    return nullptr;
}

int QtHost::messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) {
    ApplicationScope app;
    // A message without a title of its own carries the application's title.
    const QString caption = title.empty() ? QApplication::applicationDisplayName() : qtext(title);
    QMessageBox box(iconOf(icon), caption, qtext(text), buttonsOf(buttons), activeView());
    return answerOf(box.exec());
}

// A Tab key press is processed after the handler that sent it has returned,
// from wherever the focus is then.
void QtHost::sendTab() {
    // The zero-delay timer is tied to the view, so the focus move is dropped if the view is
    // destroyed before the event loop runs it.
    if (FormView* view = activeView()) QTimer::singleShot(0, view, [view] { view->moveFocus(true); });
}

void QtHost::showModal(forms::Form& form) {
    ApplicationScope app;
    FormView view(form, activeView());
    views_.push_back(&view);
    // Pop removes the view from views_ however the function leaves, including the early return for
    // a form that did not load and an exception from exec. It is declared after view, so the stack
    // never keeps a pointer to the destroyed local view.
    struct Pop {
        std::vector<FormView*>& views;
        ~Pop() { views.pop_back(); }
    } pop{views_};
    if (!form.loaded()) return;
    if (onShown) {
        // Deferred until exec's loop is running, so the window is on screen. The form is checked
        // again because it may have been unloaded meanwhile.
        QTimer::singleShot(0, &view, [this, &view] {
            if (!view.form().loaded() || !onShown) return;
            view.userAction(nullptr, "Shown", [&] { onShown(view.form(), view); });
        });
    }
    view.exec();
}

void QtHost::formUnloaded(forms::Form& form) {
    if (FormView* view = viewOf(form)) view->done(QDialog::Rejected);
}

void QtHost::setFocus(forms::Control& control) {
    if (FormView* view = viewOf(control.form())) view->apply(&control, forms::Change::Focus);
}

// The preview window is found by its exact title among the top-level windows,
// a shown one before a hidden one of the same title.
long QtHost::findTopLevelWindow(const std::string& title) {
    if (!QCoreApplication::instance()) return 0;
    const QString wanted = qtext(title);
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() != wanted) continue;
        if (widget->isVisible()) {
            found = widget;
            break;
        }
        if (!found) found = widget;
    }
    if (!found) return 0;
    // Sweeps out entries whose window has been deleted, and returns the existing handle if the
    // found window already has one, so repeated lookups give the same number.
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (it->second.isNull()) it = windows_.erase(it);
        else if (it->second == found) return it->first;
        else ++it;
    }
    windows_[nextHandle_] = found;
    return nextHandle_++;
}

void QtHost::doEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void QtHost::destroyWindow(long handle) {
    auto it = windows_.find(handle);
    if (it == windows_.end()) return;
    if (QWidget* widget = it->second) {
        widget->hide();
        widget->deleteLater();
    }
    windows_.erase(it);
}

void QtHost::changed(forms::Form& form, forms::Control* control, forms::Change what) {
    if (FormView* view = viewOf(form)) view->apply(control, what);
}

}  // namespace quarnel::qt
