// Fitting a window to its screen: the whole frame stays inside the available area.
#include "platform/screenfit.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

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
            c.client.grownBy(c.margins).height() <= c.area.height()) {
            EXPECT_TRUE(c.area.contains(QRect(at, c.client.grownBy(c.margins)))) << c.what;
        }
    }
}

// While the window manager frames a window just shown, the window system can report
// a place that is not the window's yet (under openbox at 2x: the client area at the
// screen's corner, its frame known). The check once the frame is known keeps the
// place the program showed the window at, or the reported one where that has the
// window there; the window manager's own choice is left to it. Once the window is on
// the screen (exposed), the reports are the window's own: the user's moves. Each
// scenario is the order in which the keeper hears of the window.
TEST(ScreenFit, TheFrameCheckOfAWindowBeingFramedKeepsThePlaceItWasShownAt) {
    const QRect screen2x(0, 0, 960, 540);
    const QMargins openbox2x(1, 10, 1, 3);
    struct Step {
        enum Kind { Shown, ShownByTheWindowManager, ShownFramed, ProgramMoves, Check, Exposed } kind;
        QPoint pos;  // where the window is (shown, moved, or as the window system has it)
        std::optional<QMargins> margins = std::nullopt;  // a check: the frame, once known
        std::optional<QPoint> expected = std::nullopt;   // a check: where the frame must go
        QSize client = QSize(241, 502);                  // a check: the client size (the G Code Help's)
    };
    struct Scenario {
        const char* what;
        std::vector<Step> steps;
    };
    const QPoint beside(704, 28);      // where the G Code Help places itself as it shows
    const QPoint besideFits(704, 25);  // with its real frame, wholly on the screen
    const QSize finder(205, 56), speedFeed(380, 176), speedFeedGrown(425, 176);  // Find, the Speed Feed Calculator
    const Scenario scenarios[] = {
        {"a wrong report while framing: the place shown at counts",
         {{Step::Shown, {384, 0}},
          {Step::ProgramMoves, beside},
          {Step::Check, {-1, -10}, openbox2x, besideFits},
          // framed: the window manager's later reports are the window's place
          {Step::Check, besideFits, openbox2x}}},
        {"a true report: moved up as little as keeps it on the screen",
         {{Step::Shown, beside}, {Step::Check, beside, openbox2x, besideFits}}},
        {"before the frame is known: the assumed frame, then the wrong report",
         {{Step::Shown, {900, 400}},
          {Step::Check, {900, 400}, std::nullopt, QPoint(960 - 249, 540 - 540)},
          {Step::Check, {-1, -10}, openbox2x, QPoint(960 - 249, 0)}}},
        {"placed by the window manager: its report is left to it",
         {{Step::ShownByTheWindowManager, {0, 0}},
          {Step::Check, {0, 0}},
          {Step::Check, {-1, -10}, openbox2x}}},
        {"shown again with its frame known, partly off the screen: back onto it",
         {{Step::ShownFramed, {-1, -10}}, {Step::Check, {-1, -10}, openbox2x, QPoint(0, 0)}}},
        // A dialog centres itself with a plain move() as it shows (Find): the window
        // manager frames it round its client area there, and no report follows.
        {"framed round its client area where it was put, then moved by the user",
         {{Step::ShownByTheWindowManager, {0, 0}},
          {Step::ProgramMoves, {298, 150}},
          {Step::Exposed, {297, 140}, openbox2x, std::nullopt, finder},
          {Step::Check, {257, 110}, openbox2x, std::nullopt, finder},
          {Step::Check, {282, 125}, openbox2x, std::nullopt, finder}}},
        {"on the screen before its frame is known: the user's move is the first report with it",
         {{Step::ShownByTheWindowManager, {0, 0}},
          {Step::ProgramMoves, {298, 150}},
          {Step::Exposed, {298, 150}, std::nullopt, std::nullopt, finder},
          {Step::Check, {257, 110}, openbox2x, std::nullopt, finder}}},
        {"growing with room to spare as the first report with the frame known: it stays",
         {{Step::ShownByTheWindowManager, {0, 0}},
          {Step::ProgramMoves, {61, 89}},
          {Step::Check, {60, 79}, openbox2x, std::nullopt, speedFeedGrown}}},
        {"growing on the screen: it stays where it fits, else moves only as far as it must",
         {{Step::ShownByTheWindowManager, {0, 0}},
          {Step::ProgramMoves, {61, 89}},
          {Step::Exposed, {60, 79}, openbox2x, std::nullopt, speedFeed},
          {Step::Check, {30, 40}, openbox2x, std::nullopt, speedFeedGrown},
          {Step::Check, {600, 40}, openbox2x, QPoint(960 - 427, 40), speedFeedGrown}}},
    };
    for (const Scenario& s : scenarios) {
        korv::FrameKeeping rule;
        for (const Step& step : s.steps) {
            switch (step.kind) {
            case Step::Shown:
            case Step::ShownByTheWindowManager:
            case Step::ShownFramed:
                rule.shown(step.pos, step.kind != Step::ShownByTheWindowManager, step.kind == Step::ShownFramed);
                break;
            case Step::ProgramMoves:
                rule.movedByProgram(step.pos);
                break;
            case Step::Check:
            case Step::Exposed: {
                const auto at = step.kind == Step::Exposed
                                    ? rule.exposed(step.pos, step.client, step.margins, korv::kFrameAllowance, screen2x)
                                    : rule.place(step.pos, step.client, step.margins, korv::kFrameAllowance, screen2x);
                EXPECT_EQ(at, step.expected) << s.what << ", at " << step.pos.x() << "," << step.pos.y() << ": "
                                             << (at ? at->x() : -9999) << "," << (at ? at->y() : -9999);
                if (at) {
                    EXPECT_TRUE(screen2x.contains(
                        QRect(*at, step.client.grownBy(step.margins.value_or(korv::kFrameAllowance)))))
                        << s.what;
                }
                break;
            }
            }
        }
        EXPECT_FALSE(rule.framing()) << s.what;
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
