/*
 * Shows a forms::Form as a Qt dialog and keeps the two in step. build makes one ControlView per
 * control and indexes it by control and by widget. Model changes arrive at apply and are shown
 * inside Echo scopes, and userAction drops widget signals raised while echoing() holds. Keys from
 * controls that take them are filtered here to drive the model's tab order, Escape, key handlers
 * and Enter on buttons, and focus is mirrored both ways. The window grows only when some control
 * stretches, and its place is saved and restored under its object name.
 */
#include "qt/form_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <algorithm>

#include "entry/error_routine.h"
#include "qt/key_codes.h"
#include "qt/qt_text.h"
#include "qt/suite_palette.h"
#include "qt/twips.h"
#include "qt/window_design.h"
#include "qt/window_settings.h"

namespace quarnel::qt {

using forms::Change;
using forms::Control;
using forms::ControlKind;

namespace {

// The windows were designed for an 8.25 point face narrower than the sans
// serif faces found here; at 7.5 points (150 twips) their captions fit the
// design widths.
QFont windowFont(double dpi) {
    QFont font = QApplication::font();
    // The size is set in pixels from twips, so the text scales with the same dpi as the design
    // sizes.
    font.setPixelSize(twipsToPixels(150, dpi));
    return font;
}

// Labels, frames and picture boxes get no key filter, so their keys never reach keyPress.
bool takesKeys(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::PictureBox: return false;
        default: return true;
    }
}

}  // namespace

FormView::FormView(forms::Form& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      form_(form), dpi_(screenDpi()) {
    setObjectName(qtext(form.name()));
    setWindowTitle(qtext(form.caption()));
    if (auto colours = paintedColours(form)) setPalette(suitePalette(*colours, palette()));
    setAutoFillBackground(true);
    setFont(windowFont(dpi_));
    designSize_ = QSize(twipsToPixels(form.width(), dpi_), twipsToPixels(form.height(), dpi_));
    // A window whose controls follow its size may grow; the others keep
    // their design size.
    bool grows = false;
    // One stretching control is enough to make the window resizable; with none, setFixedSize pins
    // it and growth_ stays zero.
    for (const auto& control : form.controls()) grows = grows || stretchOf(*control).any();
    if (grows) {
        setMinimumSize(designSize_);
        resize(designSize_);
    } else {
        setFixedSize(designSize_);
    }
    // Every control widget hangs under client_, which follows the dialog's rect; deleting it in
    // the destructor removes them all at once.
    client_ = new QWidget(this);
    client_->setGeometry(rect());
    build();
    // Focus that Qt moves by itself, such as a mouse click, is fed back to the model through
    // noteQtFocus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { noteQtFocus(now); });
    setBusy(form.mousePointer() == forms::kMousePointerHourglass);
}

FormView::~FormView() {
    ++echoDepth_;  // widgets being torn down raise signals nobody acts on
    // This pops any override cursor the window still holds, so the application cursor is not left
    // as the hourglass.
    setBusy(false);
    delete client_;  // the control widgets go before their views
}

void FormView::build() {
    Echo echo(*this);
    for (const auto& control : form_.controls()) {
        QWidget* parent = client_;
        // Controls are built in the model's order, so a container must come before its children.
        // Otherwise viewOf finds no view and the child is placed on client_.
        if (const Control* container = control->container())
            if (ControlView* view = viewOf(*container)) parent = view->widget();
        auto view = makeControlView(*control, *this, parent);
        // Image lists and report engines get no view and are kept out of both maps.
        if (!view) continue;
        byControl_[control.get()] = view.get();
        byWidget_[view->widget()] = view.get();
        if (takesKeys(control->kind())) view->widget()->installEventFilter(this);
        // This runs inside build's Echo, so signals raised while setting the initial values are
        // dropped.
        view->applyAll();
        views_.push_back(std::move(view));
    }
    // Containers lie under the controls laid over them, so those stay in
    // reach of the mouse.
    for (const auto& view : views_) {
        const auto kind = view->control().kind();
        if (kind == ControlKind::Frame || kind == ControlKind::PictureBox) view->widget()->lower();
    }
    // Qt's focus chain is set once, after every widget exists.
    applyTabChain();
}

QRect FormView::placeOf(const Control& control) const {
    QRect rect = pixelRect(control, dpi_);
    if (const Stretch s = stretchOf(control); s.any()) {
        // For example, in a window grown 120 pixels wider, a control with width stretch 1 becomes
        // 120 pixels wider, and x stretch 0.5 moves it 60 pixels right. Fractions are truncated
        // toward zero.
        rect.translate(static_cast<int>(s.x * growth_.width()), static_cast<int>(s.y * growth_.height()));
        rect.setSize(rect.size() + QSize(static_cast<int>(s.width * growth_.width()),
                                         static_cast<int>(s.height * growth_.height())));
    }
    if (const Control* container = control.container())
        if (const ControlView* view = viewOf(*container)) rect = view->placeChild(control, rect);
    return rect;
}

// The controls that follow the window's size move with it (all of them when
// stretchedOnly is false).
void FormView::placeAgain(bool stretchedOnly) {
    Echo echo(*this);
    for (const auto& view : views_)
        if (!stretchedOnly || stretchOf(view->control()).any()) view->apply(Change::Geometry);
}

void FormView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    client_->setGeometry(rect());
    // Growth is measured from the design size and clamped at zero in each direction.
    const QSize growth = (size() - designSize_).expandedTo(QSize(0, 0));
    // When growth is unchanged, nothing is placed again.
    if (growth == growth_) return;
    growth_ = growth;
    placeAgain(true);
}

// Each window comes back at the size and place the user left it, on a
// screen that still shows it.

void FormView::restorePlace() {
    // The place is restored only once, on the first show. savePlace writes only after that, so a
    // window hidden before it was ever shown leaves the stored place alone.
    if (placeRestored_) return;
    placeRestored_ = true;
    QSettings settings = windowSettings();
    const QRect saved = settings.value(objectName() + "/geometry").toRect();
    if (!saved.isValid()) return;
    // A saved place whose centre is on no current screen is ignored, and the window keeps its
    // design place.
    const QScreen* screen = QGuiApplication::screenAt(saved.center());
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    QSize size = saved.size().expandedTo(minimumSize()).boundedTo(maximumSize()).boundedTo(room.size());
    QPoint at = saved.topLeft();
    // For example, a 900-pixel-wide saved window on a screen with 800 pixels of room is cut to 800
    // and put at the left edge. The std::max keeps clamp's upper bound no lower than its lower
    // bound when the window fills the room.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    resize(size);
    move(at);
}

void FormView::savePlace() {
    if (!placeRestored_) return;
    QSettings settings = windowSettings();
    settings.setValue(objectName() + "/geometry", QRect(pos(), size()));
}

void FormView::hideEvent(QHideEvent* event) {
    savePlace();
    QDialog::hideEvent(event);
}

ControlView* FormView::viewOf(const Control& control) const {
    auto it = byControl_.find(&control);
    return it == byControl_.end() ? nullptr : it->second;
}

ControlView* FormView::viewOfWidget(const QObject* object) const {
    // This walks up the parents, so a widget nested inside a control's widget maps to that
    // control; the search stops at the dialog.
    for (; object && object != this; object = object->parent()) {
        auto it = byWidget_.find(object);
        if (it != byWidget_.end()) return it->second;
    }
    return nullptr;
}

void FormView::apply(Control* control, Change what) {
    if (!control) {
        applyForm(what);
        return;
    }
    if (what == Change::TabIndex) {
        // Tab order changes are batched, so any number of them in one pass rebuild Qt's chain
        // once.
        scheduleTabChain();
        return;
    }
    ControlView* view = viewOf(*control);
    if (!view) return;
    // The widget is focused only when the change comes from the model. While echoing, focusControl
    // or noteQtFocus caused the change and handles Qt's focus itself.
    if (what == Change::Focus) {
        if (!echoing() && form_.focus() == control) view->widget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    Echo echo(*this);
    view->apply(what);
    // A list takes the room its neighbours leave below it: it is placed
    // again when one of them comes, goes or moves.
    if (what == Change::Visible || what == Change::Geometry) {
        for (const auto& other : views_) {
            const Control& c = other->control();
            if (&c != control && c.kind() == ControlKind::ListBox && c.container() == control->container())
                other->apply(Change::Geometry);
        }
    }
}

void FormView::applyForm(Change what) {
    switch (what) {
        case Change::Caption: setWindowTitle(qtext(form_.caption())); break;
        case Change::MousePointer: setBusy(form_.mousePointer() == forms::kMousePointerHourglass); break;
        case Change::Loaded:
            if (!form_.loaded()) {
                setBusy(false);
                // The cursor is released first, so an unloaded window does not leave the hourglass
                // behind; done then closes the dialog and ends a modal exec.
                done(QDialog::Rejected);
            }
            break;
        default: break;
    }
}

// The hourglass of a window at work is the application's busy cursor.
void FormView::setBusy(bool busy) {
    // Qt keeps override cursors on a stack; the flag keeps each push paired with exactly one
    // restore.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

bool FormView::userAction(const Control* control, std::string_view event, const std::function<void()>& action) {
    // Returning false tells the control view that the signal came from showing the model, so its
    // action is not run.
    if (echoing()) return false;
    try {
        action();
    } catch (...) {
        const std::string where = control ? control->name() : std::string("Form");
        // The error is reported under a name such as the control's name, an underscore and the
        // event, or Form_Unload for the window itself. It does not propagate into Qt's event loop.
        reportCurrentError(ErrorSite{form_.name(), where + "_" + std::string(event), ""});
    }
    // The result is true even when the action threw, because the action was taken and its error
    // has already been reported.
    return true;
}

// --- focus and tab order -----------------------------------------------------

void FormView::focusControl(Control& control) {
    {
        // The Echo keeps the focus change the model raises from being pushed back to Qt; the
        // widget is focused explicitly below.
        Echo echo(*this);
        form_.noteFocus(&control);
    }
    if (ControlView* view = viewOf(control)) view->widget()->setFocus(Qt::TabFocusReason);
}

Control* FormView::previousInTabOrder(const Control* from) const {
    std::vector<Control*> cycle;
    // The model only steps forward, so the cycle is collected by following nextInTabOrder until a
    // control repeats or none comes back. For example, A, B, C, A gives [A, B, C], and the control
    // before A is C.
    for (Control* c = form_.nextInTabOrder(nullptr); c && std::find(cycle.begin(), cycle.end(), c) == cycle.end();
         c = form_.nextInTabOrder(c))
        cycle.push_back(c);
    if (cycle.empty()) return nullptr;
    auto it = std::find(cycle.begin(), cycle.end(), from);
    // With no current focus, or a focus outside the cycle, focus also goes to the last control.
    if (it == cycle.end() || it == cycle.begin()) return cycle.back();
    return *(it - 1);
}

void FormView::moveFocus(bool forward) {
    const Control* from = form_.focus();
    Control* to = forward ? form_.nextInTabOrder(from) : previousInTabOrder(from);
    if (to) focusControl(*to);
}

void FormView::focusAfter(const Control& label) {
    if (Control* next = form_.nextInTabOrder(&label)) focusControl(*next);
}

void FormView::noteQtFocus(QWidget* now) {
    // Focus moving into other top-level windows, such as pop-ups or message boxes, is not noted in
    // the model.
    if (!now || now->window() != this) return;
    if (ControlView* view = viewOfWidget(now)) {
        Echo echo(*this);
        form_.noteFocus(&view->control());
    }
}

// Qt's own focus chain (mouse clicks aside, Qt uses it when the focused
// widget disappears) follows the model's tab order too.
void FormView::scheduleTabChain() {
    if (tabChainPending_) return;
    tabChainPending_ = true;
    // The zero-delay timer runs once control returns to the event loop; tabChainPending_ folds
    // further requests into that single run.
    QTimer::singleShot(0, this, [this] {
        tabChainPending_ = false;
        applyTabChain();
    });
}

void FormView::applyTabChain() {
    QWidget* previous = nullptr;
    for (Control* control : form_.tabOrder()) {
        ControlView* view = viewOf(*control);
        // Controls without a view, or whose widget takes no focus, are left out, so the chain
        // links only focusable widgets.
        if (!view || view->widget()->focusPolicy() == Qt::NoFocus) continue;
        if (previous) QWidget::setTabOrder(previous, view->widget());
        previous = view->widget();
    }
}

void FormView::showEvent(QShowEvent* event) {
    // The place is restored before the base class handles the show.
    restorePlace();
    QDialog::showEvent(event);
    Control* target = form_.focus();
    // When the model's focus is missing, hidden or disabled, the first control in tab order gets
    // focus instead.
    if (!target || !target->shown() || !target->enabled()) target = form_.nextInTabOrder(nullptr);
    if (target) focusControl(*target);
}

// --- keys --------------------------------------------------------------------

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (ControlView* view = viewOfWidget(watched)) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // A handled press stops here; a release is passed on to the widget after the model has
            // seen it.
            if (type == QEvent::KeyPress) return keyPress(*view, key);
            keyRelease(*view, key);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool FormView::keyPress(ControlView& view, const QKeyEvent& event) {
    Control& control = view.control();
    const int qtKey = event.key();
    const auto mods = event.modifiers() & ~Qt::KeypadModifier;
    // Tab and Shift+Tab follow the model's tab order, not Qt's. With Ctrl or Alt held, the key is
    // left for the widget.
    if ((qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        moveFocus(qtKey == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    }
    if (qtKey == Qt::Key_Escape && mods == Qt::NoModifier) {
        // Escape presses the cancel button, the same path reject takes.
        pressCancel();
        return true;
    }
    // Keys a widget handles itself, such as the date picker's F4, are taken before the model's
    // handlers see them.
    if (view.takeKey(event)) return true;

    const ModelKey key = modelKeyOf(event);
    bool swallowed = false;
    // A KeyDown handler may set the code to 0 to swallow the key, and a KeyPress handler may set
    // the character to 0. For example, a KeyDown that zeroes the code skips both KeyPress
    // handlers, and the widget never sees the key.
    userAction(&control, "KeyDown", [&] {
        int code = key.keyCode;
        if (code && control.onKeyDown) {
            control.onKeyDown(code, key.shift);
            swallowed = code == 0;
        }
        if (swallowed || !key.character) return;
        int ascii = key.character;
        if (control.onKeyPress) control.onKeyPress(ascii);
        if (ascii != 0 && form_.onKeyPress) form_.onKeyPress(ascii);
        swallowed = ascii == 0;
    });
    if (swallowed) return true;
    // Enter on a command button presses it.
    if (control.kind() == ControlKind::CommandButton && key.keyCode == forms::keys::Enter) {
        userAction(&control, "Click", [&] { control.click(); });
        return true;
    }
    return false;
}

void FormView::keyRelease(ControlView& view, const QKeyEvent& event) {
    // Auto-repeat releases are dropped, so a held key raises a single KeyUp when it is finally let
    // go.
    if (event.isAutoRepeat()) return;
    const ModelKey key = modelKeyOf(event);
    // Tab's release is not passed on, since its press moved focus and never reached KeyDown.
    if (!key.keyCode || key.keyCode == forms::keys::Tab) return;
    Control& control = view.control();
    userAction(&control, "KeyUp", [&] {
        int code = key.keyCode;
        if (control.onKeyUp) control.onKeyUp(code, key.shift);
        if (form_.onKeyUp) form_.onKeyUp(code, key.shift);
    });
}

void FormView::pressCancel() {
    Control* button = cancelButtonOf(form_);
    // Only a shown, enabled cancel button is pressed; otherwise Escape and reject do nothing.
    if (button && button->shown() && button->enabled()) userAction(button, "Click", [&] { button->click(); });
}

// --- closing -----------------------------------------------------------------

// The close box unloads the window; the dialog closes when the model says it
// has unloaded.
void FormView::closeEvent(QCloseEvent* event) {
    // The close is always ignored here. The dialog closes only when the model's Loaded change
    // reaches applyForm after its unload has run.
    event->ignore();
    if (form_.loaded()) userAction(nullptr, "Unload", [&] { form_.unload(); });
    else done(QDialog::Rejected);
}

// Qt's reject becomes a press of the cancel button instead of closing the dialog.
void FormView::reject() { pressCancel(); }

}  // namespace quarnel::qt
