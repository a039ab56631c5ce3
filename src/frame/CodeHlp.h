#pragma once
// TGcodeHelpForm: the G-code help window. Created hidden at the first show of the
// main window and kept for the program's life; the editor windows show it right
// after a 'G' is typed. Its list comes from "GCodes.Ini", the help texts and
// templates from "GCodeHlp.Ini" (machine folder), the pictures "G<n>help.WMF" from
// the picture folder. Enter or a double click inserts the chosen entry's template
// at the caret, asking for each '?'; any other key hides the window and goes on
// into the program. A close request only hides it, so the editors always find it.
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class TEditForm;
namespace korv {
class MetafileView;
}

class TGcodeHelpForm : public QWidget {
    Q_OBJECT
public:
    explicit TGcodeHelpForm(QWidget* parent = nullptr);

    korv::MetafileView* GcodeHlpImage = nullptr;
    QPlainTextEdit* GCodeHlpTxt = nullptr;
    QListWidget* ListBox1 = nullptr;

    QString helpHeader() const { return HelpHeader; }
    QString helpTemplate() const { return HelpTemplate; }
    TEditForm* helpEditor() const { return HelpEditor; }

    // Expands template (asking for each '?' through editor's prompt) and inserts it
    // without a line end at the caret of the active editor window; hides the window.
    void InsertHelpTemplate(TEditForm* editor, const QString& templ);

public slots:
    void ListBox1Click();
    void ListBox1DblClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    // At the right of the main window, below its speed bar.
    void placeBesideSpeedBar();
    // Handles a key typed while the window has the focus; true when it was taken.
    bool FormKeyPress(QKeyEvent* e);
    void hideHelp();

    QStringList HelpLines;
    QString HelpHeader;
    QString HelpTemplate;
    QPointer<TEditForm> HelpEditor;
    bool m_shownOnce = false;
};
