// The bundled picture of every cycle loads and draws its shape and field letters.
#include "core/paths.h"
#include "cycles/CycleFrame.h"
#include "platform/wmf.h"

#include <gtest/gtest.h>

TEST(CyclePictures, EveryCyclePictureLoadsAndDraws) {
    const QString dir = korv::joinPath(korv::resourceDir(), QStringLiteral("pictures"));
    for (int i = 0; i < korv::cycles::kCycleCount; ++i) {
        const QString name = QString::fromLatin1(korv::cycles::kCycles[i].picture).mid(1);  // without the backslash
        SCOPED_TRACE(name.toStdString());
        const QString file = korv::findFileNoCase(dir, name);
        ASSERT_FALSE(file.isEmpty());
        korv::Metafile picture;
        ASSERT_TRUE(picture.load(file));
        const QImage img = picture.toImage(QSize(252, 252));
        int marked = 0, red = 0;  // drawn pixels; pixels of the red field letters
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c != QColor(Qt::white))
                    ++marked;
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                    ++red;
            }
        EXPECT_GT(marked, 252 * 252 / 20);
        EXPECT_GT(red, 50);
    }
}
