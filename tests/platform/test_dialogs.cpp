#include "platform/application.h"
#include "platform/dialogs.h"
#include "support/qtprint.h"

#include <QGuiApplication>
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
