#pragma once
// The report window's design: its controls in control order, with kind,
// container, caption, position and size (twips, relative to the container)
// and design tab index. The run-time tab order is recomputed per report.
#include <optional>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace quarnel::reportwindow {

struct ControlDesign {
    std::string_view name;
    forms::ControlKind kind;
    std::string_view container;  // "" for the window itself
    std::string_view caption;
    forms::Geometry geometry;
    std::optional<int> tabIndex;  // none for controls without a place in the tab order
};

inline constexpr std::string_view kReportWindowName = "frmnewReport";
inline constexpr std::string_view kReportWindowCaption = "Inventory Reports";
inline constexpr int kReportWindowWidth = 11010;
inline constexpr int kReportWindowHeight = 6870;

// Escape presses this button (it closes the window).
inline constexpr std::string_view kCancelButton = "cmdCancel";
// The report heading: bold 8.25 pt "MS Sans Serif", centred.
inline constexpr std::string_view kHeadingLabel = "lblhead";

const std::vector<ControlDesign>& reportWindowDesign();

}  // namespace quarnel::reportwindow
