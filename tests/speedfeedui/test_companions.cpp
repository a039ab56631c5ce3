// Rotafex and alias.
#include "companions/alias/aliasform.h"
#include "companions/rotafex/rotafex.h"
#include "core/registry.h"
#include "db/aliases.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "support/fakedialogs.h"
#include "support/fulldisk.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using korv::Registry;
using korv::test::FakeDialogs;
using korv::test::TestEnv;

namespace {

// Builds the sample table folder: KORVANE_RESOURCES when set, or else the build-time resource
// directory, followed by /machine/DBase.
QString sampleFolder() {
    return qEnvironmentVariable("KORVANE_RESOURCES", QStringLiteral(KORVANE_RESOURCE_DIR)) +
           QStringLiteral("/machine/DBase");
}

// Each test gets a temporary folder and settings file from TestEnv, and KORVANE_ALIASES points at
// aliases.json inside it. TearDown unsets the variable when its old value was empty and restores
// it otherwise. It also names the program "Quillmark" again, because starting Rotafex renames it.
struct CompanionTest : ::testing::Test {
    TestEnv env;
    FakeDialogs dialogs;
    QByteArray oldAliases = qgetenv("KORVANE_ALIASES");
    QString aliasFile = env.dir() + "/aliases.json";

    void SetUp() override { qputenv("KORVANE_ALIASES", aliasFile.toLocal8Bit()); }
    void TearDown() override {
        if (oldAliases.isEmpty())
            qunsetenv("KORVANE_ALIASES");
        else
            qputenv("KORVANE_ALIASES", oldAliases);
        korv::nameProgram(QStringLiteral("Quillmark"));
    }
    // Writes MachINIDir under the setup key, creating the key if needed. This is the folder the
    // alias form reads.
    void storeMachineFolder(const QString& folder) {
        Registry reg(env.registryFile());
        ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
        reg.WriteString("MachINIDir", folder);
        reg.CloseKey();
    }
};

}  // namespace

TEST_F(CompanionTest, AliasRegistersTheDBaseFolderAndClosesItself) {
    storeMachineFolder("/x");
    // The settings store is copied after "/x" is written and compared at the end, after "/x" is
    // written again. Any write by the alias form in between would show up as a difference.
    const QByteArray store = env.readFile(env.registryFile());
    for (const char* machine : {"/x", "/y/"}) {
        storeMachineFolder(machine);
        korv::alias::TForm1 form;
        ASSERT_FALSE(form.failed());
        // The folder gets "DBase/" with exactly one slash whether or not the stored path ends in
        // one: "/x" gives "/x/DBase/" and "/y/" gives "/y/DBase/".
        const QString folder = QString::fromLatin1(machine).startsWith("/y") ? "/y/DBase/" : "/x/DBase/";
        EXPECT_EQ(form.windowTitle(), "ALIAS");
        EXPECT_EQ(form.Label3->text(), "PATH:" + folder);
        EXPECT_EQ(form.Label2->text(), "Alias KORVDB");
        // Registered, replacing an earlier registration.
        const auto alias = korv::db::AliasStore().find("KORVDB");
        ASSERT_TRUE(alias);
        EXPECT_EQ(alias->driver, "DBASE");
        EXPECT_EQ(alias->params, "PATH:" + folder);
        // Closes about three seconds after it is shown.
        EXPECT_TRUE(form.Timer1->isActive());
        EXPECT_EQ(form.Timer1->interval(), 3000);
        form.show();
        // Only the first machine waits for the timeout, to keep the test short. The 4000 ms wait
        // leaves a margin over the 3000 ms interval.
        if (folder == "/x/DBase/") {
            QSignalSpy timeout(form.Timer1, &QTimer::timeout);
            EXPECT_TRUE(timeout.wait(4000));
            EXPECT_FALSE(form.isVisible());
        }
    }
    storeMachineFolder("/x");
    EXPECT_EQ(env.readFile(env.registryFile()), store) << "alias never writes the settings store";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(CompanionTest, AliasReportsWhatFails) {
    // The editor never ran: the store file is missing and stays missing.
    {
        TestEnv fresh(false);
        korv::alias::TForm1 form;
        EXPECT_TRUE(form.failed());
        EXPECT_TRUE(dialogs.lastMessage().contains("MachINIDir"));
        EXPECT_FALSE(QFile::exists(fresh.registryFile()));
        EXPECT_FALSE(form.Timer1->isActive());
    }
    // An empty store (no MachINIDir): no alias to "/DBase/".
    korv::alias::TForm1 empty;
    EXPECT_TRUE(empty.failed());
    EXPECT_FALSE(QFile::exists(aliasFile));

    // The alias file cannot be written.
    storeMachineFolder("/x");
    // A plain file called "blocker" makes blocker/aliases.json impossible to create. The alias
    // write then fails, and exactly one message names KORVDB.
    env.writeFile("blocker", "a file");
    qputenv("KORVANE_ALIASES", (env.dir() + "/blocker/aliases.json").toLocal8Bit());
    dialogs.messages.clear();
    korv::alias::TForm1 blocked;
    EXPECT_TRUE(blocked.failed());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("KORVDB"));
}

TEST_F(CompanionTest, RotafexNeedsTheAliasAndEndsWithItsWindow) {
    // Without a KORVDB alias, start returns no window. It still sets the program title, which also
    // titles the error message.
    EXPECT_EQ(korv::rotafex::start(), nullptr);
    EXPECT_EQ(korv::appTitle(), "Rotafex");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("KORVDB"));
    EXPECT_EQ(dialogs.messages.last().title, "Rotafex");

    // The alias parameter is "PATH:" followed by the folder with a trailing slash, the same form
    // the alias form registers.
    korv::db::AliasStore().add({"KORVDB", "DBASE", "PATH:" + sampleFolder() + "/"});
    QPointer<TSpeedMain> w = korv::rotafex::start();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Speed Feed Calculator");
    EXPECT_EQ(korv::helpContextOf(w), 0);
    // The sample class table has 13 records, and 12 of them are listed.
    EXPECT_EQ(w->DBLookupComboBox1->count(), 12);
    // The only window, closing it ends the program.
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    w->BitBtn1->click();
    // Closing the window schedules its deletion. Sending the posted DeferredDelete events carries
    // it out, so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// On a full file system the registration fails with the system's reason, the
// program ends with a failure, and the aliases already registered stay whole.
TEST_F(CompanionTest, AliasOnAFullDiskKeepsTheOtherAliases) {
    // Mounts a 64 KiB file system. The test is skipped, with the reason, where this cannot be
    // done.
    korv::test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    storeMachineFolder("/x");
    qputenv("KORVANE_ALIASES", disk.path("aliases.json").toLocal8Bit());
    korv::db::AliasStore().add({"OTHERDB", "DBASE", "PATH:/other/"});
    // The bytes of the existing alias file are taken before the disk is filled. The failed write
    // must leave them unchanged and OTHERDB still registered.
    const QByteArray before = korv::test::fileBytes(disk.path("aliases.json"));
    disk.fill();
    korv::alias::TForm1 form;
    EXPECT_TRUE(form.failed());
    EXPECT_FALSE(form.Timer1->isActive());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("KORVDB")) << qPrintable(dialogs.lastMessage());
    EXPECT_TRUE(dialogs.lastMessage().contains("No space left on device")) << qPrintable(dialogs.lastMessage());
    EXPECT_EQ(korv::test::fileBytes(disk.path("aliases.json")), before);
    EXPECT_TRUE(korv::db::AliasStore().find("OTHERDB"));
}

// A damaged settings store is named as such, and alias writes nothing: no copy of
// the store kept aside, no alias.
TEST_F(CompanionTest, AliasWithADamagedStoreSaysSoAndWritesNothing) {
    env.writeFile("registry.json", "{ not json");
    korv::alias::TForm1 form;
    EXPECT_TRUE(form.failed());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith("The settings file \"" + env.registryFile() + "\" is damaged."))
        << qPrintable(dialogs.lastMessage());
    // The folder may hold only the damaged registry.json, with no backup copy and no aliases file.
    EXPECT_EQ(QDir(env.dir()).entryList(QDir::Files), QStringList{"registry.json"});
    EXPECT_EQ(env.readFile(env.registryFile()), QByteArray("{ not json"));
}

// A material-class table whose header promises more records than the file holds:
// Rotafex reports it at once and ends without a window.
TEST_F(CompanionTest, RotafexRefusesADamagedClassTable) {
    const QString dbase = env.dir() + "/DBase";
    QDir().mkpath(dbase);
    for (const QString& name : QDir(sampleFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sampleFolder() + "/" + name, dbase + "/" + name));
    QFile table(dbase + "/MatClass.dbf");
    ASSERT_TRUE(table.open(QIODevice::ReadWrite));
    table.seek(4);
    // A dBase header holds its record count at offset 4 as a 32-bit little-endian number.
    // Overwriting it makes the count disagree with the file size.
    table.write(QByteArray("\xe8\x03\x00\x00", 4));  // 1000 records
    table.close();
    korv::db::AliasStore().add({"KORVDB", "DBASE", "PATH:" + dbase + "/"});
    EXPECT_EQ(korv::rotafex::start(), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The message gives the table name, the file path, the promised count and the 13 records the
    // copied file really holds.
    EXPECT_EQ(dialogs.lastMessage(), "Table MatClass cannot be read: " + dbase +
                                         "/MatClass.dbf is damaged: the header promises 1000 records, the file holds 13.");
}
