/*
 * Fills editor documents from file content and turns them back into bytes or RTF. Plain text at or
 * above the threshold goes in pieces cut at line feeds, and about every 100 ms the event loop
 * repaints (with user input excluded) while status panel 0 shows the percentage. RTF below the
 * threshold is read on the calling thread. Larger RTF is read on a worker thread while a local
 * event loop keeps the windows painting. One threshold variable serves both kinds of content.
 */
#include "frame/EditLoad.h"

#include "core/errors.h"
#include "frame/Main.h"
#include "platform/rtf.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <exception>

namespace korv {

namespace {

// The default is 2 MiB. It is compared with the character count for plain text and with the byte
// count for RTF.
qint64 g_backgroundThreshold = 2 * 1024 * 1024;

void showProgress(int percent) {
    if (FrameForm)
        FrameForm->setStatusPanel(0, QStringLiteral("Loading %1%").arg(percent));
}

}  // namespace

void setBackgroundLoadThreshold(qint64 bytes) {
    g_backgroundThreshold = bytes;
}

bool isRtfContent(const QByteArray& bytes) {
    return bytes.startsWith("{\\rtf");
}

qint64 backgroundLoadThreshold() {
    return g_backgroundThreshold;
}

void fillPlainDocument(QTextDocument* doc, const QByteArray& bytes) {
    fillPlainText(doc, QString::fromLatin1(bytes));
}

void fillPlainText(QTextDocument* doc, const QString& text) {
    // Undo stays off while the document is filled, so the loaded text leaves no undo steps.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor c(doc);
    insertPlainText(c, text);
    doc->setUndoRedoEnabled(true);
}

void insertPlainText(QTextCursor& c, const QString& text) {
    const qsizetype n = text.size();
    const bool big = n >= g_backgroundThreshold;
    // Pieces end at a line feed, so that no CR LF pair is split. The windows
    // repaint about ten times a second.
    const qsizetype piece = big ? (1 << 18) : n;
    QElapsedTimer sincePaint;
    sincePaint.start();
    for (qsizetype at = 0; at < n;) {
        qsizetype end = std::min(n, at + piece);
        if (end < n) {
            // The search for '\n' starts at end - 1, so a piece that already ends with a line feed
            // is kept as it is. When no later line feed exists, the rest of the text goes in as
            // one piece.
            const qsizetype lf = text.indexOf(QLatin1Char('\n'), end - 1);
            end = lf < 0 ? n : lf + 1;
        }
        c.insertText(text.mid(at, end - at));
        at = end;
        if (big && sincePaint.elapsed() >= 100) {
            // at * 100 / n is computed in qsizetype before the narrowing to int.
            showProgress(int(at * 100 / n));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sincePaint.restart();
        }
    }
}

QTextDocument* buildRtfDocument(const QByteArray& bytes, const QFont& font) {
    if (bytes.size() < g_backgroundThreshold) {
        auto* doc = new QTextDocument;
        doc->setDefaultFont(font);
        doc->setUndoRedoEnabled(false);
        try {
            rtf::read(bytes, doc);
        } catch (...) {
            // The partly built document is deleted before the exception goes on to the caller.
            delete doc;
            throw;
        }
        doc->setUndoRedoEnabled(true);
        return doc;
    }

    // A big file: a worker thread builds the document (it has no layout and no
    // view yet) while this thread keeps painting. User input waits.
    QTextDocument* doc = nullptr;
    std::exception_ptr failure;
    QThread* mainThread = QThread::currentThread();
    // The lambda captures the locals by reference; they outlive it because the thread is waited
    // for before this function returns.
    QThread* worker = QThread::create([&] {
        auto* d = new QTextDocument;
        d->setDefaultFont(font);
        d->setUndoRedoEnabled(false);
        try {
            rtf::read(bytes, d);
            d->setUndoRedoEnabled(true);
            // The document was created in the worker, so it is handed to the main thread before it
            // is published for use there.
            d->moveToThread(mainThread);
            doc = d;
        } catch (...) {
            delete d;
            failure = std::current_exception();
        }
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    showProgress(0);
    worker->start();
    // Runs until the worker's finished signal quits the loop; painting goes on, but user input is
    // held back.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Makes sure the thread has ended before it is deleted.
    worker->wait();
    delete worker;
    // A failure caught in the worker is rethrown here, on the calling thread.
    if (failure)
        std::rethrow_exception(failure);
    return doc;
}

QByteArray programBytes(const QString& text) {
    // toLatin1 yields one byte per UTF-16 unit, so out[i] lines up with text[i]. Only units above
    // 0xFF are replaced, by their code page 1252 byte or by '?'.
    QByteArray out = text.toLatin1();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() > 0xFF) {
            const int b = rtf::toCp1252(text[i]);
            out[i] = b < 0 ? '?' : char(b);
        }
    return out;
}

QByteArray writeProgramRtf(const QTextDocument* doc, const QColor& defaultColor) {
    return rtf::write(doc, defaultColor);
}

}  // namespace korv
