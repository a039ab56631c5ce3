// The editor program's command line: scanning and handling.
#include "frame/CommandLine.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "platform/help.h"
#include "support/fakedialogs.h"
#include "support/fulldisk.h"
#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using korv::test::FakeDialogs;
using korv::test::TestEnv;

// Each case gives the raw arguments and the expected absolute names and option letter; relative
// names are resolved against "/work".
TEST(CommandLineScan, NamesAndOptions) {
    struct Case {
        QStringList args;
        QStringList names;  // relative to /work
        QChar option;
    };
    const Case cases[] = {
        {{}, {}, QChar()},
        {{"a.prg"}, {"/work/a.prg"}, QChar()},
        {{"/T", "a.prg", "sub/b.prg"}, {"/work/a.prg", "/work/sub/b.prg"}, 'T'},
        {{"\"/C\"", "/tmp/x.min"}, {"/tmp/x.min"}, 'C'},
        // An option after a name still applies; a later one replaces an earlier one.
        {{"a.prg", "/S"}, {"/work/a.prg"}, 'S'},
        {{"/C", "/T", "a.prg"}, {"/work/a.prg"}, 'T'},
        // Lower case is kept: it is no meaningful option.
        {{"/t", "a.prg"}, {"/work/a.prg"}, 't'},
        // Longer arguments are names; empty ones are nothing.
        {{"/CX", "", "./a.prg"}, {"/CX", "/work/a.prg"}, QChar()},
    };
    for (const Case& c : cases) {
        // The second argument is the directory that relative names are resolved against.
        const korv::CommandLineRequest r = korv::scanCommandLine(c.args, "/work");
        EXPECT_EQ(r.names, c.names) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.option, c.option) << c.args.join(' ').toStdString();
    }
}

// Twelve names and a trailing "/T": only the first ten names are kept, and the option after them
// is never read.
TEST(CommandLineScan, TheEleventhNameEndsTheScan) {
    QStringList args;
    for (int i = 1; i <= 12; ++i)
        args << QStringLiteral("f%1.prg").arg(i);
    args << "/T";
    korv::CommandLineRequest r = korv::scanCommandLine(args, "/w");
    ASSERT_EQ(r.names.size(), 10);
    // The tenth name resolved against "/w".
    EXPECT_EQ(r.names.last(), "/w/f10.prg");
    EXPECT_TRUE(r.option.isNull());  // it stood after the eleventh name

    args.insert(10, "/C");  // before the eleventh name
    r = korv::scanCommandLine(args, "/w");
    EXPECT_EQ(r.option, QChar('C'));
}

// Names ending in .exe or .com, in any letter case, do not pass, and neither do files that do not
// exist.
TEST(CommandLineScan, ExecutablesAndMissingFilesDoNotPass) {
    TestEnv env;
    const QString prg = env.writeFile("a.prg", "G0 X1\r\n");
    const QString exe = env.writeFile("tool.Exe", "x");
    const QString com = env.writeFile("RUN.com", "x");
    EXPECT_TRUE(korv::commandLineNamePasses(prg));
    EXPECT_FALSE(korv::commandLineNamePasses(exe));
    EXPECT_FALSE(korv::commandLineNamePasses(com));
    EXPECT_FALSE(korv::commandLineNamePasses(env.dir() + "/none.prg"));
    EXPECT_FALSE(korv::commandLineNamePasses(env.dir()));  // a folder is no program
}

namespace {

// ExitStatus is static, so it is reset before and after each test to keep one test's status from
// leaking into the next.
struct CommandLineTest : ::testing::Test {
    TestEnv env;
    FakeDialogs dialogs;
    std::unique_ptr<TFrameForm> frame;

    void SetUp() override { TFrameForm::ExitStatus = 0; }
    void TearDown() override { TFrameForm::ExitStatus = 0; }

    // Creates the main window with the given arguments and activates it.
    void start(const QStringList& args, const QString& saveDir = QString()) {
        frame = std::make_unique<TFrameForm>();
        // The arguments and save directory are set before the window is shown; the test at the end
        // shows they are handled on the first activation.
        frame->CommandLine = args;
        frame->Settings.SaveDirectory = saveDir;
        frame->show();
        activate();
    }
    void activate() {
        // The activation event is sent directly instead of waiting for the window system; the
        // short wait lets work it posts run before the checks.
        QEvent ev(QEvent::WindowActivate);
        QCoreApplication::sendEvent(frame.get(), &ev);
        QTest::qWait(1);
    }
    int editorCount() const { return frame->editors().size(); }
};

}  // namespace

// "b.prg" already exists in the save folder and keeps its old content. The missing file raises no
// message of its own, so exactly one message reports b, and the failure sets exit status 1.
TEST_F(CommandLineTest, CopyDoesNotOverwriteAndReportsWhatItCouldNotCopy) {
    QDir(env.dir()).mkdir("save");
    const QString save = env.dir() + "/save";
    const QString a = env.writeFile("a.prg", "NEW A\r\n");
    const QString b = env.writeFile("b.prg", "NEW B\r\n");
    env.writeFile("save/b.prg", "OLD B\r\n");
    start({"/C", a, b, env.dir() + "/missing.prg"}, save);

    EXPECT_EQ(env.readFile(save + "/a.prg"), "NEW A\r\n");
    EXPECT_EQ(env.readFile(save + "/b.prg"), "OLD B\r\n");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("b.prg was not copied")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(TFrameForm::ExitStatus, 1);
    EXPECT_FALSE(frame->isVisible());  // closed after the last name
    EXPECT_EQ(editorCount(), 0);
}

TEST_F(CommandLineTest, CopyOntoAFullDiskLeavesNoHalfCopy) {
    // A 64 KiB disk filled to the brim cannot take a 20000-byte file; the test is skipped where
    // such a disk cannot be mounted.
    korv::test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.why());
    disk.fill();
    const QString a = env.writeFile("a.prg", QByteArray(20000, 'X'));
    start({"/C", a}, disk.dir());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().endsWith("No space left on device")) << dialogs.lastMessage().toStdString();
    // A failed copy leaves no partial file behind.
    EXPECT_FALSE(QFileInfo::exists(disk.path("a.prg")));
    EXPECT_EQ(TFrameForm::ExitStatus, 1);
}

TEST_F(CommandLineTest, CopyThatSucceedsClosesQuietly) {
    QDir(env.dir()).mkdir("save");
    const QString a = env.writeFile("a.prg", "A\r\n");
    // The quoted option is read as a plain "/C".
    start({"\"/C\"", a}, env.dir() + "/save");
    EXPECT_TRUE(QFileInfo::exists(env.dir() + "/save/a.prg"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(TFrameForm::ExitStatus, 0);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(CommandLineTest, SendGoesThroughTheCommunicationWindowAndItsResultIsTheExitStatus) {
    const QString a = env.writeFile("a.prg", "G0X1\r\nM30\r\n");
    // The communication opener's return value, 0 or 1, becomes the exit status; the opener is
    // recorded in `requests` and `sentText` and unregistered right after `start`.
    for (int result : {0, 1}) {
        QList<korv::ToolRequest> requests;
        QStringList sentText;
        korv::registerToolOpener(QString::fromLatin1(korv::tools::Communication), [&](const korv::ToolRequest& r) {
            requests << r;
            sentText << r.editor->lines();
            // The editor handed over carries tag 300 for a send request.
            EXPECT_EQ(r.editor->commandLineTag(), 300);
            return result;
        });
        TFrameForm::ExitStatus = 0;
        start({"/S", a});
        korv::registerToolOpener(QString::fromLatin1(korv::tools::Communication), {});
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].mode, 0);
        EXPECT_EQ(requests[0].helpContext, 51);
        EXPECT_EQ(sentText, (QStringList{"G0X1", "M30"}));
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(TFrameForm::ExitStatus, result);
        EXPECT_FALSE(frame->isVisible());
    }
}

// Neither name passes, so no copy is tried: the window stays open with no message and exit status
// 0.
TEST_F(CommandLineTest, WithoutAPassingNameTheProgramStaysOpen) {
    const QString exe = env.writeFile("tool.EXE", "x");
    start({"/C", exe, env.dir() + "/missing.prg"}, env.dir());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(TFrameForm::ExitStatus, 0);
}

TEST_F(CommandLineTest, NamesOpenEditorsOnceAndHelpIsSetAtEveryActivation) {
    const QString a = env.writeFile("a.prg", "A\r\n");
    const QString b = env.writeFile("b.prg", "B\r\n");
    // Only an upper-case option acts; "/c" falls through to opening each name in an editor.
    start({"/c", a, b});  // a lower-case option opens the files
    EXPECT_EQ(editorCount(), 2);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->firstActivationDone());

    // The help file is emptied so the next activation is seen to set it back to the default.
    korv::setHelpFile(QString());
    activate();  // a later activation handles nothing more
    EXPECT_EQ(editorCount(), 2);
    EXPECT_EQ(korv::helpFile(), korv::defaultHelpFile());
}
