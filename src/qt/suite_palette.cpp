/*
 * Turns the suite's packed colours into Qt colours and palettes. paintedColours gives colours only
 * for a form that the run context's FormPainter has painted. suitePalette lays them over a palette
 * the caller passes in.
 */
#include "qt/suite_palette.h"

#include "entry/run_context.h"
#include "suite/form_painter.h"

namespace quarnel::qt {

// Unpacks 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99, and any bits above the low
// 24 are dropped.
QColor colourOf(std::uint32_t rrggbb) {
    return QColor(static_cast<int>((rrggbb >> 16) & 0xFF), static_cast<int>((rrggbb >> 8) & 0xFF),
                  static_cast<int>(rrggbb & 0xFF));
}

std::optional<SuiteColours> paintedColours(const forms::Form& form) {
    const suite::FormPainter* painter = runContext().formPainter;
    if (!painter || !painter->hasPainted(form.name())) return std::nullopt;
    return painter->colours();
}

QPalette suitePalette(const SuiteColours& colours, QPalette palette) {
    const QColor back = colourOf(colours.windowBack);
    const QColor fore = colourOf(colours.windowFore);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, back);
        palette.setColor(group, QPalette::Button, back);
        palette.setColor(group, QPalette::WindowText, fore);
        palette.setColor(group, QPalette::ButtonText, fore);
        palette.setColor(group, QPalette::Text, fore);
        palette.setColor(group, QPalette::Base, colourOf(colours.controlBack));
    }
    // Disabled widgets take only the suite's background and keep the base palette's text colours.
    palette.setColor(QPalette::Disabled, QPalette::Window, back);
    palette.setColor(QPalette::Disabled, QPalette::Button, back);
    return palette;
}

}  // namespace quarnel::qt
