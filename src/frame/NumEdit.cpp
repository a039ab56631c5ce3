// Numeric edit fields and the start point of an editor window.
#include "frame/NumEdit.h"

#include "core/numfield.h"
#include "frame/CalcBridge.h"
#include "frame/Edit.h"
#include "frame/Main.h"

#include <QLineEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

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

void recordCurrentText(QLineEdit* field) {
    const QString t = field->text();
    rememberText(field, korv::isNumericFieldText(t) ? t : QString());
}

}  // namespace

namespace korv {

QString numericFieldLastText(const QLineEdit* field) {
    return field ? field->property(kLastTextProperty).toString() : QString();
}

void attachNumericField(QLineEdit* field, TEditForm* holder) {
    if (!field || !holder)
        return;
    recordCurrentText(field);
    QObject::connect(field, &QLineEdit::textChanged, holder, &TEditForm::Edit1Change, Qt::UniqueConnection);
}

void attachNumericField(QLineEdit* field, TFrameForm* holder) {
    if (!field || !holder)
        return;
    recordCurrentText(field);
    QObject::connect(field, &QLineEdit::textChanged, holder, &TFrameForm::NumericEditChange,
                     Qt::UniqueConnection);
}

void validateNumericField(QLineEdit* field, bool& busy, QString& calcResult, QString& lastValid,
                          const FieldCalculator& calculator) {
    if (busy || !field)
        return;
    BusyGuard guard(busy);
    QPointer<QLineEdit> f = field;
    const QString previous = numericFieldLastText(field);
    if (field->text() == QLatin1String("=")) {
        calcResult.clear();
        const std::optional<QString> result =
            calculator ? calculator(field->window()) : runFieldCalculator(field->window());
        if (!f)
            return;
        // Leaving the calculator without a result puts the field's text back.
        calcResult = result.value_or(previous);
        f->setText(calcResult);
    }
    const NumericFieldCheck r = checkNumericField(f->text(), f->cursorPosition(), previous);
    if (r.accepted) {
        rememberText(f, r.text);
        lastValid = r.text;
        return;
    }
    f->setText(r.text);
    f->setCursorPosition(r.caret);
}

}  // namespace korv

void TEditForm::Edit1Change() {
    NumericFieldChanged(qobject_cast<QLineEdit*>(sender()));
}

void TEditForm::NumericFieldChanged(QLineEdit* field) {
    korv::validateNumericField(field, NumEditBusy, CalcResult, LastValidText);
}

void TFrameForm::NumericEditChange() {
    korv::validateNumericField(qobject_cast<QLineEdit*>(sender()), Settings.NumEditBusy, Settings.CalcResult,
                               Settings.LastValidText);
}

korv::StartPoint TEditForm::startPoint() const {
    // The scan only looks at letters, digits, '.' and '-', so it runs on the
    // document's own text and caret: line breaks are neither, whatever they count.
    // It reads back from the caret over a growing window of lines and stops as soon
    // as X, Y and the mode are all found, so a long program costs what is read.
    // The caret of a selection is its lower end, wherever the user started it: the
    // tools insert there, replacing the selection.
    QTextDocument* doc = Editor->document();
    const int caret = Editor->textCursor().selectionStart();
    const QTextBlock caretBlock = doc->findBlock(caret);
    const int endPos = caretBlock.isValid() ? caretBlock.position() + caretBlock.length() - 1 : caret;
    int lines = 64;
    while (true) {
        QTextBlock first = caretBlock;
        for (int i = 0; i < lines && first.isValid() && first.previous().isValid(); ++i)
            first = first.previous();
        const bool whole = !first.previous().isValid();
        const int startPos = first.isValid() ? first.position() : 0;
        QTextCursor c(doc);
        c.setPosition(startPos);
        c.setPosition(endPos, QTextCursor::KeepAnchor);
        const QString text = c.selectedText();
        const korv::StartPoint sp = korv::scanStartPoint(text, caret - startPos);
        if (whole || sp.complete())
            return sp;
        lines *= 4;
    }
}

void TEditForm::GetStartPoint(QString& x, QString& mode, QString& y) const {
    const korv::StartPoint sp = startPoint();
    x = sp.x;
    mode = sp.mode;
    y = sp.y;
}
