// Opening a program of 1,000,000 lines (about 20 MB) in an editor window, against
// the floor of the text component: QTextDocument::setPlainText on the same text.
// Also the per-line commands on that program: status bar, find, Remove Empty
// Lines. Prints the figures; it is not a test.
#include "frame/Edit.h"
#include "frame/EditFind.h"
#include "frame/Main.h"
#include "platform/application.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

namespace {

// Builds the program as CRLF text, one "G1 X.. Y.. F250" move per line, with X and Y split into
// whole and hundredths parts; for i = 9, x = 9 and y = 63, which gives "G1 X0.9 Y0.63 F250".
QByteArray makeProgram(int lines) {
    QByteArray out;
    // 22 bytes per line is the reserve estimate for a typical move line.
    out.reserve(qsizetype(lines) * 22);
    for (int i = 0; i < lines; ++i) {
        const int x = i % 20000, y = (i * 7) % 15000;
        out += "G1 X" + QByteArray::number(x / 100) + '.' + QByteArray::number(x % 100) + " Y" +
               QByteArray::number(y / 100) + '.' + QByteArray::number(y % 100) + " F250\r\n";
        if (i % 10 == 9)
            out += "\r\n";  // an empty line every ten
    }
    out += "M30\r\n";
    return out;
}

double ms(QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    qputenv("KORVANE_REGISTRY", (dir.path() + "/registry.json").toLocal8Bit());
    // Creates the empty registry file that KORVANE_REGISTRY names before the Application is
    // constructed.
    QFile reg(dir.path() + "/registry.json");
    reg.open(QIODevice::WriteOnly);
    reg.close();
    korv::Application app(argc, argv);

    const int kLines = 1000000;
    // Asking for kLines * 10 / 11 program lines makes the total come out at kLines: 909,090 G1
    // lines, plus 90,909 empty lines (one after every tenth) and the M30 line, gives 1,000,000.
    const QByteArray bytes = makeProgram(kLines * 10 / 11);
    const QString path = dir.path() + "/big.prg";
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Every line, the empty ones included, ends in CRLF, so counting '\n' gives the number of
    // lines.
    const int lineCount = int(bytes.count('\n'));
    std::printf("program: %d lines, %.1f MB\n", lineCount, bytes.size() / 1e6);

    TFrameForm frame;
    frame.resize(1200, 800);
    frame.show();
    // Lets the frame's first layout and paint finish so they are not counted in the timings below.
    app.processEvents();

    QElapsedTimer t;
    t.start();
    {
        // The floor document sits in its own scope, so its destruction is also inside floorMs.
        QTextDocument floorDoc;
        floorDoc.setPlainText(QString::fromLatin1(bytes));
    }
    const double floorMs = ms(t);

    t.restart();
    frame.OpenInNewEditor(path);
    TEditForm* ed = frame.ActiveEditor();
    // Moving to the end and then processing events makes the figure include laying out the text
    // down to the last line.
    ed->Editor->moveCursor(QTextCursor::End);
    ed->Editor->ensureCursorVisible();
    app.processEvents();
    const double openMs = ms(t);
    std::printf("QTextDocument::setPlainText (floor): %8.0f ms\n", floorMs);
    std::printf("open in an editor window, last line : %8.0f ms  (%.2f x floor)\n", openMs, openMs / floorMs);

    t.restart();
    for (int i = 0; i < 1000; ++i) {
        // The line index steps back 997 lines at a time, from the last line (i = 0) to lineCount -
        // 1 - 996003 (i = 999), so the caret jumps across the whole file.
        ed->setCaretPos(ed->lineStart(lineCount - 1 - i * 997));
    }
    std::printf("caret move + status bar, 1000 times : %8.1f ms\n", ms(t));

    ed->setCaretPos(ed->lineStart(lineCount - 2));
    t.restart();
    for (int i = 0; i < 1000; ++i)
        ed->UpdateStatusBar();
    std::printf("status bar at the last line, 1000x  : %8.1f ms\n", ms(t));

    t.restart();
    const QString text = ed->programText();
    std::printf("programText (%lld chars)           : %8.0f ms\n", (long long)text.size(), ms(t));

    // With the caret at the top, the search for M30 has to pass every line before reaching the
    // last one.
    ed->setCaretPos(0);
    ed->Find1Click();
    ed->FindDialog1->setFindText("M30");
    t.restart();
    ed->FindDialog1Find();
    std::printf("find the last line from the top      : %8.0f ms (found at %d)\n", ms(t), ed->selStart());
    ed->FindDialog1->hide();

    ed->Replace1Click();
    ed->ReplaceDialog1->setFindText("F250");
    ed->ReplaceDialog1->setReplaceText("F2500");
    t.restart();
    ed->ReplaceDialog1->ReplaceAllButton->click();
    std::printf("Replace All on every line            : %8.0f ms\n", ms(t));
    ed->ReplaceDialog1->hide();

    t.restart();
    ed->RemoveEmptyLines1Click();
    std::printf("Remove Empty Lines                   : %8.0f ms (%d lines left)\n", ms(t), ed->lineCount());

    // Saved as plain text through the checked writer (temporary file, fsync, rename).
    t.restart();
    // FileName picks the save target; the second save, to a .rtf name, writes the same text as
    // RTF.
    ed->FileName = dir.path() + "/saved.prg";
    ed->Save1Click();
    std::printf("save as plain text (%.1f MB)         : %8.0f ms\n", QFileInfo(ed->FileName).size() / 1e6, ms(t));

    // The same program as RTF: written, then opened again (read in the background).
    const QString rtfPath = dir.path() + "/big.rtf";
    t.restart();
    ed->FileName = rtfPath;
    ed->Save1Click();
    std::printf("save as RTF (%.1f MB)               : %8.0f ms\n", QFileInfo(rtfPath).size() / 1e6, ms(t));
    t.restart();
    frame.OpenInNewEditor(rtfPath);
    std::printf("open the RTF file                    : %8.0f ms (%d lines)\n", ms(t),
                frame.ActiveEditor()->lineCount());
    // Both documents are marked unmodified, so neither editor holds unsaved changes when its
    // window closes.
    frame.ActiveEditor()->Editor->document()->setModified(false);

    ed->Editor->document()->setModified(false);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ed->parentWidget()))
        sub->close();
    return 0;
}
