// Engraving fonts, layout and glyph output.
#include "cam/engrave.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/precision.h"
#include "support/qtprint.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace korv;
using namespace korv::cam;

namespace {

// Builds a font file: the header constant, then each record after an eol, with a final eol. The
// caller's eol lets cases use LF or a lone CR instead of CR LF.
QByteArray fontBytes(std::initializer_list<QByteArray> records, const char* eol = "\r\n") {
    QByteArray b = kFontHeader;
    for (const QByteArray& r : records)
        b += eol + r;
    return b + eol;
}

// Writes the name, '=', then each value as one raw byte, zero and high values included.
QByteArray rec(const char* name, std::initializer_list<int> value) {
    QByteArray b(name);
    b += '=';
    for (int v : value)
        b += static_cast<char>(v);
    return b;
}

// The worked example: text height 0.14 (unit 0.01), R point 0.05, depth -0.005.
GlyphWriter::Params params(bool incremental) {
    GlyphWriter::Params p;
    p.widthUnit = p.heightUnit = 0.01f;
    p.rPoint = 0.05f;
    p.depth = -0.005f;
    p.zFeed = QStringLiteral("4.");
    p.cutFeed = QStringLiteral("15.");
    // This is the Z the absolute glyph lifts back to, written as G0Z0.1.
    p.currentZText = QStringLiteral(".1");
    p.incremental = incremental;
    return p;
}

QString glyphLines(const EngravingFont& font, QChar ch, bool incremental, bool lower = false) {
    GlyphWriter w(font, params(incremental));
    QStringList out;
    w.GlyphToGCode(ch, 1, 2, 0, lower, out);
    return out.join(" / ");
}

}  // namespace

TEST(EngraveGlyph, WritesTheApproachCutAndLift) {
    const EngravingFont font = EngravingFont::read(fontBytes({rec("I", {1, 0x11, 0x11, 0x1F})}), false);
    ASSERT_TRUE(font.valid());
    EXPECT_EQ(glyphLines(font, 'I', false), "G0X1.0Y2.0 / Z0.05 / G1Z-0.005F4. / G1X1.0Y2.14F15. / G0Z0.1");
    // In the incremental case the plunge is -0.005 - 0.05 = -0.055 and the cut is a relative move.
    // The lift of 0.005 makes 0.05 - 0.055 + 0.005 = 0. The first rapid reads 1,2 because the
    // position starts at 0,0.
    EXPECT_EQ(glyphLines(font, 'I', true), "G0X1.0Y2.0 / Z0.05 / G1Z-0.055F4. / G1X0.0Y0.14F15. / G0Z0.005");
}

TEST(EngraveGlyph, ArcsCarryTheirRadiusOnlyInNrfFonts) {
    // An arc that keeps the tool down, then a lifting line: one approach only.
    const QByteArray nrf = fontBytes({rec("O", {2, 0x20, 0x11, 0x51, 0x20, 0x11, 0x51, 0x15})});
    // The nrf arc writes its radius, R0.02, between X and Y. The crf record is one value shorter,
    // and its G2 carries no R.
    EXPECT_EQ(glyphLines(EngravingFont::read(nrf, false), 'O', false),
              "G0X1.0Y2.0 / Z0.05 / G1Z-0.005F4. / G2X1.04R0.02Y2.0F15. / G1X1.0Y2.04F15. / G0Z0.1");
    const QByteArray crf = fontBytes({rec("O", {2, 0x20, 0x11, 0x51, 0x11, 0x51, 0x15})});
    EXPECT_EQ(glyphLines(EngravingFont::read(crf, true), 'O', false),
              "G0X1.0Y2.0 / Z0.05 / G1Z-0.005F4. / G2X1.04Y2.0F15. / G1X1.0Y2.04F15. / G0Z0.1");
}

TEST(EngraveGlyph, IncrementalPositionsRunOnAndLiftsAddUpToZero) {
    const EngravingFont font = EngravingFont::read(fontBytes({rec("I", {1, 0x11, 0x11, 0x1F})}), false);
    GlyphWriter w(font, params(true));
    QStringList out;
    w.GlyphToGCode('I', 1, 2, 0, false, out);
    w.GlyphToGCode('I', 1.5f, 2, 0, false, out);
    // The first glyph took five lines. From its end at 1,2.14, the corner 1.5,2 is the relative
    // move 0.5,-0.14, while CurrentX and CurrentY keep absolute positions.
    EXPECT_EQ(out.mid(5).join(" / "), "G0X0.5Y-0.14 / Z0.05 / G1Z-0.055F4. / G1X0.0Y0.14F15. / G0Z0.005");
    EXPECT_FLOAT_EQ(w.CurrentX, 1.5f);
    EXPECT_FLOAT_EQ(w.CurrentY, 2.14f);
}

TEST(EngraveGlyph, RotationTurnsGridPointsAboutTheReference) {
    const EngravingFont font = EngravingFont::read(fontBytes({rec("-", {1, 0x11, 0x11, 0xB1})}), false);
    GlyphWriter w(font, params(false));
    QStringList out;
    w.GlyphToGCode('-', 0, 0, kPi / 2.0f, false, out);
    // out[3] is the cut after the rapid, R point and plunge. Its end, 0,0.1 after a quarter turn
    // and -0.1,0 after a half turn, is one point turned about 0,0.
    EXPECT_EQ(out[3], "G1X0.0Y0.1F15.");
    out.clear();
    w.GlyphToGCode('-', 0, 0, kPi, false, out);
    EXPECT_EQ(out[3], "G1X-0.1Y0.0F15.");
}

TEST(EngraveFont, LooksUpNamesAsStored) {
    const EngravingFont font = EngravingFont::read(
        fontBytes({"no separator here", rec("B", {1, 0x11, 0x11, 0x1F}), rec("ab", {1, 0x11, 0x11, 0x15}),
                   rec("ab", {1, 0x11, 0x11, 0x13}), rec("X", {0x80, 0x11, 0x11, 0x1F}), rec("Y", {}),
                   rec("\xE9", {1, 0x11, 0x11, 0x12})},
                  "\n"),
        false);
    ASSERT_TRUE(font.valid());
    // The line without '=' is passed over and the font stays valid.
    EXPECT_EQ(font.glyph('B', false).size(), 1u);
    // "b" is the record "ab" (the first of two); names compare without regard to case.
    ASSERT_EQ(font.glyph('b', true).size(), 1u);
    EXPECT_EQ(font.glyph('b', true)[0].endRow, 5);
    EXPECT_EQ(font.glyph('B', true).size(), 1u);
    EXPECT_EQ(font.glyph('b', false).size(), 1u);  // "b" as a name matches "B"
    EXPECT_TRUE(font.glyph('X', false).empty());   // count 0x80 draws nothing
    EXPECT_TRUE(font.glyph('Y', false).empty());   // empty value
    EXPECT_EQ(font.glyph(QChar(0xE9), false).size(), 1u);  // names are bytes (Latin-1)
    EXPECT_TRUE(font.glyph('=', false).empty());
    EXPECT_TRUE(font.glyph(QChar(0x20AC), false).empty());
    // An empty glyph writes nothing, not even an approach.
    EXPECT_EQ(glyphLines(font, 'X', false), "");
}

TEST(EngraveFont, RefusesWhatCouldMoveTheToolWrongly) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool crf;
        bool valid;
    };
    // A header alone, a zero count and a line without '=' still read as valid. One faulty record,
    // an altered or padded header, or an empty file makes the font invalid.
    const Case cases[] = {
        {"good, lone CR ends", fontBytes({rec("A", {1, 0x11, 0x11, 0x1F})}, "\r"), false, true},
        {"count 0 and a line without '='", fontBytes({rec("A", {0}), "comment"}), false, true},
        {"header only", QByteArray(kFontHeader), false, true},
        {"header differs", "Korvane font file\r\n" + rec("A", {1, 0x11, 0x11, 0x1F}), false, false},
        {"header with blank", QByteArray(kFontHeader) + " \r\n", false, false},
        {"empty file", QByteArray(), false, false},
        {"record shorter than its count", fontBytes({rec("A", {2, 0x10, 0x11, 0x1F})}), false, false},
        {"arc without its radius byte", fontBytes({rec("A", {1, 0x21, 0x11, 0x1F})}), false, false},
        {"the same arc in a crf font", fontBytes({rec("A", {1, 0x21, 0x11, 0x1F})}), true, true},
        // A record for '=' has an empty name and a value starting with '=' (61 elements).
        {"record for '='", fontBytes({rec("=", {1, 0x11, 0x11, 0x1F})}), false, false},
        {"G0 element", fontBytes({rec("A", {1, 0x01, 0x11, 0x1F})}), false, false},
        {"G4 element", fontBytes({rec("A", {1, 0x41, 0x11, 0x1F, 0x10})}), false, false},
        {"glyph ends with the tool down", fontBytes({rec("A", {1, 0x10, 0x11, 0x1F})}), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngravingFont::read(c.bytes, c.crf).valid(), c.valid) << c.name;
}

TEST(EngraveFont, FontListStartsWithTheDefault) {
    // Default.nrf leads, added when absent, then the .nrf names and then the .crf names, with
    // extensions matched in any case; x.wmf is dropped.
    EXPECT_EQ(engravingFontList({"b.crf", "Script.NRF", "Default.nrf", "a.nrf", "x.wmf", "C.CRF"}).join(","),
              "Default.nrf,Script.NRF,a.nrf,b.crf,C.CRF");
    EXPECT_EQ(engravingFontList({}).join(","), "Default.nrf");
    EXPECT_TRUE(isCrfFontName("Block.CRF"));
    EXPECT_FALSE(isCrfFontName("Default.nrf"));
}

TEST(EngraveFont, BundledFontsAreComplete) {
    // The font files under resourceDir() must read as valid. Default.nrf must have every letter in
    // both cases and every digit, and at least one upper-case glyph with an arc that has a radius.
    QFile nrf(joinPath(resourceDir(), "pictures/Default.nrf"));
    ASSERT_TRUE(nrf.open(QIODevice::ReadOnly));
    const EngravingFont def = EngravingFont::read(nrf.readAll(), false);
    ASSERT_TRUE(def.valid());
    bool arcs = false;
    for (char c = 'A'; c <= 'Z'; ++c) {
        EXPECT_FALSE(def.glyph(c, false).empty()) << c;
        EXPECT_FALSE(def.glyph(QLatin1Char(char(c + ('a' - 'A'))), true).empty()) << c;
        for (const GlyphElement& e : def.glyph(c, false))
            arcs = arcs || (e.code > 1 && e.radius > 0);
    }
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_FALSE(def.glyph(c, false).empty()) << c;
    EXPECT_TRUE(arcs);
    QFile crf(joinPath(resourceDir(), "pictures/Block.crf"));
    ASSERT_TRUE(crf.open(QIODevice::ReadOnly));
    const EngravingFont block = EngravingFont::read(crf.readAll(), true);
    ASSERT_TRUE(block.valid());
    EXPECT_FALSE(block.glyph('Q', false).empty());
}

TEST(EngraveLayoutRules, LineOriginsAndJustification) {
    EngraveLayout L;
    L.height = 1;
    L.ratio = 0.5f;
    L.charSpace = 0.5f;  // advance 1
    L.lineSpace = 0.25f;
    L.x = 10;
    L.y = 20;
    L.maxLineLength = 5;
    struct Case {
        Justification j;
        int row, length;
        float x, y;
    };
    // The pitch is height + lineSpace = 1.25, so row 2 starts at 22.5. Against the 5-character
    // maximum, a 2-character line has 3 spare advances: Right starts 3 later, at 13, and Center
    // half that, at 11.5. A 4-character line centres at 10.5 on row 1, y 21.25.
    const Case cases[] = {
        {Justification::Left, 0, 2, 10, 20},     {Justification::Left, 2, 5, 10, 22.5f},
        {Justification::Right, 0, 2, 13, 20},    {Justification::Center, 0, 2, 11.5f, 20},
        {Justification::Center, 1, 4, 10.5f, 21.25f},
    };
    for (const Case& c : cases) {
        L.justification = c.j;
        const LineOriginResult o = LineOrigin(L, c.row, c.length);
        EXPECT_FLOAT_EQ(o.x, c.x) << int(c.j) << " " << c.length;
        EXPECT_FLOAT_EQ(o.y, c.y) << int(c.j) << " " << c.length;
    }
}

TEST(EngraveLayoutRules, ArcStartAnglesMoveByWholeSteps) {
    EngraveLayout L;
    L.style = EngraveStyle::OnArcUpright;
    L.height = 1;
    L.lineSpace = 0.5f;
    L.radius = 10;
    L.charSpace = 0.1f;
    L.startAngle = 1;
    L.maxLineLength = 5;
    struct Case {
        Justification j;
        ArcDirection d;
        float angle;
    };
    // Line length 2: M - L = 3, half of it 1 whole step.
    const Case cases[] = {
        {Justification::Left, ArcDirection::Clockwise, 1},
        {Justification::Left, ArcDirection::CClockwise, 1.3f},
        {Justification::Right, ArcDirection::Clockwise, 0.7f},
        {Justification::Right, ArcDirection::CClockwise, 1},
        {Justification::Center, ArcDirection::Clockwise, 0.9f},
        {Justification::Center, ArcDirection::CClockwise, 1.1f},
    };
    for (const Case& c : cases) {
        L.justification = c.j;
        L.direction = c.d;
        // Row 2 lies at 10 + 2 * (1 + 0.5) = 13. The full 3 steps of 0.1 apply to Left
        // counter-clockwise (1.3) and Right clockwise (0.7), and none apply to the other two;
        // Center moves one whole step.
        const LineOriginResult o = LineOrigin(L, 2, 2);
        EXPECT_FLOAT_EQ(o.startAngle, c.angle) << int(c.j) << int(c.d);
        EXPECT_FLOAT_EQ(o.radius, 13);
        EXPECT_FLOAT_EQ(o.step, c.d == ArcDirection::Clockwise ? -0.1f : 0.1f);
    }
}

TEST(EngraveLayoutRules, CharacterPlaces) {
    EngraveLayout L;
    L.height = 1.4f;
    L.heightUnit = 0.1f;
    L.ratio = 0.5f;
    L.charSpace = 0.3f;
    LineOriginResult o;
    o.x = 1;
    o.y = 2;
    CharPlace c = CharPosition(L, 3, false, o);
    // Character 3 on the line sits at 1 + 2 * (1.4 * 0.5 + 0.3) = 3, so places count from 1.
    EXPECT_FLOAT_EQ(c.x, 3);
    EXPECT_FLOAT_EQ(c.y, 2);
    c = CharPosition(L, 3, true, o);  // lower case: 4 height units lower
    EXPECT_FLOAT_EQ(c.y, 1.6f);
    EXPECT_FLOAT_EQ(c.rotation, 0);

    L.style = EngraveStyle::OnArcUpright;
    L.x = 5;
    L.y = 5;
    o.radius = 10;
    o.startAngle = kPi / 2.0f;
    o.step = -kPi / 2.0f;
    c = CharPosition(L, 2, false, o);  // at angle 0
    // Upright at angle 0 on the circle about 5,5 of radius 10, the glyph is set back half its
    // width, 0.35, and down half its height, 0.7.
    EXPECT_NEAR(c.x, 15 - 0.35, 1e-5);
    EXPECT_NEAR(c.y, 5 - 0.7, 1e-5);
    EXPECT_FLOAT_EQ(c.rotation, 0);
    L.style = EngraveStyle::OnArcRadial;
    c = CharPosition(L, 1, true, o);  // at the top, pointing outward
    EXPECT_NEAR(c.x, 5, 1e-5);
    // Character 1 sits at the top, at 90 degrees. Radial, it is centred on X and moved in by half
    // the height plus the lower-case drop, 0.7 + 0.4.
    EXPECT_NEAR(c.y, 15 - (0.7 + 0.4), 1e-5);
    EXPECT_NEAR(c.rotation, 0, 1e-6);
}

TEST(EngraveLayoutRules, CurrentZIsTheLastZWordBeforeTheCaret) {
    struct Case {
        const char* text;
        int caret;  // -1: end of text
        const char* z;
    };
    // Only an upper-case Z before the caret counts. Its value is returned as written, unchecked
    // (as 1.2.3 shows), and may run on past the caret; with no such Z the result is "0".
    const Case cases[] = {
        {"G0Z.1", -1, ".1"},
        {"G0Z2.5\r\nG1Z-1\r\nX5", -1, "-1"},
        {"G0Z2.5\r\nG1ZA\r\nX5", -1, "2.5"},  // Z followed by a letter is passed over
        {"(Z9) G1 X5", -1, "9"},               // comments count
        {"G1 X5 z3", -1, "0"},
        {"G0Z7 G1Z8", 5, "7"},
        {"G0Z7", 0, "0"},
        {"G0Z1.2.3", -1, "1.2.3"},
        {"Z5\r\nZ", 4, "5"},
        {"G0Z12", 3, "12"},  // the value runs on past the caret
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(CurrentZText(t, c.caret < 0 ? int(t.size()) : c.caret), c.z) << c.text;
    }
}

namespace {

EngraveFields lineFields() {
    EngraveFields f;
    f.height = ".14";
    f.ratio = ".57";
    f.lineSpace = ".06";
    f.charSpace = ".02";
    f.rPoint = ".05";
    f.zFeed = "4.";
    f.cutFeed = "15.";
    f.x = "1";
    f.y = "2";
    f.radius = "2.";
    f.depth = "-.005";
    f.startAngle = "135";
    return f;
}

// Four glyphs; "ac" is the record that lower-case c uses.
const QByteArray kSmallFont = fontBytes({rec("A", {1, 0x11, 0x11, 0x1F}), rec("B", {1, 0x11, 0x11, 0x21}),
                                         rec("C", {1, 0x11, 0x11, 0x12}), rec("ac", {1, 0x11, 0x11, 0x13})});

QString engrave(const QStringList& text, const EngraveFields& f, const QString& mode = "90") {
    const EngraveLayout L = readEngraveLayout(f, text);
    // The program takes ".1" as the current Z text, and mode 90 unless a case passes 91.
    return engraveProgram(f, L, text, EngravingFont::read(kSmallFont, false), ".1", mode);
}

}  // namespace

TEST(EngraveRun, LastLineFirstThenTheLinesAbove) {
    const QString out = engrave({"AB", "C"}, lineFields());
    const QStringList lines = out.split("\r\n");
    ASSERT_TRUE(out.endsWith("(END OF ENGRAVING)\r\n"));
    // Line C at the corner, then AB one row higher (0.14 + 0.06).
    EXPECT_EQ(lines[0], "(C)");
    EXPECT_EQ(lines[1], "G0X1.0Y2.0");
    EXPECT_EQ(lines[4], "G1X1.0Y2.01F15.");
    EXPECT_EQ(lines[6], "(AB)");
    EXPECT_EQ(lines[7], "G0X1.0Y2.2");
    EXPECT_EQ(lines[12], "G0X1.0998Y2.2");  // advance 0.14 * 0.57 + 0.02
    // C takes its comment and 5 lines, AB its comment and 10, then come the end comment and the
    // empty piece that split leaves after the last CR LF.
    EXPECT_EQ(lines.size(), 1 + 5 + 1 + 10 + 1 + 1);
}

TEST(EngraveRun, EmptyTextsCommentsAndLowerCase) {
    EngraveFields f = lineFields();
    EXPECT_EQ(engrave({}, f), "(END OF ENGRAVING)\r\n");
    // No lines give only the end comment; an empty line still writes its comment, "()".
    EXPECT_EQ(engrave({""}, f), "()\r\n(END OF ENGRAVING)\r\n");
    // Parentheses cannot end the comment; blanks and unknown characters only take room.
    EXPECT_EQ(engrave({"(x) "}, f), "([x] )\r\n(END OF ENGRAVING)\r\n");
    // "c" stands 4 height units (0.04) lower than "C".
    const QStringList lines = engrave({"Cc"}, f).split("\r\n");
    EXPECT_EQ(lines[1], "G0X1.0Y2.0");
    // The second character sits at 1 + 0.0998 in X and 2 - 0.04 in Y.
    EXPECT_EQ(lines[6], "G0X1.0998Y1.96");
    EXPECT_EQ(lines[9], "G1X1.0998Y1.98F15.");
}

TEST(EngraveRun, IncrementalRunStartsFromZero) {
    const QStringList lines = engrave({"AA"}, lineFields(), "91").split("\r\n");
    // From the start at 0,0 the first rapid equals the corner. The second A lies 0.0998 on from 1
    // and 0.14 back down from the cut's end at 2.14.
    EXPECT_EQ(lines[1], "G0X1.0Y2.0");
    EXPECT_EQ(lines[4], "G1X0.0Y0.14F15.");
    EXPECT_EQ(lines[6], "G0X0.0998Y-0.14");
}

TEST(EngraveRun, FieldsThatAreNoNumberStopTheRun) {
    EngraveFields f = lineFields();
    f.depth = "-";
    EXPECT_THROW(readEngraveLayout(f, {"A"}), ConvertError);
    f = lineFields();
    f.radius = "";  // unused in style Line
    EXPECT_NO_THROW(readEngraveLayout(f, {"A"}));
    f.style = EngraveStyle::OnArcRadial;
    EXPECT_THROW(readEngraveLayout(f, {"A"}), ConvertError);
    // A Z before the caret that is no number fails at the first lift, before
    // anything reaches the program.
    f = lineFields();
    const EngraveLayout L = readEngraveLayout(f, {"A"});
    const EngravingFont font = EngravingFont::read(kSmallFont, false);
    // In 90 the lift must convert the current Z, so "1.2.3" throws. In 91 the lift does not use
    // it, and the same call passes.
    EXPECT_THROW(engraveProgram(f, L, {"A"}, font, "1.2.3", "90"), ConvertError);
    EXPECT_NO_THROW(engraveProgram(f, L, {"A"}, font, "1.2.3", "91"));
}

TEST(EngraveRun, ArcStyleSpacingIsInDegrees) {
    EngraveFields f = lineFields();
    f.style = EngraveStyle::OnArcRadial;
    f.direction = ArcDirection::CClockwise;
    f.x = "0";
    f.y = "0";
    f.charSpace = "90";
    f.startAngle = "0";
    const EngraveLayout L = readEngraveLayout(f, {"AB"});
    // In arc styles charSpace is read in degrees: 90 becomes π/2.
    EXPECT_NEAR(L.charSpace, kPi / 2, 1e-6);
    // Radial: the first character on the X axis, the second turned a quarter.
    const QStringList lines = engraveProgram(f, L, {"AA"}, EngravingFont::read(kSmallFont, false), "0", "90")
                                  .split("\r\n");
    // With radius 2 and height 0.14, the first A starts 0.07 inside the circle, at 1.93, and cuts
    // out to 2.07. The second A is a quarter turn on, at 0,1.93.
    EXPECT_EQ(lines[1], "G0X1.93Y0.0");
    EXPECT_EQ(lines[4], "G1X2.07Y0.0F15.");
    EXPECT_EQ(lines[6], "G0X0.0Y1.93");
}
