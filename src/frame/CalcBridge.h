#pragma once
// The hand-over from a numeric field whose whole text is "=" to the calculator.
#include <QString>
#include <optional>

class QWidget;

namespace korv {

// Runs the calculator modally for a numeric field. Returns the result text to put
// into the field, or nothing when the user left without a result (or the
// expression was invalid).
std::optional<QString> runFieldCalculator(QWidget* parent);

}  // namespace korv
