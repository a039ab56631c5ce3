// Program transformations, speed keys and the G-code help switch of the editor
// window.
#include "frame/Edit.h"

#include "core/numfield.h"
#include "core/speedkeys.h"
#include "core/transform.h"
#include "frame/InsertForm.h"
#include "frame/Main.h"
#include "frame/ShortKey.h"
#include "frame/Transformation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>

using namespace korv;

// ---- Transformations ------------------------------------------------------------

namespace {

void openTransform(int tag, int helpContext, const QString& caption, const QString& prompt, bool x, bool y,
                   bool angle) {
    Transf = new TTransf();
    Transf->setupDialog(tag, helpContext, caption, prompt, x, y, angle);
    if (FrameForm)
        FrameForm->setEnabled(false);
    Transf->show();
    // The window takes the keys at once: the main window is disabled, and a window
    // manager does not always activate a newly shown tool window.
    Transf->activateWindow();
}

}  // namespace

void TEditForm::MirrorX1Click() {
    openTransform(xfMirrorX, 58, QStringLiteral("MIRROR AROUND Y"), QStringLiteral("INPUT: X Value for Mirror Axis"),
                  true, false, false);
}

void TEditForm::MirrorY1Click() {
    openTransform(xfMirrorY, 59, QStringLiteral("MIRROR AROUND X"), QStringLiteral("INPUT: Y Value for Mirror Axis"),
                  false, true, false);
}

void TEditForm::Rotate1Click() {
    openTransform(xfRotate, 56, QStringLiteral("ROTATION AROUND POINT"),
                  QStringLiteral("INPUT:Center of Rotation and Angle"), true, true, true);
}

void TEditForm::Transfer1Click() {
    openTransform(xfMove, 57, QStringLiteral("DISTANCE MOVE"), QStringLiteral("INPUT:X and Y Distance"), true, true,
                  false);
}

void TEditForm::ReNumber1Click() {
    openTransform(xfRenumber, 0, QStringLiteral("RENUMBER"), QStringLiteral("INPUT:START Number and STEP"), true,
                  true, false);
    Transf->Label1->setText(QStringLiteral(" START # "));
    Transf->XValue->setText(QStringLiteral("10"));
    Transf->Label2->setText(QStringLiteral(" STEP "));
    Transf->YValue->setText(QStringLiteral("10"));
}

void TEditForm::RemoveLineNumbers1Click() {
    auto* t = new TTransf();
    t->Tag = xfRemoveNumbers;
    t->setWindowTitle(QStringLiteral("REMOVE LINES NUMBERS"));
    if (FrameForm)
        FrameForm->setEnabled(false);
    t->BitBtn1->hide();
    t->BitBtn2->hide();
    t->show();
    if (t->BitBtn1Click()) {
        t->hide();
        if (FrameForm)
            FrameForm->setEnabled(true);
    }
    delete t;
}

void TEditForm::Reverse1Click() {
    // The start point before the selection's lower end.
    QString x, mode, y;
    GetStartPoint(x, mode, y);
    auto* t = new TTransf();
    t->Tag = xfReverse;
    t->StartX = x.isEmpty() ? QStringLiteral("0") : x;
    t->StartY = y.isEmpty() ? QStringLiteral("0") : y;
    t->StartMode = mode.isEmpty() ? QStringLiteral("90") : mode;
    if (FrameForm)
        FrameForm->setEnabled(false);
    if (t->BitBtn1Click() && FrameForm)
        FrameForm->setEnabled(true);
    delete t;
}

// ---- Speed keys -----------------------------------------------------------------

namespace {

// The header of a key for the current set; a set list whose first line is no
// number is reset first.
QString keyHeader(int key) {
    if (!FrameForm)
        return SpeedKeyHeader(QString(), key);
    RepairSetList(FrameForm->Settings.GCodeList);
    return SpeedKeyHeader(CurrentSetName(FrameForm->Settings.GCodeList), key);
}

}  // namespace

void TEditForm::Macros1Click() {
    if (!FrameForm)
        return;
    const QStringList store = memoLines(FrameForm->Settings.MacroTXT);
    for (int key = 2; key <= 7; ++key) {
        const bool defined = FindSectionLine(store, keyHeader(key)) >= 0;
        for (const QString& name : {QStringLiteral("F%1").arg(key) + QLatin1Char('1'), QStringLiteral("F%1").arg(key) + QLatin1Char('2')})
            if (QAction* a = menuItem(name)) {
                a->setCheckable(true);
                a->setChecked(defined);
            }
    }
}

void TEditForm::defineSpeedKey(int key) {
    const QString header = keyHeader(key);
    KeySetUp = new TKeySetUp();
    KeySetUp->SectionHeader = header;
    KeySetUp->setWindowTitle(header.mid(1, header.size() - 2));
    KeySetUp->show();
    // Typing goes into the key's body, not into the program behind it.
    KeySetUp->activateWindow();
}

void TEditForm::insertSpeedKey(int key) {
    MacroSection = keyHeader(key);
    ExpandSpeedKey();
}

void TEditForm::F21Click() { defineSpeedKey(2); }
void TEditForm::F31Click() { defineSpeedKey(3); }
void TEditForm::F41Click() { defineSpeedKey(4); }
void TEditForm::F51Click() { defineSpeedKey(5); }
void TEditForm::F61Click() { defineSpeedKey(6); }
void TEditForm::F71Click() { defineSpeedKey(7); }
void TEditForm::F22Click() { insertSpeedKey(2); }
void TEditForm::F32Click() { insertSpeedKey(3); }
void TEditForm::F42Click() { insertSpeedKey(4); }
void TEditForm::F52Click() { insertSpeedKey(5); }
void TEditForm::F62Click() { insertSpeedKey(6); }
void TEditForm::F72Click() { insertSpeedKey(7); }

void TEditForm::ExpandSpeedKey() {
    if (!FrameForm)
        return;
    const QStringList body = SpeedKeyBody(memoLines(FrameForm->Settings.MacroTXT), MacroSection);
    for (const QString& stored : body) {
        const QString line =
            ExpandFields(stored, [this](const QString& soFar) { return PromptFieldValue(this, soFar); });
        if (TEditForm* target = ActiveEditor())
            target->insertAtCaret(line + QStringLiteral("\r\n"));
    }
}

// ---- G-code help ----------------------------------------------------------------

void TEditForm::ShowGCodeHelp1Click() {
    if (!FrameForm)
        return;
    QAction* item = menuItem(QStringLiteral("ShowGCodeHelp1"));
    if (!item) {
        FrameForm->Settings.ShowGCodeHlp = !FrameForm->Settings.ShowGCodeHlp;
        return;
    }
    // A click on the checkable item has toggled it already.
    if (sender() != item)
        item->toggle();
    FrameForm->Settings.ShowGCodeHlp = item->isChecked();
}
