#include "trace/runcontrol.h"

namespace korv {

RunHost::~RunHost() = default;
void RunHost::drawAxes() {}
void RunHost::showProgramLines() {}
void RunHost::setWindowEnabled(bool) {}

namespace {
RunHost& noHost() {
    static RunHost host;
    return host;
}
}  // namespace

TraceRunControl::TraceRunControl(TraceEngine& engine, RunHost* host)
    : m_engine(engine), m_host(host ? host : &noHost()) {}

void TraceRunControl::endRun() {
    Pressed = RunButton::Stop;
    SetupEnabled = true;
    TimerOn = false;
}

void TraceRunControl::Start() {
    if (m_engine.BlockIndex == 0)
        m_host->drawAxes();
    Pressed = RunButton::Start;
    SetupEnabled = false;
    if (FastTrace)
        RunAllBlocks();
    else
        TimerOn = true;
}

void TraceRunControl::Tick() {
    if (m_engine.BlockIndex >= lineCount()) {
        endRun();
        return;
    }
    if (ListProgram)
        m_host->showProgramLines();
    m_engine.StepBlock();
    const int m = m_engine.PendingM;
    if (m == 30 || m == 99) {
        // The stop block: no motion and no advance, so Start meets it again.
        m_engine.PendingM = 9999;
        endRun();
        return;
    }
    if (SingleBlock || m == 0 || (m == 1 && OptStop)) {
        // A pause after this block's motion; the set-up controls stay disabled.
        m_engine.PendingM = 9999;
        Pressed = RunButton::Stop;
        TimerOn = false;
    }
    if (!m_engine.PerformMotion()) {
        // An impossible arc was reported; the window closes.
        TimerOn = false;
        return;
    }
    ++m_engine.BlockIndex;
}

TraceEngine::RunResult TraceRunControl::RunAllBlocks() {
    // The window is enabled again however the loop ends.
    struct Enable {
        RunHost* host;
        TraceRunControl* run;
        ~Enable() {
            run->endRun();
            host->setWindowEnabled(true);
        }
    };
    m_host->setWindowEnabled(false);
    Enable enable{m_host, this};
    return m_engine.RunAllBlocks();
}

void TraceRunControl::Stop() {
    endRun();
}

void TraceRunControl::Reset() {
    m_engine.Reset();
    TimerOn = false;
    SetupEnabled = true;
    Pressed = RunButton::Reset;
    if (ListProgram)
        m_host->showProgramLines();
}

QStringList TraceRunControl::programLines() const {
    QStringList r;
    for (int k = 0; k < 5; ++k)
        r << m_engine.Lines.value(m_engine.BlockIndex + k);
    return r;
}

}  // namespace korv
