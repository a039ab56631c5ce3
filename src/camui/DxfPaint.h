#pragma once
// Painting a DXF drawing into an image: the background fills the view's area, the
// entities of visible layers are drawn in the foreground colour (points as dots of
// 3 pixels, arcs counter-clockwise from start to end for a positive radius).
#include "cam/DxfDrawing.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPolygonF>

namespace korv {

void paintDxfDrawing(QImage& image, const DxfDrawing& d, const DxfView& v, const QColor& fg, const QColor& bg);

// The parts of an ARC or CIRCLE that lie in the view's area (with a margin of two
// pixels), as polylines in pixels within a quarter of a pixel of the curve. An arc
// runs counter-clockwise from the radial through its start point to the radial
// through its end point (the other way round for a negative radius) and a piece
// that reaches an end of the arc ends on that end point's pixel, the pixel a LINE
// ending there has too. However large the radius against the view, only what can
// be seen is made.
QList<QPolygonF> dxfCurvePixels(const EntityProperty& e, const DxfView& v);

}  // namespace korv
