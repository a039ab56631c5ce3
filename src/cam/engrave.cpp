/*
 * Reads stroke fonts and turns text into engraving G-code. EngravingFont::read splits the bytes
 * into lines and parses each glyph record into elements. readEngraveLayout turns the window's
 * fields into an EngraveLayout, from which LineOrigin places each text line and CharPosition each
 * character. GlyphWriter then maps each element's grid points through place and writes rapid,
 * plunge, cut and retract lines. engraveProgram drives this for every line, last line first, with
 * a single writer whose CurrentX and CurrentY carry the last point from glyph to glyph in
 * incremental output.
 */
#include "cam/engrave.h"

#include "core/gcodetext.h"
#include "core/linetext.h"
#include "core/numfield.h"
#include "core/precision.h"

#include <cmath>

namespace korv::cam {

namespace {

// The number pattern for every LineText word written here.
const QString kPattern = QStringLiteral("0.0###");

// Lines of a byte text: CR LF, a lone CR or a lone LF ends a line.
QList<QByteArray> byteLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // A CR directly followed by LF counts as one end; empty lines between ends are kept, a last
    // line without an end is kept, and an end at the very end of the bytes adds no empty line.
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

// Parses a record's value. False for a malformed one; elements stay empty for a
// count that draws nothing.
bool parseValue(const QByteArray& value, bool crf, std::vector<GlyphElement>& elements) {
    if (value.isEmpty())
        return true;
    // The count is read as a signed byte, so 0x80..0xFF, like 0, give an empty glyph that still
    // counts as well formed.
    const int count = static_cast<signed char>(value[0]);
    if (count <= 0)
        return true;
    qsizetype at = 1;
    auto byte = [&](int& out) {
        if (at >= value.size())
            return false;
        out = static_cast<unsigned char>(value[at++]);
        return true;
    };
    // Bytes left after count elements are ignored; a value too short for its elements makes the
    // record malformed.
    for (int k = 0; k < count; ++k) {
        int a = 0, b = 0, c = 0;
        if (!byte(a) || !byte(b) || !byte(c))
            return false;
        GlyphElement e;
        // For example, A = 0x31 is move 3 (arc counter-clockwise) with the tool lifted after it,
        // and B = 0x2F is column 2, row 15.
        e.code = a >> 4;
        if (e.code < 1 || e.code > 3)
            return false;
        e.lift = (a & 0x0F) != 0;
        e.startCol = b >> 4;
        e.startRow = b & 0x0F;
        e.endCol = c >> 4;
        e.endRow = c & 0x0F;
        // Only arcs (high nibble 2 or 3, so A >= 0x20) of a font that is not .crf carry the fourth
        // byte, and only its high nibble becomes the radius.
        if (!crf && a >= 0x20) {
            int d = 0;
            if (!byte(d))
                return false;
            e.radius = d >> 4;
        }
        elements.push_back(e);
    }
    // A glyph that ends with the tool down would send the next rapid move
    // through the work.
    return elements.back().lift;
}

// Names compare without regard to case (Latin-1 letters).
QByteArray nameKey(QByteArray name) {
    // Each byte is upper-cased as a Latin-1 character; a byte whose upper case lies beyond
    // Latin-1, such as ÿ with upper case U+0178, keeps its value.
    for (char& c : name) {
        const QChar upper = QChar(static_cast<uchar>(c)).toUpper();
        if (upper.unicode() <= 0xFF)
            c = static_cast<char>(upper.unicode());
    }
    return name;
}

}  // namespace

EngravingFont EngravingFont::read(const QByteArray& bytes, bool crf) {
    EngravingFont font;
    font.m_crf = crf;
    const QList<QByteArray> lines = byteLines(bytes);
    // A wrong or missing header gives a font with no records that is not valid.
    if (lines.isEmpty() || lines.first() != kFontHeader)
        return font;
    bool ok = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // The name runs to the first '=', so the value may hold '=' bytes.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        Record r;
        r.name = nameKey(line.left(eq));
        // parseValue comes first in the &&, so the records after a bad one are still read; a
        // malformed record is stored with the elements read so far.
        ok = parseValue(line.mid(eq + 1), crf, r.elements) && ok;
        font.m_records.push_back(std::move(r));
    }
    font.m_valid = ok;
    return font;
}

std::vector<GlyphElement> EngravingFont::glyph(QChar ch, bool lowerCase) const {
    // A character beyond Latin-1 cannot be named by one byte, so it has no glyph.
    if (ch.unicode() > 0xFF)
        return {};
    QByteArray name;
    if (lowerCase)
        name.append('a');
    name.append(static_cast<char>(ch.unicode()));
    // 'b' with lowerCase becomes "ab" and then the key "AB"; when names repeat, the first record
    // with that key wins.
    name = nameKey(name);
    for (const Record& r : m_records)
        if (r.name == name)
            return r.elements;
    return {};
}

bool isCrfFontName(const QString& name) {
    return name.endsWith(QStringLiteral(".crf"), Qt::CaseInsensitive);
}

QStringList engravingFontList(const QStringList& namesInFolder) {
    // Default.nrf heads the list even when the folder lacks it; the second pass leaves out only a
    // name spelled exactly so.
    const QString def = QStringLiteral("Default.nrf");
    QStringList list{def};
    for (const QString& n : namesInFolder)
        if (n.endsWith(QStringLiteral(".nrf"), Qt::CaseInsensitive) && n != def)
            list.append(n);
    for (const QString& n : namesInFolder)
        if (isCrfFontName(n))
            list.append(n);
    return list;
}

// ---- Layout ---------------------------------------------------------------------

LineOriginResult LineOrigin(const EngraveLayout& L, int row, int length) {
    LineOriginResult o;
    // diff is how many characters shorter this line is than the longest, and the shift k is
    // counted in characters.
    const int diff = L.maxLineLength - length;
    if (L.style == EngraveStyle::Line) {
        Extended k = 0;
        if (L.justification == Justification::Right)
            k = diff;
        else if (L.justification == Justification::Center)
            k = diff * 0.5L;
        // One character advance: height 10, ratio 0.57 and charSpace 1 give 6.7, so a
        // right-justified line one character short starts 6.7 to the right.
        const Extended advance = static_cast<Extended>(L.height) * L.ratio + L.charSpace;
        o.x = toSingle(L.x + k * advance);
        // Row 0 is the bottom line, and each earlier line sits height + lineSpace higher.
        o.y = toSingle(L.y + row * (static_cast<Extended>(L.height) + L.lineSpace));
        return o;
    }
    const bool cw = L.direction == ArcDirection::Clockwise;
    // On an arc charSpace is an angle, and clockwise text steps to smaller angles.
    o.step = cw ? -L.charSpace : L.charSpace;
    int k = 0;
    switch (L.justification) {
    case Justification::Left: k = cw ? 0 : diff; break;
    case Justification::Right: k = cw ? diff : 0; break;
    // Integer division: a centred line three characters short shifts by one step, not one and a
    // half.
    case Justification::Center: k = diff / 2; break;
    }
    // Each further row lies on a circle whose radius is height + lineSpace larger.
    o.radius = toSingle(L.radius + row * (static_cast<Extended>(L.height) + L.lineSpace));
    o.startAngle = toSingle(L.startAngle + static_cast<Extended>(k) * o.step);
    return o;
}

CharPlace CharPosition(const EngraveLayout& L, int p, bool lowerCase, const LineOriginResult& o) {
    CharPlace c;
    // A lower-case letter is lowered by four height units.
    const Extended d = lowerCase ? 4.0L * L.heightUnit : 0.0L;
    const Extended h = L.height;
    if (L.style == EngraveStyle::Line) {
        c.x = toSingle(o.x + (p - 1) * (h * L.ratio + L.charSpace));
        c.y = toSingle(o.y - d);
        return c;
    }
    const Extended theta = o.startAngle + static_cast<Extended>(p - 1) * o.step;
    const Extended ct = cosE(theta), st = sinE(theta);
    // Upright characters are not turned; their box is centred on the arc point by moving half a
    // width left and half a height down.
    if (L.style == EngraveStyle::OnArcUpright) {
        c.x = toSingle(o.radius * ct + L.x - h * L.ratio * 0.5L);
        c.y = toSingle(o.radius * st + L.y - (h * 0.5L + d));
    } else {
        // Radial characters move inward along the radius by half a height and are turned by theta
        // - pi/2, so their up direction points away from the centre.
        c.x = toSingle(o.radius * ct + L.x - ct * (h * 0.5L + d));
        c.y = toSingle(o.radius * st + L.y - st * (h * 0.5L + d));
        c.rotation = toSingle(theta - kPi / 2.0f);
    }
    return c;
}

QString CurrentZText(const QString& text, int caret) {
    const QString z = scanZText(text, caret);
    return z.isEmpty() ? QStringLiteral("0") : z;
}

// ---- Glyphs -----------------------------------------------------------------------

void GlyphWriter::place(int col, int row, float refX, float refY, float rotation, Extended& x, Extended& y) const {
    // The grid point's offset from the reference point, where column 1 and row 1 are the reference
    // itself; it is turned about the reference point through polar form.
    Extended px = (col - 1) * static_cast<Extended>(m_p.widthUnit);
    Extended py = (row - 1) * static_cast<Extended>(m_p.heightUnit);
    const float r = toSingle(sqrtE(px * px + py * py));
    if (r != 0) {
        Extended a;
        // Angles 0 and pi are set directly; elsewhere acos gives 0..pi and py's sign picks the
        // lower half. For example, column 3, row 1, width unit 0.5 and rotation pi/2 give px 1, r
        // 1 and a = pi/2, so the point lands 1 above the reference.
        if (fabsE(px - r) < 0.0002L)
            a = 0;
        else if (px + r <= 0)
            a = kPi;
        else
            a = std::acos(static_cast<double>(px / r));
        if (py < 0)
            a = -a;
        a += rotation;
        px = r * cosE(a);
        py = r * sinE(a);
    }
    x = refX + px;
    y = refY + py;
}

void GlyphWriter::GlyphToGCode(QChar ch, float refX, float refY, float rotation, bool lowerCase, QStringList& out) {
    const std::vector<GlyphElement> elements = m_font.glyph(ch, lowerCase);
    // lift starts true, so the first element begins with a rapid to its start, the Z move to the R
    // point and the plunge.
    bool lift = true;
    auto xy = [&](LineText& line, Extended x, Extended y, bool withRadius, Extended radius) {
        float fx = toSingle(x), fy = toSingle(y);
        Extended wx = fx, wy = fy;
        // In incremental output each X and Y is the step from the last point written; CurrentX and
        // CurrentY start at 0, so the first step is measured from (0, 0).
        if (m_p.incremental) {
            wx = static_cast<Extended>(fx) - CurrentX;
            wy = static_cast<Extended>(fy) - CurrentY;
            CurrentX = fx;
            CurrentY = fy;
        }
        // Words go out in the order X, R, Y.
        line.word('X', wx);
        if (withRadius)
            line.word('R', radius);
        line.word('Y', wy);
    };
    for (const GlyphElement& e : elements) {
        Extended x = 0, y = 0;
        place(e.startCol, e.startRow, refX, refY, rotation, x, y);
        // When the previous element left the tool down, this one cuts on from where the tool is,
        // and its start point is not written.
        if (lift) {
            LineText rapid(kPattern);
            rapid.code("G0");
            xy(rapid, x, y, false, 0);
            out << rapid.text();
            out << LineText(kPattern).word('Z', m_p.rPoint).text();
            // Incremental output plunges from the R point down to depth; absolute output plunges
            // to depth itself.
            const Extended plunge =
                m_p.incremental ? static_cast<Extended>(m_p.depth) - m_p.rPoint : static_cast<Extended>(m_p.depth);
            out << LineText(kPattern).code("G1").word('Z', plunge).code(QStringLiteral("F") + m_p.zFeed).text();
        }
        lift = e.lift;
        place(e.endCol, e.endRow, refX, refY, rotation, x, y);
        LineText move(kPattern);
        move.code(QStringLiteral("G%1").arg(e.code));
        // Only arcs of a font that is not .crf get an R word, e.radius width units long.
        const bool withRadius = !m_font.isCrf() && e.code > 1;
        xy(move, x, y, withRadius, static_cast<Extended>(e.radius) * m_p.widthUnit);
        move.code(QStringLiteral("F") + m_p.cutFeed);
        out << move.text();
        if (lift) {
            // The retract brings Z back to its level before the rapid: in incremental output
            // rPoint + (depth - rPoint) - depth = 0, in absolute output the Z found before the
            // caret.
            const Extended retract =
                m_p.incremental ? -static_cast<Extended>(m_p.depth) : StrToFloat(m_p.currentZText);
            out << LineText(kPattern).code("G0").word('Z', retract).text();
        }
    }
}

// ---- The whole engraving -----------------------------------------------------------------

EngraveLayout readEngraveLayout(const EngraveFields& f, const QStringList& textLines) {
    EngraveLayout L;
    L.style = f.style;
    L.justification = f.justification;
    L.direction = f.direction;
    // Line lengths are counted in QChar units, the same units as LineOrigin's diff.
    for (const QString& line : textLines)
        L.maxLineLength = qMax(L.maxLineLength, static_cast<int>(line.size()));
    L.height = toSingle(StrToFloat(f.height));
    L.ratio = toSingle(StrToFloat(f.ratio));
    L.charSpace = toSingle(StrToFloat(f.charSpace));
    L.lineSpace = toSingle(StrToFloat(f.lineSpace));
    // depth and the R point are read only so that a field that is no number throws here;
    // engraveProgram reads them again.
    StrToFloat(f.depth);
    StrToFloat(f.rPoint);
    L.x = toSingle(StrToFloat(f.x));
    L.y = toSingle(StrToFloat(f.y));
    if (L.style != EngraveStyle::Line) {
        L.radius = toSingle(StrToFloat(f.radius));
        // On an arc the character space is typed in degrees and kept in radians.
        L.charSpace = radians(L.charSpace);
    }
    L.startAngle = radians(StrToFloat(f.startAngle));
    // The grid's 15 rows make 14 steps over the character height; at ratio 0.57 the width unit
    // equals the height unit, so height 14 and ratio 0.57 give 1 and 1.
    L.heightUnit = toSingle(fdiv(L.height, 14));
    L.widthUnit = toSingle(fdiv(static_cast<Extended>(L.heightUnit) * L.ratio, 0.57L));
    return L;
}

QString engraveProgram(const EngraveFields& f, const EngraveLayout& L, const QStringList& textLines,
                       const EngravingFont& font, const QString& currentZText, const QString& startMode) {
    GlyphWriter::Params p;
    p.widthUnit = L.widthUnit;
    p.heightUnit = L.heightUnit;
    p.rPoint = toSingle(StrToFloat(f.rPoint));
    p.depth = toSingle(StrToFloat(f.depth));
    p.zFeed = f.zFeed;
    p.cutFeed = f.cutFeed;
    p.currentZText = currentZText;
    int mode = 0;
    // Only a start mode that reads as the number 91 gives incremental output.
    p.incremental = TryStrToInt(startMode, &mode) && mode == 91;
    GlyphWriter writer(font, p);

    QStringList out;
    const int n = static_cast<int>(textLines.size());
    for (int j = 0; j < n; ++j) {
        // The last text line is row 0, so the text reads from top to bottom.
        const QString& line = textLines[n - 1 - j];
        const LineOriginResult origin = LineOrigin(L, j, static_cast<int>(line.size()));
        QString comment = line;
        // A parenthesis of the text would end the comment early.
        comment.replace(QLatin1Char('('), QLatin1Char('[')).replace(QLatin1Char(')'), QLatin1Char(']'));
        out << QLatin1Char('(') + comment + QLatin1Char(')');
        // A space takes its position but writes no glyph; only a to z count as lower case.
        for (int pos = 1; pos <= line.size(); ++pos) {
            const QChar ch = line[pos - 1];
            const bool lower = ch >= QLatin1Char('a') && ch <= QLatin1Char('z');
            const CharPlace c = CharPosition(L, pos, lower, origin);
            if (ch != QLatin1Char(' '))
                writer.GlyphToGCode(ch, c.x, c.y, c.rotation, lower, out);
        }
    }
    out << QStringLiteral("(END OF ENGRAVING)");
    // Every line, the last one included, ends with CR LF.
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

}  // namespace korv::cam
