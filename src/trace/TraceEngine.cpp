// The backplot interpreter: block parsing, modal state, motion, arcs, running time.
#include "trace/TraceEngine.h"

#include "core/errors.h"
#include "core/fpu.h"
#include "core/gcodetext.h"
#include "core/wordscan.h"

#include <cmath>
#include <cstdint>

namespace korv {

namespace {

using Ext = Extended;

// A single shared sink whose functions are the TraceSink defaults, which do nothing. The
// constructor and setSink fall back to it for a null argument, so m_sink is never null and no
// report needs a null test.
TraceSink& nullSink() {
    static TraceSink sink;
    return sink;
}

// The backplot's word rules (see core/wordscan.h).
inline const WordRules& blockRules(bool skipBlock) {
    // ParseBlock and ParseNextBlock both choose their rules here, so the lookahead reads a line by
    // the same Skip Block rule as the step itself.
    return skipBlock ? kBlockSkipRules : kBackplotRules;
}

inline Ext clampUnit(Ext x) {
    // Limits a cosine argument to [-1, 1] so acos always gets a value it accepts; for example,
    // 1.0000001 from rounding becomes 1, which gives the angle 0.
    return x > 1 ? 1 : (x < -1 ? -1 : x);
}

// Arc cosine in double precision of a quotient that rounding may push past +-1.
inline Ext arcCos(Ext num, Ext den) {
    return std::acos(static_cast<double>(clampUnit(fdiv(num, den))));
}

// The sum of two singles, kept in single precision.
inline float addSingle(float a, float b) {
    // Adds in extended precision and then rounds once to single. Incremental coordinates and cycle
    // planes use it, so they are stored as singles just like the coordinates read from words.
    return toSingle(static_cast<Ext>(a) + static_cast<Ext>(b));
}

// One coordinate of a block from its word: in mode 91 the word (0 when not given)
// adds to `from`; otherwise a coordinate not given stays at `from`.
inline float blockCoordinate(bool incremental, float word, float from) {
    // Example: with `from` 2.5, an X word of 1 gives 3.5 in G91 and 1 in G90; with no X word it
    // gives 2.5 in either mode.
    if (incremental)
        return addSingle(from, word == TraceEngine::kNotGiven ? 0.0f : word);
    return word == TraceEngine::kNotGiven ? from : word;
}

}  // namespace

// ---------------------------------------------------------------- display list

void TraceDisplayList::clear() {
    // Frees every chunk at once; the chunk table keeps its capacity, so bytesAllocated afterwards
    // counts only that table.
    m_chunks.clear();
    m_count = 0;
}

std::size_t TraceDisplayList::bytesAllocated() const {
    // Each chunk counts in full (4096 segments of 16 bytes, 65536 bytes) even when it is partly
    // filled. For example, 5000 segments take two chunks, which is 131072 bytes plus the table.
    return m_chunks.size() * (sizeof(TraceSegment) * kChunkSize) +
           m_chunks.capacity() * sizeof(m_chunks[0]);
}

// ---------------------------------------------------------------- sink

TraceSink::~TraceSink() = default;
// A sink overrides only the reports it shows; nullSink relies on every one of these doing nothing.
void TraceSink::showPosition(const QString&, const QString&, const QString&) {}
void TraceSink::showStatusPanel(int, const QString&) {}
void TraceSink::showRunningTime(const QString&) {}
void TraceSink::segmentsAdded(int, int) {}
void TraceSink::programError(const QString&, int) {}

// ---------------------------------------------------------------- engine

TraceEngine::TraceEngine(TraceSink* sink) : m_sink(sink ? sink : &nullSink()) {}

// A null argument falls back to the silent sink, so FlushDisplays and PerformMotion can always
// call m_sink.
void TraceEngine::setSink(TraceSink* sink) {
    m_sink = sink ? sink : &nullSink();
}

// Z starts at 20, the same height as kStartPoint, so the first move is timed from the point
// LastPoint holds. m_flushedSegments goes to 0 together with the emptied list, so the next flush
// reports segments from index 0.
void TraceEngine::Reset() {
    CurrentX = 0;
    CurrentY = 0;
    CurrentZ = 20;
    TargetX = kNotGiven;
    TargetY = kNotGiven;
    TargetZ = 20;
    NextX = kNotGiven;
    NextY = kNotGiven;
    NextZ = 20;
    MotionMode = 0;
    CycleCode = 80;
    DistanceMode = 90;
    NextDistanceMode = 90;
    PlaneCode = 17;
    PendingM = 9999;
    SpindleText.clear();
    ToolText.clear();
    FeedText.clear();
    RunTime = 0;
    LastPoint = TraceDisplayList::kStartPoint;
    BlockIndex = 0;
    DisplayList.clear();
    m_flushedSegments = 0;
}

namespace {
// Runs `body`; whatever happens, the displays reach the sink afterwards unless the
// engine is inside RunAllBlocks, which hands them over once at its end.
template <class F>
void withFlush(bool batch, TraceEngine& e, F&& body) {
    // If the body throws, the displays it changed first are still handed over before the exception
    // leaves. For example, a feed word's text is shown even when its value then fails to convert.
    try {
        body();
    } catch (...) {
        if (!batch)
            e.FlushDisplays();
        throw;
    }
    if (!batch)
        e.FlushDisplays();
}
}  // namespace

void TraceEngine::StepBlock() {
    withFlush(m_batch, *this, [this] {
        const int count = static_cast<int>(Lines.size());
        // An index past the end parses an empty line: no words are read, so the targets settle on
        // the current position.
        ParseBlock(BlockIndex < count ? Lines.at(BlockIndex) : QString());
        // Must follow ParseBlock, because missing or incremental next coordinates are resolved
        // against the Target values that ParseBlock has just computed.
        ParseNextBlock(BlockIndex + 1 < count ? Lines.at(BlockIndex + 1) : QString());
    });
}

bool TraceEngine::PerformMotion() {
    bool ok = true;
    bool tooSmall = false;
    withFlush(m_batch, *this, [&] {
        // With no motion pending, the result is true and the position is left as it is.
        if (!MotionPending)
            return;
        // Only ArcFailure is caught here; ConvertError and MathError pass through withFlush on to
        // the caller.
        try {
            ExecuteMotion();
        } catch (const ArcFailure& f) {
            ok = false;
            tooSmall = f.radiusTooSmall;
            return;
        }
        // Reached only when ExecuteMotion finished. ExecuteMotion may already have changed TargetX
        // (dwell) or TargetZ (canned cycle), and the position takes those adjusted values.
        CurrentX = TargetX;
        CurrentY = TargetY;
        CurrentZ = TargetZ;
    });
    // The report comes after withFlush, and the flush here runs even in batch mode, so the sink
    // has the block's texts and the segments drawn so far before the error is shown.
    if (!ok) {
        FlushDisplays();
        // The check keeps an index past the last line from reading outside Lines; in that case the
        // message shows an empty line.
        const QString line = BlockIndex < Lines.size() ? Lines.at(BlockIndex) : QString();
        m_sink->programError(ProgramErrorText(line, tooSmall), BlockIndex);
    }
    return ok;
}

TraceEngine::RunResult TraceEngine::RunAllBlocks() {
    // m_batch makes StepBlock and PerformMotion skip their own flushes for the whole loop. The
    // destructor clears it on every exit, including an exception, before the final flush runs.
    struct BatchGuard {
        TraceEngine& e;
        explicit BatchGuard(TraceEngine& engine) : e(engine) { e.m_batch = true; }
        ~BatchGuard() { e.m_batch = false; }
    };
    RunResult result = RunResult::Ended;
    try {
        BatchGuard guard(*this);
        // Example: with 3 lines and BlockIndex 0, blocks 0, 1 and 2 are run, and the result is
        // Ended with BlockIndex at 3.
        while (BlockIndex < Lines.size()) {
            StepBlock();
            // Only 30 and 99 stop the fast run. The stop comes before the block's motion,
            // BlockIndex stays on that block, and PendingM goes back to its reset value.
            if (PendingM == 30 || PendingM == 99) {
                PendingM = 9999;
                result = RunResult::Stopped;
                break;
            }
            // PerformMotion has already sent the message, once. BlockIndex stays on the failing
            // line.
            if (!PerformMotion()) {
                result = RunResult::ProgramError;
                break;
            }
            ++BlockIndex;
        }
    } catch (...) {
        // ConvertError or MathError still hands over the accumulated displays once; the exception
        // then propagates with BlockIndex on the failing line.
        FlushDisplays();
        throw;
    }
    FlushDisplays();
    return result;
}

// ---------------------------------------------------------------- parsing

void TraceEngine::CycleCancel() {
    // Draws the rapid retract at the current XY up to the Z the cycle started from, and takes that
    // Z as current. It runs while the G word is being read, so it uses the position from before
    // this block's coordinates.
    CycleCode = 80;
    SetRapidPen();
    AddSegment(CurrentX, CurrentY, CycleStartZ);
    CurrentZ = CycleStartZ;
}

void TraceEngine::ParseBlock(const QString& line) {
    // Per-block words start unset on each block, while modal codes (motion, plane, distance,
    // cycle) carry over from earlier blocks.
    TargetX = TargetY = TargetZ = kNotGiven;
    ArcR = ArcI = ArcJ = ArcK = kNotGiven;
    MotionPending = false;
    ToolChangeMove = false;

    // The predicate handed to scanWords: it tells which capital letters this reader treats as
    // words.
    auto known = [](char16_t c) {
        if (c < u'A' || c > u'Z')
            return false;
        switch (c) {
        case u'G': case u'M': case u'X': case u'Y': case u'Z': case u'I': case u'J':
        case u'K': case u'R': case u'U': case u'V': case u'W': case u'C': case u'L':
        case u'P': case u'Q': case u'F': case u'S': case u'T':
            return true;
        default:
            return false;  // a letter this reader does not know
        }
    };
    scanWords(line, blockRules(SkipBlock), known, [&](const WordSpan& v) {
        switch (v.letter) {
        case u'G': {
            // Each G code is tested against every range, so one word can act more than once. For
            // example, G0 with a cycle active first retracts through CycleCancel and then sets
            // MotionMode 0; G81 sets CycleCode 81 and records the start Z.
            const int g = wordInt(line, v);
            if ((g == 0 || g == 80) && CycleCode != 80)
                CycleCancel();
            if (g >= 17 && g <= 19)
                PlaneCode = g;
            if (g >= 0 && g <= 11)
                MotionMode = g;
            // The saved mode lets ExecuteMotion restore it after the circle is drawn, or when the
            // circle fails.
            if (g == 12 || g == 13) {
                SavedMotionMode = MotionMode;
                MotionMode = g;
            }
            if (g >= 24 && g <= 30)
                MotionMode = 0;
            if (g >= 71 && g <= 89) {
                CycleCode = g;
                // The Z from before this block's own Z word: the height that CycleCancel returns
                // to.
                CycleStartZ = CurrentZ;
            }
            if (g == 90 || g == 91)
                DistanceMode = g;
            break;
        }
        case u'M':
            PendingM = wordInt(line, v);
            // M6 becomes a move straight up to ToolChangeZ, and X and Y stay where they are unless
            // the block also gives them. PendingM is put back, so M6 never reaches the stop
            // checks.
            if (PendingM == 6) {
                TargetZ = ToolChangeZ;
                MotionPending = true;
                ToolChangeMove = true;
                PendingM = 9999;
            }
            break;
        // Every axis, arc or U/V/W word marks the block as a motion; ExecuteMotion still returns
        // early when nothing would move.
        case u'X': TargetX = wordSingle(line, v); MotionPending = true; break;
        case u'Y': TargetY = wordSingle(line, v); MotionPending = true; break;
        case u'Z': TargetZ = wordSingle(line, v); MotionPending = true; break;
        case u'I': ArcI = wordSingle(line, v); MotionPending = true; break;
        case u'J': ArcJ = wordSingle(line, v); MotionPending = true; break;
        case u'K': ArcK = wordSingle(line, v); MotionPending = true; break;
        case u'R': ArcR = wordSingle(line, v); MotionPending = true; break;
        case u'U': case u'V': case u'W':
            wordSingle(line, v);
            MotionPending = true;
            break;
        // These words are read with wordSingle and their values dropped.
        case u'C': case u'L': case u'P': case u'Q':
            wordSingle(line, v);
            break;
        case u'F':
            // The text and its dirty bit are set before the value is converted, so a feed that
            // fails to convert is still shown by the flush in withFlush.
            FeedText = wordText(line, v);
            m_dirty |= DirtyFeed;
            FeedValue = wordSingle(line, v);
            break;
        case u'S':
            SpindleText = wordText(line, v);
            m_dirty |= DirtySpindle;
            break;
        case u'T':
            ToolText = wordText(line, v);
            m_dirty |= DirtyTool;
            break;
        default:
            break;
        }
    });

    // Depth and R plane of an active canned cycle, from the words as read.
    if (CycleCode != 80) {
        // Taken from the raw Z and R words, before Z is resolved below. In G91 they add to
        // CurrentZ: with CurrentZ 5, Z-2 gives depth 3 and R1 gives R plane 6.
        if (TargetZ != kNotGiven)
            CycleDepth = DistanceMode == 91 ? addSingle(CurrentZ, TargetZ) : TargetZ;
        if (ArcR != kNotGiven)
            CycleRPlane = DistanceMode == 91 ? addSingle(CurrentZ, ArcR) : ArcR;
    }

    // After these lines the targets always hold real values, since missing coordinates take the
    // current ones. m_shownTarget keeps them for the labels, because ExecuteMotion may later
    // change TargetX or TargetZ.
    const bool incremental = DistanceMode == 91;
    TargetX = blockCoordinate(incremental, TargetX, CurrentX);
    TargetY = blockCoordinate(incremental, TargetY, CurrentY);
    TargetZ = blockCoordinate(incremental, TargetZ, CurrentZ);
    m_shownTarget = {TargetX, TargetY, TargetZ};
    m_dirty |= DirtyPosition;
}

void TraceEngine::ParseNextBlock(const QString& line) {
    // Reads only G90/G91 and X, Y, Z of the following line. NextDistanceMode is its own modal
    // copy, so a G91 seen ahead does not change how the current block was resolved.
    NextX = NextY = NextZ = kNotGiven;
    auto wanted = [](char16_t c) { return c == u'G' || c == u'X' || c == u'Y' || c == u'Z'; };
    scanWords(line, blockRules(SkipBlock), wanted, [&](const WordSpan& v) {
        switch (v.letter) {
        case u'G': {
            const int g = wordInt(line, v);
            if (g == 90 || g == 91)
                NextDistanceMode = g;
            break;
        }
        case u'X': NextX = wordSingle(line, v); break;
        case u'Y': NextY = wordSingle(line, v); break;
        // Only Z can arrive here, because the predicate passes just G, X, Y and Z.
        default: NextZ = wordSingle(line, v); break;
        }
    });
    const bool incremental = NextDistanceMode == 91;
    // Resolved against this block's targets; for example, target X 10 and a next line of G91 X5
    // show NX=15.
    NextX = blockCoordinate(incremental, NextX, TargetX);
    NextY = blockCoordinate(incremental, NextY, TargetY);
    NextZ = blockCoordinate(incremental, NextZ, TargetZ);
    m_shownNext = {NextX, NextY, NextZ};
    m_dirty |= DirtyNext;
}

// ---------------------------------------------------------------- motion

void TraceEngine::SetRapidPen() {
    // With Show Rapid off, rapids are still appended and timed, but they carry the Clear style.
    CurrentPenStyle = ShowRapid ? PenStyle::DashDotDot : PenStyle::Clear;
    CurrentPenMode = PenMode::NotCopy;
    CurrentPenWidth = 1;
    CutPenActive = false;
}

// CutPenActive makes CountTime divide by FeedValue instead of RapidFeedValue.
void TraceEngine::SetCutPen() {
    CurrentPenStyle = PenStyle::Solid;
    CurrentPenMode = PenMode::Copy;
    CurrentPenWidth = 2;
    CutPenActive = true;
}

void TraceEngine::CountTime(long double length) {
    // The time is in minutes: length divided by feed. For example, 50 units at F100 add 0.5, and a
    // rapid of 1000 units at RapidFeed 1000 adds 1.
    const float feed = CutPenActive ? FeedValue : RapidFeedValue;
    RunTime = toSingle(static_cast<Ext>(RunTime) + fdiv(length, feed));
    m_dirty |= DirtyTime;
    // The shown parts are worked out when the time is handed over; a time whose
    // whole hours no longer fit fails here, on the move that made it.
    if (!(std::fabs(RunTime) < 5.0e20f))
        UpdateRunParts();
}

void TraceEngine::UpdateRunParts() {
    const Ext t = RunTime;
    // Splits by truncation: RunTime 90.5 gives 1 hour, then 30.5 - 30 leaves 30 minutes, and 0.5
    // of a minute gives 30 seconds.
    const Ext hours = std::trunc(t / 60);
    const Ext minutes = std::trunc(t - 60 * hours);
    const Ext seconds = std::trunc((t - 60 * hours - minutes) * 60);
    // The parts are whole numbers of 64 bits; the hours stay 64 bits wide.
    auto part = [](Ext v) {
        // The negated test also catches NaN and infinity. Any part out of the 64-bit range raises
        // MathError before the conversion.
        if (!(std::fabs(v) < 9.2e18L))
            throw MathError(kInvalidOp);
        return static_cast<std::int64_t>(v);
    };
    RunHours = part(hours);
    RunMinutes = static_cast<int>(part(minutes));
    RunSeconds = static_cast<int>(part(seconds));
}

// Stores the end point with the current pen and moves LastPoint, without timing. Arc uses it for
// its stepped points because it times the whole arc once.
void TraceEngine::AppendSegment(float x, float y, float z) {
    TraceSegment s;
    s.X = x;
    s.Y = y;
    s.Z = z;
    s.Pen = TraceSegment::packPen(CurrentPenStyle, CurrentPenMode, PenColor, CurrentPenWidth);
    DisplayList.append(s);
    LastPoint = {x, y, z};
}

void TraceEngine::AddSegment(float x, float y, float z) {
    // Marker strokes are drawn but not timed. Other moves are timed by their 3D length from
    // LastPoint; for example, (0,0,20) to (3,4,20) counts 5.
    if (!MarkerDrawing) {
        const double dx = static_cast<double>(x) - LastPoint.X;
        const double dy = static_cast<double>(y) - LastPoint.Y;
        const double dz = static_cast<double>(z) - LastPoint.Z;
        const float length = toSingle(std::sqrt(dx * dx + dy * dy + dz * dz));
        CountTime(length);
    }
    AppendSegment(x, y, z);
}

void TraceEngine::ExecuteMotion() {
    // A block that ends where it starts and gives no I, J or K draws nothing, so a circle given by
    // R alone is skipped here.
    if (TargetX == CurrentX && TargetY == CurrentY && TargetZ == CurrentZ && ArcI == kNotGiven &&
        ArcJ == kNotGiven && ArcK == kNotGiven)
        return;

    if (CycleCode == 80) {
        // The tool change goes up in a straight line, whatever arc mode is modal
        // (the mode itself stays).
        const bool arcMode = MotionMode == 2 || MotionMode == 3 || MotionMode == 12 || MotionMode == 13;
        // For M6 in an arc mode, case 1 draws a straight cut to ToolChangeZ; MotionMode itself is
        // not changed.
        switch (ToolChangeMove && arcMode ? 1 : MotionMode) {
        case 0:
            SetRapidPen();
            AddSegment(TargetX, TargetY, TargetZ);
            break;
        case 1:
            SetCutPen();
            AddSegment(TargetX, TargetY, TargetZ);
            break;
        case 2:
            SetCutPen();
            ClockwiseArc(ArcR, ArcK, ArcJ, ArcI, TargetX, TargetY, TargetZ, CurrentX, CurrentY,
                         CurrentZ);
            break;
        case 3:
            SetCutPen();
            CounterClockwiseArc(ArcR, ArcK, ArcJ, ArcI, TargetX, TargetY, TargetZ, CurrentX,
                                CurrentY, CurrentZ);
            break;
        case 4:
            TargetX = CurrentX;  // the X word of a dwell is its time
            break;
        case 12:
        case 13: {
            if (ArcI == kNotGiven) {
                // No diameter: nothing sensible to draw.
                MotionMode = SavedMotionMode;
                throw ArcFailure{false};
            }
            SetCutPen();
            // Three arcs in the current plane. For G12 at X0 with I2 (G17): a half circle of
            // radius 1 out to X2, then a full circle of radius 2 about X0 (start equals end), then
            // a half circle back to X0. G13 mirrors this toward X0 - I.
            const float i = ArcI;
            const float half = toSingle(static_cast<Ext>(i) / 2);
            const float x0 = CurrentX, y0 = CurrentY, z0 = CurrentZ;
            if (MotionMode == 12) {
                const float x1 = addSingle(x0, i);
                ClockwiseArc(kNotGiven, kNotGiven, 0, half, x1, y0, z0, x0, y0, z0);
                ClockwiseArc(kNotGiven, kNotGiven, 0, -i, x1, y0, z0, x1, y0, z0);
                ClockwiseArc(kNotGiven, kNotGiven, 0, -half, x0, y0, z0, x1, y0, z0);
            } else {
                const float x1 = toSingle(static_cast<Ext>(x0) - i);
                CounterClockwiseArc(kNotGiven, kNotGiven, 0, -half, x1, y0, z0, x0, y0, z0);
                CounterClockwiseArc(kNotGiven, kNotGiven, 0, i, x1, y0, z0, x1, y0, z0);
                CounterClockwiseArc(kNotGiven, kNotGiven, 0, half, x0, y0, z0, x1, y0, z0);
            }
            // Restores the saved mode, so G12 and G13 act for one block only.
            MotionMode = SavedMotionMode;
            break;
        }
        default:  // 5 to 11: nothing drawn
            break;
        }
    } else {
        // The canned cycle's picture, the same for every cycle code.
        if (CycleRPlane == kNotGiven)
            CycleRPlane = CurrentZ;
        // Every cycle block draws: a rapid in XY at the current Z, a rapid down to the R plane, a
        // feed to the depth, and a rapid back to R. The tool ends at R, so TargetZ becomes R and
        // PerformMotion makes it current.
        SetRapidPen();
        AddSegment(TargetX, TargetY, CurrentZ);
        AddSegment(TargetX, TargetY, CycleRPlane);
        SetCutPen();
        AddSegment(TargetX, TargetY, CycleDepth);
        SetRapidPen();
        AddSegment(TargetX, TargetY, CycleRPlane);
        TargetZ = CycleRPlane;
    }

    // A small untimed marker at the target: strokes to the offsets (-0.02, +0.02) and (+0.02,
    // +0.02) and back, drawn with the cut pen in NotCopy mode. LastPoint ends on the target.
    if (ShowPoints) {
        SetCutPen();
        MarkerDrawing = true;
        CurrentPenMode = PenMode::NotCopy;
        CurrentPenWidth = 2;
        AddSegment(toSingle(static_cast<Ext>(TargetX) - 0.02L), toSingle(static_cast<Ext>(TargetY) + 0.02L),
                   TargetZ);
        AddSegment(toSingle(static_cast<Ext>(TargetX) + 0.02L), toSingle(static_cast<Ext>(TargetY) + 0.02L),
                   TargetZ);
        AddSegment(TargetX, TargetY, TargetZ);
        MarkerDrawing = false;
    }
}

// ---------------------------------------------------------------- arcs

void TraceEngine::ClockwiseArc(float r, float k, float j, float i, float ex, float ey, float ez,
                               float sx, float sy, float sz) {
    // Both wrappers keep Arc's argument order: radius, offsets K, J, I, then the end point and
    // then the start point.
    Arc(true, r, k, j, i, ex, ey, ez, sx, sy, sz);
}

void TraceEngine::CounterClockwiseArc(float r, float k, float j, float i, float ex, float ey,
                                      float ez, float sx, float sy, float sz) {
    Arc(false, r, k, j, i, ex, ey, ez, sx, sy, sz);
}

void TraceEngine::Arc(bool clockwise, float r, float k, float j, float i, float ex, float ey,
                      float ez, float sx, float sy, float sz) {
    // Offsets not given count as 0; for example, a G17 arc with only J has its centre straight
    // along Y from the start.
    if (i == kNotGiven)
        i = 0;
    if (j == kNotGiven)
        j = 0;
    if (k == kNotGiven)
        k = 0;

    // The plane's axes a, b and the helix axis h, with the offsets (a, b).
    float sa, sb, sh, ea, eb, eh;
    float* oa;
    float* ob;
    switch (PlaneCode) {
    case 18:
        sa = sz, sb = sx, sh = sy, ea = ez, eb = ex, eh = ey;
        oa = &k, ob = &i;
        break;
    case 19:
        sa = sy, sb = sz, sh = sx, ea = ey, eb = ez, eh = ex;
        oa = &j, ob = &k;
        break;
    default:
        sa = sx, sb = sy, sh = sz, ea = ex, eb = ey, eh = ez;
        oa = &i, ob = &j;
        break;
    }
    const Ext tolerance = RadiusTolerance;
    const Ext pi = kPi;

    // With R, the centre is computed. Theta is the chord's direction, alpha is acos(chord / 2R),
    // and the centre lies at angle theta -/+ alpha, at distance r. Example: start (0,0), end
    // (2,0), R1 gives chord 2 = 2R, so alpha is 0, theta is 0, and the offsets are (1, 0).
    if (r != kNotGiven) {
        const Ext da = static_cast<Ext>(ea) - sa;
        const Ext db = static_cast<Ext>(eb) - sb;
        const Ext chord = fsqrt(da * da + db * db);
        const Ext twoR = 2 * static_cast<Ext>(r);
        // A chord longer than 2R by more than the tolerance cannot be spanned. It is reported as a
        // radius too small, the message ending in '?'.
        if (chord - twoR > tolerance)
            throw ArcFailure{true};
        Ext alpha;
        if (std::fabs(chord - twoR) < tolerance)
            alpha = 0;
        else if (chord + twoR <= 0)
            alpha = pi;
        else
            alpha = arcCos(chord, twoR);
        // acos gives 0 to pi; a negative b difference moves theta into the lower half, 2pi -
        // theta.
        Ext theta = arcCos(da, chord);
        if (db < 0)
            theta = 2 * pi - theta;
        const Ext phi = clockwise ? theta - alpha : theta + alpha;
        *oa = toSingle(r * std::cos(static_cast<double>(phi)));
        *ob = toSingle(r * std::sin(static_cast<double>(phi)));
    }

    // Centre = start + offsets. The test is on squared distances, and only an end farther out than
    // the start's circle by more than the tolerance fails, without '?'.
    const Ext ca = static_cast<Ext>(sa) + *oa;
    const Ext cb = static_cast<Ext>(sb) + *ob;
    const Ext sda = sa - ca, sdb = sb - cb;
    const Ext eda = ea - ca, edb = eb - cb;
    const Ext r0 = fsqrt(sda * sda + sdb * sdb);
    if (eda * eda + edb * edb - r0 * r0 > tolerance)
        throw ArcFailure{false};

    Ext a1 = arcCos(sda, r0);
    if (sdb < 0)
        a1 = -a1;
    const Ext radius = fsqrt(eda * eda + edb * edb);
    Ext a2 = arcCos(eda, radius);
    if (edb < 0)
        a2 = -a2;
    // Equal angles mean a full circle. Otherwise the end angle moves by 2pi so the sweep follows
    // the direction: from 90 to 0 degrees, clockwise keeps 0 (a 90-degree sweep), while
    // counter-clockwise makes it 360 (a 270-degree sweep).
    if (a2 == a1)
        a2 = clockwise ? a1 - 2 * pi : a1 + 2 * pi;
    else if (clockwise && a2 > a1)
        a2 -= 2 * pi;
    else if (!clockwise && a2 < a1)
        a2 += 2 * pi;

    // The arc is timed once, as sweep times radius in the plane; the helical rise is not added.
    // The height changes by the same dh at each 10-degree step.
    const Ext sweep = std::fabs(a2 - a1);
    const Ext steps = sweep / kArcStep;
    const Ext dh = fdiv(static_cast<Ext>(eh) - sh, steps);
    CountTime(checked(sweep * radius));

    Ext a = a1;
    Ext hh = sh;
    // The points start at the start angle, with the first height step already added. The last
    // stepped point falls short of the end, which is appended exactly with its own height.
    while (clockwise ? a > a2 : a < a2) {
        hh += dh;
        const float pa = toSingle(ca + radius * std::cos(static_cast<double>(a)));
        const float pb = toSingle(cb + radius * std::sin(static_cast<double>(a)));
        const float ph = toSingle(hh);
        // Maps (a, b, h) back to X, Y, Z, the inverse of the plane switch above.
        switch (PlaneCode) {
        case 18: AppendSegment(pb, ph, pa); break;
        case 19: AppendSegment(ph, pa, pb); break;
        default: AppendSegment(pa, pb, ph); break;
        }
        a = clockwise ? a - kArcStep : a + kArcStep;
    }
    AppendSegment(ex, ey, ez);
}

// ---------------------------------------------------------------- texts

QString TraceEngine::RunningTimeText() const {
    return QStringLiteral("Estimated  Running Time: %1h %2m %3s").arg(RunHours).arg(RunMinutes).arg(RunSeconds);
}

// Example with '?': the 18-character head and 1-character tail leave room for 232. A longer line
// keeps 229 characters plus "...", so the message totals 251.
QString TraceEngine::ProgramErrorText(const QString& line, bool radiusTooSmall) {
    static constexpr int kLimit = 251;
    const QString head = QStringLiteral("Program Error in: ");
    const QString tail = radiusTooSmall ? QStringLiteral("?") : QString();
    const int room = kLimit - static_cast<int>(head.size() + tail.size());
    QString shown = line;
    if (shown.size() > room)
        shown = line.left(room - 3) + QStringLiteral("...");
    return head + shown + tail;
}

QString TraceEngine::FormatCoordinate(float v) const {
    return korv::FormatCoordinate(v, NumberFormat);
}

// Only displays whose dirty bit was set since the last flush are sent, so a batch run sends each
// one once, with its final value.
void TraceEngine::FlushDisplays() {
    if (m_dirty & DirtyPosition)
        m_sink->showPosition(FormatCoordinate(m_shownTarget.X), FormatCoordinate(m_shownTarget.Y),
                             FormatCoordinate(m_shownTarget.Z));
    if (m_dirty & DirtyNext) {
        m_sink->showStatusPanel(0, QStringLiteral("NX=") + FormatCoordinate(m_shownNext.X));
        m_sink->showStatusPanel(1, QStringLiteral("NY=") + FormatCoordinate(m_shownNext.Y));
        m_sink->showStatusPanel(2, QStringLiteral("NZ=") + FormatCoordinate(m_shownNext.Z));
    }
    if (m_dirty & DirtySpindle)
        m_sink->showStatusPanel(3, QStringLiteral("S=") + SpindleText);
    if (m_dirty & DirtyFeed)
        m_sink->showStatusPanel(4, QStringLiteral("F=") + FeedText);
    if (m_dirty & DirtyTool)
        m_sink->showStatusPanel(5, QStringLiteral("T=") + ToolText);
    if (m_dirty & DirtyTime) {
        // The time parts are worked out only here and in CountTime's overflow check, and here they
        // can raise MathError.
        UpdateRunParts();
        m_sink->showRunningTime(RunningTimeText());
    }
    m_dirty = 0;
    const int count = DisplayList.count();
    // New segments go out as one range from the first one not yet reported; for example, 10
    // already reported and 25 now gives segmentsAdded(10, 15).
    if (count > m_flushedSegments) {
        const int first = m_flushedSegments;
        m_flushedSegments = count;
        m_sink->segmentsAdded(first, count - first);
    }
}

}  // namespace korv
