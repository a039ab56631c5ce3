#include "core/numfield.h"

namespace korv {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isValueChar(QChar c) {
    return isDigit(c) || c == u'.' || c == u'-';
}

}  // namespace

bool isNumericFieldText(QStringView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && t[i] == u'-')
        ++i;
    while (i < n && isDigit(t[i]))
        ++i;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isDigit(t[i]))
            ++i;
    }
    return i == n;
}

NumericFieldCheck checkNumericField(const QString& text, int caret, const QString& lastValid) {
    if (isNumericFieldText(text))
        return {true, text, caret};
    qsizetype c = qsizetype(caret) + lastValid.size() - text.size();
    if (c < 0)
        c = 0;
    if (c > lastValid.size())
        c = lastValid.size();
    return {false, lastValid, int(c)};
}

StartPoint scanStartPoint(QStringView text, qsizetype caret) {
    StartPoint sp;
    if (caret > text.size())
        caret = text.size();
    auto readValue = [&](qsizetype from) {
        qsizetype end = from;
        while (end < text.size() && isValueChar(text[end]))
            ++end;
        return text.mid(from, end - from).toString();
    };
    int found = 0;
    for (qsizetype q = caret; q > 0 && found < 3; --q) {
        const QChar ch = text[q - 1];
        if (ch == u'G') {
            if (!sp.modeFound && q + 1 < text.size() && text[q] == u'9' &&
                (text[q + 1] == u'0' || text[q + 1] == u'1')) {
                sp.mode = text.mid(q, 2).toString();
                sp.modeFound = true;
                ++found;
            }
        } else if (ch == u'X' && sp.x.isEmpty()) {
            sp.x = readValue(q);
            if (!sp.x.isEmpty())
                ++found;
        } else if (ch == u'Y' && sp.y.isEmpty()) {
            sp.y = readValue(q);
            if (!sp.y.isEmpty())
                ++found;
        }
    }
    return sp;
}

}  // namespace korv
