#include "platform/application.h"

#include "platform/errorhandler.h"

#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace korv {

namespace {

// A window the program shows and that takes the keys (a prompt, a modal dialog,
// Find and Replace, a tool window, a help viewer) must not open under one of the
// program's windows that stay on top (the Error Report, the Coordinates
// Calculator, the DXF window with OnTop, a help viewer asked from one of them): the
// user would see nothing come, and what they type would go into a window they
// cannot see. While any such window shows, the window shown stays on top as well,
// and the window manager is told of no window it belongs to (its owner is given
// back when it hides). A window manager (openbox) puts a new window that belongs to
// another right above the highest window of that one's family, not above the
// others that stay on top (a help viewer is a window of its own), and passes the
// raising of a modal window on to the window it belongs to; a window that belongs
// to none opens at the top. A window-modal window keeps the window it belongs to:
// Qt blocks that window only through it. The windows on top stay on top
// throughout.
//
// A window that stays on top only for that ("lifted") is an ordinary window again
// once no other window stays on top (the user chose the DXF window without OnTop
// not to stay over the program), unless the window manager was told, as it showed,
// that it belongs to no window where it did (Find, a dialog of the main window):
// that one stays on top until it hides, since the window manager would otherwise
// let it fall behind the window it no longer knows it belongs to.
constexpr const char* kLifted = "korvLiftedAbove";
constexpr const char* kOwnerCleared = "korvOwnerCleared";
enum Lifted { NotLifted, LiftedOwned, LiftedFree };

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

bool takesKeys(const QWidget* w) {
    return isPlainWindow(w) && !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Whether the window manager is told the window belongs to the window of its
// parent: Qt tells it of dialogs and tool windows, never of a Qt::Window.
bool ownedForTheWindowManager(const QWidget* w) {
    switch (w->windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return w->parentWidget() != nullptr;
    default:
        return false;
    }
}

Lifted liftedState(const QWidget* w) { return static_cast<Lifted>(w->property(kLifted).toInt()); }

void setLifted(QWidget* w, Lifted l) {
    if (liftedState(w) != l)
        w->setProperty(kLifted, l == NotLifted ? QVariant() : QVariant(int(l)));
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

// A window lifted stays on top again only if it does of its own.
void unlift(QWidget* w) {
    setNativeOnTop(w, w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    setLifted(w, NotLifted);
}

// Whether a visible window of the program other than `w` stays on top.
bool anotherStaysOnTop(const QWidget* w) {
    for (const QWidget* t : QApplication::topLevelWidgets())
        if (t != w && t->isVisible() && isPlainWindow(t) && staysOnTop(t))
            return true;
    return false;
}

// A window about to show (`showing`), or shown and brought to the front, while
// another window stays on top: it stays on top as well. Showing, it belongs to no
// window for the window manager from now until it hides.
void comeAbove(QWidget* w, bool showing) {
    QWindow* native = w->windowHandle();
    if (!native)
        return;
    const bool own = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const bool others = anotherStaysOnTop(w);
    if (showing || others)
        setNativeOnTop(w, own || others);
    if (!others) {
        if (showing)
            setLifted(w, NotLifted);
        return;
    }
    if (showing && w->windowModality() != Qt::WindowModal && native->transientParent()) {
        native->setTransientParent(nullptr);
        w->setProperty(kOwnerCleared, true);
    }
    if (!own && liftedState(w) == NotLifted)
        setLifted(w, w->property(kOwnerCleared).toBool() && ownedForTheWindowManager(w) ? LiftedOwned : LiftedFree);
}

// A window hid: as it was made again for its next show (Qt does not give a window
// its owner back), and the windows lifted that belonged to no window are ordinary
// again once nothing else stays on top.
void hidden(QWidget* w) {
    if (liftedState(w) != NotLifted)
        unlift(w);
    if (w->property(kOwnerCleared).toBool()) {
        w->setProperty(kOwnerCleared, QVariant());
        if (QWindow* native = w->windowHandle(); native && w->parentWidget())
            native->setTransientParent(w->parentWidget()->window()->windowHandle());
    }
}

void settleLifted(const QWidget* hidden) {
    for (const QWidget* t : QApplication::topLevelWidgets())
        if (t != hidden && t->isVisible() && isPlainWindow(t) && staysOnTop(t) && liftedState(t) != LiftedFree)
            return;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != hidden && liftedState(t) == LiftedFree)
            unlift(t);
}

class ComeAbove : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (!isPlainWindow(w))
                return false;
            if (e->type() == QEvent::Show) {
                if (takesKeys(w))
                    comeAbove(w, true);
            } else {
                hidden(w);
                settleLifted(w);
            }
        }
        return false;
    }
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    installEventFilter(new ComeAbove(this));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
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
    if (window->isVisible() && takesKeys(window))
        comeAbove(window, false);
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
    // manager places anew: the native window's state is changed where it is.
    window->overrideWindowFlags(flags);
    setLifted(window, NotLifted);
    setNativeOnTop(window, onTop);
    if (!onTop)
        settleLifted(nullptr);
}

bool staysOnTop(const QWidget* window) {
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return true;
    const QWindow* native = window->windowHandle();
    return native && native->flags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace korv
