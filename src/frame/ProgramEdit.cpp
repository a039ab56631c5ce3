#include "frame/ProgramEdit.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QTextBlock>
#include <QTextLayout>

TProgramEdit::TProgramEdit(QWidget* parent) : korv::PlainTextEdit(parent) {}

void TProgramEdit::keyPressEvent(QKeyEvent* e) {
    // A program has no soft line breaks: Shift+Enter, easily pressed while typing
    // capitals, ends the line like Enter (a soft break would be saved as '?').
    if (e->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, QStringLiteral("\r"),
                        e->isAutoRepeat(), ushort(e->count()));
        QPlainTextEdit::keyPressEvent(&enter);
        e->setAccepted(enter.isAccepted());
        return;
    }
    // A typed letter 'a'..'z' is entered in upper case; shortcuts (Ctrl, Alt,
    // Meta) and every other character pass unchanged.
    const QString t = e->text();
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl, Alt or Meta with a character is a command: the editing keys (copy,
    // paste, word moves, ...) still work, but one that no menu or key took types
    // nothing (the text control would insert the character).
    if (command && !t.isEmpty() && t[0].isPrint()) {
        QKeyEvent bare(e->type(), e->key(), e->modifiers(), QString(), e->isAutoRepeat(), ushort(e->count()));
        QPlainTextEdit::keyPressEvent(&bare);
        e->setAccepted(bare.isAccepted());
        return;
    }
    if (!command && t.size() == 1 && t[0] >= QLatin1Char('a') && t[0] <= QLatin1Char('z')) {
        QKeyEvent upper(e->type(), e->key(), e->modifiers() | Qt::ShiftModifier, t.toUpper(), e->isAutoRepeat(),
                        ushort(e->count()));
        QPlainTextEdit::keyPressEvent(&upper);
        e->setAccepted(upper.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TProgramEdit::setKeepSelection(bool keep) {
    m_keepSelection = keep;
    applySelectionVisibility(hasFocus());
}

void TProgramEdit::applySelectionVisibility(bool focused) {
    // Without the focus the selection is hidden, unless Find asked to keep it.
    QPalette p = palette();
    const bool show = focused || m_keepSelection;
    const QPalette base;
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               show ? base.color(QPalette::Active, QPalette::Highlight) : base.color(QPalette::Inactive, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               show ? base.color(QPalette::Active, QPalette::HighlightedText)
                    : base.color(QPalette::Inactive, QPalette::Text));
    setPalette(p);
}

void TProgramEdit::focusInEvent(QFocusEvent* e) {
    applySelectionVisibility(true);
    QPlainTextEdit::focusInEvent(e);
}

void TProgramEdit::focusOutEvent(QFocusEvent* e) {
    applySelectionVisibility(false);
    QPlainTextEdit::focusOutEvent(e);
}

namespace {
bool isFileDrop(const QMimeData* md) {
    if (!md || !md->hasUrls())
        return false;
    for (const QUrl& u : md->urls())
        if (u.isLocalFile())
            return true;
    return false;
}
}  // namespace

void TProgramEdit::dragEnterEvent(QDragEnterEvent* e) {
    if (isFileDrop(e->mimeData()))
        e->ignore();
    else
        QPlainTextEdit::dragEnterEvent(e);
}

void TProgramEdit::dragMoveEvent(QDragMoveEvent* e) {
    if (isFileDrop(e->mimeData()))
        e->ignore();
    else
        QPlainTextEdit::dragMoveEvent(e);
}

void TProgramEdit::dropEvent(QDropEvent* e) {
    if (isFileDrop(e->mimeData()))
        e->ignore();
    else
        QPlainTextEdit::dropEvent(e);
}

void TProgramEdit::alignVisibleBlocks() {
    const qreal margin = document()->documentMargin();
    const qreal avail = viewport()->width() - 2 * margin;
    const QPointF offset = contentOffset();
    const int bottom = viewport()->height();
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        const QRectF r = blockBoundingGeometry(b).translated(offset);  // lays the block out
        if (r.top() > bottom)
            break;
        if (!b.isVisible() || !b.layout())
            continue;
        const Qt::Alignment a = b.blockFormat().alignment();
        QTextLayout* tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            QTextLine line = tl->lineAt(i);
            const qreal free = std::max<qreal>(0, avail - line.naturalTextWidth());
            qreal x = margin;
            if (a & Qt::AlignRight)
                x += free;
            else if (a & Qt::AlignHCenter)
                x += free / 2;
            if (line.position().x() != x)
                line.setPosition(QPointF(x, line.position().y()));
        }
    }
}

void TProgramEdit::paintEvent(QPaintEvent* e) {
    alignVisibleBlocks();
    QPlainTextEdit::paintEvent(e);
}
