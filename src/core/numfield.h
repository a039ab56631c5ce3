#pragma once
// Numeric edit fields and the start point of a tool: plain rules over texts.
//
// A numeric field keeps a signed decimal number as it is being typed: an optional
// '-' in the first place, digits, and at most one '.' followed by digits. A change
// that breaks this is undone: the field gets back its last accepted text, with the
// caret where it was before the change.
#include <QString>
#include <QStringView>

namespace korv {

// True when t may stand in a numeric field: empty, or [-][digits][.digits]
// ("-", ".", "-.", "5.", ".5" and "-12.750" are all accepted; "+1", " 1", "1e5",
// "1,5", "1.2.3" and "1-" are not).
bool isNumericFieldText(QStringView t);

// What a numeric field shows after a change.
struct NumericFieldCheck {
    bool accepted;  // the new text stays (and becomes the last accepted text)
    QString text;   // the text the field is to show
    int caret;      // the caret position in it
};

// Checks the field's new text (caret: the caret after the change) against the
// field's last accepted text. A rejected change restores lastValid with the caret
// at caret + length(lastValid) - length(text), within the text.
NumericFieldCheck checkNumericField(const QString& text, int caret, const QString& lastValid);

// The start point of a tool continuing the program at the caret: the nearest X and
// Y values and the nearest G90 or G91 before it.
struct StartPoint {
    QString x;                      // the X value as written (empty when not found)
    QString y;                      // the Y value as written (empty when not found)
    QString mode = QStringLiteral("90");  // "90" or "91"
    bool modeFound = false;         // mode comes from the text (not the default)

    // All three were found: a scan over more text before the caret gives the same.
    bool complete() const { return !x.isEmpty() && !y.isEmpty() && modeFound; }
};

// Walks back from caret over text (positions as in text; a line break counts as
// what it is in text, "\r\n" or "\n", neither being a letter or digit). Each of X,
// Y and the mode is taken from the nearest upper-case word before the caret that
// gives it: 'G' followed by "90" or "91" (no word boundary needed: G901 gives 90);
// 'X' or 'Y' followed by a run of digits, '.' and '-' (the raw text, possibly
// malformed such as "-" or "1.2.3", possibly running on past the caret); a letter
// with no value after it is passed over. No mode found: "90".
StartPoint scanStartPoint(QStringView text, qsizetype caret);

// The Z value before the caret (positions as in text): walking back, the first
// upper-case Z directly followed by a digit, '.' or '-' gives the run of such
// characters after it (possibly running on past the caret); comments are walked
// like any other text. Empty when there is none.
QString scanZText(const QString& text, qsizetype caret);

}  // namespace korv
