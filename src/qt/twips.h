#pragma once
// The window models place controls in twips (1/1440 inch). On screen a twip
// is 1/15 of a pixel at 96 dpi, and screens with another logical dpi scale so
// that a window keeps its size in inches.
#include <QRect>

#include "forms/control.h"

namespace quarnel::qt {

inline constexpr double kTwipsPerInch = 1440.0;

// Logical dpi of the primary screen; 96 when there is none.
double screenDpi();
int twipsToPixels(int twips, double dpi);
QRect pixelRect(const forms::Control& control, double dpi);

}  // namespace quarnel::qt
