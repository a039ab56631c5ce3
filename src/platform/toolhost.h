#pragma once
// ToolHost: what a tool window may do with the main program around it (the main
// window implements it; tests use korv::test::FakeHost, tests/support/fakehost.h),
// and the table of tool openers through which the editor and the main window open
// the tool windows without knowing their classes.
//
// A tool window includes this header and platform/programeditor.h, never
// frame/Main.h or frame/Edit.h.
//
//     korv::ProgramEditor* ed = korv::toolHost().activeEditor();
//     if (ed) ed->insertAtCaret(text);
//
// Tool libraries register their openers once at start-up (the program's main and
// the tests call their registerXxxTools() function):
//
//     korv::registerToolOpener(korv::tools::CoordinatesCalculator,
//                              [](const korv::ToolRequest& r) { ...; return 0; });
#include "platform/programeditor.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace korv {

struct AppSettings;

class ToolHost {
public:
    virtual ~ToolHost() = default;

    // The settings store of the program (read at start, written at close).
    virtual AppSettings& settings() = 0;
    // The main window (parent of tool windows), nullptr without one.
    virtual QWidget* mainWindow() = 0;
    // The active editor window, taken anew at each call; nullptr when none.
    virtual ProgramEditor* activeEditor() = 0;
    // The editor window created last (the number format of coordinates follows
    // it); nullptr once it is gone.
    virtual ProgramEditor* lastCreatedEditor() = 0;
    // A new editor window ("Untitled") holding text, shown; it becomes the last
    // created editor. The text counts as modified when modified is true.
    virtual ProgramEditor* newEditor(const QString& text, bool modified) = 0;
    // Enables or disables the main window (tools that keep it disabled while open).
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // Enables the cycle buttons by the active editor's cycle panel.
    virtual void updateCycleButtons() = 0;
    // The non-modal "Error Report" window ("Program Error :" + message); with a
    // program line (and its 0-based index when known) its OK selects that line.
    virtual void showErrorReport(const QString& message, const QString& lineText = QString(),
                                 int lineIndex = -1) = 0;
    // Selects a reported program line in the active editor as the Error Report's
    // OK does (its 0-based index when known, else the first whole-word match);
    // false when nothing was selected.
    virtual bool selectReportLine(const QString& lineText, int lineIndex) = 0;
    // The help topic of a help context.
    virtual void showHelp(int context) = 0;
    // The calculator for a numeric field whose text is "=": the text it hands
    // back, or nothing.
    virtual std::optional<QString> runFieldCalculator(QWidget* parent) = 0;
};

// The host in force; a host that has nothing (no settings file, no editors) when
// none was set.
ToolHost& toolHost();
// Sets the host in force; nullptr restores the empty one.
void setToolHost(ToolHost* host);

// Formats a coordinate with the number format of the editor created last (the
// general format while there is none). See FormatCoordinate in core/gcodetext.h.
QString formatCoordinate(long double value);

// ---- Tool openers --------------------------------------------------------------

// What the opener of a tool is given: the editor it was opened from (nullptr from
// the main window), the mode (the window's Tag), the start point of the program at
// the caret, and the help context.
struct ToolRequest {
    ProgramEditor* editor = nullptr;
    int mode = 0;
    QString startX, startY, startMode;
    int helpContext = 0;
};

// Tool names of the opener table.
namespace tools {
inline constexpr const char* Trace = "Trace";
inline constexpr const char* CoordinatesCalculator = "CoordinatesCalculator";
inline constexpr const char* DxfDrawing = "DxfDrawing";
inline constexpr const char* Engraving = "Engraving";
inline constexpr const char* RoughPocket = "RoughPocket";
inline constexpr const char* Communication = "Communication";
inline constexpr const char* SpeedFeed = "SpeedFeed";
}  // namespace tools

using ToolOpener = std::function<int(const ToolRequest&)>;
// Registers (or replaces) the opener of a tool; an empty opener removes it.
void registerToolOpener(const QString& tool, ToolOpener opener);
bool hasToolOpener(const QString& tool);
// Runs the opener of tool and returns its result; nothing when no opener is
// registered (a programming error: the program registers every tool).
std::optional<int> openTool(const QString& tool, const ToolRequest& request);

}  // namespace korv
