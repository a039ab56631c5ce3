// Program transformations on a program of 1,000,000 lines: the rules alone in
// every mode, then the whole command on an editor window (copy out, rewrite, put
// back) against opening the same program from its file: time and peak memory.
// Goals: each rule at most 1 s per million lines, replacing the editor text no
// slower than opening it, and the peak memory of a transformation at most 1.5
// times that of opening the program.
#include "core/transform.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "frame/Transformation.h"
#include "platform/application.h"

#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Processor time of the process: on a busy machine the wall time includes waiting.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The process's peak resident memory in MB since the last resetPeak().
double peakMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("KORVANE_REGISTRY", (tmp.path() + "/registry.json").toLocal8Bit());
    korv::Application app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const double millions = lines / 1e6;

    QByteArray bytes;
    {
        QStringList program;
        program.reserve(lines);
        for (int i = 0; i < lines; ++i)
            program << (i % 10 == 9 ? QStringLiteral("G2X%1.5Y%2.25I2.J0F300").arg(i % 1000).arg(i % 7)
                                    : QStringLiteral("N%1G01X%2.125Y%3.5").arg(i).arg(i % 1000).arg(i % 13));

        // Each rule runs twice: the first run also pays for the fresh memory it
        // takes (page faults, heavy on a virtual machine), the second is the rule
        // in a heap that has been in use, as the editor's is. The modes with
        // values run over the whole text as the window runs them; reverse order
        // over the lines.
        const QString text = program.join(QStringLiteral("\r\n"));
        auto rule = [&](const char* name, auto run) {
            double s[2], c[2];
            for (int k = 0; k < 2; ++k) {
                QStringList copy = program;
                korv::ProgramTransform t;
                const auto t0 = std::chrono::steady_clock::now();
                const double c0 = cpuSeconds();
                run(t, copy);
                s[k] = since(t0);
                c[k] = cpuSeconds() - c0;
            }
            std::printf("rule %-16s %6.3f s per million lines (cpu %6.3f s; first run %6.3f s)\n", name,
                        s[1] / millions, c[1] / millions, s[0] / millions);
        };
        using korv::ProgramTransform;
        rule("mirror X", [&](ProgramTransform& t, auto&) { t.RunGeometricText(text, korv::xfMirrorX, 10, 0, 0); });
        rule("mirror Y", [&](ProgramTransform& t, auto&) { t.RunGeometricText(text, korv::xfMirrorY, 0, 10, 0); });
        rule("rotate", [&](ProgramTransform& t, auto&) { t.RunGeometricText(text, korv::xfRotate, 5, 5, 30); });
        rule("move", [&](ProgramTransform& t, auto&) { t.RunGeometricText(text, korv::xfMove, 5, 5, 0); });
        rule("renumber", [&](ProgramTransform& t, auto&) { t.RunNumbersText(text, korv::xfRenumber, 10, 10); });
        rule("remove numbers",
             [&](ProgramTransform& t, auto&) { t.RunNumbersText(text, korv::xfRemoveNumbers, 10, 10); });
        rule("reverse", [](ProgramTransform& t, QStringList& l) { t.RunReverse(l, 0, 0); });
        bytes = program.join(QStringLiteral("\r\n")).toLatin1();
    }

    const QString path = tmp.path() + "/big.prg";
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    bytes = QByteArray();

    TFrameForm frame;
    resetPeak();
    const double before = peakMB();
    auto t0 = std::chrono::steady_clock::now();
    frame.OpenInNewEditor(path);
    app.processEvents();
    const double openSeconds = since(t0);
    const double openPeak = peakMB();
    std::printf("open from the file       %6.3f s  peak %6.0f MB (%.0f MB before)\n", openSeconds, openPeak, before);
    TEditForm* editor = frame.ActiveEditor();
    {
        t0 = std::chrono::steady_clock::now();
        const QString text = editor->programText();
        std::printf("editor programText       %6.3f s\n", since(t0));
        resetPeak();
        t0 = std::chrono::steady_clock::now();
        editor->setProgramText(text);
        app.processEvents();
        const double s = since(t0);
        std::printf("editor setProgramText    %6.3f s  %.2f x open, peak %6.0f MB\n", s, s / openSeconds, peakMB());
    }
    auto report = [&](const char* name, double s) {
        const double peak = peakMB();
        std::printf("window %-17s %6.3f s  peak %6.0f MB  %.2f x open\n", name, s, peak, peak / openPeak);
    };
    auto window = [&](const char* name, void (TEditForm::*launcher)(), const char* x, const char* y, const char* a) {
        (editor->*launcher)();
        Transf->XValue->setText(QString::fromLatin1(x));
        Transf->YValue->setText(QString::fromLatin1(y));
        Transf->Angle->setText(QString::fromLatin1(a));
        resetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        Transf->BitBtn1Click();
        app.processEvents();
        report(name, since(t0));
    };
    window("mirror X", &TEditForm::MirrorX1Click, "10", "", "");
    window("rotate", &TEditForm::Rotate1Click, "5", "5", "30");
    window("move", &TEditForm::Transfer1Click, "5", "5", "");
    window("renumber", &TEditForm::ReNumber1Click, "10", "10", "");
    {
        resetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        editor->RemoveLineNumbers1Click();
        app.processEvents();
        report("remove numbers", since(t0));
    }
    {
        editor->setSelection(0, editor->programText().size());
        resetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        editor->Reverse1Click();
        app.processEvents();
        report("reverse", since(t0));
    }
    std::printf("lines: %d, editor lines after: %d\n", lines, editor->lineCount());
    editor->Editor->document()->setModified(false);
    frame.CloseAllEditors();
    return 0;
}
