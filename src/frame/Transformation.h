#pragma once
// TTransf: the program transformations of the active editor window (mirror X,
// mirror Y, rotate, move, renumber, remove block numbers, reverse order); Tag
// selects the mode (korv::TransformMode). The five modes with values show this
// small stay-on-top window and run on OK; removing block numbers and reversing run
// at once from their launchers without showing it.
//
// A run copies the text to work on (the selection, or the whole text), rewrites
// it line by line into a new text (reverse order: in TempFile, one line each) and
// puts the result back in one replacement, so the editor's text changes only when
// the whole run succeeds. While the window
// exists it is the handler of errors: a failure opens the Error Report with the
// line being processed and closes the window.
#include "core/numfield.h"
#include "core/transform.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TTransf : public QWidget {
    Q_OBJECT
public:
    explicit TTransf(QWidget* parent = nullptr);
    ~TTransf() override;

    int Tag = 0;
    int HelpContext = 0;

    QLabel* Label1 = nullptr;  // "X"
    QLabel* Label2 = nullptr;  // "Y"
    QLabel* Label3 = nullptr;  // "Angle"
    QLabel* Label4 = nullptr;  // the prompt
    QLineEdit* XValue = nullptr;
    QLineEdit* YValue = nullptr;
    QLineEdit* Angle = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel
    QProgressBar* ProgressBar1 = nullptr;

    // The text being transformed, one program line per entry.
    QStringList TempFile;

    // The start point handed over by Reverse Order.
    QString StartX, StartY, StartMode;

    // Sets the launcher's captions and shows the fields a mode asks for; the
    // fields become numeric fields of the active editor window.
    void setupDialog(int tag, int helpContext, const QString& caption, const QString& prompt, bool showX,
                     bool showY, bool showAngle);

    // The rules' state of the last run (ErrorLineIndex: the line being processed).
    const korv::ProgramTransform& transform() const { return m_xf; }

public slots:
    // OK: runs the transformation of the window's mode. Returns false when the run
    // failed (reported, the window closing).
    bool BitBtn1Click();
    // Cancel.
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormShow();
    void run();
    void AppException(const QString& message);

    korv::ProgramTransform m_xf;
    int m_firstLine = 0;  // the editor line of TempFile's first line
    QString m_source;     // the text being transformed (lines of a failed run)
    bool m_failed = false;
};

// The transformation window with values (null once it is gone).
extern QPointer<TTransf> Transf;

// The launchers of the editor's commands; each works on the active editor of the
// tool host and disables the main window while it runs.
// A mode with values (xfMirrorX, xfMirrorY, xfRotate, xfMove, xfRenumber): shows
// the window (Transf) with the mode's caption, prompt, fields and help context.
TTransf* openTransform(korv::TransformMode mode);
// Removes the block numbers at once, without showing the window.
void removeLineNumbers();
// Reverses the order of the selection at once from the start point before it
// (a missing X or Y counts as "0", a missing mode as "90").
void reverseOrder(const korv::StartPoint& start);
