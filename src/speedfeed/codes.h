#pragma once
// The codes of the cutting-data tables: which row window and which columns a
// speed correction reads, the base-data columns of an operation and tool type,
// and the tool types offered. Plain rules over numbers; comparisons are strict
// ("greater than"), on single-precision inputs against the thresholds as written
// (exact binary fractions as single, the others as double constants).
#include <QString>
#include <QStringList>
#include <optional>

namespace korv::speedfeed {

// The operations of the operation list, in its order.
enum Operation {
    EndMilling, FaceMilling, SlitMilling, Drilling, Reaming, Tapping,
    EndMillsHss, SlabMillsHss, FormRelievedHss, FaceShellMillsHss, SlottingSideMillsHss, DrillingHss, ReamingHss,
    OperationCount
};
const QStringList& operationNames();
inline bool isHss(int op) { return op >= EndMillsHss && op <= ReamingHss; }
inline bool isHole(int op) { return op >= Drilling && op <= Tapping; }

// A row window [low, high] of a correction table, single precision.
struct Window {
    float low;
    float high;
    bool operator==(const Window&) const = default;
};

// The window around the feed ratio v / F: low = v/F - 0.1/F, high = v/F + 0.1 - 0.1/F.
// Throws MathError for F = 0.
Window feedRatioWindow(int v, int F);
// The window of "SAFRDC" for the width ratio w.
Window widthRatioWindow(float w);

// The speed ratio S(Fmin) / S(Fmax), single precision. Throws MathError for
// S(Fmax) = 0.
float speedRatio(int speedAtMaxFeed, int speedAtMinFeed);

// "100" .. "400" (SAFFCLA, SAFRDC, SAFDR).
QString speedRatioCode(float q);
// "100" .. "200" of face milling (FMAFFCLA).
QString faceSpeedRatioCode(float q);
// "100" .. "200" of insert drilling (TSAFDCLA).
QString insertSpeedRatioCode(float q);
// Depth of cut by the index of the depth list: "100", "040", "020", "010", "004".
QString depthCode(int depthIndex);
// Lead angle: "00"/"45" in SAFFCLA, "15"/"45" in FMAFFCLA.
QString endMillAngleCode(int angleIndex);
QString faceMillAngleCode(int angleIndex);
// Width ratio code of FMAFFCLA ("010" .. "100").
QString widthRatioCode(float w);
// Tool diameter codes: HSS drilling ("008" .. "400") and insert drilling
// ("00415" .. "10015").
QString drillDiameterCode(float d);
QString insertDiameterCode(float d);

// The four base-data columns of an operation 0-5 and tool type: maximum feed,
// minimum feed and the two speeds belonging to them.
struct BaseColumns {
    QString feed, minFeed, speed, minSpeed;
    bool operator==(const BaseColumns&) const = default;
};
// Nothing for a class outside 1-12, an operation outside 0-5 or a negative tool.
std::optional<BaseColumns> baseColumns(int classNumber, int op, int toolIndex);

// The tool types offered for an operation 0-5 and class.
QStringList toolTypes(int op, int classNumber);

// HSS operations: the speed column of "SFParam" ("S0", "SR1", "SR2").
QString hssSpeedColumn(int op);
// The feed columns of "HSSFe" for operations 7-10: first column number and count.
struct HssFeedRange {
    int first;
    int count;
};
HssFeedRange hssFeedRange(int op);
// The end-mill feed column number for a diameter and depth index.
inline int endMillFeedColumn(int diameterIndex, int depthIndex) { return diameterIndex + 3 * depthIndex + 1; }

}  // namespace korv::speedfeed
