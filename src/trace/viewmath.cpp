#include "trace/viewmath.h"

#include "core/gcodetext.h"
#include "core/wordscan.h"

#include <algorithm>
#include <cmath>

namespace korv {

namespace {

// The rotations use pi to ten digits, as the view always has.
constexpr Extended kPi = 3.141592654L;

// For example, 90 degrees gives kPi/2.
Extended radians(Extended degrees) { return degrees * 2 * kPi / 360; }

// acos of a cosine computed from rounded parts, kept within its domain.
double acosClamped(Extended c) {
    // a/m can come out just above 1 or below -1 through rounding, and acos would then return NaN.
    return std::acos(std::clamp(static_cast<double>(c), -1.0, 1.0));
}

}  // namespace

const QStringList& traceViewNames() {
    static const QStringList names{QStringLiteral("X-Y   View"), QStringLiteral("X-Z   View"),
                                   QStringLiteral("Y-Z   View"), QStringLiteral("Iso    View")};
    return names;
}

namespace {

// Turns the plane point (a, b) about the origin by `degrees`, through its polar angle.
void turn(Extended& a, Extended& b, Extended degrees) {
    // m is the radius; a point at the origin stays where it is, which also keeps a/m from dividing
    // by zero.
    const double m = std::sqrt(static_cast<double>(a * a + b * b));
    if (m == 0)
        return;
    Extended t = acosClamped(a / m);
    // acos only gives 0..pi, so a point below the axis is mirrored into pi..2pi: (0,-1) gives
    // pi/2, then 3pi/2.
    if (b < 0)
        t = 2 * kPi - t;
    // The point is rebuilt at the same radius and the new angle: (1,0) turned 90 degrees becomes
    // about (0,1).
    t = t + radians(degrees);
    a = m * static_cast<Extended>(std::cos(static_cast<double>(t)));
    b = m * static_cast<Extended>(std::sin(static_cast<double>(t)));
}

}  // namespace

// Rotates about Z, then Y, then X, and returns the X result as horizontal and the Z result as
// vertical. With the X-Y view's rotations (rx 90), the last turn maps (y, z) to (-z, y), so the
// screen shows x across and y up.
ViewPoint ProjectPoint(Extended dx, Extended dy, Extended dz, Extended rz, Extended ry, Extended rx) {
    turn(dx, dy, rz);  // about Z
    turn(dz, dx, ry);  // about Y
    turn(dy, dz, rx);  // about X; only dz is needed further
    return {dx, dz};
}

Projection::Projection(const Rotations& r) {
    // Each step is a plane rotation, so the whole projection is linear: its
    // columns are the images of the unit vectors.
    const ViewPoint ex = ProjectPoint(1, 0, 0, r.z, r.y, r.x);
    const ViewPoint ey = ProjectPoint(0, 1, 0, r.z, r.y, r.x);
    const ViewPoint ez = ProjectPoint(0, 0, 1, r.z, r.y, r.x);
    // Each of m_h and m_v holds the horizontal or vertical result of the three unit vectors, so a
    // point's result is the dot product of that row with (x, y, z).
    m_h = {static_cast<double>(ex.h), static_cast<double>(ey.h), static_cast<double>(ez.h)};
    m_v = {static_cast<double>(ex.v), static_cast<double>(ey.v), static_cast<double>(ez.v)};
}

Rotations viewRotations(int viewIndex, const TraceView& view) {
    switch (viewIndex) {
    case vwXY:
        return {0, 0, 90};
    case vwXZ:
        return {0, 0, 0};
    case vwYZ:
        return {-90, 0, 0};
    default:
        // Only the Iso view uses the stored rotations; the three plane views use fixed ones.
        return {view.rotZ, view.rotY, view.rotX};
    }
}

// ---- ViewIni ---------------------------------------------------------------

const QStringList& defaultViewIni() {
    static const QStringList lines{"0", "0", "0", "0", "10", "0", "-23", "0"};
    return lines;
}

namespace {

constexpr Extended kMinViewSize = 1e-30L;
constexpr Extended kMaxViewSize = 1e30L;

}  // namespace

bool viewSizeUsable(Extended size) {
    return size >= kMinViewSize && size <= kMaxViewSize;
}

namespace {

// The value of line i (1..7), or false when it cannot be used.
bool readViewLine(const QStringList& viewIni, int i, Extended* value) {
    if (i >= viewIni.size())
        return false;
    Extended v = 0;
    // Non-numbers, infinities and NaN are refused.
    if (!TryStrToFloat(viewIni[i], &v) || !std::isfinite(v))
        return false;
    // A size the scales can be computed from (they are held in single precision).
    if (i == 4 && !viewSizeUsable(v))
        return false;
    *value = v;
    return true;
}

Extended* viewField(TraceView& v, int i) {
    switch (i) {
    case 1:
        return &v.cornerX;
    case 2:
        return &v.cornerY;
    case 3:
        return &v.cornerZ;
    case 4:
        return &v.size;
    case 5:
        return &v.rotZ;
    case 6:
        return &v.rotY;
    default:
        return &v.rotX;
    }
}

}  // namespace

// All or nothing: out is written only when all seven lines are usable.
bool readView(const QStringList& viewIni, TraceView* out) {
    TraceView v;
    for (int i = 1; i <= 7; ++i)
        if (!readViewLine(viewIni, i, viewField(v, i)))
            return false;
    *out = v;
    return true;
}

// Pads a short list, then replaces each unusable line with its default in the list and in the
// view. For example, a size line "0" falls below kMinViewSize and becomes "10". Returns whether
// viewIni changed.
bool loadViewRepairing(QStringList& viewIni, TraceView* out) {
    bool repaired = false;
    if (viewIni.size() < 8) {
        padViewIni(viewIni);
        repaired = true;
    }
    TraceView v;
    for (int i = 1; i <= 7; ++i) {
        if (!readViewLine(viewIni, i, viewField(v, i))) {
            viewIni[i] = defaultViewIni()[i];
            *viewField(v, i) = StrToFloat(viewIni[i]);
            repaired = true;
        }
    }
    *out = v;
    return repaired;
}

int viewIndexOf(const QStringList& viewIni, int fallback) {
    int i = 0;
    if (!viewIni.isEmpty() && TryStrToInt(viewIni[0], &i) && i >= 0 && i <= 3)
        return i;
    return fallback;
}

void padViewIni(QStringList& viewIni) {
    while (viewIni.size() < 8)
        viewIni.append(defaultViewIni()[viewIni.size()]);
}

void storeCornerAndSize(QStringList& viewIni, const TraceView& view, const QString& pattern) {
    padViewIni(viewIni);
    viewIni[1] = FormatCoordinate(view.cornerX, pattern);
    viewIni[2] = FormatCoordinate(view.cornerY, pattern);
    viewIni[3] = FormatCoordinate(view.cornerZ, pattern);
    viewIni[4] = FormatCoordinate(view.size, pattern);
}

void storeRotations(QStringList& viewIni, const TraceView& view, const QString& pattern) {
    padViewIni(viewIni);
    viewIni[5] = FormatCoordinate(view.rotZ, pattern);
    viewIni[6] = FormatCoordinate(view.rotY, pattern);
    viewIni[7] = FormatCoordinate(view.rotX, pattern);
}

// ---- Pixels ----------------------------------------------------------------

DrawGeometry DrawGeometry::make(int top, int bottom, int width, Extended size) {
    DrawGeometry g;
    g.top = top;
    g.bottom = bottom;
    // A width of at least 1 keeps both divisions away from zero. With width 500 and size 10, scale
    // is 0.05, so one unit spans 0.05*1000 = 50 pixels, and unitsPerPixel is 0.02.
    g.width = std::max(width, 1);
    g.scale = toSingle(fdiv(g.width, size * 1000));
    g.unitsPerPixel = toSingle(fdiv(size, g.width));
    return g;
}

double truncPixel(Extended v) {
    // Far-off points keep their direction; only values no screen can show are held.
    constexpr Extended kLimit = 1e15L;
    // NaN becomes 0; other values are held within ±1e15 and then truncated toward zero.
    if (std::isnan(v))
        return 0;
    return static_cast<double>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

QPointF DrawGeometry::pixel(const ViewPoint& p) const {
    // Vertical pixels grow downward, so v is measured up from bottom.
    return {truncPixel(p.h * scale * 1000), truncPixel(bottom - p.v * scale * 1000)};
}

AxisTripod axisTripod(const DrawGeometry& g, const TraceView& view, const Rotations& rot) {
    AxisTripod t;
    // With size 10: arms of a = 1.25, and o = 8.375 puts the tripod near the top-right corner.
    // With no rotation, c is (o, o) up to rounding. k scales the vertical by the drawing's
    // height-to-width ratio.
    const float a = toSingle(view.size * 0.125L);
    const float o = toSingle(view.size - 1.3L * a);
    const float k = toSingle(static_cast<Extended>(g.bottom - g.top) / g.width);
    const ViewPoint c = ProjectPoint(o, o, o, 0, 0, 0);
    const double x0 = truncPixel(c.h * g.scale * 1000);
    const double y0 = truncPixel(g.bottom - k * g.scale * c.v * 1000);
    t.origin = {x0, y0};
    const Extended vec[3][3] = {{a, 0, 0}, {0, a, 0}, {0, 0, a}};
    for (int i = 0; i < 3; ++i) {
        const ViewPoint p = ProjectPoint(vec[i][0], vec[i][1], vec[i][2], rot.z, rot.y, rot.x);
        t.ends[i] = {truncPixel(x0 + p.h * g.scale * 1000), truncPixel(y0 - k * g.scale * p.v * 1000)};
    }
    // The point X0 Y0 Z20, taken relative to the view corner, projected with the view's rotations.
    t.toolStart =
        g.pixel(ProjectPoint(0 - view.cornerX, 0 - view.cornerY, 20 - view.cornerZ, rot.z, rot.y, rot.x));
    return t;
}

// ---- Navigation ------------------------------------------------------------

void dragMove(TraceView& view, int viewIndex, int dX, int dY, float u) {
    // u converts pixels to units; dX 10 with u 0.02 moves the corner by 0.2. dY is subtracted
    // because screen y grows downward.
    const Extended h = dX * static_cast<Extended>(u);
    const Extended v = dY * static_cast<Extended>(u);
    switch (viewIndex) {
    case vwXY:
        view.cornerX += h;
        view.cornerY -= v;
        break;
    case vwXZ:
        view.cornerX += h;
        view.cornerZ -= v;
        break;
    case vwYZ:
        view.cornerY += h;
        view.cornerZ -= v;
        break;
    default:
        view.cornerX += h;
        view.cornerZ -= v;
        // In the Iso view a drag moves X across and Z up, and also shifts Y by (dY - dX) pixels.
        view.cornerY += (dY - dX) * static_cast<Extended>(u);
        break;
    }
}

void dragRotate(TraceView& view, int dX, int dY) {
    // One eighth of a degree per pixel, so an 80-pixel drag turns 10 degrees.
    view.rotZ += dX * 0.125L;
    view.rotX -= dY * 0.125L;
}

void dragZoom(TraceView& view, int dY, float u, float aspect) {
    // The centre is taken before the size changes and the corner is rebuilt around it. With size
    // 10, corner 0, dY 100 and u 0.02, size becomes 8 and cornerX becomes 1.
    const float centreX = toSingle(view.cornerX + view.size * 0.5L);
    const float centreY = toSingle(view.cornerY + view.size * aspect * 0.5L);
    view.size -= dY * static_cast<Extended>(u);
    if (view.size < 0.2L)
        view.size = 0.2L;
    view.cornerX = centreX - view.size * 0.5L;
    view.cornerY = centreY - view.size * aspect * 0.5L;
}

void zoomRectangle(TraceView& view, int viewIndex, QPointF start, QPointF end, float u, int bottom) {
    const Extended uu = u;
    // The rectangle's pixel width becomes the new size. The lower-left pixel is the left edge and
    // the larger y, since screen y grows downward. The Iso view changes only the size.
    view.size = std::fabs(end.x() - start.x()) * uu;
    if (view.size < 0.2L)
        view.size = 0.2L;
    const Extended left = std::min(start.x(), end.x());
    const Extended low = std::max(start.y(), end.y());
    const Extended h = left * uu;
    const Extended v = (bottom - low) * uu;
    switch (viewIndex) {
    case vwXY:
        view.cornerX += h;
        view.cornerY += v;
        break;
    case vwXZ:
        view.cornerX += h;
        view.cornerZ += v;
        break;
    case vwYZ:
        view.cornerY += h;
        view.cornerZ += v;
        break;
    default:
        break;
    }
}

PointerTexts pointerPosition(int viewIndex, int x, int y, const DrawGeometry& g, const TraceView& view,
                             const QString& pattern) {
    // The inverse of DrawGeometry::pixel. The Iso view returns empty texts, since a screen point
    // has no single model position there.
    const Extended u = g.unitsPerPixel;
    const Extended h = x * u;
    const Extended v = (g.bottom - y) * u;
    auto f = [&](Extended value) { return FormatCoordinate(value, pattern); };
    switch (viewIndex) {
    case vwXY:
        return {"X: " + f(h + view.cornerX), "Y: " + f(v + view.cornerY)};
    case vwXZ:
        return {"X: " + f(h + view.cornerX), "Z: " + f(v + view.cornerZ)};
    case vwYZ:
        return {"Y: " + f(h + view.cornerY), "Z: " + f(v + view.cornerZ)};
    default:
        return {};
    }
}

// ---- View All --------------------------------------------------------------

float drawAspect(const DrawGeometry& g) {
    // top lies above bottom, so the difference is taken as a magnitude.
    return toSingle(std::abs(static_cast<Extended>(g.top - g.bottom)) / g.width);
}

// Follows G90/G91 to track the absolute position through the program, updating the bounds after
// each line. The ±1000000 start values are replaced on the first line. Z keeps only a minimum,
// used for cornerZ. lineCounter ends at 0.
ViewAllResult viewAll(const QStringList& lines, int lineCount, float aspect, int& lineCounter) {
    lineCounter = 0;
    float minX = 1000000, minY = 1000000, minZ = 1000000;
    float maxX = -1000000, maxY = -1000000;
    float curX = 0, curY = 0, curZ = 0;
    int mode = 90;
    // A program without lines still shows the start position.
    const int count = std::max(lineCount, 1);
    for (lineCounter = 0; lineCounter < count; ++lineCounter) {
        const QString line = lines.value(lineCounter);
        auto wanted = [](char16_t c) { return c == u'G' || c == u'X' || c == u'Y' || c == u'Z'; };
        scanWords(line, kBackplotRules, wanted, [&](const WordSpan& w) {
            if (w.letter == u'G') {
                const int g = wordInt(line, w);
                if (g == 90 || g == 91)
                    mode = g;
            } else {
                const float value = wordSingle(line, w);
                float& cur = w.letter == u'X' ? curX : w.letter == u'Y' ? curY : curZ;
                cur = mode == 91 ? toSingle(static_cast<Extended>(cur) + value) : value;
            }
        });
        minX = std::min(minX, curX);
        maxX = std::max(maxX, curX);
        minY = std::min(minY, curY);
        maxY = std::max(maxY, curY);
        minZ = std::min(minZ, curZ);
    }
    lineCounter = 0;

    // With X 0..50, Y 0..20 and aspect 0.5, the height 20/0.5 = 40 loses to the width 50. Adding
    // the margin m = 5 gives size 55, cornerX -2.5, cornerY -3.75 and cornerZ minZ - 5.
    const Extended width = std::fabs(static_cast<Extended>(maxX) - minX);
    const Extended spanY = std::fabs(static_cast<Extended>(maxY) - minY);
    const Extended height = fdiv(spanY, aspect);
    Extended size = width >= height ? width : height;
    if (size < 1.2L)
        size = 1.2L;
    const float m = toSingle(size * 0.1L);
    size = size + m;
    ViewAllResult r;
    r.size = size;
    r.cornerX = minX - (size - width) * 0.5L;
    r.cornerY = minY - (size * aspect - spanY) * 0.5L;
    r.cornerZ = minZ - static_cast<Extended>(m);
    return r;
}

}  // namespace korv
