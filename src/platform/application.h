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

}  // namespace korv
