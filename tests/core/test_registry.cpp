#include "core/errors.h"
#include "core/registry.h"
#include "support/testenv.h"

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
