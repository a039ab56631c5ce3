#pragma once
// Program transformations: mirror about a vertical or horizontal axis, rotate
// about a point, move, renumber, remove block numbers and reverse the order of the
// positions. The rules work on the lines of a program (one block per line) in
// place; the Transform window copies the text to work on, runs one of them and
// puts the result back only when the whole run succeeded.
//
// Precision: coordinates read from the program or the fields are held in single
// precision (float); products and sums are formed in extended precision (long
// double) and stored back in single precision where a variable holds them. New
// numbers are written with the program number pattern of the editor window whose
// text is transformed.
//
// Failures (a value that does not convert, a G or N value that is no integer,
// an arithmetic fault) are thrown; ErrorLineIndex then names the line being
// processed, or is -1 when the run failed before reaching any line.
#include "core/fpu.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

namespace korv {

// The Transform window's modes (its Tag).
enum TransformMode {
    xfMirrorX = 100,
    xfMirrorY = 101,
    xfRotate = 102,
    xfMove = 103,
    xfRenumber = 104,
    xfRemoveNumbers = 105,
    xfReverse = 106,
};

// The value of pi used by the rotation (the single-precision value nearest to pi).
inline constexpr float kRotationPi = 3.1415927f;

// One line holding a position, for the reverse order.
struct ReversePoint {
    float X = 0;
    float Y = 0;
    int Line = 0;     // 0-based index of the line
    int XPos = 9999;  // 1-based position of the first character of the X value; 9999 none
    int XLen = 0;
    int YPos = 9999;
    int YLen = 0;
};

// One line of a text: [begin, end) without its break.
struct LineSpan {
    qsizetype begin, end;
};

class ProgramTransform {
public:
    explicit ProgramTransform(QString numberFormat = QStringLiteral("0.0##"));

    // Called before line i of n with the progress 0..1000 (trunc(i / n * 1000)).
    using Progress = std::function<void(int permille)>;

    // ---- State ----------------------------------------------------------------
    bool LineChanged = false;
    bool FoundX = false, FoundY = false, FoundI = false, FoundJ = false;
    bool ArcMode = false;
    // 1-based positions of the first value character of the line's words (9999:
    // no such word) and the value lengths, as left by the last scan.
    int NPos = 9999, NLen = 0;
    int XPos = 9999, XLen = 0;
    int YPos = 9999, YLen = 0;
    int GPos = 9999, GLen = 0;
    int IPos = 9999, ILen = 0;
    int JPos = 9999, JLen = 0;
    int ErrorLineIndex = -1;

    QString NumberFormat;

    // ---- Helpers --------------------------------------------------------------
    // Words are read by the word scanner (core/wordscan.h) with the rules of the
    // transformations: a value is the characters after the letter while they are
    // digits, '.' or '-'; '(' ends the block; an empty value is "9999".

    // Updates ArcMode and the distance mode (90/91) from the line's G words.
    void ScanModes(QStringView line, int& mode);

    // Rewrites one line for xfMirrorX, xfMirrorY, xfRotate or xfMove; sets
    // LineChanged when it rewrote anything. value1/value2 are the axis values, the
    // centre or the distances; angle is in radians.
    void TransformLine(QString& line, int mode, TransformMode how, float& currentX, float& currentY, float value1,
                       float value2, float angle);
    // The same, appending the line (rewritten or not) to out.
    void TransformLineInto(QStringView line, QString& out, int mode, TransformMode how, float& currentX,
                           float& currentY, float value1, float value2, float angle);

    // The rotation angle in radians for an angle in degrees.
    static float RotationAngle(float degrees);

    // A number written with NumberFormat.
    QString format(Extended value) const;

    // ---- Runs over the lines of a text -----------------------------------------
    // xfMirrorX: value1 = Xa. xfMirrorY: value2 = Ya. xfRotate: (value1, value2) the
    // centre, angle in degrees. xfMove: (value1, value2) the distances.
    void RunGeometric(QStringList& lines, TransformMode how, float value1, float value2, float angleDegrees,
                      const Progress& progress = {});
    // xfRenumber / xfRemoveNumbers: start and step (the step only renumbers).
    void RunNumbers(QStringList& lines, TransformMode how, float start, float step, const Progress& progress = {});
    // xfReverse from the start point.
    void RunReverse(QStringList& lines, float startX, float startY);

    // RunGeometric and RunNumbers over a whole text (CR LF, LF or CR breaks, as
    // SplitBlocks reads them), built in one pass: the new text has CR LF breaks
    // and ends with one exactly when text does. ErrorLineIndex counts its lines.
    QString RunGeometricText(QStringView text, TransformMode how, float value1, float value2, float angleDegrees,
                             const Progress& progress = {});
    QString RunNumbersText(QStringView text, TransformMode how, float start, float step,
                           const Progress& progress = {});

    const std::vector<ReversePoint>& reversePoints() const { return m_points; }

private:
    // The runs over a text and the spans of its lines, appending to out with
    // separator between lines.
    void geometric(QStringView text, const std::vector<LineSpan>& spans, QString& out, QStringView separator, TransformMode how,
                   float value1, float value2, float angleDegrees, const Progress& progress);
    void numbers(QStringView text, const std::vector<LineSpan>& spans, QString& out, QStringView separator, TransformMode how,
                 float start, float step, const Progress& progress);

    std::vector<ReversePoint> m_points;
};

// A field value of the Transform window: an empty text first becomes
// defaultText (in the field too), then the text is converted to single precision.
float TransformFieldValue(QString& text, const QString& defaultText);

// Splits the text to transform into its lines and joins the result again. The
// result ends with a line break exactly when the source text did, so that a
// selection that ends inside a line is not split.
QStringList TransformTextLines(const QString& text);
QString TransformResultText(const QStringList& lines, const QString& sourceText);

}  // namespace korv
