/*
 * Runs the Communication dialog, which either sends the buffer shown in CommFile to the serial
 * port or fills that buffer from the port, as Tag chooses. The first show loads the stored
 * settings, places the buttons for the mode and opens the shared port. Start builds a SendTransfer
 * or arms the LineSplitter. From then on the port's bytesWritten and readyRead signals drive the
 * work: sending keeps a window of bytes queued and removes lines from the view as they are handed
 * out, and receiving appends finished lines and restarts an idle timer. FormClose runs once and
 * re-enables the main window.
 */
#include "commui/Filetransfer.h"

#include "platform/radiogroup.h"

#include "commui/serialport.h"
#include "core/errors.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/errorhandler.h"
#include "platform/icons.h"
#include "platform/screenfit.h"
#include "platform/help.h"
#include "platform/toolhost.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace korv;
using namespace korv::comm;

namespace {

// Bytes handed to the port ahead of the wire: about a fifth of a second at the
// chosen baud rate, so that Done takes effect quickly, and never less than a line.
qint64 sendWindow(int baudRate) {
    // Example: 9600 baud gives 192 bytes and 19200 gives 384, both below the floor of 513 (one
    // longest line plus CR LF), so 513 is used.
    return std::max<qint64>(kMaxSendLine + 2, baudRate / 50);
}

QString pathFolder(const QString& path) {
    QString dir = QFileInfo(path).absolutePath();
    // The trailing slash lets the result serve directly as the folder of the next save dialog.
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}

}  // namespace

// ---- TComm -----------------------------------------------------------------------

TComm::TComm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Comm"));
    setWindowTitle(QStringLiteral("Communication"));
    keepOnScreen(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowIcon(bundledIcon(QStringLiteral("comm-transfer")));
    setSizeGripEnabled(true);
    buildControls();

    // Idle timeout of a reception: each received chunk restarts it, and when it runs out the
    // reception ends with ">TIME OUT<" in the third status panel.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(IdleMs);
    connect(Timer1, &QTimer::timeout, this, [this] { finishReception(QStringLiteral(">TIME OUT<")); });
    // One 20 ms shot at a time; checkSendDrained restarts it until the driver's output queue is
    // empty.
    m_drainTimer = new QTimer(this);
    m_drainTimer->setSingleShot(true);
    m_drainTimer->setInterval(20);
    connect(m_drainTimer, &QTimer::timeout, this, &TComm::checkSendDrained);

    // FormCreate.
    Button1->setEnabled(false);
    // No file is saved yet, so Open for EDIT hands the text over as unsaved.
    BufferSaved = false;
}

TComm::~TComm() {
    // FormClose is guarded by m_closed, so a window already closed through done or closeEvent does
    // nothing more here.
    FormClose();
}

void TComm::buildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 4, 6, 2);
    outer->addLayout(body, 1);

    CommFile = new BufferView(this);
    CommFile->setObjectName(QStringLiteral("CommFile"));
    CommFile->setMinimumWidth(200);
    body->addWidget(CommFile, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    body->addWidget(Panel1, 0);
    auto* panelOuter = new QVBoxLayout(Panel1);
    panelOuter->setContentsMargins(6, 0, 0, 0);
    // The settings scroll when the window is lower than they are (a scaled small
    // screen); the buttons and the port state below them always stay in view.
    auto* settingsArea = new QScrollArea(Panel1);
    settingsArea->setObjectName(QStringLiteral("SettingsArea"));
    settingsArea->setFrameShape(QFrame::NoFrame);
    settingsArea->setWidgetResizable(true);
    settingsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* settings = new QWidget(settingsArea);
    settings->setObjectName(QStringLiteral("Settings"));
    settings->setAutoFillBackground(false);
    settingsArea->viewport()->setAutoFillBackground(false);
    auto* panel = new QVBoxLayout(settings);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(2);
    panelOuter->addWidget(settingsArea, 1);

    // Every combo reapplies the shown settings to the open port as soon as an item is picked.
    auto combo = [this, settings](const char* name, const QStringList& items) {
        auto* c = new QComboBox(settings);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        connect(c, &QComboBox::activated, this, [this] { SetupComm(); });
        return c;
    };
    BaudRateList = combo("BaudRateList", {"110", "300", "1200", "2400", "4800", "9600", "19200"});
    DataBits = combo("DataBits", {"6", "7", "8"});
    Parity = combo("Parity", {"None", "Odd", "Even", "Mark", "Space"});
    StopBits = combo("StopBits", {"1", "1.5", "2"});
    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
    form->addRow(QStringLiteral("Baud Rate"), BaudRateList);
    form->addRow(QStringLiteral("Data Bits"), DataBits);
    form->addRow(QStringLiteral("Parity"), Parity);
    form->addRow(QStringLiteral("Stop Bits"), StopBits);
    panel->addLayout(form);

    FlowControl = new RadioGroup(QStringLiteral("Flow  Control"),
                                  {"None", "Hardware (RTS/CTS)", "Software (Xon/Xoff)", "Software (DC2/DC4)"}, 1,
                                  settings);
    FlowControl->setObjectName(QStringLiteral("FlowControl"));
    connect(FlowControl, &RadioGroup::itemClicked, this, [this] { SetupComm(); });
    // Picking another port closes the current one and opens the new one through CommPortsClick.
    CommPorts = new RadioGroup(QStringLiteral("Comm Ports"), {"Com1", "Com2", "Com3", "Com4"}, 2, settings);
    CommPorts->setObjectName(QStringLiteral("CommPorts"));
    connect(CommPorts, &RadioGroup::itemClicked, this, [this] { CommPortsClick(); });
    // CR/LF has no immediate effect; its index is read when a reception starts.
    CrControl = new RadioGroup(QStringLiteral("CR && LF Control"),
                                {"None", "Strip CR Add CR to LF", "Strip LF Add LF to CR"}, 1, settings);
    CrControl->setObjectName(QStringLiteral("CrControl"));
    panel->addWidget(FlowControl);
    panel->addWidget(CommPorts);
    panel->addWidget(CrControl);

    LeadZero = new QCheckBox(QStringLiteral("Send Leading Zero"), settings);
    LeadZero->setObjectName(QStringLiteral("LeadZero"));
    TrailZero = new QCheckBox(QStringLiteral("Send Trailing Zero"), settings);
    TrailZero->setObjectName(QStringLiteral("TrailZero"));
    panel->addWidget(LeadZero);
    panel->addWidget(TrailZero);
    panel->addStretch(1);
    settingsArea->setWidget(settings);
    // As wide as the settings, so that only the height ever scrolls.
    settingsArea->setMinimumWidth(settings->sizeHint().width() +
                                  settingsArea->verticalScrollBar()->sizeHint().width());

    PortReason = new QLabel(Panel1);
    PortReason->setObjectName(QStringLiteral("PortReason"));
    PortReason->setWordWrap(true);
    PortReason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PortReason->setStyleSheet(QStringLiteral("color: #c00000;"));
    PortReason->hide();
    panelOuter->addWidget(PortReason);
    // From here on panel is the outer layout, so the buttons below are added outside the scroll
    // area.
    panel = panelOuter;

    auto button = [this](const char* name, const QString& text, const char* icon) {
        auto* b = new QPushButton(bundledIcon(QLatin1String(icon)), text, Panel1);
        b->setObjectName(QLatin1String(name));
        // No button becomes default by focus; only BitBtn1 is the default button.
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Start Sending"), "comm-start");
    Stop = button("Stop", QStringLiteral("Done"), "comm-stop");
    Stop->setVisible(false);
    Stop->setEnabled(false);
    BitBtn1 = button("BitBtn1", QStringLiteral("Open for EDIT"), "comm-edit");
    BitBtn1->setDefault(true);
    BitBtn3 = button("BitBtn3", QStringLiteral("Save to FILE"), "comm-save");
    BitBtn4 = button("BitBtn4", QStringLiteral("Clear Buffer"), "comm-clear");
    BitBtn2 = button("BitBtn2", QStringLiteral("Close"), "comm-close");
    // Start and Done share one place.
    auto* startStop = new QHBoxLayout;
    startStop->addWidget(Button1);
    startStop->addWidget(Stop);
    panel->addLayout(startStop);
    // "Clear Buffer" and the close button take their row by the mode (FormShow).
    m_buttonGrid = new QGridLayout;
    m_buttonGrid->addWidget(BitBtn1, 0, 0);
    m_buttonGrid->addWidget(BitBtn3, 0, 1);
    panel->addLayout(m_buttonGrid);

    connect(Button1, &QPushButton::clicked, this, &TComm::Button1Click);
    connect(Stop, &QPushButton::clicked, this, &TComm::StopClick);
    // Open and Save run through guarded; BitBtn3Click reports a failed write by throwing
    // FileError.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn3Click(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, &TComm::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TComm::BitBtn2Click);

    ConnectionStatus = new QStatusBar(this);
    ConnectionStatus->setObjectName(QStringLiteral("ConnectionStatus"));
    ConnectionStatus->setSizeGripEnabled(false);
    // Panel 0 shows the port state, panel 1 a send error and panel 2 why a reception ended,
    // sharing the width 3:2:1.
    const int stretch[3] = {3, 2, 1};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(ConnectionStatus);
        m_panels[i]->setAlignment(Qt::AlignCenter);
        m_panels[i]->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
        ConnectionStatus->addPermanentWidget(m_panels[i], stretch[i]);
    }
    outer->addWidget(ConnectionStatus);

    resize(679, 580);
}

QStringList TComm::bufferLines() const {
    return CommFile->lines();
}

void TComm::setBufferLines(const QStringList& lines) {
    CommFile->setLines(lines);
}

// Panels outside 0 to 2 give an empty string here; setStatus does no such check and expects 0 to
// 2.
QString TComm::statusText(int panel) const {
    return panel >= 0 && panel < 3 ? m_panels[panel]->text() : QString();
}

QString TComm::statusToolTip(int panel) const {
    return panel >= 0 && panel < 3 ? m_panels[panel]->toolTip() : QString();
}

void TComm::setStatus(int panel, const QString& text) {
    m_panels[panel]->setText(text);
}

PortSetup TComm::shownSetup() const {
    PortSetup s;
    // Baud rate and data bits are taken as the numbers shown; parity, stop bits and flow as item
    // indexes.
    s.baudRate = BaudRateList->currentText().toInt();
    s.dataBits = DataBits->currentText().toInt();
    s.parity = Parity->currentIndex();
    s.stopBits = StopBits->currentIndex();
    s.flow = FlowControl->itemIndex();
    return s;
}

void TComm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show loads the settings and opens the port; a later show after hiding keeps
    // the current state.
    if (!m_shown) {
        m_shown = true;
        // Fitted to the screen when shown (a scaled small one shows less of the
        // buffer and scrolls the settings), then centred on it.
        centreOnScreen(this);
        FormShow();
    }
}

void TComm::FormShow() {
    const AppSettings& st = toolHost().settings();
    CrControl->setItemIndex(st.LF_CR_Control);
    BaudRateList->setCurrentIndex(st.BaudRate);
    DataBits->setCurrentIndex(st.DataBits);
    Parity->setCurrentIndex(st.Parity);
    StopBits->setCurrentIndex(st.StopBit);
    CommPorts->setItemIndex(st.CommPort);
    LeadZero->setChecked(st.LeadZero);
    TrailZero->setChecked(st.SendZero);
    SaveFolder = st.SaveDir;
    FlowControl->setItemIndex(st.Flow);

    // Receive mode shows the buffer commands and hides the zero options, which only affect
    // sending.
    const bool receive = Tag == ctReceive;
    Button1->setText(receive ? QStringLiteral("Start Receiving") : QStringLiteral("Start Sending"));
    BitBtn1->setVisible(receive);
    BitBtn3->setVisible(receive);
    BitBtn4->setVisible(receive);
    LeadZero->setVisible(!receive);
    TrailZero->setVisible(!receive);
    if (receive) {
        // The buttons are placed only on the first show, so Tag must be set before then.
        m_buttonGrid->addWidget(BitBtn4, 1, 0);
        m_buttonGrid->addWidget(BitBtn2, 1, 1);
    } else {
        // The close button sits in the middle of the panel.
        auto* closeRow = new QHBoxLayout;
        closeRow->addStretch(1);
        closeRow->addWidget(BitBtn2, 2);
        closeRow->addStretch(1);
        m_buttonGrid->addLayout(closeRow, 1, 0, 1, 2);
    }
    // Opening comes last, so the port takes the settings just loaded into the controls.
    OpenPort();
}

void TComm::OpenPort() {
    const QString device = portDevice(toolHost().settings(), CommPorts->itemIndex());
    QSerialPort* port = sharedPort();
    // A port handed over from an earlier window is used as it is (set as shown
    // here); one of another device is closed before this window's is opened.
    if (port && !isPortOf(*port, device))
        closeSharedPort(), port = nullptr;
    QString reason;
    // With no usable shared port, a new one is opened and the reason is collected if that fails.
    if (!port)
        port = openSharedPort(device, &reason);
    if (!port) {
        showNoPort(device, reason);
        return;
    }
    // Signals are connected before the settings are applied, and Start is enabled only once the
    // port is open.
    attachPort(port);
    PortOpen = true;
    m_portFailure.clear();
    Button1->setEnabled(true);
    setStatus(0, QStringLiteral("PORT OPEN"));
    m_panels[0]->setToolTip(QDir::toNativeSeparators(systemLocation(*port)));
    PortReason->clear();
    PortReason->hide();
    // A port handed over from an earlier window also takes the settings shown here.
    ApplyPortSettings();
}

void TComm::showNoPort(const QString& device, const QString& reason) {
    PortOpen = false;
    Button1->setEnabled(false);
    // Without a device name the reason stands alone; otherwise it is prefixed by the device and a
    // colon.
    m_portFailure = device.isEmpty() ? reason : device + QStringLiteral(": ") + reason;
    setStatus(0, QStringLiteral("NO PORT OPEN"));
    m_panels[0]->setToolTip(m_portFailure);
    PortReason->setText(m_portFailure);
    PortReason->setToolTip(m_portFailure);
    PortReason->show();
}

void TComm::attachPort(QSerialPort* port) {
    // The previous port's signals are cut first, so only one port ever drives this window.
    detachPort();
    PortHandle = port;
    connect(port, &QSerialPort::bytesWritten, this, &TComm::onBytesWritten);
    connect(port, &QSerialPort::readyRead, this, &TComm::onReadyRead);
    connect(port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onPortError(e); });
}

void TComm::detachPort() {
    // Only the connections to this window are removed; the shared port itself is not closed here.
    if (PortHandle)
        PortHandle->disconnect(this);
    PortHandle = nullptr;
}

void TComm::ApplyPortSettings() {
    if (!PortHandle)
        return;
    // An error from applying the settings replaces the port state in panel 0.
    const QString error = applyPortSettings(*PortHandle, shownSetup());
    if (!error.isEmpty())
        setStatus(0, error);
}

void TComm::SetupComm() {
    ApplyPortSettings();
}

void TComm::CommPortsClick() {
    if (PortOpen) {
        // A reception in progress keeps its port.
        if (m_receiving)
            return;
        detachPort();
        closeSharedPort();
        PortOpen = false;
        Button1->setEnabled(false);
    }
    OpenPort();
}

void TComm::setRunningControls(bool running) {
    m_running = running;
    // Port and framing controls are locked while a transfer runs, so no setting changes under it.
    for (QWidget* w : std::initializer_list<QWidget*>{BaudRateList, DataBits, Parity, StopBits, FlowControl,
                                                       CommPorts, CrControl, TrailZero, LeadZero})
        w->setEnabled(!running);
    // Start and Done swap places in the shared row.
    Button1->setVisible(!running);
    Stop->setVisible(running);
    Stop->setEnabled(running);
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn4, BitBtn3, BitBtn2, BitBtn1})
        w->setEnabled(!running);
}

void TComm::Button1Click() {
    if (!PortOpen || !PortHandle || m_running)
        return;
    setRunningControls(true);
    if (Tag == ctReceive) {
        // The timer starts before the purge, so a silent port still times out after IdleMs.
        Timer1->start(IdleMs);
        // Whatever came before Start is not part of the program.
        PortHandle->readAll();
        PortHandle->clear(QSerialPort::Input);
        m_rx.setCrControl(CrControl->itemIndex());
        // Errors are decoded only when the port marks them; setting this also resets the
        // splitter's mark state.
        m_rx.setMarkedErrors(marksReceiveErrors(FlowControl->itemIndex(), Parity->currentIndex()));
        m_receiving = true;
    } else {
        m_sendFailure.clear();
        // A paused send resumes with the same SendTransfer; only the first Start builds one from
        // the buffer.
        if (!m_send) {
            // Whatever an earlier window left unsent is not part of this program.
            // (On a later Start the bytes in flight are this program's own: kept.)
            PortHandle->clear(QSerialPort::Output);
            SendFraming f;
            f.flow = FlowControl->itemIndex();
            f.leadZero = LeadZero->isChecked();
            f.trailZero = TrailZero->isChecked();
            m_send = std::make_unique<SendTransfer>(bufferLines(), f);
            // Nothing has left the view yet, so the count of lines removed from it starts at zero.
            m_shownTaken = 0;
        }
        m_send->resume();
        pumpSend();
    }
}

void TComm::StopClick() {
    // In receive mode Done finishes a running reception; otherwise the shown settings are
    // reapplied.
    if (Tag == ctReceive) {
        if (m_receiving)
            finishReception(QString());
        else
            ApplyPortSettings();
    } else if (m_send) {
        // The pause takes effect at the next line boundary; bytes already queued in the port still
        // go out.
        m_send->pause();
    }
    setRunningControls(false);
}

// ---- Send ------------------------------------------------------------------------

void TComm::pumpSend() {
    if (!m_send || !PortHandle)
        return;
    const qint64 window = sendWindow(PortHandle->baudRate());
    QByteArray chunk;
    // Each fill may add up to the window plus one line, so the queue can briefly hold more than
    // the window.
    while (PortHandle->bytesToWrite() < window) {
        chunk.clear();
        if (!m_send->fill(chunk, window))
            break;
        // A short or failed write stops the send and rewinds it to the unwritten lines.
        if (PortHandle->write(chunk) != chunk.size()) {
            sendFailed();
            return;
        }
    }
    // Lines leave the view as soon as they are handed out, before the port confirms them.
    syncSentLines();
    // Covers confirmations that arrived before the last bytes were handed out.
    if (m_send->allHandedOut() && m_send->allConfirmed())
        checkSendDrained();
}

void TComm::syncSentLines() {
    const int taken = m_send->linesTaken();
    // Only the lines handed out since the last sync are dropped, as a difference of the two
    // counts.
    CommFile->dropFront(taken - m_shownTaken);
    m_shownTaken = taken;
}

void TComm::onBytesWritten(qint64 count) {
    if (!m_send)
        return;
    // Confirmed bytes release line offsets; while bytes remain and the send is not paused, each
    // confirmation refills the queue.
    m_send->confirmWritten(count);
    if (m_send->allHandedOut()) {
        if (m_send->allConfirmed())
            checkSendDrained();
    } else if (!m_send->paused()) {
        pumpSend();
    }
}

void TComm::checkSendDrained() {
    if (!m_send || !PortHandle || m_sendCompleted)
        return;
    // The program is out when the driver has passed on its last byte too.
    if (pendingOutput(*PortHandle) > 0) {
        // Checks again every 20 ms until the driver is empty.
        m_drainTimer->start();
        return;
    }
    // The flag keeps the timer and a late bytesWritten from completing the send twice.
    m_sendCompleted = true;
    // StopClick clears m_running, which reject and closeEvent check; done then runs FormClose and
    // closes.
    StopClick();
    // Everything was sent, so the buffer is emptied.
    CommFile->setLines({});
    done(QDialog::Accepted);
}

void TComm::sendFailed() {
    // Only during a running send; a second report for the same failure does nothing, since the
    // first already unlocked the controls.
    if (!m_running)
        return;
    setRunningControls(false);
    setStatus(1, QStringLiteral(">ERROR<"));
    if (PortHandle) {
        m_sendFailure = QStringLiteral(">ERROR<: ") + QDir::toNativeSeparators(systemLocation(*PortHandle)) +
                        QStringLiteral(": ") + PortHandle->errorString();
        m_panels[1]->setToolTip(m_sendFailure);
    }
    m_drainTimer->stop();
    // Drop what the port still holds: those lines go back into the buffer.
    if (PortHandle) {
        // Signals are blocked so that clearing the output and the error does not re-enter
        // onBytesWritten or onPortError.
        const QSignalBlocker quiet(PortHandle.data());
        PortHandle->clear(QSerialPort::Output);
        PortHandle->clearError();
    }
    if (m_send) {
        // The view gets the lines not wholly written; the transfer stays paused, so the next Start
        // resumes there without the opening bytes.
        CommFile->setLines(m_send->rewindToUnwritten());
        // The sync base follows the rewound line index, so later drops count from here.
        m_shownTaken = m_send->linesTaken();
    }
}

// ---- Receive ---------------------------------------------------------------------

void TComm::onReadyRead() {
    if (!PortHandle)
        return;
    // The data is read even outside a reception, so it does not pile up in the port.
    const QByteArray data = PortHandle->readAll();
    if (!m_receiving)
        return;  // purged by the next Start anyway
    QStringList lines;
    // Only finished lines are shown; a partial line waits in m_rx until its end arrives or the
    // reception finishes.
    m_rx.feed(data, lines);
    CommFile->append(lines);
    Timer1->start(IdleMs);
}

void TComm::finishReception(const QString& why) {
    if (!m_receiving)
        return;
    // What the port still holds belongs to this reception.
    if (PortHandle) {
        // Up to 16 zero-timeout waits pull in data the driver already holds, without blocking.
        for (int i = 0; i < 16 && PortHandle->waitForReadyRead(0); ++i) {
        }
        const QByteArray rest = PortHandle->readAll();
        QStringList lines;
        m_rx.feed(rest, lines);
        CommFile->append(lines);
    }
    Timer1->stop();
    // The unfinished line, possibly empty, is passed on as the last line.
    CommFile->append({m_rx.takeRest()});
    m_receiving = false;
    // Newly received text counts as unsaved.
    BufferSaved = false;
    if (!why.isEmpty())
        setStatus(2, why);
    if (PortHandle) {
        PortHandle->clearError();
        // After a reception the error state is cleared and the shown settings are applied again.
        ApplyPortSettings();
    }
    setRunningControls(false);
}

void TComm::onPortError(int error) {
    // The flag stops recursion when handling one error raises another error signal; the scope
    // guard clears it on every exit.
    if (m_inPortError)
        return;
    m_inPortError = true;
    const auto done = qScopeGuard([this] { m_inPortError = false; });
    switch (error) {
    case QSerialPort::ReadError:
        if (m_receiving) {
            setStatus(2, QStringLiteral(">Error Reading<"));
            finishReception(QString());
        }
        break;
    case QSerialPort::WriteError:
        if (m_running && Tag == ctSend)
            sendFailed();
        break;
    case QSerialPort::ResourceError: {
        // The device went away (unplugged adapter, closed far end).
        if (m_receiving) {
            setStatus(2, QStringLiteral(">Error Reading<"));
            finishReception(QString());
        } else if (m_running && Tag == ctSend) {
            sendFailed();
        }
        // Device and reason are read before detaching, since PortHandle is null afterwards.
        const QString device = PortHandle ? systemLocation(*PortHandle) : QString();
        const QString reason = PortHandle ? PortHandle->errorString() : QString();
        detachPort();
        // Closing from inside the port's own signal is not safe: later.
        QTimer::singleShot(0, [] { closeSharedPort(); });
        // Start is disabled and the reason shown until a port is opened again.
        showNoPort(device, reason);
        break;
    }
    default:
        break;
    }
}

// ---- Buffer commands -------------------------------------------------------------

void TComm::BitBtn1Click() {
    if (Tag == ctReceive) {
        // The editor gets the buffer text; a saved buffer also takes the saved file's name and is
        // marked unmodified.
        ProgramEditor* ed = toolHost().newEditor(memoText(bufferLines()), !BufferSaved);
        if (ed) {
            ed->setCaretPos(0);
            if (BufferSaved) {
                ed->setModified(false);
                ed->setFileName(SavedFileName);
            }
        }
    }
    // The dialog closes whether or not an editor was made.
    done(QDialog::Accepted);
}

void TComm::BitBtn3Click() {
    SaveFileRequest req;
    req.dir = SaveFolder;
    req.fileName = QStringLiteral("O1000.prg");
    req.filter = QStringLiteral(
        "CNC Programs(*.prg)|*.prg|Vastrel main (*.min)|*.min|Vastrel Sub (*.sub)|*.sub|Rtf File(*.rtf)|*.rtf|"
        "Text file (*.txt)|*.txt|All files (*.*)|*.*");
    req.defaultSuffix = QStringLiteral("prg");
    const QString path = dialogs().saveFile(this, req);
    if (path.isEmpty())
        return;
    QByteArray text;
    // Each line gets CR LF, the last one too, so the saved file matches what is sent.
    for (const QString& line : bufferLines()) {
        text += line.toLatin1();
        text += "\r\n";
    }
    QString reason;
    if (!writeFileSafely(path, text, &reason))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
    // Named only once the file is really written.
    SavedFileName = path;
    BufferSaved = true;
    // The next save dialog starts in the folder just used.
    SaveFolder = pathFolder(path);
}

void TComm::BitBtn4Click() {
    CommFile->setLines({});
    BufferSaved = false;
}

void TComm::BitBtn2Click() {
    close();
}

// ---- Closing ---------------------------------------------------------------------

void TComm::keyPressEvent(QKeyEvent* e) {
    if (isHelpKey(e)) {
        toolHost().showHelp(HelpContext);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TComm::reject() {
    // Escape and other rejects are ignored while a transfer runs.
    if (m_running)
        return;
    QDialog::reject();
}

void TComm::closeEvent(QCloseEvent* e) {
    if (m_running) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
    // FormClose runs only when the close was accepted.
    if (e->isAccepted())
        FormClose();
}

void TComm::done(int result) {
    // FormClose runs before QDialog::done, so the port is detached and the main window enabled
    // before the dialog finishes.
    FormClose();
    QDialog::done(result);
}

void TComm::FormClose() {
    // Runs once, whichever of the destructor, done or closeEvent comes first.
    if (m_closed)
        return;
    m_closed = true;
    Timer1->stop();
    m_drainTimer->stop();
    m_receiving = false;
    // A send is paused, not dropped; it is not resumed here.
    if (m_send)
        m_send->pause();
    // Only the signals are cut; the shared port stays open.
    detachPort();
    toolHost().setMainWindowEnabled(true);
}
