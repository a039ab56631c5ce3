// The Trace view: projection, pixels, navigation, View All and ViewIni.
#include "core/errors.h"
#include "core/gcodetext.h"
#include "trace/viewmath.h"

#include <gtest/gtest.h>

#include <random>

using namespace korv;

namespace {

const QString kMetric = QStringLiteral("0.0##");

}  // namespace

TEST(TraceViewMath, ViewNamesKeepTheirBlanks) {
    EXPECT_EQ(traceViewNames(),
              (QStringList{"X-Y   View", "X-Z   View", "Y-Z   View", "Iso    View"}));
}

TEST(TraceViewMath, FixedViewsProjectOntoTheirAxes) {
    struct Case {
        int view;
        double x, y, z;
        double h, v;
    };
    const Case cases[] = {
        {vwXY, 3, 4, 7, 3, 4},     {vwXY, -2, -5, 1, -2, -5}, {vwXZ, 3, 4, 7, 3, 7},
        {vwXZ, -1, 9, -6, -1, -6}, {vwYZ, 3, 4, 7, 4, 7},     {vwYZ, 8, -3, -2, -3, -2},
        {vwXY, 0, 0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        const Rotations r = viewRotations(c.view, TraceView{});
        const ViewPoint p = ProjectPoint(c.x, c.y, c.z, r.z, r.y, r.x);
        EXPECT_NEAR(double(p.h), c.h, 1e-8) << c.view << " " << c.x << "," << c.y << "," << c.z;
        EXPECT_NEAR(double(p.v), c.v, 1e-8) << c.view << " " << c.x << "," << c.y << "," << c.z;
    }
    // Each rotation turns its plane: 90 degrees about Z takes X to Y, about Y
    // takes Z to X, about X takes Y to Z.
    struct Turn {
        double rz, ry, rx;
        double h, v;
    };
    for (const Turn& t : {Turn{90, 0, 0, -2, 3}, Turn{0, 90, 0, 3, -1}, Turn{0, 0, 90, 1, 2}, Turn{0, 0, 0, 1, 3}}) {
        const ViewPoint p = ProjectPoint(1, 2, 3, t.rz, t.ry, t.rx);
        EXPECT_NEAR(double(p.h), t.h, 1e-8) << t.rz << " " << t.ry << " " << t.rx;
        EXPECT_NEAR(double(p.v), t.v, 1e-8) << t.rz << " " << t.ry << " " << t.rx;
    }
    // Iso takes the view's own rotations.
    TraceView iso;
    iso.rotZ = 30;
    iso.rotY = -23;
    iso.rotX = 12;
    const Rotations r = viewRotations(vwIso, iso);
    EXPECT_EQ(double(r.z), 30);
    EXPECT_EQ(double(r.y), -23);
    EXPECT_EQ(double(r.x), 12);
}

TEST(TraceViewMath, LinearProjectionAgreesWithProjectPoint) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-500, 500), angle(-360, 360);
    for (int k = 0; k < 200; ++k) {
        const Rotations r{angle(rng), angle(rng), angle(rng)};
        const Projection proj(r);
        const double x = coord(rng), y = coord(rng), z = coord(rng);
        const ViewPoint a = ProjectPoint(x, y, z, r.z, r.y, r.x);
        const ViewPoint b = proj(x, y, z);
        EXPECT_NEAR(double(a.h), double(b.h), 1e-9 * 1000);
        EXPECT_NEAR(double(a.v), double(b.v), 1e-9 * 1000);
    }
}

TEST(TraceViewMath, PixelMappingTruncatesTowardsZero) {
    // 500 pixels show 10 units: 50 pixels a unit.
    const DrawGeometry g = DrawGeometry::make(44, 444, 500, 10);
    EXPECT_FLOAT_EQ(g.scale, 0.05f);
    EXPECT_FLOAT_EQ(g.unitsPerPixel, 0.02f);
    struct Case {
        double h, v;
        double x, y;
    };
    const Case cases[] = {
        // The scale is held in single precision (0.05 is a little more), so a
        // point just above a pixel line falls on the pixel above it.
        {2.5, 4, 125, 243}, {0, 0, 0, 444}, {-0.01, 0.01, 0, 443}, {-0.03, -0.03, -1, 445}, {10, 8, 500, 43},
    };
    for (const Case& c : cases) {
        const QPointF p = g.pixel({c.h, c.v});
        EXPECT_EQ(p.x(), c.x) << c.h;
        EXPECT_EQ(p.y(), c.y) << c.v;
    }
}

TEST(TraceViewMath, TripodSitsAtFiveSixthsOfTheArea) {
    TraceView view;
    view.size = 10;
    const DrawGeometry g = DrawGeometry::make(40, 440, 400, view.size);
    const AxisTripod t = axisTripod(g, view, viewRotations(vwXY, view));
    // 83.75 % of 400 pixels, from the left and above the bottom.
    EXPECT_NEAR(t.origin.x(), 335, 1);
    EXPECT_NEAR(t.origin.y(), 440 - 335, 1);
    // X-Y: x points right, y up, z (towards the viewer) is a point.
    EXPECT_NEAR(t.ends[0].x() - t.origin.x(), 50, 1);
    EXPECT_NEAR(t.ends[0].y(), t.origin.y(), 1);
    EXPECT_NEAR(t.ends[1].y() - t.origin.y(), -50, 1);
    EXPECT_NEAR(t.ends[2].x(), t.origin.x(), 1);
    EXPECT_NEAR(t.ends[2].y(), t.origin.y(), 1);
    // The tool starts at X 0, Y 0: the lower left corner when the corner is 0, 0.
    EXPECT_EQ(t.toolStart, QPointF(0, 440));
}

TEST(TraceViewMath, MoveFollowsThePointerInEachView) {
    struct Case {
        int view;
        double x, y, z;
    };
    // The pointer moved 10 pixels right and 4 down: dX = -10, dY = -4, u = 0.5.
    const Case cases[] = {
        {vwXY, -5, 2, 0},
        {vwXZ, -5, 0, 2},
        {vwYZ, 0, -5, 2},
        {vwIso, -5, 3, 2},
    };
    for (const Case& c : cases) {
        TraceView v;
        v.cornerX = v.cornerY = v.cornerZ = 0;
        dragMove(v, c.view, -10, -4, 0.5f);
        EXPECT_NEAR(double(v.cornerX), c.x, 1e-9) << c.view;
        EXPECT_NEAR(double(v.cornerY), c.y, 1e-9) << c.view;
        EXPECT_NEAR(double(v.cornerZ), c.z, 1e-9) << c.view;
    }
}

TEST(TraceViewMath, RotateTurnsZAndXByAnEighthDegreePerPixel) {
    TraceView v;
    v.rotZ = 10;
    v.rotY = -23;
    v.rotX = 5;
    dragRotate(v, 8, -16);
    EXPECT_EQ(double(v.rotZ), 11);
    EXPECT_EQ(double(v.rotY), -23);
    EXPECT_EQ(double(v.rotX), 7);
}

TEST(TraceViewMath, ZoomKeepsTheCentreAndStopsAtTwoTenths) {
    TraceView v;
    v.cornerX = 0;
    v.cornerY = 0;
    v.size = 10;
    const float aspect = 0.8f;
    dragZoom(v, 4, 0.5f, aspect);  // dragging up 4 pixels zooms in by 2 units
    EXPECT_NEAR(double(v.size), 8, 1e-6);
    EXPECT_NEAR(double(v.cornerX + v.size / 2), 5, 1e-6);
    EXPECT_NEAR(double(v.cornerY + v.size * aspect / 2), 4, 1e-6);
    dragZoom(v, 1000, 0.5f, aspect);
    EXPECT_NEAR(double(v.size), 0.2, 1e-9);
    EXPECT_NEAR(double(v.cornerX), 4.9, 1e-6);
    dragZoom(v, -20, 0.5f, aspect);  // dragging down zooms out
    EXPECT_NEAR(double(v.size), 10.2, 1e-6);
}

TEST(TraceViewMath, ZoomRectangleTakesItsWidthAndLowerLeftCorner) {
    TraceView v;
    v.cornerX = 1;
    v.cornerY = 2;
    v.cornerZ = 3;
    v.size = 10;
    // From (300, 100) to (100, 250), bottom 400, u 0.02: 200 pixels wide = 4 units;
    // left 100 pixels = 2 units, lower edge 150 pixels above the bottom = 3 units.
    zoomRectangle(v, vwXY, {300, 100}, {100, 250}, 0.02f, 400);
    EXPECT_NEAR(double(v.size), 4, 1e-6);
    EXPECT_NEAR(double(v.cornerX), 3, 1e-6);
    EXPECT_NEAR(double(v.cornerY), 5, 1e-6);
    EXPECT_NEAR(double(v.cornerZ), 3, 1e-9);

    TraceView yz = TraceView{};
    zoomRectangle(yz, vwYZ, {100, 250}, {300, 100}, 0.02f, 400);
    EXPECT_NEAR(double(yz.cornerX), 0, 1e-9);
    EXPECT_NEAR(double(yz.cornerY), 2, 1e-6);
    EXPECT_NEAR(double(yz.cornerZ), 3, 1e-6);

    TraceView narrow = TraceView{};
    zoomRectangle(narrow, vwXZ, {100, 100}, {104, 300}, 0.02f, 400);
    EXPECT_NEAR(double(narrow.size), 0.2, 1e-9);
}

TEST(TraceViewMath, PointerPositionPerView) {
    TraceView v;
    v.cornerX = 1;
    v.cornerY = 2;
    v.cornerZ = -3;
    v.size = 10;
    const DrawGeometry g = DrawGeometry::make(0, 400, 500, v.size);  // 0.02 units a pixel
    struct Case {
        int view;
        QString first, second;
    };
    const Case cases[] = {
        {vwXY, "X: 3.0", "Y: 4.0"},
        {vwXZ, "X: 3.0", "Z: -1.0"},
        {vwYZ, "Y: 4.0", "Z: -1.0"},
        {vwIso, "", ""},
    };
    for (const Case& c : cases) {
        const PointerTexts t = pointerPosition(c.view, 100, 300, g, v, kMetric);
        EXPECT_EQ(t.first, c.first) << c.view;
        EXPECT_EQ(t.second, c.second) << c.view;
    }
}

TEST(TraceViewMath, ViewAllOfAProgramWithoutCoordinates) {
    const float aspect = 0.75f;
    for (const QStringList& prog : {QStringList{"G0", "M30"}, QStringList{}}) {
        int counter = -1;
        const ViewAllResult r = viewAll(prog, prog.size(), aspect, counter);
        EXPECT_EQ(counter, 0);
        EXPECT_EQ(FormatCoordinate(r.size, kMetric), "1.32");
        EXPECT_EQ(FormatCoordinate(r.cornerX, kMetric), "-0.66");
        EXPECT_EQ(FormatCoordinate(r.cornerY, kMetric), "-0.495");  // -0.66 * aspect
        EXPECT_EQ(FormatCoordinate(r.cornerZ, kMetric), "-0.12");
    }
}

TEST(TraceViewMath, ViewAllExtents) {
    struct Case {
        QStringList program;
        double minX, maxX, minY, maxY, minZ;
    };
    const Case cases[] = {
        // The start position counts unless the first line sets the value.
        {{"G0 X10 Y5", "G1 X20 Y15 Z-2"}, 10, 20, 5, 15, -2},
        {{"G0 Z5", "X-4 Y3 Z7"}, -4, 0, 0, 3, 5},
        // Incremental words add up; G90/G91 in a comment are ignored.
        {{"G91 X5 Y5", "X5 Y5 (G90)", "X5"}, 5, 15, 5, 10, 0},
        {{"G91 X5", "G90 X2"}, 2, 5, 0, 0, 0},
        // Block skip plays no part here.
        {{"/X40", "X0"}, 0, 40, 0, 0, 0},
    };
    const float aspect = 0.5f;
    for (const Case& c : cases) {
        int counter = 0;
        const ViewAllResult r = viewAll(c.program, c.program.size(), aspect, counter);
        const double width = c.maxX - c.minX, spanY = c.maxY - c.minY;
        double size = std::max(width, spanY / aspect);
        size = std::max(size, 1.2);
        const double m = size * 0.1;
        size += m;
        EXPECT_NEAR(double(r.size), size, 1e-5) << c.program.join('|').toStdString();
        EXPECT_NEAR(double(r.cornerX), c.minX - (size - width) / 2, 1e-5) << c.program.join('|').toStdString();
        EXPECT_NEAR(double(r.cornerY), c.minY - (size * aspect - spanY) / 2, 1e-5)
            << c.program.join('|').toStdString();
        EXPECT_NEAR(double(r.cornerZ), c.minZ - m, 1e-5) << c.program.join('|').toStdString();
    }
}

TEST(TraceViewMath, ViewAllNamesTheLineThatFails) {
    const QStringList prog{"G0 X1", "G1 Y2", "G1.5 X3", "X4"};
    int counter = 0;
    try {
        viewAll(prog, prog.size(), 1.0f, counter);
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'1.5' is not a valid integer value");
    }
    EXPECT_EQ(counter, 2);
    const QStringList bad{"X5-3"};
    EXPECT_THROW(viewAll(bad, 1, 1.0f, counter), ConvertError);
    EXPECT_EQ(counter, 0);
}

TEST(TraceViewMath, ViewIniIsReadRepairedAndStored) {
    QStringList good{"3", "1.5", "-2", "0", "20", "15", "-23", "30"};
    TraceView v;
    ASSERT_TRUE(readView(good, &v));
    EXPECT_EQ(double(v.cornerX), 1.5);
    EXPECT_EQ(double(v.size), 20);
    EXPECT_EQ(double(v.rotX), 30);
    EXPECT_EQ(viewIndexOf(good), 3);

    // Each bad text on its own falls back to the default for its line.
    struct Case {
        int line;
        QString text;
    };
    const Case bad[] = {{1, ""},   {2, "-"},  {3, "abc"}, {4, "0"},
                        {4, "-5"}, {5, "."},  {7, "1e"},
                        {4, "0." + QString(40, '0') + "1"}, {4, "1" + QString(40, '0')}};
    for (const Case& c : bad) {
        QStringList ini = good;
        ini[c.line] = c.text;
        TraceView out;
        if (c.text == ".") {
            // A lone point is the number 0.
            EXPECT_TRUE(readView(ini, &out));
            continue;
        }
        EXPECT_FALSE(readView(ini, &out)) << c.line << " " << c.text.toStdString();
        EXPECT_TRUE(loadViewRepairing(ini, &out));
        EXPECT_EQ(ini[c.line], defaultViewIni()[c.line]);
        EXPECT_TRUE(readView(ini, &out));
        QStringList expected = good;
        expected[c.line] = defaultViewIni()[c.line];
        EXPECT_EQ(ini, expected);
    }
    // A short list is padded with the defaults; line 0 falls back.
    QStringList shortIni{"x", "1"};
    EXPECT_TRUE(loadViewRepairing(shortIni, &v));
    EXPECT_EQ(shortIni.size(), 8);
    EXPECT_EQ(double(v.cornerX), 1);
    EXPECT_EQ(double(v.size), 10);
    EXPECT_EQ(viewIndexOf(shortIni, 0), 0);
    EXPECT_EQ(viewIndexOf({"4"}, 1), 1);

    // Stored values are rounded to the program number pattern.
    QStringList ini = defaultViewIni();
    TraceView s;
    s.cornerX = 1.23456;
    s.cornerY = -0.00001;
    s.cornerZ = 12;
    s.size = 0.2;
    s.rotZ = 10.5;
    s.rotY = -23;
    s.rotX = 1.0 / 3;
    storeCornerAndSize(ini, s, kMetric);
    EXPECT_EQ(ini, (QStringList{"0", "1.235", "0.0", "12.0", "0.2", "0", "-23", "0"}));
    storeRotations(ini, s, "0.0###");
    EXPECT_EQ(ini.mid(5), (QStringList{"10.5", "-23.0", "0.3333"}));
}
