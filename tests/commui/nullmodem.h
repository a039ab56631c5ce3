#pragma once
// A virtual null-modem cable: socat links two pseudo-terminals; the window opens
// one end as its port ("Com1"), the test plays the machine control on the other
// end in raw mode.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace korv::test {

class NullModem {
public:
    NullModem() {
        m_socat.setProgram(QStringLiteral("socat"));
        m_socat.setArguments({QStringLiteral("pty,raw,echo=0,link=") + portPath(),
                              QStringLiteral("pty,raw,echo=0,link=") + machinePath()});
        m_socat.start();
        QElapsedTimer t;
        t.start();
        while (!(QFile::exists(portPath()) && QFile::exists(machinePath())) && t.elapsed() < 5000)
            QTest::qWait(10);
        m_fd = ::open(machinePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd >= 0) {
            termios tio{};
            ::tcgetattr(m_fd, &tio);
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~NullModem() {
        if (m_fd >= 0)
            ::close(m_fd);
        unplug();
    }
    bool ready() const { return m_fd >= 0; }
    // The device the window opens.
    QString portPath() const { return m_dir.path() + QStringLiteral("/port"); }
    QString machinePath() const { return m_dir.path() + QStringLiteral("/machine"); }

    // The machine sends bytes.
    void send(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else
                QTest::qWait(1);
        }
        // Give socat and the window's port time to see them.
        QTest::qWait(50);
    }
    // What the machine has received so far (drained).
    QByteArray take() {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            m_received.append(buf, n);
        }
        QByteArray out = m_received;
        m_received.clear();
        return out;
    }
    // Reads while the event loop runs until count bytes arrived or timeoutMs passed.
    QByteArray receive(qsizetype count, int timeoutMs = 5000) {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < count && t.elapsed() < timeoutMs) {
            got += take();
            if (got.size() < count)
                QTest::qWait(5);
        }
        return got;
    }
    // Pulls the cable: the far end goes away.
    void unplug() {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished(3000);
        }
    }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    int m_fd = -1;
    QByteArray m_received;
};

}  // namespace korv::test
