#include "platform/help.h"

#include "core/paths.h"
#include "platform/application.h"
#include "platform/screenfit.h"

#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QApplication>
#include <QCloseEvent>
#include <QTextBrowser>
#include <QWidget>


namespace korv {

namespace {
QString g_helpFile;

// The help viewer. Closing it hands the keyboard back to the window the topic was
// asked from while the viewer is still on the screen: left to itself, the window
// manager picks the next window, and it passes over tool windows (the main
// window's editor would then take the keys meant for the tool window).
class HelpViewer : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    void closeEvent(QCloseEvent* e) override {
        QTextBrowser::closeEvent(e);
        if (e->isAccepted() && isActiveWindow())
            if (QWidget* owner = parentWidget(); owner && owner->isVisible())
                owner->window()->activateWindow();
    }
};

QPointer<QTextBrowser> g_viewer;
QPointer<QWidget> g_search;

struct Topic {
    int context;
    QString title;
    QString text;
};

QList<Topic> readTopics() {
    QList<Topic> topics;
    QFile f(helpFile());
    if (!f.open(QIODevice::ReadOnly))
        return topics;
    static const QRegularExpression header(QStringLiteral("^\\[(\\d+)\\]\\s*(.*)$"));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (QString line : lines) {
        line.remove('\r');
        auto m = header.match(line);
        if (m.hasMatch()) {
            topics.append(Topic{m.captured(1).toInt(), m.captured(2).trimmed(), QString()});
        } else if (!topics.isEmpty()) {
            topics.last().text += line + '\n';
        }
    }
    return topics;
}

// The window the user asked for help from: the active one.
QWidget* askingWindow() {
    QWidget* w = QApplication::activeWindow();
    return w ? w : QApplication::activeModalWidget();
}

// The help viewer belongs to the window the user asked from: a modal window (the
// Trace, Options) would otherwise block it, and a window that stays on top would
// cover it. It closes with that window. Asked from the help windows themselves, it
// stays with the window it belongs to.
QWidget* helpOwner(QWidget* asking) {
    for (QWidget* w = asking; w; w = w->parentWidget())
        if (w == g_viewer || w == g_search)
            return g_viewer ? g_viewer->parentWidget() : nullptr;
    return asking;
}

// Shows a help window; one that is not on the screen yet is placed first, on the
// screen of the window asked from (a window already shown stays where the user
// has it). Shown or only brought to the front, it takes the keyboard.
void showHelpWindow(QWidget* w, const QWidget* asking) {
    if (!w->isVisible())
        placeHelpWindow(w, asking, windowRoom(asking ? asking : w));
    w->show();
    bringToFront(w);
}

// Whether the window stays on top of its own, or one it belongs to does (a message
// box of a window that stays on top lies above it, and so must the viewer asked from
// it). A window only lifted above such a window (Find under the Error Report) does
// not count: the viewer asked from it is lifted with it while the other shows, and
// is an ordinary window again once it has gone.
bool staysOnTopWithItsOwners(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->isWindow() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

QTextBrowser* viewer(QWidget* owner) {
    if (g_viewer && g_viewer->parentWidget() != owner)
        delete g_viewer.data();
    if (!g_viewer) {
        g_viewer = new HelpViewer(owner);
        g_viewer->setWindowFlags(staysOnTopWithItsOwners(owner) ? Qt::Window | Qt::WindowStaysOnTopHint
                                                                : Qt::Window);
        g_viewer->setAttribute(Qt::WA_DeleteOnClose);
        g_viewer->setWindowTitle(QStringLiteral("Help"));
        g_viewer->resize(520, 420);
        keepOnScreen(g_viewer);
    }
    return g_viewer;
}

// A widget's own help context; 0 without one.
int contextProperty(const QWidget* w) {
    bool ok = false;
    const int c = w->property("helpContext").toInt(&ok);
    return ok && c > 0 ? c : 0;
}

// The help context of a menu's highlighted item; 0 without one.
int menuItemContext(const QWidget* w) {
    if (const auto* menu = qobject_cast<const QMenu*>(w))
        if (const QAction* a = menu->activeAction()) {
            bool ok = false;
            const int c = a->property("helpContext").toInt(&ok);
            return ok && c > 0 ? c : 0;
        }
    return 0;
}

// The help context of the widget that had F1: a highlighted menu item's own, else
// the nearest one up from the widget.
int contextOfKeyTarget(const QWidget* target) {
    if (const int c = menuItemContext(target))
        return c;
    return helpContextOf(target);
}

// Whether the window of the widget that had F1 has a topic of its own: a
// highlighted menu item's context, or one from the widget up to its window.
bool hasOwnContext(const QWidget* target) {
    if (menuItemContext(target))
        return true;
    for (const QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (contextProperty(w))
            return true;
    return false;
}

// F1 for the whole program. Every window that has the keyboard focus handles F1
// first, as any other key (a tool window whose topic follows its state does so in
// its own key handling); when nothing in that window takes the key, the topic of
// the focused widget's help context is shown. A window-wide shortcut would not do:
// the main window's would also fire while one of its tool windows is active, and
// the tool window would never see the key.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (m_dispatching || e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (!isHelpKey(key))
            return false;
        // The focused widget and its parents up to its window get the key first;
        // not in a file dialog, whose file name field takes every key.
        QPointer<QWidget> target = static_cast<QWidget*>(watched);
        if (!qobject_cast<const QFileDialog*>(target->window()) && (dispatch(target, key) || !target))
            return true;
        // A window without a topic of its own (a message box, Qt's own dialogs)
        // answers as the window it belongs to would: that window's key handling
        // gets the key next (a tool window whose topic follows its state gives it
        // there), then the nearest context up the chain.
        for (QPointer<QWidget> from = target; from && !hasOwnContext(from) && from->window()->parentWidget();) {
            QWidget* owner = from->window()->parentWidget()->window();
            from = owner->focusWidget() ? owner->focusWidget() : owner;
            if (dispatch(from, key) || !target)
                return true;
        }
        if (const int c = contextOfKeyTarget(target))
            showHelp(c);
        return true;
    }

private:
    // Hands a copy of the key to the widget and up its parents to its window, as
    // the event loop would; true when one of them took it.
    bool dispatch(QWidget* to, QKeyEvent* key) {
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       key->count());
        m_dispatching = true;
        QCoreApplication::sendEvent(to, &copy);
        m_dispatching = false;
        key->accept();
        return copy.isAccepted();
    }

    bool m_dispatching = false;
};

QPointer<HelpKeyFilter> g_helpKeys;
}  // namespace

QString defaultHelpFile() {
    return resourceDir() + QStringLiteral("/help/KORVAID.HLP");
}

void setHelpFile(const QString& path) {
    g_helpFile = path;
}

QString helpFile() {
    return g_helpFile.isEmpty() ? defaultHelpFile() : g_helpFile;
}

bool helpTopic(int context, QString* title, QString* text) {
    for (const Topic& t : readTopics())
        if (t.context == context) {
            if (title)
                *title = t.title;
            if (text)
                *text = t.text.trimmed();
            return true;
        }
    return false;
}

void placeHelpWindow(QWidget* w, const QWidget* asking, const QRect& room) {
    fitSizeToRoom(w, room);
    // Beside the asking window's frame, level with its top, on the side with more
    // room; without one, in the middle.
    const QRect area = areaOf(room);
    const QSize frame = w->size().grownBy(assumedFrameMargins(w));
    QPoint at;
    if (asking) {
        const QRect beside = asking->window()->frameGeometry();
        if (area.right() - beside.right() >= beside.left() - area.left())
            at.setX(beside.right() + 1);
        else
            at.setX(beside.left() - frame.width());
        at.setY(beside.top());
    } else {
        at = area.center() + QPoint(1, 1) - QPoint(frame.width() / 2, frame.height() / 2);
    }
    placeFrameInArea(w, at, area);
}

void showHelp(int context) {
    QString title, text;
    QWidget* asking = askingWindow();
    QTextBrowser* v = viewer(helpOwner(asking));
    if (helpTopic(context, &title, &text))
        v->setHtml(QStringLiteral("<h3>%1</h3><p>%2</p>")
                       .arg(title.toHtmlEscaped(), text.toHtmlEscaped().replace('\n', QStringLiteral("<br>"))));
    else
        v->setPlainText(QStringLiteral("There is no help for this topic."));
    v->setProperty("shownContext", context);
    showHelpWindow(v, asking);
}

void showHelpContents() {
    QString html = QStringLiteral("<h3>Contents</h3><ul>");
    for (const Topic& t : readTopics())
        html += QStringLiteral("<li>%1</li>").arg(t.title.toHtmlEscaped());
    html += QStringLiteral("</ul>");
    QWidget* asking = askingWindow();
    QTextBrowser* v = viewer(helpOwner(asking));
    v->setHtml(html);
    v->setProperty("shownContext", 0);
    showHelpWindow(v, asking);
}

void showHelpSearch(const QString& key) {
    QWidget* asking = askingWindow();
    if (!g_search) {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setObjectName("HelpSearch");
        w->setWindowTitle(QStringLiteral("Help Topics"));
        keepOnScreen(w);
        auto* v = new QVBoxLayout(w);
        auto* label = new QLabel(QStringLiteral("&Type the word you want to find:"), w);
        auto* edit = new QLineEdit(w);
        edit->setObjectName("Key");
        label->setBuddy(edit);
        auto* list = new QListWidget(w);
        list->setObjectName("Topics");
        auto* buttons = new QHBoxLayout;
        auto* display = new QPushButton(QStringLiteral("&Display"), w);
        display->setObjectName("Display");
        display->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), w);
        buttons->addStretch();
        buttons->addWidget(display);
        buttons->addWidget(cancel);
        v->addWidget(label);
        v->addWidget(edit);
        v->addWidget(list, 1);
        v->addLayout(buttons);
        w->resize(380, 400);
        auto fill = [list](const QString& k) {
            list->clear();
            for (const Topic& t : readTopics())
                if (k.trimmed().isEmpty() || t.title.contains(k.trimmed(), Qt::CaseInsensitive) ||
                    t.text.contains(k.trimmed(), Qt::CaseInsensitive)) {
                    auto* item = new QListWidgetItem(t.title, list);
                    item->setData(Qt::UserRole, t.context);
                }
            if (list->count() > 0)
                list->setCurrentRow(0);
        };
        QObject::connect(edit, &QLineEdit::textChanged, list, fill);
        auto show = [list] {
            if (QListWidgetItem* item = list->currentItem())
                showHelp(item->data(Qt::UserRole).toInt());
        };
        QObject::connect(display, &QPushButton::clicked, list, show);
        QObject::connect(edit, &QLineEdit::returnPressed, list, show);
        QObject::connect(list, &QListWidget::itemActivated, list, show);
        QObject::connect(cancel, &QPushButton::clicked, w, &QWidget::close);
        new QShortcut(QKeySequence(Qt::Key_Escape), w, w, &QWidget::close);
        g_search = w;
        fill(QString());
    }
    auto* edit = g_search->findChild<QLineEdit*>("Key");
    edit->setText(key);
    edit->setFocus();
    showHelpWindow(g_search, asking);
}

void setHelpContext(QWidget* w, int context) {
    w->setProperty("helpContext", context);
}

int helpContextOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (const int c = contextProperty(w))
            return c;
    return 0;
}

bool isHelpKey(const QKeyEvent* k) {
    return k->key() == Qt::Key_F1 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

int shownHelpContext() {
    return g_viewer && g_viewer->isVisible() ? g_viewer->property("shownContext").toInt() : 0;
}

void installHelpKey(QWidget* window) {
    if (!g_helpKeys && qApp) {
        g_helpKeys = new HelpKeyFilter(qApp);
        qApp->installEventFilter(g_helpKeys);
    }
    Q_UNUSED(window);
}

}  // namespace korv
