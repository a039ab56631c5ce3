// Rotafex and alias.
#include "companions/alias/aliasform.h"
#include "companions/rotafex/rotafex.h"
#include "core/registry.h"
#include "db/aliases.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"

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

QString sampleFolder() {
    return qEnvironmentVariable("KORVANE_RESOURCES", QStringLiteral(KORVANE_RESOURCE_DIR)) +
           QStringLiteral("/machine/DBase");
}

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
    const QByteArray store = env.readFile(env.registryFile());
    for (const char* machine : {"/x", "/y/"}) {
        storeMachineFolder(machine);
        korv::alias::TForm1 form;
        ASSERT_FALSE(form.failed());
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
    env.writeFile("blocker", "a file");
    qputenv("KORVANE_ALIASES", (env.dir() + "/blocker/aliases.json").toLocal8Bit());
    dialogs.messages.clear();
    korv::alias::TForm1 blocked;
    EXPECT_TRUE(blocked.failed());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("KORVDB"));
}

TEST_F(CompanionTest, RotafexNeedsTheAliasAndEndsWithItsWindow) {
    EXPECT_EQ(korv::rotafex::start(), nullptr);
    EXPECT_EQ(korv::appTitle(), "Rotafex");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("KORVDB"));
    EXPECT_EQ(dialogs.messages.last().title, "Rotafex");

    korv::db::AliasStore().add({"KORVDB", "DBASE", "PATH:" + sampleFolder() + "/"});
    QPointer<TSpeedMain> w = korv::rotafex::start();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Speed Feed Calculator");
    EXPECT_EQ(korv::helpContextOf(w), 0);
    EXPECT_EQ(w->DBLookupComboBox1->count(), 12);
    // The only window, closing it ends the program.
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    w->BitBtn1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}
