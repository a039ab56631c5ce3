/*
 * Runs the G-code help window, which holds a picture view, a read-only text pane and a list of
 * entries, all read from files in folders named in the main window's settings. Choosing a list row
 * loads that row's picture, finds the row's help section and keeps the section's template. Enter
 * or a double click expands that template into an editor. The event filter routes keys typed into
 * the window to FormKeyPress: a character key hides the window, gives the focus back to the editor
 * remembered at the last show and, if printable, is typed there. A close only hides and disables
 * the window, so the one instance is reused.
 */
#include "frame/CodeHlp.h"
#include "platform/help.h"

#include "core/paths.h"
#include "core/settings.h"
#include "core/speedkeys.h"
#include "frame/Edit.h"
#include "frame/InsertForm.h"
#include "frame/Main.h"
#include "platform/wmf.h"
#include "platform/screenfit.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A file that cannot be found (the name is matched without case) or cannot be opened gives an
// empty list rather than an error, so the list or the help texts stay empty. The bytes are read as
// Latin-1 and split into lines by memoLines.
QStringList readLines(const QString& folder, const QString& name) {
    const QString path = korv::findFileNoCase(folder, name);
    if (path.isEmpty())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return korv::memoLines(QString::fromLatin1(f.readAll()));
}

}  // namespace

TGcodeHelpForm::TGcodeHelpForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("GcodeHelpForm");
    korv::keepOnScreen(this);
    setWindowTitle(QStringLiteral("G Code Help "));
    korv::setHelpContext(this, 65);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(241, 520);
    // The window starts disabled. The editor's selection handler enables it together with showing
    // it, and hideHelp disables it again.
    setEnabled(false);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The picture takes a fixed 233-pixel band, the list a fixed 73 pixels, and the text pane
    // (stretch 1) takes the rest of the height.
    GcodeHlpImage = new korv::MetafileView(this);
    GcodeHlpImage->setObjectName("GcodeHlpImage");
    GcodeHlpImage->setStretch(true);
    GcodeHlpImage->setFixedHeight(233);
    GcodeHlpImage->setEnabled(false);
    v->addWidget(GcodeHlpImage);
    GCodeHlpTxt = new QPlainTextEdit(this);
    GCodeHlpTxt->setObjectName("GCodeHlpTxt");
    GCodeHlpTxt->setReadOnly(true);
    GCodeHlpTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(GCodeHlpTxt, 1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFixedHeight(73);
    v->addWidget(ListBox1);

    // currentRowChanged also fires when the arrow keys move through the list, so the picture and
    // text follow the keyboard as well as clicks.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TGcodeHelpForm::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TGcodeHelpForm::ListBox1DblClick);
    // The window sees every key typed while it has the focus.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(GCodeHlpTxt),
                       static_cast<QWidget*>(ListBox1)})
        w->installEventFilter(this);
    // FormCreate returns at once without a main window, which leaves the list and the help lines
    // empty.
    FormCreate();
}

// top is the bottom edge of the speed bar (0 without one). x puts the window's right edge 15
// pixels inside the main window's right edge: for a main window at x=100 that is 1000 wide,
// 100+1000-241-15 gives 844. placeFrameInArea then fits the window into the window area.
void TGcodeHelpForm::placeBesideSpeedBar() {
    int top = 0;
    if (QToolBar* bar = FrameForm->SpeedBar())
        top = bar->y() + bar->height();
    // Wherever the main window stands on the screen.
    const QPoint origin = FrameForm->geometry().topLeft();
    korv::placeFrameInArea(this, QPoint(origin.x() + FrameForm->width() - width() - 15, origin.y() + top),
                           korv::windowArea(this));
}

void TGcodeHelpForm::FormCreate() {
    if (!FrameForm)
        return;
    placeBesideSpeedBar();
    HelpLines = readLines(FrameForm->Settings.MachINIDir, QStringLiteral("GCodeHlp.Ini"));
    ListBox1->addItems(readLines(FrameForm->Settings.MachINIDir, QStringLiteral("GCodes.Ini")));
}

void TGcodeHelpForm::showEvent(QShowEvent* e) {
    // The window is created with the main window, before the window manager has
    // maximised it: the place is taken again when the offer first shows, and kept
    // from then on (where the user moved it, it stays).
    if (!m_shownOnce && FrameForm) {
        m_shownOnce = true;
        placeBesideSpeedBar();
    }
    QWidget::showEvent(e);
    FormShow();
}

void TGcodeHelpForm::FormShow() {
    // The editor active at each show is the target for typed keys. HelpEditor is a QPointer, so it
    // turns null if that editor is deleted, and FormKeyPress checks for that.
    HelpEditor = ActiveEditor();
    activateWindow();
    ListBox1->setFocus();
}

void TGcodeHelpForm::closeEvent(QCloseEvent* e) {
    // The editors keep showing and hiding this window: a close only hides it.
    e->ignore();
    hideHelp();
}

void TGcodeHelpForm::hideHelp() {
    hide();
    setEnabled(false);
}

void TGcodeHelpForm::ListBox1Click() {
    const int n = ListBox1->currentRow();
    if (n < 0)
        return;
    const QString wmfDir = FrameForm ? FrameForm->Settings.WMFDir : QString();
    // The picture name comes from the row index (row 3 gives "G3help.WMF"). A missing or
    // unreadable picture clears the view, so the previous row's picture does not stay.
    const QString picture = korv::findFileNoCase(wmfDir, QStringLiteral("G%1help.WMF").arg(n));
    if (picture.isEmpty() || !GcodeHlpImage->loadFile(picture))
        GcodeHlpImage->clear();
    HelpHeader = korv::HelpHeaderFor(n);
    // The pane is cleared first, so a row without a section shows no text.
    GCodeHlpTxt->clear();
    const korv::HelpSection s = korv::FindHelpSection(HelpLines, HelpHeader);
    // An entry without its own section has no template (not the one looked up before).
    HelpTemplate = s.templ;
    if (s.found)
        GCodeHlpTxt->setPlainText(s.text.join('\n'));
}

void TGcodeHelpForm::ListBox1DblClick() {
    if (ListBox1->currentRow() >= 0)
        InsertHelpTemplate(HelpEditor, HelpTemplate);
}

// The '?' prompts go through the editor that is passed in, while the expanded text goes to the
// editor active now. With an empty template, or with no active editor, nothing is inserted, but
// the window still hides.
void TGcodeHelpForm::InsertHelpTemplate(TEditForm* editor, const QString& templ) {
    TEditForm* target = ActiveEditor();
    if (!templ.isEmpty()) {
        const QString out =
            korv::ExpandFields(templ, [editor](const QString& soFar) { return PromptFieldValue(editor, soFar); });
        if (target)
            target->insertAtCaret(out);
    }
    hideHelp();
    if (target) {
        target->window()->activateWindow();
        target->Editor->setFocus();
    }
}

bool TGcodeHelpForm::eventFilter(QObject* watched, QEvent* e) {
    // Only the three widgets that had the filter installed are handled.
    if (e->type() == QEvent::KeyPress && (watched == this || watched == ListBox1 || watched == GCodeHlpTxt)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (FormKeyPress(k)) {
            k->accept();
            return true;
        }
    } else if (e->type() == QEvent::KeyRelease && !isVisible()) {
        e->accept();  // the release of the key that hid the window
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

bool TGcodeHelpForm::FormKeyPress(QKeyEvent* e) {
    QString text = e->text();
    const int key = e->key();
    // Enter works like a double click, whatever the selected row; ListBox1DblClick itself ignores
    // the case of no row.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ListBox1DblClick();
        return true;
    }
    // Escape and Backspace are given the codes 27 and 8 so that they count as character keys and
    // hide the window. The check further down keeps them out of the program.
    if (key == Qt::Key_Escape)
        text = QChar(27);
    else if (key == Qt::Key_Backspace)
        text = QChar(8);
    if (text.isEmpty())  // no character: arrows and the like move in the list
        return false;
    QChar ch = text.at(0);
    // Lower-case letters go into the program upper-case: typing 'x' inserts "X".
    if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
        ch = ch.toUpper();
    // Every key that has a character hides the window and is consumed (true), even when no editor
    // is left to receive it.
    hideHelp();
    TEditForm* ed = HelpEditor;
    if (!ed)
        return true;
    ed->window()->activateWindow();
    ed->Editor->setFocus();
    // Control characters (Backspace, Escape, Ctrl or Alt with a key) are no program
    // text.
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Only printable characters, from code 0x20 up and not 0x7f, without Ctrl, Alt or Meta, are
    // inserted.
    if (!command && ch.unicode() >= 0x20 && ch.unicode() != 0x7f)
        ed->insertAtCaret(QString(ch));
    return true;
}
