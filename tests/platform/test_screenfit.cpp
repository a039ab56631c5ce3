// Fitting a window to its screen: the whole frame stays inside the available area.
#include "platform/screenfit.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ScreenFit, AWindowPushedIntoTheRoomKeepsItsFrameOnTheScreen) {
    const QRect screen(0, 0, 1024, 768);
    const QRect room = korv::roomIn(screen);
    QWidget w;
    w.resize(300, 200);
    struct Case {
        const char* what;
        QPoint pos;      // the frame's corner before
        QPoint expected; // and after
    };
    const QPoint corner = screen.bottomRight() + QPoint(1, 1) - QPoint(300, 200) -
                          QPoint(korv::kWindowFrameAllowance.width(), korv::kWindowFrameAllowance.height());
    const Case cases[] = {
        {"beyond the bottom right", {2000, 2000}, corner},
        {"above and left of the screen", {-50, -50}, {0, 0}},
        {"inside: left where it is", {0, 0}, {0, 0}},
        {"inside, further in", {100, 120}, {100, 120}},
    };
    for (const Case& c : cases) {
        w.move(c.pos);
        korv::fitToRoom(&w, room);
        EXPECT_EQ(w.pos(), c.expected) << c.what;
        EXPECT_TRUE(screen.contains(QRect(w.pos(), w.size() + korv::kWindowFrameAllowance))) << c.what;
    }
}

// The rule, with the frames a window manager gives (openbox: one pixel borders, a
// 20 pixel title bar and a 5 pixel bottom edge, half of it in logical pixels at 2x)
// and with a frame not known yet (a window not shown, or shown a moment ago).
TEST(ScreenFit, TheFrameGoesInsideTheAreaAsNearAsItCanToWhereItIsWanted) {
    const QRect screen1x(0, 0, 1024, 768), screen2x(0, 0, 960, 540), right(1024, 0, 1280, 1024);
    const QMargins openbox1x(1, 20, 1, 5), openbox2x(1, 10, 1, 3);
    struct Case {
        const char* what;
        QPoint wanted;
        QSize client;
        QMargins margins;
        QRect area;
        QPoint expected;
    };
    const Case cases[] = {
        {"flush with the corner: kept", {306, 224}, {716, 519}, openbox1x, screen1x, {306, 224}},
        {"flush with the corner, for the allowance", {306, 224}, {716, 519}, korv::kFrameAllowance, screen1x,
         {1024 - 716 - 8, 768 - 519 - 38}},
        {"a tall window under the speed bar at 2x", {704, 54}, {241, 520}, openbox2x, screen2x, {704, 540 - 533}},
        {"at the top of the screen: the title bar stays on it", {704, 0}, {241, 400}, openbox2x, screen2x, {704, 0}},
        {"beyond the bottom right", {2000, 2000}, {300, 200}, openbox1x, screen1x, {1024 - 302, 768 - 225}},
        {"above and left", {-50, -80}, {300, 200}, openbox1x, screen1x, {0, 0}},
        {"larger than the screen: its corner on it", {100, 100}, {1200, 900}, openbox1x, screen1x, {0, 0}},
        {"a second screen on the right", {900, -5}, {300, 200}, openbox1x, right, {1024, 0}},
        {"a frame not known yet: the client area alone", {1024 - 300, 768 - 200}, {300, 200}, QMargins(), screen1x,
         {724, 568}},
    };
    for (const Case& c : cases) {
        const QPoint at = korv::frameInside(c.wanted, c.client, c.margins, c.area);
        EXPECT_EQ(at, c.expected) << c.what << ": " << at.x() << "," << at.y();
        if (c.client.grownBy(c.margins).width() <= c.area.width() &&
            c.client.grownBy(c.margins).height() <= c.area.height())
            EXPECT_TRUE(c.area.contains(QRect(at, c.client.grownBy(c.margins)))) << c.what;
    }
}

// A window is placed by its frame's corner before it is shown and once it is
// framed alike; shown, it moves back onto the screen when it grows itself, as
// little as needed, and stays where it is when it shrinks.
TEST(ScreenFit, AWindowKeepsItsPlaceAndMovesBackOntoTheScreenWhenItGrows) {
    QWidget w;
    w.resize(300, 200);
    korv::keepOnScreen(&w);
    EXPECT_FALSE(korv::frameMargins(&w));
    korv::moveFrameTo(&w, {40, 50});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(korv::frameMargins(&w));
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(40, 50));

    const QRect area = korv::windowArea(&w);
    const QSize frame = w.frameGeometry().size();
    korv::moveFrameTo(&w, area.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height()));
    EXPECT_EQ(w.frameGeometry().bottomRight(), area.bottomRight());
    w.resize(360, 260);
    EXPECT_EQ(w.frameGeometry().bottomRight(), area.bottomRight());
    EXPECT_EQ(w.size(), QSize(360, 260));
    const QPoint grown = w.pos();
    w.resize(320, 220);
    EXPECT_EQ(w.pos(), grown);
}
