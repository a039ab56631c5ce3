// Painting the DXF drawing: arcs through their exact end points at every zoom, and
// drawings at the edge of the single range seen and painted without failing.
#include "camui/DxfPaint.h"
#include "cam/DxfReader.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace korv;

namespace {

constexpr int kWidth = 771, kHeight = 500;

DxfDrawing drawingOf(std::vector<EntityProperty> entities) {
    DxfDrawing d;
    d.Entities = std::move(entities);
    d.buildLayers();
    return d;
}

EntityProperty arcAbout(float cx, float cy, float r, double fromDeg, double toDeg) {
    EntityProperty e;
    e.Kind = ekArc;
    e.CX = cx, e.CY = cy, e.Radius = r;
    const double a = fromDeg * std::numbers::pi / 180, b = toDeg * std::numbers::pi / 180;
    e.X1 = static_cast<float>(cx + r * std::cos(a));
    e.Y1 = static_cast<float>(cy + r * std::sin(a));
    e.X2 = static_cast<float>(cx + r * std::cos(b));
    e.Y2 = static_cast<float>(cy + r * std::sin(b));
    return e;
}

bool painted(const QImage& img, QPoint p) {
    return img.rect().contains(p) && img.pixelColor(p) == Qt::black;
}

// Whether some pixel within `reach` of p is painted.
bool paintedNear(const QImage& img, QPointF p, int reach = 1) {
    for (int dx = -reach; dx <= reach; ++dx)
        for (int dy = -reach; dy <= reach; ++dy)
            if (painted(img, p.toPoint() + QPoint(dx, dy)))
                return true;
    return false;
}

}  // namespace

TEST(DxfPaint, ArcsRunExactlyFromEndToEnd) {
    EntityProperty flat13, flat1;
    bulgeSegment(flat13, 0, 0, 100, 0, 0.0013);
    bulgeSegment(flat1, 0, 0, 100, 0, 0.0001);
    ASSERT_EQ(flat13.Kind, ekArc);
    ASSERT_EQ(flat1.Kind, ekArc);
    struct Case {
        const char* name;
        EntityProperty arc;
        double viewSize;  // 0: View All
        QPointF centreOn;   // drawing point at the middle of the view
    };
    const EntityProperty big = arcAbout(0, 0, 1473.7f, 0, 10);
    EntityProperty bigCw = big;  // the same arc the other way round
    std::swap(bigCw.X1, bigCw.X2);
    std::swap(bigCw.Y1, bigCw.Y2);
    bigCw.Radius = -bigCw.Radius;
    const Case cases[] = {
        {"chord 100, bulge 0.0013", flat13, 0, {}},
        {"chord 100, bulge 0.0001", flat1, 0, {}},
        {"radius 1473.7 zoomed to 3 units at its end", big, 3, {big.X2, big.Y2}},
        {"the same, clockwise, at its start", bigCw, 3, {bigCw.X1, bigCw.Y1}},
        {"radius 1473.7 zoomed to 3 units at its start", big, 3, {big.X1, big.Y1}},
        {"a quarter circle", arcAbout(0, 0, 10, 0, 90), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfDrawing d = drawingOf({c.arc});
        DxfView v;
        v.setUp(0, 0, kWidth, kHeight);
        v.fitExtents(d);
        if (c.viewSize > 0)
            v.ViewSize = static_cast<float>(c.viewSize);
        v.setUp(0, 0, kWidth, kHeight);
        if (c.viewSize > 0) {
            v.ViewOriginX = static_cast<float>(c.centreOn.x() - c.viewSize / 2);
            v.ViewOriginY = static_cast<float>(c.centreOn.y() - c.viewSize * kHeight / kWidth / 2);
        }
        const double scale = v.PixelScale * 1000.0;
        auto px = [&](double x, double y) {
            return QPointF(std::trunc((x - v.ViewOriginX) * scale), std::trunc(v.Bottom - (y - v.ViewOriginY) * scale));
        };
        const QPointF centre((c.arc.CX - v.ViewOriginX) * scale, v.Bottom - (c.arc.CY - v.ViewOriginY) * scale);
        const double r = std::fabs(c.arc.Radius) * scale;
        const bool ccw = c.arc.Radius > 0;
        const QPointF from = ccw ? px(c.arc.X1, c.arc.Y1) : px(c.arc.X2, c.arc.Y2);
        const QPointF to = ccw ? px(c.arc.X2, c.arc.Y2) : px(c.arc.X1, c.arc.Y1);
        const QRectF area(0, 0, kWidth, kHeight);

        const QList<QPolygonF> pieces = dxfCurvePixels(c.arc, v);
        ASSERT_EQ(pieces.size(), 1);
        const QPolygonF& path = pieces.first();
        ASSERT_GE(path.size(), 2);
        EXPECT_LT(path.size(), 2000);
        // The path starts and ends on the end points' pixels where they are in view.
        if (area.contains(from)) {
            EXPECT_EQ(path.first(), from);
        }
        if (area.contains(to)) {
            EXPECT_EQ(path.last(), to);
        }
        // Every point lies on the circle, between the radials of the ends (counter-
        // clockwise on the screen from `from` to `to`: y points down).
        auto cross = [&](QPointF a, QPointF b) {
            return (a.x() - centre.x()) * (b.y() - centre.y()) - (a.y() - centre.y()) * (b.x() - centre.x());
        };
        for (qsizetype i = 0; i < path.size(); ++i) {
            const QPointF q = path[i];
            const bool end = i == 0 || i == path.size() - 1;
            EXPECT_NEAR(std::hypot(q.x() - centre.x(), q.y() - centre.y()), r, end ? 1.5 : 0.5) << i;
            // Within the sweep (the sweeps here are below a half circle).
            EXPECT_LE(cross(from, q), 1.5 * r) << i;
            EXPECT_GE(cross(to, q), -1.5 * r) << i;
        }

        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        paintDxfDrawing(img, d, v, Qt::black, Qt::white);
        if (area.contains(from)) {
            EXPECT_TRUE(paintedNear(img, from));
        }
        if (area.contains(to)) {
            EXPECT_TRUE(paintedNear(img, to));
        }
        if (area.contains(path[path.size() / 2])) {
            EXPECT_TRUE(paintedNear(img, path[path.size() / 2]));
        }
        // Nothing is painted along the tangent beyond the end in view.
        const QPointF endPx = area.contains(to) ? to : from;
        QPointF tangent(-(endPx.y() - centre.y()), endPx.x() - centre.x());  // clockwise in the drawing
        tangent /= std::hypot(tangent.x(), tangent.y());
        const double sign = area.contains(to) ? -1 : 1;  // beyond `to` is counter-clockwise, beyond `from` clockwise
        for (int k = 6; k <= 90; k += 4) {
            const QPointF beyond = endPx + sign * k * tangent;
            if (area.contains(beyond) && std::fabs(c.arc.Radius * scale) > 200) {
                EXPECT_FALSE(paintedNear(img, beyond, 0)) << k;
            }
        }
    }
}

TEST(DxfPaint, OnlyTheVisiblePartOfAHugeCircleIsMade) {
    EntityProperty circle;
    circle.Kind = ekCircle;
    circle.CX = 0, circle.CY = 0, circle.Radius = 1e7f;
    circle.X1 = circle.X2 = 1e7f;
    DxfView v;
    v.ViewSize = 3;
    v.setUp(0, 0, kWidth, kHeight);
    v.ViewOriginX = 1e7f - 1.5f;
    v.ViewOriginY = -1;
    const QList<QPolygonF> pieces = dxfCurvePixels(circle, v);
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_LT(pieces.first().size(), 100);
    for (const QPointF& q : pieces.first())
        EXPECT_TRUE(QRectF(-2.5, -2.5, kWidth + 5, kHeight + 5).contains(q)) << q.x() << "," << q.y();
    // A view inside the circle sees nothing of it.
    v.ViewOriginX = 0;
    EXPECT_TRUE(dxfCurvePixels(circle, v).isEmpty());
}

// Points at +-3.3e38 read; View All, panning, zooming and painting never fail.
TEST(DxfPaint, DrawingsAtTheEdgeOfTheSingleRange) {
    const QByteArray file = "0\nSECTION\n2\nENTITIES\n"
                            "0\nPOINT\n10\n3.3e38\n20\n3.3e38\n0\nPOINT\n10\n-3.3e38\n20\n-3.3e38\n"
                            "0\nLINE\n10\n-3.3e38\n20\n0\n11\n3.3e38\n21\n1\n"
                            "0\nCIRCLE\n10\n0\n20\n0\n40\n1e38\n0\nENDSEC\n0\nEOF\n";
    const DxfDrawing d = readDxf(file);
    ASSERT_EQ(d.Entities.size(), 4u);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    DxfView v;
    EXPECT_NO_THROW({
        v.setUp(0, 0, kWidth, kHeight);
        v.fitExtents(d);
        v.setUp(0, 0, kWidth, kHeight);
        paintDxfDrawing(img, d, v, Qt::black, Qt::white);
        v.scrollHorizontal(10, 20);
        v.scrollVertical(10, 1);
        v.move(-5000, 5000);
        v.zoomRealTime(-100000);
        v.setUp(0, 0, kWidth, kHeight);
        paintDxfDrawing(img, d, v, Qt::black, Qt::white);
        v.zoomWindow(0, 0, 10, 10);
        v.setUp(0, 0, kWidth, kHeight);
        paintDxfDrawing(img, d, v, Qt::black, Qt::white);
        (void)v.column(3.3e38);
        (void)v.row(-3.3e38);
        (void)v.xAt(kWidth);
    });
    EXPECT_TRUE(std::isfinite(v.ViewSize) && std::isfinite(v.ViewOriginX) && std::isfinite(v.ViewOriginY));
}
