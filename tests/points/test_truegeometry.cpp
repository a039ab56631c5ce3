// Every construction against true geometry: random well-conditioned cases with
// coordinates up to 5,000 land within 0.001 of the points that plane geometry
// gives. The true points are computed here in long double from the same typed
// numbers, by means of their own (parametric lines, the usual circle formulas),
// not by the solvers' rules. Ill-conditioned cases (lines nearly parallel,
// circles nearly touching, points nearly on a circle) are skipped by explicit
// conditions, since there any rounding of the input moves the answer.
#include "points/constructions.h"

#include "core/errors.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace korv::points;
using LD = long double;

namespace {

const LD kPiTrue = std::acos(LD(-1));
const QString kFine = QStringLiteral("0.0#######");  // the results to 1e-8
constexpr LD kLimit = 5000;
constexpr LD kTolerance = 0.001L;
constexpr int kCases = 400;

struct P {
    LD x = 0, y = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(LD k, P a) { return {k * a.x, k * a.y}; }
LD dot(P a, P b) { return a.x * b.x + a.y * b.y; }
LD cross(P a, P b) { return a.x * b.y - a.y * b.x; }
LD len(P a) { return std::sqrt(dot(a, a)); }
LD dist(P a, P b) { return len(a - b); }
P unit(LD degrees) {
    const LD t = degrees * kPiTrue / 180;
    return {std::cos(t), std::sin(t)};
}
P leftNormal(P u) { return {-u.y, u.x}; }
bool inside(P a) { return std::fabs(a.x) <= kLimit && std::fabs(a.y) <= kLimit; }

// Both points where two circles cross, or false when they do not cross well.
bool crossing(P c1, LD r1, P c2, LD r2, P& a, P& b) {
    const LD d = dist(c1, c2);
    if (d < 1e-3L * (r1 + r2))
        return false;
    const LD along = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    const LD h2 = r1 * r1 - along * along;
    if (h2 < (0.05L * r1) * (0.05L * r1))  // nearly touching, or apart
        return false;
    const P e = (1 / d) * (c2 - c1);
    const P m = c1 + along * e;
    const LD h = std::sqrt(h2);
    a = m + h * leftNormal(e);
    b = m - h * leftNormal(e);
    return true;
}

// The typed numbers: random values written with three decimals, read back as the
// solver reads them.
class Cases {
public:
    explicit Cases(std::uint64_t seed) : rng(seed) {}
    LD uniform(LD lo, LD hi) { return lo + (hi - lo) * LD(rng() >> 11) * 0x1.0p-53L; }
    bool chance() { return (rng() >> 63) != 0; }
    // A number as typed (three decimals), returned as the value that text holds.
    LD typed(LD lo, LD hi, QString& text) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3Lf", uniform(lo, hi));
        text = QString::fromLatin1(buf);
        return std::strtold(buf, nullptr);
    }
    LD into(PanelState& s, int slot, LD lo, LD hi) { return typed(lo, hi, s.text[slot]); }
    P point(PanelState& s, int xs, int ys, LD range = kLimit) {
        const LD x = into(s, xs, -range, range);
        return {x, into(s, ys, -range, range)};
    }

private:
    std::mt19937_64 rng;
};

LD value(const PanelState& s, int slot) { return std::strtold(s.text[slot].toLatin1().constData(), nullptr); }
P at(const PanelState& s, int xs, int ys) { return {value(s, xs), value(s, ys)}; }
bool filled(const PanelState& s, int xs, int ys) { return !s.text[xs].isEmpty() && !s.text[ys].isEmpty(); }

// The points where the two tangents from P touch the circle (c, R), P outside.
void tangentPoints(P c, LD R, P p, P& t1, P& t2) {
    const LD towardP = std::atan2(p.y - c.y, p.x - c.x);
    const LD beta = std::acos(R / dist(p, c));
    t1 = c + R * P{std::cos(towardP + beta), std::sin(towardP + beta)};
    t2 = c + R * P{std::cos(towardP - beta), std::sin(towardP - beta)};
}

// Common tangents of two circles: each touches circle 1 at c1 + r1*n and circle 2
// at c2 + r2signed*n, n its unit normal (r2signed = r2: external, -r2: internal).
struct TangentPair {
    P on1, on2;
};
std::vector<TangentPair> commonTangents(P c1, LD r1, P c2, LD r2signed) {
    const LD toward = std::atan2(c2.y - c1.y, c2.x - c1.x);
    const LD g = std::acos((r1 - r2signed) / dist(c1, c2));
    std::vector<TangentPair> out;
    for (LD a : {toward + g, toward - g}) {
        const P n{std::cos(a), std::sin(a)};
        out.push_back({c1 + r1 * n, c2 + r2signed * n});
    }
    return out;
}

// The error of the result pair in slots (a, a+1) and (b, b+1) against the nearest
// of the true tangents.
LD tangentError(const PanelState& r, int a, int b, const std::vector<TangentPair>& truth) {
    LD best = INFINITY;
    for (const TangentPair& t : truth)
        best = std::min(best, std::max(dist(at(r, a, a + 1), t.on1), dist(at(r, b, b + 1), t.on2)));
    return best;
}

// A construction's cases: make fills the panel, says whether the case is well
// conditioned and sets error, which measures after the solve the largest distance
// of a result from its true point (infinity when a result is missing).

// The error of an unordered pair of result points against two true points.
LD pairError(P r1, P r2, P t1, P t2) {
    return std::min(std::max(dist(r1, t1), dist(r2, t2)), std::max(dist(r1, t2), dist(r2, t1)));
}

using Make = std::function<bool(Cases&, PanelState&, std::function<LD(const PanelState&)>&)>;

void check(const char* name, int kind, std::uint64_t seed, const Make& make) {
    SCOPED_TRACE(name);
    Cases rnd(seed);
    int checked = 0;
    LD worst = 0;
    QString worstCase;
    for (int i = 0; i < kCases * 20 && checked < kCases; ++i) {
        PanelState s = PanelState::initial(kind);
        std::function<LD(const PanelState&)> error;
        if (!make(rnd, s, error))
            continue;
        QStringList inputs;
        for (int k = 0; k < kMaxSlots; ++k)
            if (!s.text[k].isEmpty())
                inputs << QStringLiteral("%1=%2").arg(k).arg(s.text[k]);
        inputs << QStringLiteral("groups=%1,%2").arg(s.group1).arg(s.group2);
        try {
            const SolveOutcome outcome = solve(kind, s, kFine);
            EXPECT_FALSE(outcome.hasMessage()) << outcome.message.toStdString() << " for " << inputs.join(' ').toStdString();
        } catch (const korv::KorvError& e) {
            ADD_FAILURE() << e.message().toStdString() << " for " << inputs.join(' ').toStdString();
            continue;
        }
        ++checked;
        const LD e = s.resultValid ? error(s) : INFINITY;
        if (!(e <= worst)) {
            worst = e;
            worstCase = inputs.join(' ');
        }
    }
    EXPECT_EQ(checked, kCases) << "too few well-conditioned cases";
    EXPECT_LT(worst, kTolerance) << "worst case: " << worstCase.toStdString();
}

// A line through A: by a second point (the direction is then that of A to B) or
// by a typed angle. Returns the unit direction.
P lineInput(Cases& rnd, PanelState& s, P a, int bx, int by, int angleSlot, bool byPoints) {
    if (byPoints) {
        const P b = rnd.point(s, bx, by);
        return (1 / dist(a, b)) * (b - a);
    }
    return unit(rnd.into(s, angleSlot, -720, 720));
}

// Where two lines meet; false when they are nearly parallel.
bool meet(P a, P u, P c, P v, P& x) {
    const LD det = cross(u, v);
    if (std::fabs(det) < 0.2L)
        return false;
    x = a + (cross(c - a, v) / det) * u;
    return inside(x);
}

}  // namespace

TEST(TrueGeometry, TwoLines) {
    // Slots: A 0,1  B 6,7  C 2,3  D 4,5  angles 10, 11  results 8,9 and 12,13.
    for (int kind : {kTwoLinesIntersection, kTwoLinesChamfer, kTwoLinesRadius}) {
        check(layoutOf(kind).caption, kind, 11 + kind, [kind](Cases& rnd, PanelState& s, auto& error) {
            const bool points1 = rnd.chance(), points2 = rnd.chance();
            const P a = rnd.point(s, 0, 1);
            const P u = lineInput(rnd, s, a, 6, 7, 10, points1);
            const P c = rnd.point(s, 2, 3);
            const P v = lineInput(rnd, s, c, 4, 5, 11, points2);
            if (!std::isfinite(u.x) || !std::isfinite(v.x))
                return false;
            P x;
            if (!meet(a, u, c, v, x))
                return false;
            if (kind == kTwoLinesIntersection) {
                error = [x](const PanelState& r) { return dist(at(r, 8, 9), x); };
                return true;
            }
            // The corner behind the intersection, seen along both lines.
            LD d = rnd.into(s, 14, 1, 500);
            if (kind == kTwoLinesRadius) {
                const LD corner = std::acos(std::clamp(dot(u, v), LD(-1), LD(1)));
                if (corner < 15 * kPiTrue / 180 || corner > 165 * kPiTrue / 180)
                    return false;
                d = d / std::tan(corner / 2);
            }
            const P t1 = x - d * u, t2 = x - d * v;
            if (!inside(t1) || !inside(t2))
                return false;
            error = [t1, t2](const PanelState& r) {
                return std::max(dist(at(r, 8, 9), t1), dist(at(r, 12, 13), t2));
            };
            return true;
        });
    }
}

TEST(TrueGeometry, LineAndCircle) {
    // Slots: centre 0,1  P1 2,3  P2 4,5  results 6,7 and 8,9  radius 10  angle 11.
    check("line circle", kLineCircleIntersection, 21, [](Cases& rnd, PanelState& s, auto& error) {
        const P c = rnd.point(s, 0, 1);
        const LD R = rnd.into(s, 10, 10, 2500);
        const P p = rnd.point(s, 2, 3);
        const P u = lineInput(rnd, s, p, 4, 5, 11, rnd.chance());
        const LD along = dot(c - p, u);
        const LD off = cross(u, c - p);
        if (!std::isfinite(along) || std::fabs(off) > 0.9L * R)
            return false;
        const LD half = std::sqrt(R * R - off * off);
        const P t1 = p + (along + half) * u, t2 = p + (along - half) * u;
        if (!inside(t1) || !inside(t2))
            return false;
        error = [t1, t2](const PanelState& r) { return pairError(at(r, 8, 9), at(r, 6, 7), t1, t2); };
        return true;
    });
}

TEST(TrueGeometry, TangentsFromAPoint) {
    // Slots: centre 0,1  P 2,3  contacts 6,7 and 8,9  radius 10. Half the cases
    // put P exactly R to the left or right of the centre.
    check("tangent to circle", kTangentToCircle, 31, [](Cases& rnd, PanelState& s, auto& error) {
        P c = rnd.point(s, 0, 1, 4000);
        LD R = rnd.into(s, 10, 10, 900);
        P p;
        if (rnd.chance()) {
            c = {std::round(c.x), std::round(c.y)};
            R = std::round(R);
            s.text[0] = QString::number(double(c.x), 'f', 0);
            s.text[1] = QString::number(double(c.y), 'f', 0);
            s.text[10] = QString::number(double(R), 'f', 0);
            p = {c.x + (rnd.chance() ? R : -R), c.y + std::round(rnd.uniform(-1000, 1000))};
            s.text[2] = QString::number(double(p.x), 'f', 0);
            s.text[3] = QString::number(double(p.y), 'f', 0);
        } else {
            p = rnd.point(s, 2, 3);
        }
        if (dist(p, c) < 1.1L * R || !inside(p))
            return false;
        P t1, t2;
        tangentPoints(c, R, p, t1, t2);
        error = [t1, t2](const PanelState& r) { return pairError(at(r, 6, 7), at(r, 8, 9), t1, t2); };
        return true;
    });
}

TEST(TrueGeometry, TangentsToTwoCircles) {
    // Slots: circles 0-2, 3-5; E1 16,17-20,21  E2 14,15-18,19  I1 6,7-12,13  I2 8,9-10,11.
    check("tangent to two circles", kTangentToTwoCircles, 41, [](Cases& rnd, PanelState& s, auto& error) {
        P c1 = rnd.point(s, 0, 1, 4000);
        LD r1 = rnd.into(s, 2, 5, 1000);
        P c2 = rnd.point(s, 3, 4, 4000);
        LD r2 = rnd.into(s, 5, 5, 1000);
        if (c2.x < c1.x) {
            std::swap(c1, c2);
            std::swap(r1, r2);
        }
        const LD d = dist(c1, c2);
        if (d < 1.1L * (r1 + r2))
            return false;
        const std::vector<TangentPair> external = commonTangents(c1, r1, c2, r2);
        const std::vector<TangentPair> internal = commonTangents(c1, r1, c2, -r2);
        error = [=](const PanelState& r) {
            return std::max({tangentError(r, 16, 20, external), tangentError(r, 14, 18, external),
                             tangentError(r, 6, 12, internal), tangentError(r, 8, 10, internal)});
        };
        return true;
    });
}

TEST(TrueGeometry, TwoCirclesCrossing) {
    // Slots: circles 0-2, 3-5; points 6,7 and 8,9.
    check("two circles", kTwoCirclesIntersection, 51, [](Cases& rnd, PanelState& s, auto& error) {
        const P c1 = rnd.point(s, 0, 1, 4000);
        const LD r1 = rnd.into(s, 2, 10, 2500);
        const P c2 = rnd.point(s, 3, 4, 4000);
        const LD r2 = rnd.into(s, 5, 10, 2500);
        P a, b;
        if (!crossing(c1, r1, c2, r2, a, b) || !crossing(c2, r2, c1, r1, a, b))
            return false;
        error = [a, b](const PanelState& r) { return pairError(at(r, 6, 7), at(r, 8, 9), a, b); };
        return true;
    });
}

TEST(TrueGeometry, Chord) {
    // Slots: angle 0, length 1, height 2, radius 3; any two given.
    check("chord", kChord, 61, [](Cases& rnd, PanelState& s, auto& error) {
        QString text;
        const LD R = rnd.typed(1, kLimit, text);
        const LD A = rnd.typed(5, 175, text);
        const LD t = A * kPiTrue / 360;
        const LD L = 2 * R * std::sin(t), H = R * (1 - std::cos(t));
        // Two of the four, as typed; the others follow from them.
        static const int pairs[6][2] = {{0, 3}, {1, 3}, {2, 3}, {0, 2}, {1, 2}, {1, 0}};
        const int* given = pairs[static_cast<int>(rnd.uniform(0, 6))];
        const LD truth[4] = {A, L, H, R};
        char buf[64];
        for (int k = 0; k < 2; ++k) {
            std::snprintf(buf, sizeof buf, "%.3Lf", truth[given[k]]);
            s.text[given[k]] = QString::fromLatin1(buf);
        }
        for (int k = 0; k < 2; ++k)
            if (given[k] != 0 && value(s, given[k]) < 0.01L)  // rounded to nothing
                return false;
        // The truth of the typed pair.
        const LD a = value(s, 0), l = value(s, 1), h = value(s, 2), r = value(s, 3);
        LD tA, tL, tH, tR;
        switch (given[0] * 4 + given[1]) {
        case 0 * 4 + 3: tR = r, tA = a; break;
        case 1 * 4 + 3: tR = r, tA = 720 / (2 * kPiTrue) * std::asin(l / (2 * r)); break;
        case 2 * 4 + 3: tR = r, tA = 720 / (2 * kPiTrue) * std::acos(1 - h / r); break;
        case 0 * 4 + 2: tA = a, tR = h / (1 - std::cos(a * kPiTrue / 360)); break;
        case 1 * 4 + 2: tR = (l * l / 4 + h * h) / (2 * h), tA = 720 / (2 * kPiTrue) * std::asin(l / (2 * tR)); break;
        default: tA = a, tR = l / (2 * std::sin(a * kPiTrue / 360)); break;
        }
        if (!(tA > 5 && tA < 175) || tR > kLimit)
            return false;
        tL = 2 * tR * std::sin(tA * kPiTrue / 360);
        tH = tR * (1 - std::cos(tA * kPiTrue / 360));
        error = [=](const PanelState& res) {
            return std::max({std::fabs(value(res, 0) - tA), std::fabs(value(res, 1) - tL),
                             std::fabs(value(res, 2) - tH), std::fabs(value(res, 3) - tR)});
        };
        return true;
    });
}

TEST(TrueGeometry, CircleTangentToTwoCircles) {
    // Slots: circles 0-2, 3-5; centres A 6,7  B 8,9; tangent radius 10; contacts
    // A-circle 1 11,12  B-circle 1 13,14  A-circle 2 15,16  B-circle 2 17,18.
    check("circle tangent to two circles", kCircleTanTwoCircles, 71, [](Cases& rnd, PanelState& s, auto& error) {
        P c1 = rnd.point(s, 0, 1, 3000);
        LD r1 = rnd.into(s, 2, 10, 1000);
        P c2 = rnd.point(s, 3, 4, 3000);
        LD r2 = rnd.into(s, 5, 10, 1000);
        const LD T = rnd.into(s, 10, 10, 1500);
        s.group1 = rnd.chance() ? 1 : 0;
        s.group2 = rnd.chance() ? 1 : 0;
        if (c2.x < c1.x) {
            std::swap(c1, c2);
            std::swap(r1, r2);
        }
        const LD o1 = s.group1 == 0 ? r1 + T : std::fabs(r1 - T);
        const LD o2 = s.group2 == 0 ? r2 + T : std::fabs(r2 - T);
        if (o1 < 0.05L * r1 || o2 < 0.05L * r2)  // centred on a given circle's centre
            return false;
        P a, b;
        if (!crossing(c1, o1, c2, o2, a, b) || !crossing(c2, o2, c1, o1, a, b))
            return false;
        std::swap(a, b);  // crossing(c2, c1) gives them the other way round
        if (!inside(a) || !inside(b))
            return false;
        // Where the tangent circle about f touches the circle (c, r): on the line of
        // the centres, on the near side unless the tangent circle encloses it.
        auto touch = [&](P c, LD r, int group, P f) {
            const P w = (1 / dist(f, c)) * (f - c);
            const bool far = group == 1 && T > r;
            return c + (far ? -r : r) * w;
        };
        const P a1 = touch(c1, r1, s.group1, a), b1 = touch(c1, r1, s.group1, b);
        const P a2 = touch(c2, r2, s.group2, a), b2 = touch(c2, r2, s.group2, b);
        error = [=](const PanelState& r) {
            return std::max({dist(at(r, 6, 7), a), dist(at(r, 8, 9), b), dist(at(r, 11, 12), a1),
                             dist(at(r, 13, 14), b1), dist(at(r, 15, 16), a2), dist(at(r, 17, 18), b2)});
        };
        return true;
    });
}

TEST(TrueGeometry, LineArcFillets) {
    // Slots: arc centre 0,1  P1 2,3  P2 4,5  fillet 1 arc 6,7 line 8,9  arc radius 10
    // angle 11  fillet 2 line 12,13 arc 14,15  fillet radius 16.
    check("line arc radius", kLineArcRadius, 81, [](Cases& rnd, PanelState& s, auto& error) {
        const P c = rnd.point(s, 0, 1, 4000);
        const LD R = rnd.into(s, 10, 10, 1500);
        const LD r = rnd.into(s, 16, 1, 500);
        s.group1 = rnd.chance() ? 1 : 0;
        const P p = rnd.point(s, 2, 3);
        const P u = lineInput(rnd, s, p, 4, 5, 11, rnd.chance());
        if (!std::isfinite(u.x))
            return false;
        const LD Ro = s.group1 == 0 ? R + r : std::fabs(R - r);
        if (Ro < 0.05L * R)
            return false;
        struct Fillet {
            bool exists;
            P centre, onLine, onArc;
        };
        // The fillet on one side (+1 left, -1 right): its centre on the offset line
        // at Ro from the arc's centre, the first such point along the line.
        auto fillet = [&](LD side, bool& conditioned) {
            const P n = side * leftNormal(u);
            const P q = p + r * n;
            const LD along = dot(c - q, u), off = cross(u, c - q);
            Fillet f{};
            if (std::fabs(off) > 1.1L * Ro)
                return f;  // clearly none
            if (std::fabs(off) > 0.9L * Ro) {
                conditioned = false;
                return f;
            }
            f.exists = true;
            f.centre = q + (along - std::sqrt(Ro * Ro - off * off)) * u;
            f.onLine = f.centre - r * n;
            const P w = (1 / dist(f.centre, c)) * (f.centre - c);
            f.onArc = c + (s.group1 == 1 && r > R ? -R : R) * w;
            conditioned = conditioned && inside(f.centre) && dist(f.centre, c) > 0.05L * R;
            return f;
        };
        bool conditioned = true;
        const Fillet f1 = fillet(1, conditioned), f2 = fillet(-1, conditioned);
        if (!conditioned || (!f1.exists && !f2.exists))
            return false;
        error = [=](const PanelState& res) {
            auto one = [&](const Fillet& f, int arcX, int lineX) -> LD {
                if (!f.exists)
                    return filled(res, arcX, arcX + 1) || filled(res, lineX, lineX + 1) ? INFINITY : 0;
                return std::max(dist(at(res, arcX, arcX + 1), f.onArc), dist(at(res, lineX, lineX + 1), f.onLine));
            };
            return std::max(one(f1, 6, 8), one(f2, 14, 12));
        };
        return true;
    });
}

TEST(TrueGeometry, PointOnLine) {
    // Slots: P1 0,1  P2 2,3  Q 4,5  angle 6.
    check("point on line", kPointOnLine, 91, [](Cases& rnd, PanelState& s, auto& error) {
        const P p = rnd.point(s, 0, 1);
        P u;
        if (rnd.chance()) {
            const P q = rnd.point(s, 2, 3);
            u = (1 / dist(p, q)) * (q - p);
        } else {
            u = unit(rnd.into(s, 6, -720, 720));
        }
        if (!std::isfinite(u.x))
            return false;
        P truth;
        if (rnd.chance()) {
            const LD x = rnd.into(s, 4, -kLimit, kLimit);
            if (std::fabs(u.x) < 0.2L)
                return false;
            truth = {x, p.y + (x - p.x) * u.y / u.x};
        } else {
            const LD y = rnd.into(s, 5, -kLimit, kLimit);
            if (std::fabs(u.y) < 0.2L)
                return false;
            truth = {p.x + (y - p.y) * u.x / u.y, y};
        }
        if (!inside(truth))
            return false;
        error = [truth](const PanelState& r) { return dist(at(r, 4, 5), truth); };
        return true;
    });
}

TEST(TrueGeometry, PointOnCircle) {
    // Slots: centre 0,1  angle 2  other solution 3  X 4  Y 5  radius 6.
    check("point on circle", kPointOnCircle, 101, [](Cases& rnd, PanelState& s, auto& error) {
        const P c = rnd.point(s, 0, 1, 3000);
        const LD R = rnd.into(s, 6, 1, 2000);
        switch (static_cast<int>(rnd.uniform(0, 3))) {
        case 0: {
            const P truth = c + R * unit(rnd.into(s, 2, -720, 720));
            error = [truth](const PanelState& r) { return dist(at(r, 4, 5), truth); };
            return true;
        }
        case 1: {
            const LD x = rnd.into(s, 4, c.x - R, c.x + R);
            if (std::fabs(x - c.x) > 0.95L * R)
                return false;
            const LD h = std::sqrt(R * R - (x - c.x) * (x - c.x));
            error = [=](const PanelState& r) {
                return std::max(dist(at(r, 4, 5), {x, c.y + h}), std::fabs(value(r, 3) - (c.y - h)));
            };
            return true;
        }
        default: {
            const LD y = rnd.into(s, 5, c.y - R, c.y + R);
            if (std::fabs(y - c.y) > 0.95L * R)
                return false;
            const LD w = std::sqrt(R * R - (y - c.y) * (y - c.y));
            error = [=](const PanelState& r) {
                return std::max(dist(at(r, 4, 5), {c.x + w, y}), std::fabs(value(r, 3) - (c.x - w)));
            };
            return true;
        }
        }
    });
}

// ---- Configurations exact as typed ---------------------------------------------
// The same measure on configurations that are special as typed in decimals: a
// point exactly R beside a centre or on a circle, circles that touch (their
// centres a 3-4-5 or 5-12-13 triangle apart), a half circle. Every number is typed
// with three decimals, so that their binary rounding never meets exactly.

namespace {

// A number of thousandths as typed ("-0.2" for -200), and its value.
QString thousandths(long long n) {
    const long long a = n < 0 ? -n : n;
    return QStringLiteral("%1%2.%3").arg(n < 0 ? "-" : "").arg(a / 1000).arg(a % 1000, 3, 10, QLatin1Char('0'));
}
long long whole(Cases& rnd, LD lo, LD hi) { return static_cast<long long>(std::floor(rnd.uniform(lo, hi))); }
LD put(PanelState& s, int slot, long long n) {
    s.text[slot] = thousandths(n);
    return LD(n) / 1000;
}

// Two centres a Pythagorean distance apart: (dx, dy) and d in thousandths.
void pythagorean(Cases& rnd, long long& dx, long long& dy, long long& d, LD most) {
    static const int triples[4][3] = {{3, 4, 5}, {5, 12, 13}, {8, 15, 17}, {7, 24, 25}};
    const int* t = triples[static_cast<int>(rnd.uniform(0, 4))];
    const long long k = whole(rnd, 1, most * 1000 / t[2]);
    dx = (rnd.chance() ? 1 : -1) * k * t[0];
    dy = (rnd.chance() ? 1 : -1) * k * t[1];
    if (rnd.chance())
        std::swap(dx, dy);
    d = k * t[2];
}

}  // namespace

TEST(TrueGeometry, ExactAsTypedTangentsFromAPointBeside) {
    check("tangent, P beside the centre", kTangentToCircle, 131, [](Cases& rnd, PanelState& s, auto& error) {
        const long long cx = whole(rnd, -4e6, 4e6), cy = whole(rnd, -4e6, 4e6), R = whole(rnd, 10, 9e5);
        const long long px = cx + (rnd.chance() ? R : -R), py = cy + whole(rnd, -1e6, 1e6);
        const P c{put(s, 0, cx), put(s, 1, cy)}, p{put(s, 2, px), put(s, 3, py)};
        const LD r = put(s, 10, R);
        if (dist(p, c) < 1.1L * r || !inside(p))
            return false;
        P t1, t2;
        tangentPoints(c, r, p, t1, t2);
        error = [t1, t2](const PanelState& res) { return pairError(at(res, 6, 7), at(res, 8, 9), t1, t2); };
        return true;
    });
}

TEST(TrueGeometry, ExactAsTypedTouchingCircles) {
    // Slots: circles 0-2, 3-5. Touching from outside: the two circles' touching
    // point, and both external tangents of the tangent construction.
    auto make = [](Cases& rnd, PanelState& s, P& c1, LD& r1, P& c2, LD& r2, P& touch) {
        long long dx, dy, d;
        pythagorean(rnd, dx, dy, d, 2000);
        const long long x1 = whole(rnd, -3e6, 3e6), y1 = whole(rnd, -3e6, 3e6);
        const long long R1 = whole(rnd, 1, d);
        c1 = {put(s, 0, x1), put(s, 1, y1)};
        r1 = put(s, 2, R1);
        c2 = {put(s, 3, x1 + dx), put(s, 4, y1 + dy)};
        r2 = put(s, 5, d - R1);
        if (std::min(r1, r2) < 0.01L * (r1 + r2))
            return false;
        touch = c1 + (r1 / dist(c1, c2)) * (c2 - c1);
        return true;
    };
    check("two circles touching", kTwoCirclesIntersection, 141, [&](Cases& rnd, PanelState& s, auto& error) {
        P c1, c2, t;
        LD r1, r2;
        if (!make(rnd, s, c1, r1, c2, r2, t))
            return false;
        error = [t](const PanelState& res) { return std::max(dist(at(res, 6, 7), t), dist(at(res, 8, 9), t)); };
        return true;
    });
    check("tangents to two touching circles", kTangentToTwoCircles, 151, [&](Cases& rnd, PanelState& s, auto& error) {
        P c1, c2, t;
        LD r1, r2;
        if (!make(rnd, s, c1, r1, c2, r2, t))
            return false;
        if (c2.x < c1.x) {
            std::swap(c1, c2);
            std::swap(r1, r2);
        }
        const std::vector<TangentPair> external = commonTangents(c1, r1, c2, r2);
        error = [external](const PanelState& res) {
            const LD worst = std::max(tangentError(res, 16, 20, external), tangentError(res, 14, 18, external));
            for (int slot = 6; slot <= 13; ++slot)  // no internal pair
                if (!res.text[slot].isEmpty())
                    return LD(INFINITY);
            return worst;
        };
        return true;
    });
}

TEST(TrueGeometry, ExactAsTypedPointOnCircleAtItsEnds) {
    // X (or Y) typed exactly R beside the centre, or on a 3-4-5 point of the circle.
    check("point on circle, exact", kPointOnCircle, 161, [](Cases& rnd, PanelState& s, auto& error) {
        long long dx, dy, R;
        if (rnd.chance()) {
            R = whole(rnd, 1, 2e6);
            dx = rnd.chance() ? R : -R;
            dy = 0;
        } else {
            pythagorean(rnd, dx, dy, R, 2000);
        }
        const long long cx = whole(rnd, -3e6, 3e6), cy = whole(rnd, -3e6, 3e6);
        const P c{put(s, 0, cx), put(s, 1, cy)};
        const LD r = put(s, 6, R);
        const bool byX = rnd.chance();
        if (!byX)
            std::swap(dx, dy);
        // The point the construction gives first: above the centre for X, right of it for Y.
        const LD off = LD(byX ? dx : dy) / 1000, other = std::sqrt(std::max(r * r - off * off, LD(0)));
        const P truth = byX ? P{c.x + off, c.y + other} : P{c.x + other, c.y + off};
        const LD second = byX ? c.y - other : c.x - other;
        put(s, byX ? 4 : 5, (byX ? cx : cy) + (byX ? dx : dy));
        error = [=](const PanelState& res) {
            return std::max(dist(at(res, 4, 5), truth), std::fabs(value(res, 3) - second));
        };
        return true;
    });
}

TEST(TrueGeometry, ExactAsTypedHalfCircles) {
    // Slots: angle 0, length 1, height 2, radius 3: any pair that makes half a circle.
    check("chord, half circle", kChord, 171, [](Cases& rnd, PanelState& s, auto& error) {
        const long long H = whole(rnd, 1, 2.5e6);
        static const int pairs[3][2] = {{1, 3}, {2, 3}, {1, 2}};
        const int* given = pairs[static_cast<int>(rnd.uniform(0, 3))];
        const long long truth[4] = {180000, 2 * H, H, H};
        for (int k = 0; k < 2; ++k)
            put(s, given[k], truth[given[k]]);
        const LD h = LD(H) / 1000;
        error = [h](const PanelState& res) {
            return std::max({std::fabs(value(res, 0) - 180), std::fabs(value(res, 1) - 2 * h),
                             std::fabs(value(res, 2) - h), std::fabs(value(res, 3) - h)});
        };
        return true;
    });
}

TEST(TrueGeometry, ExactAsTypedParallelLinesMeetNowhere) {
    // Lines parallel as typed, by points with proportional decimal directions or by
    // angles half a turn apart: never an intersection, whatever the rounding.
    Cases rnd(181);
    for (int i = 0; i < kCases; ++i) {
        PanelState s = PanelState::initial(kTwoLinesIntersection);
        const long long ax = whole(rnd, -5e6, 5e6), ay = whole(rnd, -5e6, 5e6);
        const long long cx = whole(rnd, -5e6, 5e6), cy = whole(rnd, -5e6, 5e6);
        put(s, 0, ax);
        put(s, 1, ay);
        put(s, 2, cx);
        put(s, 3, cy);
        if (rnd.chance()) {
            const long long ux = whole(rnd, -999, 999), uy = whole(rnd, 1, 999);
            const long long k1 = whole(rnd, 1, 1000), k2 = whole(rnd, 1, 1000) * (rnd.chance() ? 1 : -1);
            put(s, 6, ax + k1 * ux);
            put(s, 7, ay + k1 * uy);
            put(s, 4, cx + k2 * ux);
            put(s, 5, cy + k2 * uy);
        } else {
            const long long a = whole(rnd, -720000, 720000);
            put(s, 10, a);
            put(s, 11, a + 180000 * whole(rnd, -3, 4));
        }
        const PanelState typed = s;
        const SolveOutcome outcome = solve(kTwoLinesIntersection, s, kFine);
        EXPECT_EQ(outcome.message, "No Intersection Found")
            << typed.text[0].toStdString() << " " << typed.text[1].toStdString() << " to "
            << typed.text[6].toStdString() << " " << typed.text[7].toStdString() << " at "
            << typed.text[10].toStdString() << "; " << typed.text[2].toStdString() << " "
            << typed.text[3].toStdString() << " to " << typed.text[4].toStdString() << " "
            << typed.text[5].toStdString() << " at " << typed.text[11].toStdString() << ": " << s.text[8].toStdString();
    }
}
