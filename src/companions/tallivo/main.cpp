// Entry of Tallivo, the stand-alone expression calculator. Its only window is the
// editor's calculator; closing it ends the program.
#include "calc/Calc.h"
#include "platform/application.h"
#include "platform/errorhandler.h"

int main(int argc, char** argv) {
    korv::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    if (!korv::guarded([] { tallivo::startTallivo(); }))
        return 1;
    return app.exec();
}
