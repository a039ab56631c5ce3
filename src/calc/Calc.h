#pragma once
// TForm1: the "Calculator" window. It evaluates one line with numbers, units and
// trigonometric functions (core/calcexpr.h) and writes the result with the
// pattern of the "ProgFormat" setting ("0.000" metric, "0.0000" inch).
//
// Two uses, chosen by Tag before the window is shown: stand-alone (the result
// goes into a second field, the expression stays) and field entry (the first
// evaluation replaces the expression by its result and closes the window; the
// text is handed back to the numeric field that opened it). The same window is
// the only window of the stand-alone calculator program, which differs in token
// precision, help text and where "ProgFormat" comes from (the editor's settings
// through the tool host, the stand-alone program's own read of the store).
#include "core/calcexpr.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace korv {
class Registry;
}

// The names of the calculator program (Tallivo); the editor's Calculator is the
// same window.
namespace tallivo {

enum TCalcMode { cmFieldEntry = 0, cmStandAlone = 1 };

// Which program the window belongs to.
enum class CalcProgram { Editor, Tallivo };

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr, CalcProgram program = CalcProgram::Editor);
    ~TForm1() override;

    static const QString kInputPrompt;  // "Input Expression"

    int Tag = cmFieldEntry;

    // ---- Controls ------------------------------------------------------------
    QWidget* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;  // "Input": "Inches" (0), "millimeters" (1)
    QGroupBox* RadioGroup2 = nullptr;  // "Output"
    QGroupBox* RadioGroup3 = nullptr;  // "Angle in": "Deg" (0), "Rad" (1)
    QPushButton* Button1 = nullptr;    // "Evaluate"
    QPushButton* BitBtn1 = nullptr;    // closes
    QPushButton* FunctionButtons[7] = {};  // Button2..Button8: sqrt sin cos tan asin acos atan
    QPushButton* Button9 = nullptr;    // "in"
    QPushButton* Button10 = nullptr;   // "mm"

    // The item index of a radio group (-1 when none is checked) and its setter.
    static int ItemIndex(QGroupBox* group);
    static void SetItemIndex(QGroupBox* group, int index);

    // ---- State ---------------------------------------------------------------
    bool FreshEntry = false;
    bool PendingFunction = false;
    QString ResultFormat;  // "0.000" or "0.0000"
    QString LastResult;
    int ProgFormat = 0;    // the stand-alone program's stored "ProgFormat"

    // Field entry: the text of Edit1 handed back when the window closed
    // (HandedBack tells whether it closed).
    bool HandedBack = false;
    QString CalcResult;

    // The evaluator with its token records.
    korv::ExpressionEvaluator& evaluator() { return m_eval; }

    // ---- Handlers ------------------------------------------------------------
    void Edit1Exit();  // the evaluation
    void Button2Click() { functionClick(0); }
    void Button3Click() { functionClick(1); }
    void Button4Click() { functionClick(2); }
    void Button5Click() { functionClick(3); }
    void Button6Click() { functionClick(4); }
    void Button7Click() { functionClick(5); }
    void Button8Click() { functionClick(6); }
    void Button9Click() { unitClick(QStringLiteral("in")); }
    void Button10Click() { unitClick(QStringLiteral("mm")); }
    void Edit1Enter();
    void Edit1DblClick();
    void BitBtn1Click();

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    // Returns true when the key was consumed.
    bool FormKeyPress(QKeyEvent* e);
    void functionClick(int index);
    void unitClick(const QString& unit);
    int caretStart() const;
    void installKeyPreview(QWidget* w);

    CalcProgram m_program;
    korv::ExpressionEvaluator m_eval;
    std::unique_ptr<korv::Registry> m_registry;  // the stand-alone program's store, kept open
    bool m_shownOnce = false;
};

// The calculator window opened last.
extern QPointer<TForm1> Form1;

// The help lines of the calculator's memo, per program.
QStringList calculatorHelpLines(CalcProgram program);
// Starts the stand-alone calculator program's window (title "Tallivo"): the
// application title is set and the window shown; it is freed when closed.
TForm1* startTallivo();

}  // namespace tallivo
