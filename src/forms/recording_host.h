#pragma once
// A UiHost without a screen: it records what the windows asked for, answers
// message boxes with a preset button, moves the focus along the model's tab
// order for a Tab key press, and keeps a list of open top-level windows so the
// report engine's preview can be found and destroyed by title.
#include <functional>
#include <string>
#include <vector>

#include "forms/ui_host.h"

namespace quarnel::forms {

struct RecordedMessage {
    std::string text;
    std::string title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

std::string_view iconName(MsgIcon icon);  // "information", "critical", "exclamation", "question", "none"

class RecordingHost : public UiHost {
public:
    int messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override;
    void sendTab() override;
    void showModal(Form& form) override;
    void formUnloaded(Form& form) override;
    void setFocus(Control& control) override;
    long findTopLevelWindow(const std::string& title) override;
    void doEvents() override;
    void destroyWindow(long handle) override;
    void changed(Form& form, Control* control, Change what) override;

    // A top-level window that is not a model form (the engine's preview).
    long openWindow(const std::string& title);
    bool windowOpen(const std::string& title) const;

    // Called inside showModal, with the form on top of the modal stack; when
    // it returns and the form is still loaded, showModal returns too (the form
    // stays loaded, as a headless driver wants it).
    std::function<void(Form&)> onShowModal;
    int messageBoxAnswer = 1;
    // Set to have the windows behave as in front of a person (reading ahead).
    bool attendedWindows = false;
    bool attended() const override { return attendedWindows; }

    std::vector<RecordedMessage> messages;
    std::vector<std::string> focusMoves;     // control names, in order
    int tabsSent = 0;
    int doEventsCalls = 0;
    std::vector<std::string> destroyedWindows;
    std::vector<std::string> modalShown;     // form names
    std::vector<std::string> unloaded;       // form names
    std::vector<std::pair<std::string, int>> mousePointers;  // ("form" or "form.control", pointer)

    Form* activeForm() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }

private:
    std::vector<Form*> modalStack_;
    struct Window {
        long handle;
        std::string title;
    };
    std::vector<Window> windows_;
    long nextHandle_ = 1000;
};

}  // namespace quarnel::forms
