#pragma once
// TEditForm: one editor window per program file (MDI child of the main window),
// with the rich-edit control Editor. The window's commands are spread over a few
// files by topic: Edit.cpp (documents, editing, find and replace, status, tool
// openers), EditCycles.cpp (the cycle panel), EditTools.cpp (transformations and
// speed keys).
#include "core/numfield.h"

#include <QList>
#include <QMenu>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QProgressBar;
class QTextEdit;

class TEditForm : public QWidget {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    // The shared mark of a window without a file: caption and FileName.
    static const QString kUntitled;

    // ---- Controls ------------------------------------------------------------
    QTextEdit* Editor = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // ---- Document (Part of documents) ---------------------------------------
    QString FileName;
    QString NumberFormat;  // "0.0###" inch, "0.0##" metric; fixed at creation
    bool TextBeingSet = false;
    void LoadFile(const QString& path);

    // The menus this window brings along, with their merge groups
    // (0 File, 1 Edit..SpeedCode, 9 Help).
    QList<QPair<int, QMenu*>> menus() const { return m_menus; }

    // ---- Cycle panel state ---------------------------------------------------
    bool CyclePanelOpen = false;

    // ---- Numeric-field validator state --------------------------------------
    QString LastValidText;
    bool NumEditBusy = false;
    QString CalcResult;

    // ---- Numeric fields and start point (NumEdit.cpp) -------------------------
    // This window as the state holder of numeric fields: field is checked after a
    // change of its text (korv::attachNumericField in frame/NumEdit.h connects a
    // field and is the usual way in; Edit1Change below is the slot it uses). Each
    // field keeps its own last accepted text; a lone "=" runs the calculator.
    void NumericFieldChanged(QLineEdit* field);
    // The start point before the caret: X and Y as written (empty when not found)
    // and the distance mode "90" or "91".
    void GetStartPoint(QString& x, QString& mode, QString& y) const;
    korv::StartPoint startPoint() const;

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
    void TraceClick();
    void RemoveEmptyLines1Click();
    void ColorViewClick();
    void Content1Click();
    void SearchonHelp1Click();
    void HowToonWEB1Click();
    void KorvaneonWEB1Click();
    void About1Click();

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
    void InSide2Click();   // rectangle finish inside
    void OutSide2Click();  // rectangle finish outside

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

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void buildMenus();

    QList<QPair<int, QMenu*>> m_menus;
    bool m_shown = false;
};
