// Snapping and picking: the geometry helpers, the snap search and the pick text.
#include "cam/DxfSnap.h"

#include "core/gcodetext.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv;

namespace {

EntityProperty line(float x1, float y1, float x2, float y2, const QString& layer = QString()) {
    EntityProperty e;
    e.Kind = ekLine;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    e.Layer = layer;
    return e;
}

EntityProperty circle(float cx, float cy, float r) {
    EntityProperty e;
    e.Kind = ekCircle;
    e.CX = cx, e.CY = cy, e.Radius = r;
    // Both ends sit on the circle's rightmost point, cx + r, cy, where the reader's CIRCLE records
    // also start and end.
    e.X1 = e.X2 = cx + r;
    e.Y1 = e.Y2 = cy;
    return e;
}

// Quarter arc about (cx, cy) from angle 0 to 90 (counter-clockwise), radius r.
EntityProperty quarter(float cx, float cy, float r) {
    EntityProperty e;
    e.Kind = ekArc;
    e.CX = cx, e.CY = cy, e.Radius = r;
    e.X1 = cx + r, e.Y1 = cy, e.X2 = cx, e.Y2 = cy + r;
    return e;
}

EntityProperty point(float x, float y) {
    EntityProperty e;
    e.Kind = ekPoint;
    e.X1 = x, e.Y1 = y;
    return e;
}

DxfDrawing drawing(std::vector<EntityProperty> entities) {
    DxfDrawing d;
    d.Entities = std::move(entities);
    // buildLayers fills Layers and LayerVisible, which the hidden-layer test switches off one
    // entry at a time.
    d.buildLayers();
    return d;
}

}  // namespace

// Angles are degrees counter-clockwise from +X, from 0 to below 360: down-right gives 315, not
// -45, and two equal points give 0.
TEST(DxfSnapGeometry, DirectionAngle) {
    struct Case {
        float x1, y1, x2, y2;
        double degrees;
    } cases[] = {
        {0, 0, 1, 0, 0},    {0, 0, 1, 1, 45},   {0, 0, 0, 1, 90},    {0, 0, -1, 1, 135}, {0, 0, -1, 0, 180},
        {0, 0, -1, -1, 225}, {0, 0, 0, -1, 270}, {0, 0, 1, -1, 315}, {2, 2, 2, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(DirectionAngle(c.x1, c.y1, c.x2, c.y2)), c.degrees, 1e-5)
            << c.x2 << "," << c.y2;
}

TEST(DxfSnapGeometry, CircleCutNearestOnLineNearArc) {
    SnapPoint p1{-7, -7}, p2{-7, -7};
    // A horizontal segment through a circle: both crossings, one on the segment.
    EXPECT_TRUE(CircleCut(0, 10, 0, 0, 6, 0.01f, 0.1f, p1, p2));
    // The offset 0.0995 is √(0.1² − 0.01²): a circle of radius 0.1 cut 0.01 from its centre
    // crosses at 6 plus and minus this half-chord.
    EXPECT_NEAR(p1.x, 6.0995, 1e-4);
    EXPECT_NEAR(p2.x, 5.9005, 1e-4);
    // Crossings beyond the segment's ends; a line that misses leaves the points.
    EXPECT_FALSE(CircleCut(0, 1, 0, 0, 6, 0, 0.5f, p1, p2));
    p1 = p2 = {-7, -7};
    EXPECT_FALSE(CircleCut(0, 10, 0, 0, 5, 1, 0.5f, p1, p2));
    EXPECT_EQ(p1.x, -7);
    // A sloped segment and a vertical one; a segment of no length meets nothing.
    EXPECT_TRUE(CircleCut(0, 4, 0, 4, 2, 2, 1, p1, p2));
    EXPECT_TRUE(CircleCut(3, 3, -1, 1, 3, 0, 0.5f, p1, p2));
    EXPECT_FALSE(CircleCut(1, 1, 1, 1, 1, 1, 1, p1, p2));

    SnapPoint q{-7, -7};
    // On the line through 0,0 and 10,10 the mouse at 6,4 projects to 5,5. Locking X keeps 6 and
    // gives 6,6; locking Y keeps 4 and gives 4,4.
    EXPECT_TRUE(NearestOnLine(0, 10, 0, 10, 6, 4, SnapLock::None, q));
    EXPECT_NEAR(q.x, 5, 1e-5);
    EXPECT_NEAR(q.y, 5, 1e-5);
    EXPECT_TRUE(NearestOnLine(0, 10, 0, 10, 6, 4, SnapLock::X, q));
    EXPECT_NEAR(q.x, 6, 1e-5);
    EXPECT_NEAR(q.y, 6, 1e-5);
    EXPECT_TRUE(NearestOnLine(0, 10, 0, 10, 6, 4, SnapLock::Y, q));
    EXPECT_NEAR(q.x, 4, 1e-5);
    q = {-7, -7};
    // With Y locked the search runs along y = 4, and this second line is horizontal, so there is
    // no crossing.
    EXPECT_FALSE(NearestOnLine(0, 10, 2, 2, 6, 4, SnapLock::Y, q));  // parallel
    EXPECT_FALSE(NearestOnLine(1, 1, 1, 1, 6, 4, SnapLock::None, q));
    // Failed calls leave q as it was.
    EXPECT_EQ(q.x, -7);

    // Arc from 0 to 90 degrees; the clockwise form (negative radius, ends swapped)
    // is the same arc; a sweep over 0 degrees.
    EXPECT_TRUE(NearArc(0, 0, 1, 1, 0, 0, 1, 0.7f, 0.7f, 0.1f));
    EXPECT_FALSE(NearArc(0, 0, 1, 1, 0, 0, 1, -0.7f, 0.7f, 0.1f));
    EXPECT_FALSE(NearArc(0, 0, 1, 1, 0, 0, 1, 0.5f, 0.5f, 0.1f));
    EXPECT_TRUE(NearArc(0, 0, -1, 0, 1, 1, 0, 0.7f, 0.7f, 0.1f));
    EXPECT_TRUE(NearArc(0, 0, 1, 0, -1, 0.7071f, 0.7071f, 1, 0.1f, 0.1f));
    EXPECT_FALSE(NearArc(0, 0, 1, 0, -1, 0.7071f, 0.7071f, -1, 0, 0.1f));
}

TEST(DxfSnapSearch, ModesOverEachKind) {
    // Entities 0 to 3 are a line along X, a circle about 20,0 of radius 5, a quarter arc about
    // 40,0 of radius 2 and a point at 50,50.
    const DxfDrawing d = drawing({line(0, 0, 10, 0), circle(20, 0, 5), quarter(40, 0, 2), point(50, 50)});
    struct Case {
        const char* name;
        SnapMode mode;
        SnapLock lock;
        float px, py;
        bool snapped;
        float x, y, r;
        int entity;
    };
    // Every mouse point lies 0.05 or less off an entity, inside this margin, so the cases turn on
    // which feature each mode picks.
    const float m = 0.1f;
    // At 6,0.01 End takes 10,0, 4 away against 6; at 5 the tie goes to the end point. On a miss
    // the mouse point comes back with r 0 and entity -1. Center and End on the arc report its
    // radius 2. 38,0.05 lies on the arc's circle at 180 degrees, outside its 0 to 90 sweep.
    const Case cases[] = {
        {"E: the nearer end", SnapMode::End, SnapLock::None, 6, 0.01f, true, 10, 0, 0, 0},
        {"E: a tie snaps to the end point", SnapMode::End, SnapLock::None, 5, 0.01f, true, 10, 0, 0, 0},
        {"E: start when nearer", SnapMode::End, SnapLock::None, 2, 0.05f, true, 0, 0, 0, 0},
        {"M: the middle", SnapMode::Middle, SnapLock::None, 8, 0.05f, true, 5, 0, 0, 0},
        {"C on a line: no snap", SnapMode::Center, SnapLock::None, 8, 0.05f, false, 8, 0.05f, 0, -1},
        {"N on a line with X locked at 3", SnapMode::Nearest, SnapLock::X, 3, 0.05f, true, 3, 0, 0, 0},
        {"E with X locked keeps X", SnapMode::End, SnapLock::X, 6, 0.01f, true, 6, 0, 0, 0},
        {"C: 0.05 outside a circle of radius 5", SnapMode::Center, SnapLock::None, 25.05f, 0, true, 20, 0, 5, 1},
        {"N: the nearer crossing of a circle", SnapMode::Nearest, SnapLock::None, 20, 5.05f, true, 20, 5, 5, 1},
        {"E on a circle: no snap", SnapMode::End, SnapLock::None, 25.05f, 0, false, 25.05f, 0, 0, -1},
        {"E on an arc", SnapMode::End, SnapLock::None, 41.95f, 0.2f, true, 42, 0, 2, 2},
        {"E on the arc's circle outside its sweep", SnapMode::End, SnapLock::None, 38, 0.05f, false, 38, 0.05f, 0,
         -1},
        {"C on an arc", SnapMode::Center, SnapLock::None, 40, 2.05f, true, 40, 0, 2, 2},
        {"M on an arc: no snap", SnapMode::Middle, SnapLock::None, 40, 2.05f, false, 40, 2.05f, 0, -1},
        {"N on a point", SnapMode::Nearest, SnapLock::None, 50.05f, 50.05f, true, 50, 50, 0, 3},
        {"a point takes both coordinates under a lock", SnapMode::Nearest, SnapLock::Y, 50.05f, 49.95f, true, 50,
         50, 0, 3},
        {"a point snaps only in N", SnapMode::End, SnapLock::None, 50.05f, 50.05f, false, 50.05f, 50.05f, 0, -1},
        {"S: no search", SnapMode::None, SnapLock::None, 6, 0.01f, false, 6, 0.01f, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapResult r = snapSearch(d, c.mode, c.lock, c.px, c.py, m);
        EXPECT_EQ(r.snapped, c.snapped);
        EXPECT_NEAR(r.x, c.x, 1e-4);
        EXPECT_NEAR(r.y, c.y, 1e-4);
        EXPECT_NEAR(r.r, c.r, 1e-6);
        EXPECT_EQ(r.entity, c.entity);
    }
}

TEST(DxfSnapSearch, FirstEntityWinsAndHiddenLayersNeverSnap) {
    DxfDrawing d = drawing({line(0, 0, 10, 0, "A"), line(5, -5, 5, 5, "B")});
    // The mouse at 5,0.05 is 0.05 from line A and on line B, yet A, index 0, wins: the first
    // entity within the margin is taken, not the nearest. With A hidden, B snaps to its nearer
    // end, 5,5.
    SnapResult r = snapSearch(d, SnapMode::End, SnapLock::None, 5, 0.05f, 0.1f);
    EXPECT_EQ(r.entity, 0);
    d.LayerVisible[0] = 0;
    r = snapSearch(d, SnapMode::End, SnapLock::None, 5, 0.05f, 0.1f);
    EXPECT_EQ(r.entity, 1);
    EXPECT_EQ(r.y, 5);
    d.LayerVisible[1] = 0;
    EXPECT_FALSE(snapSearch(d, SnapMode::End, SnapLock::None, 5, 0.05f, 0.1f).snapped);
}

TEST(DxfPick, Text) {
    // The format keeps at least one decimal and up to three: 1 prints as 1.0 and 0.125 in full.
    auto metric = [](Extended v) { return FormatCoordinate(v, QStringLiteral("0.0##")); };
    struct Case {
        PickWords words;
        QString expected;
    } cases[] = {
        {{true, true, false, true}, "\r\nX1.0Y-2.5"},
        {{true, true, true, false}, "X1.0Y-2.5R0.125"},
        {{false, true, false, false}, "Y-2.5"},
        {{false, false, true, true}, "\r\nR0.125"},
        {{false, false, false, false}, ""},
    };
    // The four flags pick X, Y, R and a leading CR LF, in that order; with none set the text is
    // empty.
    for (const Case& c : cases)
        EXPECT_EQ(pickText(c.words, 1.0f, -2.5f, 0.125f, metric), c.expected);
}
