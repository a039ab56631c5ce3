#pragma once
// The computations of the Speed Feed Calculator: the defaults of each case, the
// speed corrections by the cutting-data tables, spindle speed and feed rate, and
// the high-speed-steel data. They work on the texts of the window's fields
// (CutFields) so that the window only copies texts in and out.
//
// Conversions of the user's texts fail with ConvertError (the fields' results are
// cleared first); missing cutting data, an impossible value (a diameter of 0,
// equal ends of a feed range) or a result that cannot be shown (a negative speed
// or feed, a number beyond 32 bits) give Outcome::NoData with " NO DATA" in the
// message and the results cleared. Only results are cleared, never an input: in
// the HSS operations the surface speed is an input (read once at set-up), so it
// stays, and so does a chip load the feed table has no value for. Intermediate
// quantities are stored in single precision, the arithmetic between is extended.
#include "speedfeed/queries.h"

#include <optional>

namespace korv::speedfeed {

inline const QString kNoData = QStringLiteral(" NO DATA");

// No answer to show: missing cutting data, or a result that cannot be shown.
class NoDataError : public KorvError {
public:
    NoDataError() : KorvError(kNoData) {}
};

// The fields the computations read and write, as texts.
struct CutFields {
    QString diameter;      // "Tool Diameter" (in)
    QString width;         // "Width of Cut" (in)
    QString teeth;         // "No of Tooth"
    QString chipLoad;      // the chosen feed, .001 in per tooth or per revolution
    QString fmax, fmin;    // the adjusted feed range
    QString surfaceSpeed;  // corrected surface speed, ft/min (an integer)
    QString spindle;       // RPM
    QString feed;          // in/min
    QString message;       // " NO DATA" or empty
    QString numberPattern; // the pattern of formatValue; empty: the general format

    // Empties the results; the surface speed too unless it is an input (HSS).
    void clearResults(bool speedIsInput = false) {
        spindle.clear();
        feed.clear();
        if (!speedIsInput)
            surfaceSpeed.clear();
    }
};

// What is chosen in the window for operations 0-5.
struct Choice {
    int classNumber = 0;
    int op = -1;
    int tool = -1;
    int adjust = 0;  // "Full Slot"/"Side Milling", "Parallel feed"/"Perpend. feed"
    int depth = 0;   // index of the depth list
    int angle = 0;   // index of the lead-angle list
};

// One row of base data: the feed range and the surface speeds at its ends.
struct BaseRow {
    int fmax = 0, fmin = 0;
    int speedAtMax = 0, speedAtMin = 0;
};

// The HSS base data: surface speed and feed index, as texts.
struct HssBase {
    QString speed;
    QString feedIndex;
};

enum class Outcome { Computed, NoData, None };

// A value written with a pattern; the general number format for an empty one.
QString formatValue(const QString& pattern, long double value);

// The middle of a feed range, (a + b) / 2 truncated toward zero, without overflow.
int average(int a, int b);

// Settles the chosen feed against the range (hi, lo): empty gives (hi + lo) / 2;
// above hi gives hi; below 1 gives lo. Writes and returns it.
int settleFeed(CutFields& f, int hi, int lo);

// Spindle speed and feed from the corrected surface speed (operations 0-5; hole
// operations feed per revolution, one tooth). A negative spindle speed or feed
// throws NoDataError.
void computeSpindleAndFeed(int op, CutFields& f);
// The same for HSS operations: whole RPM from the truncated speed, the feed with
// the window's current pattern.
void computeHssSpindleAndFeed(CutFields& f);

class Calculator {
public:
    explicit Calculator(Database& db) : m_db(db) {}

    // The base row of an operation 0-5 for the material; nothing when the row is
    // missing or one of its four values is.
    std::optional<BaseRow> readBase(const BaseColumns& columns, const QString& baseDataKey);
    // The HSS base data of an operation 6-12; nothing when a value is missing.
    std::optional<HssBase> readHssBase(int op, const QString& baseDataKey);

    // A tool type was chosen: the defaults of the case, the correction and the
    // spindle speed and feed.
    Outcome setUpTool(const Choice& c, const std::optional<BaseRow>& base, CutFields& f);
    // A cut value changed: settle, correct and compute again.
    Outcome recompute(const Choice& c, const std::optional<BaseRow>& base, CutFields& f);

    // HSS operations: the defaults of operation op and its feed look-up.
    // depthIndex/diameterIndex: the end-mill lists (operation 6).
    Outcome setUpHss(int op, const std::optional<HssBase>& base, CutFields& f);
    // End mills: the feed of a diameter and depth.
    Outcome endMillHssFeed(const QString& feedIndex, int diameterIndex, int depthIndex, CutFields& f);
    // Slab, form-relieved, face-and-shell and side mills: one feed, or a range
    // (fmin, fmax) whose middle is proposed.
    Outcome loadHssFeedRange(const QString& feedIndex, int first, int count, CutFields& f);
    // Recomputes an HSS operation after a change.
    Outcome recomputeHss(CutFields& f);

private:
    template <class F>
    Outcome run(CutFields& f, F body, bool hss = false);

    void fullSlotSpeed(const BaseRow& b, int v, const Choice& c, CutFields& f);
    void sideMillingRange(const BaseRow& b, float w, const Choice& c, CutFields& f);
    void sideMillingSpeed(int fmax, int fmin, const BaseRow& b, int v, float ffx, float ffm, const Choice& c,
                          CutFields& f);
    float faceMillingSpeed(int fmax, int fmin, const BaseRow& b, int v, float w, const Choice& c, CutFields& f);
    void hssDrillingSpeed(const BaseRow& b, int v, CutFields& f);
    void insertDrillingSpeed(const BaseRow& b, int v, CutFields& f);
    void reamingSpeed(const BaseRow& b, int v, CutFields& f);
    static void tappingSpeed(const BaseRow& b, int v, CutFields& f);

    Database& m_db;
};

}  // namespace korv::speedfeed
