#pragma once
// TGcodeHelpForm: the G-code help window, created hidden at the first show of the
// main window.
#include <QWidget>

class TGcodeHelpForm : public QWidget {
    Q_OBJECT
public:
    explicit TGcodeHelpForm(QWidget* parent = nullptr);
};
