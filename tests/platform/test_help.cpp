#include "core/paths.h"
#include "platform/help.h"
#include "support/testenv.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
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

TEST(Help, KeywordSearchListsTheTopicsHoldingTheKey) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[63] Main\nThe main window.\n[99] Open\nOpens program files.\n"
                                                   "[92] Save\nSaves the program.\n"));
    korv::showHelpSearch();
    QWidget* search = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpSearch" && w->isVisible())
            search = w;
    ASSERT_TRUE(search);
    auto* list = search->findChild<QListWidget*>("Topics");
    auto* key = search->findChild<QLineEdit*>("Key");
    EXPECT_EQ(key->text(), "");
    EXPECT_EQ(list->count(), 3);
    key->setText("PROGRAM");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Open");
    EXPECT_EQ(list->item(1)->text(), "Save");
    list->setCurrentRow(1);
    emit list->itemActivated(list->currentItem());
    QTextBrowser* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->isVisible())
            viewer = b;
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->toPlainText().contains("Saves the program."));
    viewer->close();
    search->close();
    korv::setHelpFile(QString());
}
