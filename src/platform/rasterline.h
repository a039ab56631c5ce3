#pragma once
// Drawing lines of whole pixels straight into an RGB32 image, as a backplot or a
// drawing window needs them: fast (no painter per segment), the same pixels on
// every screen, a solid or dash-dot-dot pen of 1..n pixels, and lines far outside
// the image cut to it first so that a huge coordinate costs nothing.
//
//     QImage img(400, 300, QImage::Format_RGB32);
//     img.fill(Qt::black);
//     QLineF l(from, to);                                  // image pixels
//     if (korv::clipLine(l, -3, -3, img.width() + 3, img.height() + 3)) {
//         int phase = 0;                                   // keep it along a path
//         korv::rasterLine(img, l.toLine(), qRgb(0, 255, 0), 2, true, phase);
//     }
//
// A rubber band over such an image is drawn by korv::ImageCanvas
// (platform/canvas.h).
#include <QImage>
#include <QLine>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korv {

// The dash-dot-dot pattern, in pixels: on, off, on, off, on, off.
inline constexpr int kDashPattern[6] = {9, 3, 3, 3, 3, 3};
inline constexpr int kDashPeriod = 24;
// Whether the pixel at phase (pixels from the start of the pattern) is drawn.
inline bool dashOn(int phase);

// Draws the pixels from line.p1() up to, not including, line.p2() into an RGB32
// image in color, width pixels wide (the extra pixels beside it, across its
// direction: below a flat line, right of a steep one). Pixels outside the image
// are left out. With dashed the pattern continues from phase, which is advanced by
// the pixels walked.
inline void rasterLine(QImage& image, const QLine& line, QRgb color, int width, bool dashed, int& phase);

// Liang-Barsky: cuts the line to the rectangle left..right, top..bottom; false
// when nothing of it is left.
inline bool clipLine(QLineF& line, double left, double top, double right, double bottom);

// A pixel coordinate from a computed one: truncated toward zero, NaN as 0 and
// kept within +-1e15 (so that rounding it to int after clipLine is safe).
inline double pixelCoordinate(double v);

// ---- Definitions (inline: they run once per segment and per pixel) --------------

inline bool dashOn(int phase) {
    int p = phase % kDashPeriod;
    for (int i = 0; i < 6; ++i) {
        if (p < kDashPattern[i])
            return i % 2 == 0;
        p -= kDashPattern[i];
    }
    return false;
}

inline void rasterLine(QImage& image, const QLine& line, QRgb color, int width, bool dashed, int& phase) {
    const int x0 = line.x1(), y0 = line.y1(), x1 = line.x2(), y1 = line.y2();
    const int w = image.width(), h = image.height();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const bool flat = dx >= -dy;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        if (!dashed || dashOn(phase)) {
            for (int k = 0; k < width; ++k) {
                const int px = flat ? x : x + k, py = flat ? y + k : y;
                if (px >= 0 && py >= 0 && px < w && py < h)
                    reinterpret_cast<QRgb*>(bits + py * stride)[px] = color;
            }
        }
        ++phase;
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

inline bool clipLine(QLineF& line, double l, double t, double r, double b) {
    const double x0 = line.x1(), y0 = line.y1();
    const double dx = line.x2() - x0, dy = line.y2() - y0;
    double u0 = 0, u1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - l, r - x0, y0 - t, b - y0};
    for (int i = 0; i < 4; ++i) {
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
    if (u0 > 0 || u1 < 1)
        line = QLineF(x0 + u0 * dx, y0 + u0 * dy, x0 + u1 * dx, y0 + u1 * dy);
    return true;
}

inline double pixelCoordinate(double v) {
    constexpr double kLimit = 1e15;
    if (std::isnan(v))
        return 0;
    return std::trunc(std::clamp(v, -kLimit, kLimit));
}

}  // namespace korv
