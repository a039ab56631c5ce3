// Engraving and the rough pocket path at sizes a machinist might use: the Z scan
// before the caret on a program of 1,000,000 lines without any Z, a long engraving
// with the bundled font, and a pocket outline of many small steps.
#include "cam/engrave.h"
#include "cam/pocket.h"
#include "core/gcodetext.h"
#include "core/paths.h"

#include <QFile>
#include <QStringList>

#include <chrono>
#include <cstdio>

namespace {

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korv::cam;
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;

    QStringList program;
    program.reserve(lines);
    for (int i = 0; i < lines; ++i)
        program << QStringLiteral("N%1G01X%2.125Y%3.5").arg(i).arg(i % 1000).arg(i % 13);
    const QString text = program.join(QStringLiteral("\r\n"));
    auto t0 = std::chrono::steady_clock::now();
    // Passing the text's full length puts the caret at the very end, so every line before it is
    // scanned.
    const QString z = CurrentZText(text, int(text.size()));
    std::printf("Z scan, %d lines, no Z    %.3f s (%s)\n", lines, since(t0), qPrintable(z));

    QFile f(korv::joinPath(korv::resourceDir(), QStringLiteral("pictures/Default.nrf")));
    // Without the bundled font there is nothing to engrave, so the run stops with exit code 1.
    if (!f.open(QIODevice::ReadOnly)) {
        std::printf("Default.nrf not found\n");
        return 1;
    }
    const EngravingFont font = EngravingFont::read(f.readAll(), false);
    QStringList textLines;
    for (int i = 0; i < 200; ++i)
        textLines << QStringLiteral("Korvane engraving line %1 ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789").arg(i);
    // Each field holds text in the form typed into the engraving dialog, including leading-dot
    // decimals such as ".2".
    EngraveFields fields;
    fields.height = ".2";
    fields.ratio = ".57";
    fields.lineSpace = ".05";
    fields.charSpace = ".025";
    fields.rPoint = ".05";
    fields.zFeed = "4.";
    fields.cutFeed = "15.";
    fields.x = fields.y = "0";
    fields.radius = "2.";
    fields.depth = "-.005";
    fields.startAngle = "135";
    t0 = std::chrono::steady_clock::now();
    const EngraveLayout layout = readEngraveLayout(fields, textLines);
    const QString out = engraveProgram(fields, layout, textLines, font, "0.1", "90");
    // The engraving's size is reported as the number of '\n' in the generated program.
    std::printf("engraving, %d characters      %.3f s (%lld lines)\n", int(textLines.join("").size()), since(t0),
                static_cast<long long>(out.count(QLatin1Char('\n'))));

    // A counter-clockwise staircase outline of 2 x steps lines.
    const int steps = 5000;
    // The outline starts at the origin and runs out along X to 2 * steps; each step then rises 1
    // in Y and comes back 2 in X. With steps = 5000, i = 5000 gives Y1 X9998 and i = 1 gives Y5000
    // X0, then Y0 closes the outline, for 10,003 lines in all.
    QStringList outline{QStringLiteral("G1 X0 Y0"), QStringLiteral("X%1").arg(steps * 2)};
    for (int i = steps; i > 0; --i)
        outline << QStringLiteral("Y%1").arg(steps - i + 1) << QStringLiteral("X%1").arg(i * 2 - 2);
    outline << QStringLiteral("Y0");
    t0 = std::chrono::steady_clock::now();
    PocketReader reader;
    // The reader's start point uses the same values as in.startX and in.startY below.
    reader.setStartPoint("1", "0.5", "90");
    std::optional<PocketMessage> refused;
    PocketInput in;
    in.outline = reader.ReadContour(outline, &refused);
    // A refusal is printed, but the path is still generated from whatever outline was returned.
    if (refused)
        std::printf("refused: %s\n", qPrintable(refused->text));
    in.startX = "1";
    in.startY = "0.5";
    in.toolD = ".5";
    in.finishAllow = "0";
    in.cutWidth = "70";
    in.direction = 0;
    // GeneratePath writes each coordinate through this formatter with the pattern "0.0##".
    const PocketResult r = GeneratePath(in, [](long double v) { return korv::FormatCoordinate(v, "0.0##"); });
    // When the path is refused, the message text is printed in place of "path".
    std::printf("pocket, %d outline lines      %.3f s (%s, %lld blocks)\n", int(outline.size()), since(t0),
                r.ok ? "path" : qPrintable(r.message.text), static_cast<long long>(r.lines.size()));
    return 0;
}
