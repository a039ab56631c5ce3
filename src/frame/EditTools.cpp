// Program transformations and speed keys of the editor window.
#include "frame/Edit.h"

void TEditForm::ReNumber1Click() {}
void TEditForm::RemoveLineNumbers1Click() {}
void TEditForm::MirrorX1Click() {}
void TEditForm::MirrorY1Click() {}
void TEditForm::Rotate1Click() {}
void TEditForm::Reverse1Click() {}
void TEditForm::Transfer1Click() {}
void TEditForm::Macros1Click() {}
void TEditForm::ShowGCodeHelp1Click() {}
