#include "platform/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMetaObject>
#include <QPointer>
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

void fitSizeToRoom(QWidget* w, const QRect& room) {
    const QSize size = w->size().boundedTo(room.size()).expandedTo(smallestClientSize(w)).boundedTo(w->maximumSize());
    if (size != w->size())
        w->resize(size);
}

void fitToRoom(QWidget* w, const QRect& room) {
    fitSizeToRoom(w, room);
    keepFrameInArea(w, areaOf(room));
}

void FrameKeeping::shown(QPoint pos, bool placedByProgram, bool framed) {
    m_framing = !framed;
    m_placedAt = placedByProgram ? std::optional<QPoint>(pos) : std::nullopt;
}

void FrameKeeping::movedByProgram(QPoint pos) {
    if (m_framing)
        m_placedAt = pos;
}

std::optional<QPoint> FrameKeeping::place(QPoint pos, QSize client, const std::optional<QMargins>& margins,
                                          const QMargins& assumed, const QRect& area) {
    QPoint wanted = pos;
    if (m_framing) {
        if (margins)
            m_framing = false;
        if (!m_placedAt)
            return std::nullopt;  // the window manager's place, not known for sure yet
        // A report that has the window where the program put it is its place: its
        // frame there, or its client area (a plain move() of a window not framed yet
        // places that). Any other report while framing is not the window's yet.
        const bool there =
            margins && (pos == *m_placedAt || pos + QPoint(margins->left(), margins->top()) == *m_placedAt);
        if (!there)
            wanted = *m_placedAt;
    }
    const QPoint at = frameInside(wanted, client, margins.value_or(assumed), area);
    if (at == pos)
        return std::nullopt;
    if (!margins)
        movedByProgram(at);
    return at;
}

std::optional<QPoint> FrameKeeping::exposed(QPoint pos, QSize client, const std::optional<QMargins>& margins,
                                            const QMargins& assumed, const QRect& area) {
    if (!m_framing)
        return std::nullopt;
    const auto at = place(pos, client, margins, assumed, area);
    m_framing = false;
    return at;
}

namespace {
// Keeps its window on the screen: fits it at every show, once the window's own
// show handling (which may give it its design or stored size) is done; checks the
// frame again once the window manager has framed the window, at its answer or at
// the latest when the window comes on the screen; and brings the window back when
// it grows itself. What the user does to the window is left alone.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* w) : QObject(w), m_window(w) { w->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (m_busy)
            return false;
        if (watched == m_native) {
            // The window on the screen: the window manager is done framing it. Its
            // frame may have become known without a report to the widget (a window
            // the window manager framed where its client area was), and the next
            // report may be the user's move.
            if (e->type() == QEvent::Expose && m_rule.framing() && m_native->isExposed() && m_window->isVisible())
                place(&FrameKeeping::exposed);
            return false;
        }
        if (watched != m_window || !m_window->isWindow())
            return false;
        switch (e->type()) {
        case QEvent::Show:
            if (!e->spontaneous()) {
                watchNativeWindow();
                m_rule.shown(m_window->pos(), m_window->testAttribute(Qt::WA_Moved),
                             frameMargins(m_window).has_value());
                fit();
                QMetaObject::invokeMethod(
                    this, [this] { if (m_window->isVisible()) fit(); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::Hide:
            m_rule.hidden();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!m_window->isVisible())
                break;
            if (m_rule.framing()) {
                // The frame of a window just shown becomes known with the window
                // manager's answer: its whole frame goes onto the screen. Until
                // then a move is the program's own placing (the window's show
                // handling), or a report of a place that is not the window's yet.
                if (frameMargins(m_window))
                    place();
                else if (e->type() == QEvent::Move && !e->spontaneous())
                    m_rule.movedByProgram(m_window->pos());
            } else if (e->type() == QEvent::Resize && !e->spontaneous()) {
                // The window resized itself (the user's resizing comes from the
                // window system): it stays wholly on the screen.
                const auto* r = static_cast<QResizeEvent*>(e);
                if (r->size().width() > r->oldSize().width() || r->size().height() > r->oldSize().height())
                    place();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The native window tells when the window is on the screen; it is made anew
    // when the window is recreated.
    void watchNativeWindow() {
        QWindow* native = m_window->windowHandle();
        if (native == m_native)
            return;
        if (m_native)
            m_native->removeEventFilter(this);
        m_native = native;
        if (m_native)
            m_native->installEventFilter(this);
    }
    void fit() {
        m_busy = true;
        fitSizeToRoom(m_window, windowRoom(m_window));
        m_busy = false;
        place();
    }
    using Check = std::optional<QPoint> (FrameKeeping::*)(QPoint, QSize, const std::optional<QMargins>&,
                                                          const QMargins&, const QRect&);
    void place(Check check = &FrameKeeping::place) {
        m_busy = true;
        if (const auto at = (m_rule.*check)(m_window->pos(), m_window->size(), frameMargins(m_window),
                                            assumedFrameMargins(m_window), windowArea(m_window)))
            moveFrameTo(m_window, *at);
        m_busy = false;
    }

    QWidget* m_window;
    QPointer<QWindow> m_native;
    FrameKeeping m_rule;
    bool m_busy = false;
};
}  // namespace

void keepOnScreen(QWidget* w) {
    new ScreenKeeper(w);
}

}  // namespace korv
