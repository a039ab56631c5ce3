#pragma once
// The expression evaluator of the calculator windows: one line with numbers,
// + - * /, parentheses, sqrt and the trigonometric functions, "mm" and "in" units
// and fractional inches ("#0-3/16").
//
// The line is cut into at most 100 tokens, which are then reduced by a fixed set
// of patterns, pass after pass, each pass starting again at the left and ending
// at the first reduction, until one number is left. Units are converted to the
// input unit on the way and from the input to the output unit at the end.
//
// The editor's calculator keeps token values as doubles; the stand-alone
// calculator program keeps them as floats. Both compute each step in extended
// precision and give a single-precision result.
#include "core/errors.h"

#include <QString>
#include <array>

namespace korv {

// One token.
struct StockElement {
    char kind = 0;      // 'N' number, 'C' unit word, 'F' other word, '#' '(' ')' '*' '+' '-' '/', '!' consumed
    double value = 0;   // the number of an 'N' token (a float's value in the single-precision variant)
    QString text;       // the word of an 'F' or 'C' token
};

enum class CalcUnit { Inches = 0, Millimeters = 1 };
enum class CalcAngle { Deg = 0, Rad = 1 };

// What differs between the two calculators.
struct CalcVariant {
    bool singleTokens;    // token values stored as floats (else doubles)
    float noReduceValue;  // what the reduction gives when no pattern applies
};
inline constexpr CalcVariant kEditorCalc{false, -1e13f};
inline constexpr CalcVariant kStandAloneCalc{true, 0.0f};

// A malformed expression: two numbers side by side, an operator without an
// operand, an unmatched parenthesis, an unknown word, too many tokens...
class ExpressionError : public KorvError {
public:
    ExpressionError() : KorvError(QStringLiteral("Invalid expression")) {}
};

class ExpressionEvaluator {
public:
    static constexpr int kMaxTokens = 100;

    explicit ExpressionEvaluator(CalcVariant variant = kEditorCalc);

    CalcUnit inputUnit = CalcUnit::Millimeters;
    CalcUnit outputUnit = CalcUnit::Millimeters;
    CalcAngle angleUnit = CalcAngle::Deg;

    // Fills the token records from the start; the text is already lower case.
    // Returns the index of the last token, -1 when there is none, 0 when the text
    // was cut at the token limit (then truncated() tells whether a token was lost).
    // A number that does not convert ("1.2.3", ".") raises ConvertError.
    int Tokenize(const QString& text);
    bool truncated() const { return m_truncated; }

    struct Outcome {
        float value;  // the variant's no-reduce value when not valid
        bool valid;   // false for a malformed expression
    };
    // Reduces tokens 0..last and converts the value to the output unit. Division
    // by zero and overflow raise MathError.
    Outcome Evaluate(int last);

    // The whole evaluation of a line as typed: lower-cases, tokenizes and
    // evaluates. A malformed expression raises ExpressionError.
    float calculate(const QString& text);

    const StockElement& token(int i) const { return m_stock.at(static_cast<size_t>(i)); }

private:
    double store(long double v) const;
    bool applyFunction(const QString& word, StockElement& target) const;

    CalcVariant m_variant;
    std::array<StockElement, kMaxTokens> m_stock;
    bool m_truncated = false;
};

// The result written with the calculator's pattern ("0.000" or "0.0000").
QString formatCalcResult(const QString& pattern, float value);

}  // namespace korv
