/*
 * Moves the editor's settings between AppSettings and the settings store, and the speed keys
 * between MacroTXT and Macros.Ini in the machine folder. kValues ties each stored name to an
 * AppSettings member pointer or a Special kind. loadSettings walks kValues in reading order and
 * picks ReadString, ReadInteger or ReadBool from the member's type. saveSettings walks kWriteOrder
 * and finds each entry through descOf. Values that hold several lines pass through memoLines and
 * memoText.
 */
#include "core/settings.h"

#include "core/errors.h"
#include "core/gcodetext.h"
#include "core/paths.h"
#include "core/registry.h"
#include "core/safefile.h"

#include <QFile>

#include <functional>
#include <variant>

namespace korv {

namespace {

using StrField = QString AppSettings::*;
using IntField = int AppSettings::*;
using BoolField = bool AppSettings::*;
// Values stored as one multi-line string. History goes straight into RecentHistory, while View and
// GList are held until all reads are done.
enum class Special { History, View, GList };
using Holder = std::variant<StrField, IntField, BoolField, Special>;

struct ValueDesc {
    const char* name;
    Holder holder;
};

// Reading order.
const ValueDesc kValues[] = {
    {"RecentHistory", Special::History},
    {"View", Special::View},
    {"WMFDir", &AppSettings::WMFDir},
    {"MachINIDir", &AppSettings::MachINIDir},
    {"OpenDirectory", &AppSettings::OpenDirectory},
    {"SaveDirectory", &AppSettings::SaveDirectory},
    {"RadError", &AppSettings::RadError},
    {"GList", Special::GList},
    {"ProgFormat", &AppSettings::ProgFormat},
    {"BaudRate", &AppSettings::BaudRate},
    {"DataBits", &AppSettings::DataBits},
    {"Parity", &AppSettings::Parity},
    {"StopBit", &AppSettings::StopBit},
    {"Flow", &AppSettings::Flow},
    {"CommPort", &AppSettings::CommPort},
    {"LF_CR_Control", &AppSettings::LF_CR_Control},
    {"FontBold", &AppSettings::FontBold},
    {"FontUnderLine", &AppSettings::FontUnderLine},
    {"FontStrikeOut", &AppSettings::FontStrikeOut},
    {"FontItalic", &AppSettings::FontItalic},
    {"FontColor", &AppSettings::FontColor},
    {"FontSize", &AppSettings::FontSize},
    {"EditorFont", &AppSettings::EditorFont},
    {"DXFDir", &AppSettings::DXFDir},
    {"ViewINI", &AppSettings::TraceStartView},
    {"LeadZero", &AppSettings::LeadZero},
    {"SendZero", &AppSettings::SendZero},
    {"FastTrace", &AppSettings::FastTrace},
    {"ShowPoints", &AppSettings::ShowPoints},
    {"ShowRapid", &AppSettings::ShowRapid},
    {"TraceWindowPos", &AppSettings::TraceWindowPos},
    {"DXFWindowPos", &AppSettings::DXFWindowPos},
    {"EngTextHeight", &AppSettings::EngTextHeight},
    {"EngLineSpace", &AppSettings::EngLineSpace},
    {"EngCharSpace", &AppSettings::EngCharSpace},
    {"EngZDepth", &AppSettings::EngZDepth},
    {"EngRPoint", &AppSettings::EngRPoint},
    {"EngZFeed", &AppSettings::EngZFeed},
    {"EngCutFeed", &AppSettings::EngCutFeed},
    {"DXFXInput", &AppSettings::DXFXInput},
    {"DXFYInput", &AppSettings::DXFYInput},
    {"DXFRInput", &AppSettings::DXFRInput},
    {"NewLineClick", &AppSettings::NewLineClick},
    {"ShowGCodeHlp", &AppSettings::ShowGCodeHlp},
    {"DXFOnTop", &AppSettings::DXFOnTop},
    {"TraceForegroundColor", &AppSettings::TraceForegroundColor},
    {"TraceBackroundColor", &AppSettings::TraceBackroundColor},
    {"DXFForegroundColor", &AppSettings::DXFForegroundColor},
    {"DXFBackgroundColor", &AppSettings::DXFBackgroundColor},
    {"DXFLeft", &AppSettings::DXFLeft},
    {"DXFTop", &AppSettings::DXFTop},
    {"DXFHeight", &AppSettings::DXFHeight},
    {"DXFWidth", &AppSettings::DXFWidth},
    {"TraceLeft", &AppSettings::TraceLeft},
    {"TraceTop", &AppSettings::TraceTop},
    {"TraceHeight", &AppSettings::TraceHeight},
    {"TraceWidth", &AppSettings::TraceWidth},
    {"RapidFeed", &AppSettings::RapidFeed},
};
// The assert checks only the count. Each name in kWriteOrder must also appear in kValues, or
// descOf throws partway through saveSettings.
static_assert(sizeof(kValues) / sizeof(kValues[0]) == kSettingsValueCount);

const char* const kWriteOrder[] = {
    "RecentHistory", "WMFDir", "MachINIDir", "View", "GList", "RapidFeed", "BaudRate", "DataBits", "Parity",
    "StopBit", "ProgFormat", "Flow", "CommPort", "LF_CR_Control", "OpenDirectory", "SaveDirectory", "FontBold",
    "FontUnderLine", "FontStrikeOut", "FontItalic", "FontColor", "FontSize", "EditorFont", "RadError", "DXFDir",
    "ViewINI", "LeadZero", "SendZero", "FastTrace", "ShowPoints", "ShowRapid", "TraceWindowPos", "ShowGCodeHlp",
    "TraceLeft", "TraceTop", "TraceHeight", "TraceWidth", "DXFWindowPos", "DXFLeft", "DXFTop", "DXFHeight",
    "DXFWidth", "EngTextHeight", "EngLineSpace", "EngCharSpace", "EngZDepth", "EngRPoint", "EngZFeed",
    "EngCutFeed", "DXFXInput", "DXFYInput", "DXFRInput", "NewLineClick", "DXFOnTop", "TraceForegroundColor",
    "TraceBackroundColor", "DXFForegroundColor", "DXFBackgroundColor",
};
static_assert(sizeof(kWriteOrder) / sizeof(kWriteOrder[0]) == kSettingsValueCount);

// Linear search with a case-sensitive, exact comparison. A name that is not in kValues throws
// KorvError.
const ValueDesc& descOf(const QString& name) {
    for (const ValueDesc& d : kValues)
        if (name == QLatin1String(d.name))
            return d;
    throw KorvError(QStringLiteral("Unknown setting '%1'").arg(name));
}

}  // namespace

// GCodeList[0] holds the index of the current set as text, and the set names follow it. For
// {"1","Default","Mill"}, the index 1 is below size-1 = 2, so the result is "Mill". An index of 2
// or text that is not a number gives an empty string.
QString AppSettings::currentGCodeSet() const {
    bool ok = false;
    const int index = GCodeList.value(0).trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= GCodeList.size() - 1)
        return QString();
    return GCodeList.value(index + 1);
}

// Built once, on the first call, in kValues order.
const QStringList& settingsReadOrder() {
    static const QStringList names = [] {
        QStringList n;
        for (const ValueDesc& d : kValues)
            n << QLatin1String(d.name);
        return n;
    }();
    return names;
}

const QStringList& settingsWriteOrder() {
    static const QStringList names = [] {
        QStringList n;
        for (const char* c : kWriteOrder)
            n << QLatin1String(c);
        return n;
    }();
    return names;
}

QStringList memoLines(const QString& text) {
    return SplitBlocks(text);
}

// Every line, the last one included, ends with "\r\n". For {"a","b"} the result is "a\r\nb\r\n",
// and an empty list gives an empty string.
QString memoText(const QStringList& lines) {
    QString t;
    for (const QString& l : lines) {
        t += l;
        t += QStringLiteral("\r\n");
    }
    return t;
}

// Removes every copy of path regardless of case, puts path first, then keeps at most 8 entries.
// With 8 other entries, the prepend makes 9 and the entry at index 8 is dropped.
void addToHistory(QStringList& history, const QString& path) {
    for (int i = history.size() - 1; i >= 0; --i)
        if (history[i].compare(path, Qt::CaseInsensitive) == 0)
            history.removeAt(i);
    history.prepend(path);
    while (history.size() > 8)
        history.removeAt(8);
}

// Each true flag adds its style bit, and the font name is cut to 31 characters.
EditorFontDesc editorFontDesc(const AppSettings& s) {
    EditorFontDesc f;
    f.built = true;
    f.style = (s.FontBold ? fsBold : 0) | (s.FontItalic ? fsItalic : 0) | (s.FontUnderLine ? fsUnderline : 0) |
              (s.FontStrikeOut ? fsStrikeOut : 0);
    f.name = s.EditorFont.left(31);
    f.color = s.FontColor;
    f.size = s.FontSize;
    return f;
}

void loadSettings(const Registry& reg, AppSettings& s) {
    QString view, glist;
    // The font, ViewIni and GCodeList steps are inside the try as well. When a read fails,
    // EditorFontObject, ViewIni and GCodeList therefore also keep their earlier values.
    try {
        for (const ValueDesc& d : kValues) {
            const QString name = QLatin1String(d.name);
            if (auto sp = std::get_if<Special>(&d.holder)) {
                const QString text = reg.ReadString(name);
                if (*sp == Special::History)
                    s.RecentHistory = memoLines(text);
                else if (*sp == Special::View)
                    view = text;
                else
                    glist = text;
            } else if (auto sf = std::get_if<StrField>(&d.holder)) {
                s.*(*sf) = reg.ReadString(name);
            } else if (auto inf = std::get_if<IntField>(&d.holder)) {
                s.*(*inf) = reg.ReadInteger(name);
            } else if (auto bf = std::get_if<BoolField>(&d.holder)) {
                s.*(*bf) = reg.ReadBool(name);
            }
            // OpenDirectory and SaveDirectory come before LF_CR_Control in kValues, so both are
            // already read when they are copied here. A failed read before this point leaves
            // OpenDialogDir and SaveDir unchanged.
            if (name == QLatin1String("LF_CR_Control")) {
                s.OpenDialogDir = s.OpenDirectory;
                s.SaveDir = s.SaveDirectory;
            }
        }
        s.EditorFontObject = editorFontDesc(s);

        s.ViewIni = memoLines(view);
        // A stored View with fewer than 7 lines is replaced by these 8 defaults.
        if (s.ViewIni.size() < 7)
            s.ViewIni = QStringList{"0", "0", "0", "0", "10", "0", "-23", "0"};
        s.GCodeList = memoLines(glist);
        // A list of at most two lines is replaced, including "0" followed by a single name. An
        // index plus at least two names is kept.
        if (s.GCodeList.size() <= 2)
            s.GCodeList = QStringList{"0", "Default"};
    } catch (...) {
        // The first failing read ends the reading; everything after it keeps its
        // start state, without a message.
    }
    // Kept apart from the values above: an older store without it keeps the defaults.
    try {
        if (reg.ValueExists(QStringLiteral("CommDevices"))) {
            QStringList devices = memoLines(reg.ReadString(QStringLiteral("CommDevices")));
            // Only as many entries as both lists share are overwritten. Extra stored lines are
            // ignored, and entries beyond the stored ones keep their start values.
            for (int i = 0; i < s.CommDevices.size() && i < devices.size(); ++i)
                s.CommDevices[i] = devices[i].trimmed();
        }
    } catch (...) {
    }
}

// Each write only stays in the registry until CloseKey or Flush saves it. With no key open, the
// first WriteString throws and nothing after it is written.
void saveSettings(Registry& reg, const AppSettings& s) {
    for (const char* c : kWriteOrder) {
        const QString name = QLatin1String(c);
        const ValueDesc& d = descOf(name);
        if (auto sp = std::get_if<Special>(&d.holder)) {
            const QStringList& lines =
                *sp == Special::History ? s.RecentHistory : (*sp == Special::View ? s.ViewIni : s.GCodeList);
            reg.WriteString(name, memoText(lines));
        } else if (auto sf = std::get_if<StrField>(&d.holder)) {
            reg.WriteString(name, s.*(*sf));
        } else if (auto inf = std::get_if<IntField>(&d.holder)) {
            reg.WriteInteger(name, s.*(*inf));
        } else if (auto bf = std::get_if<BoolField>(&d.holder)) {
            reg.WriteBool(name, s.*(*bf));
        }
    }
    // Written last and outside the table, so the reader can tell an older store that lacks it from
    // one that has it.
    reg.WriteString(QStringLiteral("CommDevices"), memoText(s.CommDevices));
}

QString macrosFilePath(const AppSettings& s) {
    return resolveFileNoCase(s.MachINIDir, QStringLiteral("Macros.Ini"));
}

// A missing file, or one that cannot be opened, leaves MacroTXT as it was. MacroModified is
// cleared either way. The bytes are read as Latin-1.
void loadMacros(AppSettings& s) {
    const QString path = findFileNoCase(s.MachINIDir, QStringLiteral("Macros.Ini"));
    if (!path.isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            s.MacroTXT = QString::fromLatin1(f.readAll());
    }
    s.MacroModified = false;
}

void saveMacros(AppSettings& s) {
    const QString path = macrosFilePath(s);
    if (path.isEmpty())
        throw FileError(QStringLiteral("No machine folder is set in Options: the speed keys could not be saved."));
    // Splitting and joining again makes every line end in "\r\n", the last one included, before
    // the text is encoded as Latin-1.
    const QString text = memoText(memoLines(s.MacroTXT));
    QString reason;
    if (!writeFileSafely(path, text.toLatin1(), &reason))
        throw FileError(QStringLiteral("Cannot write file %1. %2").arg(path, reason));
    // Cleared only after a successful write. Each failure above throws first, so the text stays
    // marked as modified.
    s.MacroModified = false;
}

}  // namespace korv
