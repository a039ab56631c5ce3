#include "platform/textedit.h"

#include <QMimeData>

namespace korv {

namespace {
// Content with nothing in it: no clipboard content at all, or one that offers no
// format (the clipboard of the window system when nothing owns it).
bool nothingIn(const QMimeData* source) {
    return !source || source->formats().isEmpty();
}
}  // namespace

bool PlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return !nothingIn(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!nothingIn(source))
        QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace korv
