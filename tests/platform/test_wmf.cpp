/*
 * Tests the metafile loader and its view by building metafile bytes in memory, loading them into
 * korv::Metafile and checking pixels of the rendered image. Builder writes its headers in the
 * constructor and appends records through rec() and text(). finish() closes the stream and returns
 * the bytes, so it comes last. frame100() starts a picture with a 100 x 100 window, and
 * darkPixels() counts pixels with a gray value under 128 to tell whether an area was drawn. The
 * last test damages a picture with a seeded generator and only requires that loading and drawing
 * do not crash.
 */
#include "platform/wmf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <initializer_list>

namespace {

// Writes metafile records the way a drawing program does.
class Builder {
public:
    // With placeable set, 22 bytes come first: a 32-bit marker, a zero word, the box as left, top,
    // right and bottom (right = left + width), the 1440 units per inch the placeable test depends
    // on, a zero 32-bit field and a zero word. The 18-byte header that follows leaves both of its
    // 32-bit fields zero.
    explicit Builder(bool placeable = false, QRect box = QRect(0, 0, 100, 100)) {
        if (placeable) {
            put32(0x9AC6CDD7u);
            put16(0);
            put16(uint16_t(box.left()));
            put16(uint16_t(box.top()));
            put16(uint16_t(box.left() + box.width()));
            put16(uint16_t(box.top() + box.height()));
            put16(1440);
            put32(0);
            put16(0);  // checksum (not checked)
        }
        put16(1);
        put16(9);
        put16(0x0300);
        put32(0);
        put16(8);
        put32(0);
        put16(0);
    }
    // The length field counts 16-bit words including itself: two for the length, one for the
    // function and one per parameter. So rec(0x020B, {0, 0}) writes 5 and takes 10 bytes.
    // Parameters are cut to 16 bits, so -100 is stored as 0xFF9C.
    Builder& rec(uint16_t function, std::initializer_list<int> words) {
        put32(uint32_t(3 + words.size()));
        put16(function);
        for (int w : words) put16(uint16_t(w));
        return *this;
    }
    // The bytes are packed two per word, first byte low, with a zero pad for an odd length. They
    // sit between the byte count and the y, x pair: "X=" gives 2, one packed word, y and x, a
    // record of 3 + 4 = 7 words.
    Builder& text(int x, int y, const QByteArray& s) {
        std::vector<int> w{int(s.size())};
        for (qsizetype i = 0; i < s.size(); i += 2)
            w.push_back(uint8_t(s[i]) | ((i + 1 < s.size() ? uint8_t(s[i + 1]) : 0) << 8));
        w.push_back(y);
        w.push_back(x);
        put32(uint32_t(3 + w.size()));
        put16(0x0521);
        for (int v : w) put16(uint16_t(v));
        return *this;
    }
    // Each call appends another closing record of 3 words, so call it once per picture.
    QByteArray finish() {
        rec(0, {});
        return data_;
    }

private:
    void put16(uint16_t v) {
        data_.append(char(v & 0xFF));
        data_.append(char(v >> 8));
    }
    void put32(uint32_t v) {
        put16(uint16_t(v & 0xFFFF));
        put16(uint16_t(v >> 16));
    }
    QByteArray data_;
};

Builder frame100() {
    Builder b;
    b.rec(0x020B, {0, 0}).rec(0x020C, {100, 100});  // window origin 0,0; extent 100 x 100
    return b;
}

int darkPixels(const QImage& img, QRect area = QRect()) {
    if (area.isNull()) area = img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

}  // namespace

TEST(Metafile, MissingOrBrokenFileGivesEmptyPicture) {
    korv::Metafile m;
    EXPECT_FALSE(m.load(QStringLiteral("/nonexistent/x.wmf")));
    EXPECT_TRUE(m.isEmpty());
    EXPECT_FALSE(m.load(QString()));

    const QByteArray good = frame100().rec(0x0214, {0, 0}).rec(0x0213, {100, 100}).finish();
    // good.left(10) stops inside the 18-byte header; the other inputs are empty, plain text, or 40
    // bytes of 0xFF.
    for (const QByteArray& bad : {QByteArray(), QByteArray("GIF89a not a metafile at all"), good.left(10),
                                  QByteArray(40, '\xff')}) {
        EXPECT_FALSE(m.loadFromData(bad)) << bad.toHex().toStdString();
        EXPECT_TRUE(m.isEmpty());
        // drawing an empty picture draws nothing and does not crash
        EXPECT_EQ(darkPixels(m.toImage(QSize(20, 20))), 0);
    }
    // A record running past the end stops the stream; what came before stays.
    QByteArray truncated = good.left(good.size() - 8);
    truncated.append("\x40\x00\x00\x00\x25\x03", 6);  // polyline claiming 64 words
    EXPECT_TRUE(m.loadFromData(truncated));
}

// Each record has fewer parameters than its function reads, or names an object or saved state that
// does not exist. The test only requires loading to succeed and an image of the requested size.
TEST(Metafile, RecordsWithTooFewParametersAreHarmless) {
    korv::Metafile m;
    const QByteArray data = frame100()
                                .rec(0x0325, {1000, 1, 2})  // polyline: count far beyond the record
                                .rec(0x0324, {})
                                .rec(0x0538, {3, 9})
                                .rec(0x0A32, {1, 1, 500, 6})
                                .rec(0x0521, {})
                                .rec(0x012D, {77})  // select an object that does not exist
                                .rec(0x0127, {-5})  // restore without a save
                                .rec(0x0817, {})
                                .finish();
    ASSERT_TRUE(m.loadFromData(data));
    const QImage img = m.toImage(QSize(50, 50));
    EXPECT_EQ(img.size(), QSize(50, 50));
}

TEST(Metafile, DrawsShapesScaledIntoTheTarget) {
    // A black filled rectangle in the upper-left quarter of a 200 x 200 window.
    const QByteArray data = Builder()
                                .rec(0x020B, {0, 0})
                                .rec(0x020C, {200, 200})
                                .rec(0x02FC, {0, 0, 0, 0})  // solid black brush -> object 0
                                .rec(0x012D, {0})
                                .rec(0x041B, {100, 100, 0, 0})  // bottom, right, top, left
                                .finish();
    korv::Metafile m;
    ASSERT_TRUE(m.loadFromData(data));
    EXPECT_EQ(m.frame(), QRect(0, 0, 200, 200));
    // The 200 x 200 window scales into 40 x 40 pixels by 0.2, so the rectangle 0..100 covers
    // pixels 0..20: (10, 10) is inside, (30, 30) and (30, 10) are outside.
    const QImage img = m.toImage(QSize(40, 40));
    EXPECT_LT(qGray(img.pixel(10, 10)), 64);
    EXPECT_GT(qGray(img.pixel(30, 30)), 192);
    EXPECT_GT(qGray(img.pixel(30, 10)), 192);
}

TEST(Metafile, NegativeExtentMirrorsAndOriginShifts) {
    // Window origin (-100, 100), extent (200, -200): y grows upwards, centre at 0,0.
    const QByteArray data = Builder()
                                .rec(0x020B, {100, -100})
                                .rec(0x020C, {-200, 200})
                                .rec(0x02FC, {0, 0, 0, 0})
                                .rec(0x012D, {0})
                                .rec(0x041B, {0, 100, 100, 0})  // x 0..100, y 0..100: upper right
                                .finish();
    korv::Metafile m;
    ASSERT_TRUE(m.loadFromData(data));
    // Logical x -100..100 maps to pixels 0..40 and y 100..-100 to pixels 0..40. So x 0..100, y
    // 0..100 fills pixels x 20..40, y 0..20, where (30, 10) lies.
    const QImage img = m.toImage(QSize(40, 40));
    EXPECT_LT(qGray(img.pixel(30, 10)), 64);
    EXPECT_GT(qGray(img.pixel(10, 30)), 192);
    EXPECT_GT(qGray(img.pixel(10, 10)), 192);
}

TEST(Metafile, PenObjectsSelectionAndDeletion) {
    // Object 0 a red pen, object 1 a null brush; deleting 0 lets the next pen take slot 0.
    const QByteArray data = frame100()
                                .rec(0x02FA, {0, 4, 0, 0x00FF, 0x0000})  // red pen, width 4
                                .rec(0x02FC, {1, 0, 0, 0})              // null brush
                                .rec(0x012D, {0})
                                .rec(0x012D, {1})
                                .rec(0x0418, {90, 90, 10, 10})  // ellipse outline
                                .rec(0x01F0, {0})
                                .rec(0x02FA, {0, 4, 0, 0xFF00, 0x0000})  // green pen -> slot 0 again
                                .rec(0x012D, {0})
                                .rec(0x0214, {50, 0})
                                .rec(0x0213, {50, 100})  // horizontal line through the middle
                                .finish();
    korv::Metafile m;
    ASSERT_TRUE(m.loadFromData(data));
    const QImage img = m.toImage(QSize(100, 100));
    // The ellipse's leftmost point is (10, 50), so (10, 30) is outside it and above the line at y
    // 50.
    const QColor ring = img.pixelColor(10, 50 - 20);  // on neither shape
    EXPECT_EQ(ring, QColor(Qt::white));
    const QColor top = img.pixelColor(50, 10);  // top of the ellipse
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.green(), 80);
    // Red at the ellipse's top and green on the line mean the pen created after the deletion took
    // the freed slot 0.
    const QColor line = img.pixelColor(30, 50);
    EXPECT_GT(line.green(), 200);
    EXPECT_LT(line.red(), 80);
    EXPECT_EQ(img.pixelColor(50, 70), QColor(Qt::white));  // the null brush left the inside empty
}

TEST(Metafile, ArcRunsCounterClockwiseFromStartToEnd) {
    // Arc on the circle 0..100 from the right point (100,50) to the left point (0,50),
    // counter-clockwise on screen: the upper half.
    const QByteArray data = frame100()
                                .rec(0x02FA, {0, 3, 0, 0, 0})
                                .rec(0x012D, {0})
                                .rec(0x0817, {50, 0, 50, 100, 100, 100, 0, 0})
                                .finish();
    korv::Metafile m;
    ASSERT_TRUE(m.loadFromData(data));
    const QImage img = m.toImage(QSize(100, 100));
    // Pen pixels in the top strip x 30..69, y 0..4 and none in the bottom strip y 95..99 tell the
    // upper half from the lower.
    EXPECT_GT(darkPixels(img, QRect(30, 0, 40, 5)), 0);
    EXPECT_EQ(darkPixels(img, QRect(30, 95, 40, 5)), 0);
}

TEST(Metafile, PlaceableHeaderGivesFrameAndSizeAndTextDraws) {
    // 1440 units per inch, a box of 1440 x 720: one inch by half an inch.
    Builder b(true, QRect(0, 0, 1440, 720));
    b.rec(0x02FB, {-400, 0, 0, 0, 700, 0, 0, 0, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l'})  // font
        .rec(0x012D, {0})
        .rec(0x0102, {1})  // transparent
        .text(100, 100, "X=");
    korv::Metafile m;
    ASSERT_TRUE(m.loadFromData(b.finish()));
    EXPECT_EQ(m.frame(), QRect(0, 0, 1440, 720));
    // A box of 1440 x 720 units at 1440 per inch is 1 x 0.5 inch, which is 96 x 48 at 96 pixels
    // per inch. The target 144 x 72 then scales the box by 0.1.
    EXPECT_EQ(m.defaultSize(), QSize(96, 48));
    const QImage img = m.toImage(QSize(144, 72));
    EXPECT_GT(darkPixels(img), 10);
}

TEST(Metafile, FrameFromDrawingWhenNoWindowIsSet) {
    const QByteArray data = Builder().rec(0x0214, {20, 10}).rec(0x0213, {60, 90}).finish();
    korv::Metafile m;
    ASSERT_TRUE(m.loadFromData(data));
    // With no window records the frame is the bounds of the drawn points, x 10..90 by y 20..60. So
    // each point's words are read y first: {20, 10} is (10, 20).
    EXPECT_EQ(m.frame(), QRect(QPoint(10, 20), QSize(80, 40)));
}

TEST(MetafileView, ShowsPictureFromFileAndClearsOnMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.wmf"));
    {
        // The QFile closes at the end of this scope, so the bytes are on disk before loadFile
        // reads them.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(frame100()
                    .rec(0x02FC, {0, 0, 0, 0})
                    .rec(0x012D, {0})
                    .rec(0x041B, {100, 100, 0, 0})
                    .finish());
    }
    QWidget host;
    auto* view = new korv::MetafileView(&host);
    view->resize(30, 30);
    EXPECT_TRUE(view->loadFile(path));
    QImage shot = view->grab().toImage();
    // The black rectangle fills the whole window, so the middle of the 30 x 30 view is dark.
    EXPECT_LT(qGray(shot.pixel(15, 15)), 64);

    // A failed load also drops the picture shown before.
    EXPECT_FALSE(view->loadFile(dir.filePath(QStringLiteral("missing.wmf"))));
    EXPECT_FALSE(view->hasPicture());
}

TEST(Metafile, DamagedPicturesNeverCrash) {
    // Bytes of a real picture changed at random: loading and drawing must stay safe
    // (the sanitizers watch every read).
    QByteArray original = frame100()
                              .rec(0x02FA, {0, 3, 0, 0, 0})
                              .rec(0x012D, {0})
                              .rec(0x0325, {3, 0, 0, 50, 50, 100, 0})
                              .rec(0x0538, {2, 3, 3, 0, 0, 10, 0, 0, 10, 50, 50, 60, 50, 50, 60})
                              .rec(0x0817, {50, 0, 50, 100, 100, 100, 0, 0})
                              .rec(0x0A32, {20, 20, 2, 6, 0, 0, 10, 10, 'A' | ('B' << 8), 5, 5})
                              .text(10, 90, "K=")
                              .finish();
    // A fixed seed damages the same bytes on every run, so a failure repeats. next() steps a
    // linear congruential generator and drops its low 8 bits.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 400; ++round) {
        QByteArray data = original;
        const int changes = 1 + int(next() % 6);
        for (int k = 0; k < changes; ++k) data[qsizetype(next() % uint32_t(data.size()))] = char(next() & 0xFF);
        // Every seventh round also cuts the data to a random length, which may be zero.
        if (round % 7 == 0) data.truncate(qsizetype(next() % uint32_t(data.size())));
        korv::Metafile m;
        // The result is ignored: only a crash or a read the sanitizers flag fails the round.
        m.loadFromData(data);
        (void)m.toImage(QSize(32, 32));
    }
}
