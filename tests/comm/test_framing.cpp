// The bytes of a send and the lines of a reception, by table.
#include "comm/framing.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace korv::comm;

namespace {

// Builds bytes from integer codes, one char each, so the tables can spell control bytes and values
// above 127, such as 0xB0 or 0xFF, by number instead of as escaped literals.
QByteArray bytes(std::initializer_list<int> codes) {
    QByteArray b;
    for (int c : codes)
        b.append(char(c));
    return b;
}

// Built from a count rather than from a literal, because a literal would end at its first NUL;
// these five NULs are the run each case expects wherever lead or trail zeros are set.
const QByteArray kZeros(5, '\0');

}  // namespace

// The second and third SendFraming fields are lead and trail zeros, as the "lead only" and "trail
// only" cases show. The first case traced: 18, five NULs, G0X1, CR, LF, five NULs, 20, which is 18
// bytes in all.
TEST(SendFraming, ProgramBytesBySetting) {
    struct Case {
        const char* name;
        QStringList lines;
        SendFraming f;
        QByteArray expected;
    };
    const QByteArray g0x1("G0X1");
    const Case cases[] = {
        {"DC2/DC4 with zeros", {"G0X1"}, {kFlowDc2Dc4, true, true},
         bytes({18}) + kZeros + g0x1 + bytes({13, 10}) + kZeros + bytes({20})},
        {"Xon/Xoff, no zeros", {"G0X1"}, {kFlowXonXoff, false, false}, bytes({17}) + g0x1 + bytes({13, 10, 19})},
        {"none", {"G0X1"}, {kFlowNone, false, false}, "G0X1\r\n"},
        {"hardware, lead only", {"G0X1"}, {kFlowHardware, true, false}, kZeros + "G0X1\r\n"},
        {"trail only", {"G0X1"}, {kFlowNone, false, true}, "G0X1\r\n" + kZeros},
        {"empty buffer", {}, {kFlowNone, false, false}, "\r\n"},
        {"empty buffer, DC2/DC4", {}, {kFlowDc2Dc4, true, true},
         bytes({18}) + kZeros + bytes({13, 10}) + kZeros + bytes({20})},
        {"one empty line", {""}, {kFlowNone, false, false}, "\r\n"},
        {"last empty line not sent", {"A", "B", ""}, {kFlowNone, false, false}, "A\r\nB\r\n"},
        {"inner empty lines sent", {"A", "", "B"}, {kFlowNone, false, false}, "A\r\n\r\nB\r\n"},
        {"600 characters cut to 511", {QString(600, 'X')}, {kFlowNone, false, false},
         QByteArray(511, 'X') + "\r\n"},
        {"511 characters kept", {QString(511, 'Y')}, {kFlowNone, false, false}, QByteArray(511, 'Y') + "\r\n"},
        {"control characters and Latin-1 pass", {QString::fromLatin1("%\x01\xB0")}, {kFlowNone, false, false},
         bytes({'%', 1, 0xB0, 13, 10})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frameProgram(c.lines, c.f), c.expected);
    }
}

TEST(SendTransfer, ChunksEndAtLinesAndTheBufferShrinksInOrder) {
    const QStringList lines{"N1", "N2", "N3", "N4"};
    SendTransfer t(lines, {kFlowXonXoff, false, false});
    QByteArray all, chunk;
    QList<int> taken;
    // fill appends to the buffer it is given, so the chunk is cleared after each round; otherwise
    // all would count bytes twice. With Xon/Xoff the first chunk also carries DC1, so the joined
    // chunks must match frameProgram byte for byte.
    while (t.fill(chunk, 1)) {
        all += chunk;
        taken << t.linesTaken();
        EXPECT_EQ(t.remaining(), lines.mid(t.linesTaken()));
        chunk.clear();
    }
    EXPECT_EQ(all, frameProgram(lines, {kFlowXonXoff, false, false}));
    EXPECT_EQ(taken, (QList<int>{1, 2, 3, 4}));  // one line per chunk, the last with XOFF
    EXPECT_TRUE(t.allHandedOut());
}

TEST(SendTransfer, PauseAfterTheLineInProgressThenResumeWithoutOpeningAgain) {
    SendTransfer t({"A", "B", "C"}, {kFlowDc2Dc4, true, true});
    QByteArray out;
    // The first fill hands out the opening DC2, the lead zeros and line A. While paused, a fill of
    // up to 100 bytes returns false and adds nothing.
    ASSERT_TRUE(t.fill(out, 1));
    t.pause();
    EXPECT_FALSE(t.fill(out, 100));
    EXPECT_EQ(out, bytes({18}) + kZeros + "A\r\n");
    EXPECT_EQ(t.remaining(), (QStringList{"B", "C"}));
    t.resume();
    QByteArray rest;
    while (t.fill(rest, 100)) {
    }
    // After resume the rest starts at B, with no second DC2 and no second lead zeros, and it ends
    // with the trail zeros and DC4.
    EXPECT_EQ(rest, "B\r\nC\r\n" + kZeros + bytes({20}));
}

TEST(SendTransfer, FailedWriteHandsBackTheLinesNotWhollyWritten) {
    SendTransfer t({"AAAA", "BBBB", "CCCC"}, {kFlowXonXoff, false, false});
    QByteArray out;
    while (t.fill(out, 100)) {
    }
    // Three lines of four characters plus CR LF make 18 bytes. With DC1 before them and DC3 after
    // them, that is 20 bytes.
    ASSERT_EQ(out.size(), 1 + 3 * 6 + 1);
    t.confirmWritten(1 + 6 + 2);  // DC1, line A, two bytes of line B
    // Line B was only partly confirmed, so it comes back together with C. The transfer is left
    // paused and must be resumed, and the resend has no DC1 in front.
    EXPECT_EQ(t.rewindToUnwritten(), (QStringList{"BBBB", "CCCC"}));
    EXPECT_TRUE(t.paused());
    t.resume();
    QByteArray again;
    while (t.fill(again, 100)) {
    }
    EXPECT_EQ(again, "BBBB\r\nCCCC\r\n" + bytes({19}));

    // Everything written but the stop character: no line is lost, the send ends
    // with the stop character alone.
    SendTransfer u({"A"}, {kFlowXonXoff, false, false});
    QByteArray o;
    while (u.fill(o, 100)) {
    }
    // o is DC1, A, CR, LF, DC3, which is five bytes. Confirming four leaves only the stop
    // character unwritten, so no line comes back, but allConfirmed stays false until that byte is
    // confirmed.
    u.confirmWritten(o.size() - 1);
    EXPECT_FALSE(u.allConfirmed());
    EXPECT_EQ(u.rewindToUnwritten(), QStringList());
    u.resume();
    QByteArray tail;
    EXPECT_TRUE(u.fill(tail, 100));
    EXPECT_EQ(tail, bytes({19}));
    u.confirmWritten(1);
    EXPECT_TRUE(u.allConfirmed());
}

// Each run ends with takeRest, whose result is the last entry. With kCrNone, "T1\r\nT2\r\n" gives
// T1, an empty line for the LF after the CR, T2, another empty line and an empty rest: five
// entries. The marked inputs use the termios PARMRK form, in which 0xFF 0x00 comes before a byte
// received in error.
TEST(LineSplitter, LinesBySetting) {
    struct Case {
        const char* name;
        int cr;
        QByteArray input;
        QStringList lines;  // the last entry is what the stop adds
        bool marked = false;  // the port marks bytes received with an error
    };
    const Case cases[] = {
        {"none: CR and LF each end a line", kCrNone, "T1\r\nT2\r\n", {"T1", "", "T2", "", ""}},
        {"strip CR", kCrStripCr, "T1\r\nT2\r\n", {"T1", "T2", ""}},
        {"strip LF", kCrStripLf, "T1\r\nT2\r\n", {"T1", "T2", ""}},
        {"strip CR: text without LF waits for the stop", kCrStripCr, "T1\rT2", {"T1T2"}},
        {"strip LF: bare LF is dropped", kCrStripLf, "A\nB\r", {"AB", ""}},
        {"NUL dropped anywhere", kCrNone, QByteArray("\0G\0\0 1\0\r\0", 9), {"G 1", ""}},
        {"control and flow characters are text", kCrStripCr, bytes({17, 'X', 19, 10}), {"\x11X\x13", ""}},
        {"line of 2000 characters kept whole", kCrStripCr, QByteArray(2000, 'Z') + "\n",
         {QString(2000, 'Z'), ""}},
        {"marked: a byte with a parity error becomes ?", kCrStripCr, bytes({'G', 0xFF, 0, 'x', '1', 10}),
         {"G?1", ""}, true},
        {"marked: a line end with a parity error is a ?", kCrStripCr, bytes({'A', 0xFF, 0, 10, 'B', 10}),
         {"A?B", ""}, true},
        {"marked: a doubled 0xFF is one 0xFF", kCrStripCr, bytes({'A', 0xFF, 0xFF, 'B', 10}),
         {QStringLiteral("A\u00FFB"), ""}, true},
        {"marked: a break is dropped", kCrNone, bytes({'A', 0xFF, 0, 0, 'B', 13}), {"AB", ""}, true},
        {"not marked: the same bytes are text", kCrStripCr, bytes({'G', 0xFF, 0, 'x', 10}),
         {QStringLiteral("G\u00FFx"), ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Byte by byte and all at once give the same lines.
        for (bool single : {false, true}) {
            LineSplitter s(c.cr, c.marked);
            QStringList got;
            if (single)
                for (char b : c.input)
                    s.feed(&b, 1, got);
            else
                s.feed(c.input, got);
            got << s.takeRest();
            EXPECT_EQ(got, c.lines);
        }
    }
}
