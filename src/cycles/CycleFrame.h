#pragma once
// The frame shared by the 21 macro cycles: the cycle table, the panel layout, the
// conversion and precision rules, the start point and the line writer.
//
// How a cycle is written
// ----------------------
// A cycle is a plain function `void runXxx(CycleRun& run)` (declared at the end of
// this header, dispatched by `runCycle`). It sees nothing of the window: the run
// hands it the texts of the panel's fields, the start point texts (StartX, StartY,
// StartMode), the number pattern and, for the Z scan, the program text. It
//
//   1. reads its fields in its own order with `run.single(k)`, `run.extended(k)`,
//      `run.count(k)` (k = position on the panel, 0-based). A field with a rule for
//      the empty text is tested with `run.isEmpty(k)`, or given its default text
//      first with `run.defaultIfEmpty(k, "70")` (the panel then shows that text);
//   2. finds the start point with `run.findStart()` (sets `StartPointX`,
//      `StartPointY`, `StartMode`; converts the texts in mode "90" only), or only
//      the mode with `run.findMode()`;
//   3. calls `run.closePanel()` at the point where the panel closes: an error raised
//      before it leaves the panel open with its texts, one raised after it closes
//      the panel (and a floating-point error then keeps the lines written so far);
//   4. checks what would make it run away (a step of 0 or less, a stalled loop) and
//      refuses with `throw CycleRefused(...)`: a refusal never writes anything and
//      leaves the panel open, wherever it is raised;
//   5. computes in extended precision (`Extended`), stores named quantities with
//      `toSingle`, calls `cosE`, `sinE`, `sqrtE`, `fabsE` (argument rounded to
//      double, extended result), turns degrees into radians with `radians`, uses
//      `kPi` (the single-precision pi), and divides with `fdiv` (core/fpu.h);
//   6. writes each line with
//          run.write(run.line().code("G1").word('X', run.WordValueX).word('F', f));
//      `code` appends a literal ("G1", "J0"), `word` a letter and its value in the
//      window's number pattern (never "-0.0"). `write` refuses a run of more than
//      `kMaxCycleLines` lines, so no loop can write without end.
//   In mode "91" (`run.incremental()`) it resets the word values where its rules say.
//
// Tests build a `CycleRun` with field texts, start texts and a pattern, call
// `runCycle`, and compare `CycleResult::lines` line for line.
#include "core/fpu.h"
#include "core/linetext.h"
#include "core/numfield.h"
#include "core/precision.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace korv::cycles {

// ---- Constants --------------------------------------------------------------

// The precision and angle helpers and the line writer live in core (precision.h,
// linetext.h); the cycles use them under their plain names.
using korv::kOneOver360;
using korv::kPercent;
using korv::kPi;
// No run writes more lines than this: a cycle that would is refused before writing.
inline constexpr int kMaxCycleLines = 100000;

// ---- The 21 cycles ----------------------------------------------------------

inline constexpr int kCycleCount = 21;

struct CycleInfo {
    const char* menuItem;  // caption of the menu item ("LineAtAngle")
    const char* submenu;   // caption of its submenu under "&MacroCycles" ("&Drilling")
    const char* button;    // object name of the main window's tool-bar button, or nullptr
    const char* picture;   // picture name appended to "WMFDir" ("\LineAtAngle.WMF")
    const char* fields;    // field letters in panel order ("IAK"); labels are letter + "="
    int helpContext;       // 24 + index
};

extern const std::array<CycleInfo, kCycleCount> kCycles;

// The eight submenus of "&MacroCycles", in menu order.
extern const std::array<const char*, 8> kCycleSubmenus;

// Number of fields of cycle `index` (2 to 10).
int fieldCount(int index);
// Label caption of field k of cycle `index` ("I=").
QString fieldLabel(int index, int k);
// The fields that show a fixed text at each opening of the panel: for cycles 12 to 18
// K shows "0", for 19 and 20 B and K show "0". Returns the text, or a null QString
// when the field shows its remembered text.
QString fixedOpeningText(int index, int k);

// ---- Panel layout -----------------------------------------------------------

// Geometry of the cycle panel in an editor window whose client area is
// clientWidth wide, whose Editor is editorHeight high, with the main window's tool
// bar toolBarWidth wide, for a cycle of fieldCount fields. `resized` gives the
// layout of a resize (fields 10 px lower).
//
// A narrow window still leaves the panel kMinPanelWidth for its second column of
// fields, and a low one shrinks the picture (square, centred) so that the fields
// stay above the buttons.
inline constexpr int kMinPanelWidth = 250;
struct PanelLayout {
    int editorWidth = 0;   // 2 * (clientWidth / 3) - toolBarWidth / 3
    int panelWidth = 0;    // clientWidth - editorWidth
    int pictureSize = 0;   // square picture, panelWidth wide
    int pictureLeft = 0;
    int buttonWidth = 0;   // OK and Cancel
    int buttonTop = 0;
    int okLeft = 20;
    int cancelLeft = 0;
    QRect field(int k) const;  // in panel coordinates
    QRect label(int k) const;
    bool resized = false;
};
PanelLayout panelLayout(int clientWidth, int editorHeight, int toolBarWidth, bool resized,
                        int fieldCount = 10);

// ---- Errors -----------------------------------------------------------------

// A cycle refused before anything is written (a step of 0 or less, a loop that
// would not end, too many lines). The panel stays open.
class CycleRefused : public KorvError {
public:
    using KorvError::KorvError;
};

// ---- Precision helpers (core/precision.h) ---------------------------------

using korv::cosE;
using korv::fabsE;
using korv::radians;
using korv::sinE;
using korv::sqrtE;
using korv::truncCount;

// ---- Start point ------------------------------------------------------------

// The three texts GetStartPoint finds before the caret (StartX, StartY, StartMode).
struct StartTexts {
    QString x;
    QString y;
    QString mode = QStringLiteral("90");
};

// The Z text of the face-milling cycles (core/numfield.h): scanning back from
// caret, the first upper-case Z directly followed by a digit, '.' or '-' gives the
// run of such characters after it. Empty when there is none.
using korv::scanZText;

// ---- One run ----------------------------------------------------------------

class CycleRun;

using korv::LineText;

class CycleRun {
public:
    CycleRun(int index, QStringList fieldTexts, QString numberFormat, StartTexts start = {});
    virtual ~CycleRun() = default;

    // ---- Inputs
    int index;
    QStringList fields;    // panel texts; defaults written by defaultIfEmpty stay here
    QString numberFormat;  // "0.0##" or "0.0###"
    StartTexts start;      // what GetStartPoint returns (see startTexts)
    QString programText;   // program with CR LF line ends, for the Z scan
    int caret = 0;         // caret in programText (CR LF = two characters)

    // Hooks the panel overrides: the start point search and the Z text from the
    // editor. The defaults use `start`, `programText` and `caret`.
    virtual StartTexts startTexts() { return start; }
    virtual QString zText() { return scanZText(programText, caret); }

    // ---- Reading fields (throw ConvertError or MathError)
    bool isEmpty(int k) const;
    void defaultIfEmpty(int k, const QString& text);
    float single(int k) const;      // converted, stored single
    Extended extended(int k) const; // converted, kept extended (feeds)
    std::int32_t count(int k) const;

    // ---- Start point and mode
    void findStart();  // mode, and StartPointX/Y converted in mode "90" (0 in "91")
    void findMode();   // the mode only
    bool incremental() const { return StartMode == QLatin1String("91"); }
    // Converts a start-point or Z text as a field would be (the empty text is "0").
    static float convertText(const QString& text);

    QString StartMode = QStringLiteral("90");
    float StartPointX = 0;
    float StartPointY = 0;
    Extended WordValueX = 0;
    Extended WordValueY = 0;

    // ---- Closing the panel and writing
    void closePanel() { panelClosed = true; }
    LineText line() const { return LineText(numberFormat); }
    void write(const LineText& l);
    // Refuses beforehand a run that would write more than kMaxCycleLines lines.
    static void expectLines(Extended expected);

    // ---- Outputs
    bool panelClosed = false;
    QStringList lines;  // without line ends
};

enum class CycleErrorKind { None, Convert, Math, Refused };

struct CycleResult {
    QStringList lines;     // the lines written (those before an error included)
    QStringList fields;    // the field texts after the run (defaults written back)
    bool panelClosed = false;
    CycleErrorKind kind = CycleErrorKind::None;
    QString error;         // the message, empty when the run completed
    // True when the panel is to close and `lines` be inserted: the run got past
    // closing the panel and was not refused.
    bool closes() const { return panelClosed && kind != CycleErrorKind::Refused; }
};

// Runs the cycle of run.index (0 to 20; any other index writes nothing).
CycleResult runCycle(CycleRun& run);

// The lines as inserted: each followed by CR LF.
QString insertionText(const QStringList& lines);

// ---- The cycles -------------------------------------------------------------

void runHolePattern(CycleRun& run);      // 0 to 5
void runCircleMilling(CycleRun& run);    // 6, 7
void runSlot(CycleRun& run);             // 8, 9
void runFaceMilling(CycleRun& run);      // 10, 11
void runZigZagPocket(CycleRun& run);     // 12, 13
void runSpiralPocket(CycleRun& run);     // 14, 15
void runRoundMilling(CycleRun& run);     // 16, 17, 18
void runRectangleFinish(CycleRun& run);  // 19, 20

}  // namespace korv::cycles
