/*
 * Keeps the drawing's layer list, the mirror and origin-shift commands, and the view's mapping
 * between drawing units and pixels. setUp fixes the pixel area and derives PixelScale and
 * UnitsPerPixel from ViewSize; fitExtents, the scroll handlers, move and the zooms then change
 * only ViewSize and the origin. Until setUp runs again, column, row, xAt and yAt keep the old
 * scale. Every view result passes through viewSingle, so NaN becomes 0 and overflow stops at the
 * single range instead of failing.
 */
#include "cam/DxfDrawing.h"

#include <QHash>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace korv {

void DxfDrawing::buildLayers() {
    Layers.clear();
    LayerVisible.clear();
    // Maps a layer name to its position, so entities with the same name share one index. An empty
    // name is a layer too.
    QHash<QString, int> index;
    for (EntityProperty& e : Entities) {
        auto it = index.constFind(e.Layer);
        if (it == index.constEnd()) {
            it = index.insert(e.Layer, static_cast<int>(Layers.size()));
            Layers << e.Layer;
            LayerVisible.push_back(1);
        }
        e.LayerIndex = it.value();
    }
}

namespace {

// Negates one coordinate of every entity (x when mirroring about the Y axis);
// arcs run the other way round.
void mirror(std::vector<EntityProperty>& entities, bool xValues) {
    for (EntityProperty& e : entities) {
        float& a1 = xValues ? e.X1 : e.Y1;
        float& a2 = xValues ? e.X2 : e.Y2;
        float& c = xValues ? e.CX : e.CY;
        // The fallthroughs stack the work by kind: arcs also flip direction, arcs and circles also
        // move their centre, and every kind with a second point negates it. A circle's Radius
        // stays positive.
        switch (e.Kind) {
        case ekArc:
            e.Radius = -e.Radius;
            [[fallthrough]];
        case ekCircle:
            c = -c;
            [[fallthrough]];
        case ekLine:
            a2 = -a2;
            [[fallthrough]];
        case ekPoint:
            a1 = -a1;
            break;
        default:
            break;
        }
    }
}

}  // namespace

void DxfDrawing::mirrorX() {
    mirror(Entities, true);
}

void DxfDrawing::mirrorY() {
    mirror(Entities, false);
}

void DxfDrawing::moveOrigin(float x, float y) {
    // The difference is taken in extended precision and only then narrowed to single.
    auto sub = [](float& v, float by) { v = toSingle(static_cast<Extended>(v) - by); };
    for (EntityProperty& e : Entities) {
        switch (e.Kind) {
        case ekArc:
        case ekCircle:
            sub(e.CX, x);
            sub(e.CY, y);
            [[fallthrough]];
        // Circles fall through here as well, so their X1, Y1 and X2, Y2 points at angle 0 move
        // with the centre.
        case ekLine:
            sub(e.X2, x);
            sub(e.Y2, y);
            [[fallthrough]];
        case ekPoint:
            sub(e.X1, x);
            sub(e.Y1, y);
            break;
        default:
            break;
        }
    }
}

namespace {

// The view of any drawing that was read stays usable: what would leave the single
// range stops at its edge instead of failing.
float viewSingle(Extended v) {
    if (std::isnan(v))
        return 0;
    return static_cast<float>(std::clamp<Extended>(v, -FLT_MAX, FLT_MAX));
}

}  // namespace

void DxfView::setUp(int left, int top, int right, int bottom, const Extended* toolRadius) {
    Left = left;
    Top = top;
    // Keeps the width at least 1, so the divisions below never divide by zero.
    Right = std::max(right, left + 1);  // an area of at least one pixel
    Bottom = std::max(bottom, top + 1);
    const Extended w = width();
    // For example, a width of 500 and a ViewSize of 10 give UnitsPerPixel 0.02 and PixelScale
    // 0.05, so one drawing unit spans 50 pixels.
    PixelScale = viewSingle(w / (static_cast<Extended>(ViewSize) * 1000));
    UnitsPerPixel = viewSingle(static_cast<Extended>(ViewSize) / w);
    MarkerRadiusPx = kDefaultMarkerPx;
    if (toolRadius && std::isfinite(static_cast<double>(*toolRadius)))
        MarkerRadiusPx = static_cast<float>(*toolRadius / UnitsPerPixel);
    MarkerRadius = static_cast<float>(static_cast<Extended>(MarkerRadiusPx) * UnitsPerPixel);
}

float DxfView::xAt(int column) const {
    return viewSingle(column * static_cast<Extended>(UnitsPerPixel) + ViewOriginX);
}

float DxfView::yAt(int row) const {
    // Rows grow downward while Y points up, so row Bottom maps to ViewOriginY.
    return viewSingle((Bottom - row) * static_cast<Extended>(UnitsPerPixel) + ViewOriginY);
}

void DxfView::fitExtents(const DxfDrawing& d) {
    float maxX = -1000000, maxY = -1000000, minX = 1000000, minY = 1000000;
    auto take = [&](float x, float y) {
        maxX = std::max(maxX, x);
        minX = std::min(minX, x);
        maxY = std::max(maxY, y);
        minY = std::min(minY, y);
    };
    for (const EntityProperty& e : d.Entities) {
        switch (e.Kind) {
        case ekLine:
        case ekArc:
            take(e.X1, e.Y1);
            take(e.X2, e.Y2);
            break;
        case ekPoint:
            take(e.X1, e.Y1);
            break;
        case ekCircle:
            take(e.CX + e.Radius, e.CY + e.Radius);
            take(e.CX - e.Radius, e.CY - e.Radius);
            break;
        default:
            break;
        }
    }
    Aspect = static_cast<float>(std::fabs(static_cast<Extended>(Top) - Bottom) / width());
    const Extended dx = std::fabs(static_cast<Extended>(maxX) - minX);
    const Extended dy = std::fabs(static_cast<Extended>(maxY) - minY);
    // Picks the side that needs more units. For a 400×200 area (Aspect 0.5) and a 10×8 drawing, dy
    // / Aspect = 16 > 10, so the size is 16 and the height shown is 16 × 0.5 = 8.
    Extended size = dx >= dy / Aspect ? dx : dy / Aspect;
    if (size < kMinFitSize)
        size = kMinFitSize;
    ViewSize = viewSingle(size);
    ScrollRange = viewSingle(3 * static_cast<Extended>(ViewSize));
    // Splits the spare width evenly on both sides, so the drawing is centred: minX − 3 in the
    // example above.
    ViewOriginX = viewSingle(minX - (ViewSize - dx) * 0.5L);
    ViewOriginY = viewSingle(minY - (static_cast<Extended>(ViewSize) * Aspect - dy) * 0.5L);
}

void DxfView::scrollVertical(int lastPos, int pos) {
    // One position is ScrollRange / kScrollMid, which is 0.3 of the fitted size. The vertical step
    // is scaled by Aspect.
    ViewOriginY = viewSingle(ViewOriginY + static_cast<Extended>(lastPos - pos) * ScrollRange * Aspect / kScrollMid);
}

void DxfView::scrollHorizontal(int lastPos, int pos) {
    ViewOriginX = viewSingle(ViewOriginX - static_cast<Extended>(lastPos - pos) * ScrollRange / kScrollMid);
}

void DxfView::move(int dx, int dy) {
    ViewOriginX = viewSingle(ViewOriginX + dx * static_cast<Extended>(UnitsPerPixel));
    // dy is subtracted because screen rows run opposite to Y.
    ViewOriginY = viewSingle(ViewOriginY - dy * static_cast<Extended>(UnitsPerPixel));
}

void DxfView::zoomRealTime(int dy) {
    const Extended cx = ViewSize * 0.5L + ViewOriginX;
    const Extended cy = static_cast<Extended>(Aspect) * ViewSize * 0.5L + ViewOriginY;
    // With ViewSize 10 and 0.02 units per pixel, dragging up 50 pixels gives a size of 9, about
    // the same centre cx, cy.
    Extended size = ViewSize - dy * static_cast<Extended>(UnitsPerPixel);
    ViewSize = viewSingle(std::max<Extended>(size, kMinViewSize));
    ViewOriginX = viewSingle(cx - ViewSize * 0.5L);
    ViewOriginY = viewSingle(cy - static_cast<Extended>(Aspect) * ViewSize * 0.5L);
}

void DxfView::zoomWindow(int x1, int y1, int x2, int y2) {
    const Extended u = UnitsPerPixel;
    // Only the rectangle's width sets the new size; its height is not used.
    ViewSize = viewSingle(std::max<Extended>(std::abs(x2 - x1) * u, kMinViewSize));
    ViewOriginX = viewSingle(ViewOriginX + u * std::min(x1, x2));
    // The rectangle's larger row is its lower edge, so it becomes the new bottom-left origin.
    ViewOriginY = viewSingle(ViewOriginY + u * (Bottom - std::max(y1, y2)));
}

}  // namespace korv
