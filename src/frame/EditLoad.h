#pragma once
// Filling the document of an editor window from a program file, and writing it
// back.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace korv {

// Whether file content is rich text ("{\rtf").
bool isRtfContent(const QByteArray& bytes);

// Replaces the content of doc (undo history included) with 8-bit text whose
// CR LF (or LF, or CR) breaks become paragraphs. A big text goes in piece by
// piece: between pieces the windows repaint (user input waits) and the main
// window's status bar shows the progress.
void fillPlainDocument(QTextDocument* doc, const QByteArray& bytes);

// The same for text already read (CR LF, LF or CR breaks).
void fillPlainText(QTextDocument* doc, const QString& text);

// Inserts text at the cursor as the two above do (in pieces when big), within
// whatever undo state the document has.
void insertPlainText(QTextCursor& c, const QString& text);

// A new document (no parent, no layout) read from RTF, with font as its default
// font; a big file is read by a worker thread while the windows keep painting.
// Throws FileError for RTF that cannot be read.
QTextDocument* buildRtfDocument(const QByteArray& bytes, const QFont& font);

// Texts from this size on are loaded in pieces / in the background (tests
// lower it).
void setBackgroundLoadThreshold(qint64 bytes);
qint64 backgroundLoadThreshold();

// Program text as 8-bit bytes: Latin-1, and the characters of code page 1252
// above it (what RTF brings) as their byte there; any other character as '?'.
QByteArray programBytes(const QString& text);

// The document as RTF; text without a colour of its own gets defaultColor.
QByteArray writeProgramRtf(const QTextDocument* doc, const QColor& defaultColor);

}  // namespace korv
