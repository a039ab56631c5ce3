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
#include "platform/numericfield.h"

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

}  // namespace korv
