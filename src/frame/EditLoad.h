#pragma once
// Building the document of an editor window from a program file, and writing it
// back as RTF.
#include <QByteArray>
#include <QColor>
#include <QFont>

class QTextDocument;
class QWidget;

namespace korv {

// A new document holding the file's content: rich text when the content is RTF
// ("{\rtf"), else 8-bit text whose CR LF (or LF, or CR) breaks become paragraphs.
// font is the document's default font. Big files are built in the background
// while the status bar shows the progress; the call returns when the document is
// complete. Throws FileError for RTF that cannot be read. The caller owns the
// result (parent: none).
QTextDocument* buildProgramDocument(const QByteArray& bytes, const QFont& font, QWidget* window);

// The document as RTF; text without a colour of its own gets defaultColor.
QByteArray writeProgramRtf(const QTextDocument* doc, const QColor& defaultColor);

// Whether file content is rich text.
bool isRtfContent(const QByteArray& bytes);

}  // namespace korv
