// Sending a program of 1,000,000 lines through the Communication window over a
// socat pseudo-terminal pair whose far end reads as fast as it can: without flow
// control and with Xon/Xoff, where the far end holds XOFF for 10 s a third of the
// way through. Prints lines per second, CPU time per line, the CPU used while held,
// the longest stall of the window's event loop, and the peak memory.
// Then receiving the same program as fast as the far end can write it: the longest
// stall of the window's event loop while it comes in, and copying all of the
// buffer (Ctrl+A, Ctrl+C) against opening the same text in an editor's text
// control (QPlainTextEdit::setPlainText).
//
//     bench_comm [lines] [hold seconds]
#include "commui/Filetransfer.h"
#include "commui/serialport.h"
#include "comm/framing.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/toolhost.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The machine control: reads everything; with hold > 0 sends XOFF once holdAt
// bytes have arrived, waits, then sends XON.
struct FarEnd {
    int fd = -1;
    std::atomic<qint64> received{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> holding{false};
    qint64 holdAt = -1;
    int holdSeconds = 0;
    std::thread worker;

    void start() {
        worker = std::thread([this] {
            std::vector<char> buf(1 << 16);
            bool held = false;
            while (!stop) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0)
                    continue;
                const ssize_t n = ::read(fd, buf.data(), buf.size());
                if (n > 0)
                    received += n;
                if (!held && holdAt >= 0 && received >= holdAt) {
                    held = true;
                    const char xoff = 19, xon = 17;
                    (void)!::write(fd, &xoff, 1);
                    holding = true;
                    std::this_thread::sleep_for(std::chrono::seconds(holdSeconds));
                    holding = false;
                    (void)!::write(fd, &xon, 1);
                }
            }
        });
    }
    void finish() {
        stop = true;
        if (worker.joinable())
            worker.join();
    }
};

// A socat pseudo-terminal pair in a temporary folder: "port" for the window, the
// far end opened raw with the flags given; fd is -1 when socat did not start.
struct PtyPair {
    QTemporaryDir dir;
    QString port = dir.path() + "/port", machine = dir.path() + "/machine";
    QProcess socat;
    int fd = -1;

    explicit PtyPair(int openFlags) {
        socat.start("socat", {"pty,raw,echo=0,link=" + port, "pty,raw,echo=0,link=" + machine});
        QElapsedTimer wait;
        wait.start();
        while (!(QFile::exists(port) && QFile::exists(machine)) && wait.elapsed() < 5000)
            QThread::msleep(10);
        fd = ::open(machine.toLocal8Bit().constData(), openFlags);
        if (fd < 0) {
            std::printf("socat did not start\n");
            return;
        }
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    ~PtyPair() {
        socat.terminate();
        socat.waitForFinished(3000);
    }
};

void run(korv::AppSettings& settings, const QStringList& program, int flow, int holdSeconds) {
    PtyPair pty(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (pty.fd < 0)
        return;
    const QString& port = pty.port;
    FarEnd far;
    far.fd = pty.fd;

    const qint64 total = korv::comm::frameProgram(program, {flow, false, false}).size();
    if (holdSeconds > 0) {
        far.holdAt = total / 3;
        far.holdSeconds = holdSeconds;
    }
    far.start();

    settings.CommDevices[0] = port;
    settings.CommPort = 0;
    settings.BaudRate = 6;
    settings.DataBits = 2;
    settings.Flow = flow;
    QPointer<TComm> w = new TComm;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Tag = TComm::ctSend;
    w->setBufferLines(program);
    w->show();

    // The event loop's longest gap while the transfer runs.
    QElapsedTimer clock;
    qint64 maxGap = 0;
    QElapsedTimer tick;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 gap = tick.restart();
        if (gap > 30 && qEnvironmentVariableIsSet("BENCH_GAPS"))
            std::printf("  gap %lld ms at %.3f s, %lld bytes out\n", gap, clock.elapsed() / 1000.0, qint64(far.received));
        maxGap = std::max(maxGap, gap);
    });
    double heldCpu = -1, cpuAtHold = 0;
    bool sawHold = false;
    QTimer holdWatch;
    holdWatch.setInterval(20);
    QObject::connect(&holdWatch, &QTimer::timeout, [&] {
        if (far.holding && !sawHold) {
            sawHold = true;
            cpuAtHold = cpuSeconds();
        } else if (!far.holding && sawHold && heldCpu < 0) {
            heldCpu = cpuSeconds() - cpuAtHold;
        }
    });

    // The window as the user sees it before Start (first paint, fonts), then one
    // second of the probes alone: their own CPU, the floor of the figures below.
    QTest::qWait(300);
    tick.start();
    probe.start();
    holdWatch.start();
    const double idle0 = cpuSeconds();
    QTest::qWait(1000);
    const double probeCpu = cpuSeconds() - idle0;
    maxGap = 0;

    const double cpu0 = cpuSeconds();
    clock.start();
    w->Button1Click();
    if (qEnvironmentVariableIsSet("BENCH_GAPS")) {
        std::printf("  Start took %lld ms\n", clock.elapsed());
        QElapsedTimer pe;
        pe.start();
        QCoreApplication::processEvents();
        std::printf("  first events after Start %lld ms\n", pe.elapsed());
    }
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!w)
            loop.quit();
    });
    check.start(10);
    loop.exec();
    const double seconds = clock.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpu0;
    probe.stop();
    while (far.received < total && clock.elapsed() < seconds * 1000 + 5000)
        QThread::msleep(5);
    far.finish();
    ::close(far.fd);
    korv::comm::closeSharedPort();

    const int lines = int(program.size());
    std::printf("%-9s %d lines, %lld of %lld bytes at the far end, %.2f s: %.0f lines/s, CPU %.2f us/line",
                flow == 0 ? "none" : "Xon/Xoff", lines, qint64(far.received), total, seconds, lines / seconds,
                cpu / lines * 1e6);
    if (holdSeconds > 0)
        std::printf(", CPU while held %d s: %.3f s (the probes alone: %.3f s per second)", holdSeconds, heldCpu,
                    probeCpu);
    std::printf(", longest event-loop stall %lld ms, peak memory %ld MiB\n", maxGap, peakKiB() / 1024);
}

// The machine control sends the whole program as fast as the line takes it.
void runReceive(korv::AppSettings& settings, const QStringList& program) {
    PtyPair pty(O_RDWR | O_NOCTTY);
    if (pty.fd < 0)
        return;
    const QString& port = pty.port;
    const int fd = pty.fd;
    const QByteArray bytes = korv::comm::frameProgram(program, {korv::comm::kFlowNone, false, false});

    settings.CommDevices[0] = port;
    settings.CommPort = 0;
    settings.BaudRate = 6;
    settings.DataBits = 2;
    settings.Flow = 0;
    settings.LF_CR_Control = 1;
    QPointer<TComm> w = new TComm;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Tag = TComm::ctReceive;
    w->show();
    QTest::qWait(300);

    QElapsedTimer tick, clock;
    qint64 maxGap = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 gap = tick.restart();
        if (gap > 30 && qEnvironmentVariableIsSet("BENCH_GAPS"))
            std::printf("  gap %lld ms at %.3f s, %d lines in\n", gap, clock.elapsed() / 1000.0, w ? w->CommFile->lineCount() : -1);
        maxGap = std::max(maxGap, gap);
    });
    w->Button1Click();
    tick.start();
    probe.start();
    clock.start();
    const double cpu0 = cpuSeconds();
    std::atomic<bool> written{false};
    std::thread writer([&] {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(std::min<qsizetype>(bytes.size() - done, 1 << 16)));
            if (n > 0)
                done += n;
        }
        written = true;
    });
    const int expected = int(program.size());
    while (w && w->CommFile->lineCount() < expected && clock.elapsed() < 600000)
        QTest::qWait(20);
    const double seconds = clock.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpu0;
    probe.stop();
    writer.join();
    w->StopClick();
    std::printf("receive   %d lines in %.2f s: %.0f lines/s, CPU %.2f us/line, longest event-loop stall %lld ms\n",
                w->CommFile->lineCount(), seconds, w->CommFile->lineCount() / seconds, cpu / expected * 1e6, maxGap);

    // Copying all of it.
    QElapsedTimer c;
    c.start();
    QTest::keyClick(w->CommFile, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->CommFile, Qt::Key_C, Qt::ControlModifier);
    const double copyMs = c.nsecsElapsed() / 1e6;
    const qsizetype copied = QGuiApplication::clipboard()->text().size();
    // Opening the same text in an editor's text control.
    const QString text = w->bufferLines().join('\n');
    QPlainTextEdit editor;
    c.start();
    editor.setPlainText(text);
    const double openMs = c.nsecsElapsed() / 1e6;
    std::printf("copy all  %lld characters in %.0f ms; the same text into a QPlainTextEdit %.0f ms; peak memory %ld MiB\n",
                qint64(copied), copyMs, openMs, peakKiB() / 1024);

    w->close();
    delete w.data();
    ::close(fd);
    korv::comm::closeSharedPort();
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("KORVANE_REGISTRY", (tmp.path() + "/registry.json").toLocal8Bit());
    korv::Application app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int hold = argc > 2 ? std::atoi(argv[2]) : 10;
    // The host without a main window: settings of its own.
    korv::AppSettings& settings = korv::toolHost().settings();

    QStringList program;
    program.reserve(lines);
    for (int i = 0; i < lines; ++i)
        program << QStringLiteral("N%1G01X%2.125Y%3.5F300").arg(i).arg(i % 1000).arg(i % 13);
    std::printf("program of %d lines built, memory so far %ld MiB\n", lines, peakKiB() / 1024);

    if (!qEnvironmentVariableIsSet("BENCH_RECEIVE_ONLY")) {
        run(settings, program, korv::comm::kFlowNone, 0);
        run(settings, program, korv::comm::kFlowXonXoff, hold);
    }
    runReceive(settings, program);
    return 0;
}
