/*
 * Validates numeric edit-field texts character by character, puts back the last accepted text with
 * a shifted caret when a change is rejected, and walks program text backwards from a caret through
 * the shared word scanner. The start-point walk gathers the nearest X, Y and G90/G91 and stops
 * once all three are found; the Z walk stops at its first match.
 */
#include "core/numfield.h"

#include "core/wordscan.h"

namespace korv {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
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
    // Example: lastValid "12.5" (4 characters), text "12.5a" (5) and caret 5 give 5 + 4 - 5 = 4,
    // the end of "12.5", where the caret stood before the rejected character.
    qsizetype c = qsizetype(caret) + lastValid.size() - text.size();
    if (c < 0)
        c = 0;
    if (c > lastValid.size())
        c = lastValid.size();
    return {false, lastValid, int(c)};
}

StartPoint scanStartPoint(QStringView text, qsizetype caret) {
    StartPoint sp;
    auto wanted = [](char16_t c) { return c == u'G' || c == u'X' || c == u'Y'; };
    scanWordsBefore(text, caret, kBackwardScanRules, wanted, [&](const WordSpan& w) {
        const QStringView value = text.mid(w.begin, w.end - w.begin);
        if (w.letter == u'G') {
            // Only the first G90 or G91 met walking back counts, so the one nearest the caret
            // wins.
            if (!sp.modeFound && (value.startsWith(u"90") || value.startsWith(u"91"))) {
                sp.mode = value.left(2).toString();
                sp.modeFound = true;
            }
        } else if (w.letter == u'X') {
            if (sp.x.isEmpty())
                sp.x = value.toString();
        } else if (sp.y.isEmpty()) {
            sp.y = value.toString();
        }
        // Returning false ends the backward walk once X, Y and the mode are all set.
        return !sp.complete();
    });
    return sp;
}

QString scanZText(const QString& text, qsizetype caret) {
    QString z;
    scanWordsBefore(text, caret, kBackwardScanRules, [](char16_t c) { return c == u'Z'; }, [&](const WordSpan& w) {
        z = wordText(text, w);
        return false;
    });
    return z;
}

}  // namespace korv
