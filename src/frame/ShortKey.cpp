/*
 * Builds the window for setting up one speed key: a memo for the key's text above a panel with two
 * red hints and an OK button. On its first show it cuts the key's section out of the main window's
 * speed-key text and puts it in the memo. On close it writes the memo back and marks that text
 * modified; OK, the close box or the main window's own close all lead there. Both the memo and the
 * main window pass through its event filter.
 */
#include "frame/ShortKey.h"

#include "core/settings.h"
#include "core/speedkeys.h"
#include "frame/Main.h"
#include "platform/help.h"
#include "platform/screenfit.h"
#include "platform/textedit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// A QPointer, so it becomes null when WA_DeleteOnClose deletes the window.
QPointer<TKeySetUp> KeySetUp;

TKeySetUp::TKeySetUp(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("KeySetUp");
    korv::keepOnScreen(this);
    setAttribute(Qt::WA_DeleteOnClose);
    korv::setHelpContext(this, 60);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    KeyTXT = new korv::PlainTextEdit(this);
    KeyTXT->setObjectName("KeyTXT");
    KeyTXT->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The filter sees the memo's keys before the control does: it handles F1 help and upper-cases
    // letters.
    KeyTXT->installEventFilter(this);
    v->addWidget(KeyTXT, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(120);
    v->addWidget(Panel1);
    auto hint = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, Panel1);
        l->setObjectName(name);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(pal);
        return l;
    };
    Label1 = hint("Label1", QStringLiteral(" Define Speed Code Use:  -? -Character"));
    Label2 = hint("Label2", QStringLiteral("      To Define INPUT Field in Code"));
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), Panel1);
    BitBtn2->setObjectName("BitBtn2");
    connect(BitBtn2, &QPushButton::clicked, this, &TKeySetUp::BitBtn2Click);

    // The program's end closes the window first, so that its key is back in the
    // store before the store is saved.
    if (FrameForm)
        FrameForm->installEventFilter(this);
}

void TKeySetUp::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
}

void TKeySetUp::FormShow() {
    resize(356, 357);
    Label1->setGeometry(8, 8, 332, 20);
    Label2->setGeometry(28, 28, 285, 20);
    BitBtn2->setGeometry(140, 64, 75, 25);
    korv::centreOnScreen(this);
    // The section is taken only once. A second show must not cut it again, because the store no
    // longer holds it and the memo already does.
    if (m_taken || !FrameForm)
        return;
    m_taken = true;
    QStringList store = korv::memoLines(FrameForm->Settings.MacroTXT);
    const QStringList body = korv::TakeSpeedKeySection(store, SectionHeader);
    FrameForm->Settings.MacroTXT = korv::memoText(store);
    KeyTXT->setPlainText(body.isEmpty() ? QString() : body.join('\n'));
}

void TKeySetUp::BitBtn2Click() {
    close();
}

void TKeySetUp::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

void TKeySetUp::FormClose() {
    // The text goes back only if it was taken, and only once. The window's own close and the main
    // window's close can both reach this point.
    if (m_closed || !m_taken || !FrameForm)
        return;
    m_closed = true;
    QStringList store = korv::memoLines(FrameForm->Settings.MacroTXT);
    // The memo's lines: a line break at the end of the text starts no further line.
    korv::PutSpeedKeySection(store, SectionHeader, korv::memoLines(KeyTXT->toPlainText()));
    FrameForm->Settings.MacroTXT = korv::memoText(store);
    FrameForm->Settings.MacroModified = true;
}

bool TKeySetUp::eventFilter(QObject* watched, QEvent* e) {
    if (watched == KeyTXT && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F1) {
            korv::showHelp(60);
            return true;
        }
        const QString t = k->text();
        // The letter is inserted directly and the event is consumed, so the lower-case key never
        // reaches the memo.
        if (t.size() == 1 && t.at(0) >= QLatin1Char('a') && t.at(0) <= QLatin1Char('z')) {
            KeyTXT->insertPlainText(t.toUpper());
            return true;
        }
    } else if (watched == FrameForm && e->type() == QEvent::Close) {
        // The event is not consumed, so the main window still closes, after this window has
        // written its key back.
        close();
    }
    return QWidget::eventFilter(watched, e);
}
