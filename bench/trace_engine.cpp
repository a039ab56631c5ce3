// Backplot engine speed and display-list size: a program of 1,000,000 blocks,
// straight moves with a half-circle arc every tenth block, run as in FastTrace.
#include "trace/TraceEngine.h"

#include <QStringList>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    const int blocks = argc > 1 ? std::atoi(argv[1]) : 1000000;

    QStringList program;
    program.reserve(blocks);
    program << QStringLiteral("G17G90G0X0Y0Z1F1000");
    double x = 0;
    for (int i = 1; i < blocks; ++i) {
        char line[64];
        if (x > 900) {
            std::snprintf(line, sizeof line, "G0X0Y0");
            x = 0;
        } else if (i % 10 == 9) {
            // Half circle of radius 2 to the right, centre given by I and J.
            std::snprintf(line, sizeof line, "G2X%.3fY%.3fI2.J0", x + 4, 0.0);
            x += 4;
        } else {
            std::snprintf(line, sizeof line, "G1X%.3fY%.3f", x + 0.5, (i % 2) ? 1.25 : 0.0);
            x += 0.5;
        }
        program << QString::fromLatin1(line);
    }
    // Straight moves above end at Y 0 or 1.25; put every arc's start on Y 0.
    for (int i = 1; i < blocks; ++i)
        if (i % 10 == 8 && !program[i].startsWith(QLatin1String("G0")))
            program[i] = program[i].left(program[i].indexOf('Y')) + QStringLiteral("Y0.");

    korv::TraceEngine engine;
    engine.RapidFeedValue = 5000;
    engine.RadiusTolerance = 0.0005f;
    engine.Lines = program;

    const auto t0 = std::chrono::steady_clock::now();
    const auto result = engine.RunAllBlocks();
    const auto t1 = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(t1 - t0).count();

    const int segments = engine.DisplayList.count();
    std::printf("blocks:                 %d (%s)\n", blocks,
                result == korv::TraceEngine::RunResult::Ended ? "ran to the end" : "STOPPED EARLY");
    std::printf("whole-program run:      %.3f s\n", seconds);
    std::printf("blocks per second:      %.2f million\n", blocks / seconds / 1e6);
    std::printf("segments:               %d\n", segments);
    std::printf("bytes per segment:      %zu (element), %.2f (allocated)\n", sizeof(korv::TraceSegment),
                double(engine.DisplayList.bytesAllocated()) / segments);
    std::printf("estimated running time: %s\n", qPrintable(engine.RunningTimeText()));
    return result == korv::TraceEngine::RunResult::Ended ? 0 : 1;
}
