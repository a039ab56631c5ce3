#include "core/errors.h"
#include "core/paths.h"
#include "core/registry.h"
#include "support/fulldisk.h"
#include "support/testenv.h"

#include <QDir>
#include <QRegularExpression>

#include <QFile>
#include <gtest/gtest.h>

using korv::Registry;
using korv::RegistryError;

TEST(Registry, TypedValuesRoundTripAndCompareNamesWithoutCase) {
    korv::test::TestEnv env;
    {
        Registry reg(env.registryFile());
        ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
        reg.WriteString("EditorFont", "Courier");
        reg.WriteInteger("FontSize", 12);
        reg.WriteBool("FastTrace", true);
        reg.CloseKey();
    }
    Registry reg(env.registryFile());
    ASSERT_TRUE(reg.OpenKey("software\\korvane\\setup", false));
    EXPECT_EQ(reg.ReadString("editorfont"), "Courier");
    EXPECT_EQ(reg.ReadInteger("FONTSIZE"), 12);
    EXPECT_TRUE(reg.ReadBool("FastTrace"));
    EXPECT_EQ(reg.GetValueNames(), (QStringList{"EditorFont", "FontSize", "FastTrace"}));
}

TEST(Registry, ReadRulesRaiseTheStoreMessages) {
    korv::test::TestEnv env;
    Registry reg(env.registryFile());
    ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
    reg.WriteString("ProgFormat", "1");
    reg.WriteInteger("WMFDir", 3);
    EXPECT_EQ(reg.ReadString("Missing"), "");
    struct Case {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {[&] { reg.ReadInteger("FontSize"); }, "Failed to get data for 'FontSize'"},
        {[&] { reg.ReadBool("FastTrace"); }, "Failed to get data for 'FastTrace'"},
        {[&] { reg.ReadInteger("ProgFormat"); }, "Invalid data type for 'ProgFormat'"},
        {[&] { reg.ReadString("WMFDir"); }, "Invalid data type for 'WMFDir'"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
}

TEST(Registry, MissingKeyWithoutCreateIsNotOpened) {
    korv::test::TestEnv env;
    Registry reg(env.registryFile());
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Other", false));
    EXPECT_THROW(reg.WriteString("X", "1"), RegistryError);
}

TEST(Registry, UnwritableFileFailsWithSetDataMessage) {
    korv::test::TestEnv env;
    // A folder cannot be written as the store file.
    Registry onDir(env.dir());
    // The folder reads as an unreadable store: the key is not opened, so writes fail.
    if (onDir.OpenKey(Registry::kSetUpKey, true)) {
        onDir.WriteString("RecentHistory", "");
        try {
            onDir.CloseKey();
            ADD_FAILURE() << "writing onto a folder succeeded";
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.message(), "Failed to set data for 'RecentHistory'");
        }
    } else {
        EXPECT_THROW(onDir.WriteString("RecentHistory", ""), RegistryError);
    }
}

TEST(Registry, MissingFileIsSeededFromBundledDefaults) {
    korv::test::TestEnv env(/*empty=*/false);
    Registry reg(env.registryFile());
    ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
    EXPECT_EQ(reg.GetValueNames().size(), 58);
    // The machine folder is the user's own copy of the sample, the pictures are read in place.
    EXPECT_EQ(reg.ReadString("MachINIDir"), env.dir() + "/machine");
    EXPECT_TRUE(QFile::exists(env.dir() + "/machine/Macros.Ini"));
    EXPECT_TRUE(reg.ReadString("WMFDir").endsWith("/pictures"));
    EXPECT_FALSE(reg.ReadString("MachINIDir").contains("${"));
    EXPECT_EQ(reg.ReadString("RapidFeed"), "5000");
    EXPECT_GT(reg.ReadInteger("FontSize"), 0);
}

TEST(Registry, DamagedFileStartsEmptyAndIsKeptAside) {
    korv::test::TestEnv env;
    env.writeFile("registry.json", "{ not json");
    Registry reg(env.registryFile());
    ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
    EXPECT_TRUE(reg.GetValueNames().isEmpty());
    EXPECT_EQ(env.readFile(env.registryFile() + ".damaged"), QByteArray("{ not json"));
}

// The damaged file cannot be kept aside (the ".damaged" name is taken by a folder):
// the store says so, opens no key, and writes nothing over the file.
TEST(Registry, DamagedFileThatCannotBeKeptAsideIsLeftAlone) {
    korv::test::TestEnv env;
    env.writeFile("registry.json", "{ not json");
    QDir(env.dir()).mkpath("registry.json.damaged");
    Registry reg(env.registryFile());
    EXPECT_FALSE(reg.OpenKey(Registry::kSetUpKey, true));
    EXPECT_TRUE(reg.problem().contains("could not be kept aside")) << qPrintable(reg.problem());
    EXPECT_TRUE(reg.problem().contains("Is a directory")) << qPrintable(reg.problem());
    EXPECT_THROW(reg.WriteString("X", "1"), RegistryError);
    reg.CloseKey();
    EXPECT_EQ(env.readFile(env.registryFile()), QByteArray("{ not json"));
}

TEST(Registry, FailedSaveKeepsTheOldStoreAndTellsWhy) {
    korv::test::TestEnv env;
    {
        Registry reg(env.registryFile());
        ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
        reg.WriteString("MachINIDir", "/home/cnc/machine");
        reg.CloseKey();
    }
    const QByteArray before = env.readFile(env.registryFile());
    Registry reg(env.registryFile());
    ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
    reg.WriteString("RapidFeed", "5000");
    {
        korv::test::FailingWrites full(0);
        EXPECT_THROW(reg.CloseKey(), RegistryError);
    }
    EXPECT_EQ(reg.saveError(), "No space left on device");
    EXPECT_EQ(env.readFile(env.registryFile()), before);
    // The changes are still pending: the next close writes them.
    reg.CloseKey();
    EXPECT_TRUE(reg.saveError().isEmpty());
    Registry again(env.registryFile());
    ASSERT_TRUE(again.OpenKey(Registry::kSetUpKey, false));
    EXPECT_EQ(again.ReadString("RapidFeed"), "5000");
    EXPECT_EQ(again.ReadString("MachINIDir"), "/home/cnc/machine");
}

// First run on a nearly full disk: the machine files that could not be copied are
// named with the system's reason, no half copy is left, and the store itself is
// still read (and written when there is room).
TEST(Registry, SeedingOnAFullDiskNamesTheFilesNotCopied) {
    korv::test::SmallDisk disk(48 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    Registry reg(disk.path("registry.json"));
    ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
    EXPECT_TRUE(reg.problem().isEmpty());
    EXPECT_EQ(reg.ReadString("MachINIDir"), disk.path("machine"));
    const QString& report = reg.seedProblem();
    ASSERT_FALSE(report.isEmpty()) << "48 KB cannot hold the sample machine folder";
    EXPECT_TRUE(report.contains(disk.path("machine"))) << qPrintable(report);
    // Every sample file is either copied whole or named with the reason.
    const QString sample = korv::resourceDir() + "/machine";
    int copied = 0, missing = 0;
    for (const QString& rel : QDir(sample).entryList(QDir::Files) +
                                  QDir(sample + "/DBase").entryList(QDir::Files).replaceInStrings(QRegularExpression("^"), "DBase/")) {
        const QString target = disk.path("machine/" + rel);
        if (QFile::exists(target)) {
            EXPECT_EQ(korv::test::fileBytes(target), korv::test::fileBytes(sample + "/" + rel)) << qPrintable(rel);
            ++copied;
        } else {
            EXPECT_TRUE(report.contains(target + ": No space left on device")) << qPrintable(rel) << "\n"
                                                                               << qPrintable(report);
            ++missing;
        }
    }
    EXPECT_GT(copied, 0);
    EXPECT_GT(missing, 0);

    // With room enough, nothing to report.
    korv::test::TestEnv env(/*empty=*/false);
    Registry roomy(env.registryFile());
    ASSERT_TRUE(roomy.OpenKey(Registry::kSetUpKey, true));
    EXPECT_EQ(roomy.seedProblem(), "");
}

// A store opened only for reading: nothing is seeded, a damaged file is reported
// with its path and left alone (no copy kept aside), and nothing is written.
TEST(Registry, ReadOnlyAccessWritesNothing) {
    korv::test::TestEnv env;
    env.writeFile("registry.json", "{ not json");
    {
        Registry reg(env.registryFile(), Registry::Access::ReadOnly);
        EXPECT_FALSE(reg.OpenKey(Registry::kSetUpKey, false));
        EXPECT_EQ(reg.problem(), "The settings file \"" + env.registryFile() + "\" is damaged.");
    }
    EXPECT_FALSE(QFile::exists(env.registryFile() + ".damaged"));
    EXPECT_EQ(env.readFile(env.registryFile()), QByteArray("{ not json"));

    korv::test::TestEnv fresh(/*empty=*/false);
    Registry none(fresh.registryFile(), Registry::Access::ReadOnly);
    EXPECT_FALSE(none.OpenKey(Registry::kSetUpKey, true));
    EXPECT_TRUE(none.problem().isEmpty());
    EXPECT_FALSE(QFile::exists(fresh.registryFile()));
    EXPECT_FALSE(QFile::exists(fresh.dir() + "/machine"));
}
