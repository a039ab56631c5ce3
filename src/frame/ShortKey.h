#pragma once
// TKeySetUp: the set-up window of one speed key. On show it takes the key's
// section out of the speed-key store ("Macros.Ini", held by the main window) into
// its memo; on close it puts the text back at the top of the store (an empty text
// removes the key) and marks the store modified. Not modal; several may be open.
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TKeySetUp : public QWidget {
    Q_OBJECT
public:
    explicit TKeySetUp(QWidget* parent = nullptr);

    QPlainTextEdit* KeyTXT = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn2 = nullptr;  // OK

    // The header of the key's section ("[DefaultF2]").
    QString SectionHeader;

public slots:
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormShow();
    void FormClose();
    bool m_taken = false;
    bool m_closed = false;
};

// The set-up window opened last (null once it is gone).
extern QPointer<TKeySetUp> KeySetUp;
