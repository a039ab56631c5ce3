// The editor window's Trace command.
#include "frame/Edit.h"

void TEditForm::TraceClick() {}
