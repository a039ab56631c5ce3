// The DXF reader on hand-written entity sections and on files written by an outside
// DXF library (tests/cam/data, made by scripts/make_dxf_fixtures.py).
#include "cam/DxfReader.h"

#include "cam/dxf_records.h"
#include "support/qtprint.h"

#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using namespace korv;

namespace {

// A file whose ENTITIES section holds the given lines.
QByteArray dxf(const QStringList& entityLines, const QString& eol = QStringLiteral("\r\n")) {
    QStringList all = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  0", "ENDSEC",
                       "  0", "SECTION", "  2", "ENTITIES"};
    all << entityLines << "  0" << "ENDSEC" << "  0" << "EOF";
    return all.join(eol).toUtf8() + eol.toUtf8();
}

QString dataDir() {
    return QStringLiteral(KORV_TESTS_DIR "/cam/data/");
}

QString recs(const DxfDrawing& d) {
    return korv::test::recordsText(d.Entities);
}

QStringList lwpoly(int flags, const QList<QStringList>& vertexGroups) {
    QStringList l = {"  0", "LWPOLYLINE", "100", "AcDbEntity", "  8", "P", "100", "AcDbPolyline", " 90",
                     QString::number(vertexGroups.size()), " 70", QString::number(flags), " 43", "0.0"};
    for (const QStringList& v : vertexGroups)
        l << v;
    return l;
}

}  // namespace

TEST(DxfReader, EntitiesOfEachKind) {
    struct Case {
        const char* name;
        QStringList lines;
        QString expected;
    };
    const QStringList line = {"  0", "LINE", "  5", "2F", "100", "AcDbEntity", "  8", "Walls", "100", "AcDbLine",
                              " 10", "1.5", " 20", "2", " 30", "0", " 11", "-3", " 21", "4.25", " 31", "0.0"};
    const Case cases[] = {
        {"LINE with markers, integer zeros for Z", line, "LINE 1.5,2 -3,4.25 [Walls]"},
        {"LINE of R12, no markers", {"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "5", "21", "0"},
         "LINE 0,0 5,0 [0]"},
        {"layer \"0\" is a name, not an entity start",
         {"  0", "POINT", "100", "AcDbEntity", "  8", "0", "100", "AcDbPoint", " 10", "7", " 20", "8", " 30", "0"},
         "POINT 7,8 [0]"},
        {"CIRCLE radius 2 about (1,1)",
         {"  0", "CIRCLE", "100", "AcDbEntity", "  8", "H", "100", "AcDbCircle", " 10", "1", " 20", "1", " 30", "0",
          " 40", "2"},
         "CIRCLE 3,1 c1,1 r2 [H]"},
        {"ARC 0 to 90 about (0,0) radius 1",
         {"  0", "ARC", "100", "AcDbEntity", "  8", "A", "100", "AcDbCircle", " 10", "0", " 20", "0", " 30", "0",
          " 40", "1", "100", "AcDbArc", " 50", "0", " 51", "90"},
         "ARC 1,0 0,1 c0,0 r1 [A]"},
        {"ARC drawn from below (extrusion 0,0,-1) is mirrored into the plan",
         {"  0", "ARC", "  8", "A", " 10", "5", " 20", "0", " 40", "1", "210", "0", "220", "0", "230", "-1", " 50",
          "0", " 51", "90"},
         "ARC -5,1 -6,0 c-5,0 r1 [A]"},
        {"numbers with exponent and sign, blanks around the code",
         {" 0 ", "LINE", "   8 ", "L", "10", "1e1", "20", "+2.5E-1", "11", "-.5", "21", "3."},
         "LINE 10,0.25 -0.5,3 [L]"},
        {"unknown entities and their groups are passed over",
         {"  0", "TEXT", "  8", "T", " 10", "not a number here", "  1", "LINE", "  0", "POINT", "  8", "M", " 10",
          "1", " 20", "2"},
         "POINT 1,2 [M]"},
        {"LWPOLYLINE 70=1, three vertices: a triangle",
         lwpoly(1, {{" 10", "0", " 20", "0"}, {" 10", "4", " 20", "0"}, {" 10", "0", " 20", "3"}}),
         "LINE 0,0 4,0 [P] | LINE 4,0 0,3 [P] | LINE 0,3 0,0 [P]"},
        {"LWPOLYLINE 70=129 is closed too (bit 0)",
         lwpoly(129, {{" 10", "0", " 20", "0"}, {" 10", "4", " 20", "0"}, {" 10", "0", " 20", "3"}}),
         "LINE 0,0 4,0 [P] | LINE 4,0 0,3 [P] | LINE 0,3 0,0 [P]"},
        {"LWPOLYLINE open: N - 1 segments",
         lwpoly(0, {{" 10", "0", " 20", "0"}, {" 10", "4", " 20", "0"}, {" 10", "0", " 20", "3"}}),
         "LINE 0,0 4,0 [P] | LINE 4,0 0,3 [P]"},
        {"bulge 1: half circle left of the chord",
         lwpoly(0, {{" 10", "0", " 20", "0", " 42", "1"}, {" 10", "2", " 20", "0"}}), "ARC 0,0 2,0 c1,0 r1 [P]"},
        {"bulge -1: clockwise", lwpoly(0, {{" 10", "0", " 20", "0", " 42", "-1"}, {" 10", "2", " 20", "0"}}),
         "ARC 0,0 2,0 c1,0 r-1 [P]"},
        {"bulge 2: more than a half circle",
         lwpoly(0, {{" 10", "0", " 20", "0", " 42", "2"}, {" 10", "2", " 20", "0"}}),
         "ARC 0,0 2,0 c1,-0.75 r1.25 [P]"},
        {"bulge 0 is a straight segment",
         lwpoly(0, {{" 10", "0", " 20", "0", " 42", "0"}, {" 10", "2", " 20", "0"}}), "LINE 0,0 2,0 [P]"},
        {"closed, the last segment an arc: the closing segment is that arc",
         lwpoly(1, {{" 10", "0", " 20", "0"}, {" 10", "2", " 20", "0"}, {" 10", "2", " 20", "2", " 42", "1"}}),
         "LINE 0,0 2,0 [P] | LINE 2,0 2,2 [P] | ARC 2,2 0,0 c1,1 r1.4142 [P]"},
        {"a bulge after the last vertex of an open polyline is dropped",
         lwpoly(0, {{" 10", "0", " 20", "0"}, {" 10", "2", " 20", "0", " 42", "1"}}), "LINE 0,0 2,0 [P]"},
        {"the entity after an LWPOLYLINE is read",
         lwpoly(0, {{" 10", "0", " 20", "0"}, {" 10", "1", " 20", "0"}}) +
             QStringList{"  0", "POINT", "  8", "Q", " 10", "5", " 20", "6"},
         "LINE 0,0 1,0 [P] | POINT 5,6 [Q]"},
        {"R12 POLYLINE with VERTEX records and SEQEND, closed",
         {"0", "POLYLINE", "8", "R", "66", "1", "10", "0", "20", "0", "70", "1", "0", "VERTEX", "8", "R", "10", "0",
          "20", "0", "42", "1", "0", "VERTEX", "8", "R", "10", "2", "20", "0", "0", "VERTEX", "8", "R", "10", "2",
          "20", "2", "0", "SEQEND", "8", "R", "0", "LINE", "8", "S", "10", "9", "20", "9", "11", "8", "21", "8"},
         "ARC 0,0 2,0 c1,0 r1 [R] | LINE 2,0 2,2 [R] | LINE 2,2 0,0 [R] | LINE 9,9 8,8 [S]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recs(readDxf(dxf(c.lines))), c.expected);
    }
}

TEST(DxfReader, LineEndsAndLayerList) {
    const QStringList lines = {"0", "LINE", "8", "B", "10", "0", "20", "0", "11", "1", "21", "1",
                               "0", "POINT", "8", "A", "10", "1", "20", "1",
                               "0", "CIRCLE", "8", "B", "10", "1", "20", "1", "40", "1",
                               "0", "POINT", "10", "3", "20", "3"};
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(eol).toHex().constData());
        const DxfDrawing d = readDxf(dxf(lines, QString::fromLatin1(eol)));
        ASSERT_EQ(d.Entities.size(), 4u);
        EXPECT_EQ(d.Layers, (QStringList{"B", "A", ""}));
        EXPECT_EQ(d.LayerVisible, (std::vector<std::uint8_t>{1, 1, 1}));
        EXPECT_EQ(d.Entities[2].LayerIndex, 0);
        EXPECT_EQ(d.Entities[3].LayerIndex, 2);
    }
}

TEST(DxfReader, DamagedFilesSayWhy) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* text;  // part of the message
    };
    const QByteArray good = dxf({"0", "POINT", "10", "1", "20", "2"});
    const Case cases[] = {
        {"empty", QByteArray(), "no ENTITIES section"},
        {"garbage", QByteArray("Hello, this is a letter\nnot a drawing\n"), "Line 1 should hold a group code"},
        {"binary", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(100, '\x01'), "binary DXF"},
        {"cut inside the entities", good.left(good.indexOf("  0\r\nENDSEC", good.indexOf("ENTITIES"))), "no ENDSEC"},
        {"cut before EOF", good.left(good.lastIndexOf("  0\r\nEOF")), "(EOF)"},
        {"cut after a group code", good.left(good.indexOf("\r\n1\r\n") + 2), "ends after the group code"},
        {"no entities section", QByteArray("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n"), "no ENTITIES section"},
        {"a coordinate that is no number", dxf({"0", "LINE", "10", "1,5", "20", "0"}), "should hold a number"},
        {"a flag that is no integer", dxf({"0", "LWPOLYLINE", "70", "x"}), "whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readDxf(c.bytes);
            ADD_FAILURE() << "read without complaint";
        } catch (const DxfError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.text))) << qPrintable(e.message());
        }
    }
    EXPECT_THROW(readDxfFile(dataDir() + "no such file.dxf"), DxfError);
}

TEST(DxfReader, FilesOfAnOutsideLibrary) {
    const QString layer = QStringLiteral("Kontur-\u00c4\u00f6\u00df");
    const QString expected =
        "LINE 0,0 10,0 [Outline] | ARC 7,5 5,7 c5,5 r2 [Outline] | CIRCLE 23,5 c20,5 r3 [Holes] | "
        "POINT 1,2 [Marks] | LINE 0,10 4,10 [" + layer + "] | ARC 4,10 4,14 c4,12 r2 [" + layer +
        "] | LINE 4,14 0,14 [" + layer + "] | LINE 0,14 0,10 [" + layer +
        "] | ARC 30,0 34,0 c32,-1.5 r-2.5 [0] | LINE 34,0 34,4 [0]";
    for (const char* file : {"ezdxf_r12.dxf", "ezdxf_ac1015.dxf", "ezdxf_ac1027.dxf"}) {
        SCOPED_TRACE(file);
        const DxfDrawing d = readDxfFile(dataDir() + QLatin1String(file));
        EXPECT_EQ(recs(d), expected);
        EXPECT_EQ(d.Layers, (QStringList{"Outline", "Holes", "Marks", layer, "0"}));
    }
}
