#pragma once
// The line writer of the generators: one program line under construction.
//
//     LineText(pattern).code("G1").word('X', x).word('F', f).text()  // "G1X10.0F100.0"
//
// `code` appends a literal ("G1", "J0"), `word` a letter and its value in the
// number pattern ("0.0##", "0.0###"; never "-0.0"; a value that is not finite
// raises the floating-point error).
#include "core/fpu.h"

#include <QString>

namespace korv {

class LineText {
public:
    explicit LineText(const QString& pattern) : m_pattern(pattern) {}
    LineText& code(const char* literal);
    LineText& code(const QString& literal);
    LineText& word(char letter, Extended value);
    const QString& text() const { return m_text; }

private:
    QString m_pattern;
    QString m_text;
};

}  // namespace korv
