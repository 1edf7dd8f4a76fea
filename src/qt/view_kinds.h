#pragma once
// The views of each group of control kinds (see control_view.h); each gives
// null for a kind that is not its own.
#include <memory>

#include "qt/control_view.h"

namespace quarnel::qt {

// Labels, frames, picture boxes, check boxes, option buttons, command buttons, text boxes.
std::unique_ptr<ControlView> makeSimpleView(forms::Control& control, FormView& form, QWidget* parent);
// Combo boxes, list boxes with check boxes, list views.
std::unique_ptr<ControlView> makeListView(forms::Control& control, FormView& form, QWidget* parent);
std::unique_ptr<ControlView> makeDateView(forms::Control& control, FormView& form, QWidget* parent);
std::unique_ptr<ControlView> makeTreeView(forms::Control& control, FormView& form, QWidget* parent);
std::unique_ptr<ControlView> makeGridView(forms::Control& control, FormView& form, QWidget* parent);

}  // namespace quarnel::qt
