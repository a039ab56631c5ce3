#pragma once
// The application object of every program: no exception crosses the event loop,
// and a prompt of the program (a message box, a modal dialog) opens above the
// program's windows that stay on top.
#include <QApplication>

namespace korv {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Names the running program (message box titles). No display name is kept: the
// window system would append it to every window title ("Trace — Quillmark").
void nameProgram(const QString& name);

// Whether a window stays on top of the others (its own flag, or one the program
// gave its native window while it shows).
bool staysOnTop(const QWidget* window);

}  // namespace korv
