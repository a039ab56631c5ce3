// Options and About, opened from the main window and the editor.
#include "frame/Edit.h"
#include "frame/Main.h"

void TFrameForm::Options1Click() {}

void TFrameForm::About1Click() {}

void TEditForm::OptionsClick() {}

void TEditForm::About1Click() {}
