#include "frame/EditLoad.h"

#include "core/errors.h"
#include "platform/rtf.h"

#include <QTextCursor>
#include <QTextDocument>

namespace korv {

bool isRtfContent(const QByteArray& bytes) {
    return bytes.startsWith("{\\rtf");
}

QTextDocument* buildProgramDocument(const QByteArray& bytes, const QFont& font, QWidget*) {
    auto* doc = new QTextDocument;
    doc->setDefaultFont(font);
    doc->setUndoRedoEnabled(false);
    if (isRtfContent(bytes)) {
        try {
            rtf::read(bytes, doc);
        } catch (...) {
            delete doc;
            throw;
        }
    } else {
        doc->setPlainText(QString::fromLatin1(bytes));
    }
    doc->setUndoRedoEnabled(true);
    return doc;
}

QByteArray writeProgramRtf(const QTextDocument* doc, const QColor& defaultColor) {
    return rtf::write(doc, defaultColor);
}

}  // namespace korv
