#include "core/paths.h"
#include "platform/help.h"
#include "support/testenv.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(Help, TopicsByContextAndTheNearestContextUpTheParents) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[63] Main\nThe main window.\n[99] Open\nOpens files.\n"));
    QString title, text;
    ASSERT_TRUE(korv::helpTopic(99, &title, &text));
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(text, "Opens files.");
    EXPECT_FALSE(korv::helpTopic(5, &title, &text));

    QWidget top;
    auto* child = new QWidget(&top);
    korv::setHelpContext(&top, 63);
    EXPECT_EQ(korv::helpContextOf(child), 63);
    korv::setHelpContext(child, 99);
    EXPECT_EQ(korv::helpContextOf(child), 99);
    korv::setHelpFile(QString());
    EXPECT_TRUE(korv::helpFile().endsWith("/help/KORVAID.HLP"));
}
