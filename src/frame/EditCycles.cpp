// The cycle panel of the editor window: opening it for one of the 21 macro cycles,
// its layout, the key filter and field memory, and OK (the generator) and Cancel.
// The cycles themselves are plain code in cycles/CycleFrame.h.
#include "core/paths.h"
#include "cycles/CycleFrame.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "platform/numericfield.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"
#include "platform/help.h"
#include "platform/wmf.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>

#include <climits>

using namespace korv::cycles;

namespace {

// Help context that BitBtn2Click puts back on the Editor when the panel closes.
constexpr int kEditorHelpContext = 64;

// Routes the events the panel needs to the window's handlers: the window's resize,
// and the fields' keys and loss of focus.
class CyclePanelEvents : public QObject {
public:
    // One filter object serves the window, the two buttons and every field. Its parent is the
    // panel, so the filter goes with the panel when ShowFunctionPanel replaces it.
    CyclePanelEvents(TEditForm* form, QObject* parent) : QObject(parent), m_form(form) {}

protected:
    // The window is tested first and never consumed: its resize only re-lays the panel out.
    // Buttons get their keys, and fields get keys and focus-out. Focus-out returns false, so the
    // focus change still goes ahead.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_form) {
            if (event->type() == QEvent::Resize)
                m_form->OnResize1();
            return false;
        }
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            if (event->type() == QEvent::KeyPress)
                return buttonKey(button, static_cast<QKeyEvent*>(event));
            return false;
        }
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field)
            return false;
        if (event->type() == QEvent::KeyPress)
            return m_form->Edit1KeyPress(field, static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut)
            m_form->Edit1Exit(field);
        return false;
    }

private:
    // Enter presses the focused button, Esc Cancel, F1 shows the cycle's help.
    bool buttonKey(QPushButton* button, QKeyEvent* key) {
        // Each action is queued, so the click or the Cancel runs after this key event is
        // delivered, not inside the filter of a widget it may hide or delete. Every other key goes
        // to the button as usual.
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
            return true;
        case Qt::Key_Escape:
            QMetaObject::invokeMethod(m_form, &TEditForm::BitBtn2Click, Qt::QueuedConnection);
            return true;
        case Qt::Key_F1:
            // The help shown is that of the cycle whose panel is open (CycleIndex).
            korv::showHelp(kCycles[m_form->CycleIndex].helpContext);
            return true;
        default:
            return false;
        }
    }

    // Not owned: the window outlives the panel that owns this filter.
    TEditForm* m_form;
};

// The cycle's run on this window: the start point and the Z text come from the
// Editor. Cycles that close the panel before finding the start point search back
// from the restored caret.
class EditorCycleRun : public CycleRun {
public:
    // The run gets the open cycle's index, the field texts in field order, and the window's number
    // format.
    EditorCycleRun(TEditForm* form, const QStringList& texts)
        : CycleRun(form->CycleIndex, texts, form->NumberFormat), m_form(form) {}

    // GetStartPoint searches back from the caret. When the panel was closed before this call
    // (panelClosed), the caret is first put back at CycleCaret, where the selection began when the
    // panel opened.
    StartTexts startTexts() override {
        if (panelClosed)
            m_form->setCaretPos(m_form->CycleCaret);
        StartTexts s;
        m_form->GetStartPoint(s.x, s.mode, s.y);
        return s;
    }
    // The Z scan line by line backwards from the caret: a line break is neither a Z
    // nor a value character, so no Z text crosses one, and a long program costs only
    // what lies between the caret and the Z found.
    QString zText() override {
        // The caret position is a document position, and findBlock takes document positions too,
        // so no CR LF conversion is needed here.
        QTextDocument* doc = m_form->Editor->document();
        const int pos = m_form->Editor->textCursor().position();
        QTextBlock block = doc->findBlock(pos);
        // Only the caret's own line is cut at the caret. Example: caret at document position 105
        // on a line starting at 100 gives offset 5, so only its first five characters are scanned.
        int offset = block.isValid() ? pos - block.position() : 0;
        for (; block.isValid(); block = block.previous()) {
            const QString text = block.text();
            const QString z = scanZText(text, std::min<int>(offset, text.size()));
            if (!z.isEmpty())
                return z;
            // Earlier lines are scanned whole: INT_MAX is clamped to each line's length by the min
            // above.
            offset = INT_MAX;
        }
        return {};
    }

private:
    TEditForm* m_form;
};

// Result follows the order of kCycleSubmenus. A title held by two menus yields both; a title that
// no menu has yields none.
QList<QMenu*> cycleSubmenus(TEditForm* form) {
    QList<QMenu*> result;
    const QList<QMenu*> menus = form->findChildren<QMenu*>();
    for (const char* title : kCycleSubmenus)
        for (QMenu* m : menus)
            if (m->title() == QLatin1String(title))
                result.append(m);
    return result;
}

// Disabling the submenu's own action greys the whole submenu, so no second cycle can be opened
// from it.
void enableSubmenus(TEditForm* form, bool on) {
    for (QMenu* m : cycleSubmenus(form))
        m->menuAction()->setEnabled(on);
}

// Zero when there is no main window or tool bar; panelLayout takes it into account.
int toolBarWidth() {
    if (!FrameForm || !FrameForm->ToolBar1())
        return 0;
    return FrameForm->ToolBar1()->width();
}

}  // namespace

// ---- Opening ----------------------------------------------------------------

void TEditForm::OpenCyclePanel(int index) {
    // An index outside the cycle table leaves the window untouched.
    if (index < 0 || index >= kCycleCount)
        return;
    const int n = fieldCount(index);
    CycleIndex = index;
    // Taken before the Editor is disabled: a program position (CR LF counted as 2) where OK later
    // inserts the lines.
    CycleCaret = selStart();
    CycleFieldCount = n;
    // The program text stays disabled while the panel is open; BitBtn2Click enables it again.
    Editor->setEnabled(false);
    ShowFunctionPanel();
    CyclePanel->setProperty("helpContext", kCycles[index].helpContext);

    // A picture that cannot be loaded leaves the panel without one.
    if (FrameForm) {
        // A leading backslash is dropped so the name is looked up inside WMFDir, without regard to
        // case.
        QString name = QString::fromLatin1(kCycles[index].picture);
        if (name.startsWith(QLatin1Char('\\')))
            name.remove(0, 1);
        const QString file = korv::findFileNoCase(FrameForm->Settings.WMFDir, name);
        if (!file.isEmpty())
            CycleImage->loadFile(file);
    }

    // The fields start with the texts remembered for this cycle. A non-null fixed opening text
    // overrides that, even when it is empty.
    CreateCycleFields(n);
    for (int k = 0; k < n; ++k) {
        CycleLabels[k]->setText(fieldLabel(index, k));
        const QString fixed = fixedOpeningText(index, k);
        if (!fixed.isNull())
            CycleEdits[k]->setText(fixed);
    }
    // Fields follow each other in creation order; this chain adds last field, then OK, then Cancel
    // to the tab order.
    QWidget* prev = CycleEdits[n - 1];
    for (QWidget* w : {static_cast<QWidget*>(CycleOkButton), static_cast<QWidget*>(CycleCancelButton)}) {
        setTabOrder(prev, w);
        prev = w;
    }
    CycleEdits[0]->setFocus();
}

// Any earlier panel is deleted with its children (old labels, fields and filter), which also
// clears the QPointer members. CyclePanelResized is reset so the first layout uses the opening
// spacing.
void TEditForm::ShowFunctionPanel() {
    if (CyclePanel) {
        delete CycleCancelButton;
        delete CycleOkButton;
        delete CyclePanel;
    }
    CyclePanelResized = false;
    CyclePanel = new QWidget(this);
    CyclePanel->setObjectName("CyclePanel");
    // Hidden until CreateCycleFields has placed the fields, so the first OnResize1 sees it hidden.
    CyclePanel->hide();
    CyclePanel->setAutoFillBackground(true);
    CyclePanel->setBackgroundRole(QPalette::Window);
    auto* events = new CyclePanelEvents(this, CyclePanel);
    events->setObjectName("CyclePanelEvents");
    // Installed on the window itself, so resizes of the window reach OnResize1.
    installEventFilter(events);

    CycleImage = new korv::MetafileView(CyclePanel);
    CycleImage->setObjectName("CycleImage");
    CycleImage->setStretch(true);

    CycleOkButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), CyclePanel);
    CycleOkButton->setObjectName("CycleOkButton");
    connect(CycleOkButton, &QPushButton::clicked, this, &TEditForm::BitBtn1Click);
    CycleCancelButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), CyclePanel);
    CycleCancelButton->setObjectName("CycleCancelButton");
    connect(CycleCancelButton, &QPushButton::clicked, this, &TEditForm::BitBtn2Click);
    CycleOkButton->installEventFilter(events);
    CycleCancelButton->installEventFilter(events);

    // CyclePanelOpen must be on before OnResize1, which does nothing otherwise.
    enableSubmenus(this, false);
    CyclePanelOpen = true;
    OnResize1();
    if (FrameForm)
        FrameForm->UpdateCycleButtons();
}

// At most ten fields are made, the size of the label and field arrays.
void TEditForm::CreateCycleFields(int count) {
    for (int k = 0; k < count && k < 10; ++k) {
        auto* label = new QLabel(CyclePanel);
        label->setObjectName(QStringLiteral("CycleLabel%1").arg(k));
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
        label->setPalette(pal);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        auto* field = new QLineEdit(CyclePanel);
        field->setObjectName(QStringLiteral("CycleEdit%1").arg(k));
        field->setProperty("helpContext", kCycles[CycleIndex].helpContext);
        // The filter is found by its object name, set in ShowFunctionPanel.
        field->installEventFilter(CyclePanel->findChild<QObject*>("CyclePanelEvents"));
        // Each field is checked as a numeric field with this window as its state holder.
        korv::attachNumericField(field, korv::editorFields(this));
        field->setText(CycleParams[CycleIndex][k]);
        CycleLabels[k] = label;
        CycleEdits[k] = field;
    }
    // Laid out while still hidden, so CyclePanelResized stays false for this layout.
    OnResize1();
    CyclePanel->show();
    CyclePanel->raise();
    Editor->update();
}

// ---- Layout -----------------------------------------------------------------

void TEditForm::OnResize1() {
    // Nothing to place before a panel exists or after it closes.
    if (!CyclePanel || !CyclePanelOpen)
        return;
    // The layout of an opening (the panel not shown yet) puts the fields 15 px below
    // the picture; every resize of the window while it is shown 25 px.
    if (!CyclePanel->isHidden())
        CyclePanelResized = true;
    // Positions come from the window width, the Editor height, the tool bar width, the spacing
    // flag and the number of fields.
    const PanelLayout l =
        panelLayout(width(), Editor->height(), toolBarWidth(), CyclePanelResized, CycleFieldCount);
    // setFixedWidth pins both the minimum and the maximum width; BitBtn2Click lifts both again.
    Editor->setFixedWidth(std::max(0, l.editorWidth));
    // Activating the layout now gives the Editor its new size, so the y and height read below are
    // current.
    if (layout())
        layout()->activate();
    CyclePanel->setGeometry(l.editorWidth, Editor->y(), l.panelWidth, Editor->height());
    if (CycleImage)
        CycleImage->setGeometry(l.pictureLeft, 0, l.pictureSize, l.pictureSize);
    CycleOkButton->setGeometry(l.okLeft, l.buttonTop, l.buttonWidth, CycleOkButton->sizeHint().height());
    CycleCancelButton->setGeometry(l.cancelLeft, l.buttonTop, l.buttonWidth, CycleCancelButton->sizeHint().height());
    for (int k = 0; k < CycleFieldCount; ++k) {
        if (CycleLabels[k])
            CycleLabels[k]->setGeometry(l.label(k));
        if (CycleEdits[k])
            CycleEdits[k]->setGeometry(l.field(k));
    }
    Editor->update();
}

// ---- Fields -----------------------------------------------------------------

bool TEditForm::Edit1KeyPress(QLineEdit* field, QKeyEvent* key) {
    (void)field;
    // Enter runs OK and Esc runs Cancel, queued so they run after this key event has finished.
    // Both of them hide or delete fields.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QMetaObject::invokeMethod(this, &TEditForm::BitBtn1Click, Qt::QueuedConnection);
        return true;
    case Qt::Key_Escape:
        QMetaObject::invokeMethod(this, &TEditForm::BitBtn2Click, Qt::QueuedConnection);
        return true;
    case Qt::Key_F1:
        korv::showHelp(kCycles[CycleIndex].helpContext);
        return true;
    // These keys pass to the field: Tab and Backtab move the focus, and Delete edits.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:  // an editing key, though the X server gives it the text 0x7f
        return false;
    default:
        break;
    }
    // A key is swallowed when any character of its text is outside digits, '-', '.', '=' and
    // backspace. "a" is dropped, "5" passes, and "=" passes for the calculator.
    const QString text = key->text();
    if (text.isEmpty())
        return false;  // caret keys, Delete
    for (const QChar c : text) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                             c == QLatin1Char('.') || c == QLatin1Char('=') || c == QLatin1Char('\b');
        if (!allowed)
            return true;
    }
    return false;
}

// Remembers the text in this cycle's row of CycleParams. A field that is not one of the open ones
// is ignored.
void TEditForm::Edit1Exit(QLineEdit* field) {
    for (int k = 0; k < CycleFieldCount && k < 10; ++k)
        if (CycleEdits[k] == field)
            CycleParams[CycleIndex][k] = field->text();
}

// ---- OK and Cancel ------------------------------------------------------------

void TEditForm::BitBtn2Click() {
    // Does nothing when already closed, so a queued Esc or a second Cancel is harmless.
    if (!CyclePanelOpen)
        return;
    // Closing takes the focus from the field that held it: keep its text too.
    for (int k = 0; k < CycleFieldCount && k < 10; ++k)
        if (CycleEdits[k] && CycleEdits[k]->hasFocus())
            Edit1Exit(CycleEdits[k]);
    // Labels and fields are deleted only when control is back in the event loop, since this may
    // run from one of their own events. The pointers are cleared now, so nothing reaches them
    // meanwhile.
    for (int k = 0; k < 10; ++k) {
        if (CycleLabels[k]) {
            CycleLabels[k]->hide();
            CycleLabels[k]->deleteLater();
        }
        if (CycleEdits[k]) {
            // The filter is removed before hiding, so the focus leaving this field does not call
            // Edit1Exit again.
            CycleEdits[k]->removeEventFilter(CyclePanel->findChild<QObject*>("CyclePanelEvents"));
            CycleEdits[k]->hide();
            CycleEdits[k]->deleteLater();
        }
        CycleLabels[k] = nullptr;
        CycleEdits[k] = nullptr;
    }
    // The panel and its buttons are only hidden; the next ShowFunctionPanel deletes and rebuilds
    // them.
    if (CycleImage)
        CycleImage->clear();
    CyclePanelOpen = false;
    CyclePanel->hide();
    // Lifts the fixed width set by OnResize1; the layout then gives the Editor the full width
    // again.
    Editor->setMinimumWidth(0);
    Editor->setMaximumWidth(QWIDGETSIZE_MAX);
    if (layout())
        layout()->activate();
    Editor->setEnabled(true);
    enableSubmenus(this, true);
    Editor->setProperty("helpContext", kEditorHelpContext);
    if (FrameForm)
        FrameForm->UpdateCycleButtons();
    Editor->setFocus();
    Editor->update();
}

// Only works while the panel is open.
void TEditForm::BitBtn1Click() {
    if (!CyclePanelOpen)
        return;
    QStringList texts;
    // A field that no longer exists counts as empty text.
    for (int k = 0; k < CycleFieldCount; ++k)
        texts.append(CycleEdits[k] ? CycleEdits[k]->text() : QString());
    EditorCycleRun run(this, texts);
    const CycleResult r = runCycle(run);
    // Default texts written by the cycle ("70", "0") stay in their fields.
    for (int k = 0; k < CycleFieldCount && k < r.fields.size(); ++k)
        if (CycleEdits[k] && CycleEdits[k]->text() != r.fields[k])
            CycleEdits[k]->setText(r.fields[k]);
    // The panel closes first so the Editor is enabled again. Then the caret goes back to
    // CycleCaret (startTexts may have moved it), and the lines go in there as one undo step.
    if (r.closes()) {
        BitBtn2Click();
        setCaretPos(CycleCaret);
        if (!r.lines.isEmpty())
            insertAtCaret(insertionText(r.lines));
    }
    // A refused cycle is shown as a warning. Any other error text goes to the error handler,
    // whether the panel closed or not.
    if (r.kind == CycleErrorKind::Refused)
        korv::showMessage(this, r.error, korv::appTitle(), QMessageBox::Warning);
    else if (!r.error.isEmpty())
        korv::handleError(r.error);
}

// ---- Menu handlers ----------------------------------------------------------

void TEditForm::LineAtAngle1Click() { OpenCyclePanel(0); }
// Each menu item opens the cycle at a fixed index, from 0 to 20, one per row of CycleParams.
void TEditForm::GridXY1Click() { OpenCyclePanel(1); }
void TEditForm::GridYX1Click() { OpenCyclePanel(2); }
void TEditForm::OnRectangle1Click() { OpenCyclePanel(3); }
void TEditForm::BoltCircle1Click() { OpenCyclePanel(4); }
void TEditForm::OnCircle1Click() { OpenCyclePanel(5); }
void TEditForm::ODCircle1Click() { OpenCyclePanel(6); }
void TEditForm::IDCircle1Click() { OpenCyclePanel(7); }
void TEditForm::FullSlot1Click() { OpenCyclePanel(8); }
void TEditForm::ContourSlot1Click() { OpenCyclePanel(9); }
void TEditForm::Xdir1Click() { OpenCyclePanel(10); }
void TEditForm::Ydir1Click() { OpenCyclePanel(11); }
void TEditForm::ZigZagXdir1Click() { OpenCyclePanel(12); }
void TEditForm::ZigZagYdir1Click() { OpenCyclePanel(13); }
void TEditForm::SpiralXdir1Click() { OpenCyclePanel(14); }
void TEditForm::SpiralYdir1Click() { OpenCyclePanel(15); }
void TEditForm::Xdir2Click() { OpenCyclePanel(16); }
void TEditForm::Ydir2Click() { OpenCyclePanel(17); }
void TEditForm::OutSide1Click() { OpenCyclePanel(18); }
void TEditForm::InSide1Click() { OpenCyclePanel(19); }
void TEditForm::OutSide2Click() { OpenCyclePanel(20); }
