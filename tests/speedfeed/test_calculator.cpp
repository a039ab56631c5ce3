#include "speedfeed/calculator.h"
#include "support/qtprint.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace korv::speedfeed;
using korv::db::Value;

namespace {

// Answers every query with one row made of the values set for its columns (Null
// for the others; no row at all when empty is set) and keeps the SQL it was sent.
struct FakeDatabase : Database {
    QMap<QString, Value> values;
    bool empty = false;
    QStringList sent;

    void set(const QString& column, double v) { values[column] = Value::fromNumber(v); }
    korv::db::Result run(const korv::db::Query& q) override {
        sent << q.sql();
        korv::db::Result r;
        r.columns = q.columns;
        if (!empty) {
            QList<Value> row;
            for (const QString& c : q.columns)
                row << values.value(c);
            r.rows << row;
        }
        return r;
    }
    korv::db::Table table(const QString&) override { return {}; }
};

struct CalcTest : ::testing::Test {
    FakeDatabase db;
    Calculator calc{db};
    CutFields f;
};

}  // namespace

TEST(SpeedFeedFormulas, SpindleAndFeed) {
    struct C { int op; const char* s; const char* d; const char* z; const char* c; const char* rpm; const char* feed; };
    const C cs[] = {
        {EndMilling, "300", "0.75", "4", "3", "1528", "18.34"},
        {Drilling, "250", "0.5", "2.", "6", "1910", "11.46"},  // one tooth for holes
        {FaceMilling, "400", "8.0", "10.9", "5", "191", "9.55"},  // teeth truncated
    };
    for (const C& c : cs) {
        CutFields f;
        f.surfaceSpeed = c.s;
        f.diameter = c.d;
        f.teeth = c.z;
        f.chipLoad = c.c;
        computeSpindleAndFeed(c.op, f);
        EXPECT_EQ(f.spindle, c.rpm) << c.s;
        EXPECT_EQ(f.feed, c.feed) << c.s;
        EXPECT_EQ(f.numberPattern, "0.00");
    }

    // HSS: whole RPM from the truncated speed; the feed in the current pattern.
    CutFields h;
    h.surfaceSpeed = "90";
    h.diameter = "0.5";
    h.teeth = "4";
    h.chipLoad = "3";
    computeHssSpindleAndFeed(h);
    EXPECT_EQ(h.spindle, "686");
    EXPECT_EQ(h.feed, "8.232") << "a fresh window writes the general format";
    h.numberPattern = "0.00";
    computeHssSpindleAndFeed(h);
    EXPECT_EQ(h.feed, "8.23");

    CutFields bad = h;
    bad.diameter = "";
    EXPECT_THROW(computeSpindleAndFeed(EndMilling, bad), korv::ConvertError);
}

TEST(SpeedFeedFormulas, SettlingTheChosenFeed) {
    struct S { const char* in; int out; };
    const S ss[] = {{"", 8}, {"0", 4}, {"15", 12}, {"3", 3}, {"12", 12}, {"1", 1}};
    for (const S& s : ss) {
        CutFields f;
        f.chipLoad = s.in;
        EXPECT_EQ(settleFeed(f, 12, 4), s.out) << s.in;
        EXPECT_EQ(f.chipLoad, QString::number(s.out));
    }
    // An odd sum halves toward zero.
    CutFields f;
    EXPECT_EQ(settleFeed(f, 7, 2), 4);
}

TEST_F(CalcTest, CorrectionsMultiplyTheBaseSpeed) {
    db.set("RATIO150", 1.1);
    db.set("DLA02000", 0.9);
    const BaseRow b{12, 4, 400, 600};  // q = 1.5
    Choice c{5, EndMilling, 1, 0, 2, 0};
    ASSERT_EQ(calc.setUpTool(c, b, f), Outcome::Computed);
    EXPECT_EQ(f.chipLoad, "8");
    EXPECT_EQ(f.width, "1.0");
    // The factors are single precision: 1.1f * 0.9f lies just below 0.99.
    EXPECT_EQ(f.surfaceSpeed, "395");
    EXPECT_EQ(db.sent.last(), "SELECT RATIO150,DLA02000 FROM SAFFCLA WHERE RATIOF_FO BETWEEN :RatioFmin AND :RatioFmax");

    // Leaving a field settles the typed feed and follows the diameter with the width.
    db.set("RATIO150", 1.25);
    db.set("DLA02000", 0.75);
    f.chipLoad = "15";
    f.diameter = "0.5";
    ASSERT_EQ(calc.recompute(c, b, f), Outcome::Computed);
    EXPECT_EQ(f.chipLoad, "12");
    EXPECT_EQ(f.width, "0.5");
    EXPECT_EQ(f.surfaceSpeed, "375");
    EXPECT_EQ(f.spindle, "2865");  // 375 * 3.82 / 0.5

    // Face milling: a width beyond the diameter is cut back; ratio 1 gives RD100.
    db.set("RS150", 1.0);
    db.set("DL01015", 1.0);
    db.set("RD100", 0.75);
    db.set("RD075", 0.875);
    c.op = FaceMilling;
    c.depth = 3;
    ASSERT_EQ(calc.setUpTool(c, b, f), Outcome::Computed);
    EXPECT_EQ(f.surfaceSpeed, "350") << "the defaults 6.0 / 8.0 give RD075";
    f.width = "9";
    ASSERT_EQ(calc.recompute(c, b, f), Outcome::Computed);
    EXPECT_EQ(f.width, "8.0");
    EXPECT_EQ(f.surfaceSpeed, "300");
    EXPECT_TRUE(db.sent.last().contains("RD100"));
}

TEST_F(CalcTest, SideAndSlitMillingShiftTheFeedRange) {
    db.set("FFX150", 1.2);
    db.set("FFM150", 1.0);
    db.set("MAXFT", 1.25);
    db.set("MINFT", 0.5);
    db.set("RATIO150", 1.0);
    db.set("DLA04000", 0.9);
    db.set("RS150", 1.0);
    db.set("DL04015", 1.0);
    db.set("RD020", 0.95);
    const BaseRow b{8, 2, 400, 600};
    // Slit milling, parallel feed: range 10 / 4, chosen feed 7 in the middle,
    // k = 1.2 + (0.007 - 0.004) / (0.010 - 0.004) * (1.0 - 1.2) = 1.1.
    Choice c{5, SlitMilling, 0, 0, 1, 0};
    ASSERT_EQ(calc.setUpTool(c, b, f), Outcome::Computed);
    EXPECT_EQ(f.fmax, "10");
    EXPECT_EQ(f.fmin, "4");
    EXPECT_EQ(f.chipLoad, "7");
    EXPECT_EQ(f.surfaceSpeed, "440");
    EXPECT_TRUE(db.sent.contains("SELECT FFX150,FFM150, MAXFT, MINFT FROM SAFRDC WHERE RATIO_RDCD BETWEEN "
                                 ":RatioDDFmin AND :RatioDDFmax"));
    // Perpendicular feed: the face-milling RD factor of width / diameter (0.6 / 4).
    c.adjust = 1;
    f.chipLoad = "";
    ASSERT_EQ(calc.recompute(c, b, f), Outcome::Computed);
    EXPECT_EQ(f.surfaceSpeed, "418");  // trunc(400 * 1.1 * 0.95)
    // End milling, side milling: the DLA factor.
    c = Choice{5, EndMilling, 0, 1, 1, 0};
    f.chipLoad = "99";
    ASSERT_EQ(calc.recompute(c, b, f), Outcome::Computed);
    EXPECT_EQ(f.chipLoad, "10");
    EXPECT_EQ(f.surfaceSpeed, "360");  // 400 * 1.0 * 0.9
}

TEST_F(CalcTest, HoleOperations) {
    db.set("RATIO150", 1.0);
    db.set("TD060", 0.875);
    db.set("TD100", 0.875);  // 0.8 in single precision lies above 0.8
    db.set("RS150", 1.0);
    db.set("DL10015", 1.125);
    const BaseRow b{8, 4, 400, 600};
    Choice c{5, Drilling, 0, 0, 0, 0};
    ASSERT_EQ(calc.setUpTool(c, b, f), Outcome::Computed);
    EXPECT_EQ(f.chipLoad, "10") << "HSS drilling proposes 10";
    EXPECT_EQ(f.surfaceSpeed, "350");
    f.diameter = "0.8";
    f.chipLoad = "";
    ASSERT_EQ(calc.recompute(c, b, f), Outcome::Computed);
    EXPECT_EQ(f.width, "0.4") << "half the diameter";
    EXPECT_EQ(f.teeth, "2.");
    EXPECT_EQ(f.chipLoad, "6");
    c.tool = 1;
    ASSERT_EQ(calc.recompute(c, b, f), Outcome::Computed) << db.sent.last().toStdString();
    EXPECT_EQ(f.surfaceSpeed, "450");  // insert drilling, 0.8 > 0.7

    // Reaming and tapping interpolate between the ends and keep a feed above Fmax.
    struct I { int op; const char* v; const char* speed; };
    const I is[] = {{Tapping, "4", "600"}, {Tapping, "8", "400"}, {Tapping, "6", "500"}, {Tapping, "10", "300"},
                    {Reaming, "6", "500"}};
    db.set("RATIO100", 1.0);
    for (const I& i : is) {
        c.op = i.op;
        f.chipLoad = i.v;
        ASSERT_EQ(calc.recompute(c, b, f), Outcome::Computed) << i.v;
        EXPECT_EQ(f.surfaceSpeed, i.speed) << i.op << " " << i.v;
        EXPECT_EQ(f.chipLoad, i.v);
    }
}

TEST_F(CalcTest, ImpossibleOrMissingDataShowNoDataAndClearResults) {
    db.set("RATIO100", 1.0);
    db.set("RATIO150", 1.0);
    db.set("DLA02000", 1.0);
    struct N { const char* what; Choice c; BaseRow b; const char* diameter; };
    const N ns[] = {
        {"Fmax = Fmin in tapping", {5, Tapping, 0, 0, 0, 0}, {6, 6, 400, 600}, ".5"},
        {"Fmax = 0", {5, EndMilling, 0, 0, 2, 0}, {0, 0, 400, 600}, "1.0"},
        {"S(Fmax) = 0", {5, EndMilling, 0, 0, 2, 0}, {8, 4, 0, 600}, "1.0"},
        {"diameter 0", {5, EndMilling, 0, 0, 2, 0}, {8, 4, 400, 600}, "0"},
        {"missing factor", {5, EndMilling, 0, 0, 3, 0}, {8, 4, 400, 600}, "1.0"},
    };
    for (const N& n : ns) {
        f = CutFields{};
        f.surfaceSpeed = "999";
        f.spindle = "999";
        f.feed = "9.99";
        f.diameter = n.diameter;
        f.width = "1";
        f.teeth = "3";
        f.chipLoad = "6";
        EXPECT_EQ(calc.recompute(n.c, n.b, f), Outcome::NoData) << n.what;
        EXPECT_EQ(f.message, kNoData) << n.what;
        EXPECT_EQ(f.surfaceSpeed + f.spindle + f.feed, "") << n.what;
    }
    // No base row at all.
    f.spindle = "1";
    EXPECT_EQ(calc.recompute(Choice{5, EndMilling, 0, 0, 2, 0}, std::nullopt, f), Outcome::NoData);
    EXPECT_EQ(f.spindle, "");

    // A conversion error is reported and leaves no stale results.
    f = CutFields{};
    f.spindle = "999";
    f.diameter = "1.";
    f.width = "1";
    f.teeth = "";
    f.chipLoad = "6";
    EXPECT_THROW(calc.recompute(Choice{5, EndMilling, 0, 0, 2, 0}, BaseRow{8, 4, 400, 600}, f), korv::ConvertError);
    EXPECT_EQ(f.spindle, "");
}

TEST_F(CalcTest, HighSpeedSteelFeeds) {
    db.set("F6", 5);
    db.set("F8", 4);
    db.set("F9", 7);
    db.set("F10", 3);
    // End mills, ".050" deep, "3/4 in": F6.
    f.surfaceSpeed = "90";
    f.diameter = "0.5";
    f.teeth = "4";
    ASSERT_EQ(calc.endMillHssFeed("H01", 2, 1, f), Outcome::Computed);
    EXPECT_EQ(f.chipLoad, "5");
    EXPECT_EQ(db.sent.last(), "SELECT F6 FROM HSSFe WHERE INDX_HSS = :INDHSS");
    // A diameter without a feed shows no answer; the inputs (chip load, surface
    // speed) stay, so the next change computes again.
    ASSERT_EQ(calc.endMillHssFeed("H01", 3, 1, f), Outcome::NoData);
    EXPECT_EQ(f.message, kNoData);
    EXPECT_EQ(f.spindle + f.feed, "");
    EXPECT_EQ(f.chipLoad + " " + f.surfaceSpeed, "5 90");
    ASSERT_EQ(calc.recomputeHss(f), Outcome::Computed);
    EXPECT_EQ(f.message, "");
    EXPECT_FALSE(f.spindle.isEmpty());

    // Slab mills: Fmin 4, Fmax 7, proposes 5.
    ASSERT_EQ(calc.setUpHss(SlabMillsHss, HssBase{"90", "H01"}, f), Outcome::Computed);
    EXPECT_EQ(f.fmin + "/" + f.fmax + "/" + f.chipLoad, "4/7/5");
    EXPECT_EQ(f.diameter + " " + f.teeth, "1. 4");
    // Form relieved cutters: one value.
    ASSERT_EQ(calc.setUpHss(FormRelievedHss, HssBase{"90", "H01"}, f), Outcome::Computed);
    EXPECT_EQ(f.chipLoad, "3");
    // Drilling HSS: one tooth, 8 per revolution; reaming 18.
    ASSERT_EQ(calc.setUpHss(DrillingHss, HssBase{"90", "H01"}, f), Outcome::Computed);
    EXPECT_EQ(f.teeth + " " + f.chipLoad + " " + f.diameter, "1 8 .5");
    EXPECT_EQ(f.spindle, "686");
    ASSERT_EQ(calc.setUpHss(ReamingHss, HssBase{"90", "H01"}, f), Outcome::Computed);
    EXPECT_EQ(f.chipLoad, "18");
    // Missing HSS base data.
    EXPECT_EQ(calc.setUpHss(EndMillsHss, std::nullopt, f), Outcome::NoData);
    EXPECT_EQ(f.message, kNoData);
    // A diameter of 0.
    f.message.clear();
    f.surfaceSpeed = "90";
    f.diameter = "0";
    EXPECT_EQ(calc.recomputeHss(f), Outcome::NoData);
}

// After a failed HSS computation the inputs stay: the surface speed read at
// set-up and the chip load. Each row fails once, then computes again once the
// field is mended.
TEST_F(CalcTest, HighSpeedSteelFailuresLeaveTheInputs) {
    struct R {
        const char* what;
        const char* diameter;  // the failing text, mended to "0.5" afterwards
        Outcome outcome;       // or a conversion error when None
    };
    const R rows[] = {
        {"diameter 0", "0", Outcome::NoData},
        {"empty diameter", "", Outcome::None},
        {"not a number", "x", Outcome::None},
    };
    for (const R& r : rows) {
        CutFields h;
        h.surfaceSpeed = "90";
        h.teeth = "4";
        h.chipLoad = "3";
        h.diameter = r.diameter;
        h.spindle = "1";
        h.feed = "1";
        if (r.outcome == Outcome::None)
            EXPECT_THROW(calc.recomputeHss(h), korv::ConvertError) << r.what;
        else
            EXPECT_EQ(calc.recomputeHss(h), r.outcome) << r.what;
        EXPECT_EQ(h.spindle + h.feed, "") << r.what;
        EXPECT_EQ(h.surfaceSpeed + "/" + h.chipLoad, "90/3") << r.what;
        h.diameter = "0.5";
        ASSERT_EQ(calc.recomputeHss(h), Outcome::Computed) << r.what;
        EXPECT_EQ(h.spindle + " " + h.feed, "686 8.232") << r.what;
        EXPECT_EQ(h.message, "") << r.what;
    }
}

// Base rows at the ends of 32 bits: the averages never overflow, and a result
// that cannot be shown (negative, beyond 32 bits) is " NO DATA", never a
// negative feed.
TEST_F(CalcTest, ExtremeBaseRowsNeverGiveANegativeFeed) {
    for (const char* c : {"RATIO100", "RATIO150", "RATIO125", "DLA02000", "FFX125", "FFM125", "MAXFT", "MINFT",
                          "RS100", "RS135", "DL01015", "RD075", "DL10015"})
        db.set(c, 1.0);
    constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
    struct R {
        const char* what;
        Choice c;
        BaseRow b;
        const char* chipLoad;  // after the set-up; empty when no answer
    };
    const R rows[] = {
        {"end milling, Fmax at the top", {5, EndMilling, 1, 0, 2, 0}, {kMax, 150, 300, 400}, "1073741898"},
        {"face milling, both at the top", {5, FaceMilling, 1, 0, 3, 0}, {kMax, kMax, 300, 300}, "2147483647"},
        {"drilling, Fmin at the bottom: a negative chip load", {5, Drilling, 1, 0, 0, 0}, {10, kMin, 300, 400}, ""},
        {"reaming, Fmin at the bottom", {5, Reaming, 0, 0, 0, 0}, {kMax, kMin, 300, 400}, "0"},
        {"tapping, speeds at both ends", {5, Tapping, 0, 0, 0, 0}, {kMax, 1, kMax, kMin}, "1073741824"},
        {"side milling, range beyond 32 bits", {5, EndMilling, 0, 1, 2, 0}, {kMax, 150, 300, 400}, ""},
        {"negative speeds", {5, EndMilling, 1, 0, 2, 0}, {12, 4, -300, -400}, ""},
    };
    for (const R& r : rows) {
        if (QString(r.what).startsWith("side"))
            db.set("MAXFT", 2.0);
        f = CutFields{};
        const Outcome o = calc.setUpTool(r.c, r.b, f);
        if (*r.chipLoad) {
            EXPECT_EQ(o, Outcome::Computed) << r.what;
            EXPECT_EQ(f.chipLoad, r.chipLoad) << r.what;
        } else {
            EXPECT_EQ(o, Outcome::NoData) << r.what << " " << qPrintable(f.chipLoad) << " " << qPrintable(f.feed);
            EXPECT_EQ(f.message, kNoData) << r.what;
        }
        EXPECT_FALSE(f.feed.startsWith('-')) << r.what << " " << qPrintable(f.feed);
        EXPECT_FALSE(f.spindle.startsWith('-')) << r.what << " " << qPrintable(f.spindle);
        EXPECT_FALSE(f.chipLoad.startsWith('-') && o == Outcome::Computed) << r.what;
        // Leaving a field with the defaults answers the same way.
        EXPECT_EQ(calc.recompute(r.c, r.b, f), o) << r.what;
        EXPECT_FALSE(f.feed.startsWith('-')) << r.what << " " << qPrintable(f.feed);
    }
    // The middle of a range, truncated toward zero.
    EXPECT_EQ(average(kMax, kMax), kMax);
    EXPECT_EQ(average(kMin, kMin), kMin);
    EXPECT_EQ(average(kMax, kMin), 0);
    EXPECT_EQ(average(7, 2), 4);
    EXPECT_EQ(average(-7, 2), -2);
}

// Two unreadable fields read for one step: the message names the one read first,
// in the order the cutting-data rules read them (diameter before width, Fmax
// before Fmin, teeth before chip load).
TEST_F(CalcTest, AConversionFailureNamesTheFieldReadFirst) {
    struct R {
        const char* what;
        Choice choice;
        const char *diameter, *width, *fmax, *fmin, *teeth, *chipLoad;
        const char* named;
        bool hss = false;
    };
    const R rows[] = {
        {"side milling: width against diameter", {5, EndMilling, 0, 1, 1, 0}, "1e3", "na", "", "", "3", "5", "1e3"},
        {"side milling: the typed range, Fmax first", {5, EndMilling, 0, 1, 1, 0}, "1", "1", "x7", "y4", "3", "5",
         "x7"},
        {"high-speed steel feed: teeth first", {}, "0.5", "", "", "", "z?", "c?", "z?", true},
    };
    for (const R& r : rows) {
        CutFields g;
        g.surfaceSpeed = "90";
        g.diameter = r.diameter;
        g.width = r.width;
        g.fmax = r.fmax;
        g.fmin = r.fmin;
        g.teeth = r.teeth;
        g.chipLoad = r.chipLoad;
        QString message;
        try {
            if (r.hss)
                calc.recomputeHss(g);
            else
                calc.recompute(r.choice, BaseRow{8, 4, 400, 600}, g);
        } catch (const korv::ConvertError& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("'%1' is not a valid").arg(r.named)))
            << r.what << ": " << message.toStdString();
    }
}
