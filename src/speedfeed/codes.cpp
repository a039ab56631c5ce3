/*
 * Turns the numbers of a computation into the row windows and column codes of the cutting-data
 * tables, and lists the operations and the tool types offered. The window functions give the ratio
 * range a correction query searches; the code functions pick a column suffix by testing thresholds
 * from the highest down, so the first one exceeded wins. baseColumns joins per-class column bases
 * with the tool index to name the four base-data columns. All of it is pure: the only state is
 * function-local constant tables.
 */
#include "speedfeed/codes.h"

#include "core/fpu.h"

namespace korv::speedfeed {

const QStringList& operationNames() {
    static const QStringList names{
        "End Milling", "Face Milling", "Slit Milling", "Drilling", "Reaming", "Tapping", "End Mills HSS",
        "Plain or Slab Mills HSS", "Form Relieved Cutters HSS", "Face & Shell Mills  HSS",
        "Slotting & Side Mills  HSS", "Drilling HSS", "Reaming HSS"};
    return names;
}

// The window around v/F is asymmetric: for v = 30 and F = 10 the ratio is 3.0, the low end 3.0 -
// 0.01 = 2.99 and the high end 3.0 + (0.1 - 0.01) = 3.09; each bound is rounded to single.
Window feedRatioWindow(int v, int F) {
    const float r = toSingle(fdiv(v, F));
    const float f = toSingle(fdiv(0.1, F));
    const float g = toSingle(0.1 - fdiv(0.1, F));
    return {toSingle(Extended(r) - f), toSingle(Extended(r) + g)};
}

// Each branch is taken only when w exceeds its threshold; for example w = 0.5 gives [0.45, 0.55],
// w = 0.09 gives [0.065, 0.115] and any w of 0.035 or below gives [0, 0.035].
Window widthRatioWindow(float w) {
    // The float w is compared with a double constant: a w read as 0.82f lies just below the double
    // 0.82, so it takes the second window, not this one.
    if (w > 0.82)
        return {0.76f, 1.05f};
    if (w > 0.65)
        return {0.605f, 0.759f};
    if (w > 0.1)
        return {toSingle(Extended(w) - 0.05), toSingle(Extended(w) + 0.05)};
    if (w > 0.075)
        return {toSingle(Extended(w) - 0.025), toSingle(Extended(w) + 0.025)};
    if (w > 0.035)
        return {toSingle(Extended(w) - 0.015), toSingle(Extended(w) + 0.015)};
    return {0.0f, 0.035f};
}

// The speed at the minimum feed is divided by the speed at the maximum feed: 400 and 800 give 2.0,
// which speedRatioCode maps to "200" (above 1.75, not above 2.25).
float speedRatio(int speedAtMaxFeed, int speedAtMinFeed) {
    return toSingle(fdiv(speedAtMinFeed, speedAtMaxFeed));
}

QString speedRatioCode(float q) {
    if (q > 3.5f) return QStringLiteral("400");
    if (q > 2.75f) return QStringLiteral("300");
    if (q > 2.25f) return QStringLiteral("250");
    if (q > 1.75f) return QStringLiteral("200");
    if (q > 1.375f) return QStringLiteral("150");
    if (q > 1.125f) return QStringLiteral("125");
    return QStringLiteral("100");
}

QString faceSpeedRatioCode(float q) {
    if (q > 1.8) return QStringLiteral("200");
    if (q > 1.62) return QStringLiteral("175");
    if (q > 1.47) return QStringLiteral("150");
    if (q > 1.3) return QStringLiteral("135");
    if (q > 1.18) return QStringLiteral("125");
    if (q > 1.05) return QStringLiteral("110");
    return QStringLiteral("100");
}

QString insertSpeedRatioCode(float q) {
    if (q > 1.875f) return QStringLiteral("200");
    if (q > 1.625f) return QStringLiteral("175");
    if (q > 1.438) return QStringLiteral("150");
    if (q > 1.3) return QStringLiteral("135");
    if (q > 1.18) return QStringLiteral("125");
    if (q > 1.05) return QStringLiteral("110");
    return QStringLiteral("100");
}

// Indexes 0 to 3 map to the first four codes; index 4, and any other index including a negative
// one, gives "004".
QString depthCode(int depthIndex) {
    static const char* codes[] = {"100", "040", "020", "010"};
    return depthIndex >= 0 && depthIndex < 4 ? QString::fromLatin1(codes[depthIndex]) : QStringLiteral("004");
}

QString endMillAngleCode(int angleIndex) {
    return angleIndex == 0 ? QStringLiteral("00") : QStringLiteral("45");
}

QString faceMillAngleCode(int angleIndex) {
    return angleIndex == 0 ? QStringLiteral("15") : QStringLiteral("45");
}

QString widthRatioCode(float w) {
    if (w > 0.82) return QStringLiteral("100");
    if (w > 0.6) return QStringLiteral("075");
    if (w > 0.45) return QStringLiteral("050");
    if (w > 0.35) return QStringLiteral("040");
    if (w > 0.25f) return QStringLiteral("030");
    if (w > 0.15) return QStringLiteral("020");
    return QStringLiteral("010");
}

QString drillDiameterCode(float d) {
    if (d > 3.5f) return QStringLiteral("400");
    if (d > 2.5f) return QStringLiteral("300");
    if (d > 1.5f) return QStringLiteral("200");
    if (d > 0.8) return QStringLiteral("100");
    if (d > 0.5f) return QStringLiteral("060");
    if (d > 0.325) return QStringLiteral("040");
    if (d > 0.2) return QStringLiteral("025");
    if (d > 0.115) return QStringLiteral("015");
    return QStringLiteral("008");
}

QString insertDiameterCode(float d) {
    if (d > 0.7) return QStringLiteral("10015");
    if (d > 0.3) return QStringLiteral("04015");
    if (d > 0.1) return QStringLiteral("02015");
    if (d > 0.07) return QStringLiteral("01015");
    return QStringLiteral("00415");
}

namespace {

// Column bases by class 1-12: End, Face, Slit milling; Drilling, Reaming, Tapping.
struct ClassBases {
    signed char milling[3];
    signed char hole[3];
};
// Classes 2 to 9 share one set of bases and 10 to 11 another; any value above 11 takes the
// class-12 set, but baseColumns rejects classes outside 1-12 before this is reached.
const ClassBases& basesOf(int cls) {
    static const ClassBases one{{1, 5, 9}, {3, 7, 9}};
    static const ClassBases middle{{1, 7, 11}, {3, 7, 9}};
    static const ClassBases tenEleven{{1, 7, 9}, {3, 7, 9}};
    static const ClassBases twelve{{1, 7, 15}, {3, 9, 11}};
    if (cls == 1) return one;
    if (cls <= 9) return middle;
    if (cls <= 11) return tenEleven;
    return twelve;
}

}  // namespace

std::optional<BaseColumns> baseColumns(int classNumber, int op, int toolIndex) {
    if (classNumber < 1 || classNumber > 12 || op < EndMilling || op > Tapping || toolIndex < 0)
        return std::nullopt;
    const ClassBases& b = basesOf(classNumber);
    const bool hole = isHole(op);
    // Each tool type takes two consecutive numbers (maximum and minimum feed). For class 5, face
    // milling, tool 1: 7 + 2 = 9, giving F9, F10, S9, S10; for class 12, reaming, tool 0: the hole
    // base 9 gives FR9, FR10, SR9, SR10.
    const int n = (hole ? b.hole[op - Drilling] : b.milling[op]) + 2 * toolIndex;
    const QString f = hole ? QStringLiteral("FR") : QStringLiteral("F");
    const QString s = hole ? QStringLiteral("SR") : QStringLiteral("S");
    return BaseColumns{f + QString::number(n), f + QString::number(n + 1), s + QString::number(n),
                       s + QString::number(n + 1)};
}

QStringList toolTypes(int op, int cls) {
    const QString hss = QStringLiteral("HSS"), unc = QStringLiteral("Uncoated Carbide"),
                  coat = QStringLiteral("Coated Carbide"), cbn = QStringLiteral("CBN");
    switch (op) {
    case EndMilling:
        return cls == 1 ? QStringList{hss, unc} : QStringList{hss, unc, coat};
    case FaceMilling:
        if (cls == 1) return {unc, QStringLiteral("Policristaline Diamond")};
        if (cls >= 2 && cls <= 8) return {unc, coat};
        if (cls >= 9 && cls <= 11) return {unc, cbn};
        return {unc, coat, QStringLiteral("Ceramic"), cbn};
    case SlitMilling:
        return cls == 1 ? QStringList{hss, unc} : QStringList{unc, coat};
    case Drilling: {
        const QString u = QStringLiteral("Indexable Carbide Insert Uncoated"),
                      c = QStringLiteral("Indexable Carbide Insert Coated");
        if (cls == 1 || cls == 9) return {hss, u};
        if ((cls >= 2 && cls <= 8) || cls == 10 || cls == 11) return {hss, c};
        return {hss, u, c};
    }
    case Reaming:
    case Tapping:
        return {hss};
    default:
        return {};
    }
}

// Drilling HSS (11) gives "SR1" and reaming HSS (12) gives "SR2"; every lower operation reads
// "S0".
QString hssSpeedColumn(int op) {
    return op >= DrillingHss ? QStringLiteral("SR") + QString::number(op - 10) : QStringLiteral("S0");
}

// The first feed column and how many columns to read; an operation with a range of two lets the
// window show Fmax and Fmin.
HssFeedRange hssFeedRange(int op) {
    switch (op) {
    case SlabMillsHss: return {8, 2};
    case FormRelievedHss: return {10, 1};
    case FaceShellMillsHss: return {11, 2};
    case SlottingSideMillsHss: return {13, 2};
    // Operations without a feed range here (end mills, drilling and reaming HSS, the non-HSS ones)
    // get a count of 0.
    default: return {0, 0};
    }
}

}  // namespace korv::speedfeed
