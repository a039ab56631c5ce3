/*
 * Draws the construction sketches. paintSketch clips to the construction area, moves the origin to
 * its top left corner and scales by the panel scale, so the layouts' design coordinates and the
 * 6-pixel pen grow together. It then walks the layout's elements in order, skipping those kept for
 * the other kind of drawing, and draws each as a line, a circle or an arc in its colour. arcAngles
 * turns an arc's two end points into Qt's start and span angles.
 */
#include "pointsui/sketch.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <cmath>

namespace korv::points {

namespace {

// The screen angle of a ray in degrees, counter-clockwise from the right.
double rayAngle(const QPointF& centre, const QPoint& p) {
    // Screen y grows downward, so it is negated to make angles counter-clockwise: with the centre
    // at (0,0), the point (0,-10) above it gives atan2(10,0), that is 90 degrees.
    return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180.0 / M_PI;
}

QColor colorOf(SketchColor c) {
    switch (c) {
    case SketchColor::Blue: return QColor(0, 0, 255);
    case SketchColor::Black: return QColor(0, 0, 0);
    // Any other SketchColor is drawn red.
    default: return QColor(255, 0, 0);
    }
}

}  // namespace

ArcAngles arcAngles(const QRect& box, const QPoint& from, const QPoint& to) {
    const QPointF centre(box.left() + box.width() / 2.0, box.top() + box.height() / 2.0);
    double a = rayAngle(centre, from);
    // Only the start is brought into [0,360); the span loop below absorbs an end angle that is
    // still negative.
    if (a < 0)
        a += 360;
    const double b = rayAngle(centre, to);
    double span = b - a;
    // Brings the span into (0,360], so the arc always runs counter-clockwise from the start: a
    // start of 90 and an end of 0 give -90, then 270.
    while (span <= 0)
        span += 360;
    if (from == to)
        span = 360;
    // Qt counts arc angles in sixteenths of a degree: 90 degrees becomes 1440.
    return {static_cast<int>(std::lround(a * 16)), static_cast<int>(std::lround(span * 16))};
}

void paintSketch(QPainter& painter, const ConstructionLayout& layout, const QRect& area, double scale,
                 bool fresh) {
    painter.save();
    // The clip keeps strokes inside the construction area; the translate and scale after it map
    // design coordinates into that area.
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
    const QRect design(QPoint(0, 0), kDesignArea);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const SketchElement& e : layout.sketch) {
        // OnBuild elements show only on the first paint after a build, OnRepaint elements only on
        // later paints; all others are drawn every time.
        if ((e.when == SketchElement::OnBuild && !fresh) || (e.when == SketchElement::OnRepaint && fresh))
            continue;
        painter.setPen(QPen(colorOf(e.color), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPoint p1 = e.p1.at(design), p2 = e.p2.at(design);
        switch (e.shape) {
        case SketchElement::Line: painter.drawLine(p1, p2); break;
        // A circle is the ellipse in the box with corners p1 and p2.
        case SketchElement::Circle: painter.drawEllipse(QRect(p1, p2)); break;
        case SketchElement::Arc: {
            const QRect box(p1, p2);
            const ArcAngles a = arcAngles(box, e.p3.at(design), e.p4.at(design));
            painter.drawArc(box, a.start16, a.span16);
            break;
        }
        }
    }
    // Restores the caller's clip, transform, pen and brush for whatever it paints next.
    painter.restore();
}

}  // namespace korv::points
