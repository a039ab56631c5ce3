#pragma once
// TEditForm: one editor window per program file (MDI child of the main window),
// with the program text control Editor. The window's commands are spread over a few
// files by topic: Edit.cpp (documents, editing, find and replace, status, tool
// openers), EditCycles.cpp (the cycle panel), EditTools.cpp (transformations and
// speed keys).
#include "core/numfield.h"
#include "platform/programeditor.h"

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QPair>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include <array>

class QLineEdit;
class QProgressBar;
class QLabel;
class QPushButton;
class QKeyEvent;
namespace korv {
class MetafileView;
}
class QTextDocument;
class QTextCursor;
class QAction;
class QPrinter;
class TFindDialog;
class TReplaceDialog;

namespace korv {

// Text positions of the program as the system counts them: every line break is
// two characters (CR LF), so a position indexes the program text (the file)
// directly. QTextDocument counts a block break as one character. All conversions
// between the two go through these functions; each costs O(log lines).
//
// A program position that falls between the CR and the LF of a break maps to
// the end of that line.
int toDocPos(const QTextDocument* doc, int programPos);
int toProgramPos(const QTextDocument* doc, int docPos);
// The whole text with CR LF line ends (a document's block breaks become CR LF;
// no-break spaces and every other character are kept as they are).
QString programTextOf(const QTextDocument* doc);

}  // namespace korv

class TEditForm : public QWidget, public korv::ProgramEditor {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    // The shared mark of a window without a file: caption and FileName.
    static const QString kUntitled;

    // ---- Controls ------------------------------------------------------------
    // The program text control. A plain-text edit that keeps character formats
    // (fonts, colours, styles) and paragraph alignment in its document; it lays
    // out only what is on screen, so programs of a million lines stay usable.
    QPlainTextEdit* Editor = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // ---- Document -------------------------------------------------------------
    QString FileName;
    QString NumberFormat;  // "0.0###" inch, "0.0##" metric; fixed at creation
    // On while the program itself changes the text or its format: the change
    // handlers (EditorChange, EditorSelectionChange) do nothing meanwhile.
    bool TextBeingSet = false;
    // Loads a program file into this window: rich text when the content is RTF,
    // else plain 8-bit text. Throws korv::FileError when the file cannot be read;
    // FileName then stays as it was ("Untitled" for a new window).
    void LoadFile(const QString& path);

    // ---- Program text API for tools -------------------------------------------
    // Every position and length below counts a line break as two characters
    // (CR LF): position p is the index of a character in programText().
    // "Lines" are the paragraphs of the text; an empty last line (the text ends
    // with a line break, or is empty) is not counted.

    // The whole text with CR LF line ends.
    QString programText() const override;
    // The lines, without line ends.
    QStringList lines() const override;
    int lineCount() const override;
    // The text of line index (0-based); empty when out of range.
    QString lineText(int index) const override;
    // Position of the first character of line index; the end of the text when
    // index is past the last line.
    int lineStart(int index) const override;
    // The 0-based line that holds position pos.
    int lineOfPos(int pos) const override;

    // Caret and selection. The caret is the end of the selection where the user
    // put it; selStart() is always the lower end.
    int caretPos() const override;
    void setCaretPos(int pos) override;  // clears the selection, scrolls to the caret
    int selStart() const override;
    int selLength() const override;
    QString selectedText() const override;  // with CR LF line ends
    // Selects length characters from start (caret at the end), scrolls to it.
    void setSelection(int start, int length) override;
    // Selects line index (without its line end) and scrolls to it; nothing
    // when index is out of range.
    void selectLine(int index) override;

    // Edits. Each is one undo step, marks the text modified and fires the change
    // handlers as typing would (they stay quiet while TextBeingSet is on; these
    // functions do not change TextBeingSet). Text may hold CR LF, LF or CR breaks.
    //
    // Replaces the selection (or inserts at the caret) with text; the caret ends
    // after the inserted text.
    void insertAtCaret(const QString& text) override;
    // Replaces count lines from first (their line ends stay) with newLines,
    // which may hold a different number of lines. count 0 inserts before first.
    void replaceLines(int first, int count, const QStringList& newLines) override;
    // Replaces the whole text; caret to 0.
    void setProgramText(const QString& text) override;

    // The character format of new text: the window's font and colour.
    void applyEditorFont(const QFont& font, const QColor& color);

    // The menus this window brings along, with their merge groups
    // (0 File, 1 Edit..SpeedCode, 9 Help).
    QList<QPair<int, QMenu*>> menus() const { return m_menus; }
    // What this window puts on the menu bar, in order, with the merge groups: the
    // menus' own actions and the commands that sit on the bar itself ("Geometry").
    QList<QPair<int, QAction*>> menuBarItems() const { return m_barItems; }
    // A key about to be tried as a shortcut: each menu of this window that holds an
    // item with that key runs its opening handler first (Edit1Click, Tools1Click,
    // Macros1Click), as opening the menu would, so the item acts on the state of now
    // (F8 on a selection made since the Tools menu was last opened).
    void prepareShortcut(const QKeyEvent* key);
    // Whether the key is the shortcut of an item of this window's menus.
    bool isMenuKey(const QKeyEvent* key) const;

    // ---- Cycle panel (EditCycles.cpp) ----------------------------------------
    // The parameter panel of the macro cycles on the right of the window: picture,
    // up to ten fields, OK and Cancel. Open from a MacroCycles menu item or the
    // main window's tool bar; OK writes the cycle's lines at CycleCaret.
    bool CyclePanelOpen = false;
    int CycleFieldCount = 0;
    int CycleIndex = 0;
    int CycleCaret = 0;  // selection start when the panel opened (CR LF = 2)
    QPointer<QWidget> CyclePanel;
    QPointer<korv::MetafileView> CycleImage;
    QPointer<QPushButton> CycleOkButton;
    QPointer<QPushButton> CycleCancelButton;
    std::array<QPointer<QLabel>, 10> CycleLabels;
    std::array<QPointer<QLineEdit>, 10> CycleEdits;
    std::array<std::array<QString, 10>, 21> CycleParams;  // last texts, per cycle
    bool CyclePanelResized = false;
    void ShowFunctionPanel();
    void CreateCycleFields(int count);
    void OnResize1();
    // Key filter of the fields: true when the key is consumed.
    bool Edit1KeyPress(QLineEdit* field, QKeyEvent* key);
    void Edit1Exit(QLineEdit* field);
    // Opens the panel of cycle index (0 to 20).
    void OpenCyclePanel(int index);

    // ---- The editor as tool windows see it (platform/programeditor.h) ---------
    QObject* editorObject() override { return this; }
    QWidget* editorWindow() override { return this; }
    QString fileName() const override { return FileName; }
    void setFileName(const QString& path) override {
        FileName = path;
        setWindowTitle(path);
    }
    QString numberFormat() const override { return NumberFormat; }
    bool isModified() const override;
    void setModified(bool modified) override;
    int commandLineTag() const override { return Tag; }
    bool textBeingSet() const override { return TextBeingSet; }
    void setTextBeingSet(bool on) override { TextBeingSet = on; }
    korv::NumericFieldState& numericFieldState() override { return FieldState; }
    bool cyclePanelOpen() const override { return CyclePanelOpen; }
    void setCyclePanelOpen(bool open) override { CyclePanelOpen = open; }
    void setMenuItemEnabled(const QString& name, bool enabled) override;
    bool menuItemEnabled(const QString& name) const override;
    void activate() override;
    // Gives this window's widget the keyboard focus: the one that had it last here,
    // else the program text, else (the cycle panel open) the panel's first field.
    void takeKeys(Qt::FocusReason reason);
    // Another program becomes the active one: this window remembers where its keys
    // were, and takeKeysBack gives them back there when it is active again. The MDI
    // area would give them to a widget of its own choosing: switching maximised
    // windows hides this one for a moment, which moves the keys on to the next
    // field of an open cycle panel (or to its OK). An activation by a click keeps
    // the keys where the user clicked.
    void keysLeaving();
    void takeKeysBack();

    // ---- Numeric-field validator state --------------------------------------
    korv::NumericFieldState FieldState;

    // ---- Numeric fields and start point (NumEdit.cpp) -------------------------
    // This window as the state holder of numeric fields: field is checked after a
    // change of its text (korv::attachNumericField(field, korv::editorFields(this))
    // in platform/numericfield.h is the usual way in; Edit1Change below is a slot
    // for a field connected by hand). Each
    // field keeps its own last accepted text; a lone "=" runs the calculator.
    void NumericFieldChanged(QLineEdit* field);
    // The start point before the caret: X and Y as written (empty when not found)
    // and the distance mode "90" or "91".
    void GetStartPoint(QString& x, QString& mode, QString& y) const;
    korv::StartPoint startPoint() const override;

    // ---- Speed keys ----------------------------------------------------------
    QString MacroSection;
    QString PromptAnswer;

    // ---- Command-line marks (CommandLine.cpp, EditTrace.cpp) ------------------
    // The window's Tag: 0, or what the command line opened it for.
    enum { emSendAndQuit = 300, emTraceAndQuit = 305 };
    int Tag = 0;

public slots:
    // Documents.
    void New1Click();
    void Open1Click();
    void Close1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();

    // Commands, status and tool openers.
    void DownLoad1Click();
    void CloseAll1Click();
    void PrintSetup1Click();
    void Print1Click();
    void Upload1Click();
    void OptionsClick();
    void Edit1Click();
    void ShowGCodeHelp1Click();
    void Undo1Click();
    void Find1Click();
    void Replace1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void SelectAll1Click();
    void Left1Click();
    void Wordwrap1Click();
    void Font1Click();
    void PointsClick();
    void Tools1Click();
    void TransferToDXFWindow1Click();
    void DXFFile1Click();
    void Calculator1Click();
    void FeedSpeedCalc1Click();
    void Engraving1Click();
    void Contour1Click();
    void TraceClick();
    void RemoveEmptyLines1Click();
    void ColorViewClick();
    void Content1Click();
    void SearchonHelp1Click();
    void HowToonWEB1Click();
    void KorvaneonWEB1Click();
    void About1Click();

    // Events and helpers of documents, commands and status (Edit.cpp).
    void EditorChange();
    void EditorSelectionChange();
    void UpdateStatusBar();
    void UpdateRecentMenu();
    void RecentFileClick(const QString& path);
    void FormActivate();
    // Find Next of the find or the replace dialog (the one that fired).
    void FindDialog1Find();
    // Replace or Replace All of the replace dialog.
    void ReplaceDialog1Replace();

    // Cycles (EditCycles.cpp).
    void LineAtAngle1Click();
    void GridXY1Click();
    void GridYX1Click();
    void OnRectangle1Click();
    void BoltCircle1Click();
    void OnCircle1Click();
    void ODCircle1Click();
    void IDCircle1Click();
    void FullSlot1Click();
    void ContourSlot1Click();
    void Xdir1Click();
    void Ydir1Click();
    void ZigZagXdir1Click();
    void ZigZagYdir1Click();
    void SpiralXdir1Click();
    void SpiralYdir1Click();
    void Xdir2Click();
    void Ydir2Click();
    void OutSide1Click();
    void InSide1Click();   // rectangle finish inside
    void OutSide2Click();  // rectangle finish outside
    void BitBtn1Click();   // cycle panel OK: the generator
    void BitBtn2Click();   // cycle panel Cancel, and closing after OK

    // Transformations and speed keys (EditTools.cpp).
    void ReNumber1Click();
    void RemoveLineNumbers1Click();
    void MirrorX1Click();
    void MirrorY1Click();
    void Rotate1Click();
    void Reverse1Click();
    void Transfer1Click();
    void Macros1Click();

    // ---- Speed keys and G-code help (EditTools.cpp) ----------------------------
    // Define/Modify F2..F7: open the key's set-up window.
    void F21Click();
    void F31Click();
    void F41Click();
    void F51Click();
    void F61Click();
    void F71Click();
    // Insert F2..F7: insert the key's lines at the caret.
    void F22Click();
    void F32Click();
    void F42Click();
    void F52Click();
    void F62Click();
    void F72Click();
    // Inserts the section named by MacroSection, asking for each '?' field.
    void ExpandSpeedKey();

private:
    void defineSpeedKey(int key);
    void insertSpeedKey(int key);
    // ---- end of speed keys and G-code help -------------------------------------

public slots:

    // Numeric fields (NumEdit.cpp): OnChange of a numeric edit; the sender is the
    // field (a QLineEdit), this window the state holder.
    void Edit1Change();

signals:
    void closed(TEditForm* self);

public:
    // The save question of a close, asked without closing (the main window asks
    // every editor window before it closes any): false when the window must stay
    // open (Cancel, or a save that failed or was cancelled).
    bool askToClose();
    // Closes the window without asking again (its question was answered); false
    // when it stayed open.
    bool closeAsked();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The program text's keys: a menu item's key is the menu's, never the text
    // control's own binding for it.
    bool eventFilter(QObject* watched, QEvent* e) override;

public:
    // The find and replace dialogs (created at their first use).
    TFindDialog* FindDialog1 = nullptr;
    TReplaceDialog* ReplaceDialog1 = nullptr;
    // A menu item by its object name ("Save1", "Cut1", "Wordwrap1", ...).
    QAction* menuItem(const QString& name) const;
    // The file is being loaded (the text control is read-only meanwhile).
    bool isLoading() const { return m_loading; }

private:
    // Replaces c's selection by text (CR LF breaks) as one undo step; a big text
    // goes in as a file is opened, starting the undo history again.
    void replaceSelection(QTextCursor& c, const QString& text);
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void buildMenus();
    void saveTo(const QString& path);
    bool saveAsDialog();
    void setFileSaveEnabled(bool enabled);
    void refreshEditButtons();
    bool hasLines() const;
    void removeEmptyLines();

    QList<QPair<int, QMenu*>> m_menus;
    // The menus whose items are set when they open, with their opening handlers.
    QList<QPair<QMenu*, void (TEditForm::*)()>> m_openingHandlers;
    void onOpening(QMenu* menu, void (TEditForm::*handler)());
    QList<QPair<int, QAction*>> m_barItems;
    QList<QKeySequence> m_menuKeys;  // the shortcuts of the menus' items
    QAction* m_topSeparator = nullptr;
    QAction* m_geometry = nullptr;  // the "Geometry" command on the menu bar
    QAction* m_botSeparator = nullptr;
    QPointer<QWidget> m_keys;  // the widget that had the keyboard last in this window
    QPointer<QWidget> m_keysLeft;  // where they were when another program became active
    bool m_shown = false;
    bool m_closeAnswered = false;  // the save question was answered (closeAsked)
    bool m_loading = false;
    QString m_saveDir;  // start folder of the save dialog, taken at creation
    std::unique_ptr<QPrinter> m_printer;
};
