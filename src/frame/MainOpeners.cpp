// Tool windows opened by the main window.
#include "frame/Main.h"
#include "platform/dialogs.h"
#include "platform/toolhost.h"

// Tools of other subsystems that this build does not have yet.
static void notAvailable(QWidget* parent, const QString& what) {
    korv::showMessage(parent, QStringLiteral("%1 is not available in this version.").arg(what),
                      QStringLiteral("Quillmark"));
}

// The tool windows come from the opener table of the tool libraries.
void TFrameForm::DownLoad1Click() {
    korv::ToolRequest r;
    r.mode = 1;  // receive
    r.helpContext = 50;
    if (!korv::openTool(QString::fromLatin1(korv::tools::Communication), r))
        notAvailable(this, QStringLiteral("The Communication window"));
}

void TFrameForm::SpedFeedCalcClick() {
    if (!korv::openTool(QString::fromLatin1(korv::tools::SpeedFeed), korv::ToolRequest()))
        notAvailable(this, QStringLiteral("The Speed Feed Calculator"));
}

