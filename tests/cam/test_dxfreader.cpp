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
    // A HEADER section naming a release comes before ENTITIES, so every case is read after one
    // complete section. Its codes are padded to width three, while several cases write bare codes.
    QStringList all = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  0", "ENDSEC",
                       "  0", "SECTION", "  2", "ENTITIES"};
    all << entityLines << "  0" << "ENDSEC" << "  0" << "EOF";
    // The line end follows every line, the last one included, so the eol chosen by
    // LineEndsAndLayerList runs through the whole file.
    return all.join(eol).toUtf8() + eol.toUtf8();
}

QString dataDir() {
    // The macro's text and this literal join at compile time, and the trailing slash lets callers
    // append a bare file name.
    return QStringLiteral(KORV_TESTS_DIR "/cam/data/");
}

QString recs(const DxfDrawing& d) {
    return korv::test::recordsText(d.Entities);
}

QStringList lwpoly(int flags, const QList<QStringList>& vertexGroups) {
    // Builds an LWPOLYLINE on layer P. Group 90 gives the vertex count, 70 the flags the cases
    // vary (bit 0 closes it, as 129 shows), and 43 is set to 0.0. Each vertex group, with its
    // optional 42 bulge, follows in order.
    QStringList l = {"  0", "LWPOLYLINE", "100", "AcDbEntity", "  8", "P", "100", "AcDbPolyline", " 90",
                     QString::number(vertexGroups.size()), " 70", QString::number(flags), " 43", "0.0"};
    for (const QStringList& v : vertexGroups)
        l << v;
    return l;
}

}  // namespace

// The CIRCLE about 1,1 with radius 2 starts and ends at 3,1, its centre plus the radius in X. The
// ARC of radius 1 from 0 to 90 degrees runs from 1,0 to 0,1. With extrusion 0,0,-1 the centre 5,0
// becomes -5,0 and the ends come out as -5,1 then -6,0, keeping radius 1.
TEST(DxfReader, EntitiesOfEachKind) {
    struct Case {
        const char* name;
        QStringList lines;
        QString expected;
    };
    // A LINE with handle, subclass markers and Z values. The records are 2D, so the 30 and 31
    // groups leave no trace in the expected text.
    const QStringList line = {"  0", "LINE", "  5", "2F", "100", "AcDbEntity", "  8", "Walls", "100", "AcDbLine",
                              " 10", "1.5", " 20", "2", " 30", "0", " 11", "-3", " 21", "4.25", " 31", "0.0"};
    // Bulge b on a chord of half-length h gives radius h(1 + b²)/(2b). On 0,0 to 2,0, b = 1 gives
    // 1 with the centre on the chord; b = 2 gives 1.25, the arc standing 2 off the chord and the
    // centre 2 - 1.25 = 0.75 off it, at 1,-0.75; b = -1 gives -1. The closing arc from 2,2 to 0,0
    // has h = √2 and so radius 1.4142 about 1,1. In the R12 POLYLINE the first VERTEX's bulge
    // makes the first segment an arc, closing adds 2,2 to 0,0, and the LINE after SEQEND keeps its
    // own layer S.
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
        // dxf() wraps each case's lines in the header and section frame, and the records are
        // compared joined.
        EXPECT_EQ(recs(readDxf(dxf(c.lines))), c.expected);
    }
}

TEST(DxfReader, LineEndsAndLayerList) {
    const QStringList lines = {"0", "LINE", "8", "B", "10", "0", "20", "0", "11", "1", "21", "1",
                               "0", "POINT", "8", "A", "10", "1", "20", "1",
                               "0", "CIRCLE", "8", "B", "10", "1", "20", "1", "40", "1",
                               "0", "POINT", "10", "3", "20", "3"};
    // The same entities are read under CR LF, LF and lone CR line ends. The trace prints the line
    // end in hex because the raw bytes would not show.
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(eol).toHex().constData());
        const DxfDrawing d = readDxf(dxf(lines, QString::fromLatin1(eol)));
        ASSERT_EQ(d.Entities.size(), 4u);
        // Layers are listed in first-seen order: B, A, then "" for the last POINT, which has no
        // group 8. Each is visible, and LayerIndex points into this list: 0 for the CIRCLE on B
        // and 2 for that POINT.
        EXPECT_EQ(d.Layers, (QStringList{"B", "A", ""}));
        EXPECT_EQ(d.LayerVisible, (std::vector<std::uint8_t>{1, 1, 1}));
        EXPECT_EQ(d.Entities[2].LayerIndex, 0);
        EXPECT_EQ(d.Entities[3].LayerIndex, 2);
    }
}

// Each damaged input must throw a DxfError whose message contains the given part, so the reason
// and the line it names stay checked.
TEST(DxfReader, DamagedFilesSayWhy) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* text;  // part of the message
    };
    const QByteArray good = dxf({"0", "POINT", "10", "1", "20", "2"});
    const Case cases[] = {
        {"empty", QByteArray(), "no ENTITIES section and no end mark (EOF)"},
        {"garbage", QByteArray("Hello, this is a letter\nnot a drawing\n"), "no ENTITIES section"},
        {"binary", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(100, '\x01'), "binary DXF"},
        {"cut after the last value of the entities",
         good.left(good.indexOf("  0\r\nENDSEC", good.indexOf("ENTITIES"))), "ends inside the entity POINT of line 15"},
        {"cut after a group code", good.left(good.indexOf("\r\n1\r\n") + 2), "ends inside the entity POINT"},
        {"cut inside an entity that is not drawn", dxf({}).left(good.indexOf("ENTITIES") + 10) + "0\r\nTEXT\r\n1\r\n",
         "ends inside the entity TEXT"},
        {"a coordinate that is no number", dxf({"0", "LINE", "10", "1,5", "20", "0"}), "should hold a number"},
        {"a flag that is no integer", dxf({"0", "LWPOLYLINE", "70", "x"}), "whole number"},
        {"a coordinate beyond single precision names its line", dxf({"0", "POINT", "10", "1e39", "20", "0"}),
         "Line 18 holds the number \"1e39\", which is beyond the range of a drawing"},
        {"far beyond double precision too", dxf({"0", "LINE", "10", "0", "20", "-1e400"}),
         "Line 20 holds the number \"-1e400\""},
        {"a circle whose values fit but whose edge does not",
         dxf({"0", "CIRCLE", "10", "3e38", "20", "0", "40", "3e38"}), "The entity CIRCLE of line 15 reaches beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readDxf(c.bytes);
            ADD_FAILURE() << "read without complaint";
        } catch (const DxfError& e) {
            // Only part of the message is matched; on a mismatch the full message is printed.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.text))) << qPrintable(e.message());
        }
    }
    // A file that cannot be opened raises the same DxfError type.
    EXPECT_THROW(readDxfFile(dataDir() + "no such file.dxf"), DxfError);
}

// The section is found line by line and read up to the ENDSEC or EOF that ends it;
// what comes before it need not pair up, and what follows it is never looked at.
TEST(DxfReader, ReadsUpToTheEndOfTheEntities) {
    // The ENTITIES section is left open so each case chooses its own end; header is a whole HEADER
    // section put ahead of it.
    const QByteArray entities = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nM\n10\n1\n20\n2\n";
    const QByteArray header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected;
    };
    // A POLYLINE without SEQEND ends at the next entity: its two vertices make one LINE on POLY,
    // and the LINE after it keeps WALL. One cut off by EOF still gives its open segment 0,0 to
    // 0,4.
    const Case cases[] = {
        {"ENDSEC and no EOF", header + entities + "0\nENDSEC\n", "POINT 1,2 [M]"},
        {"cut inside the OBJECTS after the section",
         header + entities + "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n330\n", "POINT 1,2 [M]"},
        {"damage after the section is not looked at", header + entities + "0\nENDSEC\nnot\na\ndrawing\n10\nx",
         "POINT 1,2 [M]"},
        {"EOF ends the section", header + entities + "0\nEOF\n", "POINT 1,2 [M]"},
        {"a blank line in the HEADER",
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n" + entities +
             "0\nENDSEC\n0\nEOF\n",
         "POINT 1,2 [M]"},
        {"a blank line in the OBJECTS",
         header + entities + "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n\n0\nDICTIONARY\n0\nENDSEC\n0\nEOF\n",
         "POINT 1,2 [M]"},
        {"a stray blank line between the groups of an entity",
         header + "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nM\n\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n", "POINT 1,2 [M]"},
        {"a layer named ENTITIES in the tables does not start the section",
         "0\nSECTION\n2\nTABLES\n0\nLAYER\n2\nENTITIES\n70\n0\n0\nENDSEC\n" + entities + "0\nENDSEC\n0\nEOF\n",
         "POINT 1,2 [M]"},
        {"no ENTITIES section but the end mark: an empty drawing", header + "0\nEOF\n", ""},
        {"nothing after the section's name", header + "0\nSECTION\n2\nENTITIES\n", ""},
        {"a POLYLINE without SEQEND keeps its layer, the next entity its own",
         header + "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\nPOLY\n66\n1\n0\nVERTEX\n8\nPOLY\n10\n0\n20\n0\n"
                  "0\nVERTEX\n8\nPOLY\n10\n5\n20\n0\n0\nLINE\n8\nWALL\n10\n1\n20\n1\n11\n2\n21\n2\n0\nENDSEC\n0\nEOF\n",
         "LINE 0,0 5,0 [POLY] | LINE 1,1 2,2 [WALL]"},
        {"a POLYLINE cut off by the section's end", header + "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\nPOLY\n"
                                                              "0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n0\n20\n4\n0\nEOF\n",
         "LINE 0,0 0,4 [POLY]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfDrawing d = readDxf(c.bytes);
        EXPECT_EQ(recs(d), QLatin1String(c.expected));
        // Layers must equal the entities' layers in first-seen order, so no layer is added from a
        // LAYER table entry or from the text around the section.
        QStringList layers;
        for (const EntityProperty& e : d.Entities)
            if (!layers.contains(e.Layer))
                layers << e.Layer;
        EXPECT_EQ(d.Layers, layers);
    }
}

// Layer names of 8-bit files in the code page the header names; UTF-8 from release
// 2007 on; Latin-1 only when no code page is named.
TEST(DxfReader, LayerNamesInTheFilesCodePage) {
    // Builds a one-POINT file whose header names a release and, when codePage is not empty, a
    // $DWGCODEPAGE. The layer bytes go in raw so each case tests how they are decoded.
    auto file = [](const QByteArray& version, const QByteArray& codePage, const QByteArray& layer) {
        QByteArray h = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n";
        if (!codePage.isEmpty())
            h += "9\n$DWGCODEPAGE\n3\n" + codePage + "\n";
        return h + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n" + layer +
               "\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
    };
    const QString cyrillic = QStringLiteral("\u0421\u043b\u043e\u0439-\u041a\u043e\u043d\u0442\u0443\u0440");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString layer;
    };
    // Code-page names match regardless of case, and AC1009 is decoded by its code page too. A \U+
    // escape with four hex digits becomes one character, so A\U+0416B gives three.
    const Case cases[] = {
        {"ANSI_1251", file("AC1015", "ANSI_1251", "\xd1\xeb\xee\xe9-\xca\xee\xed\xf2\xf3\xf0"), cyrillic},
        {"ANSI_1252", file("AC1015", "ANSI_1252", "\x96\x80"), QStringLiteral("\u2013\u20ac")},
        {"the code page's name in lower case", file("AC1009", "ansi_1251", "\xd1\xeb\xee\xe9"),
         QStringLiteral("\u0421\u043b\u043e\u0439")},
        {"no code page named: Latin-1", file("AC1015", "", "\xc4\xf6"), QStringLiteral("\u00c4\u00f6")},
        {"a code page this system does not know: Latin-1", file("AC1015", "ANSI_99999", "\xc4"),
         QStringLiteral("\u00c4")},
        {"release 2007 and later: UTF-8 whatever the code page", file("AC1021", "ANSI_1251", cyrillic.toUtf8()),
         cyrillic},
        {"escapes for what the code page lacks", file("AC1015", "ANSI_1252", "A\\U+0416B"),
         QStringLiteral("A\u0416B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfDrawing d = readDxf(c.bytes);
        // Each file holds one POINT, so exactly one decoded layer is expected.
        EXPECT_EQ(d.Layers, QStringList{c.layer});
    }
}

// Three files of different releases (R12, AC1015, AC1027) must give the same records and layer
// order. This checks the name with non-ASCII letters under both the code-page rule and the UTF-8
// rule.
TEST(DxfReader, FilesOfAnOutsideLibrary) {
    const QString layer = QStringLiteral("Kontur-\u00c4\u00f6\u00df");
    // ARC 7,5 5,7 is a counter-clockwise quarter about 5,5. The last arc is clockwise: chord 30,0
    // to 34,0, centre 1.5 below its middle, radius √(2² + 1.5²) = 2.5, negative for its direction.
    const QString expected =
        "LINE 0,0 10,0 [Outline] | ARC 7,5 5,7 c5,5 r2 [Outline] | CIRCLE 23,5 c20,5 r3 [Holes] | "
        "POINT 1,2 [Marks] | LINE 0,10 4,10 [" + layer + "] | ARC 4,10 4,14 c4,12 r2 [" + layer +
        "] | LINE 4,14 0,14 [" + layer + "] | LINE 0,14 0,10 [" + layer +
        "] | ARC 30,0 34,0 c32,-1.5 r-2.5 [0] | LINE 34,0 34,4 [0]";
    for (const char* file : {"ezdxf_r12.dxf", "ezdxf_ac1015.dxf", "ezdxf_ac1027.dxf"}) {
        SCOPED_TRACE(file);
        const DxfDrawing d = readDxfFile(dataDir() + QLatin1String(file));
        EXPECT_EQ(recs(d), expected);
        // Layer 0 comes last because only the final two entities use it.
        EXPECT_EQ(d.Layers, (QStringList{"Outline", "Holes", "Marks", layer, "0"}));
    }
}
