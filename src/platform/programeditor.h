#pragma once
// ProgramEditor: what a tool window may do with a program editor window. The
// editor windows of the main program implement it (TEditForm); tests use
// korv::test::FakeEditor (tests/support/fakeeditor.h). A tool window never includes
// frame/Edit.h: it gets editors from the tool host (platform/toolhost.h).
//
// Positions and lengths count a line break as two characters (CR LF): position p
// is the index of a character in programText(). "Lines" are the paragraphs of the
// text; an empty last line (the text ends with a line break) is not counted.
//
// An editor window may close while a tool still refers to it: keep an EditorRef,
// never a bare pointer, across events.
#include "core/numfield.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace korv {

// The validator state of the numeric fields whose holder is one window (an editor
// window, or the main window for the Options dialog).
struct NumericFieldState {
    bool busy = false;      // a check is running (nested change events are ignored)
    QString calcResult;     // the calculator's result handed back to a field
    QString lastValidText;  // the last text accepted in any field of the holder
};

class ProgramEditor {
public:
    virtual ~ProgramEditor() = default;

    // The object whose destruction ends this editor (for EditorRef), and the
    // window to parent or bring forward (nullptr in tests without widgets).
    virtual QObject* editorObject() = 0;
    virtual QWidget* editorWindow() = 0;

    // Document.
    virtual QString fileName() const = 0;
    // "0.0###" inch, "0.0##" metric; fixed when the window was created.
    virtual QString numberFormat() const = 0;
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    // Names the window after a file (FileName and caption).
    virtual void setFileName(const QString& path) = 0;
    // The window's command-line mark: 0, or 300 (send and quit), 305 (trace and quit).
    virtual int commandLineTag() const = 0;

    // Text.
    virtual QString programText() const = 0;
    virtual QStringList lines() const = 0;
    virtual int lineCount() const = 0;
    virtual QString lineText(int index) const = 0;  // empty when out of range
    virtual int lineStart(int index) const = 0;     // end of text past the last line
    virtual int lineOfPos(int pos) const = 0;

    // Caret and selection (selStart() is the lower end).
    virtual int caretPos() const = 0;
    virtual void setCaretPos(int pos) = 0;  // clears the selection
    virtual int selStart() const = 0;
    virtual int selLength() const = 0;
    virtual QString selectedText() const = 0;  // with CR LF line ends
    virtual void setSelection(int start, int length) = 0;
    virtual void selectLine(int index) = 0;  // nothing when out of range

    // Edits: each is one undo step and marks the text modified. Text may hold
    // CR LF, LF or CR breaks. (A text of 2 MB or more goes in as a file is
    // opened and starts the undo history again.)
    virtual void insertAtCaret(const QString& text) = 0;  // replaces the selection
    virtual void replaceLines(int first, int count, const QStringList& newLines) = 0;
    virtual void setProgramText(const QString& text) = 0;  // caret to 0
    // On while a tool changes the text: the editor's change handlers keep quiet.
    virtual bool textBeingSet() const = 0;
    virtual void setTextBeingSet(bool on) = 0;

    // The last X, Y and G90/G91 before the caret.
    virtual StartPoint startPoint() const = 0;

    // The validator state of numeric fields held by this window.
    virtual NumericFieldState& numericFieldState() = 0;

    // The cycle parameter panel is open (the rough pocket window sets it too).
    virtual bool cyclePanelOpen() const = 0;
    virtual void setCyclePanelOpen(bool open) = 0;

    // The window's menu items by object name ("Trace", "Engraving1", ...); an
    // unknown name is ignored / reads as disabled.
    virtual void setMenuItemEnabled(const QString& name, bool enabled) = 0;
    virtual bool menuItemEnabled(const QString& name) const = 0;

    // Brings the window forward and makes it the active editor.
    virtual void activate() = 0;
};

// A reference to an editor that may close: get() is nullptr once it is gone.
class EditorRef {
public:
    EditorRef() = default;
    EditorRef(ProgramEditor* e) : m_object(e ? e->editorObject() : nullptr), m_editor(e) {}  // NOLINT
    ProgramEditor* get() const { return m_object ? m_editor : nullptr; }
    ProgramEditor* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    QPointer<QObject> m_object;
    ProgramEditor* m_editor = nullptr;
};

}  // namespace korv
