#pragma once
// Painting a DXF drawing into an image: the background fills the view's area, the
// entities of visible layers are drawn in the foreground colour (points as dots of
// 3 pixels, arcs counter-clockwise from start to end for a positive radius).
#include "cam/DxfDrawing.h"

#include <QColor>
#include <QImage>

namespace korv {

void paintDxfDrawing(QImage& image, const DxfDrawing& d, const DxfView& v, const QColor& fg, const QColor& bg);

}  // namespace korv
