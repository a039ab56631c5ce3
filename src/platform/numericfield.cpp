// Numeric edit fields: the check after each change, with the "=" hand-over.
#include "platform/numericfield.h"

#include "core/numfield.h"
#include "platform/application.h"
#include "platform/toolhost.h"

#include <QLineEdit>
#include <QPointer>
#include <memory>

namespace {

// Each field keeps its own last accepted text, as a property of the field.
const char* const kLastTextProperty = "korvNumericLastText";

void rememberText(QLineEdit* field, const QString& text) {
    field->setProperty(kLastTextProperty, text);
}

// Clears the busy flag however the check ends (the calculator may throw).
struct BusyGuard {
    bool& flag;
    explicit BusyGuard(bool& f) : flag(f) { flag = true; }
    ~BusyGuard() { flag = false; }
};

// The calculator has closed: its result lands in the field that asked, and so do
// the keys, in whichever window the field is. The window system would otherwise
// activate a window of its own choosing (the main window behind a tool window, or
// none while the main window is disabled), and the next key typed would go into the
// program or be lost.
void giveKeysBack(QLineEdit* field) {
    QWidget* window = field->window();
    if (!window->isVisible())
        return;
    korv::bringToFront(window);
    field->setFocus(Qt::OtherFocusReason);
}

void recordCurrentText(QLineEdit* field) {
    const QString t = field->text();
    rememberText(field, korv::isNumericFieldText(t) ? t : QString());
}

}  // namespace

namespace korv {

QString numericFieldLastText(const QLineEdit* field) {
    return field ? field->property(kLastTextProperty).toString() : QString();
}

NumericFieldState* activeEditorFields() {
    ProgramEditor* e = toolHost().activeEditor();
    return e ? &e->numericFieldState() : nullptr;
}

FieldHolder editorFields(ProgramEditor* editor) {
    return [ref = EditorRef(editor)]() -> NumericFieldState* { return ref ? &ref->numericFieldState() : nullptr; };
}

void attachNumericField(QLineEdit* field, FieldHolder holder) {
    if (!field)
        return;
    recordCurrentText(field);
    // The state used while the holder function finds no holder.
    auto own = std::make_shared<NumericFieldState>();
    QObject::connect(field, &QLineEdit::textChanged, field, [field, holder = std::move(holder), own] {
        NumericFieldState* state = holder ? holder() : nullptr;
        validateNumericField(field, state ? *state : *own);
    });
}

void validateNumericField(QLineEdit* field, NumericFieldState& state, const FieldCalculator& calculator) {
    if (state.busy || !field)
        return;
    BusyGuard guard(state.busy);
    QPointer<QLineEdit> f = field;
    const QString previous = numericFieldLastText(field);
    if (field->text() == QLatin1String("=")) {
        state.calcResult.clear();
        const std::optional<QString> result = calculator ? calculator(field->window())
                                                         : toolHost().runFieldCalculator(field->window());
        if (!f)
            return;
        giveKeysBack(f);
        // Leaving the calculator without a result puts the field's text back.
        state.calcResult = result.value_or(previous);
        f->setText(state.calcResult);
    }
    const NumericFieldCheck r = checkNumericField(f->text(), f->cursorPosition(), previous);
    if (r.accepted) {
        rememberText(f, r.text);
        state.lastValidText = r.text;
        return;
    }
    f->setText(r.text);
    f->setCursorPosition(r.caret);
}

}  // namespace korv
