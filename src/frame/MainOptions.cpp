// Options and About, opened from the main window and the editor.
#include "frame/AboutBox.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "frame/Prefer.h"
#include "platform/dialogs.h"

#include <memory>

void TFrameForm::Options1Click() {
    // Created for each opening, run modally and freed when closed.
    auto dlg = std::make_unique<TOption>(this);
    Option = dlg.get();
    korv::dialogs().execModal(dlg.get());
}

void TFrameForm::About1Click() {
    korv::runAboutBox(this);
}

void TEditForm::OptionsClick() {
    if (FrameForm)
        FrameForm->Options1Click();
}

void TEditForm::About1Click() {
    korv::runAboutBox(FrameForm ? static_cast<QWidget*>(FrameForm) : this);
}
