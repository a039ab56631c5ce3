#include "platform/dialogs.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

TEST(Dialogs, FiltersBecomeQtFiltersWithTheirPatternsShownOnce) {
    EXPECT_EQ(korv::qtFilter("CNC Programs (*.prg,*.min,*.sub)|*.prg;*.min;*.sub|Rtf File (*.rtf)|*.rtf|"
                             "All files (*.*)|*.*"),
              "CNC Programs (*.prg *.min *.sub);;Rtf File (*.rtf);;All files (*.*)");
    EXPECT_EQ(korv::qtFilter("CNC Programs(*.prg)|*.prg|Text file (*.txt)|*.txt"),
              "CNC Programs (*.prg);;Text file (*.txt)");
    EXPECT_EQ(korv::qtFilter("Fonts|*.nrf;*.crf"), "Fonts (*.nrf *.crf)");
}
