#include "platform/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMetaObject>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace korv {

QRect windowArea(const QWidget* w) {
    const QScreen* s = w ? w->screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect windowRoom(const QWidget* w) {
    return roomIn(windowArea(w));
}

QRect roomIn(const QRect& available) {
    return available.marginsRemoved(kFrameAllowance);
}

QRect areaOf(const QRect& room) {
    return room.marginsAdded(kFrameAllowance);
}

QSize smallestClientSize(const QWidget* w) {
    QSize min = w->minimumSize();
    if (const QLayout* l = w->layout()) {
        if (l->sizeConstraint() != QLayout::SetFixedSize)
            min = min.expandedTo(l->totalMinimumSize());
    }
    return min;
}

std::optional<QMargins> frameMargins(const QWidget* w) {
    const QRect frame = w->frameGeometry(), client = w->geometry();
    if (frame == client)
        return std::nullopt;
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

QMargins assumedFrameMargins(const QWidget* w) {
    if (const auto own = frameMargins(w))
        return *own;
    // Another window of the program the window manager has framed: a normal one
    // where there is one (a maximised window may have lost its borders).
    std::optional<QMargins> seen;
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (t == w || !t->isVisible() || t->windowType() == Qt::Popup || t->windowType() == Qt::ToolTip)
            continue;
        if (const auto m = frameMargins(t)) {
            if (!(t->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                return *m;
            seen = m;
        }
    }
    return seen.value_or(kFrameAllowance);
}

QPoint frameInside(QPoint wanted, QSize clientSize, const QMargins& margins, const QRect& area) {
    QRect frame(wanted, clientSize.grownBy(margins));
    // The far edges first, then the near ones: a frame larger than the area keeps
    // its title bar and left border on it.
    frame.moveLeft(std::max(std::min(frame.left(), area.right() + 1 - frame.width()), area.left()));
    frame.moveTop(std::max(std::min(frame.top(), area.bottom() + 1 - frame.height()), area.top()));
    return frame.topLeft();
}

void moveFrameTo(QWidget* w, QPoint frameTopLeft) {
    const bool created = w->testAttribute(Qt::WA_WState_Created);
    const bool framed = frameMargins(w).has_value();
    w->move(frameTopLeft);
    // Once the native window exists and until the window manager has framed it,
    // move() places the client area, where the frame would come a title bar
    // higher: the native window is told that its position is the frame's.
    if (created && !framed && w->isWindow())
        if (QWindow* native = w->windowHandle())
            native->setFramePosition(frameTopLeft);
}

void placeFrameInArea(QWidget* w, QPoint wanted, const QRect& area) {
    const QPoint at = frameInside(wanted, w->size(), assumedFrameMargins(w), area);
    if (at != w->pos())
        moveFrameTo(w, at);
}

void keepFrameInArea(QWidget* w, const QRect& area) {
    placeFrameInArea(w, w->pos(), area);
}

void centreOnScreen(QWidget* w) {
    const QRect area = windowArea(w);
    const QSize frame = w->size().grownBy(assumedFrameMargins(w));
    placeFrameInArea(w, area.center() + QPoint(1, 1) - QPoint(frame.width() / 2, frame.height() / 2), area);
}

void fitToRoom(QWidget* w, const QRect& room) {
    const QSize min = smallestClientSize(w);
    QSize size = w->size().boundedTo(room.size()).expandedTo(min).boundedTo(w->maximumSize());
    if (size != w->size())
        w->resize(size);
    keepFrameInArea(w, areaOf(room));
}

namespace {
// Keeps its window on the screen: fits it at every show, once the window's own
// show handling (which may give it its design or stored size) is done; checks the
// frame again once the window manager has framed the window; and brings the
// window back when it grows itself.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* w) : QObject(w), m_window(w) { w->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_window || !m_window->isWindow() || m_busy)
            return false;
        switch (e->type()) {
        case QEvent::Show:
            if (!e->spontaneous()) {
                m_frameUnchecked = true;
                fit();
                QMetaObject::invokeMethod(
                    this, [this] { if (m_window->isVisible()) fit(); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::Hide:
            m_frameUnchecked = false;
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!m_window->isVisible())
                break;
            if (m_frameUnchecked && frameMargins(m_window)) {
                // The frame of a window just shown becomes known with the window
                // manager's answer: its whole frame goes onto the screen.
                keep();
            } else if (e->type() == QEvent::Resize && !e->spontaneous()) {
                // The window resized itself (the user's resizing comes from the
                // window system): it stays wholly on the screen.
                const auto* r = static_cast<QResizeEvent*>(e);
                if (r->size().width() > r->oldSize().width() || r->size().height() > r->oldSize().height())
                    keep();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void fit() {
        m_busy = true;
        fitToScreen(m_window);
        m_busy = false;
        if (frameMargins(m_window))
            m_frameUnchecked = false;
    }
    void keep() {
        m_busy = true;
        m_frameUnchecked = false;
        keepFrameInArea(m_window, windowArea(m_window));
        m_busy = false;
    }

    QWidget* m_window;
    bool m_busy = false;
    bool m_frameUnchecked = false;
};
}  // namespace

void keepOnScreen(QWidget* w) {
    new ScreenKeeper(w);
}

}  // namespace korv
