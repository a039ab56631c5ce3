#pragma once
// The solvers of the Coordinates Calculator's twelve constructions, over the texts
// of a panel. The window copies its fields into a PanelState, calls solve() and
// copies the texts (and slot 3's label and Tag) back, then shows the message when
// there is one. Slots are those of the layouts (points/layouts.h).
//
// Arithmetic: every value is extended precision (long double), pi too; degrees
// become radians as (2*pi)*deg*(1/360) and radians become degrees as
// rad*360/(2*pi), so a typed angle comes back as typed. Divisions, square roots and results
// are checked (core/fpu.h), so a degenerate input ends the solve with the
// floating-point text ("Invalid floating point operation", ...); a text that is not
// a number ends it with the conversion error. Either is thrown after what the solve
// had written so far is in the state, as the user will see it.
//
// Every number is written with the program number pattern (FormatCoordinate); an
// empty pattern writes the general format. A far point is written in full: its
// text is never cut (a cut number is another coordinate) nor put in exponent form
// (no program reads it); only a value the arithmetic cannot hold fails.
#include "core/fpu.h"
#include "points/layouts.h"

#include <QString>
#include <array>

namespace korv::points {

struct PanelState {
    std::array<QString, kMaxSlots> text;
    int group1 = 0;  // ItemIndex of TangencyGroup1: 0 "External", 1 "Internal"
    int group2 = 0;
    QString slot3Label;  // Point on Circle: the label and Tag of its slot 3
    int slot3Tag = tagNone;
    // The shown results belong to the current inputs: a double click may insert.
    bool resultValid = false;

    // A panel as built: its initial texts, both choices "External".
    static PanelState initial(int kind);
};

struct SolveOutcome {
    // A geometric failure: the message box to show (OK only).
    QString message;
    QString title;
    bool hasMessage() const { return !message.isEmpty(); }
};

// Solves the construction of kind over the state. Throws KorvError (conversion or
// floating point); the state then holds what was written before the failure.
SolveOutcome solve(int kind, PanelState& state, const QString& pattern);

// The text a double click on a field inserts: the field's letter (by its Tag) and
// its text as shown (the letter alone for an empty field); empty when nothing may
// be inserted (no valid result, or an empty field without a letter).
QString insertionText(const PanelState& state, int tag, const QString& fieldText);

// Both points where two circles meet: 1 with A (left of the direction from the
// first centre to the second) and B, 0 when they do not meet (outputs untouched).
// The outputs are stored in the order xA, xB, yA, yB, so a caller passing the same
// variables for both points receives B.
int CircleIntersections(Extended x1, Extended y1, Extended r1, Extended x2, Extended y2, Extended r2,
                        Extended& xA, Extended& yA, Extended& xB, Extended& yB);

// The coordinate text of a value (see above); throws "Floating point overflow" or
// "Invalid floating point operation" for a value the arithmetic cannot hold.
QString coordinateText(Extended value, const QString& pattern);

}  // namespace korv::points
