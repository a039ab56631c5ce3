#pragma once
// Snapping and picking in the DXF Drawing window: the geometry helpers, the snap
// search over the drawing, and the text a pick writes into the program.
//
// Values are drawing units in single precision; the work is done in extended.
#include "cam/DxfDrawing.h"

#include <QString>

#include <functional>

namespace korv {

struct SnapPoint {
    float x = 0, y = 0;
};

enum class SnapMode { End, Middle, Center, Nearest, None };
enum class SnapLock { None, X, Y };  // "Vx": X kept; "Hy": Y kept

// Direction from the first point to the second in degrees, 0 <= angle <= 360
// (0 for two equal points).
Extended DirectionAngle(float x1, float y1, float x2, float y2);

// Where the line through (x1, y1) and (x2, y2) meets the circle about (cx, cy) with
// radius r: p1, p2 (unchanged when it misses), and whether one of them lies on the
// segment. A segment of no length meets nothing.
bool CircleCut(float x1, float x2, float y1, float y2, float cx, float cy, float r, SnapPoint& p1, SnapPoint& p2);

// The point of the segment's line nearest to (px, py): along the perpendicular, or
// along the vertical (X locked) or horizontal (Y locked) through it. False (point
// unchanged) for parallel lines or a segment of no length.
bool NearestOnLine(float x1, float x2, float y1, float y2, float px, float py, SnapLock lock, SnapPoint& point);

// Whether (px, py) lies within m of the arc about (cx, cy) with signed radius r
// from (x1, y1) to (x2, y2).
bool NearArc(float cx, float cy, float r, float x1, float y1, float x2, float y2, float px, float py, float m);

struct SnapResult {
    bool snapped = false;
    float x = 0, y = 0;  // the point (the given one when nothing snapped)
    float r = 0;         // radius of a snapped circle or arc, else 0
    int entity = -1;     // index of the entity that snapped
};

// The snap search: the first entity (index order, hidden layers skipped) near the
// point (px, py) within m gives the point of the mode. With a lock the kept
// coordinate stays, except for a POINT (both taken) and "Nearest" on a LINE (the
// lock chooses the direction).
SnapResult snapSearch(const DxfDrawing& d, SnapMode mode, SnapLock lock, float px, float py, float m);

// The text of a pick: "X" + x, "Y" + y, "R" + r for the words chosen, CR LF in
// front with newLine. format writes a coordinate in the program number format.
struct PickWords {
    bool x = true, y = true, r = false, newLine = false;
};
QString pickText(const PickWords& words, float x, float y, float r, const std::function<QString(Extended)>& format);

}  // namespace korv
