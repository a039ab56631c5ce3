/*
 * Draws whole-pixel lines straight into a 32-bit image with an integer Bresenham walk, solid or in
 * a repeating dash pattern whose phase the caller carries from segment to segment. clipLine cuts a
 * line to a rectangle with Liang-Barsky beforehand, so that far-off coordinates cost no walking,
 * and pixelCoordinate bounds computed values before they become ints.
 */
#include "platform/rasterline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korv {

bool dashOn(int phase) {
    // Position within one period: phase 10 falls in the first gap and is off, and phase 30 wraps
    // to 6, inside the first dash.
    int p = phase % kDashPeriod;
    for (int i = 0; i < 6; ++i) {
        if (p < kDashPattern[i])
            return i % 2 == 0;
        p -= kDashPattern[i];
    }
    return false;
}

void rasterLine(QImage& image, const QLine& line, QRgb color, int width, bool dashed, int& phase) {
    const int x0 = line.x1(), y0 = line.y1(), x1 = line.x2(), y1 = line.y2();
    const int w = image.width(), h = image.height();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // A flat line steps in x on every pixel, so its extra width goes downward in y; a steep one
    // widens to the right in x.
    const bool flat = dx >= -dy;
    int err = dx + dy;
    int x = x0, y = y0;
    // The end point is never set, so the segments of a path do not draw their shared point twice
    // or advance the phase twice for it; a zero-length line draws nothing.
    while (x != x1 || y != y1) {
        if (!dashed || dashOn(phase)) {
            for (int k = 0; k < width; ++k) {
                const int px = flat ? x : x + k, py = flat ? y + k : y;
                // Pixels outside the image are skipped one at a time; clipping the line first
                // keeps the walk short.
                if (px >= 0 && py >= 0 && px < w && py < h)
                    reinterpret_cast<QRgb*>(bits + py * stride)[px] = color;
            }
        }
        ++phase;
        // The doubled error is compared against both steps; both may fire on one pass, which gives
        // a diagonal step.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

bool clipLine(QLineF& line, double l, double t, double r, double b) {
    const double x0 = line.x1(), y0 = line.y1();
    const double dx = line.x2() - x0, dy = line.y2() - y0;
    double u0 = 0, u1 = 1;
    // For each edge, p is the direction toward it and q the distance inside it; u = q/p is where
    // the line crosses that edge as a fraction of its length, raising u0 on entering edges and
    // lowering u1 on leaving ones.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - l, r - x0, y0 - t, b - y0};
    for (int i = 0; i < 4; ++i) {
        // A line parallel to this edge lies wholly outside when q < 0; otherwise this edge cannot
        // cut it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0) {
            if (u > u1)
                return false;
            u0 = std::max(u0, u);
        } else {
            if (u < u0)
                return false;
            u1 = std::min(u1, u);
        }
    }
    // From (-10,5) to (10,5), clipped to 0..20 in both directions, gives u0 = 0.5, so the line
    // becomes (0,5)-(10,5); a line that needs no cut is not rebuilt.
    if (u0 > 0 || u1 < 1)
        line = QLineF(x0 + u0 * dx, y0 + u0 * dy, x0 + u1 * dx, y0 + u1 * dy);
    return true;
}

double pixelCoordinate(double v) {
    constexpr double kLimit = 1e15;
    // NaN is caught first because std::clamp passes a NaN through unchanged.
    if (std::isnan(v))
        return 0;
    return std::trunc(std::clamp(v, -kLimit, kLimit));
}

}  // namespace korv
