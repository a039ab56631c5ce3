#pragma once
// Engraving: stroke fonts, the layout of engraved text and its G-code.
//
// A font file (*.nrf, *.crf) is read as bytes, never as UTF-8: its first line is
// "Korvane Font File", every later line holding a '=' is a glyph record
//
//     name '=' count element element ...
//
// The name is the character drawn ("A", "7"); a lower-case letter is stored as
// "a" + the letter ("ab" draws b), since names compare without regard to case. The
// count is a signed byte: 1 to 127 elements, anything else draws nothing. An
// element is the bytes A B C [D]: A's high nibble is the move (1 line, 2 arc
// clockwise, 3 arc counter-clockwise), its low nibble lifts the tool after the
// move when it is not 0; B and C hold the start and end point as column/row
// nibbles on a 15 by 15 grid (1..15); D (only in fonts that are not .crf, and only
// for arcs) holds the arc radius in width units in its high nibble.
//
// A whole engraving is built in memory and inserted at once: a failure (a field
// that is no number, a bad font) leaves the program untouched.
#include "core/fpu.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace korv::cam {

inline constexpr char kFontHeader[] = "Korvane Font File";

struct GlyphElement {
    int code = 1;       // 1, 2 or 3
    bool lift = false;  // lift the tool after this move
    int startCol = 1, startRow = 1, endCol = 1, endRow = 1;
    int radius = 0;  // arc radius in width units (0 when the font gives none)
};

class EngravingFont {
public:
    // Reads a font file's bytes; crf: the file name ends in ".crf" (any case).
    // Lines end with CR LF, a lone CR or a lone LF.
    static EngravingFont read(const QByteArray& bytes, bool crf);

    // The header is right and every record is well formed: its elements are all
    // there, each move is 1, 2 or 3, and the glyph ends with the tool lifted.
    bool valid() const { return m_valid; }
    bool isCrf() const { return m_crf; }
    // The elements of ch's glyph (lowerCase: the record "a" + ch); empty when the
    // font has no such record or it draws nothing.
    std::vector<GlyphElement> glyph(QChar ch, bool lowerCase) const;

private:
    struct Record {
        QByteArray name;
        std::vector<GlyphElement> elements;
    };
    bool m_valid = false;
    bool m_crf = false;
    std::vector<Record> m_records;
};

// True for a font file name whose extension is ".crf" (any case): its ratio may
// be changed, its elements are three bytes, its arcs carry no radius.
bool isCrfFontName(const QString& name);

// The fonts of the picture folder for the font list: "Default.nrf" first, then
// every other *.nrf name, then every *.crf name (the names as found, in order).
QStringList engravingFontList(const QStringList& namesInFolder);

enum class EngraveStyle { Line = 0, OnArcUpright = 1, OnArcRadial = 2 };
enum class Justification { Left = 0, Right = 1, Center = 2 };
enum class ArcDirection { Clockwise = 0, CClockwise = 1 };

// What places the characters (values as the window read them).
struct EngraveLayout {
    EngraveStyle style = EngraveStyle::Line;
    Justification justification = Justification::Left;
    ArcDirection direction = ArcDirection::Clockwise;
    float height = 0, ratio = 0.57f;
    float charSpace = 0;  // length along a line; radians between characters on an arc
    float lineSpace = 0;
    float x = 0, y = 0;  // left corner ("Line") or centre (arcs)
    float radius = 0;
    float startAngle = 0;  // radians
    float heightUnit = 0, widthUnit = 0;
    int maxLineLength = 0;
};

struct LineOriginResult {
    float x = 0, y = 0;                       // "Line"
    float radius = 0, startAngle = 0, step = 0;  // arcs: line radius, first angle, angle step
};

struct CharPlace {
    float x = 0, y = 0;
    float rotation = 0;  // radians, counter-clockwise
};

// The origin of the line in row j (row 0 is the last line of the text) holding
// length characters.
LineOriginResult LineOrigin(const EngraveLayout& layout, int row, int length);
// The reference point and rotation of the character at 1-based position p.
CharPlace CharPosition(const EngraveLayout& layout, int p, bool lowerCase, const LineOriginResult& origin);

// The value of the last Z word before caret ("0" when there is none): walking
// back, the first upper-case Z followed by digits, '.' or '-'.
QString CurrentZText(const QString& programText, int caret);

// Turns characters into G-code lines (pattern "0.0###").
class GlyphWriter {
public:
    struct Params {
        float widthUnit = 0, heightUnit = 0;
        float rPoint = 0, depth = 0;
        QString zFeed, cutFeed;  // written as typed
        QString currentZText = QStringLiteral("0");
        bool incremental = false;
    };
    GlyphWriter(const EngravingFont& font, Params params) : m_font(font), m_p(std::move(params)) {}

    // The position of the last point written (incremental output).
    float CurrentX = 0, CurrentY = 0;

    // Appends the lines of one character to out. Throws ConvertError when the
    // retract height (absolute mode) is no number.
    void GlyphToGCode(QChar ch, float refX, float refY, float rotation, bool lowerCase, QStringList& out);

private:
    void place(int col, int row, float refX, float refY, float rotation, Extended& x, Extended& y) const;
    const EngravingFont& m_font;
    Params m_p;
};

// The fields of the Engraving window, as typed.
struct EngraveFields {
    QString height, ratio, lineSpace, charSpace, rPoint, zFeed, cutFeed;  // Edit1 .. Edit7
    QString x, y, radius, depth, startAngle;                              // Edit8 .. Edit12
    EngraveStyle style = EngraveStyle::Line;
    Justification justification = Justification::Left;
    ArcDirection direction = ArcDirection::Clockwise;
};

// Reads the fields into a layout (text lines give the longest line). Throws
// ConvertError for a field that is no number.
EngraveLayout readEngraveLayout(const EngraveFields& fields, const QStringList& textLines);

// The whole engraving: per line (last line first) its comment and glyphs, then
// "(END OF ENGRAVING)", each line ended by CR LF. currentZText: the Z before the
// caret; startMode "91" writes incremental coordinates. Throws ConvertError.
QString engraveProgram(const EngraveFields& fields, const EngraveLayout& layout, const QStringList& textLines,
                       const EngravingFont& font, const QString& currentZText, const QString& startMode);

}  // namespace korv::cam
