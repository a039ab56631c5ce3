#pragma once
// What the pocket cycles share: zig-zag (12, 13), spiral (14, 15) and round milling
// (16 to 18) read the same first fields, step by the same share of the tool
// diameter and refuse the same runaway loops; spiral and round milling cut the same
// rectangular laps.
#include "cycles/CycleFrame.h"

namespace korv::cycles {

// Fields 0 to 6: corner or centre X, Y, sizes I, J, tool radius D, allowance K and
// the step P in percent of the tool diameter (the empty P becomes "70").
struct PocketFields {
    float X;
    float Y;
    float I;
    float J;
    float D;
    float K;
    float P;
};
PocketFields readPocketFields(CycleRun& run);

// The sign of a size (1 for 0); the size becomes its magnitude.
int splitSign(float& size);

// The step: P percent of the tool diameter 2 x D, stored single.
float pocketStep(float D, float P);

// Refuses a loop that steps `distance` down by `step` when single precision cannot
// take the step: the loop would never end.
void refuseStalled(float distance, float step, const QString& message);

// Rectangular laps: each a diagonal step of H along (sI, sJ), then the four sides,
// LX and LY, each lap's sides longer by 2 x H (shorter around a boss: `shrinking`,
// where the directions also turn before the step instead of after it).
struct RectangleLaps {
    CycleRun& run;
    int sI;
    int sJ;
    float LX;
    float LY;
    bool shrinking = false;

    void lap(float H, Extended F);
    // Laps across `distance`: the first steps `first`, the others `step`, and the
    // last one is cut to what is left (a distance shorter than the first step gets
    // that one lap only).
    void cover(float distance, float first, float step, Extended F);
};

}  // namespace korv::cycles
