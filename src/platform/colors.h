#pragma once
// Colour values as the settings store them.
#include <QColor>

namespace korv {

// A colour value of the class library (0x00BBGGRR; negative values name system
// colours, shown here as the palette's text colour).
QColor colorFromTColor(int value);
int tcolorFromColor(const QColor& c);

// The 16 colours of the colour grid, index 0-15 (black, maroon, green, olive, navy,
// purple, teal, gray, silver, red, lime, yellow, blue, fuchsia, aqua, white).
QColor gridColor(int index);

}  // namespace korv
