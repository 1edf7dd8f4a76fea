#pragma once
// A window model on screen: a dialog holding one view per control, placed by
// the model's twips, coloured with the suite's colours. Keys reach the model's
// key handlers (key down, key press, key up, and the form's key preview); Tab
// moves along the model's tab order; Esc presses the window's cancel button;
// the close box unloads the window.
#include <QDialog>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "forms/form.h"
#include "qt/control_view.h"

namespace quarnel::qt {

class FormView : public QDialog {
    Q_OBJECT
public:
    FormView(forms::Form& form, QWidget* parent);
    ~FormView() override;

    forms::Form& form() const { return form_; }
    double dpi() const { return dpi_; }
    ControlView* viewOf(const forms::Control& control) const;

    // Shows a change of the model (control null: the form itself).
    void apply(forms::Control* control, forms::Change what);

    // A control's design place in pixels, in its container's widget, after
    // the window's growth beyond its design size.
    QRect placeOf(const forms::Control& control) const;

    // While an Echo lives the widgets show the model, and their signals are
    // not taken for a user's action.
    class Echo {
    public:
        explicit Echo(FormView& view) : view_(view) { ++view_.echoDepth_; }
        ~Echo() { --view_.echoDepth_; }
        Echo(const Echo&) = delete;
        Echo& operator=(const Echo&) = delete;

    private:
        FormView& view_;
    };
    bool echoing() const { return echoDepth_ > 0; }

    // Runs a user's action against the model (unless echoing: then false).
    // An error that escapes the model's own handlers is reported through the
    // error routine under "<control>_<event>", never thrown into Qt.
    bool userAction(const forms::Control* control, std::string_view event, const std::function<void()>& action);

    // Focus: the model's focus and the widget's, kept together.
    void focusControl(forms::Control& control);
    void moveFocus(bool forward);
    void focusAfter(const forms::Control& label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    void placeAgain(bool stretchedOnly);
    void restorePlace();
    void savePlace();
    void applyForm(forms::Change what);
    void setBusy(bool busy);
    void scheduleTabChain();
    void applyTabChain();
    void pressCancel();
    forms::Control* previousInTabOrder(const forms::Control* from) const;
    bool keyPress(ControlView& view, const QKeyEvent& event);
    void keyRelease(ControlView& view, const QKeyEvent& event);
    void noteQtFocus(QWidget* now);
    ControlView* viewOfWidget(const QObject* object) const;

    forms::Form& form_;
    double dpi_;
    QWidget* client_;
    std::vector<std::unique_ptr<ControlView>> views_;
    std::unordered_map<const forms::Control*, ControlView*> byControl_;
    std::unordered_map<const QObject*, ControlView*> byWidget_;
    int echoDepth_ = 0;
    bool busy_ = false;
    bool tabChainPending_ = false;
    QSize designSize_;
    QSize growth_;  // beyond the design size
    bool placeRestored_ = false;
};

}  // namespace quarnel::qt
