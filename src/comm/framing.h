#pragma once
// What goes over the serial line between the editor and the machine control.
//
// Sending: [DC1|DC2] [5 x NUL] line CR LF ... line CR LF [5 x NUL] [DC3|DC4], each
// bracketed part by its setting, every line cut to its first 511 characters.
// Receiving: NUL bytes are dropped and lines end at CR or LF as the CR/LF setting
// says. Characters are bytes (Latin-1) both ways.
//
//     SendTransfer t(lines, {kFlowXonXoff, true, true});
//     QByteArray chunk;
//     while (t.fill(chunk, 4096)) port.write(chunk), chunk.clear();
//
//     LineSplitter rx(kCrNone);
//     rx.feed(bytes, received);          // received gets the finished lines
//     received << rx.takeRest();         // at the end of a reception
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>

namespace korv::comm {

// Item indexes of the "Flow  Control" choice.
enum Flow { kFlowNone = 0, kFlowHardware = 1, kFlowXonXoff = 2, kFlowDc2Dc4 = 3 };
// Item indexes of the "CR && LF Control" choice.
enum CrLf { kCrNone = 0, kCrStripCr = 1, kCrStripLf = 2 };

inline constexpr int kMaxSendLine = 511;
inline constexpr char kNul = 0, kCr = 13, kLf = 10;

// The start (XON) and stop (XOFF) characters of a software flow control: DC1/DC3
// for Xon/Xoff, DC2/DC4 for the DC2/DC4 mode; 0 for the other modes.
char startChar(int flow);
char stopChar(int flow);

struct SendFraming {
    int flow = kFlowNone;
    bool leadZero = false;   // five NUL bytes after the start character
    bool trailZero = false;  // five NUL bytes before the stop character
};

QByteArray openingBytes(const SendFraming& f);
QByteArray closingBytes(const SendFraming& f);
// Appends one line as sent: its first 511 characters, then CR LF.
void appendLine(QByteArray& out, const QString& line);
// How many lines of a buffer are sent: a last line that is empty does not count,
// and at least one line is sent (an empty buffer sends CR LF alone).
int sendLineCount(const QStringList& lines);
// The whole byte stream of a program.
QByteArray frameProgram(const QStringList& lines, const SendFraming& f);

// One send, handed to the port in chunks that end at a line boundary. A pause
// takes effect after the line in progress; resuming goes on with the next line,
// without the opening bytes again. The bytes the port confirms as written are
// counted so that the lines not yet (wholly) written can be handed back when a
// write fails.
class SendTransfer {
public:
    SendTransfer(QStringList lines, const SendFraming& framing);

    // Appends up to about maxBytes (at least one line) to out; false when there
    // is nothing to add (finished or paused).
    bool fill(QByteArray& out, qsizetype maxBytes);

    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool paused() const { return m_paused; }
    // Every byte has been handed out.
    bool allHandedOut() const { return m_stage == Stage::Finished; }

    // Lines handed out so far (gone from the buffer the user sees).
    int linesTaken() const { return m_next; }
    // The lines still to hand out.
    QStringList remaining() const { return m_lines.mid(m_next); }

    // The port wrote count more bytes.
    void confirmWritten(qint64 count);
    qint64 bytesHandedOut() const { return m_handedOut; }
    qint64 bytesConfirmed() const { return m_confirmed; }
    bool allConfirmed() const { return allHandedOut() && m_confirmed >= m_handedOut; }
    // The lines whose bytes were not all written (the buffer to keep after a
    // failed write); rewinds the transfer to the first of them, paused.
    QStringList rewindToUnwritten();

private:
    enum class Stage { Opening, Lines, Closing, Finished };
    QStringList m_lines;
    SendFraming m_framing;
    int m_count;        // lines to send
    int m_next = 0;     // next line to hand out
    Stage m_stage = Stage::Opening;
    bool m_paused = false;
    qint64 m_handedOut = 0;
    qint64 m_confirmed = 0;
    // Offset just past each handed-out line not yet confirmed, with its index.
    std::deque<std::pair<qint64, int>> m_lineEnds;
};

// Bytes received with a parity error are replaced by this character ("?") in the
// software flow modes when a parity is set.
inline constexpr char kErrorChar = 63;
// The port marks bytes received with an error (and the reader replaces them by
// kErrorChar): the software flow modes with a parity other than "None".
bool marksReceiveErrors(int flow, int parity);

// Receive: bytes to lines by the CR/LF setting. Lines of any length are kept
// whole.
//
// With marked errors the bytes come as the line discipline marks them (termios
// PARMRK): 0xFF 0xFF is a 0xFF byte, 0xFF 0x00 c is the byte c received with a
// parity or framing error (it becomes kErrorChar, whatever c is), and 0xFF 0x00
// 0x00 a break (dropped, like a NUL byte). A sequence may be split across feeds.
class LineSplitter {
public:
    explicit LineSplitter(int crControl = kCrNone, bool markedErrors = false)
        : m_cr(crControl), m_marked(markedErrors) {}
    void setCrControl(int crControl) { m_cr = crControl; }
    void setMarkedErrors(bool marked) {
        m_marked = marked;
        m_mark = 0;
    }
    // Appends the lines that data completes to out.
    void feed(const char* data, qsizetype size, QStringList& out);
    void feed(const QByteArray& data, QStringList& out) { feed(data.constData(), data.size(), out); }
    // The line collected so far (possibly empty); the splitter starts empty again.
    QString takeRest();
    bool hasPartialLine() const { return !m_line.isEmpty(); }

private:
    void take(char c, QStringList& out);
    int m_cr;
    bool m_marked;
    int m_mark = 0;  // bytes of a mark sequence seen (0xFF, then 0x00)
    QByteArray m_line;
};

}  // namespace korv::comm
