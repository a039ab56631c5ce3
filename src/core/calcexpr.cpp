/*
 * Turns one calculator line into a single-precision value in two stages. Tokenize fills the fixed
 * token array m_stock and records whether the limit cut off a token; Evaluate walks a list of
 * indices into that array, marks used tokens '!' and drops them after each pass. store is the gate
 * every intermediate value goes through, so each token keeps the variant's precision. calculate
 * chains the stages and turns an invalid outcome into ExpressionError.
 */
#include "core/calcexpr.h"

#include "core/fpu.h"
#include "core/gcodetext.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace korv {

namespace {

// One unit below the single-precision value nearest to pi.
constexpr long double kPi = 3.1415925025939941406250L;
constexpr long double kInchPerMm = 0.03937007874015748L;
constexpr long double kMmPerInch = 25.4L;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isOperator(QChar c) {
    return c == QLatin1Char('#') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('*') ||
           c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('/');
}

// Characters Tokenize turns into a token; any other character, such as a space, is skipped and
// takes no slot.
bool startsToken(QChar c) {
    return isDigit(c) || c == QLatin1Char('.') || c.isLetter() || isOperator(c);
}

// The value written with 15 significant digits and read back.
long double roundTo15Digits(double v) {
    // Removes noise in the last digits: 0.30000000000000004 is written as 0.3 and read back as
    // 0.3. If reading fails, r keeps v.
    char buf[64];
    auto w = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    long double r = v;
    std::from_chars(buf, w.ptr, r);
    return r;
}

}  // namespace

ExpressionEvaluator::ExpressionEvaluator(CalcVariant variant) : m_variant(variant) {}

// Every token value passes here: the single-precision variant rounds to float, the other narrows
// to double, and a value too large for double becomes infinite and raises MathError with
// kOverflow.
double ExpressionEvaluator::store(long double v) const {
    checked(v);
    if (m_variant.singleTokens)
        return toSingle(v);
    const double d = static_cast<double>(v);
    if (std::isinf(d))
        throw MathError(kOverflow);
    return d;
}

int ExpressionEvaluator::Tokenize(const QString& text) {
    int count = 0;
    m_truncated = false;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        // Reached only when a character follows the hundredth token: if any later character could
        // start a token, one is lost and 0 is returned for Evaluate to reject; if only skipped
        // characters follow, 99 comes back as usual.
        if (count == kMaxTokens) {
            // Cut at the limit: only the first token would be evaluated. That
            // loses tokens only when one is left in the rest of the text.
            for (int k = i; k < n; ++k)
                if (startsToken(text[k])) {
                    m_truncated = true;
                    break;
                }
            return m_truncated ? 0 : count - 1;
        }
        const QChar c = text[i];
        StockElement& t = m_stock[static_cast<size_t>(count)];
        // A number is the longest run of digits and dots, so "1.2.3" is one run that StrToFloat
        // must reject; a lone "." is refused here.
        if (isDigit(c) || c == QLatin1Char('.')) {
            int e = i;
            while (e + 1 < n && (isDigit(text[e + 1]) || text[e + 1] == QLatin1Char('.')))
                ++e;
            const QString run = text.mid(i, e - i + 1);
            if (run == QLatin1String("."))
                throw ConvertError(QStringLiteral("'.' is not a valid floating point value"));
            t.kind = 'N';
            t.value = store(StrToFloat(run));
            i = e;
        } else if (c.isLetter()) {
            int e = i;
            while (e + 1 < n && text[e + 1].isLetter())
                ++e;
            t.text = text.mid(i, e - i + 1);
            // Only the exact words "mm" and "in" are units; any other letter run becomes 'F' and
            // is judged in Evaluate.
            t.kind = (t.text == QLatin1String("mm") || t.text == QLatin1String("in")) ? 'C' : 'F';
            i = e;
        } else if (isOperator(c)) {
            t.kind = static_cast<char>(c.unicode());
        } else {
            continue;
        }
        ++count;
    }
    return count - 1;
}

// Applies the function of word to target's value. False for a word that names
// no function.
bool ExpressionEvaluator::applyFunction(const QString& word, StockElement& target) const {
    long double v = target.value;
    if (word == QLatin1String("sqrt")) {
        target.value = store(fsqrt(v));
        return true;
    }
    long double (*fn)(long double) = nullptr;
    if (word == QLatin1String("sin"))
        fn = [](long double x) { return std::sin(x); };
    else if (word == QLatin1String("cos"))
        fn = [](long double x) { return std::cos(x); };
    else if (word == QLatin1String("tan"))
        fn = [](long double x) { return std::tan(x); };
    else if (word == QLatin1String("asin"))
        fn = [](long double x) { return std::asin(x); };
    else if (word == QLatin1String("acos"))
        fn = [](long double x) { return std::acos(x); };
    else if (word == QLatin1String("atan"))
        fn = [](long double x) { return std::atan(x); };
    if (!fn)
        return false;
    const bool inverse = word.startsWith(QLatin1Char('a'));
    const bool degrees = angleUnit == CalcAngle::Deg;
    // In degrees the argument of sin, cos and tan becomes radians, and the radian result of asin,
    // acos and atan becomes degrees: sin 30 takes 30·2π/360 ≈ 0.5236. sqrt returned earlier, so it
    // is never converted.
    if (degrees && !inverse)
        v = ((2 * kPi) * v) * (1.0L / 360.0L);
    v = checked(fn(v));
    if (degrees && inverse)
        v = (360 * v) / (2 * kPi);
    target.value = store(v);
    return true;
}

ExpressionEvaluator::Outcome ExpressionEvaluator::Evaluate(int last) {
    const Outcome invalid{m_variant.noReduceValue, false};
    // No tokens, or a token lost at the limit, gives the invalid outcome with the variant's
    // no-reduce value.
    if (last < 0 || m_truncated)
        return invalid;
    std::vector<int> L;
    for (int i = 0; i <= last; ++i)
        L.push_back(i);
    auto at = [&](size_t k) -> StockElement& { return m_stock[static_cast<size_t>(L[k])]; };
    auto kindAt = [&](size_t k) -> char { return k < L.size() ? at(k).kind : '\0'; };
    const bool mmInput = inputUnit == CalcUnit::Millimeters;

    // Each pass tries the patterns from the left and stops at the first reduction; the
    // fractional-inch pattern instead continues the scan, and its consumed tokens match no
    // pattern. A pass that consumes nothing makes the expression invalid.
    while (L.size() > 1) {
        for (size_t j = 0; j < L.size(); ++j) {
            StockElement& a = at(j);
            const char ka = a.kind;
            const char kb = kindAt(j + 1);
            const char kc = kindAt(j + 2);
            const char after = kindAt(j + 3);
            if (ka == '#') {
                // Fractional inches: # W - N / D.
                if (j + 5 >= L.size() || kindAt(j + 1) != 'N' || kindAt(j + 2) != '-' || kindAt(j + 3) != 'N' ||
                    kindAt(j + 4) != '/' || kindAt(j + 5) != 'N')
                    return invalid;
                const long double w = at(j + 1).value;
                const long double num = at(j + 3).value;
                const long double den = at(j + 5).value;
                // "#1-3/16" gives 3/16 + 1 = 1.1875 inches, or 30.1625 with millimetre input; the
                // result lands on the denominator token and the five tokens before it are
                // consumed.
                long double v = fdiv(num, den) + w;
                if (mmInput)
                    v = v * kMmPerInch;
                at(j + 5).value = store(v);
                for (size_t k = j; k < j + 5; ++k)
                    at(k).kind = '!';
                continue;
            }
            bool reduced = false;
            // A sign is unary only at the start or after a non-number: in "-2" or "(-2" it is
            // folded into the number, in "3-2" it is left to the binary rule.
            if ((ka == '-' || ka == '+') && kb == 'N') {
                if (j == 0 || at(j - 1).kind != 'N') {
                    if (ka == '-')
                        at(j + 1).value = store(-static_cast<long double>(at(j + 1).value));
                    a.kind = '!';
                    reduced = true;
                }
            } else if (ka == 'N' && kb == 'C') {
                // A unit word converts its number to the input unit and takes its place: with inch
                // input "25.4mm" gives about 1; a word naming the input unit just drops out.
                StockElement& b = at(j + 1);
                long double v = a.value;
                if (!mmInput && b.text == QLatin1String("mm"))
                    v = v * kInchPerMm;
                else if (mmInput && b.text == QLatin1String("in"))
                    v = v * kMmPerInch;
                b.kind = 'N';
                b.value = store(v);
                a.kind = '!';
                reduced = true;
            } else if (ka == 'F' && kb == 'N') {
                // An unknown word before a number makes the whole expression invalid.
                if (!applyFunction(a.text, at(j + 1)))
                    return invalid;
                a.kind = '!';
                reduced = true;
            } else if (ka == '(' && kb == 'N' && kc == ')') {
                // "(5)" collapses onto the closing bracket, which becomes the number.
                at(j + 2).kind = 'N';
                at(j + 2).value = at(j + 1).value;
                a.kind = '!';
                at(j + 1).kind = '!';
                reduced = true;
            } else if (ka == 'N' && kc == 'N' && (kb == '*' || kb == '/' || kb == '+' || kb == '-')) {
                const bool additive = kb == '+' || kb == '-';
                // Precedence without a stack: any operation waits when a unit word follows its
                // right operand, and + or - wait when * or / follows, so "2+3*4" reduces 3*4 first
                // and gives 14, while "8-2-1" goes left to right to 5.
                const bool blocked = after == 'C' || (additive && (after == '*' || after == '/'));
                if (!blocked) {
                    StockElement& c = at(j + 2);
                    const long double x = a.value;
                    const long double y = c.value;
                    long double r = 0;
                    switch (kb) {
                    case '*': r = y * x; break;
                    case '/': r = fdiv(x, y); break;
                    case '+': r = y + x; break;
                    default: r = x - y; break;
                    }
                    c.value = store(r);
                    a.kind = '!';
                    at(j + 1).kind = '!';
                    reduced = true;
                }
            }
            if (reduced)
                break;
        }
        const size_t before = L.size();
        std::erase_if(L, [&](int i) { return m_stock[static_cast<size_t>(i)].kind == '!'; });
        // No pattern applied in the whole pass, as for "2 3" or an unmatched bracket.
        if (L.size() == before)
            return invalid;
    }
    // A lone token that is not a number (a unit word, a bracket...) has no value.
    if (L.empty() || at(0).kind != 'N')
        return invalid;

    // Rounded to 15 digits before the output-unit step; millimetre input with inch output then
    // multiplies by 1/25.4, and toSingle gives the result.
    long double v = roundTo15Digits(at(0).value);
    if (inputUnit != outputUnit)
        v = v * (mmInput ? kInchPerMm : kMmPerInch);
    return {toSingle(v), true};
}

float ExpressionEvaluator::calculate(const QString& text) {
    // Lower-casing first lets "SQRT" and "MM" match the lower-case words Tokenize and
    // applyFunction compare.
    const Outcome r = Evaluate(Tokenize(text.toLower()));
    if (!r.valid)
        throw ExpressionError();
    return r.value;
}

}  // namespace korv

namespace korv {

QString formatCalcResult(const QString& pattern, float value) {
    return FormatFloat(pattern, value);
}

}  // namespace korv
