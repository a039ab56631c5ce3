/*
 * Asks for one field's value in a small modal dialog and returns the answer in upper case.
 * PromptFieldValue creates a TInsertKey under the editor, puts the line built so far in Label2,
 * and runs it modally. It then reads Edit1 and deletes the dialog. On each show, FormShow places
 * the answer field just right of that text and widens the dialog to fit, up to the primary
 * screen's width.
 */
#include "frame/InsertForm.h"
#include "platform/help.h"

#include "frame/Edit.h"
#include "platform/dialogs.h"
#include "platform/screenfit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QValidator>

#include <algorithm>

namespace {

// Shows what is typed in upper case.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites every edit to upper case and returns Acceptable, so no typed input is ever
    // rejected.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

TInsertKey::TInsertKey(TEditForm* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint) {
    setObjectName("InsertKey");
    korv::keepOnScreen(this);
    setWindowTitle(QStringLiteral("Insert"));
    korv::setHelpContext(this, 84);
    resize(379, 183);
    Label1 = new QLabel(QStringLiteral("Insert Value for"), this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->move(36, 40);
    Label1->adjustSize();
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    QFont larger = bold;
    larger.setPointSizeF(bold.pointSizeF() * 1.25);
    Label2->setFont(larger);
    Label2->move(8, 64);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setValidator(new UpperCase(Edit1));
    // The x set here is temporary: FormShow moves Edit1 once Label2 has been sized to its text.
    Edit1->setGeometry(8, 60, 97, 24);
}

void TInsertKey::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TInsertKey::FormShow() {
    Label2->adjustSize();
    Edit1->move(Label2->x() + Label2->width() + 5, 60);
    // A long line so far widens the prompt so that the answer field stays inside.
    QScreen* s = QGuiApplication::primaryScreen();
    // Example: if Label2 ends at x=300, Edit1 goes to 305. Its right edge is then 402, so the
    // dialog is 410 wide instead of 379.
    int w = std::max(379, Edit1->x() + Edit1->width() + 8);
    if (s)
        w = std::min(w, s->availableGeometry().width());
    resize(w, height());
    korv::centreOnScreen(this);
    Edit1->setFocus();
}

void TInsertKey::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Escape accepts as well, so the caller always reads back whatever is in Edit1.
        accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

QString PromptFieldValue(TEditForm* editor, const QString& soFar) {
    auto* prompt = new TInsertKey(editor);
    prompt->Label2->setText(soFar);
    korv::dialogs().execModal(prompt);
    // Upper-cased again here, so the result is upper case even if the text never passed through
    // the validator.
    const QString answer = prompt->Edit1->text().toUpper();
    delete prompt;
    if (editor) {
        editor->PromptAnswer = answer;
        return editor->PromptAnswer;
    }
    return answer;
}
