/*
 * Turns the twelve constructions of the calculator into data, built once and looked up by sketch
 * kind. Short makers (at, in, out, line, circle, arc) expand compact argument lists into the
 * AreaPoint, SlotLayout and SketchElement aggregates. build() pushes each construction in the
 * order of its buttons, and the chamfer and corner-radius entries reuse the shared two-line fields
 * and sketch with one field and one element added. constructions() keeps the table in a
 * function-local static. layoutOf() and firstSlot() scan that table, and the window reads its
 * fields by slot index throughout.
 */
#include "points/layouts.h"

#include <stdexcept>

namespace korv::points {

namespace {

// Arguments follow the aggregate's member order (h, dx, v, dy); for example at(R, -83, T, 112)
// resolves in the 355 by 336 design area to x = 355 - 83 = 272, y = 0 + 112 = 112.
constexpr AreaPoint at(Edge h, int dx, Edge v, int dy) { return {h, dx, v, dy}; }

// One field: label, label position, field position, Tag, tab order (0: a result).
SlotLayout in(const char* label, AreaPoint l, AreaPoint f, int tag, int tab, const char* initial = "") {
    return {label, l, f, tag, false, tab, initial};
}
// A result slot is read-only with tab 0, so it never enters the tab order and firstSlot() never
// picks it.
SlotLayout out(const char* label, AreaPoint l, AreaPoint f, int tag) { return {label, l, f, tag, true, 0, ""}; }

// Red and drawn Always unless the caller says otherwise; the arc-only points p3 and p4 stay
// default.
SketchElement line(AreaPoint a, AreaPoint b, SketchColor c = SketchColor::Red,
                   SketchElement::When w = SketchElement::Always) {
    return {SketchElement::Line, c, a, b, {}, {}, w};
}
// A circle is the ellipse inscribed in the box from a to b, always red and with the default When
// of Always.
SketchElement circle(AreaPoint a, AreaPoint b) { return {SketchElement::Circle, SketchColor::Red, a, b}; }
// The arc runs counter-clockwise on the screen from the ray through from to the ray through to,
// inside the ellipse of box a-b; its When stays at the default.
SketchElement arc(AreaPoint a, AreaPoint b, AreaPoint from, AreaPoint to, SketchColor c) {
    return {SketchElement::Arc, c, a, b, from, to};
}

// The four points and two angles shared by the two-line constructions.
std::vector<SlotLayout> twoLineSlots() {
    return {
        in("X:", at(L, 155, T, 12), at(L, 168, T, 10), rtX, 1),
        in("Y:", at(L, 155, T, 32), at(L, 168, T, 30), rtY, 2),
        in("X:", at(L, 5, B, -68), at(L, 18, B, -70), rtX, 6),
        in("Y:", at(L, 5, B, -48), at(L, 18, B, -50), rtY, 7),
        in("X:", at(R, -83, T, 112), at(R, -70, T, 110), rtX, 9),
        in("Y:", at(R, -83, T, 132), at(R, -70, T, 130), rtY, 10),
        in("X:", at(R, -93, B, -98), at(R, -80, B, -100), rtX, 4),
        in("Y:", at(R, -93, B, -78), at(R, -80, B, -80), rtY, 5),
        out("X:", at(L, 120, T, 102), at(L, 133, T, 100), rtX),
        out("Y:", at(L, 120, T, 122), at(L, 133, T, 120), rtY),
        in("Angle:", at(L, 155, T, 62), at(L, 195, T, 60), tagNone, 3),
        in("Angle:", at(L, 15, T, 242), at(L, 55, T, 240), tagNone, 8),
        out("X:", at(L, 110, T, 182), at(L, 123, T, 180), rtX),
        out("Y:", at(L, 110, T, 202), at(L, 123, T, 200), rtY),
    };
}

// The two red crossing lines common to the chamfer and corner-radius sketches; callers add one
// blue element on top.
std::vector<SketchElement> twoLineSketch() {
    return {line(at(L, 12, T, 310), at(R, -30, B, -220)), line(at(L, 280, B, -60), at(R, -205, T, 20))};
}

// Each entry is kind, caption, button object name, bundled picture, help context (12 to 23, one
// per construction), fields, sketch elements and External/Internal groups. The push order is the
// order of the buttons, top to bottom.
std::vector<ConstructionLayout> build() {
    std::vector<ConstructionLayout> all;

    // The angle inputs sit at slots 10 and 11 but take tabs 3 and 8, so tabbing runs first point,
    // its angle, then the lower points and the second angle.
    all.push_back({kTwoLinesIntersection, "2 Lines Intersection", "BitBtn1", "points-two-lines", 12,
                   {
                       in("X:", at(L, 5, T, 32), at(L, 18, T, 30), rtX, 1),
                       in("Y:", at(L, 5, T, 52), at(L, 18, T, 50), rtY, 2),
                       in("X:", at(L, 5, B, -98), at(L, 18, B, -100), rtX, 6),
                       in("Y:", at(L, 5, B, -78), at(L, 18, B, -80), rtY, 7),
                       in("X:", at(R, -93, T, 112), at(R, -80, T, 110), rtX, 9),
                       in("Y:", at(R, -93, T, 132), at(R, -80, T, 130), rtY, 10),
                       in("X:", at(R, -93, B, -98), at(R, -80, B, -100), rtX, 4),
                       in("Y:", at(R, -93, B, -78), at(R, -80, B, -80), rtY, 5),
                       out("X:", at(L, 170, T, 132), at(L, 183, T, 130), rtX),
                       out("Y:", at(L, 170, T, 152), at(L, 183, T, 150), rtY),
                       in("Angle:", at(L, 25, T, 92), at(L, 65, T, 90), tagNone, 3),
                       in("Angle:", at(L, 35, T, 192), at(L, 75, T, 190), tagNone, 8),
                   },
                   {line(at(L, 12, T, 80), at(R, -12, B, -80)), line(at(L, 12, B, -95), at(R, -12, T, 140))},
                   {}});

    // Centre, radius and two points are inputs; the two intersection points are the four results
    // at slots 6 to 9.
    all.push_back({kLineCircleIntersection, "Line Circle Intersection", "BitBtn2", "points-line-circle", 13,
                   {
                       in("Xc", at(L, 105, T, 82), at(L, 122, T, 80), rtX, 1),
                       in("Yc", at(L, 105, T, 102), at(L, 122, T, 100), rtY, 2),
                       in("X:", at(L, 5, B, -98), at(L, 18, B, -100), rtX, 4),
                       in("Y:", at(L, 5, B, -78), at(L, 18, B, -80), rtY, 5),
                       in("X:", at(R, -83, T, 112), at(R, -70, T, 110), rtX, 7),
                       in("Y:", at(R, -83, T, 132), at(R, -70, T, 130), rtY, 8),
                       out("X:", at(L, 100, T, 162), at(L, 113, T, 160), rtX),
                       out("Y:", at(L, 100, T, 182), at(L, 113, T, 180), rtY),
                       out("X:", at(L, 220, T, 162), at(L, 233, T, 160), rtX),
                       out("Y:", at(L, 220, T, 182), at(L, 233, T, 180), rtY),
                       in("Radius:", at(L, 125, T, 42), at(L, 168, T, 40), rtR, 3),
                       in("Angle:", at(L, 5, T, 202), at(L, 45, T, 200), tagNone, 6),
                   },
                   {line(at(L, 12, B, -95), at(R, -12, T, 140)), circle(at(L, 70, T, 30), at(L, 260, T, 220))},
                   {}});

    // Only the centre, radius and one point are inputs (tabs 1 to 5); both tangent angles and both
    // touching points are results.
    all.push_back({kTangentToCircle, "Tangent To Circle", "BitBtn3", "points-tangent-circle", 14,
                   {
                       in("Xc", at(L, 205, T, 132), at(L, 222, T, 130), rtX, 1),
                       in("Yc", at(L, 205, T, 152), at(L, 222, T, 150), rtY, 2),
                       in("X:", at(L, 5, B, -98), at(L, 18, B, -100), rtX, 4),
                       in("Y:", at(L, 5, B, -78), at(L, 18, B, -80), rtY, 5),
                       out("Angle:", at(L, 30, T, 152), at(L, 65, T, 150), tagNone),
                       out("Angle:", at(L, 80, T, 232), at(L, 115, T, 230), tagNone),
                       out("X:", at(L, 120, T, 72), at(L, 133, T, 70), rtX),
                       out("Y:", at(L, 120, T, 92), at(L, 133, T, 90), rtY),
                       out("X:", at(L, 220, T, 252), at(L, 233, T, 250), rtX),
                       out("Y:", at(L, 220, T, 272), at(L, 233, T, 270), rtY),
                       in("Radius:", at(L, 225, T, 82), at(L, 268, T, 80), rtR, 3),
                   },
                   {line(at(L, 12, B, -95), at(R, -12, T, 255)), line(at(L, 12, B, -95), at(R, -83, T, 10)),
                    circle(at(L, 160, T, 60), at(L, 350, T, 250))},
                   {}});

    // Six inputs and sixteen results make 22 slots, the most of any construction and equal to
    // kMaxSlots, so the window's slot arrays are sized by this one.
    all.push_back({kTangentToTwoCircles, "Tangent To 2 Circles", "BitBtn4", "points-tangent-two-circles", 15,
                   {
                       in("Xc1", at(L, 20, T, 212), at(L, 42, T, 210), rtX, 1),
                       in("Yc1", at(L, 20, T, 232), at(L, 42, T, 230), rtY, 2),
                       in("Rad1", at(L, 2, T, 187), at(L, 34, T, 185), rtR, 3),
                       in("Xc2", at(L, 270, T, 212), at(L, 292, T, 210), rtX, 4),
                       in("Yc2", at(L, 270, T, 232), at(L, 292, T, 230), rtY, 5),
                       in("Rad2", at(L, 252, T, 187), at(L, 284, T, 185), rtR, 6),
                       out("X:", at(L, 80, T, 142), at(L, 93, T, 140), rtX),
                       out("Y:", at(L, 80, T, 162), at(L, 93, T, 160), rtY),
                       out("X:", at(L, 80, T, 262), at(L, 93, T, 260), rtX),
                       out("Y:", at(L, 80, T, 282), at(L, 93, T, 280), rtY),
                       out("X:", at(L, 180, T, 142), at(L, 193, T, 140), rtX),
                       out("Y:", at(L, 180, T, 162), at(L, 193, T, 160), rtY),
                       out("X:", at(L, 180, T, 262), at(L, 193, T, 260), rtX),
                       out("Y:", at(L, 180, T, 282), at(L, 193, T, 280), rtY),
                       out("X:", at(L, 10, T, 102), at(L, 23, T, 100), rtX),
                       out("Y:", at(L, 10, T, 122), at(L, 23, T, 120), rtY),
                       out("X:", at(L, 10, T, 2), at(L, 23, T, 0), rtX),
                       out("Y:", at(L, 10, T, 22), at(L, 23, T, 20), rtY),
                       out("X:", at(L, 260, T, 102), at(L, 273, T, 100), rtX),
                       out("Y:", at(L, 260, T, 122), at(L, 273, T, 120), rtY),
                       out("X:", at(L, 260, T, 2), at(L, 273, T, 0), rtX),
                       out("Y:", at(L, 260, T, 22), at(L, 273, T, 20), rtY),
                   },
                   {circle(at(L, 15, T, 15), at(L, 110, T, 110)), circle(at(L, 230, T, 20), at(L, 315, T, 105)),
                    line(at(L, 12, T, 14), at(L, 320, T, 21)), line(at(L, 12, T, 111), at(L, 320, T, 104)),
                    circle(at(L, 15, T, 175), at(L, 110, T, 270)), circle(at(L, 230, T, 180), at(L, 315, T, 265)),
                    line(at(L, 60, T, 165), at(L, 290, T, 280)), line(at(L, 60, T, 280), at(L, 290, T, 165))},
                   {}});

    // Both circles are inputs and the two crossing points are the only results.
    all.push_back({kTwoCirclesIntersection, "2 Circles Intersection", "BitBtn5", "points-two-circles", 16,
                   {
                       in("Xc1", at(L, 50, T, 162), at(L, 72, T, 160), rtX, 1),
                       in("Yc1", at(L, 50, T, 182), at(L, 72, T, 180), rtY, 2),
                       in("Rad1", at(L, 32, T, 137), at(L, 64, T, 135), rtR, 3),
                       in("Xc2", at(L, 270, T, 162), at(L, 292, T, 160), rtX, 4),
                       in("Yc2", at(L, 270, T, 182), at(L, 292, T, 180), rtY, 5),
                       in("Rad2", at(L, 252, T, 137), at(L, 284, T, 135), rtR, 6),
                       out("X:", at(L, 210, T, 62), at(L, 223, T, 60), rtX),
                       out("Y:", at(L, 210, T, 82), at(L, 223, T, 80), rtY),
                       out("X:", at(L, 210, T, 232), at(L, 223, T, 230), rtX),
                       out("Y:", at(L, 210, T, 252), at(L, 223, T, 250), rtY),
                   },
                   {circle(at(L, 15, T, 45), at(L, 250, T, 280)), circle(at(L, 170, T, 60), at(L, 340, T, 230))},
                   {}});

    // Four inputs and no results; tabs run from the radius (slot 3, tab 1) back to the angle (slot
    // 0, tab 4), opposite to slot order.
    all.push_back({kChord, "Chord", "BitBtn8", "points-chord", 17,
                   {
                       in("Angle:", at(L, 130, T, 172), at(L, 170, T, 170), tagNone, 4),
                       in("Length:", at(L, 130, T, 132), at(L, 175, T, 130), tagNone, 3),
                       in("Height:", at(L, 130, T, 92), at(L, 175, T, 90), tagNone, 2),
                       in("Rad:", at(L, 230, T, 152), at(L, 258, T, 150), rtR, 1),
                   },
                   {arc(at(L, 5, T, 55), at(L, 350, T, 400), at(L, 350, T, 100), at(L, 5, T, 100), SketchColor::Red),
                    line(at(L, 178, T, 228), at(L, 315, T, 125), SketchColor::Black),
                    line(at(L, 178, T, 228), at(L, 40, T, 125), SketchColor::Black),
                    line(at(L, 40, T, 125), at(L, 315, T, 125), SketchColor::Blue)},
                   {}});

    // The only construction with two External/Internal groups. The second sits at R - 111 with
    // width 110, so in the 355-pixel design width it spans x 244 to 354 and stops one pixel short
    // of the right edge.
    all.push_back({kCircleTanTwoCircles, "Circle Tan to 2 Circles", "BitBtn13", "points-circle-tangent", 18,
                   {
                       in("Xc1", at(L, 0, T, 162), at(L, 21, T, 160), rtX, 1),
                       in("Yc1", at(L, 0, T, 182), at(L, 21, T, 180), rtY, 2),
                       in("Rad1", at(L, 0, T, 137), at(L, 33, T, 135), rtR, 3),
                       in("Xc2", at(L, 270, T, 162), at(L, 292, T, 160), rtX, 4),
                       in("Yc2", at(L, 270, T, 182), at(L, 292, T, 180), rtY, 5),
                       in("Rad2", at(L, 257, T, 137), at(L, 289, T, 135), rtR, 6),
                       out("Xc", at(L, 150, T, 2), at(L, 166, T, 0), rtX),
                       out("Yc", at(L, 150, T, 22), at(L, 166, T, 20), rtY),
                       out("Xc", at(L, 150, T, 282), at(L, 166, T, 280), rtX),
                       out("Yc", at(L, 150, T, 302), at(L, 166, T, 300), rtY),
                       in("Tang Rad", at(L, 120, T, 161), at(L, 183, T, 157), rtR, 7),
                       out("X:", at(L, 80, T, 92), at(L, 96, T, 90), rtX),
                       out("Y:", at(L, 80, T, 112), at(L, 96, T, 110), rtY),
                       out("X:", at(L, 80, T, 212), at(L, 96, T, 210), rtX),
                       out("Y:", at(L, 80, T, 232), at(L, 96, T, 230), rtY),
                       out("X:", at(L, 220, T, 92), at(L, 236, T, 90), rtX),
                       out("Y:", at(L, 220, T, 112), at(L, 236, T, 110), rtY),
                       out("X:", at(L, 220, T, 212), at(L, 236, T, 210), rtX),
                       out("Y:", at(L, 220, T, 232), at(L, 236, T, 230), rtY),
                   },
                   {circle(at(L, 15, T, 85), at(L, 180, T, 250)), circle(at(L, 200, T, 90), at(L, 340, T, 230)),
                    circle(at(L, 138, T, 22), at(L, 238, T, 123)), circle(at(L, 147, T, 207), at(L, 247, T, 307))},
                   {{at(L, 2, T, 1), 110, 55}, {at(R, -111, T, 1), 110, 55}}});

    {
        // A copy of the shared slots, so appending here leaves the other two-line construction
        // untouched.
        std::vector<SlotLayout> fields = twoLineSlots();
        // Becomes slot 14; tab 11 follows the ten inputs of the shared slots.
        fields.push_back(in("Chamfer", at(L, 190, T, 157), at(L, 242, T, 157), tagNone, 11));
        // Copied as well; the blue chamfer line is drawn over the two crossing lines.
        std::vector<SketchElement> sketch = twoLineSketch();
        sketch.push_back(line(at(L, 190, B, -136), at(R, -155, T, 120), SketchColor::Blue));
        all.push_back({kTwoLinesChamfer, "2 Lines Chamfer", "BitBtn6", "points-chamfer", 19, fields, sketch, {}});
    }
    {
        std::vector<SlotLayout> fields = twoLineSlots();
        // Same slot 14 and tab 11 as the chamfer, but tagged rtR like the other radius fields.
        fields.push_back(in("Rad", at(L, 190, T, 157), at(L, 222, T, 157), rtR, 11));
        std::vector<SketchElement> sketch = twoLineSketch();
        // The blue arc stands for the corner radius, drawn from the ray through (180, 180) to the
        // ray through (205, 120) of its box.
        sketch.push_back(
            arc(at(L, 80, T, 90), at(L, 210, T, 220), at(L, 180, T, 180), at(L, 205, T, 120), SketchColor::Blue));
        all.push_back({kTwoLinesRadius, "2 Lines Radius", "BitBtn7", "points-corner-radius", 20, fields, sketch, {}});
    }

    // Tab 1 belongs to the last slot (the second Radius, slot 16), so firstSlot() returns 16 for
    // this construction. The two red sketch lines share a start point and differ in end point and
    // in their When value. A single group sits at the top left.
    all.push_back({kLineArcRadius, "Line Arc Radius", "BitBtn9", "points-line-arc", 21,
                   {
                       in("Xc", at(L, 265, T, 122), at(L, 282, T, 120), rtX, 2),
                       in("Yc", at(L, 265, T, 142), at(L, 282, T, 140), rtY, 3),
                       in("X:", at(L, 5, B, -98), at(L, 18, B, -100), rtX, 5),
                       in("Y:", at(L, 5, B, -78), at(L, 18, B, -80), rtY, 6),
                       in("X:", at(R, -183, T, 137), at(R, -170, T, 135), rtX, 8),
                       in("Y:", at(R, -183, T, 157), at(R, -170, T, 155), rtY, 9),
                       out("X:", at(L, 140, T, 87), at(L, 153, T, 85), rtX),
                       out("Y:", at(L, 140, T, 107), at(L, 153, T, 105), rtY),
                       out("X:", at(L, 50, T, 142), at(L, 63, T, 140), rtX),
                       out("Y:", at(L, 50, T, 162), at(L, 63, T, 160), rtY),
                       in("Radius:", at(L, 245, T, 97), at(L, 288, T, 95), rtR, 4),
                       in("Angle:", at(L, 5, T, 282), at(L, 45, T, 280), tagNone, 7),
                       out("X:", at(L, 80, T, 209), at(L, 93, T, 207), rtX),
                       out("Y:", at(L, 80, T, 229), at(L, 93, T, 227), rtY),
                       out("X:", at(L, 170, T, 237), at(L, 183, T, 235), rtX),
                       out("Y:", at(L, 170, T, 257), at(L, 183, T, 255), rtY),
                       in("Radius:", at(L, 95, T, 184), at(L, 138, T, 182), rtR, 1),
                   },
                   {line(at(L, 12, B, -95), at(L, 190, T, 155), SketchColor::Red, SketchElement::OnBuild),
                    line(at(L, 12, B, -95), at(L, 160, T, 170), SketchColor::Red, SketchElement::OnRepaint),
                    circle(at(L, 160, T, 40), at(L, 470, T, 350)),
                    arc(at(L, 51, T, 65), at(L, 171, T, 185), at(L, 140, T, 260), at(L, 300, T, 160), SketchColor::Blue),
                    arc(at(L, 51, T, 200), at(L, 171, T, 320), at(L, 300, T, 250), at(L, 60, T, 160),
                        SketchColor::Blue)},
                   {{at(L, 2, T, 1), 110, 55}}});

    // Only construction with initial texts: the first point's X and Y start at "0", while its tabs
    // (6 and 7) put it last in the tab order.
    all.push_back({kPointOnLine, "Point On Line", "BitBtn10", "points-point-line", 22,
                   {
                       in("X:", at(L, 5, B, -98), at(L, 18, B, -100), rtX, 6, "0"),
                       in("Y:", at(L, 5, B, -78), at(L, 18, B, -80), rtY, 7, "0"),
                       in("X:", at(R, -93, T, 112), at(R, -80, T, 110), rtX, 1),
                       in("Y:", at(R, -93, T, 132), at(R, -80, T, 130), rtY, 2),
                       in("X:", at(R, -293, T, 52), at(R, -280, T, 50), rtX, 4),
                       in("Y:", at(R, -293, T, 72), at(R, -280, T, 70), rtY, 5),
                       in("Angle:", at(L, 65, T, 172), at(L, 105, T, 170), tagNone, 3),
                   },
                   {line(at(L, 12, B, -95), at(R, -12, T, 140))},
                   {}});

    // Slot 3 is a result with an empty label and no Tag; after each solve the window sets its
    // label and Tag from the state, naming it by the coordinate the solver gives.
    all.push_back({kPointOnCircle, "Point on Circle", "BitBtn11", "points-point-circle", 23,
                   {
                       in("Xc", at(L, 105, T, 182), at(L, 122, T, 180), rtX, 1),
                       in("Yc", at(L, 105, T, 202), at(L, 122, T, 200), rtY, 2),
                       in("Ang:", at(L, 150, T, 122), at(L, 185, T, 120), tagNone, 4),
                       out("", at(L, 5, B, -78), at(L, 18, B, -80), tagNone),
                       in("X:", at(R, -83, T, 112), at(R, -70, T, 110), rtX, 5),
                       in("Y:", at(R, -83, T, 132), at(R, -70, T, 130), rtY, 6),
                       in("Rad:", at(L, 100, T, 152), at(L, 133, T, 150), rtR, 3),
                   },
                   {circle(at(L, 40, T, 30), at(L, 300, T, 290))},
                   {}});
    // Twelve entries, in the order the window lays out its buttons and in which constructions()
    // returns them.
    return all;
}

}  // namespace

// A linear scan for the first input whose tab is 1; every construction in the table has one, so
// the fallback to slot 0 is never reached for the table as built.
int ConstructionLayout::firstSlot() const {
    for (int i = 0; i < static_cast<int>(fields.size()); ++i)
        if (!fields[i].result && fields[i].tab == 1)
            return i;
    return 0;
}

// Built on the first call only (local static initialisation is thread-safe in C++11), and the
// returned reference stays valid for the rest of the program.
const std::vector<ConstructionLayout>& constructions() {
    static const std::vector<ConstructionLayout> all = build();
    return all;
}

// A linear search by kind over the twelve entries. A kind not in the table, such as the -1 the
// window holds before any choice, throws std::out_of_range instead of returning a reference.
const ConstructionLayout& layoutOf(int kind) {
    for (const ConstructionLayout& c : constructions())
        if (c.kind == kind)
            return c;
    throw std::out_of_range("no construction of that kind");
}

}  // namespace korv::points
