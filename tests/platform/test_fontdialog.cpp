// The font dialog with colour: what it hands back when the user only presses OK.
#include "platform/fontdialog.h"
#include "support/qtprint.h"

#include <QFontDatabase>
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
