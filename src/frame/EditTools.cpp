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
// The windows and runs live with the window (frame/Transformation.h) and work on
// the active editor through the tool host.

void TEditForm::MirrorX1Click() {
    openTransform(xfMirrorX);
}

void TEditForm::MirrorY1Click() {
    openTransform(xfMirrorY);
}

void TEditForm::Rotate1Click() {
    openTransform(xfRotate);
}

void TEditForm::Transfer1Click() {
    openTransform(xfMove);
}

void TEditForm::ReNumber1Click() {
    openTransform(xfRenumber);
}

void TEditForm::RemoveLineNumbers1Click() {
    removeLineNumbers();
}

void TEditForm::Reverse1Click() {
    // The start point before the selection's lower end.
    reverseOrder(startPoint());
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
