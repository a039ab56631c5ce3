#pragma once
// TFrameForm: the main window of the editor program ("Quillmark"). It is the MDI
// parent of the editor windows, holds the settings (AppSettings), carries the menu
// bar, the speed bar, the cycle tool bar and the status bar, opens dropped files,
// keeps the recent-files menu and opens the tool windows that belong to no single
// program. Most buttons forward to the same command of the active editor window.
#include "core/settings.h"
#include "platform/programeditor.h"
#include "platform/toolhost.h"

#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace korv {
class Registry;
}

class TEditForm;
class TGcodeHelpForm;

class TFrameForm : public QMainWindow, public korv::ToolHost {
    Q_OBJECT
public:
    explicit TFrameForm(QWidget* parent = nullptr);
    ~TFrameForm() override;

    // The settings store (read at creation, written at close).
    korv::AppSettings Settings;
    // The validator state of the Options dialog's numeric fields.
    korv::NumericFieldState FieldState;
    // The editor font built from the settings (the library default when the
    // settings did not build one, or built one without a name or size).
    QFont EditorFontObject;
    QColor EditorFontColor;

    QMdiArea* mdiArea() const { return m_mdi; }

    // The editor window of the MDI area's current sub-window, or nullptr. Taken
    // anew at each use; stays the last editor while a tool window has the focus.
    TEditForm* ActiveEditor() const;
    QList<TEditForm*> editors() const;

    // A speed-bar or tool-bar button by its name ("FileSave", "BoltCircleBtn", ...).
    QAction* button(const QString& name) const;
    QToolBar* SpeedBar() const { return m_speedBar; }
    QToolBar* ToolBar1() const { return m_toolBar; }
    QLabel* statusPanel(int i) const { return m_panels[i]; }
    void setStatusPanel(int i, const QString& text);
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* windowMenu() const { return m_windowMenu; }

    // Editor windows.
    TEditForm* createEditor();                  // a new window, shown, stored in EditForm
    void OpenInNewEditor(const QString& path);  // a new window loading path
    void WMDropFiles(const QStringList& names); // files dropped, in drop order
    void CloseAllEditors();
    void UpdateCycleButtons();
    void UpdateRecentMenu();
    // Shows or hides the editor buttons and the cycle tool bar (first window opened,
    // last window closed).
    void showEditorButtons(bool shown);
    // Re-merges the menu bar for the current editor window.
    void mergeMenus();

    // Own commands.
    void New1Click();
    void Open1Click();
    void Exit1Click();
    void TileVertically1Click();
    void Tile1Click();
    void Cascade1Click();
    void Arrangeicons1Click();
    void DownLoad1Click();
    void Options1Click();
    void CalculatorClick();
    void About1Click();
    void SpedFeedCalcClick();
    void ColorViewClick();
    void RecentFileClick(const QString& path);
    // The main window as the state holder of numeric fields (the Options dialog's):
    // OnChange of a numeric edit, the sender being the field (NumEdit.cpp).
    void NumericEditChange();

    // Called at the first activation: handles the command line.
    void ProcessCommandLine();
    // The first activation has come (the command line was handled).
    bool firstActivationDone() const { return m_firstActivationDone; }
    // The program's arguments (set by the entry before the first activation).
    QStringList CommandLine;
    // The program's exit status: not 0 after a command-line option that failed.
    static int ExitStatus;

    // Settings were loaded from / are saved to this store file.
    QString registryPath() const;

    // ---- The main window as tool windows see it (platform/toolhost.h) --------
    korv::AppSettings& settings() override { return Settings; }
    QWidget* mainWindow() override { return this; }
    korv::ProgramEditor* activeEditor() override;
    korv::ProgramEditor* lastCreatedEditor() override;
    korv::ProgramEditor* newEditor(const QString& text, bool modified) override;
    void setMainWindowEnabled(bool enabled) override { setEnabled(enabled); }
    void updateCycleButtons() override { UpdateCycleButtons(); }
    void showErrorReport(const QString& message, const QString& lineText, int lineIndex) override;
    bool selectReportLine(const QString& lineText, int lineIndex) override;
    void showHelp(int context) override;
    std::optional<QString> runFieldCalculator(QWidget* parent) override;

    // Writes the settings and "Macros.Ini" (what the close does). Failures are
    // reported once; returns false when the settings could not be written.
    bool saveAllSettings();

signals:
    void editorsChanged();

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    // Keys tried as shortcuts in this window: the active editor's menus get them
    // first (TEditForm::prepareShortcut).
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void FormActivate();
    void buildMenus();
    void buildSpeedBar();
    void buildToolBar();
    void buildStatusBar();
    void buildEditorFont();
    void forward(const char* editorHandler);
    void fillWindowMenu();

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_speedBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_panels[4] = {};
    QHash<QString, QAction*> m_buttons;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_topSeparator = nullptr;
    QAction* m_botSeparator = nullptr;
    QAction* m_windowListSeparator = nullptr;
    std::unique_ptr<korv::Registry> m_registry;
    // An editor window created while the main window was disabled (a tool such as
    // the Communication window creates one): the MDI area cannot activate it
    // then, so it is activated as soon as the main window is enabled again.
    QPointer<QMdiSubWindow> m_pendingActivation;
    // The editor windows in the order they were last active, the current one last.
    QList<QPointer<QMdiSubWindow>> m_activationHistory;
    bool m_shownOnce = false;
    bool m_firstActivationDone = false;
    bool m_closing = false;
};

extern TFrameForm* FrameForm;
// The editor window created last (null once it is gone).
extern QPointer<TEditForm> EditForm;
// The G-code help window, created at the first show of the main window.
extern QPointer<TGcodeHelpForm> GcodeHelpForm;

// The main window's current editor, or nullptr (no main window, no editor).
TEditForm* ActiveEditor();

// Opens a tool window through the opener table and returns the opener's result.
// Every tool is registered at start-up (frame/EditorTools.h): a tool without an
// opener is a programming error, thrown as such.
int openToolWindow(const char* tool, const korv::ToolRequest& request);
