#pragma once
// Numeric edit fields of the tool windows. A numeric field keeps a signed decimal
// number ([-][digits][.digits]); a change that breaks it is undone (the field's own
// last accepted text comes back, the caret stays where it was), and a field whose
// whole text is "=" runs the calculator modally and receives its result.
//
// Every field names a state holder: an editor window (the usual case: the window
// whose program the tool works on) or the main window (the Options dialog). Set a
// field up once, best before filling it:
//
//     korv::attachNumericField(ui->Edit1, ActiveEditor());
//     ui->Edit1->setText(value);
//
// A field attached after it was filled takes its current text as accepted.
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;
class TEditForm;
class TFrameForm;

namespace korv {

void attachNumericField(QLineEdit* field, TEditForm* holder);
void attachNumericField(QLineEdit* field, TFrameForm* holder);

// The field's last accepted text (what a rejected change puts back).
QString numericFieldLastText(const QLineEdit* field);

// The check itself, on the state of a holder: busy (ignores the nested change
// events raised while the check sets the text), calcResult (the calculator's
// result handed back) and lastValid (the last text accepted in any field of the
// holder; informational, the fields restore their own texts).
// The calculator run for "=": the result text, or nothing (the field's text comes
// back). The default is korv::runFieldCalculator.
using FieldCalculator = std::function<std::optional<QString>(QWidget* parent)>;
void validateNumericField(QLineEdit* field, bool& busy, QString& calcResult, QString& lastValid,
                          const FieldCalculator& calculator = {});

}  // namespace korv
