#include "commui/serialport.h"

#include "comm/framing.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSerialPort>

#include <sys/ioctl.h>
#include <termios.h>

namespace korv::comm {

namespace {
QPointer<QSerialPort> g_port;
}

QString portDevice(const AppSettings& settings, int choice) {
    if (choice < 0 || choice >= settings.CommDevices.size())
        return QString();
    return settings.CommDevices[choice].trimmed();
}

QSerialPort* sharedPort() {
    return g_port.data();
}

QSerialPort* openSharedPort(const QString& device, QString* errorText) {
    closeSharedPort();
    if (device.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("No device is set for this port.");
        return nullptr;
    }
    // Owned by the application so that it is gone before the application is.
    auto* port = new QSerialPort(QCoreApplication::instance());
    port->setPortName(device);
    if (!port->open(QIODevice::ReadWrite)) {
        if (errorText)
            *errorText = port->errorString();
        delete port;
        return nullptr;
    }
    g_port = port;
    return port;
}

void closeSharedPort() {
    if (g_port) {
        g_port->close();
        delete g_port.data();
    }
    g_port = nullptr;
}

namespace {

// The device a port name opens: a name without a folder ("ttyS0", "pts/3") is
// under /dev, a path stays as it is.
QString deviceOfName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./")) ||
        name.startsWith(QLatin1String("../")))
        return name;
    return QStringLiteral("/dev/") + name;
}

}  // namespace

QString systemLocation(const QSerialPort& port) {
    return deviceOfName(port.portName());
}

bool isPortOf(const QSerialPort& port, const QString& device) {
    const auto canonical = [](const QString& path) {
        const QString c = QFileInfo(path).canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(path) : c;
    };
    return !device.isEmpty() && canonical(systemLocation(port)) == canonical(deviceOfName(device));
}

QString applyPortSettings(QSerialPort& port, const PortSetup& s) {
    QString error;
    bool ok = port.setBaudRate(s.baudRate);
    ok = port.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) && ok;
    // Mark and space are set below with termios.
    const QSerialPort::Parity parity = s.parity == 1   ? QSerialPort::OddParity
                                       : s.parity == 2 ? QSerialPort::EvenParity
                                                       : QSerialPort::NoParity;
    ok = port.setParity(parity) && ok;
    const QSerialPort::StopBits stop = s.stopBits == 1   ? QSerialPort::OneAndHalfStop
                                       : s.stopBits == 2 ? QSerialPort::TwoStop
                                                         : QSerialPort::OneStop;
    ok = port.setStopBits(stop) && ok;
    // The line discipline knows one or two stop bits only: one and a half cannot
    // be set (the port keeps one), and saying so is better than pretending.
    if (s.stopBits == 1)
        ok = false;
    const QSerialPort::FlowControl flow = s.flow == kFlowHardware ? QSerialPort::HardwareControl
                                          : s.flow >= kFlowXonXoff ? QSerialPort::SoftwareControl
                                                                   : QSerialPort::NoFlowControl;
    ok = port.setFlowControl(flow) && ok;
    port.clearError();

    termios t{};
    const int fd = int(port.handle());
    if (fd < 0 || ::tcgetattr(fd, &t) != 0) {
        error = QStringLiteral(">SETTING PORT ERROR 01<");
    } else {
        if (s.parity == 3 || s.parity == 4) {
            t.c_cflag |= PARENB | CMSPAR;
            if (s.parity == 3)
                t.c_cflag |= PARODD;
            else
                t.c_cflag &= ~tcflag_t(PARODD);
        } else {
            t.c_cflag &= ~tcflag_t(CMSPAR);
        }
        if (s.flow == kFlowXonXoff || s.flow == kFlowDc2Dc4) {
            // Only the chosen stop character halts output, only its start character
            // resumes it.
            t.c_iflag |= IXON | IXOFF;
            t.c_iflag &= ~tcflag_t(IXANY);
            t.c_cc[VSTART] = cc_t(startChar(s.flow));
            t.c_cc[VSTOP] = cc_t(stopChar(s.flow));
        } else {
            t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
        }
        // A byte received with a parity (or framing) error is marked, and the
        // reader puts the error character in its place (LineSplitter).
        if (marksReceiveErrors(s.flow, s.parity)) {
            t.c_iflag |= INPCK | PARMRK;
            t.c_iflag &= ~tcflag_t(IGNPAR | ISTRIP);
        } else {
            t.c_iflag &= ~tcflag_t(INPCK | PARMRK);
        }
        if (::tcsetattr(fd, TCSANOW, &t) != 0)
            ok = false;
    }
    if (!ok)
        error = QStringLiteral(">SETTING PORT ERROR  02<");
    return error;
}

int pendingOutput(QSerialPort& port) {
    int n = 0;
    const int fd = int(port.handle());
    if (fd < 0 || ::ioctl(fd, TIOCOUTQ, &n) != 0)
        return 0;
    return n;
}

}  // namespace korv::comm
