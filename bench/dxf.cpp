// DXF reading and drawing speed. A drawing of 100,000 entities (lines, arcs,
// circles, points and bulged polylines in the layout of a current CAD program, with
// subclass markers and handles) is written to a temporary file; then
//   - the floor: reading the file's bytes and splitting them into lines,
//   - reading the drawing with the DXF reader (file bytes included),
//   - painting every entity at View All into an image of the window's drawing area.
// Each figure is the best of 5 runs.
#include "cam/DxfReader.h"
#include "camui/DxfPaint.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace {

double bestOf(int runs, const std::function<void()>& f) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    return best;
}

QByteArray makeDrawing(int entities) {
    QByteArray s;
    s.reserve(entities * 200);
    auto pair = [&](const char* code, const QByteArray& value) {
        s += code;
        s += "\r\n";
        s += value;
        s += "\r\n";
    };
    auto num = [](double v) { return QByteArray::number(v, 'f', 6); };
    pair("  0", "SECTION");
    pair("  2", "HEADER");
    pair("  9", "$ACADVER");
    pair("  1", "AC1027");
    pair("  0", "ENDSEC");
    pair("  0", "SECTION");
    pair("  2", "ENTITIES");
    int handle = 0x100;
    auto head = [&](const char* kind, const char* sub, int layer) {
        pair("  0", kind);
        pair("  5", QByteArray::number(handle++, 16).toUpper());
        pair("330", "1F");
        pair("100", "AcDbEntity");
        pair("  8", "Layer" + QByteArray::number(layer));
        pair("100", sub);
    };
    for (int i = 0; i < entities; ++i) {
        const double x = (i % 400) * 2.5, y = (i / 400) * 2.5;
        const int layer = i % 7;
        switch (i % 10) {
        case 0: case 1: case 2: case 3: case 4: case 5:
            head("LINE", "AcDbLine", layer);
            pair(" 10", num(x)); pair(" 20", num(y)); pair(" 30", "0.0");
            pair(" 11", num(x + 2)); pair(" 21", num(y + 1)); pair(" 31", "0.0");
            break;
        case 6:
            head("CIRCLE", "AcDbCircle", layer);
            pair(" 10", num(x)); pair(" 20", num(y)); pair(" 30", "0.0"); pair(" 40", "1.0");
            break;
        case 7:
            head("CIRCLE", "AcDbCircle", layer);
            pair(" 10", num(x)); pair(" 20", num(y)); pair(" 30", "0.0"); pair(" 40", "1.2");
            pair("100", "AcDbArc"); pair(" 50", "15.0"); pair(" 51", "250.0");
            s.replace(s.lastIndexOf("CIRCLE"), 6, "ARC");  // an ARC's first marker is AcDbCircle
            break;
        case 8:
            head("POINT", "AcDbPoint", layer);
            pair(" 10", num(x)); pair(" 20", num(y)); pair(" 30", "0.0");
            break;
        default:
            head("LWPOLYLINE", "AcDbPolyline", layer);
            pair(" 90", "2"); pair(" 70", "0"); pair(" 43", "0.0");
            pair(" 10", num(x)); pair(" 20", num(y)); pair(" 42", "0.5");
            pair(" 10", num(x + 2)); pair(" 20", num(y));
            break;
        }
    }
    pair("  0", "ENDSEC");
    pair("  0", "EOF");
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int entities = argc > 1 ? std::atoi(argv[1]) : 100000;

    QTemporaryDir dir;
    const QString path = dir.filePath("bench.dxf");
    const QByteArray bytes = makeDrawing(entities);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }
    std::printf("DXF file: %d entities, %.1f MB\n", entities, bytes.size() / 1e6);

    size_t lines = 0;
    const double floor = bestOf(5, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray b = f.readAll();
        std::vector<std::string_view> split;
        split.reserve(static_cast<size_t>(b.size() / 8));
        const char* p = b.constData();
        const char* end = p + b.size();
        while (p < end) {
            const char* e = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!e)
                e = end;
            split.emplace_back(p, static_cast<size_t>(e - p));
            p = e + 1;
        }
        lines = split.size();
    });
    // The same without keeping the lines: reading and finding every line end.
    const double scan = bestOf(5, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray b = f.readAll();
        lines = static_cast<size_t>(b.count('\n'));
    });
    korv::DxfDrawing d;
    const double read = bestOf(5, [&] { d = korv::readDxfFile(path); });
    std::printf("floor (read bytes, split %zu lines): %8.1f ms\n", lines, floor * 1e3);
    std::printf("read bytes and count line ends only:  %8.1f ms\n", scan * 1e3);
    std::printf("read with the DXF reader:           %8.1f ms  = %.2f x floor (goal <= 3)\n", read * 1e3,
                read / floor);
    std::printf("records: %zu, layers: %lld\n", d.Entities.size(), static_cast<long long>(d.Layers.size()));

    // The drawing area of the window at its design size (771 x 536).
    for (QSize area : {QSize(600, 460), QSize(1600, 900)}) {
        korv::DxfView v;
        v.setUp(0, 0, area.width(), area.height());
        v.fitExtents(d);
        v.setUp(0, 0, area.width(), area.height());
        QImage img(area, QImage::Format_RGB32);
        const double draw = bestOf(5, [&] { korv::paintDxfDrawing(img, d, v, Qt::black, Qt::white); });
        std::printf("draw all at View All, %dx%d:        %8.1f ms (goal < 100)\n", area.width(), area.height(),
                    draw * 1e3);
    }
    return 0;
}
