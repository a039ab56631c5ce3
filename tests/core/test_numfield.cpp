#include "core/numfield.h"

#include <gtest/gtest.h>

TEST(NumericField, AcceptsOnlySignedDecimals) {
    for (const char* t : {"", "-", ".", "-.", "5.", ".5", "-12.750", "0007"})
        EXPECT_TRUE(korv::isNumericFieldText(QString(t))) << t;
    for (const char* t : {"--", "1-", "1.2.3", "+1", " 1", "1 ", "1e5", "1,5", "..", "-1-", "=", "١"})
        EXPECT_FALSE(korv::isNumericFieldText(QString(t))) << t;
}

TEST(NumericField, RejectedChangeRestoresTextAndCaret) {
    struct Case {
        const char* text;
        int caret;
        const char* last;
        bool accepted;
        const char* shown;
        int shownCaret;
    } cases[] = {
        {"3.2.", 4, "3.2", false, "3.2", 3},   // a second point typed at the end
        {"3..2", 2, "3.2", false, "3.2", 1},   // ... or in the middle: the caret stays put
        {"a12", 1, "12", false, "12", 0},
        {"12.5", 4, "12.", true, "12.5", 4},
        {"", 0, "7", true, "", 0},
        {"xyz", 3, "", false, "", 0},          // caret kept inside the restored text
        {"7abc", 1, "7", false, "7", 0},       // a paste before the text
    };
    for (const Case& c : cases) {
        const korv::NumericFieldCheck r = korv::checkNumericField(c.text, c.caret, c.last);
        EXPECT_EQ(r.accepted, c.accepted) << c.text;
        EXPECT_EQ(r.text, QString(c.shown)) << c.text;
        EXPECT_EQ(r.caret, c.shownCaret) << c.text;
    }
}

TEST(StartPoint, NearestWordsBeforeTheCaret) {
    struct Case {
        const char* text;
        qsizetype caret;  // -1: the end
        const char* x;
        const char* y;
        const char* mode;
    } cases[] = {
        {"G91 X10. Y-2.5", -1, "10.", "-2.5", "91"},
        {"G91 X1 Y1\r\n(MAX DEPTH)", -1, "1", "1", "91"},  // the X of MAX has no value
        {"G91 X1 Y1\r\n", 0, "", "", "90"},
        {"X5Y6", 2, "5", "", "90"},
        {"X5Y6", -1, "5", "6", "90"},
        {"X1.2.3", -1, "1.2.3", "", "90"},
        {"X12345", 2, "12345", "", "90"},                 // the value runs on past the caret
        {"G90 X1\r\nG91\r\nY-\r\n", -1, "1", "-", "91"},  // nearest mode; a lone minus is a value
        {"G901 X1", -1, "1", "", "90"},                   // no word boundary after G
        {"G9", -1, "", "", "90"},                         // G at the very end
        {"g91 x1 y2", -1, "", "", "90"},                  // only upper-case letters count
        {"X1 Y2 G91\r\nX3 Y4 G90 X", -1, "3", "4", "90"},
    };
    for (const Case& c : cases) {
        const QString text(c.text);
        const korv::StartPoint sp = korv::scanStartPoint(text, c.caret < 0 ? text.size() : c.caret);
        EXPECT_EQ(sp.x, QString(c.x)) << c.text;
        EXPECT_EQ(sp.y, QString(c.y)) << c.text;
        EXPECT_EQ(sp.mode, QString(c.mode)) << c.text;
    }
}
