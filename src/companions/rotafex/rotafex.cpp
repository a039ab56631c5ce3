/*
 * Names the program, then creates and shows the calculator window; a throw from create is shown in
 * a box and not passed on.
 */
#include "companions/rotafex/rotafex.h"

#include "core/errors.h"
#include "platform/application.h"
#include "platform/errorhandler.h"

namespace korv::rotafex {

TSpeedMain* start() {
    nameProgram(QStringLiteral("Rotafex"));
    TSpeedMain* w = nullptr;
    try {
        w = TSpeedMain::create(nullptr);
    } catch (const std::exception& e) {
        showExceptionBox(messageOf(e));
        return nullptr;
    }
    // Closing the window frees it and, as a quit-on-close window, lets the event loop end.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setAttribute(Qt::WA_QuitOnClose);
    w->show();
    return w;
}

}  // namespace korv::rotafex
