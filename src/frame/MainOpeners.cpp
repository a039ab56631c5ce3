// Tool windows opened by the main window.
#include "frame/Main.h"
#include "platform/dialogs.h"

// Tools of other subsystems that this build does not have yet.
static void notAvailable(QWidget* parent, const QString& what) {
    korv::showMessage(parent, QStringLiteral("%1 is not available in this version.").arg(what),
                      QStringLiteral("Quillmark"));
}

void TFrameForm::DownLoad1Click() {
    notAvailable(this, QStringLiteral("The Communication window"));
}

void TFrameForm::SpedFeedCalcClick() {
    notAvailable(this, QStringLiteral("The Speed Feed Calculator"));
}

