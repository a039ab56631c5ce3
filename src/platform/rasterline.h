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

namespace korv {

// The dash-dot-dot pattern, in pixels: on, off, on, off, on, off.
inline constexpr int kDashPattern[6] = {9, 3, 3, 3, 3, 3};
inline constexpr int kDashPeriod = 24;
// Whether the pixel at phase (pixels from the start of the pattern) is drawn.
bool dashOn(int phase);

// Draws the pixels from line.p1() up to, not including, line.p2() into an RGB32
// image in color, width pixels wide (the extra pixels beside it, across its
// direction: below a flat line, right of a steep one). Pixels outside the image
// are left out. With dashed the pattern continues from phase, which is advanced by
// the pixels walked.
void rasterLine(QImage& image, const QLine& line, QRgb color, int width, bool dashed, int& phase);

// Liang-Barsky: cuts the line to the rectangle left..right, top..bottom; false
// when nothing of it is left.
bool clipLine(QLineF& line, double left, double top, double right, double bottom);

// A pixel coordinate from a computed one: truncated toward zero, NaN as 0 and
// kept within +-1e15 (so that rounding it to int after clipLine is safe).
double pixelCoordinate(double v);

}  // namespace korv
