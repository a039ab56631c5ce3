// The numeric-field checks of the editor and main windows, and the start point of
// an editor window.
#include "platform/numericfield.h"

#include "core/numfield.h"
#include "frame/CalcBridge.h"
#include "frame/Edit.h"
#include "frame/Main.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void TEditForm::Edit1Change() {
    NumericFieldChanged(qobject_cast<QLineEdit*>(sender()));
}

void TEditForm::NumericFieldChanged(QLineEdit* field) {
    korv::validateNumericField(field, FieldState, korv::runFieldCalculator);
}

void TFrameForm::NumericEditChange() {
    korv::validateNumericField(qobject_cast<QLineEdit*>(sender()), FieldState, korv::runFieldCalculator);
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
