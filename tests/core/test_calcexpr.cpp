/*
 * Checks `ExpressionEvaluator` case by case: operator precedence, unit words, trig functions in
 * degrees or radians, and fractional inches in `#whole-num/den` form. It also covers the exact
 * error texts, the token limit, the single-precision variant and the result patterns. The `eval`
 * helper builds a fresh evaluator for each case, sets its input, output and angle units, and
 * returns the result as a float.
 */
#include "core/calcexpr.h"

#include <gtest/gtest.h>

#include <cmath>

using korv::CalcAngle;
using korv::CalcUnit;
using korv::ExpressionEvaluator;

namespace {

constexpr CalcUnit IN = CalcUnit::Inches;
constexpr CalcUnit MM = CalcUnit::Millimeters;

struct Case {
    const char* text;
    CalcUnit input;
    CalcUnit output;
    CalcAngle angle;
    double expected;
};

// Returning a float means each expected value is also cast to float and compared with
// `EXPECT_FLOAT_EQ`'s tolerance.
float eval(const Case& c, korv::CalcVariant variant = korv::kEditorCalc) {
    ExpressionEvaluator e(variant);
    e.inputUnit = c.input;
    e.outputUnit = c.output;
    e.angleUnit = c.angle;
    return e.calculate(QString::fromLatin1(c.text));
}

}  // namespace

TEST(CalcExpr, ReducesByPrecedenceUnitsAndFunctions) {
    const CalcAngle DEG = CalcAngle::Deg, RAD = CalcAngle::Rad;
    const Case cases[] = {
        {"2+3*4", MM, MM, DEG, 14},
        {"2*3+4", MM, MM, DEG, 10},
        {"8/4/2", MM, MM, DEG, 1},
        {"8-4-2", MM, MM, DEG, 2},
        {"3--2", MM, MM, DEG, 5},
        {"-(2)", MM, MM, DEG, -2},
        {"+5", MM, MM, DEG, 5},
        {"2*(3+4)", MM, MM, DEG, 14},
        {"((1+2)*(3-1))/4", MM, MM, DEG, 1.5},
        {" 1 + 2 % = ", MM, MM, DEG, 3},  // passed-over characters
        {"sqrt16", MM, MM, DEG, 4},
        {"SQRT(16)", MM, MM, DEG, 4},
        {"sin(30)", MM, MM, DEG, 0.5},
        {"sin 30", MM, MM, DEG, 0.5},
        {"cos(60)", MM, MM, DEG, 0.5},
        {"atan(1)", MM, MM, DEG, 45},
        {"acos(0.5)", MM, MM, DEG, 60},
        {"sin(30)", MM, MM, RAD, std::sin(30.0)},
        {"atan(1)", MM, MM, RAD, std::atan(1.0)},
        {"2*sin(30)", MM, MM, DEG, 1},
        {"#1-3/4", IN, IN, DEG, 1.75},
        {"25.4mm", IN, IN, DEG, 1},
        {"1in", MM, MM, DEG, 25.4},
        {"#0-1/2", MM, MM, DEG, 12.7},
        {"#1-1/2-1", IN, IN, DEG, 0.5},
        {"2*3mm", IN, IN, DEG, 2 * 3 * 0.03937007874015748},
        {"2+3mm", IN, IN, DEG, 2 + 3 * 0.03937007874015748},
        {"2mm*3", IN, IN, DEG, 2 * 0.03937007874015748 * 3},
        {"1mm", MM, MM, DEG, 1},  // a unit already the input unit
        {"1", IN, MM, DEG, 25.4},
        {"25.4", MM, IN, DEG, 1},
        {"1in", MM, IN, DEG, 1},
        {"1/3", MM, MM, DEG, 1.0 / 3},
    };
    // Catching `KorvError` lets a case that throws be reported with its text while the remaining
    // cases still run.
    for (const Case& c : cases) {
        try {
            EXPECT_FLOAT_EQ(eval(c), static_cast<float>(c.expected)) << c.text;
        } catch (const korv::KorvError& e) {
            ADD_FAILURE() << c.text << ": " << e.what();
        }
    }
}

// Covers juxtaposed values, dangling operators, unbalanced brackets, empty input, unknown words
// and broken fraction forms. Each must throw `ExpressionError`.
TEST(CalcExpr, MalformedExpressionsAreErrorsNotNumbers) {
    const char* cases[] = {
        "2sin30", "2(3)", "2 3", "2+", "*2", "(2", "2)", "", "  ,= ", "mm", "sin", "(", "foo 3", "sinh(1)",
        "#1-3", "#1-3/", "#1+3/4", "#(1)-3/4", "3#1-3/4 4",
    };
    for (const char* text : cases) {
        ExpressionEvaluator e;
        EXPECT_THROW(e.calculate(QString::fromLatin1(text)), korv::ExpressionError) << text;
    }
    // The reduction itself still gives each program's value for "nothing reduces".
    ExpressionEvaluator editor(korv::kEditorCalc), standAlone(korv::kStandAloneCalc);
    // Calling `Tokenize` and `Evaluate` directly skips the throw in `calculate`, which exposes the
    // invalid flag and the per-variant value it carries.
    const auto a = editor.Evaluate(editor.Tokenize("2 3"));
    const auto b = standAlone.Evaluate(standAlone.Tokenize("2 3"));
    EXPECT_FALSE(a.valid);
    EXPECT_EQ(a.value, -9999999827968.0f);
    EXPECT_FALSE(b.valid);
    EXPECT_EQ(b.value, 0.0f);
    // Blank text yields -1, the same scale on which 100 tokens yield 99 below.
    EXPECT_EQ(editor.Tokenize(" "), -1);
}

TEST(CalcExpr, ArithmeticAndConversionFailuresRaiseTheirTexts) {
    struct Fail {
        const char* text;
        const char* message;
    } cases[] = {
        {"1/0", "Floating point division by zero"},
        {"#1-3/0", "Floating point division by zero"},
        {"0/0", "Invalid floating point operation"},
        {"sqrt(-4)", "Invalid floating point operation"},
        {"asin(2)", "Invalid floating point operation"},
        {"1.2.3", "'1.2.3' is not a valid floating point value"},
        {"2+.", "'.' is not a valid floating point value"},
    };
    for (const Fail& f : cases) {
        ExpressionEvaluator e;
        try {
            e.calculate(QString::fromLatin1(f.text));
            ADD_FAILURE() << f.text << " gave a value";
        } catch (const korv::KorvError& err) {
            EXPECT_EQ(err.message(), QString::fromLatin1(f.message)) << f.text;
        }
    }
    // Beyond double range in the editor, beyond float range in the stand-alone program.
    const QString big = QStringLiteral("1") + QString(200, '0');
    ExpressionEvaluator editor(korv::kEditorCalc), standAlone(korv::kStandAloneCalc);
    EXPECT_THROW(editor.calculate(big + "*" + big), korv::MathError);
    EXPECT_THROW(standAlone.calculate("1" + QString(40, '0')), korv::MathError);
}

TEST(CalcExpr, TokenLimitEvaluatesAHundredTokensAndRejectsMore) {
    // 50 ones joined by 49 plus signs and a unit word: exactly 100 tokens.
    QString text;
    // Builds `"1+1+...+1"` with 50 ones, 49 plus signs and the unit word, giving 100 tokens that
    // sum to 50.
    for (int i = 0; i < 50; ++i)
        text += i ? QStringLiteral("+1") : QStringLiteral("1");
    text += QStringLiteral("mm");
    ExpressionEvaluator e;
    EXPECT_EQ(e.Tokenize(text), 99);
    EXPECT_FLOAT_EQ(e.calculate(text), 50);
    // Trailing blanks add no token, so the text stays at the limit.
    EXPECT_FLOAT_EQ(e.calculate(text + "  "), 50);
    // Appending `"+1"` adds two tokens, giving 102. `Tokenize` then reports 0 and sets the
    // truncated flag.
    EXPECT_THROW(e.calculate(text + "+1"), korv::ExpressionError);
    EXPECT_EQ(e.Tokenize(text + "+1"), 0);
    EXPECT_TRUE(e.truncated());
}

TEST(CalcExpr, StandAloneProgramKeepsTokensInSinglePrecision) {
    // 16777217 is 2^24+1, which a float cannot hold; it rounds to 16777216. Kept in single
    // precision the difference becomes 0, while the editor's wider tokens keep it at 1.
    const Case c{"16777217-16777216", MM, MM, CalcAngle::Deg, 0};
    EXPECT_EQ(eval(c, korv::kEditorCalc), 1.0f);
    EXPECT_EQ(eval(c, korv::kStandAloneCalc), 0.0f);
}

TEST(CalcExpr, ResultPatterns) {
    EXPECT_EQ(korv::formatCalcResult("0.000", 6), "6.000");
    EXPECT_EQ(korv::formatCalcResult("0.0000", 6), "6.0000");
    EXPECT_EQ(korv::formatCalcResult("0.000", 25.4f), "25.400");
    EXPECT_EQ(korv::formatCalcResult("0.0000", 1.0f / 3), "0.3333");
    EXPECT_EQ(korv::formatCalcResult("0.000", -2), "-2.000");
}
