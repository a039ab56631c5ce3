#include "platform/application.h"

#include "platform/errorhandler.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

#if QT_CONFIG(xcb)
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace korv {

namespace {

// Windows above the windows that stay on top.
//
// A window stays on top for the user when it carries the flag of its own: the
// Error Report, the Coordinates Calculator, the DXF window with OnTop, a help
// viewer asked from one of them, every window made so. Another window the program
// shows that takes the keys (a prompt, a dialog, Find, a tool window, a help
// viewer) must not open under one of them: the user would see nothing come, and
// what they type would go into a window they cannot see. So while such a window
// shows, the window shown is lifted: its native window stays on top as well and,
// unless it is window-modal (Qt blocks its owner through it) or belongs to a modal
// window (Qt blocks a window cut from that one's family), it belongs to no window
// for the window manager. A window manager (openbox) puts a new window that
// belongs to another right above the highest window of that one's family, not
// above the others that stay on top (a help viewer is a window of its own), and
// passes the raising of a modal window on to the window it belongs to; a window that
// belongs to none opens at the top. A window that stays on top of its own loses its
// owner the same way as it shows (the Trace under a help viewer).
//
// The lift lasts while another window that stays on top of its own shows. As the
// window hides, or from the moment none shows, it is what it was: on top only by its
// own flag, and owned again by its window, also for the window manager. Only a show
// the program makes lifts: a window the window system shows again (de-iconified)
// keeps its place, and the program's main window, which belongs to no window and
// holds not the whole program, is never lifted.

constexpr const char* kLiftName = "korvLift";

// What lifting took from a window, kept with the window until it is given back.
class Lift : public QObject {
public:
    explicit Lift(QWidget* window) : QObject(window) { setObjectName(QLatin1String(kLiftName)); }
    QPointer<QWindow> owner;  // the window it belonged to
    bool ownerTaken = false;
    quint64 order = 0;  // when it was lifted last: the later, the higher it lies
};

quint64 g_lifts = 0;

Lift* liftOf(const QWidget* w) {
    return static_cast<Lift*>(w->findChild<QObject*>(QLatin1String(kLiftName), Qt::FindDirectChildrenOnly));
}

bool isPlainWindow(const QWidget* t) {
    switch (t->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return t->isWindow();
    }
}

bool onTopOfItsOwn(const QWidget* w) {
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A window the program shows that takes the keys and belongs to another window or
// holds the whole program.
bool liftable(const QWidget* w) {
    return isPlainWindow(w) && !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && (w->parentWidget() || w->isModal());
}

// Whether a window of the program other than `w` shows that stays on top of its own.
bool anotherOnTopShows(const QWidget* w) {
    for (const QWidget* t : QApplication::topLevelWidgets())
        if (t != w && t->isVisible() && isPlainWindow(t) && onTopOfItsOwn(t))
            return true;
    return false;
}

void setNativeOnTop(QWidget* w, bool onTop) {
    QWindow* native = w->windowHandle();
    if (!native)
        return;
    Qt::WindowFlags flags = native->flags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (native->flags() != flags)
        native->setFlags(flags);
}

// Gives a window back the window it belongs to. Qt tells the window manager of the
// owner of a dialog or a tool window only as the window shows: one on the screen is
// told here, so that it belongs to its window again at once.
void giveOwnerBack(QWindow* native, QWindow* owner) {
    native->setTransientParent(owner);
#if QT_CONFIG(xcb)
    const Qt::WindowType type = native->type();
    const bool toldOfOwner = type == Qt::Dialog || type == Qt::Sheet || type == Qt::Drawer || type == Qt::Tool;
    if (!toldOfOwner || !owner || !owner->handle() || !native->handle() || !native->isVisible() ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(native->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
#endif
}

// Whether a window belongs, through its owners, to a modal window that shows. Qt
// blocks every window outside the family of a modal window: cut from its owner, a
// window asked from a modal window (a help viewer, a dialog of the Trace) would show
// and take no click and no key, and the window manager could not activate it.
bool belongsToModal(const QWindow* native) {
    for (const QWindow* o = native->parent(QWindow::IncludeTransients); o; o = o->parent(QWindow::IncludeTransients))
        if (o->isVisible() && o->modality() != Qt::NonModal)
            return true;
    return false;
}

// Whether lifting may take a window's owner. A window-modal window keeps it: Qt
// blocks its owner through it. A window of a modal window's family keeps it, unless
// it is modal itself: Qt never blocks the modal window shown last.
bool mayTakeOwner(const QWidget* w, const QWindow* native) {
    if (!native->transientParent() || w->windowModality() == Qt::WindowModal)
        return false;
    return w->isModal() || !belongsToModal(native);
}

// Lifts a window the program shows (`showing`) or brings to the front again, while
// another window stays on top of its own. Only a window shown anew leaves its owner:
// the window manager places a window where it belongs as it comes.
void lift(QWidget* w, bool showing) {
    QWindow* native = w->windowHandle();
    if (!native || !liftable(w) || !anotherOnTopShows(w))
        return;
    Lift* l = liftOf(w);
    if (!l)
        l = new Lift(w);
    l->order = ++g_lifts;
    setNativeOnTop(w, true);
    if (showing && !l->ownerTaken && mayTakeOwner(w, native)) {
        l->owner = native->transientParent();
        l->ownerTaken = true;
        native->setTransientParent(nullptr);
    }
}

// A lifted window is again what it was.
void unlift(QWidget* w) {
    Lift* l = liftOf(w);
    if (!l)
        return;
    setNativeOnTop(w, onTopOfItsOwn(w));
    if (QWindow* native = w->windowHandle(); native && l->ownerTaken)
        giveOwnerBack(native, l->owner);
    delete l;
}

// Ends every lift that no window on top of its own holds any more. A window manager
// (openbox) puts a window that leaves the windows on top right under the active one.
// Where the last window on top has closed (`raise`), the active one may be any (the
// main window), and Find would lie under the main window it belongs to: a window
// still shown is raised then, in the order the windows were lifted, and stays above
// the ordinary windows as it lay. Where the user made the active window ordinary
// (OnTop unticked), the lifted windows stay under it, where they lay.
void settle(bool raise) {
    std::vector<std::pair<quint64, QPointer<QWidget>>> ending;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (const Lift* l = liftOf(t); l && (!t->isVisible() || !anotherOnTopShows(t)))
            ending.emplace_back(l->order, t);
    std::sort(ending.begin(), ending.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, t] : ending) {
        if (!t)
            continue;
        unlift(t);
        if (raise && t->isVisible())
            t->raise();
    }
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        // A window shown or hidden by the program (not by the window system), after
        // its own handling: that may give it its owner (the Trace).
        const bool showHide = (event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
                              !event->spontaneous() && receiver->isWidgetType() &&
                              isPlainWindow(static_cast<QWidget*>(receiver));
        const QPointer<QObject> window = showHide ? receiver : nullptr;
        const bool done = QApplication::notify(receiver, event);
        if (window) {
            auto* w = static_cast<QWidget*>(window.data());
            if (event->type() == QEvent::Show) {
                lift(w, true);
            } else {
                unlift(w);
                settle(true);
            }
        }
        return done;
    } catch (...) {
        handleCurrentException();
    }
    return false;
}

void nameProgram(const QString& name) {
    QApplication::setApplicationName(name);
    QApplication::setApplicationDisplayName(QString());
}

void bringToFront(QWidget* window) {
    window->raise();
    if (window->isVisible())
        lift(window, false);
    window->activateWindow();
}

void setStaysOnTop(QWidget* window, bool onTop) {
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (!window->windowHandle()) {
        window->setWindowFlags(flags);
        return;
    }
    // Qt would hide the window and show it again, as a new window the window
    // manager places anew: the native window's state is changed where it is. What
    // the user chose holds from now: the window is not lifted any more.
    window->overrideWindowFlags(flags);
    unlift(window);
    setNativeOnTop(window, onTop);
    settle(false);
}

bool staysOnTop(const QWidget* window) {
    if (onTopOfItsOwn(window))
        return true;
    const QWindow* native = window->windowHandle();
    return native && native->flags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace korv
