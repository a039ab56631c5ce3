#include "platform/enterkey.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace korv {

namespace {

// Sees the keys that reach the window itself: those its controls left alone (a
// line edit passes Enter on after its returnPressed, as it does in a dialog).
class EnterPressesDefault : public QObject {
public:
    explicit EnterPressesDefault(QWidget* w) : QObject(w), m_window(w) { w->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_window || e->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QPushButton* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!button || button->window() != m_window)
            button = defaultButton();
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }

private:
    QPushButton* defaultButton() const {
        for (QPushButton* b : m_window->findChildren<QPushButton*>())
            if (b->isDefault() && b->window() == m_window)
                return b;
        return nullptr;
    }

    QWidget* m_window;
};

}  // namespace

void pressDefaultOnEnter(QWidget* window) {
    if (window)
        new EnterPressesDefault(window);
}

}  // namespace korv
