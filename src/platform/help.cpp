#include "platform/help.h"

#include "core/paths.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QApplication>
#include <QShortcut>
#include <QTextBrowser>
#include <QWidget>

namespace korv {

namespace {
QString g_helpFile;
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

QTextBrowser* viewer() {
    if (!g_viewer) {
        g_viewer = new QTextBrowser;
        g_viewer->setAttribute(Qt::WA_DeleteOnClose);
        g_viewer->setWindowTitle(QStringLiteral("Help"));
        g_viewer->resize(520, 420);
    }
    return g_viewer;
}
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

void showHelp(int context) {
    QString title, text;
    QTextBrowser* v = viewer();
    if (helpTopic(context, &title, &text))
        v->setHtml(QStringLiteral("<h3>%1</h3><p>%2</p>")
                       .arg(title.toHtmlEscaped(), text.toHtmlEscaped().replace('\n', QStringLiteral("<br>"))));
    else
        v->setPlainText(QStringLiteral("There is no help for this topic."));
    v->show();
    v->raise();
}

void showHelpContents() {
    QString html = QStringLiteral("<h3>Contents</h3><ul>");
    for (const Topic& t : readTopics())
        html += QStringLiteral("<li>%1</li>").arg(t.title.toHtmlEscaped());
    html += QStringLiteral("</ul>");
    QTextBrowser* v = viewer();
    v->setHtml(html);
    v->show();
    v->raise();
}

void showHelpSearch(const QString& key) {
    if (!g_search) {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setObjectName("HelpSearch");
        w->setWindowTitle(QStringLiteral("Help Topics"));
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
        g_search = w;
        fill(QString());
    }
    auto* edit = g_search->findChild<QLineEdit*>("Key");
    edit->setText(key);
    edit->setFocus();
    g_search->show();
    g_search->raise();
}

void setHelpContext(QWidget* w, int context) {
    w->setProperty("helpContext", context);
}

int helpContextOf(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        bool ok = false;
        const int c = w->property("helpContext").toInt(&ok);
        if (ok && c > 0)
            return c;
    }
    return 0;
}

void installHelpKey(QWidget* window) {
    auto* sc = new QShortcut(QKeySequence(Qt::Key_F1), window);
    sc->setContext(Qt::WindowShortcut);
    QObject::connect(sc, &QShortcut::activated, window, [window] {
        QWidget* focus = QApplication::focusWidget();
        const int c = helpContextOf(focus && window->isAncestorOf(focus) ? focus : window);
        showHelp(c);
    });
}

}  // namespace korv
