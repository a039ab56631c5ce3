#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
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
// help viewer asked from one of them, the DXF window), the box stays on top as well
// and belongs, for the window manager, to no window. A window manager such as
// openbox puts a new box that belongs to the main window right above the highest
// window of the main window's family (the Error Report), under a help viewer that
// is a window of its own, and passes the raising of a modal box on to the main
// window; a box that belongs to none opens above all of them. Once it is answered
// they still stay on top. Without one the box is an ordinary window that belongs to
// the main window; a window-modal box always does: Qt blocks the main window
// through that.
TEST(Dialogs, APromptOpensAboveTheProgramsWindowsThatStayOnTop) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[12] Error Report\nThe report.\n"));
    QWidget main;
    main.show();
    QDialog dialog(&main);  // the same dialog each time: it is the main window's again with none on top
    enum Prompt { Box, Modal, WindowModal };
    struct Case {
        const char* what;
        Qt::WindowFlags other;  // the flags of the other window showing
        bool help;              // a help viewer asked from the other window shows too
        Prompt prompt;
    };
    const Qt::WindowFlags onTopTool = Qt::Tool | Qt::WindowStaysOnTopHint;
    const Case cases[] = {
        {"a message box, the Error Report showing", onTopTool, false, Box},
        {"a message box, a help viewer asked from the Error Report showing", onTopTool, true, Box},
        {"a modal dialog, a help viewer asked from the Coordinates Calculator showing", onTopTool, true, Modal},
        {"a modal dialog, a window on top showing", Qt::Window | Qt::WindowStaysOnTopHint, false, Modal},
        {"a window-modal dialog, the Error Report showing", onTopTool, false, WindowModal},
        {"a message box, only ordinary windows", Qt::Tool, false, Box},
        {"the modal dialog again, only ordinary windows", Qt::Tool, false, Modal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget other(&main, c.other);
        other.show();
        QPointer<QWidget> viewer;
        if (c.help) {
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            korv::showHelp(12);
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->parentWidget() == &other && t->isVisible())
                    viewer = t;
            ASSERT_TRUE(viewer);
            ASSERT_TRUE(korv::staysOnTop(viewer));
        }
        const bool onTop = c.other.testFlag(Qt::WindowStaysOnTopHint);
        QWindow* const owner = onTop && c.prompt != WindowModal ? nullptr : main.windowHandle();
        bool asked = false;
        QTimer::singleShot(0, [&] {
            QWidget* prompt = QApplication::activeModalWidget();
            if (!prompt)
                return;
            asked = true;
            EXPECT_EQ(korv::staysOnTop(prompt), onTop);
            EXPECT_EQ(prompt->windowHandle()->transientParent(), owner);
            if (auto* box = qobject_cast<QMessageBox*>(prompt))
                box->button(QMessageBox::Cancel)->click();
            else
                static_cast<QDialog*>(prompt)->reject();
        });
        if (c.prompt == Box) {
            EXPECT_EQ(korv::ask(&main, "Save changes to A.PRG?", "Confirmation",
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
                      QMessageBox::Cancel);
        } else {
            dialog.setWindowModality(c.prompt == WindowModal ? Qt::WindowModal : Qt::ApplicationModal);
            dialog.exec();
        }
        EXPECT_TRUE(asked);
        EXPECT_EQ(korv::staysOnTop(&other), onTop);
        if (c.help) {
            ASSERT_TRUE(viewer);
            EXPECT_TRUE(viewer->isVisible());
            EXPECT_TRUE(korv::staysOnTop(viewer));
        }
    }
    korv::setHelpFile(QString());
}
