/*
 * Routes error messages to the newest handler on a stack keyed by owner pointer, or, with an empty
 * stack, to a critical message box. guarded and handleCurrentException turn any caught exception
 * into text for handleError.
 */
#include "platform/errorhandler.h"

#include "core/errors.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QList>
#include <QPair>

namespace korv {

namespace {
QList<QPair<const void*, ErrorHandler>>& stack() {
    static QList<QPair<const void*, ErrorHandler>> s;
    return s;
}
}  // namespace

void pushErrorHandler(const void* owner, ErrorHandler handler) {
    stack().append({owner, std::move(handler)});
}

void popErrorHandler(const void* owner) {
    auto& s = stack();
    // Searching from the top removes only the newest entry of that owner: an owner pushed twice
    // keeps its older entry, and an unknown owner changes nothing.
    for (int i = s.size() - 1; i >= 0; --i)
        if (s[i].first == owner) {
            s.removeAt(i);
            return;
        }
}

int errorHandlerDepth() {
    return stack().size();
}

void showExceptionBox(const QString& message) {
    QString text = message.trimmed();
    // A full stop is added only to text without end punctuation: "Disk full" becomes "Disk full.",
    // while empty text stays empty.
    if (!text.isEmpty() && !text.endsWith('.') && !text.endsWith('?') && !text.endsWith('!'))
        text += '.';
    dialogs().message(QApplication::activeWindow(), appTitle(), text, QMessageBox::Critical, QMessageBox::Ok,
                      QMessageBox::Ok);
}

void handleError(const QString& message) {
    auto& s = stack();
    if (s.isEmpty()) {
        showExceptionBox(message);
        return;
    }
    // Copy: the handler may pop itself (a tool window closing).
    ErrorHandler h = s.last().second;
    h(message);
}

void handleException(const std::exception& e) {
    handleError(messageOf(e));
}

void handleCurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        handleException(e);
    } catch (...) {
        handleError(QStringLiteral("Unknown error"));
    }
}

bool guarded(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (...) {
        handleCurrentException();
    }
    return false;
}

}  // namespace korv
