#pragma once
// The twelve constructions of the Coordinates Calculator as data: each one's button
// (caption, sketch kind, help context), the fields of its panel in slot order
// (label, where the label and the field stand, Tag, input or result, tab order,
// initial text), its "External"/"Internal" choices and the elements of its sketch.
//
// Positions are relative to the construction area: a horizontal offset from its
// left (L) or right (R) edge and a vertical offset from its top (T) or bottom (B).
// They are drawn for an area of kDesignArea pixels, fields of kFieldSize, and room
// left of each field for its label (from the label's position to the field's) at
// a font of about 8 points. The window resolves them in that area (inDesignArea())
// and scales the whole construction to its font; nothing here knows about widgets.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace korv::points {

// Field Tags: the letter a double click puts before the field's text.
enum FieldTag { tagNone = 0, rtX = 220, rtY = 221, rtR = 222 };

// The sketch kinds (also the solver of each construction).
enum Kind {
    kTwoLinesIntersection = 0,
    kLineCircleIntersection = 1,
    kTangentToCircle = 2,
    kTangentToTwoCircles = 3,
    kTwoCirclesIntersection = 4,
    kTwoLinesChamfer = 5,
    kTwoLinesRadius = 6,
    kChord = 7,
    kCircleTanTwoCircles = 8,
    kLineArcRadius = 9,
    kPointOnLine = 10,
    kPointOnCircle = 11,
};
inline constexpr int kMaxSlots = 22;

enum Edge : char { L = 'L', R = 'R', T = 'T', B = 'B' };

// The construction area and the fields the positions are drawn for.
inline constexpr QSize kDesignArea{355, 336};
inline constexpr QSize kFieldSize{60, 20};

// A point of the construction area: (edge + dx, edge + dy).
struct AreaPoint {
    Edge h = L;
    int dx = 0;
    Edge v = T;
    int dy = 0;
    QPoint at(const QRect& area) const {
        return {(h == L ? area.left() : area.left() + area.width()) + dx,
                (v == T ? area.top() : area.top() + area.height()) + dy};
    }
    // The point in the design area, from its top left corner.
    QPoint inDesignArea() const { return at(QRect(QPoint(0, 0), kDesignArea)); }
};

struct SlotLayout {
    const char* label;
    AreaPoint labelAt;
    AreaPoint fieldAt;
    int tag;
    bool result;  // read-only, out of the tab order
    int tab;      // the input's tab order (0 for results)
    const char* initial = "";
};

enum class SketchColor { Red, Blue, Black };

// A line from p1 to p2; a circle in the box p1-p2; an arc of the ellipse in the box
// p1-p2, counter-clockwise on the screen from the ray through p3 to the ray through
// p4 (the whole ellipse when they coincide).
struct SketchElement {
    enum Shape { Line, Circle, Arc } shape;
    SketchColor color;
    AreaPoint p1, p2, p3 = {}, p4 = {};
    enum When { Always, OnBuild, OnRepaint } when = Always;
};

// An "External"/"Internal" choice: left and top in the area, its size.
struct GroupLayout {
    AreaPoint at;
    int width;
    int height;
};

struct ConstructionLayout {
    int kind;
    const char* caption;
    const char* button;   // object name of the construction button
    const char* picture;  // bundled picture of the button
    int helpContext;
    std::vector<SlotLayout> fields;
    std::vector<SketchElement> sketch;
    std::vector<GroupLayout> groups;  // TangencyGroup1, TangencyGroup2

    // The slot of tab order 1 (it takes the focus when the panel is built).
    int firstSlot() const;
};

// The constructions in the order of their buttons (top to bottom).
const std::vector<ConstructionLayout>& constructions();
// The construction of a sketch kind.
const ConstructionLayout& layoutOf(int kind);

// The help context of the window before a construction is chosen.
inline constexpr int kWindowHelpContext = 66;

}  // namespace korv::points
