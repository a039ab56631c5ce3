/*
 * Tests the main frame window. Each test builds a TFrameForm in a fresh TestEnv, and FakeDialogs
 * records every message box and supplies queued answers. The tests then check the toolbars, menus,
 * editor windows and the settings store. The store is read and written through Registry under
 * kSetUpKey. Closing the frame is what writes the store and the macros file, so file checks come
 * after closeFrame. Tests that leave editors open clear their modified flags first, so the close
 * asks no save question.
 */
#include "core/errors.h"
#include "core/registry.h"
#include "frame/CodeHlp.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "platform/errorhandler.h"
#include "support/fakedialogs.h"
#include "support/fulldisk.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

using korv::Registry;
using korv::test::FakeDialogs;
using korv::test::TestEnv;

namespace {

// Members are destroyed in reverse order, so a frame still held when a test ends is torn down
// while the fake dialogs and the test folder still exist.
struct MainWindowTest : ::testing::Test {
    TestEnv env;
    FakeDialogs dialogs;
    std::unique_ptr<TFrameForm> frame;

    // The one-millisecond wait spins the event loop, so events posted while the window shows are
    // handled before the test inspects it.
    void start() {
        frame = std::make_unique<TFrameForm>();
        frame->show();
        QTest::qWait(1);
    }
    // A refused close fails the test, and ASSERT returns before the reset, so the frame is then
    // left to the fixture's destruction.
    void closeFrame() {
        ASSERT_TRUE(frame->close());
        frame.reset();
    }
    // Returns object names in bar order; buttons hidden while no editor is open drop out of the
    // list.
    QStringList visibleSpeedButtons() const {
        QStringList r;
        for (QAction* a : frame->SpeedBar()->actions())
            if (a->isVisible())
                r << a->objectName();
        return r;
    }
    // Collects the File menu texts strictly between TopSeparator and BotSeparator; if TopSeparator
    // is never met, the list stays empty.
    QStringList recentCaptions() const {
        QStringList r;
        bool inside = false;
        for (QAction* a : frame->fileMenu()->actions()) {
            if (a->objectName() == "TopSeparator")
                inside = true;
            else if (a->objectName() == "BotSeparator")
                break;
            else if (inside)
                r << a->text();
        }
        return r;
    }
    // Writes a one-line program with CRLF endings unless other text is given, and returns the path
    // that writeFile reports.
    QString program(const QString& name, const QByteArray& text = "G0 X0\r\n") {
        return env.writeFile(name, text);
    }
};

}  // namespace

TEST_F(MainWindowTest, StartsWithTheDesignStateOnAnEmptyStore) {
    start();
    EXPECT_EQ(frame->windowTitle(), "Quillmark");
    EXPECT_EQ(visibleSpeedButtons(), (QStringList{"FileNew", "FileOpen", "Calculator", "DownLoad"}));
    EXPECT_FALSE(frame->ToolBar1()->isVisible());
    EXPECT_EQ(frame->ToolBar1()->actions().size(), 24);
    // The four status panels are checked by index, 0 to 3, against paired width and caption
    // tables.
    const int widths[] = {140, 120, 100, 200};
    const char* texts[] = {"LnPos", "LineCount", "Char#:", "Char Position in File :"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame->statusPanel(i)->width(), widths[i]);
        EXPECT_EQ(frame->statusPanel(i)->text(), texts[i]);
    }
    QStringList menus;
    for (QAction* a : frame->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Window", "About"}));

    closeFrame();
    // The store is read back only after the close, because closing the frame is what writes the
    // defaults.
    Registry reg(env.registryFile());
    ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, false));
    EXPECT_EQ(reg.GetValueNames().size(), 59);  // the 58 values and the port devices
    // Eight CRLF-terminated entries, the same defaults the round-trip test expects in ViewIni
    // after a reset.
    EXPECT_EQ(reg.ReadString("View"), "0\r\n0\r\n0\r\n0\r\n10\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(reg.ReadString("GList"), "0\r\nDefault\r\n");
    EXPECT_EQ(reg.ReadInteger("FontSize"), 0);
    EXPECT_EQ(reg.ReadString("EditorFont"), "");
}

// Every button of both bars shows a picture that stays sharp at twice the size (a
// drawing, not a small bitmap with a text), keeps its tooltip, and no two cycle
// buttons look alike.
TEST_F(MainWindowTest, EveryToolBarButtonHasASharpPicture) {
    start();
    QList<QImage> cyclePictures;
    // Both bars must use 24x24 icons; asking for a pixmap at device pixel ratio 2.0 must give
    // 48x48 physical pixels on a 24x24 logical size, which a small scaled bitmap would not.
    for (QToolBar* bar : {frame->SpeedBar(), frame->ToolBar1()}) {
        ASSERT_EQ(bar->iconSize(), QSize(24, 24));
        for (QAction* a : bar->actions()) {
            SCOPED_TRACE(a->objectName().toStdString());
            const QIcon icon = a->icon();
            ASSERT_FALSE(icon.isNull());
            EXPECT_FALSE(a->toolTip().isEmpty());
            const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0);
            EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(24, 24));
            EXPECT_EQ(sharp.size(), QSize(48, 48));
            if (bar == frame->ToolBar1())
                cyclePictures << icon.pixmap(QSize(24, 24)).toImage();
        }
    }
    // 24 matches the cycle bar's action count in the first test; the double loop compares each of
    // the 276 pairs once.
    ASSERT_EQ(cyclePictures.size(), 24);
    for (int i = 0; i < cyclePictures.size(); ++i)
        for (int j = i + 1; j < cyclePictures.size(); ++j)
            EXPECT_NE(cyclePictures[i], cyclePictures[j]) << i << " and " << j;
    closeFrame();
}

TEST_F(MainWindowTest, SecondRunAfterFirstRunKeepsTheDefaultFont) {
    start();
    // Captured on the first run, when the store is still empty, so this is the frame's built-in
    // default.
    const QFont defaultFont = frame->EditorFontObject;
    closeFrame();
    start();
    // FontSize 0 and an empty name were stored: the default face and size stay.
    EXPECT_EQ(frame->EditorFontObject.family(), defaultFont.family());
    EXPECT_EQ(frame->EditorFontObject.pointSize(), defaultFont.pointSize());
    closeFrame();
}

TEST_F(MainWindowTest, MacrosFileIsWrittenOnlyWhenChangedIntoTheFolderInForce) {
    QDir(env.dir()).mkpath("m1");
    QDir(env.dir()).mkpath("m2");
    // The macros file sits in m1, and MachINIDir points there before the start, so the frame loads
    // its speed keys from that folder.
    const QString m1 = env.writeFile("m1/Macros.Ini", "[DefaultF2]\r\nG0\r\n");
    {
        Registry reg(env.registryFile());
        reg.OpenKey(Registry::kSetUpKey, true);
        reg.WriteString("MachINIDir", env.dir() + "/m1");
        reg.CloseKey();
    }
    start();
    EXPECT_EQ(frame->Settings.MacroTXT, "[DefaultF2]\r\nG0\r\n");
    // The file is removed before the close: if an unchanged close rewrote the speed keys, the file
    // would reappear.
    QFile::remove(m1);
    closeFrame();
    EXPECT_FALSE(QFile::exists(m1)) << "unchanged speed keys were written";

    // The second run marks the macros modified and moves MachINIDir to m2, so the write must go to
    // the folder in force at the close, not the one loaded from.
    start();
    frame->Settings.MacroTXT = "[DefaultF4]\r\nM5\r\n";
    frame->Settings.MacroModified = true;
    frame->Settings.MachINIDir = env.dir() + "/m2";
    closeFrame();
    EXPECT_EQ(env.readFile(env.dir() + "/m2/Macros.Ini"), "[DefaultF4]\r\nM5\r\n");
}

TEST_F(MainWindowTest, AFailingSettingsWriteIsReportedOnceAndTheProgramStillCloses) {
    QDir(env.dir()).mkpath("mach");
    // The store file is a folder: it cannot be written.
    QFile::remove(env.registryFile());
    // A folder with the store's file name makes every store write fail.
    QDir(env.dir()).mkpath("registry.json");
    start();
    frame->Settings.MachINIDir = env.dir() + "/mach";
    frame->Settings.MacroTXT = "[DefaultF2]\r\nG1\r\n";
    frame->Settings.MacroModified = true;
    closeFrame();
    // One message only, naming RecentHistory, the first value written; the macros file is still
    // written although the store failed.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Failed to set data for 'RecentHistory'"));
    EXPECT_EQ(env.readFile(env.dir() + "/mach/Macros.Ini"), "[DefaultF2]\r\nG1\r\n");
}

// Closing on a full disk: the settings store and the speed keys keep their old
// files, and each failure is reported with the system's reason.
TEST_F(MainWindowTest, ClosingOnAFullDiskKeepsTheStoreAndTheSpeedKeys) {
    QDir(env.dir()).mkpath("mach");
    const QString macros = env.writeFile("mach/Macros.Ini", "[DefaultF2]\r\nG0\r\n");
    start();
    frame->Settings.MachINIDir = env.dir() + "/mach";
    closeFrame();
    // A snapshot from a normal close, to prove that the failed close leaves the store byte for
    // byte as it was.
    const QByteArray store = env.readFile(env.registryFile());
    ASSERT_FALSE(store.isEmpty());

    start();
    frame->Settings.MacroTXT = "[DefaultF2]\r\nG1\r\n";
    frame->Settings.MacroModified = true;
    {
        // While this object lives, inside the block only, writes fail with the full-disk reason
        // that the messages below carry.
        korv::test::FailingWrites full(0);
        closeFrame();
    }
    // The store failure is reported first, then the macros file; the macros file keeps its G0
    // content.
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(env.registryFile() + ": No space left on device."))
        << qPrintable(dialogs.messages[0].text);
    EXPECT_EQ(dialogs.messages[1].text, "Cannot write file " + macros + ". No space left on device.");
    EXPECT_EQ(env.readFile(env.registryFile()), store);
    EXPECT_EQ(env.readFile(macros), "[DefaultF2]\r\nG0\r\n");
}

// A damaged store that cannot be kept aside is named at the start and left as it is.
TEST_F(MainWindowTest, ADamagedStoreThatCannotBeKeptAsideIsNotOverwritten) {
    // An unterminated store, plus a folder in the place of the .damaged copy, so the bad file can
    // be neither parsed nor moved aside.
    env.writeFile("registry.json", "{ \"SOFTWARE\\Korvane\\SetUp\": [");
    QDir(env.dir()).mkpath("registry.json.damaged");
    start();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("could not be kept aside")) << qPrintable(dialogs.messages[0].text);
    closeFrame();
    // Still one message after the close, and the damaged file is not replaced by defaults.
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(env.readFile(env.registryFile()), "{ \"SOFTWARE\\Korvane\\SetUp\": [");
}

TEST_F(MainWindowTest, DroppedProgramsOpenInDropOrderAndExecutablesAreSkipped) {
    start();
    const QString a = program("a.prg"), b = program("b.prg");
    // Both executable names are skipped whatever their case (upper EXE, lower com); the two
    // programs open in list order, and the last one opened becomes EditForm.
    frame->WMDropFiles({a, program("X.EXE"), b, program("c.com")});
    const QList<TEditForm*> eds = frame->editors();
    ASSERT_EQ(eds.size(), 2);
    EXPECT_EQ(eds[0]->FileName, a);
    EXPECT_EQ(eds[1]->FileName, b);
    EXPECT_EQ(EditForm.data(), eds[1]);
    EXPECT_TRUE(frame->ToolBar1()->isVisible());
    EXPECT_TRUE(frame->button("FileSave")->isVisible());
    // Closing the last editor window hides the editor buttons again.
    for (QMdiSubWindow* s : frame->mdiArea()->subWindowList())
        s->close();
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame->ToolBar1()->isVisible());
    EXPECT_EQ(visibleSpeedButtons(), (QStringList{"FileNew", "FileOpen", "Calculator", "DownLoad"}));
    closeFrame();
}

TEST_F(MainWindowTest, RecentFilesMenuListsTheHistoryAndOpensTheChosenPath) {
    const QString a = program("a.prg"), b = program("b.prg");
    {
        Registry reg(env.registryFile());
        reg.OpenKey(Registry::kSetUpKey, true);
        // The history is stored as CRLF-terminated paths; the menu numbers them from 1 with an
        // ampersand mnemonic.
        reg.WriteString("RecentHistory", a + "\r\n" + b + "\r\n");
        reg.CloseKey();
    }
    start();
    EXPECT_EQ(recentCaptions(), (QStringList{"&1. " + a, "&2. " + b}));
    QAction* second = nullptr;
    for (QAction* act : frame->fileMenu()->actions())
        if (act->text() == "&2. " + b)
            second = act;
    ASSERT_NE(second, nullptr);
    // Triggering the second entry must open b, not the first history path.
    second->trigger();
    ASSERT_EQ(frame->editors().size(), 1);
    EXPECT_EQ(frame->editors()[0]->FileName, b);
    closeFrame();
}

// Coming back to the main window (a closed Trace or message box, another program)
// leaves the keyboard in the editor, where its selection stays visible.
TEST_F(MainWindowTest, ActivationKeepsTheFocusInTheEditor) {
    start();
    frame->New1Click();
    TEditForm* ed = frame->ActiveEditor();
    ASSERT_NE(ed, nullptr);
    ed->Editor->setFocus();
    // The activation event is sent directly, because no window manager activates windows in the
    // test environment.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(frame.get(), &activate);
    EXPECT_EQ(frame->focusWidget(), ed->Editor);
    closeFrame();
}

// A tool that disables the main window while it runs (Trace, Transform) leaves the
// editor it worked on active and with the keys, whichever comes back first: the
// activation or the enabling.
TEST_F(MainWindowTest, AToolRunKeepsTheActiveEditorAndItsFocus) {
    start();
    frame->New1Click();
    TEditForm* first = frame->ActiveEditor();
    frame->New1Click();
    TEditForm* second = frame->ActiveEditor();
    ASSERT_NE(first, second);
    // The two passes cover both orders: activation then enabling, and enabling before the
    // activation. The frame is enabled once more after the activation in both passes.
    for (bool enableFirst : {false, true}) {
        QApplication::setActiveWindow(frame.get());
        second->Editor->setFocus();
        // A plain widget stands in for a tool window; it takes activation away while the frame is
        // disabled and is destroyed at the end of each pass.
        QWidget tool;
        tool.show();
        QApplication::setActiveWindow(&tool);
        frame->setEnabled(false);
        tool.hide();
        if (enableFirst)
            frame->setEnabled(true);
        QApplication::setActiveWindow(frame.get());
        frame->setEnabled(true);
        EXPECT_EQ(frame->ActiveEditor(), second) << enableFirst;
        EXPECT_EQ(QApplication::focusWidget(), second->Editor) << enableFirst;
    }
    // Both new editors are marked unmodified so the final close asks nothing.
    for (TEditForm* e : frame->editors())
        e->Editor->document()->setModified(false);
    closeFrame();
}

// One close of the main window ends the program while the G Code Help shows: that
// window only hides on a close, which is no refusal. An editor whose save question
// is cancelled still keeps the program open.
TEST_F(MainWindowTest, OneCloseEndsTheProgramWhileTheGCodeHelpShows) {
    struct Case {
        const char* name;
        bool unsaved;
        QMessageBox::StandardButton answer;
        bool closes;
    };
    // Each case gives the editor's modified flag, the answer to the save question, and whether the
    // close must succeed.
    const Case cases[] = {{"saved editor", false, QMessageBox::NoButton, true},
                          {"unsaved, not saved", true, QMessageBox::No, true},
                          {"unsaved, cancelled", true, QMessageBox::Cancel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        frame->New1Click();
        TEditForm* ed = frame->ActiveEditor();
        // New1Click must leave an active editor and the GcodeHelpForm window; both are needed for
        // the case.
        ASSERT_TRUE(ed && GcodeHelpForm);
        ed->setProgramText("G0 X1\r\n");
        ed->setModified(c.unsaved);
        GcodeHelpForm->setEnabled(true);
        GcodeHelpForm->show();
        dialogs.messages.clear();
        // An answer is queued only when the editor is unsaved, because only then is a save
        // question asked, as the message count below checks.
        if (c.unsaved)
            dialogs.messageAnswers.enqueue(c.answer);
        EXPECT_EQ(frame->close(), c.closes);
        EXPECT_EQ(dialogs.messages.size(), c.unsaved ? 1 : 0);
        EXPECT_EQ(frame->isVisible(), !c.closes);
        EXPECT_EQ(frame->editors().size(), c.closes ? 0 : 1);
        // In the cancelled case one editor stays open; clearing its flag lets closeFrame succeed.
        for (TEditForm* e : frame->editors())
            e->setModified(false);
        closeFrame();
    }
}

TEST_F(MainWindowTest, TileCascadeAndWindowList) {
    start();
    // A fixed 1000x800 frame gives both tile layouts room to separate the two windows.
    frame->resize(1000, 800);
    frame->New1Click();
    frame->New1Click();
    QTest::qWait(1);
    const QList<QMdiSubWindow*> subs = frame->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);

    // TileVertically1Click puts the windows side by side with equal tops; Tile1Click stacks them
    // with equal left edges.
    frame->TileVertically1Click();
    EXPECT_EQ(subs[0]->geometry().top(), subs[1]->geometry().top());
    EXPECT_LT(subs[0]->geometry().right(), subs[1]->geometry().left());

    frame->Tile1Click();
    EXPECT_EQ(subs[0]->geometry().left(), subs[1]->geometry().left());
    EXPECT_LT(subs[0]->geometry().bottom(), subs[1]->geometry().top());

    frame->Cascade1Click();
    EXPECT_NE(subs[0]->geometry().topLeft(), subs[1]->geometry().topLeft());
    // Windows that were always maximised still get a size to work in.
    const QSize area = frame->mdiArea()->viewport()->size();
    // After cascading, each window must be at least half the viewport in both directions and lie
    // wholly inside it.
    for (QMdiSubWindow* s : subs) {
        EXPECT_GE(s->width(), area.width() / 2);
        EXPECT_GE(s->height(), area.height() / 2);
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(s->geometry()));
    }

    // The Window menu lists both windows; choosing one activates it.
    emit frame->windowMenu()->aboutToShow();
    QList<QAction*> listed;
    for (QAction* a : frame->windowMenu()->actions())
        if (a->isCheckable())
            listed << a;
    ASSERT_EQ(listed.size(), 2);
    listed[0]->trigger();
    EXPECT_EQ(frame->mdiArea()->currentSubWindow(), subs[0]);
    closeFrame();
}

namespace {
// Raises a KorvError from inside event delivery on a User event; every other event goes to QObject
// as usual.
struct Thrower : QObject {
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw korv::KorvError("Something failed");
        return QObject::event(e);
    }
};
}  // namespace

TEST_F(MainWindowTest, AnExceptionInAHandlerShowsTheExceptionBoxAndTheProgramGoesOn) {
    start();
    Thrower t;
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    // Delivers the posted event at once; the default handling shows one box whose text gains a
    // final full stop.
    QCoreApplication::sendPostedEvents(&t, QEvent::User);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, "Quillmark");
    EXPECT_EQ(dialogs.messages[0].text, "Something failed.");

    // A tool's handler takes precedence while it is pushed, and the previous
    // handler returns when it is popped.
    QString seen;
    {
        // While this handler is in scope it receives the bare message, so no new box appears, and
        // the default handling returns when the scope ends.
        korv::ScopedErrorHandler h([&](const QString& m) { seen = m; });
        QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&t, QEvent::User);
    }
    EXPECT_EQ(seen, "Something failed");
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(frame->isVisible());
    closeFrame();
}

TEST_F(MainWindowTest, CommandLineIsHandledAfterTheShowWhenNoActivationComes) {
    const QString a = program("a.prg");
    frame = std::make_unique<TFrameForm>();
    // The command line is set before the show; the check polls the event loop for up to 3000 ms
    // until the file is open.
    frame->CommandLine = QStringList{a};
    frame->show();
    // No window manager activates the window here.
    QTRY_COMPARE_WITH_TIMEOUT(frame->editors().size(), 1, 3000);
    EXPECT_EQ(frame->editors()[0]->FileName, a);
    closeFrame();
}

TEST_F(MainWindowTest, AFullStoreRoundTripsUnchangedThroughStartAndClose) {
    QDir(env.dir()).mkpath("mach");
    env.writeFile("mach/Macros.Ini", "[DefaultF2]\r\nG0\r\n");
    {
        korv::AppSettings s;
        s.RecentHistory = {env.dir() + "/a.prg"};
        s.MachINIDir = env.dir() + "/mach";
        // Non-default values throughout, so a round trip that wrote defaults would change the
        // file.
        s.ViewIni = {"3", "1", "2", "3", "40", "10", "-23", "5"};
        s.GCodeList = {"1", "Default", "Mill2"};
        s.ProgFormat = 1;
        s.FontSize = 11;
        s.EditorFont = "DejaVu Sans Mono";
        s.RapidFeed = "4000";
        s.RadError = "0.02";
        s.TraceForegroundColor = 10;
        Registry reg(env.registryFile());
        reg.OpenKey(Registry::kSetUpKey, true);
        korv::saveSettings(reg, s);
        reg.CloseKey();
    }
    const QByteArray before = env.readFile(env.registryFile());
    start();
    EXPECT_EQ(frame->EditorFontObject.pointSize(), 11);
    closeFrame();
    // Start and close must reproduce the stored file byte for byte.
    EXPECT_EQ(env.readFile(env.registryFile()), before);

    // A value deleted by hand ends the reading there; the speed keys load all the same.
    {
        Registry reg(env.registryFile());
        reg.OpenKey(Registry::kSetUpKey, false);
        reg.DeleteValue("FontSize");
        reg.CloseKey();
    }
    start();
    EXPECT_EQ(frame->Settings.MacroTXT, "[DefaultF2]\r\nG0\r\n");
    // FontColor, RapidFeed, ViewIni and GCodeList fall back to their defaults although they were
    // stored, so they are read after FontSize.
    EXPECT_EQ(frame->Settings.FontColor, 0);
    EXPECT_EQ(frame->Settings.RapidFeed, "");
    EXPECT_EQ(frame->Settings.ViewIni, (QStringList{"0", "0", "0", "0", "10", "0", "0", "0"}));
    EXPECT_EQ(frame->Settings.GCodeList, (QStringList{"0", "Default"}));
    closeFrame();
}
