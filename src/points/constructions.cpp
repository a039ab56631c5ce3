#include "points/constructions.h"

#include "points/exact.h"

#include "core/errors.h"
#include "core/gcodetext.h"
#include "core/precision.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace korv::points {

namespace {

// Pi to the precision of the arithmetic: both conversions use it, so a typed
// angle comes back as typed, and far points do not drift off their lines.
const Extended Pi = 3.14159265358979323846264338327950288L;
const Extended HalfPi = Pi * 0.5L;
const Extended ThreeHalfPi = 3 * Pi * 0.5L;

Extended toRadians(Extended degrees) { return ((2 * Pi) * degrees) * kOneOver360; }
Extended toDegrees(Extended radians) { return (radians * 360) / (2 * Pi); }

// An absolute tolerance on a discriminant: below it (in double) it counts as 0.
Extended snap(Extended v, double tolerance) {
    return std::fabs(static_cast<double>(v)) < tolerance ? 0 : v;
}

// The arc sine and cosine of a ratio that the typed numbers keep within [-1, 1]
// (checked exactly before): a rounding beyond it is the end of the range.
Extended asinWithin(Extended v) { return std::asin(std::clamp(v, Extended(-1), Extended(1))); }
Extended acosWithin(Extended v) { return std::acos(std::clamp(v, Extended(-1), Extended(1))); }

struct Point {
    Extended x = 0, y = 0;
};

// a*x + b*y + c = 0 with its direction in radians.
struct Line {
    Extended a = 0, b = 0, c = 0, theta = 0;
};

// The line from P toward Q.
Line lineThrough(Point p, Point q) {
    Line l;
    if (p.x == q.x && p.y != q.y) {
        l.a = 1, l.b = 0, l.c = -p.x;
    } else if (p.y == q.y && p.x != q.x) {
        l.a = 0, l.b = 1, l.c = -p.y;
    } else {
        l.a = -fdiv(q.y - p.y, q.x - p.x);
        l.b = 1;
        l.c = -l.a * p.x - l.b * p.y;
    }
    if (l.b == 0)
        l.theta = q.y >= p.y ? HalfPi : ThreeHalfPi;
    else
        l.theta = std::atan(-l.a);
    if (q.x < p.x)
        l.theta += Pi;
    return l;
}

// The line through P in the direction of an angle in degrees. A line along an
// axis (the typed angle names 0, 90, 180 or 270 once whole turns are taken off,
// decided as typed) is built exactly; any other goes through the tangent. The
// direction is the angle itself.
Line lineAt(Point p, Extended degrees, Axis axis) {
    Line l;
    if (axis == Axis::Horizontal) {
        l.a = 0, l.b = 1, l.c = -p.y;
    } else if (axis == Axis::Vertical) {
        l.a = 1, l.b = 0, l.c = -p.x;
    } else {
        l.a = -checked(std::tan(toRadians(std::fmod(degrees, Extended(360)))));
        l.b = 1;
        l.c = -l.a * p.x - l.b * p.y;
    }
    l.theta = toRadians(degrees);
    return l;
}

// A typed angle reduced into [0, 360), so that a line typed as -270 or 450 is the
// vertical line it stands for; within a billionth of a degree of vertical it is
// vertical.
Extended reducedDegrees(Extended degrees) {
    Extended d = std::fmod(degrees, Extended(360));
    if (d < 0)
        d += 360;
    if (d >= 360)  // a tiny negative angle
        d = 0;
    for (Extended axis : {Extended(90), Extended(270)})
        if (std::fabs(d - axis) < 1e-9L)
            d = axis;
    return d;
}

// Degrees of a direction, once made non-negative.
Extended normalisedDegrees(Extended radians) {
    Extended d = toDegrees(radians);
    if (d < 0)
        d += 360;
    return d;
}

class Panel {
public:
    Panel(PanelState& s, const QString& pattern) : s(s), pattern(pattern) {}

    bool given(int slot) const { return !s.text[slot].isEmpty(); }
    bool allGiven(std::initializer_list<int> fields) const {
        for (int i : fields)
            if (!given(i))
                return false;
        return true;
    }
    // A field needs a digit: a lone point or sign is no number here, although
    // program text reads "X." as 0.
    Extended num(int slot) const {
        const QString& text = s.text[slot];
        if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return StrToFloat(text);
    }
    // The decimal a field holds, exactly (after num() has read it).
    Exact exact(int slot) const { return exactOf(s.text[slot]); }
    ExactPoint exactPoint(int xSlot, int ySlot) const { return {exact(xSlot), exact(ySlot)}; }
    Point point(int xSlot, int ySlot) const {
        Point p;
        p.x = num(xSlot);
        p.y = num(ySlot);
        return p;
    }
    void put(int slot, Extended v) { s.text[slot] = coordinateText(v, pattern); }
    void put(int xSlot, int ySlot, Point p) {
        put(xSlot, p.x);
        put(ySlot, p.y);
    }
    void clear(std::initializer_list<int> fields) {
        for (int i : fields)
            s.text[i].clear();
    }
    SolveOutcome fail(const char* message, const char* title, std::initializer_list<int> fields) {
        clear(fields);
        return {QString::fromLatin1(message), QString::fromLatin1(title)};
    }

    PanelState& s;
    const QString& pattern;
};

// ---- Two lines: intersection, chamfer, corner radius ---------------------------

enum TwoLineSlot { sAx = 0, sAy = 1, sCx = 2, sCy = 3, sDx = 4, sDy = 5, sBx = 6, sBy = 7,
                   sT1x = 8, sT1y = 9, sAngle1 = 10, sAngle2 = 11, sT2x = 12, sT2y = 13, sDistance = 14 };

SolveOutcome solveTwoLines(int kind, Panel& p) {
    const bool withDistance = kind != kTwoLinesIntersection;
    // Line 1: 0 A to B, 1 A and angle 1, 2 B and angle 1; line 2: 0 C to D,
    // 1 C and angle 2, 2 D and angle 2. The first case whose inputs are given wins.
    static const int cases[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {1, 0}, {2, 1}, {2, 0}, {2, 2}};
    auto lineGiven = [&](int mode, int p1x, int p1y, int p2x, int p2y, int angle) {
        switch (mode) {
        case 0: return p.allGiven({p1x, p1y, p2x, p2y});
        case 1: return p.allGiven({p1x, p1y, angle});
        default: return p.allGiven({p2x, p2y, angle});
        }
    };
    int found = -1;
    if (!withDistance || p.given(sDistance)) {
        for (int i = 0; i < 9 && found < 0; ++i)
            if (lineGiven(cases[i][0], sAx, sAy, sBx, sBy, sAngle1) && lineGiven(cases[i][1], sCx, sCy, sDx, sDy, sAngle2))
                found = i;
    }
    if (found < 0) {
        if (withDistance)
            p.clear({sT1x, sT1y, sT2x, sT2y});
        else
            p.clear({sT1x, sT1y});
        return {};
    }
    const int mode1 = cases[found][0], mode2 = cases[found][1];

    // Convert, clear the points the case does not use, build the lines.
    struct Input {
        Point first, second;
        Extended angle = 0;
        Exact typedAngle;
        TypedDirection typed;  // the direction as typed
    };
    auto read = [&](int mode, int p1x, int p1y, int p2x, int p2y, int angle) {
        Input in;
        if (mode != 2)
            in.first = p.point(p1x, p1y);
        if (mode != 1)
            in.second = p.point(p2x, p2y);
        if (mode != 0) {
            in.angle = p.num(angle);
            in.typedAngle = p.exact(angle);
        }
        in.typed = mode == 0 ? directionThrough(p.exactPoint(p1x, p1y), p.exactPoint(p2x, p2y))
                             : directionAt(in.typedAngle);
        return in;
    };
    const Input in1 = read(mode1, sAx, sAy, sBx, sBy, sAngle1);
    const Input in2 = read(mode2, sCx, sCy, sDx, sDy, sAngle2);
    if (mode1 == 1) p.clear({sBx, sBy});
    if (mode1 == 2) p.clear({sAx, sAy});
    if (mode2 == 1) p.clear({sDx, sDy});
    if (mode2 == 2) p.clear({sCx, sCy});
    auto build = [](int mode, const Input& in) {
        switch (mode) {
        case 0: return lineThrough(in.first, in.second);
        case 1: return lineAt(in.first, in.angle, axisOf(in.typedAngle));
        default: return lineAt(in.second, in.angle, axisOf(in.typedAngle));
        }
    };
    const Line l1 = build(mode1, in1);
    const Line l2 = build(mode2, in2);
    const Extended angle1 = normalisedDegrees(l1.theta);
    const Extended angle2 = normalisedDegrees(l2.theta);
    p.put(sAngle1, angle1);
    p.put(sAngle2, angle2);

    // Parallel or equal lines are decided as typed: angles half a turn apart, an
    // angle of 540 against a horizontal line by points, points on parallel lines.
    // Rounding leaves such lines a hair from parallel, meeting far beyond any part.
    const Extended det = l1.a * l2.b - l2.a * l1.b;
    if (det == 0 || parallelAsTyped(in1.typed, in2.typed)) {
        const char* text = kind == kTwoLinesIntersection ? "No Intersection Found"
                           : kind == kTwoLinesChamfer    ? "Chamfer not Possible"
                                                         : "Radius not Possible";
        if (withDistance)
            return p.fail(text, "Lines", {sT1x, sT1y, sT2x, sT2y});
        return p.fail(text, "Lines", {sT1x, sT1y});
    }
    const Extended distanceInput = withDistance ? p.num(sDistance) : 0;
    const Extended x = (-l1.c * l2.b + l2.c * l1.b) / det;
    const Extended y = (-l1.a * l2.c + l2.a * l1.c) / det;
    if (!withDistance) {
        p.put(sT1x, sT1y, {x, y});
        p.s.resultValid = true;
        return {};
    }
    Extended d = distanceInput;
    if (kind == kTwoLinesRadius) {
        const Extended h = (((2 * Pi) * (angle1 - angle2)) * kOneOver360) * 0.5L;
        d = std::fabs(fdiv(distanceInput, std::tan(h)));
    }
    const Extended t1 = toRadians(angle1), t2 = toRadians(angle2);
    p.put(sT1x, sT1y, {x - d * std::cos(t1), y - d * std::sin(t1)});
    p.put(sT2x, sT2y, {x - d * std::cos(t2), y - d * std::sin(t2)});
    p.s.resultValid = true;
    return {};
}

// ---- Line and circle ----------------------------------------------------------

SolveOutcome solveLineCircle(Panel& p) {
    enum { cx = 0, cy = 1, p1x = 2, p1y = 3, p2x = 4, p2y = 5, rx2 = 6, ry2 = 7, rx1 = 8, ry1 = 9, rad = 10,
           ang = 11 };
    int found = 0;
    if (p.allGiven({cx, cy, rad, p1x, p1y, ang}))
        found = 1;
    else if (p.allGiven({cx, cy, rad, p2x, p2y, ang}))
        found = 2;
    else if (p.allGiven({cx, cy, rad, p1x, p1y, p2x, p2y}))
        found = 3;
    if (found == 0) {
        p.clear({rx1, ry1, rx2, ry2});
        return {};
    }
    const Point c = p.point(cx, cy);
    const Extended r = p.num(rad);
    Line l;
    ExactPoint through;  // the line as typed: a point and its direction
    TypedDirection typed;
    if (found == 3) {
        const Point a = p.point(p1x, p1y), b = p.point(p2x, p2y);
        through = p.exactPoint(p1x, p1y);
        typed = directionThrough(through, p.exactPoint(p2x, p2y));
        l = lineThrough(a, b);
    } else {
        const Point a = found == 1 ? p.point(p1x, p1y) : p.point(p2x, p2y);
        Extended theta = p.num(ang);
        through = found == 1 ? p.exactPoint(p1x, p1y) : p.exactPoint(p2x, p2y);
        const Exact typedAngle = p.exact(ang);
        typed = directionAt(typedAngle);
        if (found == 1)
            p.clear({p2x, p2y});
        else
            p.clear({p1x, p1y});
        // Reduced to 0 <= angle < 360 before the line is built.
        if (theta >= 360 || theta <= -360)
            theta -= 360 * std::trunc(theta / 360);
        if (theta < 0)
            theta += 360;
        l = lineAt(a, theta, axisOf(typedAngle));
    }
    p.put(ang, normalisedDegrees(l.theta));

    // A line that touches the circle as typed touches it, whatever the rounding of
    // its coefficients (a steep line by points far from the origin).
    const Extended S = l.a * l.a + l.b * l.b;
    const Extended k = l.a * c.x + l.b * c.y + l.c;
    const Extended D = onTypedSide(snap(S * r * r - k * k, 2e-7),
                                   lineCircleSide(through, typed, p.exactPoint(cx, cy), p.exact(rad)));
    if (D < 0)
        return p.fail("No Intersection Found", "Line_Circle", {rx1, ry1, rx2, ry2});
    const Extended fx = l.b * l.b * c.x - l.a * l.b * c.y - l.a * l.c;
    const Extended fy = l.a * l.a * c.y - l.a * l.b * c.x - l.b * l.c;
    const Extended root = fsqrt(D);
    p.put(rx1, ry1, {fdiv(root * l.b + fx, S), fdiv(fy - root * l.a, S)});
    p.put(rx2, ry2, {fdiv(fx - root * l.b, S), fdiv(root * l.a + fy, S)});
    p.s.resultValid = true;
    return {};
}

// ---- Tangents from a point to a circle ------------------------------------------

SolveOutcome solveTangentToCircle(Panel& p) {
    enum { cx = 0, cy = 1, px = 2, py = 3, ang1 = 4, ang2 = 5, t1x = 6, t1y = 7, t2x = 8, t2y = 9, rad = 10 };
    if (!p.allGiven({cx, cy, rad, px, py})) {
        p.clear({t2x, t2y, t1x, t1y, ang1, ang2});
        return {};
    }
    const Extended xc = p.num(cx), yc = p.num(cy), R = p.num(rad), xp = p.num(px), yp = p.num(py);
    // Where P lies, decided as typed: on the circle counts as inside, and exactly R
    // to the left or right of the centre the vertical line through P is a tangent.
    const Exact X = p.exact(px) - p.exact(cx), Y = p.exact(py) - p.exact(cy), R2 = p.exact(rad) * p.exact(rad);
    if (R2 >= X * X + Y * Y)
        return p.fail("Point is Inside", "Tangent_Circle", {t2x, t2y, t1x, t1y, ang1, ang2});
    const bool beside = R2 == X * X;

    const Extended dx = xc - xp, dy = yc - yp;
    const Extended u = dx * dy;
    const Extended w = fsqrt(std::max(dx * dx + dy * dy - R * R, Extended(0))) * R;
    Line l1, l2;
    l1.a = u + w;
    l2.a = u - w;
    l1.b = l2.b = R * R - dx * dx;
    l1.c = -l1.a * xp - l1.b * yp;
    l2.c = -l2.a * xp - l2.b * yp;
    if (!beside) {
        l1.theta = std::atan(fdiv(-l1.a, l1.b));
        l2.theta = std::atan(fdiv(-l2.a, l2.b));
    } else {
        // The vertical line through P is tangent 1; the angles point from P toward
        // the points of contact. The angle between the tangents is that of the
        // circle's size, whatever the sign the radius was typed with.
        l1.a = 1, l1.b = 0, l1.c = -xp;
        const Extended t = 2 * std::atan(fdiv(std::fabs(R), std::fabs(yp - yc)));
        const bool left = signOf(X) >= 0;  // a zero radius straight above or below: either
        if (signOf(Y) > 0) {
            l1.theta = ThreeHalfPi;
            l2.theta = left ? ThreeHalfPi - t : ThreeHalfPi + t;
        } else {
            l1.theta = HalfPi;
            l2.theta = left ? HalfPi + t : HalfPi - t;
        }
        l2.a = -checked(std::tan(l2.theta));
        l2.b = 1;
        l2.c = -l2.a * xp - yp;
    }
    p.put(ang1, normalisedDegrees(l1.theta));
    p.put(ang2, normalisedDegrees(l2.theta));

    // The point of contact: the foot of the perpendicular from the centre onto
    // the tangent. Both lines touch the circle by construction, so the
    // discriminant of the line-circle rule is rounding alone; taking its square
    // root would write the end of a short secant instead.
    auto contact = [&](const Line& l) {
        const Extended S = l.a * l.a + l.b * l.b;
        return Point{fdiv(l.b * l.b * xc - l.a * l.b * yc - l.a * l.c, S),
                     fdiv(l.a * l.a * yc - l.a * l.b * xc - l.b * l.c, S)};
    };
    const Point c1 = contact(l1), c2 = contact(l2);
    p.put(t2x, t2y, c2);
    p.put(t1x, t1y, c1);
    p.s.resultValid = true;
    return {};
}

// ---- Circles typed in fields 0 to 5, ordered by the X of their centres ----------

struct TwoCircles {
    Extended x1, y1, r1, x2, y2, r2;
    // The same circles as typed.
    ExactPoint c1, c2;
    Exact er1, er2;
};

TwoCircles convertCircles(const Panel& p) {
    TwoCircles c{p.num(0), p.num(1), p.num(2), p.num(3), p.num(4), p.num(5),
                 p.exactPoint(0, 1), p.exactPoint(3, 4), p.exact(2), p.exact(5)};
    if (c.x2 < c.x1) {
        std::swap(c.x1, c.x2);
        std::swap(c.y1, c.y2);
        std::swap(c.r1, c.r2);
        std::swap(c.c1, c.c2);
        std::swap(c.er1, c.er2);
    }
    return c;
}

// Writes the circles back, the one with the smaller centre X first.
void writeCircles(Panel& p, const TwoCircles& c) {
    p.put(0, c.x1);
    p.put(1, c.y1);
    p.put(2, c.r1);
    p.put(3, c.x2);
    p.put(4, c.y2);
    p.put(5, c.r2);
}

TwoCircles readCircles(Panel& p) {
    const TwoCircles c = convertCircles(p);
    writeCircles(p, c);
    return c;
}

Point onCircle(Extended x, Extended y, Extended r, Extended phi) {
    return {x + r * cosE(phi), y + r * sinE(phi)};
}

// CircleIntersections, with the side of the circles as typed where they were
// typed (circlesSide): circles that touch as typed touch, whatever the rounding.
int circleIntersections(Extended x1, Extended y1, Extended r1, Extended x2, Extended y2, Extended r2,
                        std::optional<int> typedSide, Extended& xA, Extended& yA, Extended& xB, Extended& yB) {
    const Extended dx = x1 - x2, dy = y1 - y2;
    const Extended D2 = dx * dx + dy * dy;
    const Extended g =
        onTypedSide(snap(-(D2 - (r1 - r2) * (r1 - r2)) * (D2 - (r1 + r2) * (r1 + r2)), 2e-7), typedSide);
    if (g < 0)
        return 0;
    const Extended L = 2 * dx * dx + 2 * dy * dy;
    if (L == 0)
        return 0;
    const Extended P = r1 * r1 - r2 * r2 - x1 * x1 + x2 * x2;
    const Extended Q = r1 * r1 - r2 * r2 - y1 * y1 + y2 * y2;
    const Extended U = ((x1 + x2) * dy) * dy;
    const Extended S = ((y1 + y2) * dx) * dx;
    const Extended s = fsqrt(g);
    xA = (U - dx * P + dy * s) / L;
    xB = (U - dx * P - dy * s) / L;
    yA = (S - dy * Q - dx * s) / L;
    yB = (S - dy * Q + dx * s) / L;
    return 1;
}

// The point where two circles meet that touch by construction (a tangent circle
// and a given one): a point of CircleIntersections (B when second), or, where
// rounding moves the circles a hair apart, the foot of their radical line on the
// line of the centres, which is the touching point up to that rounding. false when
// the centres coincide and no point follows.
bool touchingPoint(Extended x1, Extended y1, Extended r1, Extended x2, Extended y2, Extended r2, bool second,
                   Point& out) {
    Extended xA, yA, xB, yB;
    if (CircleIntersections(x1, y1, r1, x2, y2, r2, xA, yA, xB, yB)) {
        out = second ? Point{xB, yB} : Point{xA, yA};
        return true;
    }
    const Extended dx = x1 - x2, dy = y1 - y2;
    const Extended L = 2 * dx * dx + 2 * dy * dy;
    if (L == 0)
        return false;
    const Extended P = r1 * r1 - r2 * r2 - x1 * x1 + x2 * x2;
    const Extended Q = r1 * r1 - r2 * r2 - y1 * y1 + y2 * y2;
    out = {(((x1 + x2) * dy) * dy - dx * P) / L, (((y1 + y2) * dx) * dx - dy * Q) / L};
    return true;
}

SolveOutcome solveTangentToTwoCircles(Panel& p) {
    if (!p.allGiven({0, 1, 2, 3, 4, 5}))
        return {};
    const TwoCircles c = readCircles(p);
    const Extended d2 = (c.x1 - c.x2) * (c.x1 - c.x2) + (c.y1 - c.y2) * (c.y1 - c.y2);
    // Inside, touching from inside or outside, apart: decided as typed.
    const Exact ex = c.c1.x - c.c2.x, ey = c.c1.y - c.c2.y;
    const Exact typedD2 = ex * ex + ey * ey;
    const Exact typedSum = c.er1 + c.er2, typedDifference = c.er1 - c.er2;
    if (typedDifference * typedDifference >= typedD2)
        return p.fail("No Tangent found", "Tangent_2Circle",
                      {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
    Extended theta;
    if (c.x1 == c.x2)
        theta = c.y2 > c.y1 ? HalfPi : ThreeHalfPi;
    else if (c.y1 == c.y2)
        theta = 0;
    else {
        theta = std::atan((c.y2 - c.y1) / (c.x2 - c.x1));
        if (theta < 0)
            theta += 2 * Pi;
    }
    const Extended d = fsqrt(d2);
    // Circles that touch from outside as typed have no internal pair, however
    // the rounding of d comes out.
    if (typedD2 > typedSum * typedSum) {
        const Extended e = fdiv(c.r1 * d, c.r2 + c.r1);
        const Extended alpha = acosWithin(fdiv(c.r1, e));
        p.put(6, 7, onCircle(c.x1, c.y1, c.r1, theta + alpha));
        p.put(8, 9, onCircle(c.x1, c.y1, c.r1, theta - alpha));
        Extended opposite = theta + Pi;
        if (opposite > 2 * Pi)
            opposite -= 2 * Pi;
        p.put(12, 13, onCircle(c.x2, c.y2, c.r2, opposite + alpha));
        p.put(10, 11, onCircle(c.x2, c.y2, c.r2, opposite - alpha));
    } else {
        p.clear({6, 7, 8, 9, 10, 11, 12, 13});
    }
    const Extended beta = asinWithin(fdiv(c.r2 - c.r1, d)) + Pi * 0.5L;
    p.put(16, 17, onCircle(c.x1, c.y1, c.r1, theta + beta));
    p.put(20, 21, onCircle(c.x2, c.y2, c.r2, theta + beta));
    p.put(14, 15, onCircle(c.x1, c.y1, c.r1, theta - beta));
    p.put(18, 19, onCircle(c.x2, c.y2, c.r2, theta - beta));
    p.s.resultValid = true;
    return {};
}

SolveOutcome solveTwoCirclesIntersection(Panel& p) {
    if (!p.allGiven({0, 1, 2, 3, 4, 5}))
        return {};
    const TwoCircles c = readCircles(p);
    Extended xA, yA, xB, yB;
    if (!circleIntersections(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, circlesSide(c.c1, c.er1, c.c2, c.er2), xA, yA,
                             xB, yB))
        return p.fail("No Intersection found", "Intersection_2Circle", {6, 7, 8, 9});
    p.put(6, 7, {xA, yA});
    p.put(8, 9, {xB, yB});
    p.s.resultValid = true;
    return {};
}

// ---- Chord --------------------------------------------------------------------

SolveOutcome solveChord(Panel& p) {
    enum { sAngle = 0, sLength = 1, sHeight = 2, sRad = 3 };
    const char* cant = "Can't calculate";
    Extended A = 0, L = 0, H = 0, R = 0;
    // The checks are made on the numbers as typed: a chord as long as the
    // diameter, a height of the radius or a length twice the height is a half
    // circle, whatever the rounding says. Where the ratio of the angle rule is
    // within [-1, 1] so, it is taken as within.
    auto angleOf = [](Extended len, Extended rad) { return toDegrees(asinWithin(fdiv(len, rad * 2)) * 2); };
    auto failed = [&] { return p.fail(cant, "Chord", {}); };
    // sin and cos of half the typed angle in the given field.
    Extended sinHalf = 0, cosHalf = 0;
    auto half = [&](int slot) { halfAngleSinCos(p.exact(slot), toRadians(A), sinHalf, cosHalf); };
    if (p.allGiven({sAngle, sRad})) {
        A = p.num(sAngle);
        R = p.num(sRad);
        if (!(R > 0))
            return failed();
        half(sAngle);
        L = sinHalf * (R * 2);
        H = (1 - cosHalf) * R;
    } else if (p.allGiven({sLength, sRad})) {
        L = p.num(sLength);
        R = p.num(sRad);
        const Exact eL = p.exact(sLength), eR = p.exact(sRad);
        if (!(R > 0) || eR * 4 * eR - eL * eL < 0)
            return failed();
        H = R - fsqrt(std::max((R * 4) * R - L * L, Extended(0))) * 0.5L;
        A = angleOf(L, R);
    } else if (p.allGiven({sHeight, sRad})) {
        H = p.num(sHeight);
        R = p.num(sRad);
        const Exact eH = p.exact(sHeight), eR = p.exact(sRad);
        if (!(R > 0) || (eR * 2 - eH) * eH < 0)
            return failed();
        L = fsqrt(std::max((R * 2 - H) * H, Extended(0))) * 2;
        A = angleOf(L, R);
    } else if (p.allGiven({sAngle, sHeight})) {
        A = p.num(sAngle);
        H = p.num(sHeight);
        half(sAngle);
        R = fdiv(H, 1 - cosHalf);
        L = sinHalf * (R * 2);
    } else if (p.allGiven({sLength, sHeight})) {
        L = p.num(sLength);
        H = p.num(sHeight);
        if (!(H > 0))
            return failed();
        R = (L * L + (H * 4) * H) / (H * 8);
        A = angleOf(L, R);
    } else if (p.allGiven({sLength, sAngle})) {
        L = p.num(sLength);
        A = p.num(sAngle);
        half(sAngle);
        R = fdiv(L, sinHalf * 2);
        H = (1 - cosHalf) * R;
    } else {
        return {};
    }
    p.put(sAngle, A);
    p.put(sLength, L);
    p.put(sHeight, H);
    p.put(sRad, R);
    p.s.resultValid = true;
    return {};
}

// ---- Circle tangent to two circles ---------------------------------------------

SolveOutcome solveCircleTanTwoCircles(Panel& p) {
    enum { sTang = 10 };
    if (!p.allGiven({0, 1, 2, 3, 4, 5, sTang}))
        return {};
    const TwoCircles c = convertCircles(p);
    const Extended T = p.num(sTang);
    writeCircles(p, c);
    const Extended r1 = p.s.group1 == 0 ? c.r1 + T : std::fabs(c.r1 - T);
    const Extended r2 = p.s.group2 == 0 ? c.r2 + T : std::fabs(c.r2 - T);
    // The circles of the tangent circle's centres, as typed.
    const Exact eT = p.exact(sTang);
    const Exact er1 = p.s.group1 == 0 ? Exact(c.er1 + eT) : Exact(abs(c.er1 - eT));
    const Exact er2 = p.s.group2 == 0 ? Exact(c.er2 + eT) : Exact(abs(c.er2 - eT));
    Extended xA, yA, xB, yB;
    if (!circleIntersections(c.x1, c.y1, r1, c.x2, c.y2, r2, circlesSide(c.c1, er1, c.c2, er2), xA, yA, xB, yB))
        return p.fail("No Tangent found", "Tangent2_2Circles", {6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18});
    p.put(6, 7, {xA, yA});
    p.put(8, 9, {xB, yB});
    // Where no point of contact follows (the tangent circle is the given one), its
    // fields are emptied rather than showing an earlier one.
    auto contact = [&](Extended x, Extended y, Extended r, Point centre, int xs, int ys) {
        Point q;
        if (touchingPoint(x, y, r, centre.x, centre.y, T, false, q))
            p.put(xs, ys, q);
        else
            p.clear({xs, ys});
    };
    contact(c.x1, c.y1, c.r1, {xA, yA}, 11, 12);
    contact(c.x1, c.y1, c.r1, {xB, yB}, 13, 14);
    contact(c.x2, c.y2, c.r2, {xA, yA}, 15, 16);
    contact(c.x2, c.y2, c.r2, {xB, yB}, 17, 18);
    p.s.resultValid = true;
    return {};
}

// ---- Line arc radius ----------------------------------------------------------

SolveOutcome solveLineArcRadius(Panel& p) {
    enum { cx = 0, cy = 1, p1x = 2, p1y = 3, p2x = 4, p2y = 5, a1x = 6, a1y = 7, l1x = 8, l1y = 9, sR = 10,
           ang = 11, l2x = 12, l2y = 13, a2x = 14, a2y = 15, sr = 16 };
    int found = 0;
    if (p.allGiven({p1x, p1y, p2x, p2y, cy, cx, sR, sr}))
        found = 1;
    else if (p.allGiven({p1x, p1y, ang, cy, cx, sR, sr}))
        found = 2;
    else if (p.allGiven({p2x, p2y, ang, cy, cx, sR, sr}))
        found = 3;
    if (found == 0)
        return {};
    Point P1, P2, P;
    Extended A = 0;
    if (found == 1) {
        P1.x = p.num(p1x);
        P2.x = p.num(p2x);
        P1.y = p.num(p1y);
        P2.y = p.num(p2y);
    } else {
        P = found == 2 ? p.point(p1x, p1y) : p.point(p2x, p2y);
        A = reducedDegrees(p.num(ang));
    }
    const Point c{p.num(cx), p.num(cy)};
    const Extended R = p.num(sR), r = p.num(sr);
    if (found == 2)
        p.clear({p2x, p2y});
    if (found == 3)
        p.clear({p1x, p1y});
    const Extended Rp = p.s.group1 == 0 ? R + r : std::fabs(R - r);

    Line l;
    Extended c1, c2;
    if (found == 1) {
        l = lineThrough(P1, P2);
        if (l.b == 0) {
            if (P2.y < P1.y)
                c1 = l.c - r, c2 = l.c + r;
            else
                c1 = l.c + r, c2 = l.c - r;
        } else {
            const Extended s = std::sin(Pi * 0.5L + l.theta);
            c1 = l.c - fdiv(r, s);
            c2 = fdiv(r, s) + l.c;
        }
    } else {
        const Axis axis = A == 0 || A == 180 ? Axis::Horizontal : A == 90 || A == 270 ? Axis::Vertical : Axis::None;
        l = lineAt(P, A, axis);
        if (l.b != 0) {
            const Extended s = std::sin(Pi * 0.5L + l.theta);
            c1 = l.c - fdiv(r, s);
            c2 = fdiv(r, s) + l.c;
        } else if (A == 90) {
            c1 = l.c + r, c2 = l.c - r;
        } else {
            c1 = l.c - r, c2 = l.c + r;
        }
    }
    const Extended phi = normalisedDegrees(l.theta);
    p.put(ang, phi);

    const Extended S = l.a * l.a + l.b * l.b;
    auto disc = [&](Extended ci) {
        const Extended k = l.a * c.x + l.b * c.y + ci;
        return S * Rp * Rp - k * k;
    };
    const Extended D1 = snap(disc(c1), 2e-7), D2 = snap(disc(c2), 2e-7);
    // The centre of the fillet on the offset line ci: of the two points at R' from
    // the arc's centre, the one that comes first along the line's direction.
    auto centre = [&](Extended ci, Extended D) {
        const Point M{fdiv(l.b * l.b * c.x - l.a * l.b * c.y - l.a * ci, S),
                      fdiv(l.a * l.a * c.y - l.a * l.b * c.x - l.b * ci, S)};
        const Point u{fdiv(l.b, S), fdiv(-l.a, S)};
        const Extended root = fsqrt(D);
        bool minus;
        if (l.b != 0)
            minus = phi <= 90 || phi > 270;
        else
            minus = l.theta > Pi;  // downward: the upper point, upward: the lower one
        return minus ? Point{M.x - root * u.x, M.y - root * u.y} : Point{M.x + root * u.x, M.y + root * u.y};
    };
    // The point where a fillet meets the line: the foot of the perpendicular from
    // its centre.
    auto onLine = [&](Point f) {
        return Point{fdiv(l.b * l.b * f.x - l.a * l.b * f.y - l.a * l.c, S),
                     fdiv(l.a * l.a * f.y - l.a * l.b * f.x - l.b * l.c, S)};
    };
    // The point where it meets the arc; empty where none follows (a fillet
    // centred on the arc's centre).
    auto onArc = [&](Point f, int xs, int ys) {
        Point q;
        if (touchingPoint(c.x, c.y, R, f.x, f.y, r, true, q))
            p.put(xs, ys, q);
        else
            p.clear({xs, ys});
    };
    if (D1 < 0) {
        p.clear({l1x, l1y, a1x, a1y});
    }
    if (D2 < 0) {
        p.clear({l2x, l2y, a2x, a2y});
    }
    if (D1 >= 0) {
        const Point f = centre(c1, D1);
        onArc(f, a1x, a1y);
        p.put(l1x, l1y, onLine(f));
    }
    if (D2 >= 0) {
        const Point f = centre(c2, D2);
        onArc(f, a2x, a2y);
        p.put(l2x, l2y, onLine(f));
    }
    // The angle alone is no result: a double click may insert only with a fillet.
    p.s.resultValid = D1 >= 0 || D2 >= 0;
    return {};
}

// ---- Point on line ------------------------------------------------------------

SolveOutcome solvePointOnLine(Panel& p) {
    enum { p1x = 0, p1y = 1, p2x = 2, p2y = 3, qx = 4, qy = 5, ang = 6 };
    Line l;
    if (p.allGiven({p1x, p1y, p2x, p2y})) {
        Point a, b;
        a.x = p.num(p1x);
        b.x = p.num(p2x);
        a.y = p.num(p1y);
        b.y = p.num(p2y);
        l = lineThrough(a, b);
    } else if (p.allGiven({p1x, p1y, ang})) {
        const Point a = p.point(p1x, p1y);
        const Extended A = p.num(ang);
        p.clear({p2x, p2y});
        l = lineAt(a, A, axisOf(p.exact(ang)));  // 360 is horizontal, -90 vertical
    } else if (p.allGiven({p2x, p2y, ang})) {
        const Point a = p.point(p2x, p2y);
        const Extended A = p.num(ang);
        p.clear({p1x, p1y});
        l = lineAt(a, A, axisOf(p.exact(ang)));
    } else {
        p.clear({qx, qy});
        return {};
    }
    p.put(ang, normalisedDegrees(l.theta));
    if (p.given(qx) && p.given(qy))
        p.clear({qx, qy});
    if (p.given(qx)) {
        const Extended X = p.num(qx);
        p.put(qx, X);
        // A vertical line gives no Y for an X.
        if (l.b != 0)
            p.put(qy, -l.a * X - l.c);
        else
            p.clear({qy});
    } else if (p.given(qy)) {
        const Extended Y = p.num(qy);
        const Extended X = l.b == 0 ? -l.c : fdiv(Y + l.c, -l.a);
        p.put(qx, X);
        p.put(qy, Y);
    }
    p.s.resultValid = true;
    return {};
}

// ---- Point on circle ----------------------------------------------------------

SolveOutcome solvePointOnCircle(Panel& p) {
    enum { cx = 0, cy = 1, sAng = 2, sOther = 3, sx = 4, sy = 5, sRad = 6 };
    if (p.allGiven({sx, sy, sAng}))
        p.clear({sOther, sx, sy, sAng});
    const char* kiddy = "Are You Kiddy";
    Extended A = 0, X = 0, Y = 0;
    if (p.allGiven({cx, cy, sRad, sAng})) {
        const Extended xc = p.num(cx), yc = p.num(cy), R = p.num(sRad);
        A = p.num(sAng);
        if (!(R > 0))
            return p.fail(kiddy, "Circle", {sRad, sOther, sx, sy});
        const Extended t = toRadians(A);
        X = std::cos(t) * R + xc;
        Y = std::sin(t) * R + yc;
        p.clear({sOther});
    } else if (p.allGiven({cx, cy, sRad, sx})) {
        const Extended xc = p.num(cx), yc = p.num(cy);
        X = p.num(sx);
        const Extended R = p.num(sRad);
        // X exactly R beside the centre, as typed, is on the circle.
        if (!(R > 0 && p.exact(sRad) >= abs(p.exact(sx) - p.exact(cx))))
            return p.fail(kiddy, "Circle", {sRad, sOther, sAng, sy});
        const Extended t = acosWithin((X - xc) / R);
        A = toDegrees(t);
        Y = std::sin(t) * R + yc;
        p.s.slot3Label = QStringLiteral("Y:");
        p.put(sOther, std::sin(-t) * R + yc);
        p.s.slot3Tag = rtY;
    } else if (p.allGiven({cx, cy, sRad, sy})) {
        const Extended xc = p.num(cx), yc = p.num(cy);
        Y = p.num(sy);
        const Extended R = p.num(sRad);
        if (!(R > 0 && p.exact(sRad) >= abs(p.exact(sy) - p.exact(cy))))
            return p.fail(kiddy, "Circle", {sRad, sOther, sAng, sx});
        const Extended t = asinWithin((Y - yc) / R);
        A = toDegrees(t);
        X = std::cos(t) * R + xc;
        p.s.slot3Label = QStringLiteral("X:");
        p.put(sOther, std::cos(Pi - t) * R + xc);
        p.s.slot3Tag = rtX;
    } else {
        p.clear({sOther});
        return {};
    }
    p.put(sAng, A);
    p.put(sx, X);
    p.put(sy, Y);
    p.s.resultValid = true;
    return {};
}

}  // namespace

PanelState PanelState::initial(int kind) {
    PanelState s;
    const ConstructionLayout& layout = layoutOf(kind);
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        s.text[i] = QString::fromLatin1(layout.fields[i].initial);
        if (static_cast<int>(i) == 3 && kind == kPointOnCircle) {
            s.slot3Label = QString::fromLatin1(layout.fields[i].label);
            s.slot3Tag = layout.fields[i].tag;
        }
    }
    return s;
}

QString coordinateText(Extended value, const QString& pattern) {
    checked(value);
    return pattern.isEmpty() ? FloatToStr(value) : FormatCoordinate(value, pattern);
}

int CircleIntersections(Extended x1, Extended y1, Extended r1, Extended x2, Extended y2, Extended r2,
                        Extended& xA, Extended& yA, Extended& xB, Extended& yB) {
    return circleIntersections(x1, y1, r1, x2, y2, r2, std::nullopt, xA, yA, xB, yB);
}

SolveOutcome solve(int kind, PanelState& state, const QString& pattern) {
    state.resultValid = false;
    Panel p(state, pattern);
    switch (kind) {
    case kTwoLinesIntersection:
    case kTwoLinesChamfer:
    case kTwoLinesRadius: return solveTwoLines(kind, p);
    case kLineCircleIntersection: return solveLineCircle(p);
    case kTangentToCircle: return solveTangentToCircle(p);
    case kTangentToTwoCircles: return solveTangentToTwoCircles(p);
    case kTwoCirclesIntersection: return solveTwoCirclesIntersection(p);
    case kChord: return solveChord(p);
    case kCircleTanTwoCircles: return solveCircleTanTwoCircles(p);
    case kLineArcRadius: return solveLineArcRadius(p);
    case kPointOnLine: return solvePointOnLine(p);
    case kPointOnCircle: return solvePointOnCircle(p);
    default: return {};
    }
}

QString insertionText(const PanelState& state, int tag, const QString& fieldText) {
    if (!state.resultValid)
        return {};
    const char* letter = tag == rtX ? "X" : tag == rtY ? "Y" : tag == rtR ? "R" : "";
    return QString::fromLatin1(letter) + fieldText;
}

}  // namespace korv::points
