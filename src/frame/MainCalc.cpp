// The calculator, opened from the main window, the editor and numeric fields.
#include "frame/CalcBridge.h"
#include "frame/Edit.h"
#include "frame/Main.h"

void TFrameForm::CalculatorClick() {}

void TEditForm::Calculator1Click() {
    if (FrameForm)
        FrameForm->CalculatorClick();
}

namespace korv {

std::optional<QString> runFieldCalculator(QWidget*) {
    return std::nullopt;
}

}  // namespace korv
