#pragma once
// Where the Error Report finds the program line it reports: plain text rules over
// the editor's text as the document holds it (lines separated by '\n').
#include <QString>
#include <QStringView>

namespace korv {

// The first occurrence of word in text at or after from, as a whole word (the
// characters either side are not letters or digits) and without regard to letter
// case; -1 when there is none or word is empty.
qsizetype findWholeWord(QStringView text, QStringView word, qsizetype from = 0);

// The position at which the report line is selected, or -1 (select nothing).
// With lineIndex >= 0 (the 0-based number of the offending line, when the tool knows
// it) the line is looked for in that line first, so that a line that repeats is
// found where it failed; otherwise, or when that line no longer holds it, the first
// whole-word occurrence in the text counts.
qsizetype locateReportLine(QStringView text, const QString& line, int lineIndex = -1);

}  // namespace korv
