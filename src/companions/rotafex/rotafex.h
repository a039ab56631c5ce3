#pragma once
// Rotafex: the Speed Feed Calculator window as the main window of a program of
// its own, on the tables of the database alias KORVDB.
#include "speedfeedui/SpeedCalc.h"

namespace korv::rotafex {

// Names the program and shows the calculator. When the alias or the material
// classes cannot be opened, the error is shown and nullptr comes back (the
// program then ends). Closing the window ends the program.
TSpeedMain* start();

}  // namespace korv::rotafex
