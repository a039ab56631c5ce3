// The cycle panel of the editor window.
#include "frame/Edit.h"

void TEditForm::LineAtAngle1Click() {}
void TEditForm::GridXY1Click() {}
void TEditForm::GridYX1Click() {}
void TEditForm::OnRectangle1Click() {}
void TEditForm::BoltCircle1Click() {}
void TEditForm::OnCircle1Click() {}
void TEditForm::ODCircle1Click() {}
void TEditForm::IDCircle1Click() {}
void TEditForm::FullSlot1Click() {}
void TEditForm::ContourSlot1Click() {}
void TEditForm::Xdir1Click() {}
void TEditForm::Ydir1Click() {}
void TEditForm::ZigZagXdir1Click() {}
void TEditForm::ZigZagYdir1Click() {}
void TEditForm::SpiralXdir1Click() {}
void TEditForm::SpiralYdir1Click() {}
void TEditForm::Xdir2Click() {}
void TEditForm::Ydir2Click() {}
void TEditForm::OutSide1Click() {}
void TEditForm::InSide2Click() {}
void TEditForm::OutSide2Click() {}
