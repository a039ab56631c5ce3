#pragma once
// The hand-over from a numeric field whose whole text is "=" to the calculator.
#include <QString>
#include <optional>

class QWidget;

namespace korv {

// Runs the calculator modally for a numeric field. Returns the text the calculator
// hands back when it closes: the result after an evaluation, else whatever its
// expression field holds ("Input Expression", an unevaluated expression), which
// the field's check then rejects or takes like typed text. Nothing when the window
// did not close itself (a scripted run that left it open).
std::optional<QString> runFieldCalculator(QWidget* parent);

}  // namespace korv
