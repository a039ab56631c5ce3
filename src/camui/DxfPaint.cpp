#include "camui/DxfPaint.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace korv {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMargin = 2;  // pixels drawn around the area, so nothing ends at its edge

// Pixels are whole numbers (truncated toward zero) while they fit; points far
// outside the image keep their fraction so lines through the view stay straight.
double pixel(double v) {
    return std::fabs(v) < 1e6 ? std::trunc(v) : v;
}

// Drawing units to pixels, before truncation.
struct Projection {
    double scale, ox, oy, bottom;
    explicit Projection(const DxfView& v)
        : scale(static_cast<double>(v.PixelScale) * 1000.0), ox(v.ViewOriginX), oy(v.ViewOriginY), bottom(v.Bottom) {}
    double col(double x) const { return (x - ox) * scale; }
    double row(double y) const { return bottom - (y - oy) * scale; }
};

}  // namespace

QList<QPolygonF> dxfCurvePixels(const EntityProperty& e, const DxfView& v) {
    QList<QPolygonF> pieces;
    if (e.Kind != ekArc && e.Kind != ekCircle)
        return pieces;
    const Projection pr(v);
    const double left = v.Left - kMargin, right = v.Right + kMargin, top = v.Top - kMargin,
                 bottom = v.Bottom + kMargin;
    const double cx = pr.col(e.CX), cy = pr.row(e.CY);
    const double r = std::fabs(static_cast<double>(e.Radius)) * pr.scale;
    if (!(r > 0) || !std::isfinite(r) || cx + r < left || cx - r > right || cy + r < top || cy - r > bottom)
        return pieces;
    // An area wholly inside the circle sees none of it.
    auto inside = [&](double x, double y) { return std::hypot(x - cx, y - cy) < r; };
    if (inside(left, top) && inside(right, top) && inside(left, bottom) && inside(right, bottom))
        return pieces;

    // Angles count counter-clockwise in the drawing (Y up); the sweep starts at a0.
    double a0 = 0, sweep = kTwoPi;
    QPointF from, to;  // the end pixels of an arc
    const bool arc = e.Kind == ekArc;
    if (arc) {
        const bool ccw = e.Radius > 0;
        const double fx = ccw ? e.X1 : e.X2, fy = ccw ? e.Y1 : e.Y2;
        const double tx = ccw ? e.X2 : e.X1, ty = ccw ? e.Y2 : e.Y1;
        a0 = std::atan2(fy - static_cast<double>(e.CY), fx - static_cast<double>(e.CX));
        const double a1 = std::atan2(ty - static_cast<double>(e.CY), tx - static_cast<double>(e.CX));
        sweep = std::fmod(a1 - a0 + 2 * kTwoPi, kTwoPi);
        if (sweep <= 0)
            sweep = kTwoPi;  // start and end on one radial: the whole circle
        from = QPointF(pixel(pr.col(fx)), pixel(pr.row(fy)));
        to = QPointF(pixel(pr.col(tx)), pixel(pr.row(ty)));
    }
    auto at = [&](double u) {
        return QPointF(cx + r * std::cos(a0 + u), cy - r * std::sin(a0 + u));
    };

    // Where the circle crosses the area's edges cuts the sweep into runs that lie
    // wholly inside or wholly outside.
    std::vector<double> cuts = {0.0, sweep};
    auto cut = [&](double dx, double dy) {  // a crossing at (cx + dx, cy - dy)
        const double u = std::fmod(std::atan2(dy, dx) - a0 + 2 * kTwoPi, kTwoPi);
        if (u > 0 && u < sweep)
            cuts.push_back(u);
    };
    for (double x : {left, right}) {
        const double d = x - cx;
        if (std::fabs(d) <= r) {
            const double h = std::sqrt((r - d) * (r + d));
            cut(d, h);
            cut(d, -h);
        }
    }
    for (double y : {top, bottom}) {
        const double d = cy - y;
        if (std::fabs(d) <= r) {
            const double h = std::sqrt((r - d) * (r + d));
            cut(h, d);
            cut(-h, d);
        }
    }
    std::sort(cuts.begin(), cuts.end());

    // Chords of this angle stray a quarter of a pixel from the curve.
    const double step = std::min(std::numbers::pi / 8, std::sqrt(2.0 / r));
    QPolygonF piece;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double u1 = cuts[i], u2 = cuts[i + 1];
        if (u2 <= u1)
            continue;
        const QPointF mid = at((u1 + u2) / 2);
        if (mid.x() < left || mid.x() > right || mid.y() < top || mid.y() > bottom) {
            if (!piece.isEmpty())
                pieces << piece;
            piece.clear();
            continue;
        }
        const int n = static_cast<int>(std::min(std::ceil((u2 - u1) / step), 1e6));
        if (piece.isEmpty())
            piece << (arc && u1 == 0 ? from : at(u1));
        for (int k = 1; k < n; ++k)
            piece << at(u1 + (u2 - u1) * k / n);
        piece << (arc && u2 == sweep ? to : at(u2));
    }
    if (!piece.isEmpty()) {
        // A circle seen across its angle 0: the run before it continues the last.
        if (!arc && !pieces.isEmpty() && cuts.front() == 0 && pieces.first().first() == at(0) &&
            piece.last() == at(sweep))
            pieces.first() = piece + pieces.first().mid(1);
        else
            pieces << piece;
    }
    return pieces;
}

void paintDxfDrawing(QImage& image, const DxfDrawing& d, const DxfView& v, const QColor& fg, const QColor& bg) {
    QPainter p(&image);
    const QRect area(v.Left, v.Top, v.width(), v.height());
    p.fillRect(area, bg);
    p.setClipRect(area);
    p.setPen(QPen(fg, 1));
    p.setBrush(Qt::NoBrush);

    const Projection pr(v);
    auto col = [&](double x) { return pixel(pr.col(x)); };
    auto row = [&](double y) { return pixel(pr.row(y)); };
    // Whether the box of an entity may reach into the area.
    const double left = v.Left - kMargin, right = v.Right + kMargin, top = v.Top - kMargin, bottom = v.Bottom + kMargin;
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
            const double r = std::fabs(static_cast<double>(e.Radius)) * pr.scale;
            if (r < 0.5) {  // smaller than a pixel: a dot where it lies
                const QPointF c(col(e.CX), row(e.CY));
                if (seen(c.x(), c.y(), c.x(), c.y()))
                    points.push_back(c);
                break;
            }
            for (const QPolygonF& piece : dxfCurvePixels(e, v))
                p.drawPolyline(piece);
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
