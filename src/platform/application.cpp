#include "platform/application.h"

#include "platform/errorhandler.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>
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
// A window lifted as it shows asks for the keys itself. The window manager gives a
// new tool window the keys only where no ordinary window of the program could take
// them in its place, and a window whose keys a modal window holds cannot. A lifted
// modal window (the Trace) belongs to no window, and Qt then names the program's
// leader window, which the window manager does not manage, as its owner: for the
// window manager the Trace then holds no window's keys, the main window could take
// them, and G Functions Set Up, a tool window of the Trace, opened without them.
//
// The lift lasts while another window that stays on top of its own shows. As the
// window hides, or from the moment none shows, it is what it was: on top only by its
// own flag, and owned again by its window, also for the window manager. Only a show
// the program makes lifts: a window the window system shows again (de-iconified)
// keeps its place, and the program's main window, which belongs to no window and
// holds not the whole program, is never lifted. Nor is a window a modal window
// blocks (Find under the Calculator, which stays on top of its own): the user can do
// nothing in it, and lifted above the modal window it would cover what they work in.

constexpr const char* kLiftName = "korvLift";

// What lifting took from a window, kept with the window until it is given back.
class Lift : public QObject {
public:
    explicit Lift(QWidget* window) : QObject(window) { setObjectName(QLatin1String(kLiftName)); }
    QPointer<QWindow> owner;  // the window it belonged to
    bool ownerTaken = false;
};

Lift* liftOf(const QWidget* w) {
    return static_cast<Lift*>(w->findChild<QObject*>(QLatin1String(kLiftName), Qt::FindDirectChildrenOnly));
}

// Where a window lies, as far as the program itself can tell: when it came up last
// (shown, activated, raised) and when it took the keys last. The window manager
// raises a window it activates.
constexpr const char* kPlaceName = "korvPlace";

class Place : public QObject {
public:
    explicit Place(QWidget* window) : QObject(window) { setObjectName(QLatin1String(kPlaceName)); }
    quint64 raised = 0;
    quint64 activated = 0;
};

quint64 g_moments = 0;

Place* placeOf(const QWidget* w) {
    return static_cast<Place*>(w->findChild<QObject*>(QLatin1String(kPlaceName), Qt::FindDirectChildrenOnly));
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

#if QT_CONFIG(xcb)
// The connection to the X server, where the program runs on one.
xcb_connection_t* xConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

// Gives a window back the window it belongs to. Qt tells the window manager of the
// owner of a dialog or a tool window only as the window shows: one on the screen is
// told here, so that it belongs to its window again at once.
void giveOwnerBack(QWindow* native, QWindow* owner) {
    native->setTransientParent(owner);
#if QT_CONFIG(xcb)
    const Qt::WindowType type = native->type();
    const bool toldOfOwner = type == Qt::Dialog || type == Qt::Sheet || type == Qt::Drawer || type == Qt::Tool;
    xcb_connection_t* connection = xConnection();
    if (!toldOfOwner || !owner || !owner->handle() || !native->handle() || !native->isVisible() || !connection)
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

// The shown window of the program that a native window is, if any.
QWidget* windowOf(const QWindow* native) {
    if (!native)
        return nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowHandle() == native && isPlainWindow(t))
            return t;
    return nullptr;
}

// The window a window belongs to: its parent's window, or the window it is owned by.
QWidget* ownerOf(const QWidget* w) {
    if (QWidget* p = w->parentWidget())
        return p->window();
    const Lift* l = liftOf(w);
    if (l && l->ownerTaken)
        return windowOf(l->owner);
    const QWindow* native = w->windowHandle();
    return native ? windowOf(native->transientParent()) : nullptr;
}

// Whether a window belongs, through its owners, to another.
bool belongsTo(const QWidget* w, const QWidget* owner) {
    int depth = 0;
    for (const QWidget* o = ownerOf(w); o && depth < 64; o = ownerOf(o), ++depth)
        if (o == owner)
            return true;
    return false;
}

// The modal window that keeps a window from taking clicks and keys, if any: the modal
// window shown last, which holds the keys for it. Qt blocks every window outside the
// family of an application-modal window, and every window a window-modal window
// belongs to (the Trace under its set-up dialogs); the modal window shown last, and
// one that shows now, it never blocks.
QWidget* blockerOf(const QWidget* w, bool showing) {
    QWidget* last = QApplication::activeModalWidget();
    if (!last || last == w || (showing && w->isModal()) || belongsTo(w, last))
        return nullptr;
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (t == w || !t->isVisible() || !isPlainWindow(t) || belongsTo(w, t))
            continue;
        const Qt::WindowModality modality = t->windowModality();
        if (modality == Qt::ApplicationModal || (modality == Qt::WindowModal && belongsTo(t, w)))
            return last;
    }
    return nullptr;
}

// A window a modal window blocks took the keys (the window manager activated it on
// a click): they go on to the modal window, as the user cannot type into the window.
// Qt passes them on itself from a window an application-modal window blocks, not
// from one a window-modal window blocks: the Trace kept them under its set-up dialog,
// and Escape, lost there, left the user nowhere to type.
void passKeysOn(QWidget* w) {
    if (QWidget* blocker = blockerOf(w, false)) {
        QMetaObject::invokeMethod(
            blocker,
            [blocker] {
                // Asked of the window system itself: for Qt a window counts as active
                // while the window it belongs to has the keys.
                if (QWindow* native = blocker->windowHandle(); native && blocker->isVisible())
                    native->requestActivate();
            },
            Qt::QueuedConnection);
    }
}

// Lifts a window the program shows (`showing`) or brings to the front again, while
// another window stays on top of its own. A window a modal window blocks is never
// lifted: the user did not ask for it, and above the modal window it would cover
// what they work in and take none of their clicks. Only a window shown anew leaves
// its owner: the window manager places a window where it belongs as it comes. A
// window shown anew asks for the keys once it is on the screen.
void lift(QWidget* w, bool showing) {
    QWindow* native = w->windowHandle();
    if (!native || !liftable(w) || !anotherOnTopShows(w) || blockerOf(w, showing))
        return;
    Lift* l = liftOf(w);
    if (!l)
        l = new Lift(w);
    setNativeOnTop(w, true);
    if (showing && !l->ownerTaken && mayTakeOwner(w, native)) {
        l->owner = native->transientParent();
        l->ownerTaken = true;
        native->setTransientParent(nullptr);
    }
    if (showing) {
        QMetaObject::invokeMethod(
            w,
            [w] {
                if (w->isVisible() && liftOf(w))
                    w->activateWindow();
            },
            Qt::QueuedConnection);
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

#if QT_CONFIG(xcb)
xcb_window_t nativeId(const QWidget* w) {
    const QWindow* native = w->windowHandle();
    return native && native->handle() ? static_cast<xcb_window_t>(native->winId()) : xcb_window_t{XCB_WINDOW_NONE};
}

// The windows as the window manager stacks them, the lowest first (none where it
// does not say): `any` names the screen.
std::vector<xcb_window_t> xStacking(xcb_window_t any) {
    xcb_connection_t* c = xConnection();
    if (!c || any == XCB_WINDOW_NONE)
        return {};
    static const xcb_atom_t atom = [c] {
        static const char name[] = "_NET_CLIENT_LIST_STACKING";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return a;
    }();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, any), nullptr);
    std::vector<xcb_window_t> stacking;
    if (atom != XCB_ATOM_NONE && tree) {
        xcb_get_property_reply_t* list = xcb_get_property_reply(
            c, xcb_get_property(c, 0, tree->root, atom, XCB_ATOM_WINDOW, 0, 1u << 16), nullptr);
        if (list && list->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
            stacking.assign(ids, ids + xcb_get_property_value_length(list) / 4);
        }
        free(list);
    }
    free(tree);
    return stacking;
}
#endif

// The windows given, the lowest first, as they lie on the screen: as the window
// manager stacks them where it says, else as the program saw them come up, a window
// that stays on top above the others.
std::vector<QWidget*> byPlace(std::vector<QWidget*> windows) {
#if QT_CONFIG(xcb)
    if (!windows.empty()) {
        const std::vector<xcb_window_t> stacking = xStacking(nativeId(windows.front()));
        std::vector<std::pair<std::size_t, QWidget*>> placed;
        for (QWidget* w : windows) {
            const auto at = std::find(stacking.begin(), stacking.end(), nativeId(w));
            if (at == stacking.end())
                break;
            placed.emplace_back(static_cast<std::size_t>(at - stacking.begin()), w);
        }
        if (placed.size() == windows.size()) {
            std::sort(placed.begin(), placed.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i < placed.size(); ++i)
                windows[i] = placed[i].second;
            return windows;
        }
    }
#endif
    auto rank = [](const QWidget* w) {
        const Place* p = placeOf(w);
        return std::pair<bool, quint64>(staysOnTop(w), p ? p->raised : 0);
    };
    std::stable_sort(windows.begin(), windows.end(),
                     [&rank](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    return windows;
}

// The window of the program that has the keys, or will have them once the one that
// has them now has closed (the window manager gives them back to the window that
// had them before). `ours` is false where another program has them.
QWidget* windowWithTheKeys(bool* ours) {
    QWidget* w = windowOf(QGuiApplication::focusWindow());
    *ours = w != nullptr;
    if (!w || w->isVisible())
        return w;
    QWidget* before = nullptr;
    quint64 when = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (const Place* p = placeOf(t); p && t != w && t->isVisible() && isPlainWindow(t) && p->activated > when) {
            before = t;
            when = p->activated;
        }
    return before;
}

// Ends every lift that no window on top of its own holds any more. A window manager
// (openbox) puts a window that leaves the windows on top right under the window with
// the keys, which may be any (the main window): Find would lie under the main window
// it belongs to. So the windows still shown are raised again: in the order they lay,
// the window with the keys on top of them, above it only the windows that belong to
// it and lay above it (Find above the restored main window). Where another program
// has the keys, no window is raised above it.
void settle() {
    std::vector<QPointer<QWidget>> ending;
    std::vector<QWidget*> shown;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (liftOf(t) && (!t->isVisible() || !anotherOnTopShows(t))) {
            ending.emplace_back(t);
            if (t->isVisible())
                shown.push_back(t);
        }
    if (ending.empty())
        return;
    bool ours = false;
    QWidget* keys = windowWithTheKeys(&ours);
    std::vector<QPointer<QWidget>> raises;
    if (ours && !shown.empty()) {
        const bool keysLifted = std::find(shown.begin(), shown.end(), keys) != shown.end();
        std::vector<QWidget*> placed = shown;
        if (keys && !keysLifted)
            placed.push_back(keys);
        std::vector<QPointer<QWidget>> above;
        bool pastKeys = false;
        for (QWidget* w : byPlace(placed)) {
            if (w == keys)
                pastKeys = true;
            else if (pastKeys && belongsTo(w, keys))
                above.emplace_back(w);
            else
                raises.emplace_back(w);
        }
        if (keys && (keysLifted || !raises.empty()))
            raises.emplace_back(keys);
        raises.insert(raises.end(), above.begin(), above.end());
    }
    for (const QPointer<QWidget>& t : ending)
        if (t)
            unlift(t);
    for (const QPointer<QWidget>& t : raises)
        if (t && t->isVisible())
            t->raise();
}

// Notes when a window came up and when it took the keys.
void notePlace(QWidget* w, bool activated) {
    Place* p = placeOf(w);
    if (!p)
        p = new Place(w);
    p->raised = ++g_moments;
    if (activated)
        p->activated = p->raised;
}

// The windows of the modal windows shown: each modal window and every window that
// belongs to one.
std::vector<QWidget*> modalFamilies() {
    std::vector<QWidget*> modal, family;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && isPlainWindow(t) && t->windowModality() == Qt::ApplicationModal)
            modal.push_back(t);
    if (modal.empty())
        return {};
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && isPlainWindow(t) &&
            (std::find(modal.begin(), modal.end(), t) != modal.end() ||
             std::any_of(modal.begin(), modal.end(), [t](const QWidget* m) { return belongsTo(t, m); })))
            family.push_back(t);
    return family;
}

// The windows of the modal windows in the order they were raised in last, while
// the window manager may not have raised them yet, and a look, soon after, whether
// it has.
std::vector<QPointer<QWidget>> g_raising;
QPointer<QTimer> g_raisingLook;
int g_raisingLooks = 0;

bool sameWindows(const std::vector<QPointer<QWidget>>& a, const std::vector<QWidget*>& b) {
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&b](const QPointer<QWidget>& w) {
               return std::find(b.begin(), b.end(), w.data()) != b.end();
           });
}

// Whether the window manager stacks the windows in the order they were raised in.
bool raisedAsAsked() {
    std::vector<QWidget*> asked;
    for (const QPointer<QWidget>& w : g_raising)
        if (w && w->isVisible())
            asked.push_back(w);
    return byPlace(asked) == asked;
}

void lookAtRaising() {
    if (raisedAsAsked() || ++g_raisingLooks > 10)
        g_raising.clear();
    else
        g_raisingLook->start(100);
}

void raiseInOrder(const std::vector<QPointer<QWidget>>& order) {
    for (const QPointer<QWidget>& w : order)
        if (w && w->isVisible())
            w->raise();
    if (!g_raisingLook) {
        g_raisingLook = new QTimer(qApp);
        g_raisingLook->setSingleShot(true);
        QObject::connect(g_raisingLook, &QTimer::timeout, qApp, &lookAtRaising);
    }
    g_raisingLooks = 0;
    g_raisingLook->start(100);
}

// A window a modal window blocks took the keys or lost them (a click into it, the
// window manager's choice): Qt passes them on to the modal window, and the window
// manager raises that one, over the windows of its family above it (a help viewer
// asked from it). They are raised again as they lay, after Qt's request. One click
// makes Qt pass the keys on several times, and the window manager may not have
// raised the windows yet as the next comes: until it has, the order asked for holds.
void modalWindowBroughtUp(const std::vector<QWidget*>& family) {
    if (!sameWindows(g_raising, family)) {
        const std::vector<QWidget*> placed = byPlace(family);
        g_raising.assign(placed.begin(), placed.end());
    }
    QMetaObject::invokeMethod(
        qApp, [order = g_raising] { raiseInOrder(order); }, Qt::QueuedConnection);
}

#if QT_CONFIG(xcb)
// Sees the keys going to a window a modal window blocks, or leaving it, before Qt
// passes them on to the modal window.
class ModalFocusWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER || !QApplication::activeModalWidget())
            return false;
        // A window outside the modal windows' families is blocked.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (nativeId(t) == focus->event) {
                if (isPlainWindow(t) && t->isVisible())
                    if (const std::vector<QWidget*> family = modalFamilies();
                        !family.empty() && std::find(family.begin(), family.end(), t) == family.end())
                        modalWindowBroughtUp(family);
                break;
            }
        return false;
    }
};
#endif

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
#if QT_CONFIG(xcb)
    if (xConnection()) {
        static ModalFocusWatch watch;
        installNativeEventFilter(&watch);
    }
#endif
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        const QEvent::Type type = event->type();
        // Whether the window system sent the event (a window de-iconified): Qt
        // clears the mark as it delivers it.
        const bool spontaneous = event->spontaneous();
        const bool placed = type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowActivate ||
                            type == QEvent::ZOrderChange;
        QPointer<QWidget> window;
        if (placed && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow() &&
            isPlainWindow(static_cast<QWidget*>(receiver)))
            window = static_cast<QWidget*>(receiver);
        const bool done = QApplication::notify(receiver, event);
        if (!window)
            return done;
        if (type != QEvent::Hide)
            notePlace(window, type == QEvent::WindowActivate);
        if (type == QEvent::WindowActivate)
            passKeysOn(window);
        // A window shown or hidden by the program (not by the window system), after
        // its own handling: that may give it its owner (the Trace).
        if (spontaneous)
            return done;
        if (type == QEvent::Show) {
            lift(window, true);
        } else if (type == QEvent::Hide) {
            unlift(window);
            settle();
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
    settle();
}

bool staysOnTop(const QWidget* window) {
    if (onTopOfItsOwn(window))
        return true;
    const QWindow* native = window->windowHandle();
    return native && native->flags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace korv
