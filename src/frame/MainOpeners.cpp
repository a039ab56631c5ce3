// Tool windows opened by the main window.
#include "core/errors.h"
#include "frame/Main.h"
#include "platform/toolhost.h"

int openToolWindow(const char* tool, const korv::ToolRequest& request) {
    const std::optional<int> result = korv::openTool(QString::fromLatin1(tool), request);
    if (!result)
        throw korv::KorvError(QStringLiteral("No opener is registered for the tool %1.").arg(QLatin1String(tool)));
    return *result;
}

// The tool windows come from the opener table of the tool libraries.
void TFrameForm::DownLoad1Click() {
    korv::ToolRequest r;
    r.mode = 1;  // receive
    r.helpContext = 50;
    openToolWindow(korv::tools::Communication, r);
}

void TFrameForm::SpedFeedCalcClick() {
    openToolWindow(korv::tools::SpeedFeed, korv::ToolRequest());
}
