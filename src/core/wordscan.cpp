/*
 * Turns the value text of a scanned word into numbers. Each converter first answers NotGivenValue
 * for a word that was not given. It then tries a quick path for plain decimal text, and otherwise
 * hands wordText of the word to StrToFloat or StrToInt, so other forms get the shared conversions'
 * values and error texts. fastToFloat gathers up to 19 significant digits in a 64-bit integer and
 * divides once by an exact power of ten from a table built at compile time.
 */
#include "core/wordscan.h"

#include "core/errors.h"
#include "core/gcodetext.h"

namespace korv {

namespace {

// Powers of ten, exact in extended precision up to 10^27 (5^27 < 2^64).
struct PowersOfTen {
    Extended p[28];
    constexpr PowersOfTen() : p{} {
        Extended x = 1;
        for (int i = 0; i < 28; ++i) {
            p[i] = x;
            x *= 10;
        }
    }
};
// Index i holds 10^i, so a count of 0 to 27 fraction digits picks its divisor directly.
constexpr PowersOfTen kPow10;

// A value without a digit: blanks, at most a sign and one point.
bool isLonePoint(const QChar* d, qsizetype b, qsizetype e) {
    bool point = false;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = d[i].unicode();
        if (c >= u'0' && c <= u'9')
            return false;
        point |= c == u'.';
    }
    // Signs and blanks are ignored, so "-." and " . " are lone points, while "-" alone or an empty
    // range is not.
    return point;
}

}  // namespace

bool fastToFloat(const QChar* d, qsizetype b, qsizetype e, Extended* out) {
    while (b < e && d[b] == u' ')
        ++b;
    // Only blanks: false, so the caller takes the shared conversion.
    if (b == e)
        return false;
    bool neg = false;
    if (d[b] == u'+' || d[b] == u'-') {
        neg = d[b] == u'-';
        ++b;
    }
    std::uint64_t m = 0;
    int significant = 0, fraction = 0;
    bool point = false, digits = false;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = d[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits = true;
            if (point)
                ++fraction;
            // Leading zeros add no significant digit but still count as fraction digits: "0.0012"
            // gives m 12 with fraction 4.
            if (m == 0 && c == u'0')
                continue;
            // Nineteen decimal digits stay below 2^64, so m cannot overflow.
            if (++significant > 19)
                return false;
            m = m * 10 + static_cast<unsigned>(c - u'0');
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // A bare sign fails here, while a lone point passes and reads as 0.
    if (!digits && !point)
        return false;
    if (fraction > 27)
        return false;
    // Example: "-12.50" gives m 1250 and fraction 2, so 1250 / 100 = 12.5, negated to -12.5; a
    // zero result is not negated, so "-0" reads as 0.
    const Extended v = static_cast<Extended>(m) / kPow10.p[fraction];
    *out = (neg && v != 0) ? -v : v;
    return true;
}

QString wordText(QStringView line, const WordSpan& w) {
    if (!w.given)
        return kNotGivenText;
    return line.mid(w.begin, w.end - w.begin).toString();
}

Extended wordNumber(QStringView line, const WordSpan& w, LonePoint lonePoint) {
    if (!w.given)
        return NotGivenValue;
    const QChar* d = line.data();
    // Tested before the quick path, which would read a lone point as 0.
    if (lonePoint == LonePoint::Invalid && isLonePoint(d, w.begin, w.end))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(wordText(line, w)));
    Extended x;
    if (fastToFloat(d, w.begin, w.end, &x))
        return x;
    return StrToFloat(wordText(line, w));
}

float wordSingle(QStringView line, const WordSpan& w, LonePoint lonePoint) {
    if (!w.given)
        return NotGivenValue;
    Extended x;
    // At most 19 digits: always within single range.
    if (lonePoint == LonePoint::Zero && fastToFloat(line.data(), w.begin, w.end, &x))
        return static_cast<float>(x);
    return toSingle(wordNumber(line, w, lonePoint));
}

int wordInt(QStringView line, const WordSpan& w) {
    if (!w.given)
        return NotGivenValue;
    const QChar* d = line.data();
    qsizetype i = w.begin;
    while (i < w.end && d[i] == u' ')
        ++i;
    bool neg = false;
    if (i < w.end && (d[i] == u'+' || d[i] == u'-')) {
        neg = d[i] == u'-';
        ++i;
    }
    // Nine digits at most keep x below 10^9, inside int; longer text, or nothing after the sign,
    // goes to StrToInt.
    if (i < w.end && w.end - i <= 9) {
        int x = 0;
        for (; i < w.end; ++i) {
            const char16_t c = d[i].unicode();
            if (c < u'0' || c > u'9')
                return StrToInt(wordText(line, w));
            x = x * 10 + (c - u'0');
        }
        return neg ? -x : x;
    }
    return StrToInt(wordText(line, w));
}

}  // namespace korv
