#pragma once
// TViewSetUp: the "View Set UP" dialog of the Trace window. It shows the view as
// numbers (lower left corner, screen size and, in the Iso view, the rotations) and
// on OK writes them into the main window's ViewIni, after checking them: a field
// that is no number, or a screen size of 0 or less, keeps the dialog open. The
// Trace is disabled while the dialog is open and redraws when it closes.
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class TTrace1;

class TViewSetUp : public QDialog {
    Q_OBJECT
public:
    enum { HelpContext = 61 };

    explicit TViewSetUp(TTrace1* trace);

    QLineEdit* XCorner = nullptr;
    QLineEdit* YCorner = nullptr;
    QLineEdit* ZCorner = nullptr;
    QLineEdit* XRange = nullptr;
    QLineEdit* ZRotation = nullptr;
    QLineEdit* YRotation = nullptr;
    QLineEdit* XRotation = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    void OkBtnClick();
    void CancelBtnClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void FormCreate();
    void FormClose();
    bool isIso() const;

    QPointer<TTrace1> m_trace;
    bool m_closed = false;
};

extern QPointer<TViewSetUp> ViewSetUp;
