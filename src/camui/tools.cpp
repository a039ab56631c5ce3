#include "camui/tools.h"

#include "camui/ContourMill.h"
#include "camui/DxfOpen.h"
#include "camui/EngrUnit.h"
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
    // Engraving: a new window on the active editor, shown non-modally; it keeps
    // the main window disabled while it is open.
    registerToolOpener(tools::Engraving, [](const ToolRequest& r) {
        auto* w = new TEngr();
        w->StartX = r.startX;
        w->StartY = r.startY;
        w->StartMode = r.startMode;
        w->show();
        return 0;
    });
    // The rough pocket window: the opening editor's milling and transformation
    // items stay disabled while it is open.
    registerToolOpener(tools::RoughPocket, [](const ToolRequest& r) {
        auto* w = new TPocket();
        w->StartX = r.startX;
        w->StartY = r.startY;
        w->StartMode = r.startMode;
        w->lockEditor(r.editor);
        w->show();
        return 0;
    });
}

}  // namespace korv
