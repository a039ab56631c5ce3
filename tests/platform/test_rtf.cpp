// Our RTF reader and writer.
#include "core/errors.h"
#include "platform/rtf.h"
#include "support/qtprint.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QStringList blocks(const QTextDocument& d) {
    QStringList r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        r << b.text();
    return r;
}

// The format of the character at a document position (the one after it).
QTextCharFormat formatAt(const QTextDocument& d, int pos) {
    QTextCursor c(const_cast<QTextDocument*>(&d));
    c.setPosition(pos + 1);
    return c.charFormat();
}

}  // namespace

TEST(Rtf, WrittenDocumentsReadBackWithTextAndFormatting) {
    QTextDocument src;
    src.setDefaultFont(QFont("DejaVu Sans Mono", 10));
    QTextCursor c(&src);
    c.insertText(QString::fromUtf16(u"G0 X1 {a\\b}\tT\u00E9st \u20AC \u03A9"));
    QTextCharFormat red;
    red.setForeground(QColor(200, 10, 20));
    red.setFontWeight(QFont::Bold);
    red.setFontPointSize(14);
    c.insertText("\nRED", red);
    QTextCharFormat styled;
    styled.setFontFamilies({"Serif"});
    styled.setFontItalic(true);
    styled.setFontUnderline(true);
    styled.setFontStrikeOut(true);
    c.insertText(" it", styled);
    c.insertText("\n\nM30\n", QTextCharFormat());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCursor(src.findBlockByNumber(1)).setBlockFormat(centred);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    QTextCursor(src.findBlockByNumber(3)).setBlockFormat(right);

    const QByteArray rtf = korv::rtf::write(&src, Qt::black);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    QTextDocument back;
    korv::rtf::read(rtf, &back);
    EXPECT_EQ(blocks(back), blocks(src));
    EXPECT_EQ(blocks(back), (QStringList{QString::fromUtf16(u"G0 X1 {a\\b}\tT\u00E9st \u20AC \u03A9"), "RED it", "", "M30", ""}));

    const int redPos = back.findBlockByNumber(1).position();
    const QTextCharFormat r = formatAt(back, redPos);
    EXPECT_EQ(r.foreground().color(), QColor(200, 10, 20));
    EXPECT_EQ(r.fontWeight(), QFont::Bold);
    EXPECT_EQ(r.fontPointSize(), 14);
    EXPECT_FALSE(r.fontItalic());
    const QTextCharFormat s = formatAt(back, redPos + 4);
    EXPECT_EQ(s.fontFamilies().toStringList().value(0), "Serif");
    EXPECT_TRUE(s.fontItalic());
    EXPECT_TRUE(s.fontUnderline());
    EXPECT_TRUE(s.fontStrikeOut());
    EXPECT_NE(s.fontWeight(), QFont::Bold);
    EXPECT_EQ(back.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(back.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(back.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(Rtf, WordProcessorOutputOpensWithItsTextAndFormatting) {
    // What common word processors write: style sheet, info, generator, panose,
    // list text, fields, \uN with stand-ins, code-page escapes, soft line breaks.
    const QByteArray rtf =
        "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033"
        "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f1\\fmodern\\fcharset0\\fprq1 Courier New{\\*\\falt Courier};}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
        "{\\stylesheet{\\ql \\f0\\fs24 Normal;}{\\*\\cs10 Default Paragraph Font;}}\r\n"
        "{\\*\\generator Writer 6.4;}{\\info{\\title Part}{\\author Someone}}\r\n"
        "\\viewkind4\\pard\\plain \\ql\\f1\\fs20 %\\par\r\n"
        "{\\listtext 1.\\tab}O1000 {\\b BOLD}\\~X\\'e9\\u8364\\'80 done\\line N10\\par\r\n"
        "\\pard\\qc{\\cf2\\i centred}\\par\r\n"
        "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par\r\n"
        "{\\*\\unknowndest skipped text}{\\pict\\wmetafile8\\bin4 }}{{}M30\\par\r\n"
        "}\r\n\0";
    QTextDocument d;
    korv::rtf::read(rtf, &d);
    // The last paragraph mark ends the last line, as a plain file's last line break does.
    EXPECT_EQ(blocks(d), (QStringList{"%", QString::fromUtf16(u"O1000 BOLD\u00A0X\u00E9\u20AC done"), "N10", "centred", "link", "M30", ""}));
    const int p1 = d.findBlockByNumber(1).position();
    EXPECT_EQ(formatAt(d, p1).fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_EQ(formatAt(d, p1).fontPointSize(), 10);
    EXPECT_EQ(formatAt(d, p1 + 6).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(d, p1 + 11).fontWeight(), QFont::Bold);
    const QTextBlock centred = d.findBlockByNumber(3);
    EXPECT_EQ(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(formatAt(d, centred.position()).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatAt(d, centred.position()).fontItalic());
}

TEST(Rtf, BrokenDataGivesAClearMessageAndAnEmptyDocument) {
    QByteArray deep = "{\\rtf1 ";
    for (int i = 0; i < 1000; ++i)
        deep += '{';
    const struct {
        QByteArray data;
        const char* why;
    } cases[] = {
        {"{\\rtf1 G0 X1\\par G1", "it ends inside an open group"},
        {"{\\rtf1 {\\b G0 X1\\par}", "it ends inside an open group"},
        {"{\\rtf1 G0\\'zz}", "a \\' escape has no valid hexadecimal code"},
        {"{\\rtf1 G0\\'4", "a \\' escape is cut short"},
        {"{\\rtf1 G0\\", "it ends in the middle of a control word"},
        {deep, "its groups are nested too deeply"},
    };
    for (const auto& c : cases) {
        QTextDocument d;
        try {
            korv::rtf::read(c.data, &d);
            ADD_FAILURE() << c.why;
        } catch (const korv::FileError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The file is not readable RTF: %1.").arg(c.why));
        }
        EXPECT_TRUE(d.isEmpty()) << c.why;
    }
}

// A program coloured word by word and saved as one long paragraph: reading it
// must not lay out the paragraph again after every run (that took minutes), and
// the document must take edits normally afterwards, also after a failed read.
TEST(Rtf, LongParagraphOfManyRunsReadsQuicklyAndLeavesTheDocumentEditable) {
    QByteArray data = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i)
        data += (i & 1) ? "\\b X1" : "\\b0 Y2";
    data += "}";
    QTextDocument d;
    QElapsedTimer t;
    t.start();
    korv::rtf::read(data, &d);
    EXPECT_LT(t.elapsed(), 30000);  // about a second; the old way took many minutes
    EXPECT_EQ(d.characterCount(), 200001);
    EXPECT_EQ(formatAt(d, 0).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt(d, 199998).fontWeight(), QFont::Bold);

    QTextDocument broken;
    EXPECT_THROW(korv::rtf::read("{\\rtf1 {\\b G0 X1", &broken), korv::FileError);
    for (QTextDocument* doc : {&d, &broken}) {
        doc->documentLayout();  // as a view would give it; changes are signalled then
        int changes = 0;
        const auto conn =
            QObject::connect(doc, &QTextDocument::contentsChange, [&](int, int, int) { ++changes; });
        QTextCursor(doc).insertText(QStringLiteral("N1"));
        QObject::disconnect(conn);
        EXPECT_EQ(changes, 1);
    }
}

// A font table of many thousands of entries, each used by a run, reads in a short
// time; the text is all there and the early fonts are kept.
TEST(Rtf, AHugeFontTableReadsQuickly) {
    QByteArray data = "{\\rtf1 {\\fonttbl";
    for (int i = 0; i < 50000; ++i)
        data += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
    data += "}";
    for (int i = 0; i < 50000; ++i)
        data += "\\f" + QByteArray::number(i) + " x";
    data += "}";
    QTextDocument d;
    QElapsedTimer t;
    t.start();
    korv::rtf::read(data, &d);
    EXPECT_LT(t.elapsed(), 15000);  // under a second; without the limit, about a minute
    EXPECT_EQ(d.characterCount(), 50001);
    EXPECT_EQ(formatAt(d, 7).fontFamilies().toStringList(), QStringList{"Font7"});
}
