#pragma once
// Design properties of the windows that the control model does not carry:
// which button Esc presses, and the report heading's bold, centred font in
// the suite's heading colour.
#include "forms/form.h"

namespace quarnel::qt {

struct DesignStyle {
    bool bold = false;
    bool centred = false;
    bool heading = false;  // drawn in the suite's heading colour
};

DesignStyle designStyleOf(const forms::Control& control);

// The window's cancel button, which Esc presses; null when it has none.
forms::Control* cancelButtonOf(const forms::Form& form);

}  // namespace quarnel::qt
