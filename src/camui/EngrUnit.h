#pragma once
// TEngr: the "Engraving" window. It engraves the typed text with a stroke font of
// the picture folder, along lines or around an arc, into the editor that was active
// when the window was created (TargetEditor): "&Do It" builds the whole engraving
// first (cam/engrave.h) and inserts it at that editor's caret in one step, then
// closes. The main window stays disabled while it is open.
#include "cam/engrave.h"
#include "platform/programeditor.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korv {
class RadioGroup;
}

class TEngr : public QWidget {
    Q_OBJECT
public:
    explicit TEngr(QWidget* parent = nullptr);
    ~TEngr() override;

    QPlainTextEdit* Text = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* FontsList = nullptr;
    korv::RadioGroup* RadioGroup1 = nullptr;  // "Justification"
    korv::RadioGroup* RadioGroup2 = nullptr;  // "Style"
    korv::RadioGroup* RadioGroup3 = nullptr;  // "Direction" (arcs)
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr,
              *Edit11 = nullptr, *Edit12 = nullptr;
    QLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label14 = nullptr;
    QLabel* Label5 = nullptr;  // "Space between characters"
    QPushButton* BitBtn1 = nullptr;  // "&Do It"
    QPushButton* BitBtn2 = nullptr;  // Cancel

    // Handed over by the opener.
    QString StartX, StartY, StartMode;
    // The editor that receives the engraving.
    korv::EditorRef TargetEditor;
    QString CurrentZText;
    int MaxLineLength = 0;

    // Fills the font list from the picture folder and applies the chosen font.
    void FormShow();
    void FontsListChange();
    void RadioGroup1Click();
    void RadioGroup2Click();

public slots:
    // "&Do It". Returns true when the engraving was inserted.
    bool BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool run();
    bool m_shown = false;
};

// The Engraving window while it is open.
extern QPointer<TEngr> Engr;
