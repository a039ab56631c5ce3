#pragma once
// The sketches of the Coordinates Calculator's constructions: lines, circles and
// arcs of the layouts (points/layouts.h) drawn into the construction area with a
// 6-pixel pen, both scaled with the window's panels.
#include "points/layouts.h"

class QPainter;
class QRect;
class QPoint;

namespace korv::points {

// An arc of the ellipse in box, counter-clockwise on the screen from the ray
// (from the centre) through from to the ray through to, in Qt's sixteenths of a
// degree; the whole ellipse when both rays are the same.
struct ArcAngles {
    int start16;
    int span16;
};
ArcAngles arcAngles(const QRect& box, const QPoint& from, const QPoint& to);

// Draws the sketch of a construction into area, the design area (kDesignArea)
// scaled by scale. fresh: the drawing right after the panel was built (one sketch
// differs from its later repaints).
void paintSketch(QPainter& painter, const ConstructionLayout& layout, const QRect& area, double scale, bool fresh);

}  // namespace korv::points
