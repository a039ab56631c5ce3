#include "core/speedkeys.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv;

TEST(SpeedKeys, SetListAndHeaders) {
    QStringList list{"1", "Default", "Fanuc"};
    EXPECT_FALSE(RepairSetList(list));
    EXPECT_EQ(CurrentSetName(list), "Fanuc");
    EXPECT_EQ(SpeedKeyHeader(CurrentSetName(list), 3), "[FanucF3]");
    // An index past the last name gives an empty name.
    EXPECT_EQ(SpeedKeyHeader(CurrentSetName({"5", "Default"}), 2), "[F2]");
    EXPECT_EQ(CurrentSetName({"2147483647", "Default"}), "");

    QStringList bad{"x", "Default", "Fanuc"};
    EXPECT_TRUE(RepairSetList(bad));
    EXPECT_EQ(bad, (QStringList{"0", "Default"}));
}

TEST(SpeedKeys, BodyEndsAtEmptyLineAndHeaderIgnoresCase) {
    const QStringList store{"[DefaultF3]", "M3", "", "[defaultf2]", "G0X?Y?", "M3", "", "G1X1", "", "[DefaultF4]"};
    EXPECT_EQ(SpeedKeyBody(store, "[DefaultF2]"), (QStringList{"G0X?Y?", "M3"}));
    EXPECT_EQ(SpeedKeyBody(store, "[DefaultF5]"), QStringList{});
    EXPECT_EQ(SpeedKeyBody(store, "[DefaultF4]"), QStringList{});
}

TEST(SpeedKeys, ExpandFields) {
    QStringList asked;
    QStringList answers{"10", ""};
    const QString out = ExpandFields("G0X?Y?", [&](const QString& soFar) {
        asked << soFar;
        return answers.takeFirst();
    });
    EXPECT_EQ(out, "G0X10");  // the empty answer dropped the Y
    EXPECT_EQ(asked, (QStringList{"G0X", "G0X10Y"}));
    // A field at the start with an empty answer has nothing to remove.
    EXPECT_EQ(ExpandFields("?M3", [](const QString&) { return QString(); }), "M3");
    EXPECT_EQ(ExpandFields("M30", [](const QString&) -> QString { throw 1; }), "M30");
}

TEST(SpeedKeys, TakeAndPutSection) {
    QStringList store{"[DefaultF2]", "G0X?", "", "M3", "", "[DefaultF3]", "M5", ""};
    // Taking drops empty lines and stops at the next header.
    EXPECT_EQ(TakeSpeedKeySection(store, "[defaultF2]"), (QStringList{"G0X?", "M3"}));
    EXPECT_EQ(store, (QStringList{"[DefaultF3]", "M5", ""}));
    EXPECT_EQ(TakeSpeedKeySection(store, "[DefaultF4]"), QStringList{});
    EXPECT_EQ(store, (QStringList{"[DefaultF3]", "M5", ""}));

    // Putting back goes to the top; leading empty lines and one final empty line drop.
    PutSpeedKeySection(store, "[DefaultF2]", {"", "G1X1", "", "M3", ""});
    EXPECT_EQ(store, (QStringList{"[DefaultF2]", "G1X1", "", "M3", "", "[DefaultF3]", "M5", ""}));
    // An empty key gets no section.
    PutSpeedKeySection(store, "[DefaultF6]", {"", ""});
    EXPECT_EQ(store.size(), 8);
}

TEST(HelpSections, Lookup) {
    const QStringList lines{"junk", "[helpg0]", "G0X?Y?", "Rapid move", "to X Y", "", "[HelpG2]", "G2X?Y?R?",
                            "Arc"};
    HelpSection s = FindHelpSection(lines, HelpHeaderFor(0));
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.templ, "G0X?Y?");
    EXPECT_EQ(s.text, (QStringList{"Rapid move", "to X Y"}));
    // A section at the end of the file ends there.
    s = FindHelpSection(lines, HelpHeaderFor(2));
    EXPECT_EQ(s.text, QStringList{"Arc"});
    s = FindHelpSection(lines, HelpHeaderFor(1));
    EXPECT_FALSE(s.found);
    EXPECT_TRUE(s.templ.isEmpty());
    // A header on the last line has an empty template.
    s = FindHelpSection({"[HelpG3]"}, HelpHeaderFor(3));
    EXPECT_TRUE(s.found);
    EXPECT_TRUE(s.templ.isEmpty());
}
