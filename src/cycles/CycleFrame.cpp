/*
 * Holds the cycle table, the panel geometry and the parts of CycleRun that every cycle shares, and
 * runs a cycle through runCycle. A run's field texts are padded to the cycle's field count. The
 * cycle converts them with extended, single or count, finds the start point with findStart, marks
 * the panel closed and appends lines with write, which stops at kMaxCycleLines. runCycle picks the
 * cycle by index and turns CycleRefused, ConvertError and MathError into a CycleResult; only a
 * refusal drops the lines already written.
 */
#include "cycles/CycleFrame.h"

#include "core/gcodetext.h"
#include "core/wordscan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korv::cycles {

// The length of each fields string is that cycle's field count and its letters give the labels;
// the two rectangle-finish entries have no tool-bar button.
const std::array<CycleInfo, kCycleCount> kCycles = {{
    {"LineAtAngle", "&Drilling", "LineAtAngleBtn", "\\LineAtAngle.WMF", "IAK", 24},
    {"GridXY", "&Drilling", "GridXYBtn", "\\GridXY.WMF", "IJKP", 25},
    {"GridYX", "&Drilling", "GridYXBtn", "\\GridXY.WMF", "IJKP", 26},
    {"OnRectangle", "&Drilling", "OnRectBtn", "\\OnRec.WMF", "IJKP", 27},
    {"BoltCircle", "&Drilling", "BoltCircleBtn", "\\BoltCircle.WMF", "UVIJK", 28},
    {"OnCircle", "&Drilling", "OnCircleBtn", "\\OnCircle.WMF", "UVIJLK", 29},
    {"ODCircle", "&Circle Milling", "ODCircleBtn", "\\ODCircle.WMF", "XYRD", 30},
    {"IDCircle", "&Circle Milling", "IDCircleBtn", "\\IDCircle.WMF", "RD", 31},
    {"FullSlot", "&Slot Milling", "FullSlotBtn", "\\Slot.WMF", "DLWAFE", 32},
    {"ContourSlot", "&Slot Milling", "SlotContourBtn", "\\Slot.WMF", "DLWAF", 33},
    {"Xdir", "&Face Milling", "FaceXBtn", "\\FaceMillingX.WMF", "IJDPFR", 34},
    {"Ydir", "&Face Milling", "FaceYBtn", "\\FaceMillingY.WMF", "IJDPFR", 35},
    {"ZigZag Xdir", "Face &Pocket", "ZigZagXBtn", "\\ZigZagX.WMF", "XYIJDKPFE", 36},
    {"ZigZag Ydir", "Face &Pocket", "ZigZagYBtn", "\\ZigZagY.WMF", "XYIJDKPFE", 37},
    {"Spiral Xdir", "Poc&ket Milling", "SpiralXBtn", "\\SpiralX.WMF", "XYIJDKPFE", 38},
    {"Spiral Ydir", "Poc&ket Milling", "SpiralYBtn", "\\SpiralY.WMF", "XYIJDKPFE", 39},
    {"InSide Xdir", "&Round Milling", "RoundInXBtn", "\\RoundX.WMF", "XYIJDKPQFE", 40},
    {"InSide Ydir", "&Round Milling", "RoundInYBtn", "\\RoundY.WMF", "XYIJDKPQFE", 41},
    {"OutSide", "&Round Milling", "RoundOutBtn", "\\RoundOut.WMF", "XYIJDKPQFE", 42},
    {"InSide", "Rectangle Fi&nish", nullptr, "\\RectInside.WMF", "XYIJDBKRFE", 43},
    {"OutSide", "Rectangle Fi&nish", nullptr, "\\RectOutside.WMF", "XYIJDBKRFE", 44},
}};

const std::array<const char*, 8> kCycleSubmenus = {
    "&Drilling",     "&Circle Milling", "&Slot Milling",   "&Face Milling",
    "Face &Pocket",  "Poc&ket Milling", "&Round Milling",  "Rectangle Fi&nish",
};

// An out-of-range index counts 0 fields, so fieldLabel then returns a null string for every k.
int fieldCount(int index) {
    if (index < 0 || index >= kCycleCount)
        return 0;
    return static_cast<int>(std::char_traits<char>::length(kCycles[index].fields));
}

QString fieldLabel(int index, int k) {
    if (k < 0 || k >= fieldCount(index))
        return {};
    return QString(QChar::fromLatin1(kCycles[index].fields[k])) + QLatin1Char('=');
}

QString fixedOpeningText(int index, int k) {
    if (index >= 12 && index <= 18 && k == 5)
        return QStringLiteral("0");
    if ((index == 19 || index == 20) && (k == 5 || k == 6))
        return QStringLiteral("0");
    return {};
}

// ---- Panel layout -----------------------------------------------------------

PanelLayout panelLayout(int clientWidth, int editorHeight, int toolBarWidth, bool resized, int fieldCount) {
    PanelLayout l;
    l.resized = resized;
    // Example: client 900, tool bar 30: 2 × 300 − 10 = 590 for the editor and 310 for the panel.
    // With client 600 the panel would get 210, so the editor shrinks to 350 and the panel gets
    // 250.
    l.editorWidth = 2 * (clientWidth / 3) - toolBarWidth / 3;
    if (clientWidth - l.editorWidth < kMinPanelWidth)
        l.editorWidth = std::max(0, clientWidth - kMinPanelWidth);
    l.panelWidth = clientWidth - l.editorWidth;
    l.buttonWidth = l.panelWidth / 2 - 30;
    l.buttonTop = editorHeight - 30;
    l.okLeft = 20;
    l.cancelLeft = l.buttonWidth + 40;
    // Below the picture: the first row's gap, the rows 35 px apart, the last field
    // and 10 px above the buttons.
    const int rows = std::clamp(fieldCount, 1, 5);
    // Rows stop at 5 because fields 5 to 9 share the rows of fields 0 to 4. Example: editor 500
    // high, 10 fields, not resized: buttons at 470 and fields 15 + 140 + 25 + 10 = 190, so the
    // picture is the smaller of the panel width and 280.
    const int fieldsHeight = (resized ? 25 : 15) + 35 * (rows - 1) + 25 + 10;
    l.pictureSize = std::max(0, std::min(l.panelWidth, l.buttonTop - fieldsHeight));
    l.pictureLeft = (l.panelWidth - l.pictureSize) / 2;
    return l;
}

QRect PanelLayout::label(int k) const {
    // Fields from 5 up form a second column 135 px to the right; the -175 (five rows of 35) lifts
    // field 5 to the row of field 0.
    const int dy = k >= 5 ? -175 : 0;
    const int dx = k >= 5 ? 135 : 0;
    const int top = pictureSize + 35 * k + dy + (resized ? 25 : 15);
    return QRect(dx + 10, top, 15, 25);
}

QRect PanelLayout::field(int k) const {
    const QRect l = label(k);
    // The field starts 20 px right of its label's left edge, at the same top.
    return QRect(l.left() + 20, l.top(), 80, 25);
}

// ---- Start point ------------------------------------------------------------

// ---- One run ----------------------------------------------------------------

CycleRun::CycleRun(int index_, QStringList fieldTexts, QString pattern, StartTexts start_)
    : index(index_), fields(std::move(fieldTexts)), numberFormat(std::move(pattern)), start(std::move(start_)) {
    // Padding with null texts lets cycles index every field of their table entry without a size
    // check.
    while (fields.size() < fieldCount(index))
        fields.append(QString());
}

bool CycleRun::isEmpty(int k) const {
    return k >= fields.size() || fields[k].isEmpty();
}

// The default is written into fields, which runCycle returns, so the panel can show it.
void CycleRun::defaultIfEmpty(int k, const QString& text) {
    if (k < fields.size() && fields[k].isEmpty())
        fields[k] = text;
}

Extended CycleRun::extended(int k) const {
    const QString text = k < fields.size() ? fields[k] : QString();
    // A field needs a digit: a lone point or sign is no number here, although
    // program text reads "X." as 0.
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    // Text that holds a digit can still be rejected by StrToFloat. An index past the fields reads
    // as empty text and is rejected by the digit test.
    return StrToFloat(text);
}

float CycleRun::single(int k) const {
    return toSingle(extended(k));
}

std::int32_t CycleRun::count(int k) const {
    // The count comes from the single-precision value, so it carries the same rounding as
    // single(k).
    return truncCount(single(k));
}

float CycleRun::convertText(const QString& text) {
    // An empty text reads as 0, as the comment on the declaration says the field rule does.
    return toSingle(StrToFloat(text.isEmpty() ? QStringLiteral("0") : text));
}

void CycleRun::findMode() {
    const StartTexts s = startTexts();
    StartMode = s.mode.isEmpty() ? QStringLiteral("90") : s.mode;
}

void CycleRun::findStart() {
    const StartTexts s = startTexts();
    StartMode = s.mode.isEmpty() ? QStringLiteral("90") : s.mode;
    // In mode "91" the X and Y texts are not converted, so a text that would fail to convert
    // raises no error.
    if (incremental()) {
        StartPointX = 0;
        StartPointY = 0;
    } else {
        StartPointX = convertText(s.x);
        StartPointY = convertText(s.y);
    }
}

static QString tooManyLines() {
    return QStringLiteral("This cycle would write more than %1 lines. Check its fields.").arg(kMaxCycleLines);
}

void CycleRun::write(const LineText& l) {
    // Tested before appending, so a run holds at most kMaxCycleLines lines and the next write
    // refuses.
    if (lines.size() >= kMaxCycleLines)
        throw CycleRefused(tooManyLines());
    lines.append(l.text());
}

void CycleRun::expectLines(Extended expected) {
    // NaN is tested on its own because every comparison with it is false and would let it through.
    if (std::isnan(expected) || expected > kMaxCycleLines)
        throw CycleRefused(tooManyLines());
}

// ---- Dispatch ---------------------------------------------------------------

CycleResult runCycle(CycleRun& run) {
    CycleResult r;
    try {
        // An index outside 0 to 20 matches no case: the result has no lines and kind None.
        switch (run.index) {
        case 0: case 1: case 2: case 3: case 4: case 5:
            runHolePattern(run);
            break;
        case 6: case 7:
            runCircleMilling(run);
            break;
        case 8: case 9:
            runSlot(run);
            break;
        case 10: case 11:
            runFaceMilling(run);
            break;
        case 12: case 13:
            runZigZagPocket(run);
            break;
        case 14: case 15:
            runSpiralPocket(run);
            break;
        case 16: case 17: case 18:
            runRoundMilling(run);
            break;
        case 19: case 20:
            runRectangleFinish(run);
            break;
        default:
            break;
        }
    } catch (const CycleRefused& e) {
        r.kind = CycleErrorKind::Refused;
        r.error = e.message();
        // A refusal discards every line written, even after closePanel; conversion and math errors
        // keep the lines written before them.
        run.lines.clear();
    } catch (const ConvertError& e) {
        r.kind = CycleErrorKind::Convert;
        r.error = e.message();
    } catch (const MathError& e) {
        r.kind = CycleErrorKind::Math;
        r.error = e.message();
    }
    // Copied after the handlers, so written defaults and the closed flag are reported for failed
    // runs too.
    r.lines = run.lines;
    r.fields = run.fields;
    r.panelClosed = run.panelClosed;
    return r;
}

QString insertionText(const QStringList& lines) {
    QString s;
    // Each line, the last included, ends with CR LF; an empty list gives an empty string.
    for (const QString& l : lines) {
        s += l;
        s += QLatin1String("\r\n");
    }
    return s;
}

}  // namespace korv::cycles
