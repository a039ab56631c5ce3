#include "platform/rtf.h"

#include "core/errors.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

namespace korv::rtf {

namespace {

// Windows code page 1252 at 0x80..0x9F (0 = unassigned, kept as the Latin-1 code).
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

}  // namespace

// Bytes 0x80..0x9F with a non-zero table entry map to that entry's character; every other byte is
// its own Latin-1 code point.
QChar fromCp1252(uchar c) {
    if (c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80])
        return QChar(kCp1252High[c - 0x80]);
    return QChar(c);
}

// Code points below 0x100 are returned as they are, 0x80..0x9F included; higher ones are searched
// for in the table, and -1 means no single byte stands for them.
int toCp1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x100)
        return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return 0x80 + i;
    return -1;
}

namespace {

// Open groups allowed before reading fails, so a deeply nested file cannot grow the stack without
// bound.
constexpr int kMaxDepth = 200;
// Fonts the table may define. Runs in many different fonts make the document
// compare each new format with every earlier one, so a table of thousands of
// fonts took minutes to read; fonts past the limit read as the default font.
constexpr int kMaxFonts = 1000;

// The character formatting that decides when a run must be flushed; the defaulted operator==
// compares every field, so any change starts a new run.
struct CharState {
    int font = -1;     // index into the font table, -1 = the default
    int halfPoints = 0;  // 0 = the default size
    int color = 0;     // index into the colour table, 0 = automatic
    bool bold = false, italic = false, underline = false, strike = false;
    bool operator==(const CharState&) const = default;
};

// Where a group's characters go: the document, nowhere, the font table, the name of one font
// entry, or the colour table.
enum class Dest { Text, Skip, FontTable, ColorTable, FontName };

// One entry per open group; a new group starts as a copy of the one around it, so closing it
// restores the outer formatting.
struct GroupState {
    CharState chr;
    Qt::Alignment align = Qt::AlignLeft;
    int uc = 1;
    Dest dest = Dest::Text;
    int fontEntry = -1;  // the font being defined inside the font table
};

class Reader {
public:
    // The data is held by reference and must outlive the reader; the cursor starts at the
    // beginning of the document.
    Reader(const QByteArray& data, QTextDocument* doc) : m_data(data), m_cursor(doc) {}

    void run() {
        // One edit block for the whole read: the cursor then does not lay out the
        // paragraph again after every run, which made a long paragraph of many
        // small runs take minutes.
        struct EditBlock {
            QTextCursor& c;
            // The destructor also ends the edit block when fail() throws out of run().
            explicit EditBlock(QTextCursor& cur) : c(cur) { c.beginEditBlock(); }
            ~EditBlock() { c.endEditBlock(); }
        } block(m_cursor);
        const int n = int(m_data.size());
        // "{\rtf" checked by the caller; the first group is the document.
        int i = 0;
        // Bytes before the first brace are skipped.
        while (i < n && m_data[i] != '{')
            ++i;
        bool started = false;
        while (i < n) {
            const char c = m_data[i];
            if (c == '{') {
                // The check comes before the push, so at most kMaxDepth groups are ever open.
                if (m_stack.size() >= kMaxDepth)
                    fail(QStringLiteral("its groups are nested too deeply"));
                // The outermost group starts from defaults; every nested group copies the one
                // around it.
                if (!started) {
                    started = true;
                    m_stack.push_back(GroupState{});
                } else {
                    GroupState g = m_stack.back();
                    m_stack.push_back(g);
                }
                m_skipChars = 0;
                ++i;
            } else if (c == '}') {
                // A stray closing brace fails the read instead of being ignored.
                if (m_stack.isEmpty())
                    fail(QStringLiteral("a group is closed that was never opened"));
                endGroup();
                m_skipChars = 0;
                ++i;
                if (m_stack.isEmpty())
                    break;  // the end of the document; anything after it is ignored
            } else if (m_stack.isEmpty()) {
                ++i;  // outside the document group
            } else if (c == '\\') {
                i = control(i + 1);
            } else if (c == '\r' || c == '\n') {
                ++i;
            } else {
                // A plain byte is taken as its own code point, without the code page mapping that
                // \' escapes get.
                text(QChar(uchar(c)));
                ++i;
            }
        }
        if (!m_stack.isEmpty())
            fail(QStringLiteral("it ends inside an open group"));
        // Every paragraph mark and line break is a line break of the program, the
        // last one too, as in a plain file.
        flush();
        // Gives the block the cursor ends in the alignment last recorded at a paragraph mark.
        applyAlignment();
    }

private:
    // Every error leaves through this exception; read() catches it to clear the half-built
    // document.
    [[noreturn]] void fail(const QString& why) {
        throw FileError(QStringLiteral("The file is not readable RTF: %1.").arg(why));
    }

    GroupState& st() { return m_stack.back(); }

    // A font entry whose name was not ended by ';' is completed when its group closes; an entry
    // already finished has an empty name by then and adds nothing.
    void endGroup() {
        const GroupState g = m_stack.back();
        m_stack.pop_back();
        if (g.dest == Dest::FontName && g.fontEntry >= 0)
            finishFontName(g.fontEntry);
        if (g.dest == Dest::FontTable && g.fontEntry >= 0 && !m_stack.isEmpty() &&
            m_stack.back().dest == Dest::FontTable)
            finishFontName(g.fontEntry);
    }

    // A control word or symbol starting after the backslash at i; returns the
    // index after it.
    int control(int i) {
        const int n = int(m_data.size());
        if (i >= n)
            fail(QStringLiteral("it ends in the middle of a control word"));
        const char c = m_data[i];
        // Anything other than a letter after the backslash is a one-character control symbol.
        if (!isalpha(uchar(c))) {
            // Control symbols.
            switch (c) {
            case '\'': {
                // Two hex digits must follow: \'e9 reads 0xE9 and goes through the code page
                // mapping.
                if (i + 2 >= n)
                    fail(QStringLiteral("a \\' escape is cut short"));
                bool ok = false;
                const int v = QByteArray(m_data.constData() + i + 1, 2).toInt(&ok, 16);
                if (!ok)
                    fail(QStringLiteral("a \\' escape has no valid hexadecimal code"));
                text(fromCp1252(uchar(v)));
                return i + 3;
            }
            case '\\':
            case '{':
            case '}':
                text(QChar(uchar(c)));
                return i + 1;
            case '~':
                text(QChar(0xA0));
                return i + 1;
            case '_':
                text(QChar('-'));
                return i + 1;
            case '-':
                return i + 1;  // optional hyphen
            // \* marks the next control word as an optional destination; control() hands the flag
            // to that word and clears it.
            case '*':
                m_starred = true;
                return i + 1;
            // A backslash before a raw line break is a paragraph mark.
            case '\r':
            case '\n':
                paragraph();
                return i + 1;
            case '\t':
                text(QChar('\t'));
                return i + 1;
            default:
                return i + 1;  // an unknown symbol is ignored
            }
        }
        int j = i;
        // A word has at most 32 letters; a longer one is cut there and its remaining letters read
        // as text.
        while (j < n && isalpha(uchar(m_data[j])) && j - i < 32)
            ++j;
        const QByteArray word = m_data.mid(i, j - i);
        bool hasParam = false;
        int param = 0;
        // An optional parameter is a sign or digit plus at most ten more digits, parsed as 64-bit
        // and clamped to int, so \fs99999999999 gives INT_MAX; a lone '-' fails to parse and is
        // dropped.
        if (j < n && (m_data[j] == '-' || isdigit(uchar(m_data[j])))) {
            int k = j + 1;
            while (k < n && isdigit(uchar(m_data[k])) && k - j < 11)
                ++k;
            bool ok = false;
            const qlonglong v = m_data.mid(j, k - j).toLongLong(&ok);
            if (ok) {
                hasParam = true;
                param = int(std::clamp<qlonglong>(v, INT_MIN, INT_MAX));
            }
            j = k;
        }
        // One space after a control word delimits it and belongs to it.
        if (j < n && m_data[j] == ' ')
            ++j;
        // \binN is followed by N raw bytes that may hold braces; they are stepped over but never
        // past the end, and a negative N skips nothing.
        if (word == "bin" && hasParam) {
            // Raw bytes (in pictures and objects, which are skipped): not RTF.
            m_starred = false;
            return int(std::min<qint64>(n, qint64(j) + std::max(0, param)));
        }
        const bool starred = m_starred;
        m_starred = false;
        word_(word, hasParam, param, starred);
        return j;
    }

    void word_(const QByteArray& w, bool hasParam, int p, bool starred) {
        GroupState& g = st();
        // Destinations.
        static const QSet<QByteArray> skipped = {
            "stylesheet", "info",     "pict",      "object",     "header",      "footer",     "headerl",
            "headerr",    "headerf",  "footerl",   "footerr",    "footerf",     "footnote",   "fldinst",
            "listtable",  "listoverridetable",     "rsidtbl",    "generator",   "xmlnstbl",   "themedata",
            "colorschememapping",     "datastore", "latentstyles", "pgdsctbl",  "mmathPr",    "revtbl",
            "filetbl",    "author",   "operator",  "title",      "subject",     "company",    "nonshppict",
            "shp",        "shpinst",  "pntext",    "pntxta",     "pntxtb",      "listtext",   "bkmkstart",
            "bkmkend",    "annotation", "atnid",   "atnauthor",  "comment",     "keywords",   "doccomm",
            "template",   "userprops", "fchars",   "lchars",     "protusertbl", "wgrffmtfilter", "ftnsep",
            "ftnsepc",    "aftnsep",  "aftnsepc",  "panose",     "falt",        "fname",      "defchp",
            "defpap",     "background", "txe",     "sp",         "sn",          "sv"};
        // Inside a skipped group every word is ignored, even one that would open a table.
        if (g.dest == Dest::Skip)
            return;
        if (starred) {
            // An optional destination we do not know, or do not want.
            g.dest = Dest::Skip;
            return;
        }
        // A listed destination is skipped together with every group nested in it, because those
        // groups copy the Skip state.
        if (skipped.contains(w)) {
            g.dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") {
            g.dest = Dest::FontTable;
            return;
        }
        // A new colour table starts empty; an entry is appended at each ';'.
        if (w == "colortbl") {
            g.dest = Dest::ColorTable;
            m_colors.clear();
            m_colorPending = QColor();
            m_colorTouched = false;
            return;
        }
        if (g.dest == Dest::ColorTable) {
            // The first colour word of an entry starts it as black, so an entry with only \red200
            // is (200,0,0); an entry with no colour words stays invalid and means automatic.
            if (!m_colorTouched) {
                m_colorPending = QColor(0, 0, 0);
                m_colorTouched = true;
            }
            if (w == "red")
                m_colorPending.setRed(std::clamp(p, 0, 255));
            else if (w == "green")
                m_colorPending.setGreen(std::clamp(p, 0, 255));
            else if (w == "blue")
                m_colorPending.setBlue(std::clamp(p, 0, 255));
            return;
        }
        if (g.dest == Dest::FontTable || g.dest == Dest::FontName) {
            // \fN opens the entry whose name the following text spells, up to ';' or the end of
            // the group.
            if (w == "f" && hasParam) {
                g.fontEntry = p;
                g.dest = Dest::FontName;
                m_fontName.clear();
            }
            return;
        }
        // Character formatting.
        CharState& c = g.chr;
        // A toggle with no parameter or a non-zero one switches on: \b and \b1 turn bold on, \b0
        // turns it off.
        const bool on = !hasParam || p != 0;
        if (w == "plain") {
            // \plain drops all character formatting but keeps the font set by \deff.
            c = CharState{};
            c.font = m_defaultFont;
        } else if (w == "b")
            c.bold = on;
        else if (w == "i")
            c.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldash" || w == "uldb" || w == "ulth" || w == "ulw" ||
                 w == "ulwave" || w == "uldashd" || w == "uldashdd")
            c.underline = on;
        else if (w == "ulnone")
            c.underline = false;
        else if (w == "strike" || w == "striked")
            c.strike = on;
        else if (w == "f" && hasParam)
            c.font = p;
        else if (w == "fs" && hasParam)
            c.halfPoints = std::clamp(p, 0, 3276);
        else if (w == "cf" && hasParam)
            c.color = std::max(0, p);
        // Paragraph formatting.
        else if (w == "pard")
            g.align = Qt::AlignLeft;
        else if (w == "ql" || w == "qj")
            g.align = Qt::AlignLeft;
        else if (w == "qr")
            g.align = Qt::AlignRight;
        else if (w == "qc")
            g.align = Qt::AlignHCenter;
        // Text.
        else if (w == "par" || w == "line" || w == "row" || w == "page" || w == "sect")
            paragraph();
        else if (w == "tab" || w == "cell")
            text(QChar('\t'));
        else if (w == "u" && hasParam) {
            text(QChar(char16_t(p < 0 ? p + 65536 : p)));
            // The next uc characters are the fallback for readers without Unicode, and text()
            // drops them.
            m_skipChars = g.uc;
        } else if (w == "uc" && hasParam)
            g.uc = std::clamp(p, 0, 10);
        else if (w == "deff" && hasParam) {
            // Fonts later reset by \plain fall back to this one.
            m_defaultFont = p;
            g.chr.font = p;
        } else if (w == "emdash")
            text(QChar(0x2014));
        else if (w == "endash")
            text(QChar(0x2013));
        else if (w == "lquote")
            text(QChar(0x2018));
        else if (w == "rquote")
            text(QChar(0x2019));
        else if (w == "ldblquote")
            text(QChar(0x201C));
        else if (w == "rdblquote")
            text(QChar(0x201D));
        else if (w == "bullet")
            text(QChar(0x2022));
        // Everything else is ignored.
    }

    void text(QChar ch) {
        GroupState& g = st();
        if (m_skipChars > 0) {
            // The stand-in characters after \uN.
            --m_skipChars;
            return;
        }
        switch (g.dest) {
        case Dest::Skip:
        case Dest::FontTable:
            return;
        case Dest::FontName:
            if (ch == QLatin1Char(';'))
                finishFontName(g.fontEntry);
            else
                m_fontName += ch;
            return;
        case Dest::ColorTable:
            // Each ';' closes one colour entry; the leading ';' of a table gives the automatic
            // entry 0.
            if (ch == QLatin1Char(';')) {
                m_colors.append(m_colorTouched ? m_colorPending : QColor());
                m_colorPending = QColor();
                m_colorTouched = false;
            }
            return;
        case Dest::Text:
            break;
        }
        // When the character format changes, the run collected so far is first written with its
        // own format.
        if (!(g.chr == m_runState)) {
            flush();
            m_runState = g.chr;
        }
        m_run += ch;
    }

    // For entry >= 0, the first name given to an entry wins; blank names and entries past
    // kMaxFonts are dropped, and the collected name is cleared in every case.
    void finishFontName(int entry) {
        if (entry < 0)
            return;
        const QString name = m_fontName.trimmed();
        if (!name.isEmpty() && !m_fonts.contains(entry) && m_fonts.size() < kMaxFonts)
            m_fonts.insert(entry, name);
        m_fontName.clear();
    }

    void paragraph() {
        // Marks inside tables or skipped groups make no lines.
        if (st().dest != Dest::Text)
            return;
        m_skipChars = 0;
        // The alignment in force at the paragraph's end is the paragraph's.
        if (st().align != m_blockAlign) {
            flush();
            m_blockAlign = st().align;
            applyAlignment();
        }
        // The line break stays in the run; insertText turns it into a new block that takes the
        // current block's format, and so its alignment.
        m_run += QLatin1Char('\n');
    }

    void applyAlignment() {
        // Works on the block the cursor is in and changes its format only when the alignment
        // differs.
        QTextBlockFormat bf = m_cursor.blockFormat();
        if (bf.alignment() != m_blockAlign) {
            bf.setAlignment(m_blockAlign);
            m_cursor.setBlockFormat(bf);
        }
    }

    // Unset fields leave the format empty so that the document's defaults show through: font -1 or
    // an unknown number, size 0, and colour 0 or an index outside the table. \fs24 gives 12
    // points.
    QTextCharFormat format(const CharState& c) const {
        QTextCharFormat f;
        const auto font = m_fonts.find(c.font);
        if (font != m_fonts.end())
            f.setFontFamilies({*font});
        if (c.halfPoints > 0)
            f.setFontPointSize(c.halfPoints / 2.0);
        if (c.color > 0 && c.color < m_colors.size() && m_colors[c.color].isValid())
            f.setForeground(m_colors[c.color]);
        if (c.bold)
            f.setFontWeight(QFont::Bold);
        if (c.italic)
            f.setFontItalic(true);
        if (c.underline)
            f.setFontUnderline(true);
        if (c.strike)
            f.setFontStrikeOut(true);
        return f;
    }

    void flush() {
        if (m_run.isEmpty())
            return;
        // A run may hold paragraph breaks; new blocks take the current alignment.
        m_cursor.insertText(m_run, format(m_runState));
        m_run.clear();
    }

    const QByteArray& m_data;
    QTextCursor m_cursor;
    QVector<GroupState> m_stack;
    // Font number to family name; the first definition of a number is kept.
    QHash<int, QString> m_fonts;
    QString m_fontName;
    QList<QColor> m_colors;
    QColor m_colorPending;
    // Whether the colour entry being built has any colour word yet.
    bool m_colorTouched = false;
    bool m_starred = false;
    int m_skipChars = 0;
    // The font from \deff, reapplied by \plain.
    int m_defaultFont = -1;
    // The format of m_run, the text still waiting to be inserted.
    CharState m_runState;
    QString m_run;
    // The alignment the cursor's block was last given.
    Qt::Alignment m_blockAlign = Qt::AlignLeft;
};

// ---------------------------------------------------------------------------

QByteArray escapeText(const QString& s) {
    QByteArray out;
    out.reserve(s.size() + 8);
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        // Braces and the backslash are escaped; a tab becomes \tab with its delimiting space.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20 || (u >= 0xA0 && u <= 0xFF)) {
            out += "\\'";
            out += QByteArray::number(int(u), 16).rightJustified(2, '0');
        } else {
            // Outside the code page (and Latin-1 0x80..0x9F): the Unicode value.
            out += "\\u";
            out += QByteArray::number(int(qint16(u)));
            out += '?';
        }
    }
    return out;
}

// Right wins over centre when both bits are set; anything else, justify included, is written as
// left.
QByteArray alignWord(Qt::Alignment a) {
    if (a & Qt::AlignRight)
        return "\\qr";
    if (a & Qt::AlignHCenter)
        return "\\qc";
    return "\\ql";
}

}  // namespace

// The document is cleared before reading and again if reading throws, so a failed read leaves it
// empty; the exception still goes on to the caller.
void read(const QByteArray& data, QTextDocument* doc) {
    doc->clear();
    try {
        Reader r(data, doc);
        r.run();
    } catch (...) {
        doc->clear();
        throw;
    }
}

QByteArray write(const QTextDocument* doc, const QColor& defaultColor) {
    const QFont base = doc->defaultFont();
    const QString baseFamily = base.family();
    // Half points of the default font: 10 pt gives \fs20; a font sized in pixels has no point size
    // and gets 20.
    const int baseHalfPoints = base.pointSizeF() > 0 ? qRound(base.pointSizeF() * 2) : 20;

    // Tables first: every family and colour that the text uses.
    QStringList fonts{baseFamily};
    // Colour table entry 1 is the default colour, black when that colour is invalid; entry 0 is
    // the automatic ';' written before the list.
    QList<QColor> colors{defaultColor.isValid() ? defaultColor : QColor(Qt::black)};
    // Families are numbered in order of first use, with the default family as \f0, which the
    // header's \deff0 names as the default.
    auto fontIndex = [&](const QTextCharFormat& f) {
        const QStringList fam = f.fontFamilies().toStringList();
        const QString name = fam.isEmpty() ? baseFamily : fam.first();
        int i = int(fonts.indexOf(name));
        if (i < 0) {
            fonts << name;
            i = int(fonts.size()) - 1;
        }
        return i;
    };
    // Text without its own foreground uses entry 1; any other colour is found or appended, and the
    // +1 allows for the automatic entry 0.
    auto colorIndex = [&](const QTextCharFormat& f) {
        if (!f.hasProperty(QTextFormat::ForegroundBrush))
            return 1;
        const QColor c = f.foreground().color();
        int i = int(colors.indexOf(c));
        if (i < 0) {
            colors << c;
            i = int(colors.size()) - 1;
        }
        return i + 1;
    };

    QByteArray body;
    body.reserve(doc->characterCount() * 11 / 10 + 64);
    // cur starts with impossible numbers, so the first fragment always writes its font, size and
    // colour; the flags start false, so only the ones that are on get written.
    struct Run {
        int font = -1, hp = -1, color = -1;
        bool b = false, i = false, u = false, s = false;
    } cur;
    Qt::Alignment align = Qt::AlignLeft;
    // The body opens left-aligned, and \pard is written again only when a block's alignment
    // differs.
    body += "\\pard\\ql";
    bool firstBlock = true;
    for (QTextBlock blk = doc->begin(); blk.isValid(); blk = blk.next()) {
        // Paragraph marks go only between blocks, so n blocks read back as n lines.
        if (!firstBlock)
            body += "\\par\r\n";
        firstBlock = false;
        const Qt::Alignment a = blk.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // Only right and centre are kept; left, justify and no alignment all write as \ql.
        const Qt::Alignment want = (a & (Qt::AlignRight | Qt::AlignHCenter)) ? a : Qt::AlignLeft;
        if (want != align) {
            align = want;
            body += "\\pard" + alignWord(align) + ' ';
        }
        for (auto it = blk.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            Run r;
            r.font = fontIndex(f);
            const qreal pt = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 0;
            r.hp = pt > 0 ? qRound(pt * 2) : baseHalfPoints;
            r.color = colorIndex(f);
            // DemiBold or heavier is written as bold.
            r.b = f.fontWeight() >= QFont::DemiBold;
            r.i = f.fontItalic();
            r.u = f.fontUnderline();
            r.s = f.fontStrikeOut();
            // Only the words that differ from the previous fragment are written, closed by one
            // space so that text starting with a letter or digit does not merge into the last
            // word.
            QByteArray words;
            if (r.font != cur.font)
                words += "\\f" + QByteArray::number(r.font);
            if (r.hp != cur.hp)
                words += "\\fs" + QByteArray::number(r.hp);
            if (r.color != cur.color)
                words += "\\cf" + QByteArray::number(r.color);
            if (r.b != cur.b)
                words += r.b ? "\\b" : "\\b0";
            if (r.i != cur.i)
                words += r.i ? "\\i" : "\\i0";
            if (r.u != cur.u)
                words += r.u ? "\\ul" : "\\ulnone";
            if (r.s != cur.s)
                words += r.s ? "\\strike" : "\\strike0";
            if (!words.isEmpty()) {
                body += words;
                body += ' ';
            }
            // cur carries over from block to block, because the reader's \pard changes only the
            // alignment.
            cur = r;
            body += escapeText(frag.text());
        }
    }
    // The paragraphs are the program's lines: a mark between them, none after the
    // last, so that the text reads back line for line.
    body += "\r\n}\r\n";

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escapeText(fonts[i]) + ";}";
    // The colour table opens with ';' for the automatic entry 0, so colors[i] becomes entry i+1,
    // as colorIndex assumes.
    out += "}\r\n{\\colortbl ;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\r\n";
    out += body;
    return out;
}

}  // namespace korv::rtf
