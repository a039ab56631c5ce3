/*
 * Holds the program's single ToolHost pointer and the table that maps tool names to openers.
 * toolHost() falls back to a function-local EmptyHost while no host is set, so callers never get a
 * null host. openTool looks an opener up by name and runs a copy of it.
 */
#include "platform/toolhost.h"

#include "core/gcodetext.h"
#include "core/settings.h"

#include <QHash>

namespace korv {

namespace {

// The host while no main window is there: no editors, settings of its own.
class EmptyHost : public ToolHost {
public:
    // Each call returns the same store, owned by this host and kept for as long as it lives.
    AppSettings& settings() override { return m_settings; }
    QWidget* mainWindow() override { return nullptr; }
    ProgramEditor* activeEditor() override { return nullptr; }
    ProgramEditor* lastCreatedEditor() override { return nullptr; }
    ProgramEditor* newEditor(const QString&, bool) override { return nullptr; }
    void setMainWindowEnabled(bool) override {}
    void updateCycleButtons() override {}
    void showErrorReport(const QString&, const QString&, int) override {}
    bool selectReportLine(const QString&, int) override { return false; }
    void showHelp(int) override {}
    std::optional<QString> runFieldCalculator(QWidget*) override { return std::nullopt; }

private:
    AppSettings m_settings;
};

// Not owned here: setToolHost only stores the pointer, and nullptr sends toolHost() back to the
// empty host.
ToolHost* g_host = nullptr;

// A function-local static, so the table exists whenever a registration runs at start-up, whatever
// the order in which static objects are initialised.
QHash<QString, ToolOpener>& openers() {
    static QHash<QString, ToolOpener> table;
    return table;
}

}  // namespace

ToolHost& toolHost() {
    // Created on the first call and kept until the program ends.
    static EmptyHost empty;
    return g_host ? *g_host : empty;
}

void setToolHost(ToolHost* host) {
    g_host = host;
}

QString formatCoordinate(long double value) {
    ProgramEditor* last = toolHost().lastCreatedEditor();
    const QString pattern = last ? last->numberFormat() : QString();
    // With no editor, or an editor whose number format is empty, the general FloatToStr form is
    // used.
    return pattern.isEmpty() ? FloatToStr(value) : FormatCoordinate(value, pattern);
}

void registerToolOpener(const QString& tool, ToolOpener opener) {
    // An empty std::function tests false, so passing one removes the name from the table.
    if (opener)
        openers().insert(tool, std::move(opener));
    else
        openers().remove(tool);
}

bool hasToolOpener(const QString& tool) {
    return openers().contains(tool);
}

std::optional<int> openTool(const QString& tool, const ToolRequest& request) {
    const auto it = openers().constFind(tool);
    if (it == openers().constEnd())
        return std::nullopt;
    // Calling through the iterator would use the object stored in the table, and an insert or
    // remove made during the call could destroy it while it runs.
    const ToolOpener opener = it.value();  // the opener may re-register itself
    return opener(request);
}

}  // namespace korv
