// The calculator, opened from the main window, the editor and numeric fields.
#include "calc/Calc.h"
#include "frame/CalcBridge.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "platform/dialogs.h"

namespace {

// Each opening is a new window; it is freed once its modal run is over.
std::optional<QString> runCalculator(QWidget* parent, int tag) {
    auto* form = new tallivo::TForm1(parent);
    tallivo::Form1 = form;
    form->Tag = tag;
    korv::dialogs().execModal(form);
    std::optional<QString> result;
    if (form->HandedBack)
        result = form->CalcResult;
    form->deleteLater();
    return result;
}

}  // namespace

void TFrameForm::CalculatorClick() {
    runCalculator(this, tallivo::cmStandAlone);
}

void TEditForm::Calculator1Click() {
    if (FrameForm)
        FrameForm->CalculatorClick();
}

namespace korv {

std::optional<QString> runFieldCalculator(QWidget* parent) {
    return runCalculator(parent ? parent->window() : FrameForm, tallivo::cmFieldEntry);
}

}  // namespace korv
