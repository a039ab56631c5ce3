/*
 * In-memory ProgramEditor whose whole text is one string normalized to CR LF, with positions as
 * offsets into that string and lines split at each CR LF. Anchor and caret define the selection.
 * Edits replace text around them and set Modified, and each inserted text is kept in order.
 */
#include "support/fakeeditor.h"

#include "core/settings.h"

namespace korv::test {

namespace {
// Order matters: CR LF first becomes LF so it is not doubled, then lone CR becomes LF, then every
// LF becomes CR LF; "a\r\nb\rc\n" turns into "a\r\nb\r\nc\r\n".
QString withCrLf(QString t) {
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}
}  // namespace

FakeEditor::FakeEditor(const QString& text, const QString& format) : NumberFormat(format), m_text(withCrLf(text)) {}

QStringList FakeEditor::lines() const {
    return memoLines(m_text);
}

QString FakeEditor::lineText(int index) const {
    const QStringList l = lines();
    return index >= 0 && index < l.size() ? l[index] : QString();
}

int FakeEditor::lineStart(int index) const {
    int pos = 0;
    for (int i = 0; i < index; ++i) {
        const int br = m_text.indexOf(QLatin1String("\r\n"), pos);
        if (br < 0)
            return int(m_text.size());
        pos = br + 2;
    }
    return pos;
}

int FakeEditor::lineOfPos(int pos) const {
    return int(m_text.left(pos).count(QLatin1String("\r\n")));
}

void FakeEditor::setCaretPos(int pos) {
    m_caret = m_anchor = qBound(0, pos, int(m_text.size()));
}

void FakeEditor::setSelection(int start, int length) {
    m_anchor = qBound(0, start, int(m_text.size()));
    // A negative length puts the caret before the anchor; setSelection(5, -3) gives selStart 2 and
    // selLength 3.
    m_caret = qBound(0, start + length, int(m_text.size()));
}

void FakeEditor::selectLine(int index) {
    if (index < 0 || index >= lineCount())
        return;
    setSelection(lineStart(index), int(lineText(index).size()));
}

void FakeEditor::insertAtCaret(const QString& text) {
    const QString t = withCrLf(text);
    inserted.append(t);
    const int s = selStart();
    m_text.replace(s, selLength(), t);
    setCaretPos(s + int(t.size()));
    Modified = true;
}

void FakeEditor::replaceLines(int first, int count, const QStringList& newLines) {
    QStringList l = lines();
    first = qBound(0, first, int(l.size()));
    count = qBound(0, count, int(l.size()) - first);
    // An empty or break-terminated text keeps a trailing break after the edit, unless no lines
    // remain.
    const bool endsWithBreak = m_text.endsWith(QLatin1String("\r\n")) || m_text.isEmpty();
    QStringList out = l.mid(0, first) + newLines + l.mid(first + count);
    m_text = out.join(QLatin1String("\r\n"));
    if (endsWithBreak && !out.isEmpty())
        m_text += QLatin1String("\r\n");
    // Clamping the caret and collapsing the anchor onto it drops any selection.
    setCaretPos(qMin(m_caret, int(m_text.size())));
    Modified = true;
}

void FakeEditor::setProgramText(const QString& text) {
    m_text = withCrLf(text);
    setCaretPos(0);
    Modified = true;
}

StartPoint FakeEditor::startPoint() const {
    return scanStartPoint(m_text, selStart());
}

void FakeEditor::setMenuItemEnabled(const QString& name, bool enabled) {
    if (MenuItems.contains(name))
        MenuItems[name] = enabled;
}

}  // namespace korv::test
