#include "platform/rtf.h"

#include "core/errors.h"

#include <QTextDocument>

namespace korv::rtf {

void read(const QByteArray& data, QTextDocument* doc) {
    doc->setPlainText(QString::fromLatin1(data));
}

QByteArray write(const QTextDocument* doc, const QColor&) {
    return "{\\rtf1 " + doc->toPlainText().toLatin1() + "}";
}

}  // namespace korv::rtf
