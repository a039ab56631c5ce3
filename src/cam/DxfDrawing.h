#pragma once
// The DXF Drawing window's model: the drawing entities with their layers, and the
// view that turns drawing units into pixels of the drawing area. Plain C++: the
// window (camui/DxfOpen.h) paints, the readers (DxfReader.h, DxfBlocks.h) fill.
//
// Coordinates are drawing units (whatever the file or the program uses) with Y
// pointing up; they are kept in single precision and computed in extended.
#include "core/fpu.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace korv {

enum EntityKind : std::uint8_t { ekNone = 0, ekPoint = 100, ekLine = 101, ekArc = 102, ekCircle = 103 };

// One drawing entity.
//   POINT:  X1, Y1 the point.
//   LINE:   X1, Y1 to X2, Y2.
//   ARC:    X1, Y1 to X2, Y2 about CX, CY; Radius > 0 counter-clockwise from start
//           to end, < 0 clockwise.
//   CIRCLE: centre CX, CY, Radius > 0; X1, Y1 = X2, Y2 = the point at angle 0.
struct EntityProperty {
    std::uint8_t Kind = ekNone;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float Radius = 0;
    float CX = 0, CY = 0;
    QString Layer;       // empty when the source names none
    int LayerIndex = 0;  // position of Layer in DxfDrawing::Layers (set by buildLayers)
};

// The drawing: entities in index order and the layer list of the window.
struct DxfDrawing {
    std::vector<EntityProperty> Entities;
    QStringList Layers;                  // in order of first use
    std::vector<std::uint8_t> LayerVisible;  // by position in Layers: 1 shown, 0 hidden

    int LastEntity() const { return static_cast<int>(Entities.size()) - 1; }
    bool isEmpty() const { return Entities.empty(); }
    // Every layer named by an entity joins the list in order of first use and is
    // visible; each entity learns its layer's position.
    void buildLayers();
    bool visible(const EntityProperty& e) const {
        return e.LayerIndex >= 0 && e.LayerIndex < static_cast<int>(LayerVisible.size()) &&
               LayerVisible[e.LayerIndex] != 0;
    }
    void clear() {
        Entities.clear();
        Layers.clear();
        LayerVisible.clear();
    }

    // Drawing commands: mirror about the Y axis (X values negated; arcs reverse)
    // or the X axis, and moving the origin to (x, y).
    void mirrorX();
    void mirrorY();
    void moveOrigin(float x, float y);
};

// The view. The drawing area is ViewRect (pixels, right and bottom exclusive);
// ViewSize drawing units fill its width and (ViewOriginX, ViewOriginY) is the
// drawing point at its bottom-left corner.
struct DxfView {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // ViewRect
    float ViewSize = 10;
    float PixelScale = 0;     // W / (ViewSize * 1000): pixels per thousandth of a unit
    float UnitsPerPixel = 0;  // ViewSize / W
    float ScrollRange = 0;    // 3 * ViewSize at the last FitExtents
    float Aspect = 1;         // height / width at the last FitExtents
    float ViewOriginX = 0, ViewOriginY = 0;
    float MarkerRadius = 0, MarkerRadiusPx = 6;  // marker (and snap distance) in units and pixels

    static constexpr float kMinViewSize = 0.2f;   // zooming stops here
    static constexpr float kMinFitSize = 1.2f;    // View All of a single point
    static constexpr float kDefaultMarkerPx = 6;  // the marker without "Show Tool"
    static constexpr int kScrollMin = 1, kScrollMax = 20, kScrollMid = 10;

    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }

    // The view's arithmetic never fails: values beyond the single range stop at its
    // edge (a drawing whose points lie near it is still seen and painted).
    // SetUpView: the drawing area and the scales; the marker is toolRadius drawing
    // units when given (Show Tool), else 6 pixels.
    void setUp(int left, int top, int right, int bottom, const Extended* toolRadius = nullptr);
    // Pixel of a drawing point (truncated toward zero) and drawing point of a pixel.
    // Pixels beyond the range of int stop at its edge.
    int column(double x) const { return toPixel((x - ViewOriginX) * PixelScale * 1000.0); }
    int row(double y) const { return toPixel(Bottom - (y - ViewOriginY) * PixelScale * 1000.0); }
    static int toPixel(double v) { return v != v ? 0 : static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0)); }
    float xAt(int column) const;
    float yAt(int row) const;

    // FitExtents: the whole drawing (all layers) centred, the longer side filling
    // the view. Needs setUp for the area.
    void fitExtents(const DxfDrawing& d);
    // Scroll bars: the change from the last position to the new one pans by 0.3 of
    // the fitted size per step.
    void scrollVertical(int lastPos, int pos);
    void scrollHorizontal(int lastPos, int pos);
    // Drags by (dx, dy) pixels = previous mouse - current mouse.
    void move(int dx, int dy);
    void zoomRealTime(int dy);  // dragging up zooms in, about the view's centre
    // The rectangle between two pixel corners fills the view's width.
    void zoomWindow(int x1, int y1, int x2, int y2);
};

}  // namespace korv
