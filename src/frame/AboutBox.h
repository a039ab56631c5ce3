#pragma once
// TAbout: the modal About box ("About Quillmark"): title, version, a notice and a
// mail link to the support address. A click on the panels or the picture closes it;
// a closed box is only hidden.
#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;

class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;  // title
    QLabel* Label2 = nullptr;  // version
    QLabel* Label3 = nullptr;  // notice
    QLabel* Label4 = nullptr;  // mail link
    QFrame* Panel2 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK

public slots:
    void BitBtn1Click();  // closes the box (OK, the panels, the picture)
    void Label4Click();   // opens a mail to the support address

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
};

// The About box created last.
extern QPointer<TAbout> About;

namespace korv {
// Creates an About box into About and runs it modally (the About commands).
void runAboutBox(QWidget* parent);
}  // namespace korv
