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

forms::Control* cancelButtonOf(const forms::Form& form) {
    const WindowDesign* design = designOf(form);
    return design ? form.find(design->cancelButton) : nullptr;
}

}  // namespace quarnel::qt
