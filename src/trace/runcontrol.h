#pragma once
// Run control of the Trace: Start, the timer tick, the FastTrace loop, Stop and
// Reset over a TraceEngine, with the rules of M0, M1 (Optional Stop), M30/M99 and
// Single Block. The window reads the state below after each call and shows it; the
// few things that must happen at a given moment (clearing the drawing, listing the
// program lines, disabling the window during the loop) go through RunHost.
#include "trace/TraceEngine.h"

namespace korv {

class RunHost {
public:
    virtual ~RunHost();
    // Start at block 0: clear the drawing and draw the axes.
    virtual void drawAxes();
    // List Program: show the line about to be interpreted and the next four.
    virtual void showProgramLines();
    // The window is disabled for the FastTrace loop and enabled again after it,
    // also when the loop fails.
    virtual void setWindowEnabled(bool enabled);
};

// Which of the three run buttons shows pressed.
enum class RunButton { None, Start, Stop, Reset };

class TraceRunControl {
public:
    TraceRunControl(TraceEngine& engine, RunHost* host);

    // Check boxes.
    bool FastTrace = false;
    bool SingleBlock = false;
    bool OptStop = false;
    bool ListProgram = false;

    // What the window shows.
    bool TimerOn = false;       // Timer1 enabled
    bool SetupEnabled = true;   // ViewChoice, ViewSetup, GCodeSetBtn
    RunButton Pressed = RunButton::None;

    void Start();
    void Tick();
    void Stop();
    void Reset();
    // The FastTrace loop (Start calls it when FastTrace is ticked).
    TraceEngine::RunResult RunAllBlocks();

    int lineCount() const { return static_cast<int>(m_engine.Lines.size()); }
    // The five texts of the program list: the line at BlockIndex and the four after
    // it; lines past the end are empty.
    QStringList programLines() const;

private:
    void endRun();  // Stop pressed, set-up controls back, timer off

    TraceEngine& m_engine;
    RunHost* m_host;
};

}  // namespace korv
