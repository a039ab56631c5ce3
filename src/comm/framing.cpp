/*
 * Turns program lines into the framed byte stream sent to the machine control, and received bytes
 * back into lines. SendTransfer hands the stream out in chunks of whole lines and records the
 * stream offset where each line ends. It matches those offsets against the byte counts the port
 * confirms, so a failed write can rewind to the first line not wholly written. LineSplitter keeps
 * the partial line and a small mark state between feeds, so input may arrive split into any
 * pieces.
 */
#include "comm/framing.h"

namespace korv::comm {

namespace {
// Length of each optional NUL run, one before the lines and one after them.
constexpr int kZeroCount = 5;
}

// Any flow other than the two software modes gives 0, which openingBytes and closingBytes treat as
// no character at all.
char startChar(int flow) {
    return flow == kFlowXonXoff ? char(17) : flow == kFlowDc2Dc4 ? char(18) : char(0);
}

char stopChar(int flow) {
    return flow == kFlowXonXoff ? char(19) : flow == kFlowDc2Dc4 ? char(20) : char(0);
}

QByteArray openingBytes(const SendFraming& f) {
    QByteArray out;
    // A zero start character means the mode has none, so nothing is appended for it.
    if (const char c = startChar(f.flow))
        out.append(c);
    if (f.leadZero)
        out.append(kZeroCount, kNul);
    return out;
}

QByteArray closingBytes(const SendFraming& f) {
    QByteArray out;
    if (f.trailZero)
        out.append(kZeroCount, kNul);
    // The stop character comes last, mirroring the order of openingBytes.
    if (const char c = stopChar(f.flow))
        out.append(c);
    return out;
}

void appendLine(QByteArray& out, const QString& line) {
    // The line is cut by characters before the Latin-1 conversion, so each sent line is at most
    // 511 bytes plus CR LF, 513 in all.
    out.append(QStringView(line).left(kMaxSendLine).toLatin1());
    out.append(kCr);
    out.append(kLf);
}

int sendLineCount(const QStringList& lines) {
    qsizetype n = lines.size();
    // Example: {"G0", "M30", ""} sends 2 lines; {""} gives n = 0, which is raised to 1, so an
    // empty buffer still sends one CR LF.
    if (n > 0 && lines.last().isEmpty())
        --n;
    return n < 1 ? 1 : int(n);
}

QByteArray frameProgram(const QStringList& lines, const SendFraming& f) {
    SendTransfer t(lines, f);
    QByteArray out;
    // Nothing pauses this transfer, so fill returns false only once the closing bytes are out; the
    // 1 MiB limit just sets the chunk size.
    while (t.fill(out, 1 << 20)) {
    }
    return out;
}

// ---- SendTransfer ----------------------------------------------------------------

SendTransfer::SendTransfer(QStringList lines, const SendFraming& framing)
    : m_lines(std::move(lines)), m_framing(framing), m_count(sendLineCount(m_lines)) {
    // The one line of an empty buffer is an empty line.
    while (m_lines.size() < m_count)
        m_lines.append(QString());
}

bool SendTransfer::fill(QByteArray& out, qsizetype maxBytes) {
    // Offsets are measured from start, so bytes the caller already had in out do not count;
    // m_handedOut adds what earlier calls gave out.
    const qsizetype start = out.size();
    if (m_stage == Stage::Opening) {
        out.append(openingBytes(m_framing));
        m_stage = Stage::Lines;
    }
    bool oneLine = false;
    while (m_stage == Stage::Lines && !m_paused && m_next < m_count) {
        // The limit is not checked before the first line, so each call makes progress even when
        // maxBytes is smaller than one line.
        if (oneLine && out.size() - start >= maxBytes)
            break;
        oneLine = true;
        appendLine(out, m_lines.at(m_next));
        m_lineEnds.emplace_back(m_handedOut + (out.size() - start), m_next);
        ++m_next;
    }
    // The closing bytes follow only when the last line is out and the transfer is not paused; a
    // pause after the last line holds them back until resume.
    if (m_stage == Stage::Lines && m_next >= m_count && !m_paused) {
        out.append(closingBytes(m_framing));
        m_stage = Stage::Finished;
    }
    m_handedOut += out.size() - start;
    return out.size() > start;
}

void SendTransfer::confirmWritten(qint64 count) {
    // Example: with line ends at 8 and 15 and 10 bytes confirmed, the line ending at 8 is released
    // and the one ending at 15 stays as not wholly written.
    m_confirmed += count;
    while (!m_lineEnds.empty() && m_lineEnds.front().first <= m_confirmed)
        m_lineEnds.pop_front();
}

QStringList SendTransfer::rewindToUnwritten() {
    // The first unconfirmed line is where sending restarts; a Finished transfer goes back to
    // Lines, so the closing bytes are appended again after the lines.
    if (!m_lineEnds.empty()) {
        m_next = m_lineEnds.front().second;
        if (m_stage == Stage::Finished)
            m_stage = Stage::Lines;
    } else if (m_stage == Stage::Finished && m_confirmed < m_handedOut) {
        // Only closing bytes were lost: nothing of the program is missing, but the
        // send is not complete either.
        m_stage = Stage::Lines;
    }
    m_lineEnds.clear();
    // Bytes handed out but not confirmed count as lost, so new offsets continue from the confirmed
    // total; the pause means a resume is needed.
    m_handedOut = m_confirmed;
    m_paused = true;
    return remaining();
}

// ---- LineSplitter ----------------------------------------------------------------

bool marksReceiveErrors(int flow, int parity) {
    return (flow == kFlowXonXoff || flow == kFlowDc2Dc4) && parity != 0;
}

void LineSplitter::take(char c, QStringList& out) {
    // NUL bytes are dropped everywhere, also inside a line.
    if (c == kNul)
        return;
    // With kCrNone both CR and LF end a line, so "A\r\n" gives "A" and then an empty line;
    // kCrStripCr drops CR and ends at LF, kCrStripLf the reverse.
    const bool ends = (c == kLf && m_cr != kCrStripLf) || (c == kCr && m_cr != kCrStripCr);
    if (ends) {
        out.append(QString::fromLatin1(m_line));
        m_line.clear();
    } else if (c != kLf && c != kCr) {
        m_line.append(c);
    }
}

void LineSplitter::feed(const char* data, qsizetype size, QStringList& out) {
    if (!m_marked) {
        for (qsizetype i = 0; i < size; ++i)
            take(data[i], out);
        return;
    }
    // m_mark carries over between feeds, so a mark sequence split across two reads is still
    // decoded.
    constexpr char kMark = char(0xFF);
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        switch (m_mark) {
        case 0:
            if (c == kMark)
                m_mark = 1;
            else
                take(c, out);
            break;
        case 1:  // after 0xFF
            if (c == kMark) {
                m_mark = 0;
                // An escaped 0xFF is kept as an ordinary data byte.
                take(kMark, out);
            } else if (c == kNul) {
                m_mark = 2;
            } else {
                // Not a mark (the port never sends this): both bytes are data.
                m_mark = 0;
                take(kMark, out);
                take(c, out);
            }
            break;
        default:  // after 0xFF 0x00: the byte with an error, or 0x00 for a break
            m_mark = 0;
            // A break (third byte 0x00) adds nothing; any other third byte becomes kErrorChar
            // whatever its value.
            if (c != kNul)
                take(kErrorChar, out);
            break;
        }
    }
}

QString LineSplitter::takeRest() {
    // The mark state is reset with the line, so a sequence cut off at the end of one reception
    // does not carry into the next.
    m_mark = 0;
    QString s = QString::fromLatin1(m_line);
    m_line.clear();
    return s;
}

}  // namespace korv::comm
