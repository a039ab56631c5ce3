#pragma once
// A program editor for tests of tool windows: the text is a plain string with CR LF
// line ends, positions as the real editor counts them, every edit recorded.
#include "platform/programeditor.h"

#include <QHash>
#include <QObject>
#include <QStringList>

namespace korv::test {

class FakeEditor : public QObject, public ProgramEditor {
public:
    // text may use LF or CR LF; it is kept with CR LF.
    explicit FakeEditor(const QString& text = QString(), const QString& format = QStringLiteral("0.0##"));

    QString FileName = QStringLiteral("Untitled");
    QString NumberFormat;
    bool Modified = false;
    int Tag = 0;
    bool TextBeingSet = false;
    bool CyclePanelOpen = false;
    NumericFieldState FieldState;
    QHash<QString, bool> MenuItems;  // items named here exist; others are ignored
    QStringList inserted;            // every insertAtCaret text, in order
    int activations = 0;

    QObject* editorObject() override { return this; }
    QWidget* editorWindow() override { return nullptr; }
    QString fileName() const override { return FileName; }
    QString numberFormat() const override { return NumberFormat; }
    bool isModified() const override { return Modified; }
    void setModified(bool m) override { Modified = m; }
    void setFileName(const QString& path) override { FileName = path; }
    int commandLineTag() const override { return Tag; }

    QString programText() const override { return m_text; }
    QStringList lines() const override;
    int lineCount() const override { return lines().size(); }
    QString lineText(int index) const override;
    int lineStart(int index) const override;
    int lineOfPos(int pos) const override;

    int caretPos() const override { return m_caret; }
    void setCaretPos(int pos) override;
    int selStart() const override { return qMin(m_anchor, m_caret); }
    int selLength() const override { return qAbs(m_caret - m_anchor); }
    QString selectedText() const override { return m_text.mid(selStart(), selLength()); }
    void setSelection(int start, int length) override;
    void selectLine(int index) override;

    void insertAtCaret(const QString& text) override;
    void replaceLines(int first, int count, const QStringList& newLines) override;
    void setProgramText(const QString& text) override;
    bool textBeingSet() const override { return TextBeingSet; }
    void setTextBeingSet(bool on) override { TextBeingSet = on; }

    StartPoint startPoint() const override;
    NumericFieldState& numericFieldState() override { return FieldState; }
    bool cyclePanelOpen() const override { return CyclePanelOpen; }
    void setCyclePanelOpen(bool open) override { CyclePanelOpen = open; }
    void setMenuItemEnabled(const QString& name, bool enabled) override;
    bool menuItemEnabled(const QString& name) const override { return MenuItems.value(name, false); }
    void activate() override { ++activations; }

private:
    QString m_text;
    int m_caret = 0;
    int m_anchor = 0;
};

}  // namespace korv::test
