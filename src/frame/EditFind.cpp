/*
 * Searches a QTextDocument block by block for a string, forward or backward, with case and
 * whole-word options, and connects the editor window's Find and Replace dialogs to that search.
 * TSearchDialog builds the shared layout and emits find when Find Next is pressed with a non-empty
 * text. The subclasses add their own rows and buttons through m_grid and m_buttons. TEditForm
 * creates each dialog once, on first use, and connects its signals. On find it searches from the
 * current selection and selects the match; on replace it either overwrites the selection or runs
 * Replace All as one undo step.
 */
#include "frame/EditFind.h"

#include "frame/Edit.h"
#include "frame/ProgramEdit.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/screenfit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace korv {

namespace {

// Word characters for the whole-word test: letters, digits and the underscore.
bool wordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The occurrence in one block's text within [from, to) (offsets in the block),
// the first or the last; -1 when none.
int findInText(const QString& s, const QString& text, int from, int to, const FindOptions& opt, bool backward) {
    const Qt::CaseSensitivity cs = opt.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int n = text.size();
    // Looks at the neighbours in the whole block text s, not only in [from, to). A word character
    // just outside the range therefore still rejects a match, while the block's start or end
    // counts as a word edge.
    auto whole = [&](int i) {
        return (i == 0 || !wordChar(s[i - 1])) && (i + n >= s.size() || !wordChar(s[i + n]));
    };
    if (!backward) {
        // When a match would pass the range's end, the loop stops, because every later match
        // starts further right. A match rejected as not a whole word is retried from i + 1, so
        // overlapping occurrences are tried too: "aa" in "aaa" is tried at 0 and then at 1.
        for (int i = s.indexOf(text, from, cs); i >= 0 && i + n <= to; i = s.indexOf(text, i + 1, cs))
            if (!opt.wholeWord || whole(i))
                return i;
        return -1;
    }
    // Starts at the last offset whose match still ends by to. For example, with s = "ab ab", text
    // "ab" and to = 5, i begins at 3.
    for (int i = to - n; i >= from; --i) {
        // Jumps to the nearest occurrence starting at or before i. If that occurrence is rejected,
        // the loop's --i moves below it for the next lastIndexOf.
        i = s.lastIndexOf(text, i, cs);
        if (i < from)
            return -1;
        if (!opt.wholeWord || whole(i))
            return i;
    }
    return -1;
}

}  // namespace

int findInDocument(const QTextDocument* doc, const QString& text, int from, int to, const FindOptions& opt,
                   bool backward) {
    // An empty search text never matches.
    if (text.isEmpty())
        return -1;
    from = std::max(0, from);
    // characterCount() includes the paragraph separator that ends every document, so subtracting
    // one keeps the range inside the text.
    to = std::min(to, doc->characterCount() - 1);
    if (from >= to)
        return -1;
    QTextBlock first = doc->findBlock(from);
    // The last block is looked up at to - 1, the last position inside the range. A `to` that falls
    // on the start of the next block therefore does not bring that block in.
    QTextBlock last = doc->findBlock(std::max(from, to - 1));
    QTextBlock b = backward ? last : first;
    while (b.isValid()) {
        const int bp = b.position();
        const QString s = b.text();
        // lo and hi are the range's offsets within this block. hi is capped at the block's text
        // length, so the line break after the block is never searched and matches cannot span
        // lines.
        const int lo = std::max(0, from - bp);
        const int hi = std::min(int(s.size()), to - bp);
        // Skips a block whose part of the range is too short to hold the text.
        if (hi - lo >= text.size()) {
            const int i = findInText(s, text, lo, hi, opt, backward);
            if (i >= 0)
                return bp + i;
        }
        // Stops after the block at the far end of the range, in either direction.
        if (b == (backward ? first : last))
            break;
        b = backward ? b.previous() : b.next();
    }
    return -1;
}

}  // namespace korv

// ---------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------

TSearchDialog::TSearchDialog(QWidget* parent, bool replace) : QDialog(parent), m_replace(replace) {
    // Non-modal, so the editor stays usable while the dialog is open.
    setModal(false);
    korv::keepOnScreen(this);
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // m_grid is kept so that the Replace dialog can add its replacement field as row 1.
    auto* grid = m_grid = new QGridLayout;
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName("FindText");
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(FindEdit);
    grid->addWidget(label, 0, 0);
    grid->addWidget(FindEdit, 0, 1);
    MatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    MatchCase->setObjectName("MatchCase");
    WholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    WholeWord->setObjectName("WholeWord");
    Up = new QRadioButton(QStringLiteral("&Up"), this);
    Up->setObjectName("Up");
    Down = new QRadioButton(QStringLiteral("&Down"), this);
    Down->setObjectName("Down");
    // Down is the initial direction.
    Down->setChecked(true);
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    auto* opts = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    checks->addWidget(WholeWord);
    checks->addWidget(MatchCase);
    opts->addLayout(checks);
    auto* dir = new QGroupBox(QStringLiteral("Direction"), this);
    auto* dl = new QHBoxLayout(dir);
    dl->addWidget(Up);
    dl->addWidget(Down);
    opts->addWidget(dir);
    // The replace dialog always searches down.
    dir->setVisible(!replace);
    left->addLayout(opts);
    // m_buttons is kept for the subclasses to append their own buttons below Find Next.
    auto* buttons = m_buttons = new QVBoxLayout;
    FindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    FindNext->setObjectName("FindNext");
    FindNext->setDefault(true);
    buttons->addWidget(FindNext);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    // An empty search text emits nothing.
    connect(FindNext, &QPushButton::clicked, this, [this] {
        if (!findText().isEmpty())
            emit find();
    });
}

QString TSearchDialog::findText() const {
    return FindEdit->text();
}
void TSearchDialog::setFindText(const QString& t) {
    FindEdit->setText(t);
}
bool TSearchDialog::matchCase() const {
    return MatchCase->isChecked();
}
bool TSearchDialog::wholeWord() const {
    return WholeWord->isChecked();
}
bool TSearchDialog::down() const {
    // The Replace dialog reports down whatever its hidden radio buttons hold.
    return m_replace || !Up->isChecked();
}
void TSearchDialog::setDown(bool d) {
    (d ? Down : Up)->setChecked(true);
}
korv::FindOptions TSearchDialog::options() const {
    return {matchCase(), wholeWord()};
}

TFindDialog::TFindDialog(QWidget* parent) : TSearchDialog(parent, false) {
    setObjectName("FindDialog1");
    auto* buttons = m_buttons;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("Cancel");
    buttons->addWidget(cancel);
    buttons->addStretch();
    // Cancel only hides the dialog. The form keeps its pointer and shows the same dialog again on
    // the next open.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

TReplaceDialog::TReplaceDialog(QWidget* parent) : TSearchDialog(parent, true) {
    setObjectName("ReplaceDialog1");
    auto* grid = m_grid;
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName("ReplaceText");
    auto* label = new QLabel(QStringLiteral("Re&place with:"), this);
    label->setBuddy(ReplaceEdit);
    grid->addWidget(label, 1, 0);
    grid->addWidget(ReplaceEdit, 1, 1);
    // Tab goes from the search text straight to the replacement.
    setTabOrder(FindEdit, ReplaceEdit);
    // Continues the tab chain from the replacement field into the options.
    setTabOrder(ReplaceEdit, WholeWord);
    auto* buttons = m_buttons;
    ReplaceButton = new QPushButton(QStringLiteral("&Replace"), this);
    ReplaceButton->setObjectName("Replace");
    ReplaceAllButton = new QPushButton(QStringLiteral("Replace &All"), this);
    ReplaceAllButton->setObjectName("ReplaceAll");
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("Cancel");
    buttons->addWidget(ReplaceButton);
    buttons->addWidget(ReplaceAllButton);
    buttons->addWidget(cancel);
    buttons->addStretch();
    connect(ReplaceButton, &QPushButton::clicked, this, [this] {
        // m_all is set before the signal, so the connected slot reads the right
        // replaceAllPressed(). Replace emits even with an empty search text, because the slot then
        // only overwrites the selection.
        m_all = false;
        emit replace();
    });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] {
        m_all = true;
        // Replace All with an empty search text emits nothing.
        if (!findText().isEmpty())
            emit replace();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString TReplaceDialog::replaceText() const {
    return ReplaceEdit->text();
}
void TReplaceDialog::setReplaceText(const QString& t) {
    ReplaceEdit->setText(t);
}

// ---------------------------------------------------------------------------
// The editor window's find and replace commands
// ---------------------------------------------------------------------------

static void showDialog(QDialog* d) {
    d->show();
    korv::bringToFront(d);
}

void TEditForm::Find1Click() {
    if (!FindDialog1) {
        FindDialog1 = new TFindDialog(this);
        // The dialog is created once, with the form as parent; later clicks reuse it.
        connect(FindDialog1, &TSearchDialog::find, this, &TEditForm::FindDialog1Find);
    }
    // Each open resets the direction to down.
    FindDialog1->setDown(true);
    showDialog(FindDialog1);
}

void TEditForm::Replace1Click() {
    if (!ReplaceDialog1) {
        ReplaceDialog1 = new TReplaceDialog(this);
        connect(ReplaceDialog1, &TSearchDialog::find, this, &TEditForm::FindDialog1Find);
        connect(ReplaceDialog1, &TReplaceDialog::replace, this, &TEditForm::ReplaceDialog1Replace);
    }
    ReplaceDialog1->setDown(true);
    showDialog(ReplaceDialog1);
}

void TEditForm::FindDialog1Find() {
    // With no dialog as sender (a direct call), the visible Find dialog is used, otherwise the
    // Replace dialog.
    TSearchDialog* src = qobject_cast<TSearchDialog*>(sender());
    if (!src)
        src = FindDialog1 && FindDialog1->isVisible() ? static_cast<TSearchDialog*>(FindDialog1)
                                                       : static_cast<TSearchDialog*>(ReplaceDialog1);
    if (!src)
        return;
    static_cast<TProgramEdit*>(Editor)->setKeepSelection(true);
    const QTextDocument* doc = Editor->document();
    const QTextCursor c = Editor->textCursor();
    const QString text = src->findText();
    int found = -1;
    if (src->down()) {
        // With a selection, the search starts one past its start, so the selected match is not
        // found again, but an overlapping one can be. For example, with "aa" selected at 0 in
        // "aaa", the next search from 1 finds "aa" at 1.
        const int start = c.selectionStart() + (c.hasSelection() ? 1 : 0);
        found = korv::findInDocument(doc, text, start, doc->characterCount() - 1, src->options());
    } else if (c.selectionStart() > 0) {
        // Upward, a match must end by the selection's start. With the caret at position 0 nothing
        // is searched, and found stays -1.
        found = korv::findInDocument(doc, text, 0, c.selectionStart(), src->options(), true);
    }
    if (found < 0) {
        korv::showMessage(src, QStringLiteral("End of Text"), QStringLiteral("Search"));
        return;
    }
    QTextCursor sel(Editor->document());
    sel.setPosition(found);
    // The anchor is at the match start and the cursor at its end, so the match is selected.
    sel.setPosition(found + int(text.size()), QTextCursor::KeepAnchor);
    Editor->setTextCursor(sel);
    Editor->ensureCursorVisible();
}

void TEditForm::ReplaceDialog1Replace() {
    if (!ReplaceDialog1)
        return;
    const QString with = ReplaceDialog1->replaceText();
    QTextCursor c = Editor->textCursor();
    // A single Replace overwrites whatever is selected, whether or not it equals the search text,
    // and searches no further.
    if (!ReplaceDialog1->replaceAllPressed()) {
        if (c.hasSelection()) {
            c.insertText(with);
            Editor->setTextCursor(c);
        }
        return;
    }
    // Replace All: each search goes on after the text just inserted, so a
    // replacement that contains the search text cannot be found again.
    const QString text = ReplaceDialog1->findText();
    QTextDocument* doc = Editor->document();
    const korv::FindOptions opt = ReplaceDialog1->options();
    QTextCursor edit(doc);
    bool any = false;
    // Replace All covers the whole document, wherever the caret is.
    int from = 0;
    for (;;) {
        // The end is recomputed on each pass because every replacement changes the document's
        // length.
        const int at = korv::findInDocument(doc, text, from, doc->characterCount() - 1, opt);
        if (at < 0)
            break;
        // The edit block opens only at the first match, so a Replace All that finds nothing leaves
        // no edit block behind.
        if (!any) {
            edit.beginEditBlock();
            any = true;
        }
        edit.setPosition(at);
        edit.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
        edit.insertText(with);
        // After insertText the cursor sits just past the inserted text. With an empty replacement,
        // it stays at `at`, the next search starts where the removed text was, and the loop still
        // ends.
        from = edit.position();
    }
    if (any) {
        edit.endEditBlock();
        // The editor's caret ends after the last replacement, without a selection.
        Editor->setTextCursor(edit);
    }
}
