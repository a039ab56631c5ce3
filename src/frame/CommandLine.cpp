// The command line of the editor program, handled at the first activation.
#include "frame/Main.h"

void TFrameForm::ProcessCommandLine() {}
