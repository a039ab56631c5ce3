// Pixel lines, clipping and the canvas's inverting rubber band.
#include "platform/canvas.h"
#include "platform/rasterline.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every test draws on a fresh black RGB32 image, 40 by 30 unless given, so any green pixel is one
// the code under test drew.
QImage blank(int w = 40, int h = 30) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// Counts only pixels exactly equal to c, so the totals below check that nothing was drawn beyond
// the expected pixels.
int count(const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

const QRgb kGreen = qRgb(0, 255, 0);

}  // namespace

TEST(RasterLine, WidthLiesAcrossTheDirectionAndTheEndIsLeftOut) {
    struct Case {
        QLine line;
        int width;
        QPoint on, off;  // a pixel drawn, a pixel not drawn
        int pixels;
    } cases[] = {
        {QLine(2, 5, 12, 5), 1, QPoint(2, 5), QPoint(12, 5), 10},     // flat: the end is not drawn
        {QLine(2, 5, 12, 5), 2, QPoint(11, 6), QPoint(11, 4), 20},    // flat: the second row below
        {QLine(5, 2, 5, 12), 3, QPoint(7, 11), QPoint(4, 11), 30},    // steep: columns to the right
        {QLine(12, 12, 2, 2), 1, QPoint(12, 12), QPoint(2, 2), 10},   // diagonal, backwards
        {QLine(-5, 3, 5, 3), 1, QPoint(0, 3), QPoint(5, 3), 5},       // outside pixels left out
    };
    for (const Case& c : cases) {
        QImage img = blank();
        int phase = 0;
        // The phase is passed by reference and starts at zero for each case, so the check below
        // sees only this line's steps.
        korv::rasterLine(img, c.line, kGreen, c.width, false, phase);
        SCOPED_TRACE(testing::Message() << c.line.x1() << "," << c.line.y1() << " w" << c.width);
        EXPECT_EQ(img.pixel(c.on), kGreen);
        EXPECT_NE(img.pixel(c.off), kGreen);
        EXPECT_EQ(count(img, kGreen), c.pixels);
        // The phase grows by the line's step count even where pixels fall outside: from -5 to 5 it
        // grows by 10 while only x 0 to 4 are drawn, 5 pixels.
        EXPECT_EQ(phase, std::max(std::abs(c.line.dx()), std::abs(c.line.dy())));
    }
}

TEST(RasterLine, DashDotDotContinuesAlongAPath) {
    // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off.
    QImage img = blank(60, 4);
    int phase = 0;
    // The first call leaves phase at 30, so the second starts 6 pixels into the 24-pixel pattern:
    // the 9-pixel dash begun at x 24 runs on to x 32 across the join.
    korv::rasterLine(img, QLine(0, 1, 30, 1), kGreen, 1, true, phase);
    korv::rasterLine(img, QLine(30, 1, 48, 1), kGreen, 1, true, phase);  // the pattern goes on
    QString seen;
    for (int x = 0; x < 48; ++x)
        seen += img.pixel(x, 1) == kGreen ? '#' : '.';
    EXPECT_EQ(seen, "#########...###...###...#########...###...###...");
}

TEST(RasterLine, ClipLineCutsToTheRectangle) {
    struct Case {
        QLineF in;
        bool kept;
        QLineF out;
    } cases[] = {
        {QLineF(10, 10, 20, 20), true, QLineF(10, 10, 20, 20)},           // inside: unchanged
        {QLineF(-10, 5, 110, 5), true, QLineF(0, 5, 100, 5)},             // through both sides
        {QLineF(50, 50, 50, 1e12), true, QLineF(50, 50, 50, 100)},        // far beyond one edge
        {QLineF(-10, -10, -5, 200), false, QLineF()},                     // all to the left
        {QLineF(200, 0, 0, 200), true, QLineF(100, 100, 100, 100)},       // touches a corner
    };
    for (const Case& c : cases) {
        QLineF l = c.in;
        // clipLine rewrites l in place and returns whether any of it lies in 0..100. The diagonal
        // from (200,0) to (0,200) meets the square only at (100,100), so it shrinks to that one
        // point.
        EXPECT_EQ(korv::clipLine(l, 0, 0, 100, 100), c.kept);
        if (c.kept) {
            EXPECT_NEAR(l.x1(), c.out.x1(), 1e-9);
            EXPECT_NEAR(l.y1(), c.out.y1(), 1e-9);
            EXPECT_NEAR(l.x2(), c.out.x2(), 1e-9);
            EXPECT_NEAR(l.y2(), c.out.y2(), 1e-9);
        }
    }
    // NaN gives 0, fractions are cut toward zero (-7.9 gives -7), and huge values stop at 1e15.
    EXPECT_EQ(korv::pixelCoordinate(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(korv::pixelCoordinate(-7.9), -7);
    EXPECT_EQ(korv::pixelCoordinate(1e300), 1e15);
}

TEST(ImageCanvas, ShowsTheImageInvertsUnderTheBandAndHandsTheMouseOn) {
    QWidget window;
    window.resize(100, 100);
    auto* canvas = new korv::ImageCanvas(&window);
    // The canvas sits 20 pixels down in the window, so coordinates handed to the window's handler
    // differ from the canvas's own.
    canvas->setGeometry(0, 20, 60, 40);
    QImage img = blank(60, 40);
    canvas->setImage(&img);
    QPoint down;
    canvas->setMouseHandlers(
        &window, [&](QPoint p, Qt::MouseButton) { down = p; }, {}, {});
    window.show();
    EXPECT_EQ(canvas->grab().toImage().pixel(30, 30), qRgb(0, 0, 0));

    canvas->setRubberBand(QRect(10, 10, 20, 10));
    const QImage shown = canvas->grab().toImage();
    // Only the band's outline is inverted, so black under the edge at x 10 turns white and the
    // inside at x 20 stays black. An empty QRect removes the band.
    EXPECT_EQ(shown.pixel(10, 15), qRgb(255, 255, 255));  // the band's edge, inverted
    EXPECT_EQ(shown.pixel(20, 15), qRgb(0, 0, 0));        // inside it: as it was
    canvas->setRubberBand(QRect());
    EXPECT_EQ(canvas->grab().toImage().pixel(10, 15), qRgb(0, 0, 0));

    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, 6));
    // The press at canvas (5,6) reaches the handler as (5,26), offset by the canvas's 20-pixel
    // place in the window.
    EXPECT_EQ(down, QPoint(5, 26));  // in the window's coordinates
}
