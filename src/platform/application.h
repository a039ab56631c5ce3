#pragma once
// The application object of every program: no exception crosses the event loop.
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

}  // namespace korv
