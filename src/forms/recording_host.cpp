/*
 * Implements RecordingHost, where each UiHost call appends to public lists that a test or driver
 * inspects. A stack of modal forms decides which form is active for sendTab(). A list of titled
 * windows, with handles counting up from 1000, stands in for top-level windows.
 */
#include "forms/recording_host.h"

#include <algorithm>

#include "forms/form.h"

namespace quarnel::forms {

std::string_view iconName(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information: return "information";
        case MsgIcon::Critical: return "critical";
        case MsgIcon::Exclamation: return "exclamation";
        case MsgIcon::Question: return "question";
        case MsgIcon::None: break;
    }
    return "none";
}

int RecordingHost::messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) {
    // The preset answer is returned whatever buttons were asked for.
    messages.push_back({text, title, icon, buttons});
    return messageBoxAnswer;
}

void RecordingHost::sendTab() {
    ++tabsSent;
    Form* f = activeForm();
    if (!f) return;
    // The focus moves only when some control can take it; focusMoves also gets entries from
    // setFocus.
    if (Control* next = f->nextInTabOrder(f->focus())) {
        f->noteFocus(next);
        focusMoves.push_back(next->name());
    }
}

void RecordingHost::showModal(Form& form) {
    modalShown.push_back(form.name());
    modalStack_.push_back(&form);
    // The callback runs while this form is on top of the stack; afterwards the form's entry is
    // removed and pushed back on top if the form is still loaded, so it becomes the active form
    // even if the callback showed others.
    if (onShowModal) onShowModal(form);
    auto it = std::find(modalStack_.begin(), modalStack_.end(), &form);
    if (it != modalStack_.end()) modalStack_.erase(it);
    // A form left loaded stays "shown" for a driver: keep it reachable as active.
    if (form.loaded()) modalStack_.push_back(&form);
}

void RecordingHost::formUnloaded(Form& form) {
    unloaded.push_back(form.name());
    // Every entry for the form is removed, not just the top one.
    modalStack_.erase(std::remove(modalStack_.begin(), modalStack_.end(), &form), modalStack_.end());
}

void RecordingHost::setFocus(Control& control) { focusMoves.push_back(control.name()); }

long RecordingHost::openWindow(const std::string& title) {
    windows_.push_back({nextHandle_, title});
    // Handles only increase and are never reused.
    return nextHandle_++;
}

bool RecordingHost::windowOpen(const std::string& title) const {
    return std::any_of(windows_.begin(), windows_.end(), [&](const Window& w) { return w.title == title; });
}

long RecordingHost::findTopLevelWindow(const std::string& title) {
    // The first window with a matching title wins; 0 means none.
    for (const auto& w : windows_)
        if (w.title == title) return w.handle;
    return 0;
}

void RecordingHost::doEvents() { ++doEventsCalls; }

void RecordingHost::destroyWindow(long handle) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.handle == handle; });
    // An unknown handle is ignored.
    if (it == windows_.end()) return;
    destroyedWindows.push_back(it->title);
    windows_.erase(it);
}

void RecordingHost::changed(Form& form, Control* control, Change what) {
    // Only mouse-pointer changes are recorded.
    if (what != Change::MousePointer) return;
    if (control) {
        mousePointers.emplace_back(form.name() + "." + control->name(), control->mousePointer());
    } else {
        mousePointers.emplace_back(form.name(), form.mousePointer());
    }
}

}  // namespace quarnel::forms
