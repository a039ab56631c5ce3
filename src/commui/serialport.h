#pragma once
// The serial port of the Communication windows: opened by device path, kept open
// from one window to the next (runtime state of this library), and configured from
// the window's settings with QSerialPort, plus termios for what QSerialPort does
// not offer (DC2/DC4 as start and stop characters, mark and space parity).
#include <QString>

class QSerialPort;

namespace korv {
struct AppSettings;
}

namespace korv::comm {

// The settings as the window shows them (values, not item indexes, for baud and
// data bits; item indexes for the rest).
struct PortSetup {
    int baudRate = 9600;
    int dataBits = 8;
    int parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int stopBits = 0;  // 0 one, 1 one and a half, 2 two
    int flow = 0;      // Flow (comm/framing.h)
};

// The device of a port choice ("Com1" = 0 ... "Com4" = 3); empty when the choice
// is out of range.
QString portDevice(const AppSettings& settings, int choice);

// The port kept open across windows; nullptr when none is open.
QSerialPort* sharedPort();
// Opens device read-write, exclusively, as the shared port (an open one is closed
// first). nullptr when it cannot be opened; errorText then says why.
QSerialPort* openSharedPort(const QString& device, QString* errorText = nullptr);
// Closes and frees the shared port.
void closeSharedPort();
// The device path of an open port ("ttyS0" is "/dev/ttyS0", a path stays as it is).
QString systemLocation(const QSerialPort& port);
// The port is the device of a path (both taken canonically, so "/dev/ttyS0", a
// link to it, "/dev/../dev/ttyS0" and the name "ttyS0" all name the same port).
bool isPortOf(const QSerialPort& port, const QString& device);

// Configures the port. Returns the text for the port-state panel of the first
// failure (">SETTING PORT ERROR 01<": the line settings could not be read;
// ">SETTING PORT ERROR  02<": they could not be set), empty when all went well.
// A failure does not stop the other settings.
QString applyPortSettings(QSerialPort& port, const PortSetup& setup);

// Bytes the driver still holds for output (0 when unknown).
int pendingOutput(QSerialPort& port);

}  // namespace korv::comm
