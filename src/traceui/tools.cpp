#include "traceui/tools.h"

#include "platform/dialogs.h"
#include "platform/toolhost.h"
#include "traceui/Unit1.h"

namespace korv {

namespace {

// The Trace of the editor's program, run modally. ToolRequest::mode
// TTrace1::emTraceAndQuit (the command line's /T) starts the run at once. Returns 1
// when the run ended on a program error shown in a box, else 0.
int openTrace(const ToolRequest& request) {
    // The main window comes back however the Trace ends.
    struct MainWindowBack {
        ~MainWindowBack() { toolHost().setMainWindowEnabled(true); }
    } back;
    QPointer<TTrace1> trace = new TTrace1;
    Trace1 = trace;
    struct Free {
        QPointer<TTrace1>& t;
        ~Free() { delete t.data(); }
    } free{trace};
    trace->setProgram(request.editor ? request.editor->lines() : QStringList());
    if (request.mode == TTrace1::emTraceAndQuit)
        trace->Tag = TTrace1::emTraceAndQuit;
    dialogs().execModal(trace);
    return trace && trace->RunFailed ? 1 : 0;
}

}  // namespace

void registerTraceTools() {
    registerToolOpener(QString::fromLatin1(tools::Trace), openTrace);
}

}  // namespace korv
