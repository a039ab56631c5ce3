// Every operation over the bundled sample tables: data present where the samples
// have them, " NO DATA" where they leave cells blank on purpose.
#include "speedfeed/calculator.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv::speedfeed;

namespace {

// Builds the sample table folder: the KORVANE_RESOURCES variable replaces the build-time resource
// directory when it is set, and the dBase tables sit in its /machine/DBase folder.
QString sampleFolder() {
    return qEnvironmentVariable("KORVANE_RESOURCES", QStringLiteral(KORVANE_RESOURCE_DIR)) +
           QStringLiteral("/machine/DBase");
}

}  // namespace

// Runs classes 1 to 12, each tool type of each operation from EndMilling to Tapping, and adjust 0
// and 1. Every case must compute except CBN face mills (tool 3) in class 12. The HSS operations
// must compute in every class except 12.
TEST(SpeedFeedSamples, EveryOperationOfEveryClassHasAnAnswer) {
    FolderDatabase db(sampleFolder());
    Calculator calc(db);
    // The first detail and hardness of each class.
    int computed = 0, noData = 0;
    for (int cls = 1; cls <= 12; ++cls) {
        const korv::db::Result details = db.run(detailQuery(QString::number(cls)));
        ASSERT_FALSE(details.isEmpty()) << cls;
        // The base key joins the class number, INDEX_SP and INDX1 of the first detail with no
        // separator. It uses the first detail and the first hardness index of that detail.
        const QString key = QString::number(cls) + details.value("INDEX_SP").asString() +
                            details.value("INDX1").asString();
        for (int op = EndMilling; op <= Tapping; ++op) {
            const int tools = toolTypes(op, cls).size();
            for (int tool = 0; tool < tools; ++tool) {
                for (int adjust = 0; adjust < 2; ++adjust) {
                    // The fifth field is 3 for face milling and 2 for every other operation. The
                    // last field is always 0.
                    const Choice c{cls, op, tool, adjust, op == FaceMilling ? 3 : 2, 0};
                    CutFields f;
                    const Outcome o = calc.setUpTool(c, calc.readBase(*baseColumns(cls, op, tool), key), f);
                    const bool cbnSoft = cls == 12 && op == FaceMilling && tool == 3;
                    // On failure, the message gives the number of rows the base query finds for
                    // this key, to tell a missing row apart from a blank cell.
                    EXPECT_EQ(o, cbnSoft ? Outcome::NoData : Outcome::Computed)
                        << db.run(baseQuery(*baseColumns(cls, op, tool), key)).rows.size() << " " << key.toStdString()
                        << " class " << cls << " op " << op << " tool " << tool << " adjust " << adjust;
                    (o == Outcome::Computed ? computed : noData)++;
                    if (o == Outcome::Computed) {
                        EXPECT_GT(f.surfaceSpeed.toInt(), 0);
                        EXPECT_GT(f.spindle.toInt(), 0);
                        EXPECT_FALSE(f.feed.isEmpty());
                        // Leaving a field with the defaults gives an answer too.
                        EXPECT_EQ(calc.recompute(c, calc.readBase(*baseColumns(cls, op, tool), key), f),
                                  Outcome::Computed);
                    }
                }
            }
        }
        for (int op = EndMillsHss; op <= ReamingHss; ++op) {
            CutFields f;
            // The HSS path reads its own base table by operation and key, with no tool type or
            // adjust.
            const Outcome o = calc.setUpHss(op, calc.readHssBase(op, key), f);
            EXPECT_EQ(o, cls == 12 ? Outcome::NoData : Outcome::Computed) << "class " << cls << " op " << op;
        }
    }
    EXPECT_GT(computed, 0);
    EXPECT_GT(noData, 0);
}

TEST(SpeedFeedSamples, KeysAndBlankCells) {
    FolderDatabase db(sampleFolder());
    Calculator calc(db);
    // The hardest hardness of a hardened steel has CBN face mills.
    EXPECT_TRUE(calc.readBase(*baseColumns(12, FaceMilling, 3), "123319"));
    EXPECT_FALSE(calc.readBase(*baseColumns(12, FaceMilling, 3), "123318"));
    // A key that matches no row gives an empty result, the same outcome as a blank cell.
    EXPECT_FALSE(calc.readBase(*baseColumns(1, EndMilling, 0), "999")) << "no such row";
    // Titanium has no 1 in end mill at .050 deep.
    const auto hss = calc.readHssBase(EndMillsHss, "102914");
    ASSERT_TRUE(hss);
    CutFields f;
    f.surfaceSpeed = hss->speed;
    f.diameter = "1.";
    f.teeth = "4";
    // The feed index, diameter "1." and teeth stay the same. Only the second argument changes from
    // 2 to 3, and with 3 the feed table has no value.
    EXPECT_EQ(calc.endMillHssFeed(hss->feedIndex, 2, 1, f), Outcome::Computed);
    EXPECT_EQ(calc.endMillHssFeed(hss->feedIndex, 3, 1, f), Outcome::NoData);
}
