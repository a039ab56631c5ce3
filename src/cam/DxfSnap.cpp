/*
 * Finds the point a pick in the drawing snaps to, and writes the words of a pick. The line and
 * circle helpers (a line's equation, its crossings with a circle, a bounding-box test, direction
 * angles) feed CircleCut, NearestOnLine and NearArc. snapSearch uses these to test each visible
 * entity, in index order, against a pick circle of radius m about the point, and the first entity
 * that passes returns. Coordinates come in as single precision, are worked in Extended and are
 * rounded back to float.
 */
#include "cam/DxfSnap.h"

#include "core/precision.h"

#include <cmath>
#include <utility>

namespace korv {

namespace {

const Extended kPiE = kPi;

Extended dist(Extended x1, Extended y1, Extended x2, Extended y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// The segment's line as A x + B y + C = 0; false for a segment of no length.
bool lineOf(float x1, float x2, float y1, float y2, Extended& A, Extended& B, Extended& C) {
    if (x1 == x2 && y1 == y2)
        return false;
    if (x1 == x2) {
        A = 1;
        B = 0;
        C = -static_cast<Extended>(x1);
    } else if (y1 == y2) {
        A = 0;
        B = 1;
        C = -static_cast<Extended>(y1);
    } else {
        // Slope form: with m the slope, A = -m and C = m x1 - y1, so the line reads y - y1 = m (x
        // - x1); for example (0,0)-(2,1) gives A = -0.5, B = 1, C = 0.
        A = -(static_cast<Extended>(y2) - y1) / (static_cast<Extended>(x2) - x1);
        B = 1;
        C = -A * x1 - y1;
    }
    return true;
}

// Both crossings of the segment's line with the circle; false when it misses.
bool crossings(float x1, float x2, float y1, float y2, float cx, float cy, float r, SnapPoint& p1, SnapPoint& p2) {
    Extended A, B, C;
    if (!lineOf(x1, x2, y1, y2, A, B, C))
        return false;
    // t is the line's value at the centre, so the centre lies |t| / sqrt(ab) from the line; D = ab
    // r² - t² is negative exactly when that distance exceeds r.
    const Extended ab = A * A + B * B;
    const Extended t = A * cx + B * cy + C;
    Extended D = ab * r * r - t * t;
    // Without this, a D just below 0 from rounding would count as a miss; set to 0, both crossings
    // fall on the touching point.
    if (std::fabs(D) < 2e-7L)
        D = 0;  // tangent
    if (D < 0)
        return false;
    // (fx, fy) is the foot of the perpendicular from the centre; the crossings lie q times the
    // line's direction (B, -A) on either side of it, which is half the chord each way.
    const Extended fx = (B * B * cx - A * B * cy - A * C) / ab;
    const Extended fy = (A * A * cy - A * B * cx - B * C) / ab;
    const Extended q = std::sqrt(D) / ab;
    p1 = {static_cast<float>(fx + q * B), static_cast<float>(fy - q * A)};
    p2 = {static_cast<float>(fx - q * B), static_cast<float>(fy + q * A)};
    return true;
}

// True when p lies in the segment's bounding box (ends included), tested in double as |x1 - px| +
// |x2 - px| == |x2 - x1| and the same for y; for a point already on the line, that means on the
// segment.
bool onSegment(float x1, float x2, float y1, float y2, SnapPoint p) {
    const double px = p.x, py = p.y;
    return std::fabs(x1 - px) + std::fabs(x2 - px) == std::fabs(static_cast<double>(x2) - x1) &&
           std::fabs(y1 - py) + std::fabs(y2 - py) == std::fabs(static_cast<double>(y2) - y1);
}

Extended degrees(Extended radians) {
    return radians * 360 / (2 * kPiE);
}

}  // namespace

Extended DirectionAngle(float x1, float y1, float x2, float y2) {
    Extended a;
    // A vertical segment has no slope: straight up is 90 and straight down is 270.
    if (x1 == x2 && y1 != y2) {
        a = y1 < y2 ? 90 : 270;
    } else {
        // atan gives -90..90 degrees, and adding pi for a leftward segment covers the other half:
        // (0,0) to (-1,-1) is 45 + 180 = 225, and (0,0) to (1,-1) is -45, wrapped below to 315.
        Extended r = y1 == y2 ? 0 : std::atan((static_cast<Extended>(y2) - y1) / (static_cast<Extended>(x2) - x1));
        if (x1 > x2)
            r += kPiE;
        a = degrees(r);
    }
    if (a < 0)
        a += 360;
    if (a > 360)
        a -= 360;
    return a;
}

bool CircleCut(float x1, float x2, float y1, float y2, float cx, float cy, float r, SnapPoint& p1, SnapPoint& p2) {
    if (!crossings(x1, x2, y1, y2, cx, cy, r, p1, p2))
        return false;
    // p1 and p2 are written even when neither lies on the segment and false comes back.
    return onSegment(x1, x2, y1, y2, p1) || onSegment(x1, x2, y1, y2, p2);
}

bool NearestOnLine(float x1, float x2, float y1, float y2, float px, float py, SnapLock lock, SnapPoint& point) {
    Extended A1, B1, C1;
    if (!lineOf(x1, x2, y1, y2, A1, B1, C1))
        return false;
    Extended dir;
    // dir is the direction of a second line through the pick: vertical for an X lock, horizontal
    // for a Y lock, else the segment turned 90 degrees, so a horizontal segment (seg 0) gives dir
    // 90 and the foot (px, y1).
    if (lock == SnapLock::X) {
        dir = 90;
    } else if (lock == SnapLock::Y) {
        dir = 0;
    } else {
        Extended seg;
        if (x1 == x2)
            seg = y2 > y1 ? 90 : 270;
        else
            seg = degrees(std::atan((static_cast<Extended>(y2) - y1) / (static_cast<Extended>(x2) - x1)));
        if (x2 < x1)
            seg += 180;
        dir = seg + 90;
        while (dir >= 360)
            dir -= 360;
        while (dir < 0)
            dir += 360;
    }
    Extended A2, B2, C2;
    if (dir == 0 || dir == 180) {
        A2 = 0;
        B2 = 1;
        C2 = -static_cast<Extended>(py);
    } else if (dir == 90 || dir == 270) {
        A2 = 1;
        B2 = 0;
        C2 = -static_cast<Extended>(px);
    } else {
        // Any other direction gives the line of slope tan(dir) through (px, py).
        const Extended m = std::tan(dir * 2 * kPiE / 360);
        A2 = -m;
        B2 = 1;
        C2 = m * px - py;
    }
    // Cramer's rule on A1 x + B1 y = -C1 and A2 x + B2 y = -C2; det is 0 for parallel lines, as
    // with an X lock on a vertical segment.
    const Extended det = A1 * B2 - A2 * B1;
    if (det == 0)
        return false;
    point = {static_cast<float>((B1 * C2 - B2 * C1) / det), static_cast<float>((A2 * C1 - A1 * C2) / det)};
    return true;
}

bool NearArc(float cx, float cy, float r, float x1, float y1, float x2, float y2, float px, float py, float m) {
    // A negative radius marks a clockwise arc; swapping its ends makes it run counter-clockwise
    // from the first end to the second, as the angle test below needs.
    if (r < 0) {
        r = -r;
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    Extended ts = DirectionAngle(cx, cy, x1, y1);
    Extended te = DirectionAngle(cx, cy, x2, y2);
    Extended tp = DirectionAngle(cx, cy, px, py);
    // An arc through 0 degrees is unwrapped, then shifted so its end sits at 360: start 300 and
    // end 30 become 270..360, and a pick at 10 degrees becomes 340, which is inside.
    if (te < ts)
        te += 360;
    if (te > 360) {
        const Extended e = te - 360;
        te = 360;
        ts -= e;
        tp -= e;
        if (tp < 0)
            tp += 360;
    }
    // The pick must also lie in the ring between |r - m| and r + m about the centre.
    const Extended d = dist(px, py, cx, cy);
    return d <= static_cast<Extended>(r) + m && d >= std::fabs(static_cast<Extended>(r) - m) && ts <= tp && tp <= te;
}

SnapResult snapSearch(const DxfDrawing& d, SnapMode mode, SnapLock lock, float px, float py, float m) {
    SnapResult res;
    res.x = px;
    res.y = py;
    // With no mode, the pick comes back unsnapped at its own place.
    if (mode == SnapMode::None)
        return res;
    // take keeps the locked coordinate at the pick: an X lock leaves res.x = px, and a Y lock
    // leaves res.y = py.
    auto take = [&](float x, float y, float r, int i) {
        if (lock != SnapLock::X)
            res.x = x;
        if (lock != SnapLock::Y)
            res.y = y;
        res.r = r;
        res.entity = i;
        res.snapped = true;
    };
    // The nearer end; the end point on a tie.
    auto nearerEnd = [&](const EntityProperty& e, int i, float r) {
        if (dist(px, py, e.X1, e.Y1) < dist(px, py, e.X2, e.Y2))
            take(e.X1, e.Y1, r, i);
        else
            take(e.X2, e.Y2, r, i);
    };
    // Where the line through the point and the centre meets the entity's circle.
    auto nearerCrossing = [&](const EntityProperty& e, int i) {
        SnapPoint p1, p2;
        const float r = std::fabs(e.Radius);
        // The segment from the pick to the centre gives the radial line; a pick on the centre has
        // no such line, so nothing is taken.
        if (!crossings(px, e.CX, py, e.CY, e.CX, e.CY, r, p1, p2))
            return false;
        const SnapPoint p = dist(p1.x, p1.y, px, py) < dist(p2.x, p2.y, px, py) ? p1 : p2;
        take(p.x, p.y, r, i);
        return true;
    };
    const int n = static_cast<int>(d.Entities.size());
    for (int i = 0; i < n; ++i) {
        const EntityProperty& e = d.Entities[i];
        if (!d.visible(e))
            continue;
        switch (e.Kind) {
        // A point snaps only in Nearest mode, and it takes both coordinates whatever the lock.
        case ekPoint:
            if (mode == SnapMode::Nearest && dist(px, py, e.X1, e.Y1) <= m) {
                res = {true, e.X1, e.Y1, 0, i};
                return res;
            }
            break;
        case ekLine: {
            SnapPoint p1, p2;
            // A line counts when the pick circle of radius m cuts it at a point on the segment;
            // Center mode never snaps to lines.
            if (mode == SnapMode::Center || !CircleCut(e.X1, e.X2, e.Y1, e.Y2, px, py, m, p1, p2))
                break;
            if (mode == SnapMode::End) {
                nearerEnd(e, i, 0);
            } else if (mode == SnapMode::Middle) {
                take(static_cast<float>((static_cast<Extended>(e.X1) + e.X2) * 0.5L),
                     static_cast<float>((static_cast<Extended>(e.Y1) + e.Y2) * 0.5L), 0, i);
            } else {
                // q starts at the pick, so parallel lines leave the pick itself; the lock has
                // already chosen the direction, so res is set without take.
                SnapPoint q{px, py};
                NearestOnLine(e.X1, e.X2, e.Y1, e.Y2, px, py, lock, q);
                res = {true, q.x, q.y, 0, i};
            }
            return res;
        }
        case ekCircle: {
            const Extended dc = dist(px, py, e.CX, e.CY);
            const Extended r = e.Radius;
            // The pick must lie in the ring of width 2m about the circle; End and Middle modes
            // find nothing on a circle and go on to the next entity.
            if (dc > r + m || dc < std::fabs(r - m))
                break;
            if (mode == SnapMode::Center) {
                take(e.CX, e.CY, std::fabs(e.Radius), i);
                return res;
            }
            // A pick on the centre makes nearerCrossing fail, and the search goes on.
            if (mode == SnapMode::Nearest && nearerCrossing(e, i))
                return res;
            break;
        }
        case ekArc:
            // Middle mode never snaps to arcs; the other modes need the pick near the arc and
            // within its angular span.
            if (mode == SnapMode::Middle || !NearArc(e.CX, e.CY, e.Radius, e.X1, e.Y1, e.X2, e.Y2, px, py, m))
                break;
            if (mode == SnapMode::End) {
                nearerEnd(e, i, std::fabs(e.Radius));
                return res;
            }
            if (mode == SnapMode::Center) {
                take(e.CX, e.CY, std::fabs(e.Radius), i);
                return res;
            }
            // Nearest on an arc is the crossing of the radial line, as for a circle.
            if (nearerCrossing(e, i))
                return res;
            break;
        default:
            break;
        }
    }
    return res;
}

// Words come out in the order X, Y, R: with words x and y, and a format giving "10.5" and "2", the
// text is "X10.5Y2", with CR LF in front when newLine is set.
QString pickText(const PickWords& words, float x, float y, float r, const std::function<QString(Extended)>& format) {
    QString t;
    if (words.x)
        t += QLatin1Char('X') + format(x);
    if (words.y)
        t += QLatin1Char('Y') + format(y);
    if (words.r)
        t += QLatin1Char('R') + format(r);
    if (words.newLine)
        t.prepend(QStringLiteral("\r\n"));
    return t;
}

}  // namespace korv
