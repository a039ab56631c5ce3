#include "platform/application.h"
#include "platform/dialogs.h"
#include "support/qtprint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Dialogs, FiltersBecomeQtFiltersWithTheirPatternsShownOnce) {
    EXPECT_EQ(korv::qtFilter("CNC Programs (*.prg,*.min,*.sub)|*.prg;*.min;*.sub|Rtf File (*.rtf)|*.rtf|"
                             "All files (*.*)|*.*"),
              "CNC Programs (*.prg *.min *.sub);;Rtf File (*.rtf);;All files (*.*)");
    EXPECT_EQ(korv::qtFilter("CNC Programs(*.prg)|*.prg|Text file (*.txt)|*.txt"),
              "CNC Programs (*.prg);;Text file (*.txt)");
    EXPECT_EQ(korv::qtFilter("Fonts|*.nrf;*.crf"), "Fonts (*.nrf *.crf)");
}

// Boxes carry the program's name as their title, while window titles stay as set:
// a display name kept by the application would be appended to each of them.
TEST(Dialogs, ProgramNameTitlesBoxesAndIsNotAppendedToWindowTitles) {
    korv::nameProgram(QStringLiteral("Tallivo"));
    EXPECT_EQ(korv::appTitle(), "Tallivo");
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty());
    korv::nameProgram(QStringLiteral("Quillmark"));
    EXPECT_EQ(korv::appTitle(), "Quillmark");
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty());
}

// A message box or a modal dialog holds the whole program: while one of the
// program's windows stays on top (the Error Report, the Coordinates Calculator, a
// help viewer above them), the box stays on top as well, so that the window manager
// puts it, the newer, above them and not hidden under them. Once it is answered they
// still stay on top; without one the box is an ordinary window.
TEST(Dialogs, APromptOpensAboveTheProgramsWindowsThatStayOnTop) {
    QWidget main;
    main.show();
    struct Case {
        const char* what;
        Qt::WindowFlags onTop;  // the other window's flags; 0: none shows
        bool messageBox;
    };
    const Case cases[] = {
        {"a message box, the Error Report showing", Qt::Window | Qt::WindowStaysOnTopHint, true},
        {"a modal dialog, a tool window on top showing", Qt::Tool | Qt::WindowStaysOnTopHint, false},
        {"a message box, only ordinary windows", Qt::Tool, true},
        {"a modal dialog, only ordinary windows", Qt::Tool, false},
    };
    for (const Case& c : cases) {
        QWidget other(&main, c.onTop);
        other.show();
        const bool expected = c.onTop.testFlag(Qt::WindowStaysOnTopHint);
        bool asked = false;
        QTimer::singleShot(0, [&] {
            QWidget* prompt = QApplication::activeModalWidget();
            if (!prompt)
                return;
            asked = true;
            EXPECT_EQ(korv::staysOnTop(prompt), expected) << c.what;
            if (auto* box = qobject_cast<QMessageBox*>(prompt))
                box->button(QMessageBox::Cancel)->click();
            else
                static_cast<QDialog*>(prompt)->reject();
        });
        if (c.messageBox) {
            EXPECT_EQ(korv::ask(&main, "Save changes to A.PRG?", "Confirmation",
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
                      QMessageBox::Cancel);
        } else {
            QDialog dialog(&main);
            dialog.exec();
        }
        EXPECT_TRUE(asked) << c.what;
        EXPECT_EQ(korv::staysOnTop(&other), expected) << c.what;
    }
}
