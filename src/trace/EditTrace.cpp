// The editor window's Trace command.
#include "frame/Edit.h"
#include "frame/Main.h"
#include "platform/dialogs.h"
#include "trace/Unit1.h"

void TEditForm::TraceClick() {
    // The main window comes back however the Trace ends.
    struct MainWindowBack {
        ~MainWindowBack() {
            if (FrameForm)
                FrameForm->setEnabled(true);
        }
    } back;
    QPointer<TTrace1> trace = new TTrace1;
    Trace1 = trace;
    struct Free {
        QPointer<TTrace1>& t;
        ~Free() { delete t.data(); }
    } free{trace};
    trace->setProgram(lines());
    if (Tag == emTraceAndQuit)
        trace->Tag = TTrace1::emTraceAndQuit;
    korv::dialogs().execModal(trace);
}
