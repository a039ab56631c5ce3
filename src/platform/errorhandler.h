#pragma once
// Exceptions never cross the Qt event loop: Application::notify catches them and
// hands them to the error handler in force. Handlers form a stack: a tool window
// pushes its handler when it is created and pops it when it is destroyed; the
// default handler shows the application's exception box (title: the application
// title) and the program goes on.
#include <QString>

#include <exception>
#include <functional>

namespace korv {

using ErrorHandler = std::function<void(const QString& message)>;

// Pushes owner's handler on top of the stack.
void pushErrorHandler(const void* owner, ErrorHandler handler);
// Removes owner's handler, wherever it lies in the stack.
void popErrorHandler(const void* owner);
// The number of pushed handlers (the default one not counted).
int errorHandlerDepth();

// Hands an exception's text to the handler in force.
void handleError(const QString& message);
void handleException(const std::exception& e);
// Within a catch block: hands the exception being handled to the handler in force
// ("Unknown error" for one that is no std::exception).
void handleCurrentException();

// The default handler: the exception box.
void showExceptionBox(const QString& message);

// Runs f, handing any exception to the handler in force. Returns false when f threw.
bool guarded(const std::function<void()>& f);

// RAII: pushes a handler for the lifetime of the object.
class ScopedErrorHandler {
public:
    ScopedErrorHandler(ErrorHandler h) { pushErrorHandler(this, std::move(h)); }
    ~ScopedErrorHandler() { popErrorHandler(this); }
    ScopedErrorHandler(const ScopedErrorHandler&) = delete;
    ScopedErrorHandler& operator=(const ScopedErrorHandler&) = delete;
};

}  // namespace korv
