#include "camui/tools.h"

#include "camui/DxfOpen.h"
#include "platform/toolhost.h"

namespace korv {

namespace {

// F9 "DXF File" (mode 0) and F8 "Transfer To DXF Window" (mode 1 with the start
// point): one window, made when there is none; a window on the screen is only
// brought to the front.
int openDxfDrawing(const ToolRequest& r) {
    if (!DXFForm)
        DXFForm = new TDXFForm(toolHost().mainWindow());
    TDXFForm* f = DXFForm;
    f->Tag = r.mode;
    if (r.mode == TDXFForm::dmFromSelection) {
        f->StartX = r.startX;
        f->StartY = r.startY;
        f->StartMode = r.startMode;
    }
    f->showTool();
    return 0;
}

}  // namespace

void registerCamTools() {
    registerToolOpener(tools::DxfDrawing, openDxfDrawing);
}

}  // namespace korv
