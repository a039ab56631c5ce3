/*
 * Tests the conversion and formatting helpers used for program text. `StrToFloat` and `StrToInt`
 * must accept plain signed decimals and throw `ConvertError` quoting the input. `FormatFloat`
 * follows digit patterns, `FormatCoordinate` formats with the value first, and `FloatToStr` gives
 * a general format. `SplitBlocks` splits text into lines at any line ending.
 */
#include "core/errors.h"
#include "core/gcodetext.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv;

TEST(ProgramText, ConversionsAndTheirErrors) {
    struct Ok {
        const char* text;
        long double value;
    } oks[] = {{"+5", 5}, {".", 0}, {".5", 0.5}, {"5.", 5}, {" 10", 10}, {"010.50", 10.5}, {"-0.25 ", -0.25}};
    for (const Ok& c : oks)
        EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
    // Inner signs or spaces, a lone sign, empty text, repeated points and exponent notation are
    // all rejected.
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
    // `"99999999999"` is rejected as too large even though every character is a digit.
    for (const char* bad : {"1.5", "", "-", "99999999999"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(bad));
        }
    }
}

// `'0'` is a digit always printed and `'#'` a digit dropped when zero. Halves round away from
// zero, so 2.5 gives "3" and -2.5 gives "-3". A value that rounds to zero loses its minus sign:
// -0.0004 with `"0.0##"` gives "0.0".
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

// Shows up to 15 significant digits (1/3 gives fifteen 3s). Exponent form is used for 1e20 and
// 1.5e-7, but 0.00001 stays plain.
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
    // CR LF, a lone CR and a lone LF each end a block.
    EXPECT_EQ(SplitBlocks("A\r\nB\rC\nD"), (QStringList{"A", "B", "C", "D"}));
    // A final line ending adds no empty block, but a blank line between two blocks is kept.
    EXPECT_EQ(SplitBlocks("A\r\n"), (QStringList{"A"}));
    EXPECT_EQ(SplitBlocks("A\r\n\r\nB"), (QStringList{"A", "", "B"}));
}
