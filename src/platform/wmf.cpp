/*
 * Reads Windows Metafile data into a list of records and plays them onto a QPainter. loadFromData
 * reads an optional placeable header, the 18-byte standard header and the size-prefixed records up
 * to the end record. It then picks a frame in logical units: the first window origin and extent,
 * else the placeable box, else the bounding box of the drawn points. draw() clips to the target
 * and hands the records to a Player, which keeps a device-context state, a save stack and an
 * object table, and maps each logical point linearly from the frame onto the target. MetafileView
 * shows one picture, either fitted with its aspect ratio or stretched.
 */
#include "platform/wmf.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace korv {

namespace {

// Record functions.
enum : uint16_t {
    // The record functions the player or the loader acts on; a record with any other function is
    // loaded but draws nothing.
    kEof = 0x0000,
    kSaveDC = 0x001E,
    kSetBkMode = 0x0102,
    kSetPolyFillMode = 0x0106,
    kSetTextAlign = 0x012E,
    kSelectObject = 0x012D,
    kRestoreDC = 0x0127,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kCreatePalette = 0x00F7,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kExtTextOut = 0x0A32,
};

// A file that starts with this key has a 22-byte placeable header ahead of the standard one.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
// load() refuses any file larger than this before it reads anything.
constexpr qsizetype kMaxFileSize = 64 * 1024 * 1024;

// Reads little-endian, so the caller must keep at + 1 inside the data; loadFromData checks sizes
// before each read.
uint16_t u16(const QByteArray& d, qsizetype at) {
    return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8));
}
// Reads the low word first: the bytes 01 02 03 04 give 0x04030201.
uint32_t u32(const QByteArray& d, qsizetype at) { return uint32_t(u16(d, at)) | (uint32_t(u16(d, at + 2)) << 16); }

// Parameter access that never reads past the record: missing words read as 0.
struct Params {
    // A borrowed reference, so a Params must not outlive the record whose words it reads.
    const std::vector<uint16_t>& w;
    // The signed read used for coordinates: the word 0xFFFF gives -1.
    int16_t s(size_t i) const { return i < w.size() ? int16_t(w[i]) : int16_t(0); }
    uint16_t u(size_t i) const { return i < w.size() ? w[i] : uint16_t(0); }
    // For example, the words 0x3412 and 0x0056 give red 0x12, green 0x34 and blue 0x56.
    QColor color(size_t i) const {  // COLORREF 0x00BBGGRR in two words
        const uint16_t lo = u(i), hi = u(i + 1);
        return QColor(lo & 0xFF, lo >> 8, hi & 0xFF);
    }
    // Takes the low byte of each word first, so byte 3 is the high byte of word 1.
    uint8_t byte(size_t i) const {  // i-th byte of the parameters
        const uint16_t word = u(i / 2);
        return (i % 2) ? uint8_t(word >> 8) : uint8_t(word & 0xFF);
    }
    // Copies count bytes starting at word firstWord and stops early at the end of the words; an
    // odd count takes only the low byte of the last word.
    QByteArray bytes(size_t firstWord, size_t count) const {
        QByteArray out;
        out.reserve(qsizetype(count));
        for (size_t k = 0; k < count; ++k) {
            const size_t byteIndex = firstWord * 2 + k;
            if (byteIndex / 2 >= w.size()) break;
            out.append(char(byte(byteIndex)));
        }
        return out;
    }
};

struct PenData {
    int style = 0;  // PS_SOLID
    int width = 0;
    QColor color = Qt::black;
};
struct BrushData {
    int style = 0;  // BS_SOLID
    int hatch = 0;
    QColor color = Qt::white;
};
// height is in logical units; escapement is in tenths of a degree (text() divides it by 10);
// text() treats a weight of 0 as 400.
struct FontData {
    int height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
};

// One slot of the object table: kind tells which of the three data members holds the object.
// Palettes and regions are stored as Other, so they take up their index but select nothing.
struct GdiObject {
    enum Kind { Pen, Brush, Font, Other } kind = Other;
    PenData pen;
    BrushData brush;
    FontData font;
};

// Everything a SaveDC copies and a RestoreDC brings back. bkMode 2 fills a box behind text, and
// polyFillMode 2 gives winding fill (any other value gives odd-even).
struct DcState {
    PenData pen;
    BrushData brush;
    FontData font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    int bkMode = 2;  // OPAQUE
    int textAlign = 0;
    int polyFillMode = 1;  // ALTERNATE
    QPointF winOrg;
    QSizeF winExt;
    QPointF current;  // logical
};

// Collects the coordinates a record draws at (for pictures without a frame).
void recordPoints(const Metafile::Record& r, std::vector<QPoint>& out) {
    // Used only to find a bounding box when a picture has no frame. Each point is stored as y then
    // x, so the second word of each pair is x.
    const Params p{r.words};
    auto pt = [&](int x, int y) { out.emplace_back(x, y); };
    switch (r.function) {
    case kMoveTo:
    case kLineTo:
        pt(p.s(1), p.s(0));
        break;
    case kPolyline:
    case kPolygon: {
        // n points after the count word need 1 + 2n words, so n = 3 needs 7 words; a shorter
        // record adds nothing.
        const size_t n = p.u(0);
        if (1 + 2 * n > r.words.size()) break;
        for (size_t k = 0; k < n; ++k) pt(p.s(1 + 2 * k), p.s(2 + 2 * k));
        break;
    }
    case kPolyPolygon: {
        // The layout is a polygon count, then one point count per polygon, then all the points one
        // after another.
        const size_t polys = p.u(0);
        size_t total = 0;
        for (size_t k = 0; k < polys; ++k) total += p.u(1 + k);
        const size_t base = 1 + polys;
        if (base + 2 * total > r.words.size()) break;
        for (size_t k = 0; k < total; ++k) pt(p.s(base + 2 * k), p.s(base + 2 * k + 1));
        break;
    }
    case kRectangle:
    case kEllipse:
        // The words are bottom, right, top, left, so these two calls add both corners.
        pt(p.s(3), p.s(2));
        pt(p.s(1), p.s(0));
        break;
    case kRoundRect:
        // RoundRect carries the corner height and width in words 0 and 1, so its box starts at
        // word 2.
        pt(p.s(5), p.s(4));
        pt(p.s(3), p.s(2));
        break;
    case kArc:
    case kPie:
    case kChord:
        // Words 3 to 0 hold the start and end points; the box comes before them.
        pt(p.s(7), p.s(6));
        pt(p.s(5), p.s(4));
        break;
    case kTextOut: {
        const size_t n = p.u(0);
        // The n bytes of the string are packed two per word and padded to whole words, followed by
        // y and x. With n = 5, the string takes words 1 to 3, y is word 4 and x is word 5.
        const size_t at = 1 + (n + 1) / 2;
        pt(p.s(at + 1), p.s(at));
        break;
    }
    case kExtTextOut:
        // ExtTextOut starts with y and x, ahead of its count and options.
        pt(p.s(1), p.s(0));
        break;
    default:
        break;
    }
}

// Plays one pass of records. Its state lives only for that pass, so each draw() starts again from
// the frame.
class Player {
public:
    Player(QPainter& painter, const QRectF& target, const QRect& frame)
        : painter_(painter), target_(target) {
        // A SetWindowOrg or SetWindowExt record replaces these starting values when it is played.
        dc_.winOrg = frame.topLeft();
        dc_.winExt = frame.size();
    }

    void play(const std::vector<Metafile::Record>& records) {
        for (const auto& r : records) playRecord(r);
    }

private:
    QPainter& painter_;
    QRectF target_;
    DcState dc_;
    // Saved states; playRecord stops pushing at 1000.
    std::vector<DcState> saved_;
    // Indexed by object number; an empty slot is an object that was deleted or never made.
    std::vector<std::optional<GdiObject>> objects_;

    // A zero extent gives a scale of 0; canDraw() keeps drawing records from running in that case.
    double scaleX() const { return dc_.winExt.width() != 0 ? target_.width() / dc_.winExt.width() : 0; }
    double scaleY() const { return dc_.winExt.height() != 0 ? target_.height() / dc_.winExt.height() : 0; }
    bool canDraw() const { return dc_.winExt.width() != 0 && dc_.winExt.height() != 0; }

    // Example: with origin (0,0), extent 1000×500 and a 200×100 target at (10,10), the logical
    // point (500,250) maps to (110,60). A negative extent flips that axis.
    QPointF map(double x, double y) const {
        return {target_.left() + (x - dc_.winOrg.x()) * scaleX(), target_.top() + (y - dc_.winOrg.y()) * scaleY()};
    }
    QRectF mapRect(int left, int top, int right, int bottom) const {
        // normalized() keeps the width and height positive when an axis is flipped or the corners
        // come swapped.
        return QRectF(map(left, top), map(right, bottom)).normalized();
    }

    QPen pen() const {
        const PenData& d = dc_.pen;
        // The low four bits choose the line kind, where 5 means no pen; bits 0x0F00 choose the cap
        // and bits 0xF000 the join.
        const int line = d.style & 0x0F;
        if (line == 5) return QPen(Qt::NoPen);
        QPen pen(d.color);
        // The width follows the X scale only. Width 3 at scale 0.2 is 0.6, which falls under one
        // pixel and becomes a cosmetic pen.
        const double w = std::abs(d.width * scaleX());
        pen.setWidthF(w < 1.0 ? 0.0 : w);  // 0: one device pixel
        switch (line) {
        case 1: pen.setStyle(Qt::DashLine); break;
        case 2: pen.setStyle(Qt::DotLine); break;
        case 3: pen.setStyle(Qt::DashDotLine); break;
        case 4: pen.setStyle(Qt::DashDotDotLine); break;
        default: pen.setStyle(Qt::SolidLine); break;
        }
        switch (d.style & 0x0F00) {
        case 0x0100: pen.setCapStyle(Qt::SquareCap); break;
        case 0x0200: pen.setCapStyle(Qt::FlatCap); break;
        default: pen.setCapStyle(Qt::RoundCap); break;
        }
        switch (d.style & 0xF000) {
        case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
        case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
        default: pen.setJoinStyle(Qt::RoundJoin); break;
        }
        return pen;
    }

    QBrush brush() const {
        const BrushData& d = dc_.brush;
        // Style 1 means no fill. Style 2 is hatched, with hatch 0 to 5 picking a Qt pattern and
        // any other hatch giving a solid fill. Every other style fills with the plain colour.
        switch (d.style) {
        case 1: return QBrush(Qt::NoBrush);
        case 2: {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            return QBrush(d.color, d.hatch >= 0 && d.hatch < 6 ? hatches[d.hatch] : Qt::SolidPattern);
        }
        default: return QBrush(d.color);
        }
    }

    void setupShape(bool filled) {
        painter_.setPen(pen());
        // Open shapes (lines, polylines and arcs) get no brush, so they never fill.
        painter_.setBrush(filled ? brush() : QBrush(Qt::NoBrush));
    }

    // A new object takes the lowest free slot, and that slot is the index later select and delete
    // records use. The table stops growing at 65535 entries, and further creations are dropped.
    void addObject(const GdiObject& obj) {
        for (auto& slot : objects_) {
            if (!slot) {
                slot = obj;
                return;
            }
        }
        if (objects_.size() < 65535) objects_.push_back(obj);
    }

    // Reads at most 32 bytes, stops at the first zero byte and decodes them as Latin-1.
    static QString faceName(const Params& p, size_t firstByte) {
        QByteArray raw;
        for (size_t k = 0; k < 32; ++k) {
            const uint8_t c = p.byte(firstByte + k);
            if (c == 0) break;
            raw.append(char(c));
        }
        return QString::fromLatin1(raw);
    }

    void arcShape(const Params& p, int kind) {  // 0 arc, 1 pie, 2 chord
        // Words 7 to 4 hold the box, 3 and 2 the start point, and 1 and 0 the end point, each
        // point as y then x.
        const QRectF rect = mapRect(p.s(7), p.s(6), p.s(5), p.s(4));
        if (rect.width() <= 0 || rect.height() <= 0) return;
        const QPointF c = rect.center();
        const QPointF s = map(p.s(3), p.s(2));
        const QPointF e = map(p.s(1), p.s(0));
        // Angles on screen, counter-clockwise, y pointing up as QPainterPath wants.
        auto angleOf = [&](const QPointF& q) {
            // Dividing by the box size turns the ellipse into a circle, so the angle matches the
            // ellipse angle QPainterPath uses.
            const double dx = (q.x() - c.x()) / rect.width();
            const double dy = (q.y() - c.y()) / rect.height();
            return std::atan2(-dy, dx) * 180.0 / M_PI;
        };
        const double a1 = angleOf(s), a2 = angleOf(e);
        // The arc runs counter-clockwise in the picture's own coordinates; a mirrored
        // mapping (one negative extent) turns it clockwise on screen.
        const bool mirrored = (scaleX() < 0) != (scaleY() < 0);
        double span;
        if (!mirrored) {
            // With a1 = 10 and a2 = 350, the span is 340 degrees counter-clockwise. Equal angles
            // give a full 360-degree ellipse rather than nothing.
            span = std::fmod(a2 - a1 + 720.0, 360.0);
            if (span <= 1e-9) span = 360.0;
        } else {
            span = std::fmod(a1 - a2 + 720.0, 360.0);
            if (span <= 1e-9) span = 360.0;
            span = -span;
        }
        QPainterPath path;
        // A pie closes through the centre and a chord closes from the end back to the start. An
        // arc stays open and starts at its own first point, so no line is drawn from the path's
        // origin.
        if (kind == 1) {
            path.moveTo(c);
            path.arcTo(rect, a1, span);
            path.closeSubpath();
        } else {
            path.arcMoveTo(rect, a1);
            path.arcTo(rect, a1, span);
            if (kind == 2) path.closeSubpath();
        }
        // Only pies and chords are filled.
        setupShape(kind != 0);
        painter_.drawPath(path);
    }

    void text(double x, double y, const QByteArray& bytes) {
        if (bytes.isEmpty()) return;
        // The bytes are read as Latin-1, whatever the font's character set.
        const QString str = QString::fromLatin1(bytes);
        const FontData& f = dc_.font;
        QFont font(f.face.isEmpty() ? QStringLiteral("Sans Serif") : f.face);
        // Example: a height of 100 at scale 0.2 gives 20 pixels, and since it is positive it is
        // cut to 16. A negative height is used whole, a zero height gives 12 pixels, and text
        // under one pixel is not drawn.
        double h = std::abs(f.height * scaleY());
        if (f.height > 0) h *= 0.8;  // cell height: leave the internal leading out
        if (f.height == 0) h = 12;
        if (h < 1.0) return;  // too small to read
        font.setPixelSize(std::max(1, int(std::lround(h))));
        font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        font.setStrikeOut(f.strikeOut);
        const QFontMetricsF fm(font);
        const double width = fm.horizontalAdvance(str);

        // Bit 1 draws the text at the current point and moves that point on. The bits in mask 6
        // choose the horizontal alignment, and those in mask 24 the vertical one.
        const bool updateCp = dc_.textAlign & 1;
        const QPointF anchor = updateCp ? map(dc_.current.x(), dc_.current.y()) : map(x, y);
        double dx = 0;
        switch (dc_.textAlign & 6) {
        case 2: dx = -width; break;      // right
        case 6: dx = -width / 2; break;  // centre
        default: break;
        }
        double dy = 0;  // offset of the baseline from the anchor
        // dy moves the pen from the anchor to the baseline, so top-aligned text drops by its
        // ascent.
        switch (dc_.textAlign & 24) {
        case 8: dy = -fm.descent(); break;  // bottom
        case 24: dy = 0; break;             // baseline
        default: dy = fm.ascent(); break;   // top
        }
        painter_.save();
        painter_.translate(anchor);
        // Escapement turns counter-clockwise while Qt's rotation turns clockwise, hence the minus
        // sign.
        if (f.escapement != 0) painter_.rotate(-f.escapement / 10.0);
        // In opaque mode a box the size of the text is filled with the background colour before
        // the text is drawn.
        if (dc_.bkMode == 2)
            painter_.fillRect(QRectF(dx, dy - fm.ascent(), width, fm.ascent() + fm.descent()), dc_.bkColor);
        painter_.setFont(font);
        painter_.setPen(dc_.textColor);
        painter_.drawText(QPointF(dx, dy), str);
        painter_.restore();
        if (updateCp && scaleX() != 0) {
            // The advance goes back into logical units through the X scale; right-aligned text
            // moves the current point to the left.
            const double advance = ((dc_.textAlign & 6) == 2 ? -width : width) / scaleX();
            dc_.current.rx() += advance;
        }
    }

    // Reads count x,y pairs starting at word first; any missing word reads as 0.
    QPolygonF points(const Params& p, size_t first, size_t count) const {
        QPolygonF poly;
        poly.reserve(qsizetype(count));
        for (size_t k = 0; k < count; ++k) poly << map(p.s(first + 2 * k), p.s(first + 2 * k + 1));
        return poly;
    }

    void playRecord(const Metafile::Record& r) {
        // The first switch handles state and object records, which take effect even with a zero
        // extent; drawing records fall through to the second switch.
        const Params p{r.words};
        switch (r.function) {
        case kSaveDC:
            if (saved_.size() < 1000) saved_.push_back(dc_);
            return;
        case kRestoreDC: {
            // A negative n is relative: -2 pops two states. A positive n is an absolute, 1-based
            // position, so 1 goes back to the first saved state and empties the stack. An n out of
            // range, or 0, does nothing.
            int n = p.s(0);
            if (n < 0) {
                // relative: -1 restores the last saved state
                const size_t back = size_t(-n);
                if (back <= saved_.size()) {
                    dc_ = saved_[saved_.size() - back];
                    saved_.resize(saved_.size() - back);
                }
            } else if (n > 0 && size_t(n) <= saved_.size()) {
                dc_ = saved_[size_t(n - 1)];
                saved_.resize(size_t(n - 1));
            }
            return;
        }
        // Both words come y first, then x.
        case kSetWindowOrg: dc_.winOrg = QPointF(p.s(1), p.s(0)); return;
        case kSetWindowExt: dc_.winExt = QSizeF(p.s(1), p.s(0)); return;
        case kSetBkMode: dc_.bkMode = p.u(0); return;
        case kSetBkColor: dc_.bkColor = p.color(0); return;
        case kSetTextColor: dc_.textColor = p.color(0); return;
        case kSetTextAlign: dc_.textAlign = p.u(0); return;
        case kSetPolyFillMode: dc_.polyFillMode = p.u(0); return;
        case kCreatePenIndirect: {
            GdiObject o;
            o.kind = GdiObject::Pen;
            // The pen's style is word 0, its width word 1, and its colour words 3 and 4; word 2 is
            // not read.
            o.pen.style = p.u(0);
            o.pen.width = p.s(1);
            o.pen.color = p.color(3);
            addObject(o);
            return;
        }
        case kCreateBrushIndirect: {
            GdiObject o;
            o.kind = GdiObject::Brush;
            // The brush's style is word 0, its colour words 1 and 2, and its hatch word 3.
            o.brush.style = p.u(0);
            o.brush.color = p.color(1);
            o.brush.hatch = p.u(3);
            addObject(o);
            return;
        }
        case kCreateFontIndirect: {
            GdiObject o;
            o.kind = GdiObject::Font;
            // The height is word 0, the escapement word 2 and the weight word 4. Italic, underline
            // and strike-out are bytes 10 to 12, and the face name starts at byte 18; words 1 and
            // 3 are not read.
            o.font.height = p.s(0);
            o.font.escapement = p.s(2);
            o.font.weight = p.s(4);
            o.font.italic = p.byte(10) != 0;
            o.font.underline = p.byte(11) != 0;
            o.font.strikeOut = p.byte(12) != 0;
            o.font.face = faceName(p, 18);
            addObject(o);
            return;
        }
        case kDibCreatePatternBrush:
        case kCreatePatternBrush: {
            GdiObject o;  // a bitmap pattern: shown as a plain grey fill
            o.kind = GdiObject::Brush;
            o.brush.color = Qt::gray;
            addObject(o);
            return;
        }
        case kCreatePalette:
        case kCreateRegion:
            // A placeholder, so that later objects keep the same indices they have in the file.
            addObject(GdiObject{});
            return;
        case kSelectObject: {
            const size_t i = p.u(0);
            // An unknown or deleted index is ignored, and an Other object changes nothing.
            if (i >= objects_.size() || !objects_[i]) return;
            const GdiObject& o = *objects_[i];
            if (o.kind == GdiObject::Pen) dc_.pen = o.pen;
            else if (o.kind == GdiObject::Brush) dc_.brush = o.brush;
            else if (o.kind == GdiObject::Font) dc_.font = o.font;
            return;
        }
        case kDeleteObject: {
            const size_t i = p.u(0);
            // Frees the slot for the next object created.
            if (i < objects_.size()) objects_[i].reset();
            return;
        }
        default:
            break;
        }

        // With a zero window extent nothing is drawn, and a MoveTo does not move the current point
        // either.
        if (!canDraw()) return;
        switch (r.function) {
        case kMoveTo:
            dc_.current = QPointF(p.s(1), p.s(0));
            break;
        case kLineTo: {
            const QPointF to(p.s(1), p.s(0));
            setupShape(false);
            painter_.drawLine(map(dc_.current.x(), dc_.current.y()), map(to.x(), to.y()));
            dc_.current = to;
            break;
        }
        case kPolyline:
        case kPolygon: {
            const size_t n = p.u(0);
            // An empty record, or one too short for its count, is skipped.
            if (n == 0 || 1 + 2 * n > r.words.size()) break;
            const QPolygonF poly = points(p, 1, n);
            if (r.function == kPolyline) {
                setupShape(false);
                painter_.drawPolyline(poly);
            } else {
                setupShape(true);
                painter_.drawPolygon(poly, dc_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
            }
            break;
        }
        case kPolyPolygon: {
            const size_t polys = p.u(0);
            // The per-polygon counts must be present before they are summed.
            if (1 + polys > r.words.size()) break;
            size_t total = 0;
            for (size_t k = 0; k < polys; ++k) total += p.u(1 + k);
            size_t at = 1 + polys;
            if (at + 2 * total > r.words.size()) break;
            QPainterPath path;
            path.setFillRule(dc_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
            for (size_t k = 0; k < polys; ++k) {
                const size_t n = p.u(1 + k);
                path.addPolygon(points(p, at, n));
                path.closeSubpath();
                at += 2 * n;
            }
            setupShape(true);
            painter_.drawPath(path);
            break;
        }
        case kRectangle:
            setupShape(true);
            painter_.drawRect(mapRect(p.s(3), p.s(2), p.s(1), p.s(0)));
            break;
        case kRoundRect: {
            setupShape(true);
            const QRectF rect = mapRect(p.s(5), p.s(4), p.s(3), p.s(2));
            // The corner width and height are halved to give the radii Qt takes.
            painter_.drawRoundedRect(rect, std::abs(p.s(1) * scaleX()) / 2, std::abs(p.s(0) * scaleY()) / 2);
            break;
        }
        case kEllipse:
            setupShape(true);
            painter_.drawEllipse(mapRect(p.s(3), p.s(2), p.s(1), p.s(0)));
            break;
        case kArc: arcShape(p, 0); break;
        case kPie: arcShape(p, 1); break;
        case kChord: arcShape(p, 2); break;
        case kSetPixel: {
            const QPointF q = map(p.s(3), p.s(2));
            // The colour is in words 0 and 1 and the point in words 2 and 3, y first; one device
            // pixel is filled.
            painter_.fillRect(QRectF(q, QSizeF(1, 1)), p.color(0));
            break;
        }
        case kTextOut: {
            const size_t n = p.u(0);
            const size_t at = 1 + (n + 1) / 2;
            // The y and x words after the packed string must be present.
            if (at + 2 > r.words.size()) break;
            text(p.s(at + 1), p.s(at), p.bytes(1, n));
            break;
        }
        case kExtTextOut: {
            const size_t n = p.u(2);
            const int options = p.u(3);
            size_t at = 4;
            // The rectangle is skipped: the text is neither filled into it nor clipped to it. Any
            // spacing words after the string are ignored.
            if (options & 0x0006) at += 4;  // opaque or clipping rectangle
            if (at + (n + 1) / 2 > r.words.size()) break;
            text(p.s(1), p.s(0), p.bytes(at, n));
            break;
        }
        default:
            break;
        }
    }
};

}  // namespace

bool Metafile::load(const QString& fileName) {
    clear();
    // clear() has already run, so every failure leaves the picture empty.
    if (fileName.isEmpty()) return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() > kMaxFileSize) return false;
    return loadFromData(file.readAll());
}

void Metafile::clear() {
    records_.clear();
    frame_ = QRect();
    placeableBox_ = QRect();
    unitsPerInch_ = 0;
}

bool Metafile::loadFromData(const QByteArray& data) {
    clear();
    qsizetype pos = 0;
    QRect placeable;
    int inch = 0;
    // The placeable box is read from bytes 6 to 13 as signed left, top, right and bottom, and the
    // units per inch from byte 14; standard records start at byte 22.
    if (data.size() >= 22 && u32(data, 0) == kPlaceableKey) {
        const int left = int16_t(u16(data, 6)), top = int16_t(u16(data, 8));
        const int right = int16_t(u16(data, 10)), bottom = int16_t(u16(data, 12));
        placeable = QRect(QPoint(left, top), QSize(right - left, bottom - top));
        inch = u16(data, 14);
        pos = 22;
    }
    // Standard header: type 1 (memory) or 2 (disk), header size 9 words.
    if (data.size() < pos + 18) return false;
    const uint16_t type = u16(data, pos), headerWords = u16(data, pos + 2);
    if ((type != 1 && type != 2) || headerWords != 9) return false;
    pos += 18;

    std::vector<Record> records;
    bool ended = false;
    // Each record is a 32-bit size in words (its 6-byte head included), a function, then the
    // parameters. A size under 3, or one running past the data, stops reading and keeps the
    // records read so far.
    while (pos + 6 <= data.size()) {
        const uint32_t sizeWords = u32(data, pos);
        const uint16_t function = u16(data, pos + 4);
        if (sizeWords < 3 || qsizetype(sizeWords) * 2 > data.size() - pos) break;  // truncated record
        if (function == kEof) {
            ended = true;
            break;
        }
        Record r;
        r.function = function;
        r.words.resize(sizeWords - 3);
        for (size_t k = 0; k < r.words.size(); ++k) r.words[k] = u16(data, pos + 6 + qsizetype(2 * k));
        records.push_back(std::move(r));
        pos += qsizetype(sizeWords) * 2;
    }
    if (!ended && records.empty()) return false;

    // Frame: the first window origin and extent, else the placeable box, else the
    // extent of what is drawn.
    std::optional<QPoint> org;
    std::optional<QSize> ext;
    // The first record of each kind wins. An origin without an extent does not make a frame.
    for (const auto& r : records) {
        const Params p{r.words};
        if (r.function == kSetWindowOrg && !org) org = QPoint(p.s(1), p.s(0));
        if (r.function == kSetWindowExt && !ext) ext = QSize(p.s(1), p.s(0));
    }
    QRect frame;
    if (ext && ext->width() != 0 && ext->height() != 0) {
        // Without an origin record the frame starts at (0,0). A negative extent is kept, and it
        // mirrors the picture when played.
        frame = QRect(org.value_or(QPoint(0, 0)), *ext);
    } else if (!placeable.isNull() && placeable.width() != 0 && placeable.height() != 0) {
        frame = placeable;
    } else {
        std::vector<QPoint> pts;
        for (const auto& r : records) recordPoints(r, pts);
        if (pts.empty()) return false;
        int minX = pts[0].x(), maxX = minX, minY = pts[0].y(), maxY = minY;
        for (const QPoint& q : pts) {
            minX = std::min(minX, q.x());
            maxX = std::max(maxX, q.x());
            minY = std::min(minY, q.y());
            maxY = std::max(maxY, q.y());
        }
        // Example: the points (10,20) and (110,70) give a frame at (10,20) of 100×50. A single
        // point gives 1×1.
        frame = QRect(QPoint(minX, minY), QSize(std::max(1, maxX - minX), std::max(1, maxY - minY)));
    }
    // Data with no records fails here even when it had an end record.
    if (records.empty()) return false;
    records_ = std::move(records);
    frame_ = frame;
    placeableBox_ = placeable;
    unitsPerInch_ = inch;
    return true;
}

QSize Metafile::defaultSize() const {
    if (isEmpty()) return {};
    // Example: a 2880×1440 box at 1440 units per inch gives 192×96 pixels at 96 per inch.
    if (unitsPerInch_ > 0 && !placeableBox_.isNull()) {
        const int w = std::abs(placeableBox_.width()) * 96 / unitsPerInch_;
        const int h = std::abs(placeableBox_.height()) * 96 / unitsPerInch_;
        if (w > 0 && h > 0) return {w, h};
    }
    QSize s(std::abs(frame_.width()), std::abs(frame_.height()));
    // Scales keeping the aspect ratio, so a 2000×1000 frame becomes 512×256.
    if (s.width() > 512 || s.height() > 512) s.scale(512, 512, Qt::KeepAspectRatio);
    return s.expandedTo(QSize(1, 1));
}

void Metafile::draw(QPainter& painter, const QRectF& target) const {
    if (isEmpty() || target.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The clip keeps strokes outside the frame inside the target, and restore() brings back the
    // caller's painter state.
    painter.setClipRect(target, Qt::IntersectClip);
    Player(painter, target, frame_).play(records_);
    painter.restore();
}

QImage Metafile::toImage(const QSize& size, const QColor& background) const {
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The background is filled first, and the picture is drawn over it.
    image.fill(background);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

MetafileView::MetafileView(QWidget* parent) : QWidget(parent) {}

bool MetafileView::loadFile(const QString& fileName) {
    // load() clears the picture first, so a failed load leaves the view empty.
    picture_.load(fileName);
    update();
    return hasPicture();
}

void MetafileView::setPicture(const Metafile& picture) {
    picture_ = picture;
    update();
}

void MetafileView::clear() {
    picture_.clear();
    update();
}

void MetafileView::setStretch(bool on) {
    stretch_ = on;
    update();
}

QSize MetafileView::sizeHint() const {
    // Without a picture the hint is a fixed 64×64.
    return hasPicture() ? picture_.defaultSize() : QSize(64, 64);
}

void MetafileView::paintEvent(QPaintEvent*) {
    if (!hasPicture()) return;
    QPainter painter(this);
    QRectF target(rect());
    // Without stretching, the default size is scaled into the widget with its aspect ratio kept
    // and centred.
    if (!stretch_) {
        QSizeF s = QSizeF(picture_.defaultSize());
        s.scale(target.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), s);
        target.moveCenter(QRectF(rect()).center());
    }
    picture_.draw(painter, target);
}

}  // namespace korv
