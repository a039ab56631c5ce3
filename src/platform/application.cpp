#include "platform/application.h"

#include "platform/errorhandler.h"

#include <QWidget>
#include <QWindow>

namespace korv {

namespace {

// A modal window (a message box, a prompt, a modal dialog) holds the whole program
// until it is answered, so it must not open under one of the program's windows
// that stay on top (the Error Report, the Coordinates Calculator, the DXF window, a
// help viewer): the user could neither see nor answer it. While any such window
// shows, the modal window stays on top as well, and the window manager is told of
// no window it belongs to (Qt tells it again at the next show). A window manager
// (openbox) puts a new window that belongs to another right above the highest
// window of that one's family, not above the others that stay on top (a help
// viewer is a window of its own), and passes the raising of a modal window on to
// the window it belongs to; a window that belongs to none opens at the top. A
// window-modal window keeps the window it belongs to: Qt blocks that window only
// through it. The windows on top stay on top throughout.
class ModalAbove : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->isModal())
                if (QWindow* native = w->windowHandle()) {
                    const bool onTop =
                        w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || anotherStaysOnTop(w);
                    Qt::WindowFlags flags = native->flags();
                    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
                    if (native->flags() != flags)
                        native->setFlags(flags);
                    if (onTop && w->windowModality() == Qt::ApplicationModal)
                        native->setTransientParent(nullptr);
                }
        }
        return false;
    }

private:
    static bool anotherStaysOnTop(const QWidget* modal) {
        for (const QWidget* t : QApplication::topLevelWidgets())
            if (t != modal && t->isVisible() && t->windowType() != Qt::Popup && t->windowType() != Qt::ToolTip &&
                staysOnTop(t))
                return true;
        return false;
    }
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    installEventFilter(new ModalAbove(this));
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

bool staysOnTop(const QWidget* window) {
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return true;
    const QWindow* native = window->windowHandle();
    return native && native->flags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace korv
