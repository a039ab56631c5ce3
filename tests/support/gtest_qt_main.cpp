// Test entry: one application object for every test program, offscreen.
#include "platform/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    korv::Application app(argc, argv);
    korv::nameProgram(QStringLiteral("Quillmark"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
