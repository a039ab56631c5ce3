// The bundled G-code help pictures load and draw.
#include "core/paths.h"
#include "platform/wmf.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Pixels that are not the background.
int inkOf(const QImage& img) {
    int marked = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != QColor(Qt::white)) ++marked;
    return marked;
}

QString pictureDir() { return korv::joinPath(korv::resourceDir(), QStringLiteral("pictures")); }

}  // namespace

TEST(BundledPictures, HelpPicturesFollowTheEntryNumbers) {
    const QDir dir(pictureDir());
    int n = 0;
    while (dir.exists(QStringLiteral("G%1help.WMF").arg(n))) {
        korv::Metafile m;
        ASSERT_TRUE(m.load(dir.filePath(QStringLiteral("G%1help.WMF").arg(n)))) << n;
        EXPECT_GT(inkOf(m.toImage(QSize(233, 233))), 500) << n;
        ++n;
    }
    EXPECT_GE(n, 27);  // G00 to G03 and the drilling cycles G81 to G89 among them
}
