#pragma once
// The backplot interpreter: reads a program block by block into its modal state,
// turns the moves into display-list segments and estimates the running time.
//
// Plain C++ (QtCore only). The Trace window owns one TraceEngine, gives it the
// program lines and its options, and implements TraceSink to show what the engine
// reports. No drawing, timer or message box lives here.
//
// Driving it
//   Timer mode, one tick (the window keeps the run rules: M0/M1/M30/M99, single block):
//       engine.StepBlock();                 // parse Lines[BlockIndex], look ahead
//       if (engine.PendingM == 30 || ...) { ... stop, no motion, no advance ... }
//       if (!engine.PerformMotion()) { ... an impossible arc was reported: close ... }
//       ++engine.BlockIndex;
//   FastTrace: engine.RunAllBlocks() runs from BlockIndex to the end or to M30/M99,
//   or up to the first impossible arc (reported once, through the sink).
//
// Errors
//   A value that does not convert (ConvertError) and floating-point failures
//   (MathError: "Floating point division by zero" for a feed of 0, ...) are thrown
//   out of StepBlock / PerformMotion / RunAllBlocks with BlockIndex left on the
//   offending line; the window's exception handler reports them. Displays changed
//   before the failure (an F value that fails is already shown) reach the sink first.
//   An impossible arc is not thrown: it is reported through TraceSink::programError
//   with the message ("Program Error in: <line>?" when R is too small for the chord,
//   without '?' when the end is off the circle) and the line index, and the run stops.
//
// Displays
//   Texts go to the sink when a call of StepBlock or PerformMotion returns (timer
//   mode), and once at the end of RunAllBlocks (the window is not repainted during
//   the loop anyway). segmentsAdded tells which new DisplayList entries to draw.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace korv {

// Pen styles and raster modes a segment keeps.
enum class PenStyle : std::uint8_t { Solid = 0, DashDotDot = 1, Clear = 2 };
enum class PenMode : std::uint8_t { Copy = 0, NotCopy = 1 };

struct TracePoint {
    float X = 0, Y = 0, Z = 0;
};

// One drawn move: its end point and the pen it was drawn with, packed into one word
// (bits 0-23 colour as 0x00BBGGRR, 24-25 style, 26 mode, 27-31 width in pixels).
struct TraceSegment {
    float X, Y, Z;
    std::uint32_t Pen;

    static std::uint32_t packPen(PenStyle style, PenMode mode, int color, int width) {
        return (static_cast<std::uint32_t>(color) & 0xFFFFFFu) |
               (static_cast<std::uint32_t>(style) << 24) |
               (static_cast<std::uint32_t>(mode) << 26) |
               (static_cast<std::uint32_t>(width & 31) << 27);
    }
    int color() const { return static_cast<int>(Pen & 0xFFFFFFu); }  // a TColor value
    PenStyle style() const { return static_cast<PenStyle>((Pen >> 24) & 3u); }
    PenMode mode() const { return static_cast<PenMode>((Pen >> 26) & 1u); }
    int width() const { return static_cast<int>(Pen >> 27); }
};
static_assert(sizeof(TraceSegment) == 16, "a display-list segment takes 16 bytes");

// The drawn segments in order. Grows in fixed chunks, so it has no upper limit,
// never moves a stored segment and wastes at most one chunk.
class TraceDisplayList {
public:
    static constexpr int kChunkBits = 12;  // 4096 segments (64 KB) a chunk
    static constexpr int kChunkSize = 1 << kChunkBits;

    // The point the first move starts from: the tool's start point.
    static constexpr TracePoint kStartPoint{0.0f, 0.0f, 20.0f};

    int count() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const TraceSegment& operator[](int i) const {
        return m_chunks[static_cast<std::size_t>(i >> kChunkBits)][i & (kChunkSize - 1)];
    }
    // Where segment i starts: the end of segment i - 1, or the start point.
    TracePoint startOf(int i) const {
        if (i <= 0)
            return kStartPoint;
        const TraceSegment& s = (*this)[i - 1];
        return {s.X, s.Y, s.Z};
    }
    void append(const TraceSegment& s) {
        const int off = m_count & (kChunkSize - 1);
        if (off == 0 && (m_count >> kChunkBits) == static_cast<int>(m_chunks.size()))
            m_chunks.push_back(std::make_unique_for_overwrite<TraceSegment[]>(kChunkSize));
        m_chunks[static_cast<std::size_t>(m_count >> kChunkBits)][off] = s;
        ++m_count;
    }
    void clear();
    // Memory held by the list (chunks and the chunk table).
    std::size_t bytesAllocated() const;

private:
    std::vector<std::unique_ptr<TraceSegment[]>> m_chunks;
    int m_count = 0;
};

// What the engine reports to the Trace window. Every function has an empty default.
class TraceSink {
public:
    virtual ~TraceSink();
    // TraceXValue, TraceYValue, TraceZValue: the block's target, formatted.
    virtual void showPosition(const QString& x, const QString& y, const QString& z);
    // StatusBar1 panel 0-5: "NX=", "NY=", "NZ=" (lookahead), "S=", "F=", "T=" + value.
    virtual void showStatusPanel(int panel, const QString& text);
    // StatusBar2 panel 2: "Estimated  Running Time: 1h 30m 30s".
    virtual void showRunningTime(const QString& text);
    // DisplayList entries [first, first + count) were appended: draw them.
    virtual void segmentsAdded(int first, int count);
    // An impossible arc (or a G12/G13 without I) on program line lineIndex: show the
    // message in a box titled "Trace", select the line in the editor, close.
    virtual void programError(const QString& message, int lineIndex);
};

class TraceEngine {
public:
    enum class RunResult {
        Ended,         // BlockIndex reached the end of the program
        Stopped,       // M30 or M99: that block's motion not performed, BlockIndex on it
        ProgramError,  // an impossible arc was reported; BlockIndex on its line
    };

    static constexpr float kNotGiven = 9999.0f;
    static constexpr float ToolChangeZ = 20.0f;
    // The backplot's pi and its 10-degree arc step.
    static constexpr long double kPi = 3.141592654L;
    static constexpr long double kArcStep = 2.0L * kPi / 36.0L;

    explicit TraceEngine(TraceSink* sink = nullptr);
    TraceEngine(const TraceEngine&) = delete;
    TraceEngine& operator=(const TraceEngine&) = delete;

    void setSink(TraceSink* sink);

    // ---- Program and options (set by the window) ----
    // The program, one block a line, as the editor counts them (a last empty line is
    // not counted); implicitly shared, so handing the editor's list over copies nothing.
    QStringList Lines;
    int BlockIndex = 0;         // 0-based line the next step interprets
    bool SkipBlock = false;     // "Skip Block": '/' ends the block
    bool ShowPoints = false;    // "Show Points": end-point marker
    bool ShowRapid = true;      // "Show Rapid": rapid pen visible
    int PenColor = 0;           // foreground colour (TColor 0x00BBGGRR) of new segments
    QString NumberFormat = QStringLiteral("0.0##");  // pattern of the shown coordinates
    float RadiusTolerance = 0.0005f;  // "RadError"

    // ---- Interpreter state ----
    int SavedMotionMode = 0;
    int MotionMode = 0;
    int CycleCode = 80;
    int DistanceMode = 90;
    int NextDistanceMode = 90;
    int PlaneCode = 17;
    int PendingM = 9999;
    float TargetX = kNotGiven, TargetY = kNotGiven, TargetZ = 20;
    float CurrentX = 0, CurrentY = 0, CurrentZ = 20;
    float NextX = kNotGiven, NextY = kNotGiven, NextZ = 20;
    float CycleStartZ = kNotGiven;
    float FeedValue = 1;
    float RapidFeedValue = 1000;  // "RapidFeed"
    float ArcR = kNotGiven;
    float ArcI = kNotGiven, ArcJ = kNotGiven, ArcK = kNotGiven;
    float CycleDepth = 0;
    float CycleRPlane = kNotGiven;
    QString SpindleText, ToolText, FeedText;
    bool MotionPending = false;
    bool ToolChangeMove = false;  // the block's motion is the M6 move to ToolChangeZ

    // ---- Motion, display list and running time ----
    TraceDisplayList DisplayList;  // the drawn segments
    float RunTime = 0;     // minutes
    // The parts of RunTime as last shown (worked out when the time reaches the sink).
    qint64 RunHours = 0;  // 64 bits: a slow feed over a long way passes 2^31 hours
    int RunMinutes = 0, RunSeconds = 0;
    TracePoint LastPoint = TraceDisplayList::kStartPoint;
    bool CutPenActive = false;
    bool MarkerDrawing = false;
    PenStyle CurrentPenStyle = PenStyle::Solid;
    PenMode CurrentPenMode = PenMode::Copy;
    int CurrentPenWidth = 1;

    // Reset: back to the reset state (FeedValue, SavedMotionMode, CycleStartZ,
    // CycleRPlane and CycleDepth are kept), RunTime 0, display list emptied,
    // LastPoint at the start point, BlockIndex 0. Displays are not cleared.
    void Reset();

    // One step: ParseBlock of the line at BlockIndex, then ParseNextBlock of the
    // next line (empty past the end).
    void StepBlock();
    // When MotionPending: ExecuteMotion, then the current position takes the target.
    // Returns false when an impossible arc was reported (position unchanged).
    bool PerformMotion();
    // The FastTrace loop from BlockIndex on.
    RunResult RunAllBlocks();

    void ParseBlock(const QString& line);
    void ParseNextBlock(const QString& line);
    // An impossible arc, thrown by the arc routines and ExecuteMotion; PerformMotion
    // and RunAllBlocks catch it and report it through the sink.
    struct ArcFailure {
        bool radiusTooSmall;  // "Program Error in: %s?" rather than without '?'
    };
    // The motion of the block just parsed (may change TargetX, TargetZ, MotionMode).
    // Throws ArcFailure; the caller moves the current position to the target.
    void ExecuteMotion();

    void SetRapidPen();
    void SetCutPen();
    void AddSegment(float x, float y, float z);
    void ClockwiseArc(float r, float k, float j, float i, float ex, float ey, float ez,
                      float sx, float sy, float sz);
    void CounterClockwiseArc(float r, float k, float j, float i, float ex, float ey,
                             float ez, float sx, float sy, float sz);

    // "Estimated  Running Time: <h>h <m>m <s>s" from RunHours, RunMinutes, RunSeconds.
    QString RunningTimeText() const;
    // Hands every changed display to the sink now.
    void FlushDisplays();

    // The line's text of a program error message, at most 251 characters in all.
    static QString ProgramErrorText(const QString& line, bool radiusTooSmall);

private:
    void Arc(bool clockwise, float r, float k, float j, float i, float ex, float ey,
             float ez, float sx, float sy, float sz);
    void CountTime(long double length);
    void UpdateRunParts();
    void AppendSegment(float x, float y, float z);
    void CycleCancel();
    QString FormatCoordinate(float v) const;

    enum Dirty : unsigned {
        DirtyPosition = 1u << 0,
        DirtyNext = 1u << 1,
        DirtySpindle = 1u << 2,
        DirtyFeed = 1u << 3,
        DirtyTool = 1u << 4,
        DirtyTime = 1u << 5,
    };
    TraceSink* m_sink;
    unsigned m_dirty = 0;
    TracePoint m_shownTarget{0.0f, 0.0f, 20.0f};  // as parsed, for the position labels
    TracePoint m_shownNext{0.0f, 0.0f, 20.0f};
    int m_flushedSegments = 0;  // segments already handed to the sink
    bool m_batch = false;       // inside RunAllBlocks: flush once at the end
};

}  // namespace korv
