// Entry of the editor program.
#include "frame/Main.h"
#include "platform/application.h"
#include "platform/errorhandler.h"

#include <QTimer>

int main(int argc, char** argv) {
    korv::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmark"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    TFrameForm* frame = nullptr;
    if (!korv::guarded([&] {
            frame = new TFrameForm;
            frame->CommandLine = QApplication::arguments().mid(1);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->showMaximized();
            frame->activateWindow();
        }))
        return 1;
    // A desktop may show the new window without activating it (focus-stealing
    // prevention, a start from a script): the command line is then handled all the
    // same, as at a first activation.
    QTimer::singleShot(500, frame, [frame] {
        if (!frame->Settings.FirstActivationDone) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(frame, &activate);
        }
    });
    const int rc = app.exec();
    return rc != 0 ? rc : TFrameForm::ExitStatus;
}
