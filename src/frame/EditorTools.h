#pragma once
// The tool windows of the editor program: every tool library's openers go into
// the opener table at start-up (the program's main calls this; so do the tests
// that check that every tool the editor and the main window open is there). Only
// the program and its tests include this header: the frame library itself never
// links a tool window library.
#include "camui/tools.h"
#include "commui/tools.h"
#include "pointsui/tools.h"
#include "speedfeedui/tools.h"
#include "traceui/tools.h"

namespace korv {

inline void registerEditorTools() {
    registerTraceTools();
    registerPointsTools();
    registerCamTools();
    registerCommTools();
    registerSpeedFeedTools();
}

}  // namespace korv
