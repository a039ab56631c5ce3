#pragma once
// Numeric edit fields of the tool windows. A numeric field keeps a signed decimal
// number ([-][digits][.digits]); a change that breaks it is undone (the field's own
// last accepted text comes back, the caret stays where it was), and a field whose
// whole text is "=" runs the calculator modally (ToolHost::runFieldCalculator) and
// receives its result.
//
// Every field names its state holder by a function called at each change, so a
// tool can follow the active editor:
//
//     korv::attachNumericField(ui->Edit1, korv::activeEditorFields);
//     korv::attachNumericField(ui->Edit1, korv::editorFields(editor));  // that editor while it lives
//
// A field attached after it was filled takes its current text as accepted. A
// change while the holder function gives nullptr is checked with a state of the
// field's own.
#include "platform/programeditor.h"

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace korv {

using FieldHolder = std::function<NumericFieldState*()>;
void attachNumericField(QLineEdit* field, FieldHolder holder);

// The holder functions most tools use: the active editor at each change, or one
// editor for as long as it lives.
NumericFieldState* activeEditorFields();
FieldHolder editorFields(ProgramEditor* editor);

// The field's last accepted text (what a rejected change puts back).
QString numericFieldLastText(const QLineEdit* field);

// The calculator run for "=": the result text, or nothing (the field's text comes
// back). The default asks the tool host.
using FieldCalculator = std::function<std::optional<QString>(QWidget* parent)>;
// The check itself on a holder's state.
void validateNumericField(QLineEdit* field, NumericFieldState& state, const FieldCalculator& calculator = {});

}  // namespace korv
