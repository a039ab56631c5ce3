/*
 * Tests how AppSettings is loaded from and saved to the Registry store, and how the macros file,
 * recent history and G-code set index behave. Most tests open the setup key in a fresh TestEnv and
 * fill it with writeFullStore. They then damage or override single values and check what
 * loadSettings leaves in a new AppSettings. The same Registry object is read after writing without
 * closing the key, so the values come from the open store and not the file.
 */
#include "core/errors.h"
#include "core/registry.h"
#include "core/settings.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace korv;

namespace {

// A store holding every value, as a program close writes it, with non-default values.
void writeFullStore(Registry& reg) {
    // Every value differs from the start state, so a partial read shows which fields were loaded.
    // The GList index 1 picks the second name, Mill2, after Default.
    AppSettings s;
    s.RecentHistory = {"/p/a.prg", "/p/b.prg"};
    s.ViewIni = {"3", "1", "2", "3", "40", "10", "-23", "5"};
    s.GCodeList = {"1", "Default", "Mill2"};
    s.WMFDir = "/pics";
    s.MachINIDir = "/mach";
    s.RapidFeed = "4000";
    s.BaudRate = 5;
    s.ProgFormat = 1;
    s.FontBold = true;
    s.FontColor = 0x0000FF;
    s.FontSize = 12;
    s.EditorFont = "DejaVu Sans Mono";
    s.RadError = "0.02";
    s.TraceStartView = 4;
    s.ShowRapid = true;
    s.EngCutFeed = "250";
    s.DXFBackgroundColor = 7;
    s.TraceWidth = 640;
    saveSettings(reg, s);
}

}  // namespace

// On an empty key every read fails, so the expected lists are the start defaults: eight View
// entries with 10 fifth, and GList with index 0 and one name.
TEST(Settings, FirstRunOnEmptyKeyStopsAtProgFormatAndWritesAll58Back) {
    test::TestEnv env;
    Registry reg(env.registryFile());
    ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
    AppSettings s;
    loadSettings(reg, s);
    EXPECT_TRUE(s.RecentHistory.isEmpty());
    EXPECT_EQ(s.ViewIni, (QStringList{"0", "0", "0", "0", "10", "0", "0", "0"}));
    EXPECT_EQ(s.GCodeList, (QStringList{"0", "Default"}));
    EXPECT_FALSE(s.EditorFontObject.built);
    EXPECT_EQ(s.ProgFormat, 0);

    saveSettings(reg, s);
    // Names come back in write order, with CommDevices after the settingsWriteOrder names. It
    // holds the four default serial devices even on a first run.
    EXPECT_EQ(reg.GetValueNames(), settingsWriteOrder() + QStringList{"CommDevices"});
    EXPECT_EQ(reg.ReadString("CommDevices"), "/dev/ttyS0\r\n/dev/ttyS1\r\n/dev/ttyS2\r\n/dev/ttyS3\r\n");
    for (const QString& name : reg.GetValueNames()) {
        // Only these names are stored as strings; every other value must have the integer type.
        const bool isText = QStringList{"RecentHistory", "WMFDir", "MachINIDir", "View", "GList", "RapidFeed",
                                        "OpenDirectory", "SaveDirectory", "EditorFont", "RadError", "DXFDir",
                                        "EngTextHeight", "EngLineSpace", "EngCharSpace", "EngZDepth",
                                        "EngRPoint", "EngZFeed", "EngCutFeed", "CommDevices"}
                                .contains(name);
        EXPECT_EQ(reg.ValueType(name), isText ? "string" : "integer") << name.toStdString();
    }
    // A list is stored as one string with CR LF after every item, the last included.
    EXPECT_EQ(reg.ReadString("View"), "0\r\n0\r\n0\r\n0\r\n10\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(reg.ReadString("GList"), "0\r\nDefault\r\n");
}

// Comparing raw file bytes checks that loading and then saving changes no value, type or order.
TEST(Settings, FullStoreRoundTripsUnchanged) {
    test::TestEnv env;
    {
        Registry reg(env.registryFile());
        reg.OpenKey(Registry::kSetUpKey, true);
        writeFullStore(reg);
        reg.CloseKey();
    }
    const QByteArray before = env.readFile(env.registryFile());
    {
        Registry reg(env.registryFile());
        reg.OpenKey(Registry::kSetUpKey, true);
        AppSettings s;
        loadSettings(reg, s);
        EXPECT_TRUE(s.EditorFontObject.built);
        EXPECT_EQ(s.EditorFontObject.style, fsBold);
        EXPECT_EQ(s.SaveDir, s.SaveDirectory);
        EXPECT_EQ(s.currentGCodeSet(), "Mill2");
        saveSettings(reg, s);
        reg.CloseKey();
    }
    EXPECT_EQ(env.readFile(env.registryFile()), before);
}

// Both damages make ReadInteger on FontSize raise a RegistryError, either for missing data or for
// the wrong type. loadSettings must not pass that error on.
TEST(Settings, AFailingReadEndsTheReadingSilently) {
    struct Case {
        const char* name;
        std::function<void(Registry&)> damage;
    } cases[] = {
        {"FontSize deleted", [](Registry& r) { r.DeleteValue("FontSize"); }},
        {"FontSize stored as a string", [](Registry& r) { r.WriteString("FontSize", "12"); }},
    };
    for (const Case& c : cases) {
        test::TestEnv env;
        Registry reg(env.registryFile());
        reg.OpenKey(Registry::kSetUpKey, true);
        writeFullStore(reg);
        c.damage(reg);
        AppSettings s;
        loadSettings(reg, s);
        // Read before FontSize: kept.
        EXPECT_EQ(s.FontColor, 0x0000FF) << c.name;
        EXPECT_TRUE(s.FontBold) << c.name;
        EXPECT_EQ(s.BaudRate, 5) << c.name;
        // FontSize and everything after it: start state.
        EXPECT_EQ(s.FontSize, 0) << c.name;
        EXPECT_EQ(s.EditorFont, "") << c.name;
        EXPECT_EQ(s.TraceStartView, 0) << c.name;
        EXPECT_EQ(s.RapidFeed, "") << c.name;
        EXPECT_EQ(s.TraceWidth, 0) << c.name;
        EXPECT_FALSE(s.EditorFontObject.built) << c.name;
        EXPECT_EQ(s.ViewIni, (QStringList{"0", "0", "0", "0", "10", "0", "0", "0"})) << c.name;
        EXPECT_EQ(s.GCodeList, (QStringList{"0", "Default"})) << c.name;
    }
}

// A stored CommDevices string replaces the defaults position by position. For example, one line
// /dev/ttyUSB1 replaces only the first of the four defaults.
TEST(Settings, PortDevicesAreReadWhenStoredAndKeptOtherwise) {
    const QStringList defaults{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
    struct Case {
        const char* name;
        const char* stored;  // nullptr: an older store without the value
        QStringList expected;
    } cases[] = {
        {"older store", nullptr, defaults},
        {"all four", "/dev/ttyUSB0\r\n/dev/pts/7\r\nCOM3\r\n/dev/ttyS3\r\n",
         {"/dev/ttyUSB0", "/dev/pts/7", "COM3", "/dev/ttyS3"}},
        {"fewer lines keep the rest", "/dev/ttyUSB1\r\n", {"/dev/ttyUSB1", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"}},
    };
    for (const Case& c : cases) {
        test::TestEnv env;
        Registry reg(env.registryFile());
        reg.OpenKey(Registry::kSetUpKey, true);
        writeFullStore(reg);
        if (c.stored)
            reg.WriteString("CommDevices", c.stored);
        AppSettings s;
        loadSettings(reg, s);
        EXPECT_EQ(s.CommDevices, c.expected) << c.name;
    }
}

// A six-line View is not taken as stored, while seven lines are. GList with index 1 but only one
// name is reset to index 0 with Default. A 40-character EditorFont is cut to 31 in the font
// object.
TEST(Settings, ListsAreRepairedAndTheFontNameCut) {
    struct Case {
        const char* view;
        QStringList expectedView;
        const char* glist;
        QStringList expectedGList;
    } cases[] = {
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", {"0", "0", "0", "0", "10", "0", "-23", "0"}, "1\r\nDefault\r\n",
         {"0", "Default"}},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", {"1", "2", "3", "4", "5", "6", "7"}, "1\r\nDefault\r\nB\r\n",
         {"1", "Default", "B"}},
    };
    for (const Case& c : cases) {
        test::TestEnv env;
        Registry reg(env.registryFile());
        reg.OpenKey(Registry::kSetUpKey, true);
        writeFullStore(reg);
        reg.WriteString("View", c.view);
        reg.WriteString("GList", c.glist);
        reg.WriteString("EditorFont", QString(40, 'F'));
        AppSettings s;
        loadSettings(reg, s);
        EXPECT_EQ(s.ViewIni, c.expectedView);
        EXPECT_EQ(s.GCodeList, c.expectedGList);
        EXPECT_EQ(s.EditorFontObject.name, QString(31, 'F'));
    }
}

TEST(Settings, MacrosFileLivesOnlyInTheMachineFolder) {
    test::TestEnv env;
    AppSettings s;
    // No machine folder: nothing is read, and saving needs one.
    loadMacros(s);
    EXPECT_EQ(s.MacroTXT, "");
    s.MacroTXT = "[DefaultF2]\r\nG0\r\n";
    s.MacroModified = true;
    EXPECT_THROW(saveMacros(s), FileError);
    EXPECT_TRUE(s.MacroModified);

    // Found whatever its letter case on disk, and saved back to that file.
    QDir(env.dir()).mkpath("mach");
    // The file name is upper case here. The test expects it to be found and overwritten in place,
    // not written as a second file under another case.
    env.writeFile("mach/MACROS.INI", "[DefaultF3]\r\nM3\r\n");
    s.MachINIDir = env.dir() + "/mach";
    loadMacros(s);
    EXPECT_EQ(s.MacroTXT, "[DefaultF3]\r\nM3\r\n");
    EXPECT_FALSE(s.MacroModified);
    s.MacroTXT += "X1\r\n";
    saveMacros(s);
    EXPECT_EQ(env.readFile(env.dir() + "/mach/MACROS.INI"), "[DefaultF3]\r\nM3\r\nX1\r\n");
}

// Nine adds leave eight entries, newest first, with the oldest dropped. Adding /P/5.PRG matches
// /p/5.prg without case: that entry moves to the top as the new spelling and the size stays 8.
TEST(Settings, HistoryKeepsEightMovingDuplicatesToTheTop) {
    QStringList h;
    for (int i = 1; i <= 9; ++i)
        addToHistory(h, QStringLiteral("/p/%1.prg").arg(i));
    EXPECT_EQ(h.size(), 8);
    EXPECT_EQ(h.first(), "/p/9.prg");
    EXPECT_FALSE(h.contains("/p/1.prg"));
    addToHistory(h, "/P/5.PRG");
    EXPECT_EQ(h.size(), 8);
    EXPECT_EQ(h.first(), "/P/5.PRG");
    EXPECT_EQ(h.filter("5.prg", Qt::CaseInsensitive).size(), 1);
}

TEST(Settings, ASetIndexOutsideTheListNamesNoSet) {
    AppSettings s;
    // An index past the two names, a negative one, INT_MAX or a non-number gives an empty set
    // name. A leading blank still parses, so " 1" picks Mill2.
    for (const char* index : {"2", "-1", "2147483647", "x"}) {
        s.GCodeList = QStringList{index, "Default", "Mill2"};
        EXPECT_EQ(s.currentGCodeSet(), "") << index;
    }
    s.GCodeList = QStringList{" 1", "Default", "Mill2"};
    EXPECT_EQ(s.currentGCodeSet(), "Mill2");
}
