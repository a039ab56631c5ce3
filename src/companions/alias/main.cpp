// Entry of alias: registers KORVDB and closes after about three seconds.
#include "companions/alias/aliasform.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    korv::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    korv::nameProgram(QStringLiteral("alias"));
    auto* form = new korv::alias::TForm1;
    if (form->failed()) {
        delete form;
        return 1;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return app.exec();
}
