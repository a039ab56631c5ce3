// Fitting a window to its screen: the whole frame stays inside the available area.
#include "platform/screenfit.h"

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
