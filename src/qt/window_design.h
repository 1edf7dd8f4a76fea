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

// How a control follows the window when the user makes it larger than its
// design: the share of the extra width and height by which it moves (x, y)
// and grows (width, height). The window's design size is its smallest.
struct Stretch {
    double x = 0, y = 0, width = 0, height = 0;
    bool any() const { return x != 0 || y != 0 || width != 0 || height != 0; }
};

Stretch stretchOf(const forms::Control& control);

// The window's cancel button, which Esc presses; null when it has none.
forms::Control* cancelButtonOf(const forms::Form& form);

}  // namespace quarnel::qt
