#pragma once
// The application object of every program: no exception crosses the event loop,
// and a window of the program that takes the keys (a message box, a modal dialog,
// Find, a tool window, a help viewer) opens above the program's windows that stay
// on top, lifted there while one of them shows and what it was once none does.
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

// Brings a shown window to the front and makes it the active window, so that typed
// keys reach it. While another window of the program stays on top of its own, the
// window (not the main window) is lifted: raised in the ordinary windows, it would
// stay under that one.
void bringToFront(QWidget* window);

// Makes a top-level window stay on top of the others or not, of its own. A shown
// window keeps its place, its size and the keys: Qt would hide it and show it
// again as a new window, which the window manager places anew.
void setStaysOnTop(QWidget* window, bool onTop);

// Whether a window stays on top of the others (its own flag, or lifted while
// another window stays on top of its own).
bool staysOnTop(const QWidget* window);

}  // namespace korv
