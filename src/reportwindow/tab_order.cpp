/*
 * Computes the report window's run-time tab order from its control list. tabOrderTable places
 * visible containers first, then visible placeable controls, giving each an absolute top and top
 * plus left measured from its container's row, and stable-sorts the rows. tabAssignments turns the
 * sorted rows into tab indices after the tree and before OK and Close.
 * frmnewReport::arrangeTabOrder takes a snapshot of the window's controls, writes the table into
 * the hidden mfgTabIndex grid and applies the indices in order.
 */
#include "reportwindow/tab_order.h"

#include <algorithm>
#include <array>

#include "common/text.h"
#include "reportwindow/frmnewreport.h"

namespace quarnel::reportwindow {
namespace {

using forms::ControlKind;

// Compared without regard to case; "PCT" matches no control ("pctcriterias"
// is placed as a container).
constexpr std::array<std::string_view, 4> kExcluded{"TVWREPORT", "PCT", "CMDOK", "CMDCANCEL"};

bool excluded(const TabOrderControl& c) {
    return std::any_of(kExcluded.begin(), kExcluded.end(),
                       [&](std::string_view name) { return equalsIgnoringCase(c.name, name); });
}

bool isContainer(ControlKind k) { return k == ControlKind::PictureBox || k == ControlKind::Frame; }

// Image lists, the report engine, grids, picture boxes and frames get no place of their own in the
// second pass; picture boxes and frames enter only as containers.
bool isPlaceable(ControlKind k) {
    switch (k) {
        case ControlKind::ImageList:
        case ControlKind::ReportEngine:
        case ControlKind::PictureBox:
        case ControlKind::FlexGrid:
        case ControlKind::Frame:
            return false;
        default:
            return true;
    }
}

// A container's offsets exist only if its row was appended earlier, which is why tabOrderTable
// appends containers first.
void appendRow(std::vector<TabOrderRow>& table, const TabOrderControl& c) {
    // The last row of the container wins; a container that was not placed
    // (hidden) gives offsets 0.
    long topOffset = 0, sumOffset = 0;
    for (const TabOrderRow& row : table) {
        if (row.name == c.container) {
            topOffset = row.primary;
            sumOffset = row.secondary;
        }
    }
    // A label is lifted 100 so that it sorts before the control beside it. For example, in a
    // container row of 1000, a label at top 120 gets 1020, while a text box at top 120 gets 1120.
    const long labelLift = c.kind == ControlKind::Label ? 100 : 0;
    table.push_back({c.name, c.top + topOffset - labelLift, c.top + c.left + sumOffset});
}

}  // namespace

std::vector<TabOrderRow> tabOrderTable(const std::vector<TabOrderControl>& controls) {
    std::vector<TabOrderRow> table;
    // Containers first: each comes before its contents in control order, so a
    // nested container finds its container's row.
    for (const auto& c : controls)
        if (!excluded(c) && isContainer(c.kind) && c.visible) appendRow(table, c);
    for (const auto& c : controls)
        if (!excluded(c) && isPlaceable(c.kind) && c.visible) appendRow(table, c);
    // The sort is stable, so rows tied on both keys keep the window's control order.
    std::stable_sort(table.begin(), table.end(), [](const TabOrderRow& a, const TabOrderRow& b) {
        return a.primary != b.primary ? a.primary < b.primary : a.secondary < b.secondary;
    });
    return table;
}

std::vector<TabAssignment> arrangeTabOrder(const std::vector<TabOrderControl>& controls) {
    return tabAssignments(controls, tabOrderTable(controls));
}

std::vector<TabAssignment> tabAssignments(const std::vector<TabOrderControl>& controls,
                                          const std::vector<TabOrderRow>& table) {
    // The tree is always index 0, whatever the table holds.
    std::vector<TabAssignment> out{{"tvwReport", 0}};
    int n = 0;
    for (const TabOrderRow& row : table) {
        // Picture boxes never match, so they only lend offsets. Frames do match and receive an
        // index of their own.
        const auto match = std::find_if(controls.begin(), controls.end(), [&](const TabOrderControl& c) {
            return c.kind != ControlKind::PictureBox && c.name == row.name;
        });
        if (match != controls.end()) out.push_back({match->name, ++n});
    }
    // OK and Close always follow the last placed control; with none placed, they get 1 and 2.
    out.push_back({"CmdOk", n + 1});
    out.push_back({"cmdCancel", n + 2});
    return out;
}

void frmnewReport::arrangeTabOrder() {
    std::vector<TabOrderControl> list;
    list.reserve(controls().size());
    for (const auto& c : controls()) {
        list.push_back({c->name(), c->kind(), c->container() ? c->container()->name() : std::string(), c->visible(),
                        c->left(), c->top()});
    }

    // The hidden grid holds the sorting table, row 0 being its fixed row.
    const std::vector<TabOrderRow> table = tabOrderTable(list);
    forms::Control& gridControl = (*this)["mfgTabIndex"];
    forms::FlexGrid& grid = gridControl.grid();
    // Shrinking to the fixed row before clearing, then growing to the table's size, drops rows
    // left from an earlier arrangement.
    grid.resize(1, 3);
    grid.clear();
    grid.resize(static_cast<int>(table.size()) + 1, 3);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        grid.at(r, 0) = table[i].name;
        grid.at(r, 1) = std::to_string(table[i].primary);
        grid.at(r, 2) = std::to_string(table[i].secondary);
    }
    gridControl.gridChanged();

    // The indices are applied in list order, because setting one moves the controls at that index
    // and after it one place back.
    for (const TabAssignment& a : tabAssignments(list, table)) (*this)[a.name].setTabIndex(a.tabIndex);
}

}  // namespace quarnel::reportwindow
