// The DXF Drawing window's view: fitting, projection, zoom, pan, and the drawing
// commands mirror and new origin.
#include "cam/DxfDrawing.h"

#include <gtest/gtest.h>

using namespace korv;

namespace {

EntityProperty point(float x, float y) {
    EntityProperty e;
    e.Kind = ekPoint;
    e.X1 = x;
    e.Y1 = y;
    return e;
}

EntityProperty line(float x1, float y1, float x2, float y2) {
    EntityProperty e;
    e.Kind = ekLine;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    return e;
}

// A view over an area of 400 x 300 pixels below a 30-pixel tool bar.
DxfView fitted(const DxfDrawing& d) {
    DxfView v;
    // Left, top, right, bottom give 400 by 300 pixels, so Aspect is 300/400 = 0.75.
    v.setUp(0, 30, 400, 330);
    v.fitExtents(d);
    v.setUp(0, 30, 400, 330);
    return v;
}

}  // namespace

TEST(DxfView, FitExtents) {
    struct Case {
        const char* name;
        std::vector<EntityProperty> entities;
        float size, originX, originY;
    };
    EntityProperty circle;
    circle.Kind = ekCircle;
    circle.CX = 10, circle.CY = 0, circle.Radius = 3;
    EntityProperty unknown = point(500, 500);
    unknown.Kind = 7;
    // ViewSize is the view's width in units and the origin is its bottom-left corner. The 40 by 3
    // line fits by width, origin y 1.5 - 30/2. The 3 by 30 line fits by height, 30/0.75 = 40,
    // origin x 1.5 - 40/2. One point gets 1.2, centred at 7 - 1.2 * 0.75 / 2. The circle's box,
    // 7..13 by -3..3, needs 6/0.75 = 8.
    const Case cases[] = {
        // The extents keep their start values (minimum 1000000, maximum -1000000).
        {"empty drawing", {}, 2000000 / 0.75f, 1000000 - (2000000 / 0.75f - 2000000) / 2, 1000000},
        {"one point: 1.2 centred on it", {point(5, 7)}, 1.2f, 4.4f, 7 - 0.45f},
        {"wide: the width fills the view", {line(0, 0, 40, 3)}, 40, 0, 1.5f - 15},
        {"tall: the height fills the view", {line(0, 0, 3, 30)}, 40, 1.5f - 20, 0},
        {"circle by its box; unknown kinds count nothing", {circle, unknown}, 8, 6, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfDrawing d;
        d.Entities = c.entities;
        const DxfView v = fitted(d);
        EXPECT_FLOAT_EQ(v.Aspect, 0.75f);
        EXPECT_NEAR(v.ViewSize, c.size, c.size * 1e-6);
        EXPECT_FLOAT_EQ(v.ScrollRange, 3 * v.ViewSize);
        EXPECT_NEAR(v.ViewOriginX, c.originX, 1e-4 * std::max(1.0f, std::abs(c.originX)));
        EXPECT_NEAR(v.ViewOriginY, c.originY, 1e-4 * std::max(1.0f, std::abs(c.originY)));
    }
}

TEST(DxfView, ProjectionAndMouse) {
    DxfDrawing d;
    d.Entities = {line(0, 0, 40, 30)};
    const DxfView v = fitted(d);
    // Fitting 40 units into 400 columns gives 0.1 per pixel. Rows count down from 330, so y 30 is
    // row 30, and x 39.95 gives 399.5, cut to 399.
    EXPECT_FLOAT_EQ(v.UnitsPerPixel, 0.1f);
    EXPECT_EQ(v.column(0), 0);
    EXPECT_EQ(v.row(0), 330);
    EXPECT_EQ(v.column(39.95), 399);
    EXPECT_EQ(v.row(30), 30);
    EXPECT_EQ(v.column(20.05), 200);  // truncated
    EXPECT_FLOAT_EQ(v.xAt(100), 10);
    EXPECT_FLOAT_EQ(v.yAt(230), 10);

    DxfView tool = v;
    const Extended r = 0.5;
    // With a tool radius of 0.5 the marker takes it, 5 pixels at 0.1 per pixel; without one it is
    // 6 pixels, 0.6 units.
    tool.setUp(0, 30, 400, 330, &r);
    EXPECT_FLOAT_EQ(tool.MarkerRadiusPx, 5);
    EXPECT_FLOAT_EQ(tool.MarkerRadius, 0.5f);
    EXPECT_FLOAT_EQ(v.MarkerRadiusPx, 6);
    EXPECT_FLOAT_EQ(v.MarkerRadius, 0.6f);
}

TEST(DxfView, ZoomAndPan) {
    DxfDrawing d;
    d.Entities = {line(0, 0, 40, 30)};
    DxfView v = fitted(d);

    // Real time: dragging up 100 pixels takes 10 units off, about the centre.
    v.zoomRealTime(100);
    // 100 pixels at 0.1 take 10 off 40. The origin moves half of that, 5 in X and 5 * 0.75 = 3.75
    // in Y, so the centre stays. A huge drag stops at 0.2.
    EXPECT_FLOAT_EQ(v.ViewSize, 30);
    EXPECT_FLOAT_EQ(v.ViewOriginX, 5);
    EXPECT_FLOAT_EQ(v.ViewOriginY, 3.75f);
    v.zoomRealTime(100000);
    EXPECT_FLOAT_EQ(v.ViewSize, 0.2f);

    // Window: the band's width fills the view, its bottom-left corner becomes the origin.
    v = fitted(d);
    // Columns 100 to 300 are 200 pixels, or 20 units. Column 100 is x 10, and row 230 is y (330 -
    // 230) * 0.1 = 10.
    v.zoomWindow(300, 80, 100, 230);
    EXPECT_FLOAT_EQ(v.ViewSize, 20);
    EXPECT_FLOAT_EQ(v.ViewOriginX, 10);
    EXPECT_FLOAT_EQ(v.ViewOriginY, 10);
    // A band of no width is held at the same least size, 0.2.
    v.zoomWindow(50, 50, 50, 60);
    EXPECT_FLOAT_EQ(v.ViewSize, 0.2f);

    // Move: the drawing follows the mouse.
    v = fitted(d);
    // From origin 0,0, 10 pixels right and 20 up move the origin by 1 and 2 units.
    v.move(10, -20);
    EXPECT_FLOAT_EQ(v.ViewOriginX, 1);
    EXPECT_FLOAT_EQ(v.ViewOriginY, 2);

    // Scroll bars: 0.3 of the fitted size per step, also after a zoom.
    v = fitted(d);
    v.zoomRealTime(100);
    const float x = v.ViewOriginX, y = v.ViewOriginY;
    // After the zoom the step is still 0.3 * 40 = 12. Going from 10 to 11 adds 12 to X, and two
    // steps vertically take 2 * 12 * 0.75 = 18 from Y.
    v.scrollHorizontal(10, 11);
    EXPECT_FLOAT_EQ(v.ViewOriginX, x + 0.3f * 40);
    v.scrollVertical(10, 12);
    EXPECT_FLOAT_EQ(v.ViewOriginY, y - 2 * 0.3f * 40 * 0.75f);
}

TEST(DxfDrawingCommands, MirrorAndOrigin) {
    EntityProperty arc;
    arc.Kind = ekArc;
    arc.X1 = 1, arc.Y1 = 0, arc.X2 = 0, arc.Y2 = 1, arc.CX = 0, arc.CY = 0, arc.Radius = 1;
    EntityProperty circle;
    circle.Kind = ekCircle;
    circle.X1 = circle.X2 = 3, circle.Y1 = circle.Y2 = 1, circle.CX = 1, circle.CY = 1, circle.Radius = 2;
    DxfDrawing d;
    d.Entities = {arc, circle, line(1, 2, 3, 4), point(5, 6)};

    // mirrorX negates X and turns the arc around: 1,0 to 0,1 about 0,0 becomes -1,0 to 0,1 with
    // radius -1. The circle's radius stays 2.
    d.mirrorX();
    const EntityProperty& a = d.Entities[0];
    EXPECT_EQ((std::vector<float>{a.X1, a.Y1, a.X2, a.Y2, a.CX, a.CY, a.Radius}),
              (std::vector<float>{-1, 0, 0, 1, 0, 0, -1}));
    EXPECT_EQ(d.Entities[1].CX, -1);
    EXPECT_EQ(d.Entities[1].Radius, 2);
    EXPECT_EQ(d.Entities[2].X2, -3);
    EXPECT_EQ(d.Entities[3].X1, -5);

    // mirrorY negates Y and flips the arc's radius back to 1.
    d.mirrorY();
    EXPECT_EQ(d.Entities[0].Y2, -1);
    EXPECT_EQ(d.Entities[0].Radius, 1);
    EXPECT_EQ(d.Entities[1].CY, -1);
    EXPECT_EQ(d.Entities[3].Y1, -6);

    // moveOrigin subtracts its point from every coordinate. The point -5,-6 becomes -4,0, the
    // circle centre -1,-1 becomes 0,5, and the line -1,-2 to -3,-4 becomes 0,4 to -2,2.
    d.moveOrigin(-1, -6);
    EXPECT_EQ(d.Entities[3].X1, -4);
    EXPECT_EQ(d.Entities[3].Y1, 0);
    EXPECT_EQ(d.Entities[1].CX, 0);
    EXPECT_EQ(d.Entities[1].CY, 5);
    EXPECT_EQ(d.Entities[2].X1, 0);
    EXPECT_EQ(d.Entities[2].Y2, 2);
}
