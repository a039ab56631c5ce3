#include "speedfeedui/tools.h"

#include "platform/dialogs.h"
#include "platform/errorhandler.h"
#include "platform/help.h"
#include "platform/toolhost.h"
#include "speedfeedui/SpeedCalc.h"

namespace korv {

// "Feed && Speed Calc." of the editor and the main window: a new window for each
// opening, shown modally and freed when it closes.
void registerSpeedFeedTools() {
    registerToolOpener(QString::fromLatin1(tools::SpeedFeed), [](const ToolRequest&) {
        TSpeedMain* w = nullptr;
        try {
            w = TSpeedMain::create(toolHost().mainWindow());
        } catch (const std::exception& e) {
            handleException(e);
            return 0;
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        setHelpContext(w, 117);  // F1 shows it (TSpeedMain::keyPressEvent)
        dialogs().execModal(w);
        return 0;
    });
}

}  // namespace korv
