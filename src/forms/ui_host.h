#pragma once
// Everything a window model asks of the world outside it: message boxes, the
// Tab key press, modal showing, unloading, focus, and the preview window the
// report engine opens. The Qt windows implement it; tests and the headless
// drivers use RecordingHost.
#include <string>

namespace quarnel::forms {

class Form;
class Control;

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

// What changed in a form or one of its controls; the Qt binding repaints from it.
enum class Change {
    Visible, Enabled, Caption, Geometry, TabIndex, Value, Entries, Text, Date,
    Nodes, Columns, Rows, Grid, MousePointer, Focus, Loaded
};

inline constexpr int kMousePointerDefault = 0;
inline constexpr int kMousePointerHourglass = 11;

class UiHost {
public:
    virtual ~UiHost() = default;

    // Shows a message and returns the button pressed (1 = OK). An empty title
    // means the application's own title.
    virtual int messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                           MsgButtons buttons = MsgButtons::Ok) = 0;
    // Sends one Tab key press to the active window, without waiting.
    virtual void sendTab() = 0;
    // Shows a loaded form modally; returns when it unloads (a headless host may
    // return at once and leave the form loaded for a driver to act on).
    virtual void showModal(Form& form) = 0;
    virtual void formUnloaded(Form& form) = 0;
    virtual void setFocus(Control& control) = 0;

    // The report engine's preview window, found by its exact title.
    virtual long findTopLevelWindow(const std::string& title) = 0;  // 0: none
    virtual void doEvents() = 0;
    virtual void destroyWindow(long handle) = 0;

    // Whether a person looks at the windows: someone who takes a while to
    // pick a report, while a window reads ahead the lists they may want. A
    // driver acting at once wants nothing read ahead: a list is read when it
    // is first used, and a run that never uses it never reads it.
    virtual bool attended() const { return false; }

    // Model change notification; the default does nothing.
    virtual void changed(Form& /*form*/, Control* /*control, null = the form*/, Change /*what*/) {}
};

}  // namespace quarnel::forms
