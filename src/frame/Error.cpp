/*
 * Implements the non-modal "Error Report" window and the step that leads from it back to the
 * program line. TErrorForm shows the message in a bold red label above an OK button. Each
 * showErrorReport call creates a fresh window under FrameForm, records it in ErrorForm, shows it
 * and gives it the keyboard. When a report line is set, OK calls selectReportLine on the editor
 * active at that moment. That call selects the line, activates the editor's MDI subwindow and
 * focuses the editor before the report closes.
 */
#include "frame/Error.h"
#include "platform/help.h"

#include "core/reportline.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "platform/screenfit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// A QPointer, so it becomes null once the newest report is deleted.
QPointer<TErrorForm> ErrorForm;

TErrorForm::TErrorForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("ErrorForm");
    korv::keepOnScreen(this);
    // Closing deletes the window, which also clears ErrorForm when this is the newest report.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Error Report"));
    korv::setHelpContext(this, 118);
    resize(571, 139);

    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(pal);
    v->addWidget(Label1, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    row->addWidget(BitBtn1);
    row->addStretch(1);
    v->addLayout(row);
    connect(BitBtn1, &QPushButton::clicked, this, &TErrorForm::BitBtn1Click);

    // Centred on the screen.
    korv::centreOnScreen(this);
}

void TErrorForm::setMessage(const QString& message) {
    // The message follows the colon directly, with no space added.
    Label1->setText(QStringLiteral("Program Error :") + message);
}

void TErrorForm::setReportLine(const QString& text, int lineIndex) {
    Tag = erHasLine;
    ReportLine = text;
    ReportLineIndex = lineIndex;
}

void TErrorForm::BitBtn1Click() {
    // The editor is looked up when OK is pressed, not when the report was opened.
    if (Tag == erHasLine)
        korv::selectReportLine(ActiveEditor(), ReportLine, ReportLineIndex);
    close();
}

namespace korv {

bool selectReportLine(TEditForm* editor, const QString& lineText, int lineIndex) {
    // Without an editor, an editor widget or line text, nothing is selected.
    if (!editor || !editor->Editor || lineText.isEmpty())
        return false;
    QPlainTextEdit* ed = editor->Editor;
    // The document counts one character per line break: positions found in its
    // plain text are document positions.
    const QString text = ed->document()->toPlainText();
    const qsizetype at = locateReportLine(text, lineText, lineIndex);
    // A negative result from locateReportLine means the line was not found, and the editor is left
    // as it was.
    if (at < 0)
        return false;
    QTextCursor c(ed->document());
    c.setPosition(int(at));
    c.setPosition(int(at + lineText.size()), QTextCursor::KeepAnchor);
    ed->setTextCursor(c);
    ed->ensureCursorVisible();
    // Only an editor that sits in an MDI subwindow has that subwindow activated.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget())) {
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    ed->setFocus();
    return true;
}

// The report takes the keys, so that Enter presses its OK: a key meant for the
// report must not end up in the program behind it.
static void activateReport(TErrorForm* f) {
    f->activateWindow();
    // The keyboard focus goes to OK, so Enter presses it.
    f->BitBtn1->setFocus();
}

TErrorForm* showErrorReport(const QString& message) {
    // The report's parent is FrameForm.
    auto* f = new TErrorForm(FrameForm);
    // Every new report replaces the previous one as the newest; older reports stay open.
    ErrorForm = f;
    f->setMessage(message);
    f->show();
    activateReport(f);
    return f;
}

TErrorForm* showErrorReport(const QString& message, const QString& lineText, int lineIndex) {
    auto* f = new TErrorForm(FrameForm);
    ErrorForm = f;
    f->setMessage(message);
    f->setReportLine(lineText, lineIndex);
    f->show();
    activateReport(f);
    return f;
}

}  // namespace korv
