// Machine G-code set files and the set list.
#include "support/testenv.h"
#include "trace/gcodesets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace korv;

// Values 81 to 91 show that position i in the list becomes the value of the i-th fixed name.
TEST(GcodeSets, FileHasElevenNamedLinesInOrder) {
    QStringList values;
    for (int i = 0; i < 11; ++i)
        values << QString::number(81 + i);
    EXPECT_EQ(gcodeSetLines(values),
              (QStringList{"Spot Drilling=81", "Counter Sink=82", "Pack Drilling=83", "Deep Hole Drilling=84",
                           "Tapping=85", "Reverse Tapping=86", "Boring 1=87", "Boring 2=88", "Boring 3=89",
                           "Milling Circle right=90", "Milling Circle left=91"}));
}

TEST(GcodeSets, ValuesAreLookedUpByNameWithoutRegardToCase) {
    // The file mixes a section header, a line without '=', an empty value, a duplicate and names
    // in other case.
    const QStringList file{"[Machine]", "tapping=84", "SPOT DRILLING=81", "Boring 1=8=5", "no equals sign",
                           "Counter Sink=", "Spot Drilling=99"};
    EXPECT_EQ(gcodeSetValue(file, "Spot Drilling"), "81");  // the first line of that name
    EXPECT_EQ(gcodeSetValue(file, "Tapping"), "84");
    EXPECT_EQ(gcodeSetValue(file, "Boring 1"), "8=5");     // everything after the first '='
    EXPECT_EQ(gcodeSetValue(file, "Counter Sink"), "");
    EXPECT_EQ(gcodeSetValue(file, "Boring 2"), "");        // missing
    // A missing name and an empty value both give an empty string.
    EXPECT_TRUE(gcodeSetValue(file, "Boring 2").isEmpty());
}

TEST(GcodeSets, SetNameRules) {
    struct Case {
        QString name;
        bool ok;
    };
    // Empty or blank names, path separators, "..", and the listed reserved names in any case are
    // refused; "Macros2" passes because only whole names are matched.
    const Case cases[] = {
        {"Default", true},   {"Fanuc 0M", true}, {"", false},          {"   ", false},
        {"../evil", false},  {"a/b", false},     {"a\\b", false},      {"..", false},
        {"Macros", false},   {"MACROS", false},  {"gcodes", false},    {"GCodeHlp", false},
        {"Macros2", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gcodeSetNameProblem(c.name).isEmpty(), c.ok) << c.name.toStdString();
}

TEST(GcodeSets, FilesAreFoundWithoutRegardToCase) {
    korv::test::TestEnv env;
    const QString dir = env.dir();
    // The file is written in lower case with an upper-case extension to check that matching
    // ignores case.
    env.writeFile("default.INI", "Tapping=84\r\n");
    const QString found = findGcodeSetFile(dir, "Default");
    EXPECT_EQ(QFileInfo(found).fileName(), "default.INI");
    EXPECT_EQ(gcodeSetPath(dir, "DEFAULT"), found);  // saving replaces that file
    // A name with no existing file gets a ".Ini" extension in the folder.
    EXPECT_EQ(QFileInfo(gcodeSetPath(dir, "New")).fileName(), "New.Ini");
    EXPECT_TRUE(findGcodeSetFile(dir, "Other").isEmpty());
    // A refused name or an empty folder yields an empty path.
    EXPECT_TRUE(gcodeSetPath(dir, "../x").isEmpty());
    EXPECT_TRUE(gcodeSetPath("", "Default").isEmpty());

    QStringList lines;
    ASSERT_TRUE(writeGcodeSetFile(gcodeSetPath(dir, "New"), gcodeSetLines({"81", "82"})));
    // Only two values are given, yet all eleven names are written with CR LF, the rest with empty
    // values.
    EXPECT_TRUE(env.readFile(dir + "/New.Ini").startsWith("Spot Drilling=81\r\nCounter Sink=82\r\nPack Drilling=\r\n"));
    ASSERT_TRUE(readGcodeSetFile(dir + "/New.Ini", &lines));
    EXPECT_EQ(lines.size(), 11);
    // A missing folder makes both writing and reading fail.
    EXPECT_FALSE(writeGcodeSetFile(dir + "/missing/New.Ini", lines));
    EXPECT_FALSE(readGcodeSetFile(dir + "/missing/New.Ini", &lines));
}

TEST(GcodeSets, SetListOpensAndCloses) {
    struct Open {
        QStringList list;
        QStringList names;
        int index;
    };
    // The first line is the selected index; lists of two lines or fewer fall back to a single
    // "Default", and a non-numeric or out-of-range index gives -1.
    const Open opens[] = {
        {{}, {"Default"}, 0},
        {{"0"}, {"Default"}, 0},
        {{"3", "Mill"}, {"Default"}, 0},  // two lines or fewer start over
        {{"1", "Default", "Mill"}, {"Default", "Mill"}, 1},
        {{"x", "Default", "Mill"}, {"Default", "Mill"}, -1},
        {{"5", "Default", "Mill"}, {"Default", "Mill"}, -1},
        {{"-1", "Default", "Mill"}, {"Default", "Mill"}, -1},
    };
    for (const Open& o : opens) {
        const GcodeSetList l = openGcodeSetList(o.list);
        EXPECT_EQ(l.names, o.names) << o.list.join('|').toStdString();
        EXPECT_EQ(l.index, o.index) << o.list.join('|').toStdString();
    }
    const QStringList names{"Default", "Mill", "Lathe"};
    // Closing writes the index first, then the names.
    EXPECT_EQ(closeGcodeSetList(names, 2, 0), (QStringList{"2", "Default", "Mill", "Lathe"}));
    // Nothing selected keeps the previous index (within the list).
    EXPECT_EQ(closeGcodeSetList(names, -1, 1).first(), "1");
    // A previous index of 7 is beyond three names, so 0 is written.
    EXPECT_EQ(closeGcodeSetList(names, -1, 7).first(), "0");
    EXPECT_EQ(closeGcodeSetList(names, -1, -1).first(), "0");

    // Lookup ignores case and needs the whole name, so "Mills" is not found.
    EXPECT_EQ(findGcodeSetName(names, "mill"), 1);
    EXPECT_EQ(findGcodeSetName(names, "LATHE"), 2);
    EXPECT_EQ(findGcodeSetName(names, "Mills"), -1);
}
