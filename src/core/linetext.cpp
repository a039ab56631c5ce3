/*
 * Builds one program line: literals are appended as given, and each word's value is checked and
 * then written in the line's number pattern.
 */
#include "core/linetext.h"

#include "core/gcodetext.h"

namespace korv {

LineText& LineText::code(const char* literal) {
    m_text += QLatin1String(literal);
    return *this;
}

LineText& LineText::code(const QString& literal) {
    m_text += literal;
    return *this;
}

LineText& LineText::word(char letter, Extended value) {
    m_text += QLatin1Char(letter);
    // checked throws the overflow or invalid-operation text before formatting, so INF or NAN never
    // reaches the line.
    m_text += FormatFloat(m_pattern, checked(value));
    return *this;
}

}  // namespace korv
