// Trace drawing speed: a program of 1,000,000 moves (a spiral of cuts with a rapid
// move every 1000 blocks) is run into the display list, then the whole list is
// painted into the view's image at View All and zoomed in ten times, in the
// window's design size and in a full-HD size. Each figure is the mean of 5 redraws
// (clear, axes, every segment).
#include "core/settings.h"
#include "traceui/Unit1.h"
#include "trace/viewmath.h"

#include <QApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double meanRedraw(TTrace1& t, int runs) {
    t.FormPaint();  // warm
    const auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        t.FormPaint();
    return seconds(a, std::chrono::steady_clock::now()) / runs;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int blocks = argc > 1 ? std::atoi(argv[1]) : 1000000;

    QStringList program;
    program.reserve(blocks);
    program << QStringLiteral("G17G90G1X0Y0Z0F2000");
    for (int i = 1; i < blocks; ++i) {
        // A spiral out to radius 50, 0.02 radians a move.
        const double r = 1.0 + 49.0 * i / blocks;
        const double a = 0.02 * i;
        char line[64];
        std::snprintf(line, sizeof line, "%sX%.3fY%.3f", i % 1000 == 0 ? "G0" : "G1", r * std::cos(a),
                      r * std::sin(a));
        program << QString::fromLatin1(line);
        if (i % 1000 == 0)
            program.last() += QStringLiteral("\nG1");  // back to cutting after the rapid
    }
    program = program.join('\n').split('\n');

    TTrace1 trace;
    trace.setProgram(program);
    trace.resize(716, 519);
    trace.show();
    QCoreApplication::processEvents();

    auto t0 = std::chrono::steady_clock::now();
    trace.Engine.RunAllBlocks();
    auto t1 = std::chrono::steady_clock::now();
    const int segments = trace.Engine.DisplayList.count();
    std::printf("program lines:             %lld\n", static_cast<long long>(program.size()));
    std::printf("segments:                  %d\n", segments);
    std::printf("run (FastTrace + drawing): %.3f s\n", seconds(t0, t1));

    for (const QSize size : {QSize(716, 519), QSize(1920, 1080)}) {
        trace.resize(size);
        QCoreApplication::processEvents();
        const QRect r = trace.drawRect();
        std::printf("\nwindow %dx%d, drawing %dx%d pixels\n", size.width(), size.height(), r.width(), r.height());

        t0 = std::chrono::steady_clock::now();
        trace.ViewAllBtnClick();
        t1 = std::chrono::steady_clock::now();
        std::printf("  View All (read program + redraw): %.3f s\n", seconds(t0, t1));
        const double all = meanRedraw(trace, 5);
        std::printf("  redraw at View All:               %.3f s\n", all);

        // Ten times closer, around the centre of the View All view.
        korv::TraceView v = trace.view();
        const double aspect = trace.aspect();
        const double cx = double(v.cornerX) + double(v.size) / 2, cy = double(v.cornerY) + double(v.size) * aspect / 2;
        v.size = v.size / 10;
        v.cornerX = cx - double(v.size) / 2;
        v.cornerY = cy - double(v.size) * aspect / 2;
        korv::storeCornerAndSize(trace.settings().ViewIni, v, QStringLiteral("0.0###"));
        const double zoomed = meanRedraw(trace, 5);
        std::printf("  redraw at 10x zoom:               %.3f s\n", zoomed);
    }
    return 0;
}
