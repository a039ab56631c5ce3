#include "core/errors.h"
#include "core/transform.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv;

namespace {

QStringList split(const char* text) {
    return QString::fromLatin1(text).split('|');
}

struct GeoCase {
    TransformMode mode;
    float v1, v2, angle;
    const char* in;        // lines separated by '|'
    const char* expected;  // likewise
    const char* format = "0.0##";
};

void runGeoCases(std::initializer_list<GeoCase> cases) {
    for (const GeoCase& c : cases) {
        ProgramTransform t{QString::fromLatin1(c.format)};
        QStringList lines = split(c.in);
        t.RunGeometric(lines, c.mode, c.v1, c.v2, c.angle);
        EXPECT_EQ(lines.join('|'), QString::fromLatin1(c.expected)) << "mode " << int(c.mode) << ": " << c.in;
    }
}

}  // namespace

TEST(Transform, MirrorAndMove) {
    runGeoCases({
        // I negated, Y and J untouched, G2 -> G3.
        {xfMirrorX, 0, 0, 0, "G2X10.Y5.I-2.J0", "G3X-10.0Y5.I2.0J0"},
        {xfMirrorY, 0, 0, 0, "G3X10.Y5.I-2.J3.", "G2X10.Y-5.0I-2.J-3.0"},
        {xfMirrorX, 10, 0, 0, "X4|G91X4|X4", "X16.0|G91X-4.0|X-4.0"},
        {xfMirrorY, 0, 2.5f, 0, "G1Y1", "G1Y4.0"},
        // Cutter compensation swaps; G01 becomes G1 in every geometric mode.
        {xfMirrorX, 0, 0, 0, "G42|G41|G01", "G41|G42|G1"},
        {xfMirrorY, 0, 0, 0, "G42", "G41"},
        {xfMove, 0, 0, 0, "G01", "G1"},
        {xfRotate, 0, 0, 90, "G00M3", "G0M3"},
        // Nothing after '(' changes; lower-case letters are no words.
        {xfMirrorX, 0, 0, 0, "G1X5(X5)", "G1X-5.0(X5)"},
        {xfMirrorX, 0, 0, 0, "g1x5", "g1x5"},
        // An X without digits stays in every mode.
        {xfMirrorX, 0, 0, 0, "X Y5", "X Y5"},
        {xfMove, 1, 1, 0, "X Y5", "X Y6.0"},
        {xfRotate, 0, 0, 90, "XF100", "XF100"},
        // I and J only count while G2/G3 is in force, which is modal.
        {xfMirrorX, 0, 0, 0, "G1X5I3|G2X1I1|X2I1|G1I4", "G1X-5.0I3|G3X-1.0I-1.0|X-2.0I-1.0|G1I4"},
        // Move: mode 91 adds nothing but rewrites the number.
        {xfMove, 5, 5, 0, "G91X1", "G91X1.0"},
        {xfMove, 1, -2, 0, "X1.5Y2|G90X0.1", "X2.5Y0.0|G90X1.1"},
        {xfMove, 0.00004f, 0, 0, "X1.23456", "X1.2346", "0.0###"},
        // Empty lines and an empty text.
        {xfMirrorX, 0, 0, 0, "", ""},
    });
}

TEST(Transform, Rotation) {
    runGeoCases({
        // The tiny negative cosine rounds to 0 without its sign.
        {xfRotate, 0, 0, 90, "X10.Y0", "X0.0Y10.0"},
        // X and Y go where the first removed word stood.
        {xfRotate, 0, 0, 90, "G1X10Y0F100", "G1X0.0Y10.0F100"},
        {xfRotate, 0, 0, 90, "G1F100Y0X10", "G1F100X0.0Y10.0"},
        // A lone Y at the start of the text uses X = 0 and writes both.
        {xfRotate, 0, 0, 90, "Y5.", "X-5.0Y0.0"},
        // Mode 90 carries the missing coordinate from the lines before.
        {xfRotate, 0, 0, 90, "X10Y0|Y5|M5", "X0.0Y10.0|X-5.0Y10.0|M5"},
        // The current point keeps the program's values, not the turned ones.
        {xfRotate, 0, 0, 180, "X10Y0|Y0", "X-10.0Y0.0|X-10.0Y0.0"},
        {xfRotate, 10, 10, 180, "X20Y10", "X0.0Y10.0"},
        {xfRotate, 0, 0, 90, "X0Y-10", "X10.0Y0.0"},
        {xfRotate, 0, 0, 45, "X10Y0", "X7.0711Y7.0711", "0.0###"},
        // A point on the centre stays.
        {xfRotate, 3, 4, 30, "X3Y4", "X3.0Y4.0"},
        // Mode 91: centre (0, 0), a missing coordinate is 0.
        {xfRotate, 5, 5, 90, "G91X10", "G91X0.0Y10.0"},
        // Arcs: the centre vector turns about (0, 0) and follows the Y word.
        {xfRotate, 0, 0, 90, "G2X10Y0I5J0F50", "G2X0.0Y10.0I0.0J5.0F50"},
        {xfRotate, 0, 0, 90, "G3X10I-5", "G3X0.0Y10.0I0.0J-5.0"},
        // Without G2/G3, I and J are not words of the rotation.
        {xfRotate, 0, 0, 90, "X10I5", "X0.0Y10.0I5"},
        // Large coordinates with a tiny offset still turn (no arccos domain fault).
        {xfRotate, 0.4f, 0, 0, "X8192.51172Y0.01", "X8192.512Y0.0"},
    });
}

TEST(Transform, RotationAngleIsSinglePrecision) {
    EXPECT_EQ(ProgramTransform::RotationAngle(90), 1.5707964f);
    EXPECT_EQ(ProgramTransform::RotationAngle(0), 0.0f);
}

TEST(Transform, RenumberAndRemoveNumbers) {
    struct Case {
        TransformMode mode;
        float start, step;
        const char* in;
        const char* expected;
    } cases[] = {
        {xfRenumber, 10, 10, "/N5G1|G1X5", "/N0010G1|N0020G1X5"},
        // Every line is numbered, empty and comment lines too.
        {xfRenumber, 10, 10, "|(PART 7)", "N0010|N0020(PART 7)"},
        // The sum is truncated after each step.
        {xfRenumber, 10, 2.5f, "A|B|C", "N0010A|N0012B|N0014C"},
        {xfRenumber, 10.9f, 1, "A", "N0010A"},
        {xfRenumber, 99990, 10, "A|B", "N99990A|N100000B"},
        {xfRenumber, -10, 10, "A|B|C", "N-0010A|N0000B|N0010C"},
        // Only the first N word goes, and none after '('.
        {xfRemoveNumbers, 10, 10, "N10G1X5|N1N2|G1(N5)|N|(C)N5", "G1X5|N2|G1(N5)||(C)N5"},
        {xfRenumber, 10, 10, "(C)N5|G1 N7 X1", "N0010(C)N5|N0020G1  X1"},
    };
    for (const Case& c : cases) {
        ProgramTransform t;
        QStringList lines = split(c.in);
        t.RunNumbers(lines, c.mode, c.start, c.step);
        EXPECT_EQ(lines.join('|'), QString::fromLatin1(c.expected)) << c.in;
    }
}

TEST(Transform, ReverseOrder) {
    struct Case {
        float sx, sy;
        const char* in;
        const char* expected;
    } cases[] = {
        {0, 0, "X1Y1|X2|Y3", "X2.0Y3.0|X2.0Y1.0|X1.0Y1.0"},
        // Other words stay in place; lines without positions are untouched.
        {0, 0, "G1X1Y1F100|M3|G1Y2X3", "G1X3.0Y2.0F100|M3|G1Y1.0X1.0"},
        // The start point fills the first line's missing coordinate.
        {5, 7, "X1|X2", "X2.0Y7.0|X1.0Y7.0"},
        // The last word of a letter counts; words after '(' do not.
        {0, 0, "X1X2(X9)|Y4", "X1X2.0Y4.0(X9)|X2.0Y0.0"},
        // A word without a value or with 9999 is no position: it stays as it is
        // and adds no point to the path.
        {0, 0, "G1 X 5 Y 3|G1 X 7 Y 4", "G1 X 5 Y 3|G1 X 7 Y 4"},
        {1, 2, "G1X|X5Y5|Y7", "G1X|X5.0Y7.0|X5.0Y5.0"},
        {0, 0, "X9999Y1|X2Y2", "X9999X2.0Y2.0|X0.0Y1.0"},
    };
    for (const Case& c : cases) {
        ProgramTransform t;
        QStringList lines = split(c.in);
        t.RunReverse(lines, c.sx, c.sy);
        EXPECT_EQ(lines.join('|'), QString::fromLatin1(c.expected)) << c.in;
    }
}

TEST(Transform, ReverseOrderHasNoFixedLimit) {
    QStringList lines;
    for (int i = 0; i < 2500; ++i)
        lines << QStringLiteral("G1X%1Y0").arg(i);
    ProgramTransform t;
    t.RunReverse(lines, 0, 0);
    EXPECT_EQ(t.reversePoints().size(), 2500u);
    EXPECT_EQ(lines.first(), "G1X2499.0Y0.0");
    EXPECT_EQ(lines.at(1000), "G1X1499.0Y0.0");
    EXPECT_EQ(lines.last(), "G1X0.0Y0.0");
}

TEST(Transform, FailuresNameTheLine) {
    struct Case {
        TransformMode mode;
        const char* in;
        const char* message;
        int line;
    } cases[] = {
        {xfRenumber, "G1|N1.5", "'1.5' is not a valid integer value", 1},
        {xfRemoveNumbers, "N1.5", "'1.5' is not a valid integer value", 0},
        {xfMirrorX, "X1|G1.5X1", "'1.5' is not a valid integer value", 1},
        {xfRotate, "G2X1|G1X5-3", "'5-3' is not a valid floating point value", 1},
        {xfMove, "M3|X-", "'-' is not a valid floating point value", 1},
        {xfReverse, "X1|Y1.2.3", "'1.2.3' is not a valid floating point value", 1},
    };
    for (const Case& c : cases) {
        ProgramTransform t;
        QStringList lines = split(c.in);
        try {
            if (c.mode == xfRenumber || c.mode == xfRemoveNumbers)
                t.RunNumbers(lines, c.mode, 10, 10);
            else if (c.mode == xfReverse)
                t.RunReverse(lines, 0, 0);
            else
                t.RunGeometric(lines, c.mode, 0, 0, 90);
            ADD_FAILURE() << "no failure for " << c.in;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            EXPECT_EQ(t.ErrorLineIndex, c.line) << c.in;
        }
    }
}

TEST(Transform, WholeTextRunsGiveTheLineRunsResult) {
    // The window runs over the text in one pass; it must give what the line runs
    // give, with CR LF breaks, ending with a break exactly when the source does.
    const QString program = QStringLiteral("N5G01X5.Y1||/N7G2X1I2|G91X1Y1|(X1)");
    struct Case {
        TransformMode mode;
        const char* breakText;
        bool finalBreak;
    } cases[] = {
        {xfMirrorX, "\r\n", true}, {xfRotate, "\n", false}, {xfMove, "\r", true},
        {xfRenumber, "\r\n", false}, {xfRemoveNumbers, "\n", true},
    };
    for (const Case& c : cases) {
        QStringList lines = program.split('|');
        QString text = lines.join(QString::fromLatin1(c.breakText));
        if (c.finalBreak)
            text += QString::fromLatin1(c.breakText);
        ProgramTransform byLine, byText;
        QString result;
        if (c.mode == xfRenumber || c.mode == xfRemoveNumbers) {
            byLine.RunNumbers(lines, c.mode, 10, 10);
            result = byText.RunNumbersText(text, c.mode, 10, 10);
        } else {
            byLine.RunGeometric(lines, c.mode, 1, 2, 90);
            result = byText.RunGeometricText(text, c.mode, 1, 2, 90);
        }
        EXPECT_EQ(result, lines.join("\r\n") + (c.finalBreak ? "\r\n" : "")) << int(c.mode);
    }
    ProgramTransform t;
    EXPECT_EQ(t.RunGeometricText(u"", xfMirrorX, 0, 0, 0), "");
    try {
        t.RunNumbersText(u"G1\r\nN2\nN1.5\r\n", xfRenumber, 10, 10);
        ADD_FAILURE();
    } catch (const ConvertError&) {
        EXPECT_EQ(t.ErrorLineIndex, 2);
    }
}

TEST(Transform, FieldValuesAndText) {
    QString empty, ten = "10", minus = "-";
    EXPECT_EQ(TransformFieldValue(empty, "0"), 0.0f);
    EXPECT_EQ(empty, "0");  // the default stays in the field
    EXPECT_EQ(TransformFieldValue(ten, "0"), 10.0f);
    EXPECT_THROW(TransformFieldValue(minus, "0"), ConvertError);

    // The result ends with a line break exactly when the source did.
    EXPECT_EQ(TransformResultText({"A", "B"}, "a\r\nb"), "A\r\nB");
    EXPECT_EQ(TransformResultText({"A", "B"}, "a\r\nb\r\n"), "A\r\nB\r\n");
    EXPECT_EQ(TransformResultText({}, ""), "");
    EXPECT_EQ(TransformTextLines("a\r\n\r\nb\n"), (QStringList{"a", "", "b"}));

    // Progress before each line.
    QList<int> seen;
    QStringList lines{"A", "B", "C", "D"};
    ProgramTransform t;
    t.RunGeometric(lines, xfMove, 0, 0, 0, [&](int p) { seen << p; });
    EXPECT_EQ(seen, (QList<int>{0, 250, 500, 750}));
}
