#pragma once
// TGCodeSet: the "G Functions Set Up" dialog. It loads, saves and deletes the
// machine G-code sets ("<name>.Ini" in the machine folder, eleven cycle codes) and
// chooses the current one; the set list goes back to the main window when it
// closes. It loads and saves through the Trace window's GCodeList lines; the Trace
// is disabled while it is open. A save or delete that fails is reported here and
// the dialog stays open.
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TTrace1;

class TGCodeSet : public QDialog {
    Q_OBJECT
public:
    enum { HelpContext = 62 };

    explicit TGCodeSet(TTrace1* trace);

    // The eleven code fields, in file order.
    QLineEdit* SpotDr = nullptr;
    QLineEdit* SinkDr = nullptr;
    QLineEdit* PackDr = nullptr;
    QLineEdit* DeepDr = nullptr;
    QLineEdit* Tapping = nullptr;
    QLineEdit* RevTapping = nullptr;
    QLineEdit* Bore1 = nullptr;
    QLineEdit* Bore2 = nullptr;
    QLineEdit* Bore3 = nullptr;
    QLineEdit* CircleMr = nullptr;
    QLineEdit* CircleMl = nullptr;
    QList<QLineEdit*> fields() const;

    QComboBox* GCodeFile = nullptr;
    QPushButton* Button1 = nullptr;  // Save
    QPushButton* Button2 = nullptr;  // Load
    QPushButton* Button3 = nullptr;  // Delete
    QPushButton* BitBtn2 = nullptr;  // Close

    // The item equal to the combo box's text, or -1 (a typed, unsaved name).
    int selectedIndex() const;

public slots:
    void Button2Click();  // Load
    void Button1Click();  // Save
    void Button3Click();  // Delete
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void FormCreate();
    void FormClose();
    QString machineDir() const;
    QStringList* memo() const;
    void report(const QString& text);

    QPointer<TTrace1> m_trace;
    int m_previousIndex = 0;
    bool m_closed = false;
    bool m_quiet = false;  // choosing an item without loading it
};

extern QPointer<TGCodeSet> GCodeSet;
