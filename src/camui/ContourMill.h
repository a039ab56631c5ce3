#pragma once
// TPocket: the "Rough Pocket Milling" window. The outline of a pocket (and an
// island) typed as G1/G2/G3 blocks, a tool diameter, a finish allowance and a start
// direction give the tool-centre moves of the first cut (cam/pocket.h), inserted at
// the caret of the editor that is active when Yes is pressed, all at once.
//
// While it is open, the editor that opened it has 17 of its menu items disabled
// and the active editor's cycle panel counts as open (the cycle buttons are off);
// closing gives both back. A field or block that is no number shows the Error
// Report and closes the window; a contour that does not fit shows its message and
// leaves the window open.
#include "cam/pocket.h"
#include "platform/programeditor.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korv {
class RadioGroup;
}

class TPocket : public QWidget {
    Q_OBJECT
public:
    explicit TPocket(QWidget* parent = nullptr);
    ~TPocket() override;

    // F1 shows the topic of pocket milling, the menu that holds the window's item.
    static constexpr int kHelpContext = 79;

    // The menu items of the opening editor that stay disabled while the window is open.
    static const QStringList& lockedMenuItems();

    QPlainTextEdit* OutLine = nullptr;
    QPlainTextEdit* Island = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Include Def Code as Finish"
    QCheckBox* CheckBox2 = nullptr;  // "Include Semi Finish Cut"
    korv::RadioGroup* RadioGroup1 = nullptr;
    korv::RadioGroup* Directions = nullptr;
    QLineEdit *ToolD = nullptr, *CutWidth = nullptr, *FinishAllow = nullptr, *Feed = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Yes
    QPushButton* BitBtn2 = nullptr;  // No

    QString StartX, StartY, StartMode;
    int OutlineLast = 0, IslandLast = 0;
    // The block reader (its G number carries over from click to click).
    korv::cam::PocketReader Reader;

    // Disables the locked menu items of the editor that opened the window.
    void lockEditor(korv::ProgramEditor* opener);

public slots:
    // Yes: reads the contours and writes the path. True when it was inserted.
    bool BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool generate();
    void AppException(const QString& message);
    korv::EditorRef m_opener;      // its menu items are given back at close
    korv::EditorRef m_panelEditor;  // its cycle panel flag is cleared at close
    bool m_shown = false;
};

// The rough pocket window while it is open.
extern QPointer<TPocket> Pocket;
