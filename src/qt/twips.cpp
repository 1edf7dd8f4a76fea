/*
 * Converts twips from the window models into screen pixels, using the primary screen's logical
 * dpi, or 96 when there is no screen.
 */
#include "qt/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace quarnel::qt {

double screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// At 96 dpi, 1500 twips give 1500 * 96 / 1440 = 100 pixels.
int twipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }

QRect pixelRect(const forms::Control& control, double dpi) {
    return {twipsToPixels(control.left(), dpi), twipsToPixels(control.top(), dpi),
            twipsToPixels(control.width(), dpi), twipsToPixels(control.height(), dpi)};
}

}  // namespace quarnel::qt
