/*
 * Turns a pocket outline typed as G1/G2/G3 blocks into contour elements, and then into the
 * tool-centre moves that lead a tool of radius R into the pocket. PocketReader parses each block
 * into BlockG/X/Y/I/J/R and chains the elements through CurrentX/CurrentY, so each element starts
 * where the one before it ended. GeneratePath first checks that the outline is closed and works
 * out its turn as seen from the start point. It then finds the single element that the first
 * move's band meets and emits the point where the tool touches it. For orientation 3 it goes on to
 * walk the outline corner by corner. The helpers write lines as k x + m y + s = 0, compute
 * crossings, offsets and corner centres in Extended, and round each result to float.
 */
#include "cam/pocket.h"

#include "core/fpu.h"
#include "core/gcodetext.h"
#include "core/linetext.h"
#include "core/precision.h"
#include "cam/blockpoint.h"
#include "core/wordscan.h"

#include <cmath>

namespace korv::cam {

using pocket::CirclePoints;
using pocket::Point;

namespace {

// pi of the contour reader, and of the path helpers (the single-precision pi).
constexpr Extended kReaderPi = 3.141592654L;
constexpr Extended kHelperPi = static_cast<Extended>(kPi);

// Default title for every refusal and failure message built in this file.
const QString kTitle = QStringLiteral("Pocket Milling");

// Parses a text field to single precision; a conversion failure from StrToFloat propagates to the
// caller.
float number(const QString& text) {
    return toSingle(StrToFloat(text));
}

Extended dist(Extended x1, Extended y1, Extended x2, Extended y2) {
    return sqrtE((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// acos with the class library's failure outside [-1, 1].
Extended acosE(Extended v) {
    // NaN or any argument outside [-1, 1] throws MathError, so callers get a failure instead of a
    // NaN angle.
    if (std::isnan(v) || v > 1 || v < -1)
        throw MathError(kInvalidOp);
    return std::acos(static_cast<double>(v));
}

// A line as k x + m y + s = 0.
struct LineForm {
    Extended k, m, s;
};

LineForm segmentLine(Extended x1, Extended y1, Extended x2, Extended y2) {
    if (x1 == x2 && y1 != y2)
        return {1, 0, -x1};
    if (y1 == y2 && x1 != x2)
        return {0, 1, -y1};
    const Extended k = -fdiv(y2 - y1, x2 - x1);
    return {k, 1, -k * x1 - y1};
}

// Wraps any angle into [0, 360): -30 becomes 330 and 370 becomes 10.
Extended normalDegrees(Extended angle) {
    angle = std::fmod(checked(angle), 360.0L);
    if (angle < 0)
        angle += 360;
    return angle;
}

// Only the exact values 0, 180, 90 and 270 are treated as axis lines, which avoids tan blowing up
// at 90 and 270. Any other angle gives k = -tan. For example, 45 degrees gives k = -1, so -x + y +
// (px - py) = 0.
LineForm directionLine(Extended px, Extended py, Extended angle) {
    if (angle == 0 || angle == 180)
        return {0, 1, -py};
    if (angle == 90 || angle == 270)
        return {1, 0, -px};
    const Extended k = -checked(std::tan(static_cast<double>(angle * 2 * kHelperPi / 360)));
    return {k, 1, -k * px - py};
}

// Solves the two line equations by Cramer's rule; parallel lines (det 0) give no point. Example: y
// = 0 {0,1,0} and x = 2 {1,0,-2} give det = -1, x = (-2)/(-1) = 2 and y = 0.
std::optional<Point> crossing(const LineForm& a, const LineForm& b) {
    const Extended det = a.k * b.m - b.k * a.m;
    if (det == 0)
        return std::nullopt;
    return Point{toSingle((-a.s * b.m + b.s * a.m) / det), toSingle((-a.k * b.s + b.k * a.s) / det)};
}

// Goes through the float DirectionAngle so that radians here match the degree headings used
// elsewhere.
Extended directionRadians(Extended x1, Extended y1, Extended x2, Extended y2) {
    return DirectionAngle(toSingle(x1), toSingle(y1), toSingle(x2), toSingle(y2), kHelperPi) * 2 * kHelperPi / 360;
}

bool samePoint(float x1, float y1, float x2, float y2) {
    return x1 == x2 && y1 == y2;
}

}  // namespace

// ---- Reading ---------------------------------------------------------------------------

void PocketReader::setStartPoint(const QString& startX, const QString& startY, const QString& startMode) {
    StartModeValue = StrToInt(startMode);
    if (StartModeValue == 91) {
        CurrentX = 0;
        CurrentY = 0;
    } else {
        CurrentX = number(startX);
        CurrentY = number(startY);
    }
}

void PocketReader::ParseBlock(const QString& line) {
    // Resetting to kNotGiven lets later code tell an omitted word from a zero. BlockG is
    // deliberately not reset, which is what keeps G modal.
    BlockX = BlockY = BlockR = BlockI = BlockJ = kNotGiven;
    auto wanted = [](char16_t c) {
        return c == u'G' || c == u'I' || c == u'J' || c == u'R' || c == u'X' || c == u'Y';
    };
    scanWords(line, kPocketRules, wanted, [&](const WordSpan& w) {
        switch (w.letter) {
        case u'G': BlockG = wordInt(line, w); break;
        case u'I': BlockI = wordSingle(line, w); break;
        case u'J': BlockJ = wordSingle(line, w); break;
        case u'R': BlockR = wordSingle(line, w); break;
        case u'X': BlockX = wordSingle(line, w); break;
        default: BlockY = wordSingle(line, w); break;
        }
    });
    // After this, BlockX and BlockY are absolute, so the comparisons and endpoints below need no
    // further mode handling.
    completeBlockPoint(BlockX, BlockY, StartModeValue, CurrentX, CurrentY);
}

Contour PocketReader::ReadContour(const QStringList& lines, std::optional<PocketMessage>* refused) {
    Contour c;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The first empty line ends the contour; any lines after it are never read.
        if (line.isEmpty())
            break;
        ParseBlock(line);
        // A refusal returns the elements accepted so far and leaves CurrentX/CurrentY at the last
        // accepted end point.
        if (BlockG < 1 || BlockG > 3) {
            if (refused)
                *refused = PocketMessage{
                    QStringLiteral("Only G1 G2 G3 may be used in Contour Def.\nLine %1: %2").arg(i + 1).arg(line),
                    kTitle};
            return c;
        }
        // DirectionAngle throws for two equal points, so a zero-length line has to be refused
        // before its heading is taken.
        if (BlockG == 1 && BlockX == CurrentX && BlockY == CurrentY) {
            if (refused)
                *refused = PocketMessage{
                    QStringLiteral("Line without length in Contour Def.\nLine %1: %2").arg(i + 1).arg(line), kTitle};
            return c;
        }
        ContourElement e;
        e.Kind = BlockG;
        e.X1 = CurrentX;
        e.Y1 = CurrentY;
        e.X2 = BlockX;
        e.Y2 = BlockY;
        if (BlockG == 1) {
            e.AngleOrRadius = DirectionAngle(e.X1, e.Y1, e.X2, e.Y2, kReaderPi);
        } else {
            Extended I = BlockI == kNotGiven ? 0 : BlockI;
            Extended J = BlockJ == kNotGiven ? 0 : BlockJ;
            // In R form the centre comes from the chord. beta is the angle between the chord and
            // the radius to the centre, and phi is the chord's heading. G2 turns the radius by
            // -beta and G3 by +beta. Example: (0,0) to (2,0) with R 2 gives chord 2, beta 60
            // degrees and phi 0; G2 then gives I = 1, J = -1.732, which is 2 from both ends.
            if (BlockR != kNotGiven) {
                const Extended r = BlockR;
                const Extended chord = dist(e.X1, e.Y1, e.X2, e.Y2);
                Extended beta;
                // A chord within 0.0002 of the diameter is treated as a half circle. This keeps a
                // ratio just above 1 from making acosE throw.
                if (fabsE(chord - 2 * r) < 0.0002L)
                    beta = 0;
                else if (2 * r + chord > 0)
                    beta = acosE(fdiv(chord, 2 * r));
                else
                    beta = kReaderPi;
                Extended phi = acosE(fdiv(static_cast<Extended>(e.X2) - e.X1, chord));
                // acos only returns [0, pi]; a chord heading downwards is mirrored to 2pi - phi.
                if (static_cast<Extended>(e.Y2) - e.Y1 < 0)
                    phi = 2 * kReaderPi - phi;
                phi = BlockG == 2 ? phi - beta : phi + beta;
                I = r * cosE(phi);
                J = r * sinE(phi);
            }
            // Both arc forms meet here: the radius is the length of (I, J) and the centre is start
            // + (I, J).
            e.AngleOrRadius = toSingle(sqrtE(I * I + J * J));
            e.CX = toSingle(e.X1 + I);
            e.CY = toSingle(e.Y1 + J);
        }
        c.elements.push_back(e);
        CurrentX = e.X2;
        CurrentY = e.Y2;
        // last is the index of the last accepted line, so elements[0..last] are valid and element
        // 0 is the lead-in.
        c.last = i;
    }
    return c;
}

// atan of the slope lies in (-pi/2, pi/2), so pi is added when travel is leftwards, and negative
// degrees are wrapped. Examples: (0,0)->(-1,-1) is 45 + 180 = 225, (0,0)->(1,-1) is 315, and
// leftward horizontal travel is 180. The pi argument is used for both the shift and the
// conversion.
float DirectionAngle(float x1, float y1, float x2, float y2, long double pi) {
    Extended rad;
    if (x1 == x2 && y1 != y2)
        return y1 <= y2 ? 90.0f : 270.0f;
    rad = std::atan(static_cast<double>(fdiv(static_cast<Extended>(y2) - y1, static_cast<Extended>(x2) - x1)));
    if (x1 > x2)
        rad += pi;
    Extended deg = rad * 360 / (2 * pi);
    if (deg < 0)
        deg += 360;
    // Just below +X, adding 360 rounds to 360 itself: that heading is 0.
    const float single = toSingle(deg);
    return single >= 360.0f ? 0.0f : single;
}

// ---- Helpers ------------------------------------------------------------------------------

namespace pocket {

// Crosses the infinite line through the segment; no bounds check is made here, and parallel lines
// give nothing.
std::optional<Point> LineCrossing(float x1, float y1, float x2, float y2, float px, float py, float angle) {
    return crossing(segmentLine(x1, y1, x2, y2), directionLine(px, py, angle));
}

// c is the centre's signed distance scaled by sqrt(N). disc = N r^2 - c^2 is negative exactly when
// the line misses the circle, and values near zero are snapped so that a tangent yields one
// doubled point. f is the foot of the perpendicular from the centre, and h times (m, -k) is the
// half chord. The point that lies further along the heading comes back as far. Example: from (0,0)
// at 0 degrees with circle (5,0), r 1, far is (6,0) and near is (4,0).
std::optional<CirclePoints> LineCircleCrossing(float px, float py, float angle, float cx, float cy, float r) {
    const Extended a = normalDegrees(angle);
    const LineForm L = directionLine(px, py, a);
    const Extended N = L.k * L.k + L.m * L.m;
    const Extended c = L.k * cx + L.m * cy + L.s;
    Extended disc = N * static_cast<Extended>(r) * r - c * c;
    if (fabsE(disc) < 2e-7L)
        disc = 0;
    if (disc < 0)
        return std::nullopt;
    const Extended fx = fdiv(L.m * L.m * cx - L.k * L.m * cy - L.k * L.s, N);
    const Extended fy = fdiv(L.k * L.k * cy - L.k * L.m * cx - L.m * L.s, N);
    const Extended h = sqrtE(disc) / N;
    const Point p1{toSingle(fx + h * L.m), toSingle(fy - h * L.k)};
    const Point p2{toSingle(fx - h * L.m), toSingle(fy + h * L.k)};
    const Extended rad = a * 2 * kHelperPi / 360;
    const Extended ux = cosE(rad), uy = sinE(rad);
    const bool firstFar = p1.x * ux + p1.y * uy >= p2.x * ux + p2.y * uy;
    return firstFar ? CirclePoints{p1, p2} : CirclePoints{p2, p1};
}

// (sin t, -cos t) is the right-hand normal of heading t. The line is shifted R to the chosen side
// and crossed with a circle of radius r + R or |r - R|. The crossing reached first along t is
// returned.
std::optional<Point> OffsetLineCircle(float x1, float y1, float x2, float y2, float cx, float cy, float r, float R,
                                      bool grown, bool right) {
    const float radius = toSingle(grown ? static_cast<Extended>(r) + R : fabsE(static_cast<Extended>(r) - R));
    const float t = DirectionAngle(x1, y1, x2, y2, kHelperPi);
    const Extended rad = t * 2 * kHelperPi / 360;
    const Extended nx = right ? sinE(rad) : -sinE(rad);
    const Extended ny = right ? -cosE(rad) : cosE(rad);
    const auto pts = LineCircleCrossing(toSingle(x1 + R * nx), toSingle(y1 + R * ny), t, cx, cy, radius);
    if (!pts)
        return std::nullopt;
    return pts->nearPoint;
}

// Gives the centre of the radius-R circle tangent to both lines. d = R / |tan(half the turn)| is
// the distance from the corner v back along each line to its tangent point q1 or q2. The centre is
// then found from the q1-q2 chord, as in ReadContour. Example: lines ending at (0,0) heading 0 and
// 90 degrees with R = 1 give d = 1, q1 = (-1,0), q2 = (0,-1), phi = 315 and beta = 45; side 2 then
// gives centre (-1,-1).
std::optional<Point> CornerCentre(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                  float R, int side) {
    const Extended t1 = directionRadians(x1, y1, x2, y2);
    const Extended t2 = directionRadians(x3, y3, x4, y4);
    const auto v = crossing(segmentLine(x1, y1, x2, y2), segmentLine(x3, y3, x4, y4));
    if (!v)
        return std::nullopt;
    const Extended d = fabsE(fdiv(R, checked(std::tan(static_cast<double>((t1 - t2) / 2)))));
    const Extended q1x = v->x - d * cosE(t1), q1y = v->y - d * sinE(t1);
    const Extended q2x = v->x - d * cosE(t2), q2y = v->y - d * sinE(t2);
    const Extended ch = dist(q1x, q1y, q2x, q2y);
    Extended beta;
    if (fabsE(ch - 2 * R) < 0.0005L)
        beta = 0;
    else if (2 * R + ch > 0)
        beta = acosE(fdiv(ch, 2 * static_cast<Extended>(R)));
    else
        beta = kHelperPi;
    Extended phi = acosE(fdiv(q2x - q1x, ch));
    if (q2y - q1y < 0)
        phi = 2 * kHelperPi - phi;
    const Extended psi = side == 3 ? phi + beta : phi - beta;
    return Point{toSingle(q1x + R * cosE(psi)), toSingle(q1y + R * sinE(psi))};
}

}  // namespace pocket

// ---- The path ----------------------------------------------------------------------------

namespace {

// Requires at least three contour elements after the lead-in, with all of them present. Element
// 1's start must equal element n's end exactly, in float.
bool closedContour(const Contour& c) {
    const int n = c.last;
    if (n < 3 || static_cast<int>(c.elements.size()) <= n)
        return false;
    return c.elements[1].X1 == c.elements[n].X2 && c.elements[1].Y1 == c.elements[n].Y2;
}

// The point (x, y) lies ahead of (px, py) exactly in the direction a.
bool ahead(float px, float py, float x, float y, int a) {
    // The heading is compared exactly; the equal-point test comes first because DirectionAngle
    // cannot take two equal points.
    return !samePoint(px, py, x, y) && DirectionAngle(px, py, x, y, kHelperPi) == static_cast<float>(a);
}

// Measures angles from the centre. A clockwise arc covers [end, start] and a counter-clockwise arc
// covers [start, end], with the upper bound lifted by 360 where the arc wraps. Testing both ang
// and ang + 360 catches the wrap. Example: G3 from 350 to 10 becomes [350, 370], and a point at 5
// passes as 365.
bool onArc(const ContourElement& e, const Point& p) {
    Extended s = DirectionAngle(e.CX, e.CY, e.X1, e.Y1, kHelperPi);
    Extended en = DirectionAngle(e.CX, e.CY, e.X2, e.Y2, kHelperPi);
    if (samePoint(e.CX, e.CY, p.x, p.y))
        return false;
    const Extended ang = DirectionAngle(e.CX, e.CY, p.x, p.y, kHelperPi);
    Extended lo, hi;
    if (e.Kind == 2) {
        if (s < en)
            s += 360;
        lo = en;
        hi = s;
    } else {
        if (en < s)
            en += 360;
        lo = s;
        hi = en;
    }
    return (ang >= lo && ang <= hi) || (ang + 360 >= lo && ang + 360 <= hi);
}

// A line counts when the ray's crossing lies ahead and inside the segment's bounding box. An arc
// counts when either circle crossing lies on the arc and ahead.
bool meets(const ContourElement& e, float px, float py, int a) {
    if (e.Kind == 1) {
        const auto c = pocket::LineCrossing(e.X1, e.Y1, e.X2, e.Y2, px, py, static_cast<float>(a));
        return c && ahead(px, py, c->x, c->y, a) && c->x >= std::min(e.X1, e.X2) && c->x <= std::max(e.X1, e.X2) &&
               c->y >= std::min(e.Y1, e.Y2) && c->y <= std::max(e.Y1, e.Y2);
    }
    const auto c = pocket::LineCircleCrossing(px, py, static_cast<float>(a), e.CX, e.CY, e.AngleOrRadius);
    if (!c)
        return false;
    for (const Point& p : {c->far, c->nearPoint})
        if (onArc(e, p) && ahead(px, py, p.x, p.y, a))
            return true;
    return false;
}

// ok stays false and lines stay empty.
PocketResult failure(const QString& text, const QString& title = kTitle) {
    PocketResult r;
    r.message = {text, title};
    return r;
}

}  // namespace

PocketResult GeneratePath(const PocketInput& in, const std::function<QString(long double)>& format) {
    PocketResult result;
    // Emits a block only when the helper found a point; a missing point drops that block without
    // any message.
    auto g1 = [&](const std::optional<Point>& p) {
        if (p)
            result.lines << QStringLiteral("G1X") + format(p->x) + QStringLiteral("Y") + format(p->y);
    };

    // 1. The start point.
    float sx = 0, sy = 0;
    if (in.startModeValue != 91) {
        sx = number(in.startX);
        sy = number(in.startY);
    }

    // 2, 3. The outline: closed, and its turn seen from the start point.
    const Contour& outline = in.outline;
    const int n = outline.last;
    if (!closedContour(outline))
        return failure(QStringLiteral("Outside Contour Definition Error"));
    const auto& el = outline.elements;
    // Compares the headings from the start point to the first corner and to the end of element
    // n-1. K is their difference in [0, 360). Example: 10 and 350 give K = 340, so orientation 3;
    // 350 and 10 give 370 - 350 = 20, so orientation 2. K of 0 or 180 is refused.
    const Extended first = DirectionAngle(sx, sy, el[0].X2, el[0].Y2, kHelperPi);
    Extended K = DirectionAngle(sx, sy, el[n - 1].X2, el[n - 1].Y2, kHelperPi);
    if (K < first)
        K += 360;
    K -= first;
    int orientation;
    if (K > 180 && K < 360)
        orientation = 3;
    else if (K > 0 && K < 180)
        orientation = 2;
    else
        return failure(QStringLiteral("Outside Contour Definition Error"));

    // 4. The island is checked and takes no further part.
    if (in.island.last != 0 && !closedContour(in.island))
        return failure(QStringLiteral("Island Contour Definition Error"));

    // 5. Tool and start direction.
    const float toolD = number(in.toolD);
    const float finish = number(in.finishAllow);
    number(in.cutWidth);
    // Example: tool 1 and allowance .02 give R = 0.52.
    const float R = toSingle(static_cast<Extended>(toolD) / 2 + finish);
    // a is 0, 90, 180 or 270. The walk later stops once a heading leaves [a, a + 180].
    const int a = 90 * in.direction;
    const float theta = toSingle(a * 6.28318518L / 360);
    const int limit = a + 180;
    const Extended st = sinE(theta), ct = cosE(theta);
    // A and B are the two edges of the tool's band, R to the right and left of the start. For a =
    // 0 they are (sx, sy - R) and (sx, sy + R).
    const float ax = toSingle(sx + R * st), ay = toSingle(sy - R * ct);
    const float bx = toSingle(sx - R * st), by = toSingle(sy + R * ct);

    // 6, 7. Exactly one element meets the band of the first move.
    int met = 0, e = 0;
    // Only elements 1..n are tested; the lead-in never counts. The first element met is kept, and
    // met counts all of them.
    for (int k = 1; k <= n; ++k) {
        if (meets(el[k], ax, ay, a) || meets(el[k], bx, by, a)) {
            if (met++ == 0)
                e = k;
        }
    }
    if (met == 0)
        return failure(QStringLiteral("Contour Definition Error"));
    if (met > 1)
        return failure(QStringLiteral("Only One entity is allowed to intersect with first move direction"));

    // 8. The first move.
    const ContourElement& E = el[e];
    // Orientation 2 starts from the left edge B and orientation 3 from the right edge A. G is a
    // second point R further along the heading.
    const float fx = orientation == 2 ? bx : ax, fy = orientation == 2 ? by : ay;
    const float gx = toSingle(fx + R * ct), gy = toSingle(fy + R * st);
    if (E.Kind == 1) {
        // The element is passed reversed (X2 to X1) so that the corner is formed with the move
        // line.
        g1(pocket::CornerCentre(fx, fy, gx, gy, E.X2, E.Y2, E.X1, E.Y1, R, orientation));
    } else {
        // The line of the first move lies on the side of F's segment towards the
        // start point: to the left of G-F for a clockwise arc, to its right for a
        // counter-clockwise one.
        const bool fromG = (E.Kind == 2) == (orientation == 2);
        // fromG holds for a clockwise arc with orientation 2 or a counter-clockwise arc with
        // orientation 3. Those cases use the reversed line and radius |r - R|; the other cases use
        // the forward line and r + R.
        const bool grown = !fromG;
        const bool right = E.Kind == 3;
        g1(fromG ? pocket::OffsetLineCircle(gx, gy, fx, fy, E.CX, E.CY, E.AngleOrRadius, R, grown, right)
                 : pocket::OffsetLineCircle(fx, fy, gx, gy, E.CX, E.CY, E.AngleOrRadius, R, grown, right));
    }

    // 9, 10. A counter-clockwise outline: the walk along it.
    if (orientation == 3) {
        // The walk skips the lead-in (n wraps to 1) and stops when it comes back to e.
        auto after = [n](int k) { return k == n ? 1 : k + 1; };
        int cur = e, next = after(e);
        // Each heading more than 180 below the previous one gets +360, so that comparisons with a
        // and limit stay continuous. Example: with a = 270, a heading of 10 after 300 becomes 370,
        // which is inside [270, 450].
        Extended prevDir = a;
        for (;;) {
            const ContourElement& c = el[cur];
            const ContourElement& x = el[next];
            // Only a line followed by an arc, or by a line with a different heading, makes a
            // corner. Arcs taken as cur, and collinear line pairs, produce no block.
            if (c.Kind == 1 && !(x.Kind == 1 && x.AngleOrRadius == c.AngleOrRadius)) {
                Extended dc = c.AngleOrRadius;
                if (dc < prevDir - 180)
                    dc += 360;
                prevDir = dc;
                // Leaving the half turn ends the walk, and the blocks emitted so far are returned
                // as a success.
                if (dc > limit || dc < a)
                    break;
                if (x.Kind == 1) {
                    Extended dn = x.AngleOrRadius;
                    if (dn < dc - 180)
                        dn += 360;
                    // The next heading is unwrapped against dc. A clockwise or straight turn (dc
                    // >= dn) uses side 2 with c reversed; otherwise side 3 is used with x
                    // reversed.
                    if (dc >= dn)
                        g1(pocket::CornerCentre(c.X2, c.Y2, c.X1, c.Y1, x.X1, x.Y1, x.X2, x.Y2, R, 2));
                    else
                        g1(pocket::CornerCentre(c.X1, c.Y1, c.X2, c.Y2, x.X2, x.Y2, x.X1, x.Y1, R, 3));
                } else {
                    const float r = x.AngleOrRadius;
                    // ang1 points from the arc's start to its centre, so ang1 + 180 points from
                    // the centre to the start. sweep is the angle from that radius to the end
                    // radius, in [0, 360). d is the angle from the line's heading to the centre.
                    Extended ang1 = DirectionAngle(x.X1, x.Y1, x.CX, x.CY, kHelperPi);
                    Extended ang2 = DirectionAngle(x.CX, x.CY, x.X2, x.Y2, kHelperPi);
                    if (ang1 < dc - 180)
                        ang1 += 360;
                    if (ang2 < dc - 180)
                        ang2 += 360;
                    Extended sweep = ang2 - (ang1 + 180);
                    if (sweep < 0)
                        sweep += 360;
                    const Extended chord = dist(x.X1, x.Y1, x.X2, x.Y2);
                    const Extended d = ang1 - dc;
                    // Emits two blocks: a G1 to the point R to the left of the corner (heading dc
                    // + 90), then a G2 of radius R to where the line from the corner towards the
                    // centre first meets the offset circle.
                    auto rounding = [&](Extended radius) {
                        const auto p = pocket::LineCircleCrossing(c.X2, c.Y2, toSingle(dc + 90), c.X2, c.Y2, R);
                        if (p)
                            g1(p->far);
                        const auto q = pocket::LineCircleCrossing(c.X2, c.Y2, toSingle(ang1), x.CX, x.CY,
                                                                  toSingle(radius));
                        if (q)
                            result.lines << QStringLiteral("G2X") + format(q->nearPoint.x) + QStringLiteral("Y") +
                                                format(q->nearPoint.y) + QStringLiteral("R") + format(R);
                    };
                    if (x.Kind == 2) {
                        if (d >= -90 || d < -180)
                            g1(pocket::OffsetLineCircle(c.X1, c.Y1, c.X2, c.Y2, x.CX, x.CY, r, R, true, false));
                        else
                            rounding(static_cast<Extended>(r) + R);
                    } else {
                        // Refused when the arc is tighter than the tool, or when a chord shorter
                        // than R has a sweep over 180.
                        if (r < R || (chord < R && sweep > 180))
                            return failure(QStringLiteral("Tool Radius too big"), QStringLiteral("Contour Def ERROR"));
                        if (d >= 0 && d <= 90)
                            g1(pocket::OffsetLineCircle(c.X1, c.Y1, c.X2, c.Y2, x.CX, x.CY, r, R, false, false));
                        else if (d > 90 || d < -90)
                            g1(pocket::OffsetLineCircle(c.X2, c.Y2, c.X1, c.Y1, x.CX, x.CY, r, R, false, true));
                        else
                            rounding(static_cast<Extended>(r) - R);
                    }
                }
            }
            // The loop ends on coming back to e even when no corner broke it.
            cur = next;
            if (cur == e)
                break;
            next = after(cur);
        }
    }
    result.ok = true;
    return result;
}

}  // namespace korv::cam
