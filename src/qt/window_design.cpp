#include "qt/window_design.h"

#include <string_view>

#include "fetch/frm_fetch.h"
#include "reportwindow/window_layout.h"

namespace quarnel::qt {
namespace {

struct WindowDesign {
    std::string_view window;
    std::string_view cancelButton;
    std::string_view heading;  // "" when the window has none
};

constexpr WindowDesign kWindows[] = {
    {reportwindow::kReportWindowName, reportwindow::kCancelButton, reportwindow::kHeadingLabel},
    {fetch::kFetchWindowName, "CmdClose", ""},
};

struct StretchRow {
    std::string_view window;
    std::string_view control;
    Stretch stretch;
};

// The tree and the criteria panel share the extra width, and both take the
// extra height; the buttons keep to the bottom right corner. In the panel the
// transaction list takes what the panel gained; in the item lookup the grid
// takes it all.
constexpr StretchRow kStretches[] = {
    {reportwindow::kReportWindowName, "tvwReport", {0, 0, 0.5, 1}},
    {reportwindow::kReportWindowName, "pctcriterias", {0.5, 0, 0.5, 1}},
    {reportwindow::kReportWindowName, "lblhead", {0, 0, 0.5, 0}},
    {reportwindow::kReportWindowName, "fraTrans", {0, 0, 0.5, 1}},
    {reportwindow::kReportWindowName, "lvwTrans", {0, 0, 0.5, 1}},
    {reportwindow::kReportWindowName, "CmdOk", {1, 1, 0, 0}},
    {reportwindow::kReportWindowName, "cmdCancel", {1, 1, 0, 0}},
    {fetch::kFetchWindowName, "flexMaster", {0, 0, 1, 1}},
    {fetch::kFetchWindowName, "CmdOk", {1, 1, 0, 0}},
    {fetch::kFetchWindowName, "CmdClose", {1, 1, 0, 0}},
};

const WindowDesign* designOf(const forms::Form& form) {
    for (const auto& design : kWindows)
        if (form.name() == design.window) return &design;
    return nullptr;
}

}  // namespace

DesignStyle designStyleOf(const forms::Control& control) {
    const WindowDesign* design = designOf(control.form());
    if (design && !design->heading.empty() && control.name() == design->heading) return {true, true, true};
    return {};
}

Stretch stretchOf(const forms::Control& control) {
    for (const auto& row : kStretches)
        if (row.window == control.form().name() && row.control == control.name()) return row.stretch;
    return {};
}

forms::Control* cancelButtonOf(const forms::Form& form) {
    const WindowDesign* design = designOf(form);
    return design ? form.find(design->cancelButton) : nullptr;
}

}  // namespace quarnel::qt
