#pragma once
// The "Communication" window: moves a part program between the editor and the
// machine control through a serial port.
//
// Tag ctSend: the buffer holds the lines to send (the opener fills it); Start sends
// them and the window closes itself once the whole program is out. Tag ctReceive:
// Start collects the lines the control sends into the buffer, from where they can
// be opened for editing or saved.
//
// The transfer runs on the main thread with the port's signals: the send hands the
// port a few hundred bytes at a time (ending at line boundaries, so Done pauses
// after the line in progress and no byte is ever written twice), the reception
// reads what the port delivers and ends on Done, after 20 seconds without data or
// on a read error. The port itself outlives the window (commui/serialport.h).
#include "comm/framing.h"
#include "commui/bufferview.h"
#include "commui/serialport.h"
#include "platform/radiogroup.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSerialPort;
class QStatusBar;
class QTimer;


class TComm : public QDialog {
    Q_OBJECT
public:
    enum Mode { ctSend = 0, ctReceive = 1 };

    explicit TComm(QWidget* parent = nullptr);
    ~TComm() override;

    // The mode; set by the opener before the window is shown.
    int Tag = ctSend;
    int HelpContext = 0;
    // Milliseconds without data that end a reception.
    int IdleMs = 20000;

    // ---- Controls ------------------------------------------------------------
    korv::comm::BufferView* CommFile = nullptr;
    QWidget* Panel1 = nullptr;
    QComboBox* BaudRateList = nullptr;
    QComboBox* DataBits = nullptr;
    QComboBox* Parity = nullptr;
    QComboBox* StopBits = nullptr;
    korv::RadioGroup* FlowControl = nullptr;
    korv::RadioGroup* CommPorts = nullptr;
    korv::RadioGroup* CrControl = nullptr;
    QCheckBox* LeadZero = nullptr;
    QCheckBox* TrailZero = nullptr;
    QPushButton* Button1 = nullptr;  // Start
    QPushButton* Stop = nullptr;     // Done
    QPushButton* BitBtn1 = nullptr;  // Open for EDIT
    QPushButton* BitBtn3 = nullptr;  // Save to FILE
    QPushButton* BitBtn4 = nullptr;  // Clear Buffer
    QPushButton* BitBtn2 = nullptr;  // close
    QStatusBar* ConnectionStatus = nullptr;
    QTimer* Timer1 = nullptr;  // idle timer of a reception
    // Why no port is open: the device and the system's reason, under the buttons
    // (hidden while a port is open).
    QLabel* PortReason = nullptr;

    // ---- Buffer --------------------------------------------------------------
    QStringList bufferLines() const;
    void setBufferLines(const QStringList& lines);
    // Text of a status panel (0 port state, 1 send errors, 2 read errors).
    QString statusText(int panel) const;
    QString statusToolTip(int panel) const;

    // ---- State ---------------------------------------------------------------
    bool portOpen() const { return PortOpen; }
    // Why the port could not be opened or was lost ("<device>: <reason>"); empty
    // while a port is open.
    QString portFailure() const { return m_portFailure; }
    // Why a send stopped before the whole program went out (empty when it did not).
    QString sendFailure() const { return m_sendFailure; }
    bool transferRunning() const { return m_running; }
    // The whole program went out (send mode).
    bool sendCompleted() const { return m_sendCompleted; }
    QString savedFileName() const { return SavedFileName; }
    QString saveFolder() const { return SaveFolder; }
    bool bufferSaved() const { return BufferSaved; }

    // ---- Handlers ------------------------------------------------------------
    void FormShow();
    void SetupComm();
    void CommPortsClick();
    void Button1Click();
    void StopClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn2Click();

    // Applies the shown settings to the port (errors into panel 0).
    void ApplyPortSettings();

    void done(int result) override;
    // Escape and the close box: nothing while a transfer runs (like the disabled
    // close button).
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    void setStatus(int panel, const QString& text);
    // "NO PORT OPEN" with the device and the system's reason beside it.
    void showNoPort(const QString& device, const QString& reason);
    void OpenPort();
    void attachPort(QSerialPort* port);
    void detachPort();
    void setRunningControls(bool running);
    korv::comm::PortSetup shownSetup() const;
    // Send.
    void pumpSend();
    void onBytesWritten(qint64 count);
    void checkSendDrained();
    void sendFailed();
    void syncSentLines();
    // Receive.
    void onReadyRead();
    void finishReception(const QString& why);
    void onPortError(int error);
    void FormClose();

    QPointer<QSerialPort> PortHandle;
    bool PortOpen = false;
    bool BufferSaved = false;
    QString SavedFileName;
    QString SaveFolder;
    bool m_shown = false;
    bool m_closed = false;
    bool m_running = false;
    bool m_receiving = false;
    bool m_sendCompleted = false;
    bool m_inPortError = false;
    std::unique_ptr<korv::comm::SendTransfer> m_send;
    int m_shownTaken = 0;  // lines of the transfer already dropped from the buffer view
    korv::comm::LineSplitter m_rx;
    QTimer* m_drainTimer = nullptr;
    QLabel* m_panels[3] = {};
    QGridLayout* m_buttonGrid = nullptr;
    QString m_portFailure;
    QString m_sendFailure;
};
