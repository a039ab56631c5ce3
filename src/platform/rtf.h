#pragma once
// Our own RTF reader and writer for what program files carry: fonts, sizes,
// colours, bold, italic, underline, strike-out, paragraph alignment, \par, \'hh
// and \uN. Unknown destinations are skipped; group nesting is bounded.
#include <QByteArray>
#include <QColor>

class QTextDocument;

namespace korv::rtf {

// Fills an empty document from RTF. Throws korv::FileError with a clear message
// when the data is not readable RTF (the document is then left empty).
void read(const QByteArray& data, QTextDocument* doc);

// Windows code page 1252 (what RTF's \'hh usually means): a byte to its
// character, and a character back to its byte (-1 when the page has none).
QChar fromCp1252(uchar c);
int toCp1252(QChar c);

// The document as RTF (8-bit, characters above 127 as \'hh or \uN). Text without
// a colour of its own is written in defaultColor.
QByteArray write(const QTextDocument* doc, const QColor& defaultColor);

}  // namespace korv::rtf
