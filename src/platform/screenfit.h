#pragma once
// Windows on small and scaled screens: a top-level window must fit the room its
// screen offers (1024x768 at 1x, 1920x1080 at 2x = 960x540 logical) with every
// control reachable, and its whole frame (title bar and borders) stays on the
// screen wherever it is put. Sizes here are logical pixels.
//
// Positions are those of the frame's corner, as pos() gives them once the window
// manager has framed the window. Before that (a window not yet shown, or shown a
// moment ago) Qt knows no frame: a plain move() then places the frame's corner
// before the native window exists, but the client area once it exists. Every
// window is placed through moveFrameTo() (or the functions built on it), which
// puts the frame's corner where it is asked in every state.
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace korv {

// What the window manager's title bar and borders may take around a client area:
// the room a window's size is fitted to leaves this much.
inline constexpr QSize kWindowFrameAllowance{8, 38};
inline constexpr QMargins kFrameAllowance{kWindowFrameAllowance.width() / 2,
                                          kWindowFrameAllowance.height() - kWindowFrameAllowance.width() / 2,
                                          kWindowFrameAllowance.width() / 2, kWindowFrameAllowance.width() / 2};

// The available area of the screen a top-level window is on (the primary screen
// when it has none).
QRect windowArea(const QWidget* w);
// The client room of a top-level window on its screen: the available area less
// the frame allowance. Windows are sized to it.
QRect windowRoom(const QWidget* w);
// The client room of an available area, and the area a room was made from.
QRect roomIn(const QRect& available);
QRect areaOf(const QRect& room);

// The frame the window manager has put round a top-level window: its margins
// round the client area, once the window is framed; nothing before (a window not
// shown yet, or shown so lately that the frame is not known yet).
std::optional<QMargins> frameMargins(const QWidget* w);
// The frame a window is placed for: its own once known; before, the frame the
// window manager has given another window of the program (a normal one rather
// than a maximised one), or the allowance where none is framed.
QMargins assumedFrameMargins(const QWidget* w);

// The placement rule. Where the frame of a window wanted with its corner at
// `wanted` goes: as near there as keeps the whole frame inside `area`, its top
// left corner first (the title bar is never off the screen). The frame is the
// client size with `margins` round it: the assumed ones for a window not framed
// yet, which is checked again once its own frame is known (keepOnScreen).
QPoint frameInside(QPoint wanted, QSize clientSize, const QMargins& margins, const QRect& area);

// Moves a top-level window's frame corner to `frameTopLeft`, framed or not yet.
void moveFrameTo(QWidget* w, QPoint frameTopLeft);
// Puts the frame of a top-level window at `wanted`, or as near as keeps it
// inside `area` (frameInside with the frame the window has so far).
void placeFrameInArea(QWidget* w, QPoint wanted, const QRect& area);
// Moves the window back inside `area` as little as needed (it stays where it is
// when it is inside).
void keepFrameInArea(QWidget* w, const QRect& area);
// Centres the window's frame on the available area of its screen.
void centreOnScreen(QWidget* w);

// Shrinks a top-level window to the room (never below its minimum size) and keeps
// its frame inside the area the room was made from. Call after the window has its
// design size, before or right after it is first shown.
void fitToRoom(QWidget* w, const QRect& room);
// Shrinks a window to the room (never below its minimum size), leaving its place.
void fitSizeToRoom(QWidget* w, const QRect& room);
inline void fitToScreen(QWidget* w) { fitToRoom(w, windowRoom(w)); }
// The rule for the whole life of a window (call it once, when the window is
// created): at every show it is fitted to its screen; once the window manager has
// framed it, its frame is kept on the screen; and when it grows itself (controls
// shown, a larger layout) it moves back onto the screen as little as needed.
// What the user does to the window (moving or resizing it) is left alone.
void keepOnScreen(QWidget* w);

// What keepOnScreen decides for one window, apart from the widget, so that the
// window system's reports can be tried in any order. Positions are frame corners.
//
// While the window manager frames a window just shown, the window system reports
// places that are not the window's yet (the client area at the screen's corner
// before the frame has been put where it belongs): a window the program placed is
// checked at the place it was shown at, not at a reported one (unless the report
// has it there), and a window whose place the window manager chose is left where
// that puts it. The framing ends with the first report that tells the frame, or
// when the window comes on the screen: the window manager may frame a window where
// it was without a report, and then the next report is the user moving it.
class FrameKeeping {
public:
    // The window shows at pos, placed there by the program (else the window
    // manager places it); framed when its frame is known already.
    void shown(QPoint pos, bool placedByProgram, bool framed);
    void hidden() { m_framing = false; }
    // The program moved the window to pos: its frame's corner there (moveFrameTo),
    // or its client area's (a plain move() once the native window exists).
    void movedByProgram(QPoint pos);
    // Where the frame must go now (nothing: it stays), the window system having it
    // at pos with the client size; margins are its frame once known (assumed
    // stands for it before). Once the frame is known, the window is framed.
    std::optional<QPoint> place(QPoint pos, QSize client, const std::optional<QMargins>& margins,
                                const QMargins& assumed, const QRect& area);
    // The window system shows the window on the screen (its first exposure after
    // the show): the window manager is done framing it. The frame is checked as by
    // place(), and from then on a report is the window's own place (the user may
    // have moved it there).
    std::optional<QPoint> exposed(QPoint pos, QSize client, const std::optional<QMargins>& margins,
                                  const QMargins& assumed, const QRect& area);
    // The window was shown and is being framed: its frame is not known yet, or not
    // checked yet.
    bool framing() const { return m_framing; }

private:
    bool m_framing = false;
    std::optional<QPoint> m_placedAt;  // while framing: where the program put it
};

// The smallest client size the window can take: its minimum size, or its layout's
// minimum where that is larger.
QSize smallestClientSize(const QWidget* w);

}  // namespace korv
