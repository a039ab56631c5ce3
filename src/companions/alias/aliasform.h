#pragma once
// The `alias` program's window: while it is created it registers the database
// alias KORVDB on "<MachINIDir>/DBase/" (MachINIDir read from the settings store,
// which is never created or written here), shows the folder and closes itself
// about three seconds later. Running it again replaces the registered folder.
#include <QWidget>

class QLabel;
class QTimer;

namespace korv::alias {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // "This program will create DataBase Aliases"
    QLabel* Label4 = nullptr;  // "For Quillmark"
    QLabel* Label2 = nullptr;  // "Alias KORVDB"
    QLabel* Label3 = nullptr;  // "PATH:" + the folder
    QTimer* Timer1 = nullptr;

    // The folder registered ("<MachINIDir>/DBase/").
    QString Folder;
    // The registration failed (or the machine folder is not known); the error
    // was shown and the program ends with a failure.
    bool failed() const { return m_failed; }

public slots:
    void Timer1Timer();

private:
    void FormCreate();
    bool m_failed = false;
};

// The machine folder of the settings store, read without creating or writing
// the store; empty when the store, the key or the value is missing, or when the
// store is damaged (then *problem says so, with the store's path).
QString readMachineFolder(QString* problem = nullptr);

}  // namespace korv::alias
