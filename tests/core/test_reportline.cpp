#include "core/reportline.h"

#include <gtest/gtest.h>

TEST(ReportLine, WholeWordWithoutCase) {
    struct Case {
        const char* text;
        const char* word;
        qsizetype at;
    } cases[] = {
        {"G1X100\nG1X10", "G1X10", 7},      // not inside G1X100
        {"g1x10\n", "G1X10", 0},            // letter case ignored
        {"N10 G1X10 Y5", "G1X10", 4},       // blanks are word boundaries
        {"AG1X10", "G1X10", -1},
        {"(MAX DEPTH)", "(MAX DEPTH)", 0},  // non-word characters at the ends
        {"abc", "", -1},
        {"", "X", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(korv::findWholeWord(QString(c.text), QString(c.word)), c.at) << c.text << " / " << c.word;
}

TEST(ReportLine, LineIndexPicksTheFailingOccurrence) {
    const QString text = "G0X0\nG2X5R1\nG1Y2\nG2X5R1\n";
    EXPECT_EQ(korv::locateReportLine(text, "G2X5R1", 3), 17);  // the repeated line where it failed
    EXPECT_EQ(korv::locateReportLine(text, "G2X5R1"), 5);      // unknown index: the first one
    EXPECT_EQ(korv::locateReportLine(text, "G2X5R1", 2), 5);   // stale index: falls back to the first
    EXPECT_EQ(korv::locateReportLine(text, "G2X5R1", 99), 5);  // index past the end
    EXPECT_EQ(korv::locateReportLine(text, "G3X5", 1), -1);    // no match anywhere
    EXPECT_EQ(korv::locateReportLine(text, "", 1), -1);
}
