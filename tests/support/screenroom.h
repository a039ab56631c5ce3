#pragma once
// The two screens every window must fit: 1024x768 at 1x and 1920x1080 at 2x
// (960x540 logical), each less the window manager's frame.
#include "platform/screenfit.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace korv::test {

inline QSize clientRoom(QSize screen) { return screen - kWindowFrameAllowance; }
inline const QSize kRoom1x = clientRoom({1024, 768});
inline const QSize kRoom2x = clientRoom({960, 540});

// The window's smallest client size fits the room, and fitToRoom brings the window
// inside it.
inline ::testing::AssertionResult fitsRoom(QWidget* w, QSize room) {
    const QSize min = smallestClientSize(w);
    if (min.width() > room.width() || min.height() > room.height())
        return ::testing::AssertionFailure() << w->objectName().toStdString() << " needs at least "
                                             << min.width() << "x" << min.height() << ", room "
                                             << room.width() << "x" << room.height();
    fitToRoom(w, QRect(QPoint(0, 0), room));
    if (w->width() > room.width() || w->height() > room.height())
        return ::testing::AssertionFailure() << w->objectName().toStdString() << " is "
                                             << w->width() << "x" << w->height() << " after fitting";
    return ::testing::AssertionSuccess();
}

}  // namespace korv::test
