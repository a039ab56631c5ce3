#include "platform/screenfit.h"

#include <QEvent>
#include <QMetaObject>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace korv {

QRect windowRoom(const QWidget* w) {
    const QScreen* s = w ? w->screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    return roomIn(s ? s->availableGeometry() : QRect(0, 0, 1024, 768));
}

QRect roomIn(const QRect& available) {
    const int side = kClientOffset.x(), title = kClientOffset.y();
    return available.adjusted(side, title, -side, -side);
}

QSize smallestClientSize(const QWidget* w) {
    QSize min = w->minimumSize();
    if (const QLayout* l = w->layout()) {
        if (l->sizeConstraint() != QLayout::SetFixedSize)
            min = min.expandedTo(l->totalMinimumSize());
    }
    return min;
}

void fitToRoom(QWidget* w, const QRect& room) {
    const QSize min = smallestClientSize(w);
    QSize size = w->size().boundedTo(room.size()).expandedTo(min).boundedTo(w->maximumSize());
    if (size != w->size())
        w->resize(size);
    placeClientInRoom(w, w->pos() + kClientOffset, room);
}

void placeClientInRoom(QWidget* w, QPoint clientTopLeft, const QRect& room) {
    QRect client(clientTopLeft, w->size());
    client.moveLeft(std::max(std::min(client.left(), room.right() + 1 - client.width()), room.left()));
    client.moveTop(std::max(std::min(client.top(), room.bottom() + 1 - client.height()), room.top()));
    const QPoint pos = client.topLeft() - kClientOffset;
    if (pos != w->pos())
        w->move(pos);
}

namespace {
// Fits its window at every show, once the window's own show handling (which may
// give it its design or stored size) is done.
class ShowFitter : public QObject {
public:
    explicit ShowFitter(QWidget* w) : QObject(w), m_window(w) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == m_window && e->type() == QEvent::Show && m_window->isWindow()) {
            fitToScreen(m_window);
            QMetaObject::invokeMethod(
                this, [this] { if (m_window->isVisible()) fitToScreen(m_window); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* m_window;
};
}  // namespace

void fitToScreenWhenShown(QWidget* w) {
    new ShowFitter(w);
}

}  // namespace korv
