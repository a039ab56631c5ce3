// Program blocks as a drawing.
#include "cam/DxfBlocks.h"

#include "cam/dxf_records.h"
#include "core/errors.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv;

TEST(DxfBlocks, BlocksBecomeEntities) {
    struct Case {
        const char* name;
        QStringList start;  // X, Y, mode
        QStringList lines;
        QString expected;
        // This is the modal G the reader holds before the first block. Only the case of a G kept
        // from an earlier conversion sets it, to 1, so the bare X4 draws a line.
        int initialG = 0;
    };
    const QStringList origin = {"0", "0", "90"};
    const Case cases[] = {
        {"G1 then a block without G", origin, {"G1X10Y0", "X10Y10"},
         "LINE 0,0 10,0 [01] | LINE 10,0 10,10 [01]"},
        {"G2 with I and J", origin, {"G2X10Y0I5J0"}, "ARC 0,0 10,0 c5,0 r-5 [01]"},
        {"G3 with I and J", origin, {"G3X10Y0I5J0"}, "ARC 0,0 10,0 c5,0 r5 [01]"},
        {"G3 with R, a half circle", origin, {"G3X10Y0R5"}, "ARC 0,0 10,0 c5,0 r5 [01]"},
        {"G2 with R, a quarter", origin, {"G2X5Y5R5"}, "ARC 0,0 5,5 c5,0 r-5 [01]"},
        {"R overrides I and J", origin, {"G2X5Y5I9J9R5"}, "ARC 0,0 5,5 c5,0 r-5 [01]"},
        {"incremental from any start", {"7", "8", "91"}, {"G1X5", "G1Y5"}, "LINE 0,0 5,0 [01] | LINE 5,0 5,5 [01]"},
        {"absolute from the start point", {"1", "2", "90"}, {"G1Y7"}, "LINE 1,2 1,7 [01]"},
        {"lines after an empty one are ignored", origin, {"G1X1", "", "G1X2"}, "LINE 0,0 1,0 [01]"},
        {"N passed over, blank in G, comment ignored", origin, {"N10 G1 X5 (G0 X9)"}, "LINE 0,0 5,0 [01]"},
        {"lower case is not read", origin, {"G1X3", "g1x5"}, "LINE 0,0 3,0 [01] | LINE 3,0 3,0 [01]"},
        {"G kept from an earlier conversion", origin, {"X4"}, "LINE 0,0 4,0 [01]", 1},
        {"an empty first line makes nothing", origin, {"", "G1X1"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfBlockReader r;
        r.BlockG = c.initialG;
        r.start(c.start[0], c.start[1], c.start[2]);
        std::vector<EntityProperty> out;
        const int last = r.BlocksToEntities(c.lines, out);
        EXPECT_EQ(korv::test::recordsText(out), c.expected);
        // BlocksToEntities returns the index of the last entity it wrote, so -1 when it wrote
        // none.
        EXPECT_EQ(last, static_cast<int>(out.size()) - 1);
    }
}

TEST(DxfBlocks, OutOfRangeAndUnreadable) {
    // These are blocks the reader refuses. Each list must return kOutOfRange and leave out empty,
    // even the one whose first block had already made a line.
    for (const QStringList& lines : {QStringList{"G0X5"}, QStringList{"G1X1", "G90X2"}, QStringList{"X5"},
                                     QStringList{"G1X1", "G4"}}) {
        SCOPED_TRACE(lines.join(" / ").toStdString());
        DxfBlockReader r;
        r.start("0", "0", "90");
        std::vector<EntityProperty> out;
        EXPECT_EQ(r.BlocksToEntities(lines, out), DxfBlockReader::kOutOfRange);
        EXPECT_TRUE(out.empty());
    }
    DxfBlockReader r;
    r.start("0", "0", "90");
    std::vector<EntityProperty> out;
    try {
        // A minus inside a number fails conversion, and the ConvertError quotes the offending
        // text.
        r.BlocksToEntities({"G1X1-2"}, out);
        ADD_FAILURE();
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1-2' is not a valid floating point value"));
    }
    // A radius too small for its end point.
    EXPECT_THROW(r.BlocksToEntities({"G2X10R1"}, out), MathError);
    // Neither thrown case leaves entities in out.
    EXPECT_TRUE(out.empty());
}
