#include "camui/toolwindow.h"

#include "platform/application.h"
#include "platform/help.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace korv {

namespace {

// Sits on the window: key events that its controls leave alone pass it on their
// way up.
class HelpKey : public QObject {
public:
    HelpKey(QWidget* window, int context) : QObject(window), m_context(context) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != parent() || e->type() != QEvent::KeyPress || !isHelpKey(static_cast<QKeyEvent*>(e)))
            return false;
        e->accept();
        toolHost().showHelp(m_context);
        return true;
    }

private:
    int m_context;
};

}  // namespace

void installToolHelp(QWidget* window, int context) {
    setHelpContext(window, context);
    window->installEventFilter(new HelpKey(window, context));
}

void activateToolWindow(QWidget* window) {
    fitToScreen(window);
    bringToFront(window);
}

}  // namespace korv
