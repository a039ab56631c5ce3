// Entry of the editor program.
#include "camui/tools.h"
#include "commui/tools.h"
#include "frame/Main.h"
#include "platform/application.h"
#include "platform/errorhandler.h"
#include "pointsui/tools.h"
#include "speedfeedui/tools.h"
#include "traceui/tools.h"

int main(int argc, char** argv) {
    korv::Application app(argc, argv);
    korv::nameProgram(QStringLiteral("Quillmark"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    korv::registerTraceTools();
    korv::registerPointsTools();
    korv::registerCamTools();
    korv::registerCommTools();
    korv::registerSpeedFeedTools();
    TFrameForm* frame = nullptr;
    if (!korv::guarded([&] {
            frame = new TFrameForm;
            frame->CommandLine = QApplication::arguments().mid(1);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->showMaximized();
            frame->activateWindow();
        }))
        return 1;
    const int rc = app.exec();
    return rc != 0 ? rc : TFrameForm::ExitStatus;
}
