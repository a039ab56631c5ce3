// The font dialog with colour: what it hands back when the user only presses OK, and
// the keys that end it.
#include "platform/fontdialog.h"
#include "support/qtprint.h"

#include <QFontDatabase>
#include <QListView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

TEST(FontColorDialog, OkWithoutChangesGivesTheFontBack) {
    // Families whose regular style is not called "Normal" or "Regular" ("Book")
    // must not come back in another style of the family.
    QList<QFont> fonts;
    for (const QString& family : QFontDatabase::families()) {
        if (fonts.size() >= 6)
            break;
        const QStringList styles = QFontDatabase::styles(family);
        if (!styles.contains(QStringLiteral("Bold")) ||
            (!styles.contains(QStringLiteral("Book")) && !styles.contains(QStringLiteral("Regular"))))
            continue;
        QFont plain(family, 10);
        QFont bold(family, 12, QFont::Bold);
        fonts << plain << bold;
    }
    if (fonts.isEmpty())
        GTEST_SKIP() << "no suitable font family installed";
    for (const QFont& f : fonts) {
        korv::FontColorDialog dlg(f, Qt::darkBlue);
        const QFont got = dlg.selectedFont();
        EXPECT_EQ(got.family(), f.family());
        EXPECT_EQ(got.italic(), f.italic()) << qPrintable(f.family());
        EXPECT_EQ(got.bold(), f.bold()) << qPrintable(f.family());
        EXPECT_EQ(got.pointSize(), f.pointSize()) << qPrintable(f.family());
        EXPECT_EQ(dlg.selectedColor(), QColor(Qt::darkBlue));
    }
}

// Escape and Enter typed in the font part (in its family field, where the keys
// start, or in its family list) end the whole dialog: Escape cancels it, Enter
// presses OK.
TEST(FontColorDialog, EscapeCancelsAndEnterPressesOk) {
    const struct {
        const char* what;
        Qt::Key key;
        bool inList;
        int result;
    } cases[] = {{"Escape in the field", Qt::Key_Escape, false, QDialog::Rejected},
                 {"Return in the field", Qt::Key_Return, false, QDialog::Accepted},
                 {"Enter in the field", Qt::Key_Enter, false, QDialog::Accepted},
                 {"Escape in the list", Qt::Key_Escape, true, QDialog::Rejected},
                 {"Return in the list", Qt::Key_Return, true, QDialog::Accepted}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        korv::FontColorDialog dlg(QFont(), Qt::black);
        dlg.setResult(-1);
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        if (c.inList)
            dlg.findChild<QListView*>()->setFocus();
        QTest::keyClick(dlg.windowHandle(), c.key);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), c.result);
    }
}
