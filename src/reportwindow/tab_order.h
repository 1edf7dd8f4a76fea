#pragma once
// The run-time tab order of the report window: the visible controls top to
// bottom, then left to right, each label just before the control beside it.
// Plain logic over the control list; the window applies the result.
#include <string>
#include <vector>

#include "forms/control.h"

namespace quarnel::reportwindow {

// What the arrangement reads of one control, in the window's control order.
struct TabOrderControl {
    std::string name;
    forms::ControlKind kind;
    std::string container;  // "" for the window itself
    bool visible = false;   // the control's own flag
    int left = 0;
    int top = 0;
};

// One row of the sorting table: name, absolute top (labels 100 higher), and
// absolute top + absolute left.
struct TabOrderRow {
    std::string name;
    long primary = 0;
    long secondary = 0;
};

// The sorting table, sorted: the visible containers (picture boxes and frames)
// and the other visible controls, with offsets from their containers' rows.
std::vector<TabOrderRow> tabOrderTable(const std::vector<TabOrderControl>& controls);

struct TabAssignment {
    std::string name;
    int tabIndex;
};

// The tab indices to set, in the order to set them under the platform's rule
// (setting k moves the controls at k and after one place back): the tree 0,
// the placed controls 1..n in table order (picture boxes only give offsets),
// then OK n+1 and Close n+2.
std::vector<TabAssignment> arrangeTabOrder(const std::vector<TabOrderControl>& controls);
// The same from a table tabOrderTable already built for these controls.
std::vector<TabAssignment> tabAssignments(const std::vector<TabOrderControl>& controls,
                                          const std::vector<TabOrderRow>& table);

}  // namespace quarnel::reportwindow
