#pragma once
// Windows on small and scaled screens: a top-level window must fit the room its
// screen offers (1024x768 at 1x, 1920x1080 at 2x = 960x540 logical) with every
// control reachable. Sizes here are logical pixels.
#include <QRect>
#include <QSize>

class QWidget;

namespace korv {

// What the window manager's title bar and borders take around a client area.
inline constexpr QSize kWindowFrameAllowance{8, 38};

// The client room of a top-level window on the screen it is on (the primary
// screen when it has none): the available geometry less the frame allowance.
QRect windowRoom(const QWidget* w);
// The client room of an available area: a client area inside it, with a frame of
// the allowance around it (the title bar above), keeps the frame inside the area.
QRect roomIn(const QRect& available);

// Where a top-level window's client area starts from its pos(): pos() of a window
// is its frame's corner, the title bar and the left border (as allowed for) away.
inline constexpr QPoint kClientOffset{kWindowFrameAllowance.width() / 2,
                                      kWindowFrameAllowance.height() - kWindowFrameAllowance.width() / 2};
// Moves a top-level window so that its client area starts at clientTopLeft, or as
// near it as keeps the whole client area inside the room (and so its frame inside
// the area the room was made from).
void placeClientInRoom(QWidget* w, QPoint clientTopLeft, const QRect& room);
// Shrinks a top-level window to the room (never below its minimum size) and moves
// it so that it lies inside the room. Call after the window has its design size,
// before or right after it is first shown.
void fitToRoom(QWidget* w, const QRect& room);
inline void fitToScreen(QWidget* w) { fitToRoom(w, windowRoom(w)); }
// Fits the window to the room of its screen each time it is shown (call it once,
// when the window is created).
void fitToScreenWhenShown(QWidget* w);

// The smallest client size the window can take: its minimum size, or its layout's
// minimum where that is larger.
QSize smallestClientSize(const QWidget* w);

}  // namespace korv
