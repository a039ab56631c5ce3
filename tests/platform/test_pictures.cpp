// The bundled pictures: every cycle picture and G-code help picture loads and draws.
#include "core/paths.h"
#include "platform/wmf.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// The picture of each of the 21 cycles, in cycle order (cycles 1 and 2 share one,
// and so do 8 and 9).
const char* const kCyclePictures[21] = {
    "LineAtAngle.WMF", "GridXY.WMF",      "GridXY.WMF",     "OnRec.WMF",        "BoltCircle.WMF",
    "OnCircle.WMF",    "ODCircle.WMF",    "IDCircle.WMF",   "Slot.WMF",         "Slot.WMF",
    "FaceMillingX.WMF", "FaceMillingY.WMF", "ZigZagX.WMF",  "ZigZagY.WMF",      "SpiralX.WMF",
    "SpiralY.WMF",     "RoundX.WMF",      "RoundY.WMF",     "RoundOut.WMF",     "RectInside.WMF",
    "RectOutside.WMF"};

struct Ink {
    int marked = 0;  // pixels that are not the background
    int red = 0;     // pixels of the field letters
};

Ink inkOf(const QImage& img) {
    Ink ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c != QColor(Qt::white)) ++ink.marked;
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80) ++ink.red;
        }
    return ink;
}

QString pictureDir() { return korv::joinPath(korv::resourceDir(), QStringLiteral("pictures")); }

}  // namespace

TEST(BundledPictures, EveryCyclePictureLoadsAndDrawsItsShapeAndLetters) {
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(kCyclePictures[i]);
        const QString file = korv::findFileNoCase(pictureDir(), QString::fromLatin1(kCyclePictures[i]));
        ASSERT_FALSE(file.isEmpty());
        korv::Metafile m;
        ASSERT_TRUE(m.load(file));
        const Ink ink = inkOf(m.toImage(QSize(252, 252)));
        EXPECT_GT(ink.marked, 252 * 252 / 20);
        EXPECT_GT(ink.red, 50);
    }
}

TEST(BundledPictures, HelpPicturesFollowTheEntryNumbers) {
    const QDir dir(pictureDir());
    int n = 0;
    while (dir.exists(QStringLiteral("G%1help.WMF").arg(n))) {
        korv::Metafile m;
        ASSERT_TRUE(m.load(dir.filePath(QStringLiteral("G%1help.WMF").arg(n)))) << n;
        EXPECT_GT(inkOf(m.toImage(QSize(233, 233))).marked, 500) << n;
        ++n;
    }
    EXPECT_GE(n, 27);  // G00 to G03 and the drilling cycles G81 to G89 among them
}
