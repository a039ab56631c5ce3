/*
 * Text searches that place the Error Report's selection: a whole-word search that ignores letter
 * case, and a lookup that tries one given line before searching the whole text.
 */
#include "core/reportline.h"

namespace korv {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber();
}

}  // namespace

qsizetype findWholeWord(QStringView text, QStringView word, qsizetype from) {
    if (word.isEmpty() || from < 0)
        return -1;
    qsizetype i = from;
    while (true) {
        i = text.indexOf(word, i, Qt::CaseInsensitive);
        if (i < 0)
            return -1;
        const qsizetype end = i + word.size();
        const bool startOk = i == 0 || !isWordChar(text[i - 1]);
        const bool endOk = end >= text.size() || !isWordChar(text[end]);
        if (startOk && endOk)
            return i;
        // Moves on by one character rather than past the match, so no later start is missed. For
        // "G1" in "G10 G1", the hit at 0 fails on '0' and the hit at 4 is returned.
        ++i;
    }
}

qsizetype locateReportLine(QStringView text, const QString& line, int lineIndex) {
    if (line.isEmpty())
        return -1;
    if (lineIndex >= 0) {
        qsizetype start = 0;
        // Skips lineIndex newlines to reach the start of that line. When the text has fewer lines,
        // start ends at -1 and only the whole-text search runs.
        for (int n = 0; n < lineIndex && start >= 0; ++n) {
            start = text.indexOf(u'\n', start);
            if (start >= 0)
                ++start;
        }
        if (start >= 0) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end < 0)
                end = text.size();
            // first(end) cuts the text at the end of the line, so a match must lie wholly within
            // that line.
            const qsizetype at = findWholeWord(text.first(end), line, start);
            if (at >= 0)
                return at;
        }
    }
    return findWholeWord(text, line);
}

}  // namespace korv
