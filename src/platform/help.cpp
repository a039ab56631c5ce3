#include "platform/help.h"

#include "core/paths.h"

#include <QFile>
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
