#include "core/errors.h"
#include "core/gcodetext.h"
#include "core/wordscan.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv;

namespace {

// The words of a block as "G=1 X=10.5", with the letters in `letters`.
QString words(const QString& line, const WordRules& rules, const QString& letters) {
    QStringList out;
    scanWords(line, rules, [&](char16_t c) { return c >= u'A' && c <= u'Z' && letters.contains(QChar(c)); },
              [&](const WordSpan& w) { out << QStringLiteral("%1=%2").arg(QChar(w.letter)).arg(wordText(line, w)); });
    return out.join(' ');
}

const QString kEngineLetters = QStringLiteral("CFGIJKLMPQRSTUVWXYZ");

}  // namespace

TEST(WordScan, EachReadersRules) {
    struct Case {
        const char* reader;
        const WordRules* rules;
        const char* letters;
        const char* line;
        const char* expected;
    } cases[] = {
        // The backplot: blanks and '+' belong to the value, trailing blanks do not.
        {"engine", &kBackplotRules, "*", "G01X010.50", "G=01 X=010.50"},
        {"engine", &kBackplotRules, "*", "G1 X 10", "G=1 X= 10"},
        {"engine", &kBackplotRules, "*", "X1 0 Y+2 ", "X=1 0 Y=+2"},
        {"engine", &kBackplotRules, "*", "X5-3Y2", "X=5-3 Y=2"},
        // Lower-case letters and letters the reader does not know are no words;
        // their digits are passed one by one.
        {"engine", &kBackplotRules, "*", "g1 x10", ""},
        {"engine", &kBackplotRules, "*", "N10G0X1", "G=0 X=1"},
        {"engine", &kBackplotRules, "*", "FX1", "F=9999 X=1"},
        // '(' ends the block; '/' only with block skip on.
        {"engine", &kBackplotRules, "*", "X10 (X20", "X=10"},
        {"engine", &kBackplotRules, "*", "(COMMENT) X5", ""},
        {"engine", &kBackplotRules, "*", "/G0X0", "G=0 X=0"},
        {"engine", &kBlockSkipRules, "*", "/G0X0", ""},
        {"engine", &kBlockSkipRules, "*", "G1/X5", "G=1"},
        {"View All", &kBackplotRules, "GXYZ", "G91 X1 F5 Z-2", "G=91 X=1 Z=-2"},
        // Program readers take no blank and no '+': such a word is not given.
        {"transform", &kProgramRules, "XY", "X+5 Y 3", "X=9999 Y=9999"},
        {"transform", &kProgramRules, "GXY", "G1X5.Y-.5(X1", "G=1 X=5. Y=-.5"},
        {"transform", &kProgramRules, "XY", "X.Y-", "X=. Y=-"},
        {"renumber", &kProgramRules, "N", "/N10 G1", "N=10"},
    };
    for (const Case& c : cases) {
        const QString letters = c.letters[0] == '*' ? kEngineLetters : QString::fromLatin1(c.letters);
        EXPECT_EQ(words(QString::fromLatin1(c.line), *c.rules, letters), QString::fromLatin1(c.expected))
            << c.reader << ": " << c.line;
    }
}

TEST(WordScan, PositionsLengthsAndStopping) {
    const QString line = QStringLiteral("N5 /G1 X 12.5 (Y3)");
    QList<WordSpan> found;
    bool slash = false;
    scanWords(line, kBackplotRules,
              [&](char16_t c) {
                  slash |= c == u'/';
                  return c == u'G' || c == u'X';
              },
              [&](const WordSpan& w) { found << w; });
    EXPECT_TRUE(slash);  // the scan hands every character it passes over
    ASSERT_EQ(found.size(), 2);
    // X: the value " 12.5" without its trailing blank; the blank was taken.
    EXPECT_EQ(found[1].at, 7);
    EXPECT_EQ(line.mid(found[1].begin, found[1].end - found[1].begin), " 12.5");
    EXPECT_EQ(found[1].length(), 6);
    EXPECT_EQ(found[1].next, 14);

    // onWord returning false ends the scan.
    int count = 0;
    scanWords(QStringLiteral("N1N2N3"), kProgramRules, [](char16_t c) { return c == u'N'; },
              [&](const WordSpan&) { return ++count < 2; });
    EXPECT_EQ(count, 2);
}

TEST(WordScan, BackwardScansPassOverEmptyWordsAndReadComments) {
    const QString text = QStringLiteral("G90X1\r\n(Z7)X Y-2.5\r\nZX");
    QStringList seen;
    scanWordsBefore(text, text.size(), kBackwardScanRules,
                    [](char16_t c) { return c == u'X' || c == u'Y' || c == u'Z' || c == u'G'; },
                    [&](const WordSpan& w) {
                        seen << QStringLiteral("%1=%2").arg(QChar(w.letter)).arg(wordText(text, w));
                        return seen.size() < 4;
                    });
    // "ZX" at the end and "X " are passed over; the Z in the comment counts.
    EXPECT_EQ(seen.join(' '), "Y=-2.5 Z=7 X=1 G=90");
    // The value runs on past the caret.
    seen.clear();
    scanWordsBefore(text, 4, kBackwardScanRules, [](char16_t c) { return c == u'X'; }, [&](const WordSpan& w) {
        seen << wordText(text, w);
        return true;
    });
    EXPECT_EQ(seen.join(' '), "1");
}

TEST(WordScan, ConversionsFollowTheSharedOnes) {
    auto word = [](const QString& line) { return readWordAt(line, 0, ValueChars::Backplot); };
    struct Case {
        const char* line;
        const char* error;  // empty: converts
    } cases[] = {
        {"X10.5", ""}, {"X .", ""}, {"X-.", ""}, {"X", ""},
        {"X5-3", "'5-3' is not a valid floating point value"},
        {"X-", "'-' is not a valid floating point value"},
        {"X1 0", "'1 0' is not a valid floating point value"},
        {"X ", "'' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        const WordSpan w = word(line);
        QString error;
        try {
            const Extended v = wordNumber(line, w);
            EXPECT_EQ(v, StrToFloat(wordText(line, w))) << c.line;
            EXPECT_EQ(wordSingle(line, w), toSingle(v)) << c.line;
        } catch (const ConvertError& e) {
            error = e.message();
        }
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.line;
    }
    EXPECT_EQ(wordNumber(QStringLiteral("X"), word(QStringLiteral("X"))), 9999);
    EXPECT_EQ(wordInt(QStringLiteral("G"), word(QStringLiteral("G"))), 9999);

    // Where digits are required, a lone point with or without a sign is no number.
    for (const char* text : {"X.", "X-.", "X+."}) {
        const QString line = QString::fromLatin1(text);
        EXPECT_EQ(wordNumber(line, word(line), LonePoint::Zero), 0) << text;
        try {
            wordSingle(line, word(line), LonePoint::Invalid);
            ADD_FAILURE() << text;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(line.mid(1)));
        }
    }
}
