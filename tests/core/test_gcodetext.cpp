#include "core/errors.h"
#include "core/gcodetext.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv;

namespace {
// The words of a block as "G=1 X=10.5".
QString words(const QString& line, const QString& letters, bool skip = false,
              ValueChars chars = ValueChars::Backplot) {
    QStringList out;
    for (const GCodeWord& w : ScanBlock(line, letters, chars, skip))
        out << QStringLiteral("%1=%2").arg(w.letter).arg(w.value);
    return out.join(' ');
}
const QString kBackplot = QStringLiteral("CFGIJKLMPQRSTUVWXYZ");
}  // namespace

TEST(ProgramText, ScanningBlocks) {
    struct Case {
        const char* line;
        bool skip;
        const char* expected;
    } cases[] = {
        {"G01X010.50", false, "G=01 X=010.50"},
        {"g1 x10", false, ""},
        {"X10 (X20", false, "X=10"},
        {"(COMMENT) X5", false, ""},
        {"/G0X0", true, ""},
        {"/G0X0", false, "G=0 X=0"},
        {"G1/X5", true, "G=1"},
        {"FX1", false, "F=9999 X=1"},
        {"N10G0X1", false, "G=0 X=1"},
        {"G1 X 10", false, "G=1 X= 10"},
        {"X1 0", false, "X=1 0"},
        {"X5-3Y2", false, "X=5-3 Y=2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(words(c.line, kBackplot, c.skip), QString::fromLatin1(c.expected)) << c.line;
    // Program readers take no blank and no '+'.
    EXPECT_EQ(words("X+5 Y 3", "XY", false, ValueChars::Program), "X=9999 Y=9999");
}

TEST(ProgramText, ReadWordValueLeavesPositionOnLastCharacter) {
    int pos = 1;
    EXPECT_EQ(ReadWordValue("X12.5Y", pos), "12.5");
    EXPECT_EQ(pos, 5);
    pos = 1;
    EXPECT_EQ(ReadWordValue("XY", pos), "9999");
    EXPECT_EQ(pos, 1);
}

TEST(ProgramText, ConversionsAndTheirErrors) {
    struct Ok {
        const char* text;
        long double value;
    } oks[] = {{"+5", 5}, {".", 0}, {".5", 0.5}, {"5.", 5}, {" 10", 10}, {"010.50", 10.5}, {"-0.25 ", -0.25}};
    for (const Ok& c : oks)
        EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
    for (const char* bad : {"5-3", "1 0", "-", "1.2.3", "", "+-1", "1e5"}) {
        try {
            StrToFloat(bad);
            ADD_FAILURE() << bad;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(bad));
        }
    }
    EXPECT_EQ(StrToInt("01"), 1);
    EXPECT_EQ(StrToInt(" -3"), -3);
    for (const char* bad : {"1.5", "", "-", "99999999999"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(bad));
        }
    }
}

TEST(ProgramText, NumberPatterns) {
    struct Case {
        const char* pattern;
        long double value;
        const char* text;
    } cases[] = {
        {"0.0##", 12, "12.0"},
        {"0.0##", 1.5L, "1.5"},
        {"0.0##", 2.34567L, "2.346"},
        {"0.0##", -0.0004L, "0.0"},
        {"0.0##", -0.0001L, "0.0"},
        {"0.0###", -0.0001L, "-0.0001"},
        {"0.0###", -0.0004L, "-0.0004"},
        {"0.0###", 1.23456L, "1.2346"},
        {"0.0##", 0.1f, "0.1"},
        {"0.0##", 0.0005L, "0.001"},
        {"0.0##", -0.0005L, "-0.001"},
        {"0.0##", 2.0005L, "2.001"},
        {"0.0##", 9.9996L, "10.0"},
        {"0.0##", 123456789.125L, "123456789.125"},
        {"0000.", 10, "0010"},
        {"0000.", 12345, "12345"},
        {"0.000", 6, "6.000"},
        {"0.0000", 25.4L, "25.4000"},
        {"0.", 2.5L, "3"},
        {"0.", -2.5L, "-3"},
        {"0.00", 0, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), QString::fromLatin1(c.text))
            << c.pattern << " " << static_cast<double>(c.value);
    // Coordinates are never cut short, however long their text.
    EXPECT_EQ(FormatCoordinate(-123456789.125L, "0.0##"), "-123456789.125");
    EXPECT_EQ(FormatCoordinate(-0.0004L, "0.0###"), "-0.0004");
}

TEST(ProgramText, GeneralFormat) {
    struct Case {
        long double value;
        const char* text;
    } cases[] = {{0, "0"},          {1.5L, "1.5"},   {-2, "-2"},  {0.1L, "0.1"}, {1e20L, "1E20"},
                 {1.5e-7L, "1.5E-7"}, {0.00001L, "0.00001"}, {123456789012345.0L, "123456789012345"},
                 {1.0L / 3, "0.333333333333333"}};
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.text)) << static_cast<double>(c.value);
}

TEST(ProgramText, SplitBlocksAcceptsEveryLineEnd) {
    EXPECT_EQ(SplitBlocks("A\r\nB\rC\nD"), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(SplitBlocks("A\r\n"), (QStringList{"A"}));
    EXPECT_EQ(SplitBlocks("A\r\n\r\nB"), (QStringList{"A", "", "B"}));
}
