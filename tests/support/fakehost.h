#pragma once
// A tool host for tests of tool windows: settings of its own, editors chosen by the
// test (FakeEditor or real ones), and every report, help request and change of the
// main window recorded. Installed for the lifetime of the object.
#include "core/settings.h"
#include "platform/toolhost.h"
#include "support/fakeeditor.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace korv::test {

struct ReportedError {
    QString message;
    QString lineText;
    int lineIndex;
};

class FakeHost : public ToolHost {
public:
    FakeHost();
    ~FakeHost() override;

    AppSettings Settings;
    EditorRef Active;       // the active editor
    EditorRef LastCreated;  // the editor created last
    QWidget MainWindow;     // a stand-in main window (never shown by the host)
    bool MainEnabled = true;
    QList<ReportedError> errors;
    QList<int> helpContexts;
    QList<ReportedError> selectedLines;  // selectReportLine requests (no message)
    int cycleButtonUpdates = 0;
    // Editors made by newEditor (owned by the host).
    std::vector<std::unique_ptr<FakeEditor>> created;
    // The calculator for "=" fields; nothing when unset.
    std::function<std::optional<QString>(QWidget*)> calculator;

    // Makes e the active and the last-created editor.
    void use(ProgramEditor* e) { Active = e; LastCreated = e; }

    AppSettings& settings() override { return Settings; }
    QWidget* mainWindow() override { return &MainWindow; }
    ProgramEditor* activeEditor() override { return Active.get(); }
    ProgramEditor* lastCreatedEditor() override { return LastCreated.get(); }
    ProgramEditor* newEditor(const QString& text, bool modified) override;
    void setMainWindowEnabled(bool enabled) override { MainEnabled = enabled; }
    void updateCycleButtons() override { ++cycleButtonUpdates; }
    void showErrorReport(const QString& message, const QString& lineText, int lineIndex) override {
        errors.append({message, lineText, lineIndex});
    }
    // Records the request and selects the line in the active editor (by its index).
    bool selectReportLine(const QString& lineText, int lineIndex) override;
    void showHelp(int context) override { helpContexts.append(context); }
    std::optional<QString> runFieldCalculator(QWidget* parent) override {
        return calculator ? calculator(parent) : std::nullopt;
    }
};

}  // namespace korv::test
