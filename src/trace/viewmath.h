#pragma once
// The Trace window's view: how a program point becomes a pixel. The view (corner,
// screen size and three rotations) lives as text in the main window's ViewIni
// lines; these functions load and store it, project points in the four views,
// map them to pixels of the drawing area, and compute what the mouse navigation
// and View All do to it. Nothing here touches a widget.
#include "core/fpu.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>

namespace korv {

// ViewChoice indexes.
enum TraceViewIndex { vwXY = 0, vwXZ = 1, vwYZ = 2, vwIso = 3 };

// The items of ViewChoice, with their blanks.
const QStringList& traceViewNames();

// The view as the Trace works with it (extended precision).
struct TraceView {
    Extended cornerX = 0, cornerY = 0, cornerZ = 0;
    Extended size = 10;  // width of the drawing area in program units
    Extended rotZ = 0, rotY = -23, rotX = 0;  // degrees
};

struct Rotations {
    Extended z = 0, y = 0, x = 0;
};

// Horizontal and vertical view coordinates, program units.
struct ViewPoint {
    Extended h = 0, v = 0;
};

// Projects a point given by its offsets from the view corner through the
// rotations about Z, then Y, then X (degrees).
ViewPoint ProjectPoint(Extended dx, Extended dy, Extended dz, Extended rz, Extended ry, Extended rx);

// The same projection as a linear map, for drawing many points at once. It agrees
// with ProjectPoint to rounding.
class Projection {
public:
    explicit Projection(const Rotations& r);
    ViewPoint operator()(double dx, double dy, double dz) const {
        return {m_h[0] * dx + m_h[1] * dy + m_h[2] * dz, m_v[0] * dx + m_v[1] * dy + m_v[2] * dz};
    }
    // The same in double precision.
    void project(double dx, double dy, double dz, double& h, double& v) const {
        h = m_h[0] * dx + m_h[1] * dy + m_h[2] * dz;
        v = m_v[0] * dx + m_v[1] * dy + m_v[2] * dz;
    }

private:
    std::array<double, 3> m_h{}, m_v{};
};

// The rotations a view draws with: fixed for X-Y, X-Z and Y-Z, the view's own in Iso.
Rotations viewRotations(int viewIndex, const TraceView& view);

// ---- ViewIni ---------------------------------------------------------------

// The view that replaces lines that cannot be read.
const QStringList& defaultViewIni();

// A screen size the view can be drawn with: above 0, within what the scales hold.
bool viewSizeUsable(Extended size);

// Reads lines 1 to 7. Returns false (and leaves out untouched) when a line is no
// number or the screen size is not above 0 (or too small or too large to draw).
bool readView(const QStringList& viewIni, TraceView* out);

// Reads lines 1 to 7 like readView; every line that cannot be read (missing, no
// number, a size not above 0) is replaced in viewIni by its default and the
// default is used. Returns true when something was repaired.
bool loadViewRepairing(QStringList& viewIni, TraceView* out);

// Line 0: the view index 0..3, or fallback when it is no such number.
int viewIndexOf(const QStringList& viewIni, int fallback = 0);

// Pads viewIni to its 8 lines with the default texts.
void padViewIni(QStringList& viewIni);

// Lines 1-4 := corner X, Y, Z and size; lines 5-7 := rotations Z, Y, X, each in the
// program number pattern.
void storeCornerAndSize(QStringList& viewIni, const TraceView& view, const QString& pattern);
void storeRotations(QStringList& viewIni, const TraceView& view, const QString& pattern);

// ---- Pixels ----------------------------------------------------------------

// The drawing rectangle in client pixels (left is 0) and the scales of a view.
struct DrawGeometry {
    int top = 0;
    int bottom = 0;
    int width = 0;
    float scale = 0;          // width / (size * 1000)
    float unitsPerPixel = 0;  // size / width

    // A width below 1 counts as 1; size must be above 0 (readView sees to it).
    static DrawGeometry make(int top, int bottom, int width, Extended size);

    // The pixel of a view point: x = trunc(h*scale*1000), y = trunc(bottom - v*scale*1000).
    QPointF pixel(const ViewPoint& p) const;
};

// Cuts towards zero, held within a range that a pixel coordinate can take safely.
double truncPixel(Extended v);

// The axis tripod: origin at 83.75 % of width and height, ends of the x, y and z
// axes, and the pixel of the tool's start point X 0, Y 0, Z 20.
struct AxisTripod {
    QPointF origin;
    std::array<QPointF, 3> ends;
    QPointF toolStart;
};
AxisTripod axisTripod(const DrawGeometry& g, const TraceView& view, const Rotations& rot);

// ---- Navigation ------------------------------------------------------------

// dX, dY: last pointer position minus the pointer (pixels); u: units per pixel.
void dragMove(TraceView& view, int viewIndex, int dX, int dY, float u);
void dragRotate(TraceView& view, int dX, int dY);
// Dragging up (dY > 0) zooms in; the size stops at 0.2. The centre stays put.
void dragZoom(TraceView& view, int dY, float u, float aspect);
// The zoom rectangle from start to end (client pixels) in a view other than Iso.
void zoomRectangle(TraceView& view, int viewIndex, QPointF start, QPointF end, float u, int bottom);

// The pointer's program position for the two panels of StatusBar2 ("X: 1.5",
// "Y: 2.0"); empty in the Iso view.
struct PointerTexts {
    QString first, second;
};
PointerTexts pointerPosition(int viewIndex, int x, int y, const DrawGeometry& g, const TraceView& view,
                             const QString& pattern);

// ---- View All --------------------------------------------------------------

struct ViewAllResult {
    Extended cornerX = 0, cornerY = 0, cornerZ = 0, size = 0;
};

// Aspect of the drawing rectangle: abs(top - bottom) / width.
float drawAspect(const DrawGeometry& g);

// The view that shows the whole program: reads G90/G91 and the X, Y, Z words of
// every line (incremental ones summed), from the current position 0, 0, 0.
// lineCounter follows the line being read (it names the line of a conversion
// error) and is 0 again when the reading ends. Throws ConvertError.
ViewAllResult viewAll(const QStringList& lines, int lineCount, float aspect, int& lineCounter);

}  // namespace korv
