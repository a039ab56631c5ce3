// Entry of Rotafex, the stand-alone Speed Feed Calculator.
#include "companions/rotafex/rotafex.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    korv::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    if (!korv::rotafex::start())
        return 1;
    return app.exec();
}
