#include "commui/tools.h"

#include "commui/Filetransfer.h"
#include "platform/dialogs.h"
#include "platform/toolhost.h"

#include <QPointer>

#include <cstdio>
#include <memory>

namespace korv {

namespace {

// The editor window's mark of a command-line send (/S).
constexpr int kSendAndQuit = 300;

// Why a command-line send did not get the whole program out.
QString notSentReason(const TComm& w) {
    if (!w.portFailure().isEmpty())
        return QStringLiteral("NO PORT OPEN: ") + w.portFailure();
    if (!w.sendFailure().isEmpty())
        return w.sendFailure();
    return QStringLiteral("the Communication window was closed before the whole program went out");
}

// The Communication window: mode 0 sends the request editor's lines, mode 1
// receives. The main window stays disabled while it is open. Opened from a
// command-line send it runs modally, and the result says whether the whole
// program went out (0) or not (1).
int openCommunication(const ToolRequest& r) {
    auto* w = new TComm;  // a window of its own: disabling the main window must not disable it
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Tag = r.mode == TComm::ctReceive ? TComm::ctReceive : TComm::ctSend;
    w->HelpContext = r.helpContext;
    if (w->Tag == TComm::ctSend && r.editor)
        w->setBufferLines(r.editor->lines());
    if (w->Tag == TComm::ctSend && r.editor && r.editor->commandLineTag() == kSendAndQuit) {
        QPointer<TComm> guard(w);
        // Kept by the connection too: the window may finish after this returns.
        struct Outcome {
            bool sent = false;
            QString why;
        };
        const auto outcome = std::make_shared<Outcome>();
        const auto look = [outcome, guard] {
            if (guard) {
                outcome->sent = guard->sendCompleted();
                outcome->why = notSentReason(*guard);
            }
        };
        QObject::connect(w, &QDialog::finished, w, look);
        dialogs().execModal(w);
        if (guard) {
            look();
            guard->close();
        }
        const bool sent = outcome->sent;
        if (!sent) {
            const QString file = r.editor->fileName();
            std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("%1: not sent: %2").arg(file, outcome->why)));
        }
        toolHost().setMainWindowEnabled(false);
        return sent ? 0 : 1;
    }
    w->show();
    toolHost().setMainWindowEnabled(false);
    return 0;
}

}  // namespace

void registerCommTools() {
    registerToolOpener(QString::fromLatin1(tools::Communication), openCommunication);
}

}  // namespace korv
