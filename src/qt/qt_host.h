#pragma once
// The outward interface of the window models on screen: message boxes, the
// Tab key press, modal windows, unloading, focus, and finding and destroying
// the report preview window by its title.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "forms/ui_host.h"

namespace quarnel::qt {

class FormView;

class QtHost : public forms::UiHost {
public:
    int messageBox(const std::string& text, const std::string& title, forms::MsgIcon icon,
                   forms::MsgButtons buttons) override;
    void sendTab() override;
    void showModal(forms::Form& form) override;
    void formUnloaded(forms::Form& form) override;
    void setFocus(forms::Control& control) override;
    long findTopLevelWindow(const std::string& title) override;
    void doEvents() override;
    void destroyWindow(long handle) override;
    void changed(forms::Form& form, forms::Control* control, forms::Change what) override;
    bool attended() const override { return true; }

    // Called once a form's window is on screen, from inside its modal loop
    // (the demo host and the tests drive the window from here); an error it
    // lets out is reported as the form's "Form_Shown".
    std::function<void(forms::Form&, FormView&)> onShown;

    FormView* viewOf(const forms::Form& form) const;
    FormView* activeView() const { return views_.empty() ? nullptr : views_.back(); }

private:
    std::vector<FormView*> views_;  // the modal windows, innermost last
    std::map<long, QPointer<QWidget>> windows_;
    long nextHandle_ = 1;
};

}  // namespace quarnel::qt
