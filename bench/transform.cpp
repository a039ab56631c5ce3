// Program transformations on a program of 1,000,000 lines: the rules alone, and
// the whole command on an editor window (copy out, rewrite, put back).
#include "core/transform.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "frame/Transformation.h"
#include "platform/application.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("KORVANE_REGISTRY", (tmp.path() + "/registry.json").toLocal8Bit());
    korv::Application app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;

    QStringList program;
    program.reserve(lines);
    for (int i = 0; i < lines; ++i)
        program << (i % 10 == 9 ? QStringLiteral("G2X%1.5Y%2.25I2.J0F300").arg(i % 1000).arg(i % 7)
                                : QStringLiteral("N%1G01X%2.125Y%3.5").arg(i).arg(i % 1000).arg(i % 13));

    auto rule = [&](const char* name, auto run) {
        QStringList copy = program;
        korv::ProgramTransform t;
        const auto t0 = std::chrono::steady_clock::now();
        run(t, copy);
        std::printf("rule %-16s %.3f s\n", name, since(t0));
    };
    rule("mirror X", [](auto& t, auto& l) { t.RunGeometric(l, korv::xfMirrorX, 10, 0, 0); });
    rule("rotate", [](auto& t, auto& l) { t.RunGeometric(l, korv::xfRotate, 5, 5, 30); });
    rule("renumber", [](auto& t, auto& l) { t.RunNumbers(l, korv::xfRenumber, 10, 10); });
    rule("reverse", [](auto& t, auto& l) { t.RunReverse(l, 0, 0); });

    TFrameForm frame;
    TEditForm* editor = frame.createEditor();
    editor->setProgramText(program.join(QStringLiteral("\r\n")));
    {
        auto t0 = std::chrono::steady_clock::now();
        const QString text = editor->programText();
        std::printf("editor programText    %.3f s\n", since(t0));
        t0 = std::chrono::steady_clock::now();
        editor->setProgramText(text);
        std::printf("editor setProgramText %.3f s\n", since(t0));
    }
    auto window = [&](const char* name, void (TEditForm::*launcher)(), const char* x, const char* y, const char* a) {
        (editor->*launcher)();
        Transf->XValue->setText(QString::fromLatin1(x));
        Transf->YValue->setText(QString::fromLatin1(y));
        Transf->Angle->setText(QString::fromLatin1(a));
        const auto t0 = std::chrono::steady_clock::now();
        Transf->BitBtn1Click();
        std::printf("window %-14s %.3f s\n", name, since(t0));
    };
    window("rotate", &TEditForm::Rotate1Click, "5", "5", "30");
    window("renumber", &TEditForm::ReNumber1Click, "10", "10", "");
    {
        const auto t0 = std::chrono::steady_clock::now();
        editor->RemoveLineNumbers1Click();
        std::printf("window %-14s %.3f s\n", "remove numbers", since(t0));
    }
    {
        editor->setSelection(0, editor->programText().size());
        const auto t0 = std::chrono::steady_clock::now();
        editor->Reverse1Click();
        std::printf("window %-14s %.3f s\n", "reverse", since(t0));
    }
    std::printf("lines: %d, editor lines after: %d\n", lines, editor->lineCount());
    editor->Editor->document()->setModified(false);
    frame.CloseAllEditors();
    return 0;
}
