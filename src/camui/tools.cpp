#include "camui/tools.h"

#include "camui/ContourMill.h"
#include "camui/EngrUnit.h"
#include "platform/toolhost.h"

namespace korv {

void registerCamTools() {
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
