// The Communication window on a virtual null-modem: the test plays the machine
// control on the far end of a socat pseudo-terminal pair.
#include "platform/help.h"
#include "comm/framing.h"
#include "commui/Filetransfer.h"
#include "commui/serialport.h"
#include "commui/tools.h"

#include "support/fakedialogs.h"
#include "support/fakeeditor.h"
#include "support/fakehost.h"
#include "support/fulldisk.h"
#include "support/screenroom.h"
#include "support/testenv.h"
#include "commui/nullmodem.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSerialPort>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace korv;
using namespace korv::test;

namespace {

// ASCII device-control bytes. Under Xon/Xoff the machine side sends DC3 to hold a send and DC1 to
// release it. DC2 and DC4 open and end a DC2/DC4 send.
const char DC1 = 17, DC2 = 18, DC3 = 19, DC4 = 20;

class CommWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(modem.ready()) << "socat could not link two pseudo-terminals";
        // Device slot 0 is the modem's end, so a window with port choice 0 opens it.
        host.Settings.CommDevices[0] = modem.portPath();
        host.Settings.BaudRate = 6;  // 19200
        host.Settings.DataBits = 2;  // 8
        registerCommTools();
    }
    // The windows are deleted and the shared port closed here, before the members are destroyed.
    // This keeps the port from carrying over into the next test and keeps windows from outliving
    // the modem and host members.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TComm*>(w))
                delete w;
        comm::closeSharedPort();
    }

    // openTool gives back only a status, so the window is found among the top-level widgets. A
    // hidden window is skipped.
    static TComm* window() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TComm*>(w); c && c->isVisible())
                return c;
        return nullptr;
    }
    TComm* openSend(const QString& program) {
        // Each editor stays in the vector for the rest of the test, so it is alive for as long as
        // its window is. Send windows carry help context 51 and receive windows carry 50, the
        // topics the F1 test expects.
        editors.push_back(std::make_unique<FakeEditor>(program));
        ToolRequest r;
        r.editor = editors.back().get();
        r.mode = 0;
        r.helpContext = 51;
        EXPECT_EQ(openTool(QString::fromLatin1(tools::Communication), r), 0);
        return window();
    }
    TComm* openReceive() {
        ToolRequest r;
        r.mode = 1;
        r.helpContext = 50;
        openTool(QString::fromLatin1(tools::Communication), r);
        return window();
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Waits until the buffer holds at least count lines.
    static void waitLines(TComm* w, int count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->bufferLines().size() >= count; }, 3000));
    }
    static bool closes(QPointer<TComm> w, int ms = 5000) {
        // Takes a QPointer, which turns null when the window is deleted. A true result therefore
        // means the window was destroyed within ms, not merely hidden.
        return QTest::qWaitFor([&] { return w.isNull(); }, ms);
    }

    TestEnv env;
    FakeDialogs dialogs;
    FakeHost host;
    NullModem modem;
    std::vector<std::unique_ptr<FakeEditor>> editors;
};

QByteArray zeros() {
    return QByteArray(5, '\0');
}

}  // namespace

TEST_F(CommWindow, SendsTheProgramByteForByteAndCloses) {
    struct Case {
        const char* name;
        int flow;
        bool lead, trail;
        QString program;
        QByteArray expected;
    };
    // Flow 3 is DC2/DC4, 2 is Xon/Xoff and 0 is none, as the case names show. In the Xon/Xoff case
    // the trailing newline makes a last empty line, which is not sent.
    const Case cases[] = {
        {"DC2/DC4 with zeros", 3, true, true, "G0X1", DC2 + zeros() + "G0X1\r\n" + zeros() + DC4},
        {"Xon/Xoff", 2, false, false, "G0X1\nG1Y2\n", QByteArray(1, DC1) + "G0X1\r\nG1Y2\r\n" + DC3},
        {"no flow control", 0, false, false, "G0X1", "G0X1\r\n"},
        {"empty buffer", 0, false, false, "", "\r\n"},
        {"600 characters", 0, false, false, QString(600, 'X'), QByteArray(511, 'X') + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.Settings.Flow = c.flow;
        host.Settings.LeadZero = c.lead;
        host.Settings.SendZero = c.trail;
        QPointer<TComm> w = openSend(c.program);
        ASSERT_TRUE(w);
        // Opened in send mode, the port is open, the main window is disabled, and the open, save
        // and clear buttons are hidden.
        EXPECT_EQ(w->statusText(0), "PORT OPEN");
        EXPECT_FALSE(host.MainEnabled);
        EXPECT_EQ(w->Button1->text(), "Start Sending");
        EXPECT_TRUE(w->BitBtn1->isHidden() && w->BitBtn3->isHidden() && w->BitBtn4->isHidden());
        click(w->Button1);
        EXPECT_EQ(modem.receive(c.expected.size()), c.expected);
        // After a send the window closes on its own and enables the main window again.
        ASSERT_TRUE(closes(w));
        EXPECT_TRUE(host.MainEnabled);
        EXPECT_EQ(modem.receive(1, 100), QByteArray());  // nothing more, nothing twice
    }
}

TEST_F(CommWindow, XoffHoldsTheSendAndTheBufferShowsWhatIsLeftInOrder) {
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << QStringLiteral("N%1G1X%2Y%3F100").arg(i).arg(i % 97).arg(i % 13);
    host.Settings.Flow = 2;
    QPointer<TComm> w = openSend(lines.join('\n'));
    ASSERT_TRUE(w);
    // DC3 goes out before Start, so the send is held from its first byte. After 300 ms only what
    // the port has taken has left the buffer.
    modem.send(QByteArray(1, DC3));
    click(w->Button1);
    QTest::qWait(300);
    QByteArray got = modem.take();
    const QStringList left = w->bufferLines();
    // Held: only part went out, the buffer holds exactly the lines not handed on.
    EXPECT_GT(left.size(), 0);
    EXPECT_LT(left.size(), lines.size());
    // The buffer shrinks from the front as lines are handed on, so what is left is the tail of the
    // program.
    EXPECT_EQ(left, lines.mid(lines.size() - left.size()));
    EXPECT_TRUE(w->transferRunning());
    EXPECT_FALSE(w->Button1->isVisible());
    EXPECT_TRUE(w->Stop->isVisible());

    // Done pauses after the lines handed on: released, nothing more is taken.
    click(w->Stop);
    EXPECT_FALSE(w->transferRunning());
    EXPECT_TRUE(w->BitBtn2->isEnabled());
    // Released after Stop, only bytes already handed to the port arrive, and the buffer must still
    // equal left.
    modem.send(QByteArray(1, DC1));
    QTest::qWait(200);
    got += modem.take();
    EXPECT_EQ(w->bufferLines(), left);
    // Held again, Start goes on with the next line, without the opening byte and
    // without dropping what was on its way.
    modem.send(QByteArray(1, DC3));
    click(w->Button1);
    QTest::qWait(100);
    click(w->Stop);
    click(w->Button1);
    modem.send(QByteArray(1, DC1));
    // The bytes of all three runs joined must form one framing of the program: a single DC1 at the
    // start, each line once and in order, and DC3 at the end.
    const QByteArray expected = comm::frameProgram(lines, {comm::kFlowXonXoff, false, false});
    // Asks only for the bytes still missing, and waits up to 10 s for the 5000 lines.
    got += modem.receive(expected.size() - got.size(), 10000);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    EXPECT_TRUE(closes(w));
}

TEST_F(CommWindow, ReceivesLinesByCrLfSettingAndDropsWhatCameBeforeStart) {
    struct Case {
        int crControl;
        QStringList lines;
    };
    // crControl 0, 1 and 2 give the same lines as the splitter's none, strip-CR and strip-LF
    // cases. NOISE arrives before Start and must not appear, and the NUL between the two lines is
    // dropped.
    const Case cases[] = {
        {0, {"T1", "", "T2", "", ""}},
        {1, {"T1", "T2", ""}},
        {2, {"T1", "T2", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crControl);
        host.Settings.LF_CR_Control = c.crControl;
        QPointer<TComm> w = openReceive();
        ASSERT_TRUE(w);
        // In receive mode the start button is labelled for receiving and the lead-zero option is
        // hidden.
        EXPECT_EQ(w->Button1->text(), "Start Receiving");
        EXPECT_TRUE(w->LeadZero->isHidden());
        modem.send("NOISE\r\n");
        QTest::qWait(200);
        click(w->Button1);
        modem.send(QByteArray("T1\r\n\0T2\r\n", 9));
        // The last entry comes from Stop, so the wait is for one line fewer.
        waitLines(w, int(c.lines.size()) - 1);
        click(w->Stop);
        EXPECT_EQ(w->bufferLines(), c.lines);
        EXPECT_FALSE(w->transferRunning());
        w->close();
        ASSERT_TRUE(closes(w));
    }
}

TEST_F(CommWindow, SecondStartAppendsAndTheIdleTimerEndsAReception) {
    host.Settings.LF_CR_Control = 1;
    QPointer<TComm> w = openReceive();
    ASSERT_TRUE(w);
    click(w->Button1);
    modem.send("%\r\nO1000\r\n");
    waitLines(w, 2);
    click(w->Stop);
    EXPECT_EQ(w->bufferLines(), (QStringList{"%", "O1000", ""}));

    // With IdleMs at 200, the reception ends on its own once no byte has arrived for that long,
    // and the unterminated M30 is still kept as a line. The second Start appends after the three
    // lines already there, including the empty one.
    w->IdleMs = 200;
    click(w->Button1);
    modem.send("G0X1\r\nM30");  // the last line without its line end
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->transferRunning(); }, 3000));
    EXPECT_EQ(w->bufferLines(), (QStringList{"%", "O1000", "", "G0X1", "M30"}));
    EXPECT_EQ(w->statusText(2), ">TIME OUT<");
    EXPECT_TRUE(w->Button1->isVisible() && w->BitBtn1->isEnabled());
}

TEST_F(CommWindow, SaveToFileThenOpenForEdit) {
    host.Settings.LF_CR_Control = 1;
    QPointer<TComm> w = openReceive();
    ASSERT_TRUE(w);
    click(w->Button1);
    modem.send("O1\r\nG0X1\r\n");
    waitLines(w, 2);
    click(w->Stop);

    // Cancelled: nothing changes.
    dialogs.saveAnswers.enqueue(QString());
    click(w->BitBtn3);
    EXPECT_FALSE(w->bufferSaved());
    // A folder that does not exist: the error is reported, the buffer is not named.
    dialogs.saveAnswers.enqueue(env.dir() + "/missing/O1.prg");
    click(w->BitBtn3);
    EXPECT_FALSE(w->bufferSaved());
    EXPECT_EQ(w->savedFileName(), QString());
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().text.contains("missing/O1.prg"));

    // A full disk: reported with the system's reason, the old file kept.
    const QString path = env.dir() + "/O1.prg";
    env.writeFile("O1.prg", "OLD\r\n");
    {
        // The failing writes last only for this block, so the next save writes normally.
        FailingWrites full(4);
        dialogs.saveAnswers.enqueue(path);
        click(w->BitBtn3);
    }
    EXPECT_FALSE(w->bufferSaved());
    EXPECT_TRUE(dialogs.messages.last().text.contains("No space left on device"));
    EXPECT_EQ(env.readFile(path), "OLD\r\n");

    dialogs.saveAnswers.enqueue(path);
    click(w->BitBtn3);
    // Each click makes one save request, four in all. The first request is checked for the
    // proposed name and suffix.
    ASSERT_EQ(dialogs.saveRequests.size(), 4);
    EXPECT_EQ(dialogs.saveRequests[0].fileName, "O1000.prg");
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, "prg");
    // The buffer's three lines each end with CR LF, including the last, empty one added by Stop.
    EXPECT_EQ(env.readFile(path), "O1\r\nG0X1\r\n\r\n");
    EXPECT_TRUE(w->bufferSaved());
    EXPECT_EQ(w->saveFolder(), env.dir() + "/");

    // BitBtn1 opens the buffer in a new editor and closes the window. The editor carries the saved
    // file's name and is unmodified.
    click(w->BitBtn1);
    ASSERT_TRUE(closes(w));
    ASSERT_EQ(host.created.size(), 1u);
    EXPECT_EQ(host.created[0]->FileName, path);
    EXPECT_FALSE(host.created[0]->Modified);
    EXPECT_EQ(host.created[0]->lines(), (QStringList{"O1", "G0X1", ""}));
}

TEST_F(CommWindow, NewDataAfterSavingMakesTheBufferUnsavedAndClearForgetsTheName) {
    QPointer<TComm> w = openReceive();
    ASSERT_TRUE(w);
    click(w->Button1);
    modem.send("A\r\n");
    waitLines(w, 1);
    click(w->Stop);
    dialogs.saveAnswers.enqueue(env.dir() + "/A.prg");
    click(w->BitBtn3);
    ASSERT_TRUE(w->bufferSaved());
    click(w->Button1);
    modem.send("B\r\n");
    // "A" and the empty line from the first Stop, then "B": three lines.
    waitLines(w, 3);
    click(w->Stop);
    EXPECT_FALSE(w->bufferSaved());
    // Once cleared and unsaved, the buffer opens as an untitled, modified editor.
    click(w->BitBtn4);
    EXPECT_TRUE(w->bufferLines().isEmpty());
    click(w->BitBtn1);
    ASSERT_TRUE(closes(w));
    ASSERT_EQ(host.created.size(), 1u);
    EXPECT_EQ(host.created[0]->FileName, "Untitled");
    EXPECT_TRUE(host.created[0]->Modified);
}

TEST_F(CommWindow, PortStatesAndSetUpErrors) {
    // A device that does not exist.
    host.Settings.CommDevices[1] = env.dir() + "/ttyNone";
    // Slot 1 names a file that does not exist, and the window is set to use that slot.
    host.Settings.CommPort = 1;
    QPointer<TComm> w = openReceive();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->statusText(0), "NO PORT OPEN");
    EXPECT_FALSE(w->Button1->isEnabled());
    EXPECT_EQ(comm::sharedPort(), nullptr);
    // Start is disabled, so the click starts nothing.
    click(w->Button1);
    EXPECT_FALSE(w->transferRunning());

    // Choosing a port that exists opens it.
    w->CommPorts->item(0)->click();
    // Choosing item 0 opens the modem's end and makes it the shared port.
    EXPECT_EQ(w->statusText(0), "PORT OPEN");
    EXPECT_TRUE(w->Button1->isEnabled());
    QSerialPort* port = comm::sharedPort();
    ASSERT_NE(port, nullptr);

    // Settings the line cannot take.
    w->StopBits->setCurrentIndex(1);
    // SetupComm applies the stop-bits choice at index 1. The pseudo-terminal refuses it, and the
    // status shows the error.
    w->SetupComm();
    EXPECT_EQ(w->statusText(0), ">SETTING PORT ERROR  02<");
    w->close();
    ASSERT_TRUE(closes(w));

    // The next window takes the open port over and sets it as it shows.
    host.Settings.CommPort = 0;
    host.Settings.Parity = 3;  // mark
    // The port stays open after its window closes. The new window takes over the same object and
    // sets it again from the settings, so the stop bits are back at one.
    w = openReceive();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->statusText(0), "PORT OPEN");
    EXPECT_EQ(comm::sharedPort(), port);
    EXPECT_EQ(port->stopBits(), QSerialPort::OneStop);
    // Still works as a port.
    click(w->Button1);
    modem.send("X\r\n");
    waitLines(w, 2);
    click(w->Stop);
    EXPECT_EQ(w->bufferLines().value(0), "X");
    w->close();
    ASSERT_TRUE(closes(w));

    // A window whose port choice differs from the open port opens its own choice.
    host.Settings.CommPort = 1;
    // A differing choice closes the kept port, so no shared port is left, and slot 1's device does
    // not exist.
    w = openReceive();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->statusText(0), "NO PORT OPEN");
    EXPECT_EQ(comm::sharedPort(), nullptr);
}

TEST_F(CommWindow, EscapeAndTheCloseBoxDoNothingWhileATransferRuns) {
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("N%1G1X1.0Y2.0Z-3.0F250").arg(i);
    host.Settings.Flow = 2;
    host.Settings.LF_CR_Control = 1;
    // Both a send and a reception are kept running: the send is held by DC3, and the reception
    // continues after two lines have arrived.
    for (int receive = 0; receive < 2; ++receive) {
        SCOPED_TRACE(receive ? "receive" : "send");
        QPointer<TComm> w = receive ? openReceive() : openSend(lines.join('\n'));
        ASSERT_TRUE(w);
        modem.send(QByteArray(1, DC3));  // the control holds the send
        click(w->Button1);
        if (receive) {
            modem.send("O1\r\nG0X1\r\n");
            waitLines(w, 2);
        }
        ASSERT_TRUE(w->transferRunning());
        const QStringList before = w->bufferLines();
        // Escape goes to the file field and to the window, close() is refused, and a close event
        // like the close box sends is ignored. Afterwards nothing in the window or the buffer may
        // have changed.
        QTest::keyClick(w->CommFile, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->close());  // the close box
        QCloseEvent closeBox;
        QApplication::sendEvent(w, &closeBox);
        EXPECT_FALSE(closeBox.isAccepted());
        QTest::qWait(50);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->transferRunning());
        EXPECT_FALSE(host.MainEnabled);
        EXPECT_EQ(w->bufferLines(), before);
        if (receive) {
            // The reception goes on.
            modem.send("M30\r\n");
            waitLines(w, 3);
            click(w->Stop);
            EXPECT_EQ(w->bufferLines(), (QStringList{"O1", "G0X1", "M30", ""}));
        } else {
            // The send goes on to its end once released, and then closes.
            modem.send(QByteArray(1, DC1));
            const QByteArray expected = comm::frameProgram(lines, {comm::kFlowXonXoff, false, false});
            EXPECT_EQ(modem.receive(expected.size(), 10000), expected);
            ASSERT_TRUE(closes(w));
            // The send closes its window itself, so the idle Escape below applies only to the
            // reception.
            continue;
        }
        // Idle again: Escape closes as the close button does.
        QTest::keyClick(w, Qt::Key_Escape);
        ASSERT_TRUE(closes(w));
        // Closing with Escape enables the main window again.
        EXPECT_TRUE(host.MainEnabled);
    }
    // The port is still there for the next window.
    EXPECT_NE(comm::sharedPort(), nullptr);
}

TEST_F(CommWindow, ClosingAPausedSendIsClean) {
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("N%1G1X1.0Y2.0Z-3.0F250").arg(i);
    host.Settings.Flow = 2;
    QPointer<TComm> w = openSend(lines.join('\n'));
    ASSERT_TRUE(w);
    modem.send(QByteArray(1, DC3));
    // The send is held, and Stop pauses it while the port may still hold bytes. The window is then
    // closed in that state.
    click(w->Button1);
    click(w->Stop);
    QTest::qWait(100);
    w->close();
    ASSERT_TRUE(closes(w));
    EXPECT_TRUE(host.MainEnabled);
    modem.send(QByteArray(1, DC1));
    // Releasing the hold and draining up to 1 MiB for 300 ms lets any bytes still in flight reach
    // the far end. The port must outlive the closed window.
    modem.receive(1 << 20, 300);
    EXPECT_NE(comm::sharedPort(), nullptr);
}

TEST_F(CommWindow, TheKeptPortIsHandedOverForAPathUnderDev) {
    // socat's own end of the pair (/dev/pts/N), the link to it, and the name
    // under /dev alone ("pts/N"), which the port opens as /dev/pts/N.
    const QString dev = QFileInfo(modem.portPath()).canonicalFilePath();
    ASSERT_TRUE(dev.startsWith("/dev/")) << dev.toStdString();
    // Four spellings of the same device: the canonical path, the link, a path through "..", and
    // the name relative to /dev.
    const QString paths[] = {dev, modem.portPath(), "/dev/../dev/" + dev.mid(5), dev.mid(5)};
    host.Settings.CommDevices[0] = dev;
    QPointer<TComm> w = openReceive();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->statusText(0), "PORT OPEN");
    QSerialPort* port = comm::sharedPort();
    ASSERT_NE(port, nullptr);
    // A marker on this port object. Any other port object reads property("first") as false.
    port->setProperty("first", true);
    w->close();
    ASSERT_TRUE(closes(w));
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        host.Settings.CommDevices[0] = path;
        w = openReceive();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->statusText(0), "PORT OPEN");
        // The same port object, never closed and opened again.
        ASSERT_NE(comm::sharedPort(), nullptr);
        EXPECT_TRUE(comm::sharedPort()->property("first").toBool());
        click(w->Button1);
        modem.send("X\r\n");
        waitLines(w, 2);
        click(w->Stop);
        EXPECT_EQ(w->bufferLines().value(0), "X");
        w->close();
        ASSERT_TRUE(closes(w));
    }
}

TEST_F(CommWindow, F1OpensTheTopicOfTheModeWhereverTheFocusIs) {
    // The program's help key, as the main window installs it, leaves F1 to this
    // window: its topic, never the main window's.
    host.MainWindow.show();
    // The main window's own topic is 63, so a 63 in helpContexts would show that F1 reached the
    // main window.
    korv::setHelpContext(&host.MainWindow, 63);
    korv::installHelpKey(&host.MainWindow);
    for (int receive = 0; receive < 2; ++receive) {
        SCOPED_TRACE(receive);
        host.helpContexts.clear();
        QPointer<TComm> w = receive ? openReceive() : openSend("G0X1");
        ASSERT_TRUE(w);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QWidget* targets[] = {w->CommFile, w->BaudRateList, w->Button1, w};
        for (QWidget* target : targets) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_F1);
        }
        // One entry per target, four in all, each 50 for a reception or 51 for a send.
        // shownHelpContext must stay 0.
        EXPECT_EQ(host.helpContexts, QList<int>(4, receive ? 50 : 51));
        w->close();
        ASSERT_TRUE(closes(w));
    }
    EXPECT_EQ(korv::shownHelpContext(), 0);
    korv::setHelpContext(&host.MainWindow, 0);
    host.MainWindow.hide();
}

TEST_F(CommWindow, APortThatCannotBeOpenedShowsTheDeviceAndTheSystemsReason) {
    env.writeFile("plain.prg", "G0X1\r\n");
    QDir(env.dir()).mkdir("folder");
    struct Case {
        QString device;
        QString reason;  // part of the system's reason
    };
    // Only the first case names a reason. An empty reason is contained in any string, so the other
    // cases check only that a reason of at least three characters follows the device and ": ".
    const Case cases[] = {
        {env.dir() + "/ttyNone", "No such file or directory"},
        {"/dev/null", ""},
        {env.dir() + "/plain.prg", ""},
        {env.dir() + "/folder", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.toStdString());
        host.Settings.CommDevices[1] = c.device;
        host.Settings.CommPort = 1;
        QPointer<TComm> w = openReceive();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->statusText(0), "NO PORT OPEN");
        EXPECT_FALSE(w->Button1->isEnabled());
        const QString why = w->portFailure();
        EXPECT_TRUE(why.startsWith(c.device + ": ")) << why.toStdString();
        EXPECT_GT(why.size(), c.device.size() + 4);
        EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
        // The same text appears as the tool tip of the first status field and in PortReason.
        EXPECT_EQ(w->statusToolTip(0), why);
        EXPECT_TRUE(w->PortReason->isVisible());
        EXPECT_EQ(w->PortReason->text(), why);
        // Choosing a port that opens clears the reason.
        w->CommPorts->item(0)->click();
        EXPECT_EQ(w->statusText(0), "PORT OPEN");
        EXPECT_TRUE(w->portFailure().isEmpty());
        EXPECT_FALSE(w->PortReason->isVisible());
        w->close();
        ASSERT_TRUE(closes(w));
        // Closed after each case so that the next case starts with no kept port.
        comm::closeSharedPort();
    }
}

TEST_F(CommWindow, TheClientAreaIsTheDesignSizeAndFitsBothScreens) {
    for (int receive = 0; receive < 2; ++receive) {
        SCOPED_TRACE(receive);
        QPointer<TComm> w = receive ? openReceive() : openSend("G0X1");
        ASSERT_TRUE(w);
        // 679x580 is the design size, and fitting the 1024x768 room leaves it unchanged.
        EXPECT_EQ(w->size(), QSize(679, 580));
        EXPECT_TRUE(fitsRoom(w, kRoom1x));
        EXPECT_EQ(w->size(), QSize(679, 580));
        // At the design size every setting is in view without scrolling.
        QApplication::processEvents();
        auto* settings = w->findChild<QScrollArea*>("SettingsArea");
        ASSERT_TRUE(settings);
        EXPECT_FALSE(settings->verticalScrollBar()->isVisible());
        EXPECT_TRUE(fitsRoom(w, kRoom2x));
        QApplication::processEvents();
        // Start, Close and the port state stay on the window.
        const QRect client = w->rect();
        // In the 2x room, Start, Close and the port state must lie inside the client area, at no
        // less than their minimum hint height.
        for (QWidget* c : {static_cast<QWidget*>(w->Button1), static_cast<QWidget*>(w->BitBtn2), static_cast<QWidget*>(w->ConnectionStatus)}) {
            SCOPED_TRACE(c->objectName().toStdString());
            EXPECT_TRUE(c->isVisible());
            const QRect r(c->mapTo(w.data(), QPoint(0, 0)), c->size());
            EXPECT_TRUE(client.contains(r)) << r.y() << "+" << r.height() << " in " << client.height();
            EXPECT_GE(r.height(), c->minimumSizeHint().height());
        }
        w->close();
        ASSERT_TRUE(closes(w));
    }
}

TEST_F(CommWindow, ALostLineKeepsTheUnsentLinesAndReportsIt) {
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << QStringLiteral("N%1G1X1.0Y2.0").arg(i);
    host.Settings.Flow = 2;
    QPointer<TComm> w = openSend(lines.join('\n'));
    ASSERT_TRUE(w);
    modem.send(QByteArray(1, DC3));
    click(w->Button1);
    QTest::qWait(200);
    // Held by DC3, the send has handed some lines to the port when unplug ends socat, so the
    // transfer fails.
    modem.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w && !w->transferRunning(); }, 5000));
    EXPECT_FALSE(w->sendCompleted());
    EXPECT_EQ(w->statusText(1), ">ERROR<");
    const QStringList left = w->bufferLines();
    ASSERT_FALSE(left.isEmpty());
    // The buffer keeps the tail of the program, the lines not wholly written, so none of them is
    // lost.
    EXPECT_EQ(left, lines.mid(lines.size() - left.size()));
}

TEST_F(CommWindow, CommandLineSendRunsModallyAndSaysWhetherItWentOut) {
    FakeEditor ed("G0X1\nM30\n");
    ed.Tag = 300;
    ToolRequest r;
    r.editor = &ed;
    r.helpContext = 51;
    // onModal plays the modal run: one F1, then Start, then a wait until the window is gone or
    // hidden. helpContexts must then hold a single 51.
    dialogs.onModal = [&](QDialog* d) {
        QPointer<TComm> w = qobject_cast<TComm*>(d);
        d->show();
        QTest::keyClick(d, Qt::Key_F1);
        click(w->Button1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 5000));
        return 0;
    };
    EXPECT_EQ(openTool(QString::fromLatin1(tools::Communication), r), 0);
    EXPECT_EQ(dialogs.modalRuns, 1);
    // "G0X1\r\n" is 6 bytes and "M30\r\n" is 5. The empty line after the trailing newline is not
    // sent.
    EXPECT_EQ(modem.receive(11), "G0X1\r\nM30\r\n");
    EXPECT_EQ(host.helpContexts, QList<int>{51});
    EXPECT_FALSE(host.MainEnabled);  // the program is about to end

    // No port: closed without sending, and the reason on stderr.
    host.Settings.CommDevices[0] = env.dir() + "/ttyNone";
    ed.FileName = "/work/O1.prg";
    dialogs.onModal = [&](QDialog* d) {
        d->show();
        EXPECT_FALSE(qobject_cast<TComm*>(d)->Button1->isEnabled());
        d->close();
        return 0;
    };
    ::testing::internal::CaptureStderr();
    // With no port, the modal run closes the window without sending, and openTool returns 1. The
    // message on stderr joins the editor's file name, the status text and the port failure.
    EXPECT_EQ(openTool(QString::fromLatin1(tools::Communication), r), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("/work/O1.prg: not sent: NO PORT OPEN: " + (env.dir() + "/ttyNone").toStdString() +
                       ": No such file or directory"),
              std::string::npos)
        << err;
}

TEST_F(CommWindow, SoftwareFlowWithParityMarksReceiveErrorsOnThePort) {
    // A pseudo-terminal has no parity errors to show; what it shows is that the
    // port marks them (and so doubles a 0xFF byte, which the reader takes back).
    struct Case {
        int flow, parity;
        bool marked;
    };
    // Marking is on only with flow 2 or 3 together with a parity other than 0. Flow 0 or 1, or
    // parity 0, leave it off.
    const Case cases[] = {{2, 2, true}, {3, 1, true}, {2, 0, false}, {0, 2, false}, {1, 1, false}};
    host.Settings.LF_CR_Control = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flow " << c.flow << " parity " << c.parity);
        host.Settings.Flow = c.flow;
        host.Settings.Parity = c.parity;
        QPointer<TComm> w = openReceive();
        ASSERT_TRUE(w);
        ASSERT_NE(comm::sharedPort(), nullptr);
        termios t{};
        // Reads the terminal flags from the port's own handle.
        ASSERT_EQ(::tcgetattr(int(comm::sharedPort()->handle()), &t), 0);
        EXPECT_EQ(bool(t.c_iflag & PARMRK), c.marked);
        EXPECT_EQ(bool(t.c_iflag & INPCK), c.marked);
        if (c.marked)
            EXPECT_FALSE(t.c_iflag & (IGNPAR | ISTRIP));
        click(w->Button1);
        // The literal is split after \xFF because the hex escape would otherwise take the B as one
        // more hex digit.
        modem.send("A\xFF" "B\r\n");
        waitLines(w, 1);
        click(w->Stop);
        // The 0xFF reads back as the single character U+00FF under both settings.
        EXPECT_EQ(w->bufferLines().value(0), QStringLiteral("A\u00FFB"));
        w->close();
        ASSERT_TRUE(closes(w));
    }
}
