/*
 * Tests the standalone helpers that turn cutting data into lookup codes, column names and SQL, all
 * without a database. The first test sends speed ratios, diameters, width ratios and feed ratios
 * through the code functions and range windows. The next two map a material class, operation and
 * tool index to base columns, feed columns and tool-type lists. The last builds each query and
 * compares its SQL text and bound parameters.
 */
#include "speedfeed/codes.h"
#include "speedfeed/queries.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv::speedfeed;

TEST(SpeedFeedCodes, ThresholdsAreStrictAndSinglePrecision) {
    // Speed ratios of the three code tables.
    struct Q { int sMax, sMin; const char* ratio; const char* face; const char* insert; };
    // The rows sit on or next to thresholds, so they show that comparisons are strict and done in
    // float: 350 / 100 = 3.5 keeps the "300" code, while 351 / 100 moves to "400".
    const Q qs[] = {
        {400, 600, "150", "150", "150"},  // q = 1.5
        {500, 900, "200", "175", "175"},  // q = 1.8 lies just below 1.8 in single precision
        {100, 350, "300", "200", "200"},  // 3.5 is not greater than 3.5
        {100, 351, "400", "200", "200"},
        {100, 275, "250", "200", "200"},
        {100, 112, "100", "110", "110"},
        {100, 100, "100", "100", "100"},
        {100, 130, "125", "125", "125"},  // 1.3 in single lies above 1.3
    };
    for (const Q& q : qs) {
        // speedRatio divides the second argument by the first (600 / 400 gives the 1.5 of the
        // first row), so a zero first argument is the case that throws below.
        const float r = speedRatio(q.sMax, q.sMin);
        EXPECT_EQ(speedRatioCode(r), q.ratio) << q.sMin;
        EXPECT_EQ(faceSpeedRatioCode(r), q.face) << q.sMin;
        EXPECT_EQ(insertSpeedRatioCode(r), q.insert) << q.sMin;
    }
    EXPECT_THROW(speedRatio(0, 100), korv::MathError);

    struct D { float d; const char* td; const char* dl; };
    // Each diameter goes through both the drill and the insert tables; 0.05 and 0.08 share drill
    // code "008" but get different insert codes, so the two tables have separate thresholds.
    const D ds[] = {{0.5f, "040", "04015"}, {0.8f, "100", "10015"}, {0.7f, "060", "04015"}, {0.6f, "060", "04015"},
                    {0.1f, "008", "02015"}, {4.0f, "400", "10015"}, {0.05f, "008", "00415"}, {0.08f, "008", "01015"}};
    for (const D& d : ds) {
        EXPECT_EQ(drillDiameterCode(d.d), d.td) << d.d;
        EXPECT_EQ(insertDiameterCode(d.d), d.dl) << d.d;
    }

    // The window bounds and the code are checked separately; the 0.03 row shows the low bound
    // stops at 0 rather than going negative.
    struct W { float w; float lo, hi; const char* rd; };
    const W ws[] = {{0.82f, 0.605f, 0.759f, "075"}, {0.2f, 0.15f, 0.25f, "020"}, {0.9f, 0.76f, 1.05f, "100"},
                    {0.05f, 0.035f, 0.065f, "010"}, {0.03f, 0.0f, 0.035f, "010"}, {0.08f, 0.055f, 0.105f, "010"},
                    {0.25f, 0.2f, 0.3f, "020"}, {0.5f, 0.45f, 0.55f, "050"}};
    for (const W& w : ws) {
        const Window win = widthRatioWindow(w.w);
        // EXPECT_FLOAT_EQ is used because the bounds are computed in float, and exact equality
        // would fail on rounding.
        EXPECT_FLOAT_EQ(win.low, w.lo) << w.w;
        EXPECT_FLOAT_EQ(win.high, w.hi) << w.w;
        EXPECT_EQ(widthRatioCode(w.w), w.rd) << w.w;
    }

    // The ratio here is 6 / 12 = 0.5, and the window runs from about 0.4917 to 0.5917, checked to
    // 1e-6; a zero second argument throws like speedRatio does.
    const Window f = feedRatioWindow(6, 12);
    EXPECT_NEAR(f.low, 0.4916667, 1e-6);
    EXPECT_NEAR(f.high, 0.5916667, 1e-6);
    EXPECT_THROW(feedRatioWindow(6, 0), korv::MathError);

    // Depth indices 4 and 7 both give "004", so any index past 4 reuses the last code.
    EXPECT_EQ(QStringList({depthCode(0), depthCode(1), depthCode(2), depthCode(3), depthCode(4), depthCode(7)}),
              (QStringList{"100", "040", "020", "010", "004", "004"}));
    // Joining the four codes checks them in one comparison; the end-milling and face-milling angle
    // tables give different codes for the same index.
    EXPECT_EQ(endMillAngleCode(0) + endMillAngleCode(1) + faceMillAngleCode(0) + faceMillAngleCode(1), "00451545");
}

TEST(SpeedFeedCodes, BaseColumnsByClassOperationAndTool) {
    struct C { int cls, op, tool; const char* cols; };
    // Some class and tool pairs share a column set, e.g. class 5 and class 10 face milling with
    // tool 1, so one change to a column table can move several rows.
    const C cs[] = {
        {12, SlitMilling, 1, "F17 F18 S17 S18"},
        {1, Drilling, 1, "FR5 FR6 SR5 SR6"},
        {12, Tapping, 0, "FR11 FR12 SR11 SR12"},
        {5, FaceMilling, 1, "F9 F10 S9 S10"},
        {10, FaceMilling, 1, "F9 F10 S9 S10"},  // CBN
        {11, SlitMilling, 0, "F9 F10 S9 S10"},  // uncoated carbide
        {1, FaceMilling, 0, "F5 F6 S5 S6"},
        {9, SlitMilling, 1, "F13 F14 S13 S14"},
        {3, Reaming, 0, "FR7 FR8 SR7 SR8"},
        {12, Reaming, 0, "FR9 FR10 SR9 SR10"},
        {7, EndMilling, 2, "F5 F6 S5 S6"},
    };
    for (const C& c : cs) {
        const auto b = baseColumns(c.cls, c.op, c.tool);
        // ASSERT stops the row before the optional is dereferenced on the next line.
        ASSERT_TRUE(b) << c.cols;
        EXPECT_EQ(QStringList({b->feed, b->minFeed, b->speed, b->minSpeed}).join(' '), c.cols);
    }
    // No column tables beyond classes 1-12, nor for HSS operations.
    EXPECT_FALSE(baseColumns(0, EndMilling, 0));
    EXPECT_FALSE(baseColumns(13, EndMilling, 0));
    EXPECT_FALSE(baseColumns(5, EndMillsHss, 0));
    // A negative tool index also yields no columns, just like an out-of-range class.
    EXPECT_FALSE(baseColumns(5, EndMilling, -1));

    // HSS end mills and slotting mills share the speed column "S0", while drilling and reaming
    // each have their own.
    EXPECT_EQ(QStringList({hssSpeedColumn(EndMillsHss), hssSpeedColumn(SlottingSideMillsHss),
                           hssSpeedColumn(DrillingHss), hssSpeedColumn(ReamingHss)}),
              (QStringList{"S0", "S0", "SR1", "SR2"}));
    // The function returns a column number, not a name; this result is the number that selects the
    // F6 column.
    EXPECT_EQ(endMillFeedColumn(2, 1), 6);  // ".050" deep, "3/4 in"
    EXPECT_EQ(endMillFeedColumn(0, 0), 1);
}

TEST(SpeedFeedCodes, ToolTypesByOperationAndClass) {
    struct T { int op, cls; QStringList tools; };
    const T ts[] = {
        {EndMilling, 1, {"HSS", "Uncoated Carbide"}},
        {EndMilling, 5, {"HSS", "Uncoated Carbide", "Coated Carbide"}},
        {FaceMilling, 1, {"Uncoated Carbide", "Policristaline Diamond"}},
        {FaceMilling, 8, {"Uncoated Carbide", "Coated Carbide"}},
        {FaceMilling, 9, {"Uncoated Carbide", "CBN"}},
        {FaceMilling, 12, {"Uncoated Carbide", "Coated Carbide", "Ceramic", "CBN"}},
        {SlitMilling, 1, {"HSS", "Uncoated Carbide"}},
        {SlitMilling, 4, {"Uncoated Carbide", "Coated Carbide"}},
        {Drilling, 9, {"HSS", "Indexable Carbide Insert Uncoated"}},
        {Drilling, 10, {"HSS", "Indexable Carbide Insert Coated"}},
        {Drilling, 12, {"HSS", "Indexable Carbide Insert Uncoated", "Indexable Carbide Insert Coated"}},
        {Reaming, 3, {"HSS"}},
        {Tapping, 12, {"HSS"}},
    };
    for (const T& t : ts)
        EXPECT_EQ(toolTypes(t.op, t.cls), t.tools) << t.op << " " << t.cls;
    // operationNames must hold exactly one entry per operation, so adding an operation needs a
    // matching name.
    EXPECT_EQ(operationNames().size(), OperationCount);
}

TEST(SpeedFeedQueries, SqlTexts) {
    struct S { korv::db::Query q; const char* sql; };
    // One window serves every range query below; its low end comes back as the RatioFmin parameter
    // checked after the loop.
    const Window w{0.25f, 0.35f};
    // The SQL is compared verbatim, including the double space and the \r\n line break in the
    // hardness queries, so any whitespace change fails.
    const S ss[] = {
        {detailQuery("3"), "SELECT NAME, INDEX_SP,NO_HARD,INDX1,INDX2,INDX3,INDX4,INDX5,INDX6 from MatSpec WHERE "
                           "MatSpec.INDEXCL = :INDEX"},
        {*hardnessQuery(2, {"4", "7"}), "SELECT  INDEX_HR,HARDNESS from Hardness WHERE (INDEX_HR = :INDX1) OR "
                                        "(INDEX_HR = :INDX2)\r\nORDER BY HARDNESS ASC"},
        {*hardnessQuery(1, {"4"}), "SELECT  INDEX_HR,HARDNESS from Hardness WHERE (INDEX_HR = :INDX1)\r\n"
                                   "ORDER BY HARDNESS ASC"},
        {baseQuery(*baseColumns(5, FaceMilling, 1), "51122"),
         "SELECT F9,F10,S9,S10 FROM SFParam WHERE Index_SFP = :INDEXFULL"},
        {hssBaseQuery("SR1", "1"), "SELECT SR1,HSS_F_INX FROM SFParam WHERE Index_SFP = :INDEXFULL"},
        {fullSlotQuery("150", "02000", w),
         "SELECT RATIO150,DLA02000 FROM SAFFCLA WHERE RATIOF_FO BETWEEN :RatioFmin AND :RatioFmax"},
        {sideRangeQuery("200", w),
         "SELECT FFX200,FFM200, MAXFT, MINFT FROM SAFRDC WHERE RATIO_RDCD BETWEEN :RatioDDFmin AND :RatioDDFmax"},
        {faceMillingQuery("175", "01015", "075", w),
         "SELECT RS175,DL01015,RD075 FROM FMAFFCLA WHERE RATIO_FFO BETWEEN :RatioFmin AND :RatioFmax"},
        {hssDrillingQuery("100", "060", w),
         "SELECT RATIO100,TD060 FROM SAFDR WHERE RATIOF_OF BETWEEN :RatioFmin AND :RatioFmax"},
        {insertDrillingQuery("135", "04015", w),
         "SELECT RS135,DL04015 FROM TSAFDCLA WHERE RATIO_CFOF BETWEEN :RatioFmin AND :RatioFmax"},
        {reamingQuery("125", w), "SELECT RATIO125 FROM SAFDR WHERE RATIOF_OF BETWEEN :RatioFmin AND :RatioFmax"},
        {hssFeedQuery({"F8", "F9"}, "H031"), "SELECT F8,F9 FROM HSSFe WHERE INDX_HSS = :INDHSS"},
        {hssFeedQuery({"F10"}, ""), "SELECT F10 FROM HSSFe WHERE INDX_HSS = :INDHSS"},
    };
    for (const S& s : ss)
        EXPECT_EQ(s.q.sql(), s.sql);
    // The values travel as parameters.
    const auto q = fullSlotQuery("150", "02000", w);
    // ASSERT stops the test before the optional parameter is dereferenced.
    ASSERT_TRUE(q.param("RatioFmin"));
    EXPECT_EQ(q.param("RatioFmin")->number, 0.25f);
    // The full index is bound as a text parameter, while the window bounds are bound as numbers.
    EXPECT_EQ(baseQuery(*baseColumns(5, FaceMilling, 1), "51122").param("INDEXFULL")->text, "51122");
    // No hardness query without a valid count.
    EXPECT_FALSE(hardnessQuery(0, {}));
    // Counts of 1 and 2 build a query above, but 0 and 7 return no query.
    EXPECT_FALSE(hardnessQuery(7, {"1", "2", "3", "4", "5", "6", "7"}));
}
