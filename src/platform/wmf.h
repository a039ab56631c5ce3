#pragma once
// Windows metafile pictures (.wmf, with or without the placeable header).
//
// The picture folder holds line drawings stored as metafiles. Qt reads none, so
// this layer parses the record stream and replays the records such drawings use
// (window origin and extent, pens, brushes, fonts, object selection and deletion,
// move/line, polylines, polygons, rectangles, ellipses, arcs, pies, chords and text)
// with a QPainter, scaled into a target rectangle. Other records are skipped.
//
// A missing, unreadable or malformed file gives an empty picture: loading never
// throws and drawing an empty picture draws nothing.
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QPainter;

namespace korv {

class Metafile {
public:
    Metafile() = default;

    // Replaces the picture by the file's; false (and an empty picture) when the
    // file is missing or not a metafile.
    bool load(const QString& fileName);
    bool loadFromData(const QByteArray& data);
    void clear();

    bool isEmpty() const { return records_.empty(); }

    // The logical frame drawn into the target: the window origin and extent the
    // records set first, else the placeable header's box, else the extent of the
    // drawing's coordinates. Null for an empty picture.
    QRect frame() const { return frame_; }

    // Natural size in pixels at 96 dpi (placeable header), else the frame's size
    // clamped to a reasonable range.
    QSize defaultSize() const;

    // Replays the picture stretched into target (device coordinates of painter).
    void draw(QPainter& painter, const QRectF& target) const;

    // The picture drawn into an image of the given size over a background colour.
    QImage toImage(const QSize& size, const QColor& background = Qt::white) const;

    struct Record {
        uint16_t function = 0;
        std::vector<uint16_t> words;  // parameters, little-endian 16-bit words
    };
    const std::vector<Record>& records() const { return records_; }

private:
    std::vector<Record> records_;
    QRect frame_;
    QRect placeableBox_;
    int unitsPerInch_ = 0;
};

// A picture control: shows a metafile stretched to its whole area (as an image
// control with its stretch option on) or kept in proportion and centred.
class MetafileView : public QWidget {
    Q_OBJECT
public:
    explicit MetafileView(QWidget* parent = nullptr);

    // Loads the file; a missing or broken file clears the picture. Returns whether
    // a picture is shown.
    bool loadFile(const QString& fileName);
    void setPicture(const Metafile& picture);
    void clear();

    const Metafile& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isEmpty(); }

    void setStretch(bool on);
    bool stretch() const { return stretch_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Metafile picture_;
    bool stretch_ = true;
};

}  // namespace korv
