#include "camui/DxfPaint.h"

#include <QLineF>
#include <QPainter>

#include <cmath>
#include <vector>

namespace korv {

namespace {

// Pixels are whole numbers (truncated toward zero) while they fit; points far
// outside the image keep their fraction so lines through the view stay straight.
double pixel(double v) {
    return std::fabs(v) < 1e6 ? std::trunc(v) : v;
}

double degreesOf(double dx, double dy) {
    return std::atan2(dy, dx) * 180.0 / M_PI;
}

}  // namespace

void paintDxfDrawing(QImage& image, const DxfDrawing& d, const DxfView& v, const QColor& fg, const QColor& bg) {
    QPainter p(&image);
    const QRect area(v.Left, v.Top, v.width(), v.height());
    p.fillRect(area, bg);
    p.setClipRect(area);
    p.setPen(QPen(fg, 1));
    p.setBrush(Qt::NoBrush);

    const double scale = static_cast<double>(v.PixelScale) * 1000.0;
    auto col = [&](double x) { return pixel((x - v.ViewOriginX) * scale); };
    auto row = [&](double y) { return pixel(v.Bottom - (y - v.ViewOriginY) * scale); };
    // Whether the box of an entity may reach into the area.
    const double left = v.Left - 2, right = v.Right + 2, top = v.Top - 2, bottom = v.Bottom + 2;
    auto seen = [&](double x1, double y1, double x2, double y2) {
        return std::max(x1, x2) >= left && std::min(x1, x2) <= right && std::max(y1, y2) >= top &&
               std::min(y1, y2) <= bottom;
    };

    std::vector<QLineF> lines;
    std::vector<QPointF> points;
    lines.reserve(d.Entities.size());
    for (const EntityProperty& e : d.Entities) {
        if (!d.visible(e))
            continue;
        switch (e.Kind) {
        case ekPoint: {
            const QPointF q(col(e.X1), row(e.Y1));
            if (seen(q.x(), q.y(), q.x(), q.y()))
                points.push_back(q);
            break;
        }
        case ekLine: {
            const QLineF l(col(e.X1), row(e.Y1), col(e.X2), row(e.Y2));
            if (seen(l.x1(), l.y1(), l.x2(), l.y2()))
                lines.push_back(l);
            break;
        }
        case ekArc:
        case ekCircle: {
            const double r = std::fabs(static_cast<double>(e.Radius));
            const double x1 = col(e.CX - r), y1 = row(e.CY + r), x2 = col(e.CX + r), y2 = row(e.CY - r);
            if (!seen(x1, y1, x2, y2))
                break;
            const QRectF box(QPointF(x1, y1), QPointF(x2, y2));
            if (box.width() < 1 && box.height() < 1) {
                points.push_back(box.center());
                break;
            }
            if (e.Kind == ekCircle) {
                p.drawEllipse(box);
                break;
            }
            // Counter-clockwise from the radial through the start to the one through
            // the end (the other way round for a clockwise arc).
            const bool ccw = e.Radius > 0;
            const double a = degreesOf(double(ccw ? e.X1 : e.X2) - e.CX, double(ccw ? e.Y1 : e.Y2) - e.CY);
            const double b = degreesOf(double(ccw ? e.X2 : e.X1) - e.CX, double(ccw ? e.Y2 : e.Y1) - e.CY);
            double span = std::fmod(b - a + 720.0, 360.0);
            if (span <= 0)
                span = 360;
            p.drawArc(box, static_cast<int>(std::lround(a * 16)), static_cast<int>(std::lround(span * 16)));
            break;
        }
        default:
            break;
        }
    }
    if (!lines.empty())
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    if (!points.empty()) {
        p.setPen(QPen(fg, 3, Qt::SolidLine, Qt::SquareCap));
        p.drawPoints(points.data(), static_cast<int>(points.size()));
    }
}

}  // namespace korv
