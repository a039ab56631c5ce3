#pragma once
// AppSettings: every setting of the editor program, one field per stored value,
// plus the three list settings (view, G-code set list, speed-key file text), the
// recent-files history and the save folder. The main window owns one instance;
// every window reads it through the main window.
#include <QString>
#include <QStringList>

namespace korv {

class Registry;

// Font style bits used between the four font switches and the editor font.
enum FontStyleBits { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The editor font as built from the settings; built stays false when the read
// stopped before the last value (the library's default font is kept then).
struct EditorFontDesc {
    bool built = false;
    int style = 0;
    QString name;  // at most 31 characters
    int color = 0;  // a colour value of the class library (0x00BBGGRR)
    int size = 0;   // points
};

// The settings of the program: what the store holds, nothing of the running
// program's state (the windows keep their own).
struct AppSettings {
    QString WMFDir;
    QString MachINIDir;
    QString OpenDirectory;
    QString SaveDirectory;
    QString DXFDir;
    QString RadError;
    int ProgFormat = 0;  // 0 metric, 1 inch
    int BaudRate = 0, DataBits = 0, Parity = 0, StopBit = 0, Flow = 0, CommPort = 0, LF_CR_Control = 0;
    int TraceStartView = 0;  // stored as "ViewINI"
    int TraceLeft = 0, TraceTop = 0, TraceHeight = 0, TraceWidth = 0;
    int DXFLeft = 0, DXFTop = 0, DXFHeight = 0, DXFWidth = 0;
    bool LeadZero = false, SendZero = false, FontBold = false, FontUnderLine = false, FontStrikeOut = false,
         FontItalic = false, FastTrace = false, ShowPoints = false, ShowRapid = false, TraceWindowPos = false,
         DXFWindowPos = false;
    QString EditorFont;
    QString EngTextHeight, EngLineSpace, EngCharSpace, EngZDepth, EngRPoint, EngZFeed, EngCutFeed;
    QString RapidFeed;
    bool DXFXInput = false, DXFYInput = false, DXFRInput = false, NewLineClick = false, DXFOnTop = false,
         ShowGCodeHlp = false;
    int FontColor = 0;
    int FontSize = 0;
    int TraceForegroundColor = 0, TraceBackroundColor = 0, DXFForegroundColor = 0, DXFBackgroundColor = 0;

    // List settings (the hidden memos of the main window).
    QStringList ViewIni{"0", "0", "0", "0", "10", "0", "0", "0"};
    QStringList GCodeList{"0", "Default"};
    QString MacroTXT;
    bool MacroModified = false;

    QStringList RecentHistory;   // newest first, at most 8
    QString OpenDialogDir;       // start folder of the open dialog
    bool OpenReadOnly = false;   // the read-only choice last left in the open dialog
    QString SaveDir;             // the save folder as handed to the save dialog and transfers
    // The devices behind the port choices "Com1" to "Com4" (stored as "CommDevices",
    // one line each; any device path may be given).
    QStringList CommDevices{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

    EditorFontDesc EditorFontObject;

    // The machine G-code set currently chosen: line (line 0 + 1) of GCodeList.
    QString currentGCodeSet() const;
};

// Number of stored values.
inline constexpr int kSettingsValueCount = 58;

// Names in reading order and in writing order.
const QStringList& settingsReadOrder();
const QStringList& settingsWriteOrder();

// The editor font described by the font values of s.
EditorFontDesc editorFontDesc(const AppSettings& s);

// Reads every value in reading order. The first missing integer or switch, or a
// value of the wrong type, ends the reading silently: it and every later value
// keep their current state, the font stays unbuilt and the lists keep their texts.
void loadSettings(const Registry& reg, AppSettings& s);

// Writes every value in writing order (throws RegistryError from the store).
void saveSettings(Registry& reg, const AppSettings& s);

// The speed-key file of the machine folder; empty when no machine folder is set.
QString macrosFilePath(const AppSettings& s);
// Loads "Macros.Ini" when it exists; clears the modified mark.
void loadMacros(AppSettings& s);
// Saves "Macros.Ini" into the machine folder in force; throws FileError.
void saveMacros(AppSettings& s);

// Memo helpers: a text split into lines (CR LF, LF or CR; a final line break adds
// no empty line) and lines joined with CR LF after each.
QStringList memoLines(const QString& text);
QString memoText(const QStringList& lines);

// Puts path at the top of a history (case-insensitive), keeping at most 8 entries.
void addToHistory(QStringList& history, const QString& path);

}  // namespace korv
