#pragma once
// TErrorForm: the "Error Report" window. A tool that works through the program
// (Trace, transformations, cycles) reports its failure here and closes itself; the
// report is not modal, stays on top and leads back to the offending line: OK selects
// that line in the active editor window.
//
// Opening a report from a tool's error handler:
//
//     // the line is known (its text and, better, its 0-based line number):
//     korv::showErrorReport(message, lineText, lineIndex);
//     // no program line being processed:
//     korv::showErrorReport(message);
//
// The window shows "Program Error :" followed directly by the message. Every report
// is a window of its own (ErrorForm names the newest); it frees itself when closed.
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class TEditForm;

class TErrorForm : public QWidget {
    Q_OBJECT
public:
    // Tag values: whether the report carries a program line.
    enum { erNoLine = 0, erHasLine = 1 };

    explicit TErrorForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;       // the message line (red, bold)
    QPushButton* BitBtn1 = nullptr;  // OK

    int Tag = erNoLine;

    // The program line to select on OK (Tag becomes erHasLine). lineIndex is the
    // 0-based number of that line in the editor when the tool knows it (-1: not
    // known, the first whole-word occurrence of the text is selected then).
    void setReportLine(const QString& text, int lineIndex = -1);
    QString reportLine() const { return ReportLine; }
    int reportLineIndex() const { return ReportLineIndex; }

    // Sets the message line: "Program Error :" + message.
    void setMessage(const QString& message);

public slots:
    // OK: selects the report line in the active editor (when the report has one and
    // it is found there; otherwise the editor is left as it was), then closes.
    void BitBtn1Click();

private:
    QString ReportLine;
    int ReportLineIndex = -1;
};

// The newest report window (null once it is gone).
extern QPointer<TErrorForm> ErrorForm;

namespace korv {

// Creates and shows a new report (not modal) and returns it.
TErrorForm* showErrorReport(const QString& message);
TErrorForm* showErrorReport(const QString& message, const QString& lineText, int lineIndex = -1);

// Selects the report line in an editor window as OK does; false when nothing was
// selected (no editor, empty line, no match).
bool selectReportLine(TEditForm* editor, const QString& lineText, int lineIndex = -1);

}  // namespace korv
