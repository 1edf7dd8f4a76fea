#pragma once
// The suite's colours on screen. A window takes them when the FormPainter
// (which the report window makes when it loads) has painted it; a window it
// has not painted keeps the toolkit's colours.
#include <QColor>
#include <QPalette>
#include <optional>

#include "common/settings.h"
#include "forms/form.h"

namespace quarnel::qt {

QColor colourOf(std::uint32_t rrggbb);
std::optional<SuiteColours> paintedColours(const forms::Form& form);
// The base palette with the window, text and control colours of the suite.
QPalette suitePalette(const SuiteColours& colours, QPalette base);

}  // namespace quarnel::qt
