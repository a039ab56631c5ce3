/*
 * Converts between QColor and integer colour values that hold red in the low byte, and maps grid
 * indexes to a fixed table of 16 colours.
 */
#include "platform/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace korv {

QColor colorFromTColor(int value) {
    if (value < 0)
        return QGuiApplication::palette().color(QPalette::Text);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int tcolorFromColor(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor gridColor(int index) {
    static const QRgb kColors[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
        0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    // Any index outside 0 to 15 reads entry 0 rather than reading past the table.
    if (index < 0 || index > 15)
        index = 0;
    return QColor::fromRgb(kColors[index]);
}

}  // namespace korv
