/*
 * Drives a ColorGrid through QTest clicks and checks the indexes, colours and signals; the left
 * button sets the foreground, the right the background, and each change emits once.
 */
#include "platform/colorgrid.h"
#include "platform/colors.h"

#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

TEST(ColorGrid, LeftClickForegroundRightClickBackground) {
    korv::ColorGrid grid;
    grid.resize(160, 40);
    grid.show();
    QSignalSpy fg(&grid, &korv::ColorGrid::foregroundIndexChanged);
    QSignalSpy bg(&grid, &korv::ColorGrid::backgroundIndexChanged);
    // changed fires for either index, so one left and one right click give two emissions.
    QSignalSpy any(&grid, &korv::ColorGrid::changed);

    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(9).center());   // red, second row
    QTest::mouseClick(&grid, Qt::RightButton, {}, grid.cellRect(4).center());  // navy, first row
    EXPECT_EQ(grid.foregroundIndex(), 9);
    EXPECT_EQ(grid.backgroundIndex(), 4);
    EXPECT_EQ(grid.foregroundColor(), korv::gridColor(9));
    EXPECT_EQ(grid.backgroundColor(), QColor(0, 0, 128));
    EXPECT_EQ(fg.size(), 1);
    EXPECT_EQ(fg.at(0).at(0).toInt(), 9);
    EXPECT_EQ(bg.size(), 1);
    EXPECT_EQ(any.size(), 2);

    // The same cell again changes nothing; setters clamp.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(9).center());
    EXPECT_EQ(fg.size(), 1);
    // 99 lies past the last cell, so the index is held at 15; cellAt gives -1 for a point left of
    // the grid.
    grid.setForegroundIndex(99);
    EXPECT_EQ(grid.foregroundIndex(), 15);
    EXPECT_EQ(grid.cellAt(QPoint(-1, 5)), -1);
}

TEST(ColorGrid, DisabledChoiceIgnoresItsButton) {
    korv::ColorGrid grid;
    grid.resize(160, 40);
    grid.setBackgroundIndex(3);
    grid.setBackgroundEnabled(false);
    grid.show();
    // With the background choice off, the right click keeps index 3, while the left click still
    // sets the foreground.
    QTest::mouseClick(&grid, Qt::RightButton, {}, grid.cellRect(12).center());
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(12).center());
    EXPECT_EQ(grid.backgroundIndex(), 3);
    EXPECT_EQ(grid.foregroundIndex(), 12);
}
