#pragma once
// TOption: the modal "Options" dialog. It copies the main window's settings into
// its controls when created, writes them back on Yes (BitBtn1) and drops them on
// Ignore (BitBtn2); nothing reaches the settings store before the main window
// closes. Five pages: "Communication", "Editor", "Trace Window", "DXF Window" and
// "Directories"; it opens on "Editor".
#include "platform/radiogroup.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTabWidget;
class QTreeView;

namespace korv {
class ColorGrid;
}  // namespace korv

class TOption : public QDialog {
    Q_OBJECT
public:
    explicit TOption(QWidget* parent = nullptr);
    ~TOption() override;

    // Folder targets of the directory outline.
    enum FolderTarget { ftNone = -1, ftOpen = 0, ftSave = 1, ftDXF = 2, ftIni = 3, ftWMF = 4 };

    QTabWidget* Options = nullptr;
    QWidget* pageCommunication = nullptr;
    QWidget* pageEditor = nullptr;
    QWidget* pageTrace = nullptr;
    QWidget* pageDXF = nullptr;
    QWidget* pageDirectories = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Yes
    QPushButton* BitBtn2 = nullptr;  // Ignore

    // Communication.
    QComboBox* BaudRateList = nullptr;
    QComboBox* DataBits = nullptr;
    QComboBox* Parity = nullptr;
    QComboBox* StopBits = nullptr;
    korv::RadioGroup* FlowControl = nullptr;
    korv::RadioGroup* CommPorts = nullptr;
    korv::RadioGroup* CrControl = nullptr;
    QCheckBox* LeadZero = nullptr;
    QCheckBox* TrailZero = nullptr;
    QLineEdit* CommDevice[4] = {};  // the devices of "Com1" to "Com4"

    // Editor.
    QLabel* Label11 = nullptr;  // "Font"
    QLabel* Label14 = nullptr;  // the font sample
    QComboBox* ProgFormat = nullptr;
    QComboBox* GCodeFile = nullptr;
    QLineEdit* Edit1 = nullptr;   // text height
    QLineEdit* Edit3 = nullptr;   // line space
    QLineEdit* Edit4 = nullptr;   // character space
    QLineEdit* Edit11 = nullptr;  // depth Z
    QLineEdit* Edit5 = nullptr;   // R point
    QLineEdit* Edit6 = nullptr;   // infeed in Z
    QLineEdit* Edit7 = nullptr;   // cutting feed

    // Trace window.
    korv::ColorGrid* ColorGrid2 = nullptr;  // foreground
    korv::ColorGrid* ColorGrid3 = nullptr;  // background
    QCheckBox* FTrace = nullptr;
    QCheckBox* ShowRapid = nullptr;
    QCheckBox* ShowPoints = nullptr;
    QComboBox* ViewChoice = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* G0speed = nullptr;
    QLineEdit* RadErr = nullptr;

    // DXF window.
    korv::ColorGrid* ColorGrid4 = nullptr;  // foreground
    korv::ColorGrid* ColorGrid1 = nullptr;  // background
    QCheckBox* OnTop = nullptr;
    QCheckBox* CheckBox3 = nullptr;  // X
    QCheckBox* CheckBox4 = nullptr;  // Y
    QCheckBox* CheckBox5 = nullptr;  // R
    QCheckBox* CheckBox7 = nullptr;  // click in new line
    QCheckBox* CheckBox2 = nullptr;  // remember size and position
    QLabel* Label15 = nullptr;

    // Directories.
    QLineEdit* Open = nullptr;
    QLineEdit* Save = nullptr;
    QLineEdit* DXFdir = nullptr;
    QLineEdit* Ini = nullptr;
    QLineEdit* WMF = nullptr;
    QTabBar* DriveTabSet = nullptr;  // one tab per mounted file system
    QTreeView* FileList = nullptr;   // the folder outline
    QFileSystemModel* FolderModel = nullptr;

    // The folder target (ftNone until a folder field is clicked).
    int folderTarget() const { return m_folderTarget; }
    // The outline's current folder (its drive's root when nothing is chosen).
    QString currentFolder() const;
    // Shows a folder in the outline and makes it current (as a click in it does).
    void setCurrentFolder(const QString& path);
    // The font being edited and its colour.
    QFont dialogFont() const { return m_font; }
    QColor dialogFontColor() const { return m_fontColor; }
    int setIndexAtOpen() const { return m_setIndexAtOpen; }

public slots:
    void BitBtn1Click();  // Yes
    void BitBtn2Click();  // Ignore
    void Label11Click();  // the font dialog (also the sample's click)
    void OpenClick();
    void SaveClick();
    void DXFdirClick();
    void IniClick();
    void WMFClick();
    void FileListChange();
    void DriveTabSetChange();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildCommunication();
    void buildEditor();
    void buildTrace();
    void buildDXF();
    void buildDirectories();
    void FormCreate();
    void FormShow();
    void FormClose();
    void fillDriveTabs();
    void showDrive(const QString& root);
    void chooseTarget(int target, QLineEdit* field);
    QLineEdit* targetField() const;
    void setSample();

    int m_folderTarget = ftNone;
    int m_setIndexAtOpen = 0;
    QFont m_font;
    QColor m_fontColor;
    bool m_closed = false;
};

// The open Options dialog (null when none).
extern QPointer<TOption> Option;
