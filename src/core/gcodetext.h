#pragma once
// Program text: blocks, value texts, conversions and number patterns. Words are
// read by the one word scanner of core/wordscan.h.
#include "core/fpu.h"
#include "core/wordscan.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korv {

// Splits a text into its lines (GCodeBlock): CR LF, a lone CR or a lone LF ends a
// line; a final line break adds no empty line.
QStringList SplitBlocks(const QString& text);

// Text to number, with '.' as the decimal point whatever the locale. Leading and
// trailing blanks are allowed; an optional sign, digits and at most one point make
// a number (".5", "5." and "." are numbers). Throws ConvertError
// "'%s' is not a valid floating point value".
Extended StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, Extended* value);

// Text to integer: leading blanks and one sign, then digits. Throws ConvertError
// "'%s' is not a valid integer value".
int StrToInt(const QString& text);
bool TryStrToInt(const QString& text, int* value);

// A number pattern: '0' a digit always written, '#' a digit written only when it
// is not a trailing zero of the fraction, '.' the decimal point. Rounds halves
// away from zero (on the value's 18 significant decimal digits), never writes
// "-0.0", writes the point only when a fraction digit follows it ("0000." writes
// 10 as "0010").
QString FormatFloat(const QString& pattern, Extended value);
// The same, appended to out.
void AppendFormatFloat(QString& out, const QString& pattern, Extended value);

// A coordinate in the given program number pattern ("0.0##" metric, "0.0###" inch).
// Long numbers are written in full.
inline QString FormatCoordinate(Extended value, const QString& pattern) {
    return FormatFloat(pattern, value);
}

// The general format: the shortest text of at most 15 significant digits; fixed
// notation unless the value needs more than 15 digits before the point or is
// smaller than 0.00001 ("1E20", "1.5E-7").
QString FloatToStr(Extended value);

// The program number pattern of the "ProgFormat" setting: 0 metric "0.0##",
// anything else inch "0.0###".
inline QString programNumberFormat(int progFormat) {
    return progFormat != 0 ? QStringLiteral("0.0###") : QStringLiteral("0.0##");
}

}  // namespace korv
