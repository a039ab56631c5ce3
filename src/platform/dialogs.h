#pragma once
// Every message box, file dialog, font dialog, printer dialog, modal run and
// shell request of the system goes through Dialogs, so that tests can script the
// answers (tests/support/fakedialogs.h) and assert every text and title.
#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QUrl;
class QWidget;

namespace korv {

struct OpenFileRequest {
    QString title;
    QString dir;
    QString filter;  // in the class library's form: "Desc|*.a;*.b|Desc2|*.c"
    bool multiple = false;
    bool readOnly = false;  // in: the choice shown; out: the choice left by the user
};

struct SaveFileRequest {
    QString title;
    QString dir;
    QString fileName;  // proposed name
    QString filter;    // the class library's form
    QString defaultSuffix;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box; returns the button pressed.
    virtual QMessageBox::StandardButton message(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;
    // The chosen files, empty when cancelled.
    virtual QStringList openFiles(QWidget* parent, OpenFileRequest& req) = 0;
    // The chosen file, empty when cancelled.
    virtual QString saveFile(QWidget* parent, const SaveFileRequest& req) = 0;
    // A folder, empty when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& dir) = 0;
    // Font with colour; false when cancelled.
    virtual bool chooseFont(QWidget* parent, QFont& font, QColor& color) = 0;
    // The print dialog (printer, copies, range); false when cancelled.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
    // The printer set-up dialog; false when cancelled.
    virtual bool printerSetup(QWidget* parent, QPrinter& printer) = 0;
    // Runs a modal dialog and returns its result code.
    virtual int execModal(QDialog* dialog) = 0;
    // Asks the desktop to open a web page or mail link; false when it could not.
    virtual bool openUrl(const QUrl& url) = 0;
};

// The dialogs in force (the real ones unless a test set others).
Dialogs& dialogs();
// Sets the dialogs in force; nullptr restores the real ones.
void setDialogs(Dialogs* d);

// Short forms.
void showMessage(QWidget* parent, const QString& text, const QString& title,
                 QMessageBox::Icon icon = QMessageBox::Information);
QMessageBox::StandardButton ask(QWidget* parent, const QString& text, const QString& title,
                                QMessageBox::StandardButtons buttons, QMessageBox::Icon icon = QMessageBox::Question);

// Asks the desktop to open a web page or mail link; "Could not create process"
// when it cannot.
void openUrlOrReport(QWidget* parent, const QUrl& url);

// "Desc|*.a;*.b|..." to Qt's "Desc (*.a *.b);;...".
QString qtFilter(const QString& vclFilter);

// The application's title ("Quillmark" for the editor).
QString appTitle();

}  // namespace korv
