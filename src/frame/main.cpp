// Entry of the editor program.
#include "frame/EditorTools.h"
#include "frame/Main.h"
#include "platform/application.h"
#include "platform/errorhandler.h"

int main(int argc, char** argv) {
    korv::Application app(argc, argv);
    korv::nameProgram(QStringLiteral("Quillmark"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    korv::registerEditorTools();
    TFrameForm* frame = nullptr;
    // If creating and showing the main window fails inside guarded, the program ends with status 1
    // before the event loop starts.
    if (!korv::guarded([&] {
            frame = new TFrameForm;
            // The main window gets the command-line arguments that follow the program's own name.
            frame->CommandLine = QApplication::arguments().mid(1);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->showMaximized();
            frame->activateWindow();
        }))
        return 1;
    const int rc = app.exec();
    // A nonzero status from the event loop wins; otherwise TFrameForm::ExitStatus becomes the
    // program's exit status.
    return rc != 0 ? rc : TFrameForm::ExitStatus;
}
