#include "frame/CodeHlp.h"

TGcodeHelpForm::TGcodeHelpForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("G Code Help"));
    hide();
}
