#pragma once
// What a script or a host does to a window without a screen: set a control to
// a value or send it a key, as a user's click or key press would. `quarnel
// run`, `quarnel fetch`, `quarnel window` and the C interface's report run all
// act through these.
#include <string>

namespace quarnel::forms {
class Form;
}

namespace quarnel::component {

// One --set CONTROL=VALUE or --key CONTROL=KEY, kept in the order given.
struct DriverAction {
    enum class Kind { Set, Key };
    Kind kind = Kind::Set;
    std::string control;
    std::string value;
};

// "CONTROL=VALUE" split at the first '='; a text without '=' is an error.
DriverAction parseAction(DriverAction::Kind kind, const std::string& text);

// Set on one control of a form: check box / option button 0 or 1; date picker
// YYYY-MM-DD; combo box exact entry text, "#N" (item data N) or "-1"; list box
// a comma-separated list of item data to tick (the rest unticked); list view
// the document identifier of the row to select; text box its text. For
// cboItem, "#N" without such an entry puts item N in as the item lookup window
// hands an item back. Bad values fail with a QuarnelError.
void applySet(forms::Form& form, const std::string& control, const std::string& value);

// "Enter", "Tab", "Esc", "F3" or a key code number, sent to the control as the
// platform delivers it (key down, key press, key up); control "form" sends it
// to the form's own key handlers.
void applyKey(forms::Form& form, const std::string& control, const std::string& key);
int keyCodeFromName(const std::string& key);  // QuarnelError for an unknown name

void apply(forms::Form& form, const DriverAction& action);

// One criterion of a report run as a host or a jobs file gives it:
// "CONTROL=VALUE" as --set takes it, or "key:CONTROL=KEY" as --key.
DriverAction parseCriterion(const std::string& text);

}  // namespace quarnel::component
