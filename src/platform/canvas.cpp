/*
 * Shows an image that the owner keeps, draws a rubber band over it by inverting the pixels
 * beneath, and passes each mouse press, move and release to the owner's handlers. setImage and
 * setRubberBand only store their value and schedule a repaint, and paintEvent reads that state
 * later. Each mouse event maps its position through mapped() and then calls the handler inside
 * guarded().
 */
#include "platform/canvas.h"

#include "platform/errorhandler.h"

#include <QMouseEvent>
#include <QPainter>

namespace korv {

ImageCanvas::ImageCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageCanvas::setImage(const QImage* image) {
    m_image = image;
    update();
}

void ImageCanvas::setRubberBand(const QRect& band) {
    // An unchanged band returns early, so a drag that keeps reporting the same rectangle causes no
    // repaint.
    if (band == m_band)
        return;
    m_band = band;
    update();
}

void ImageCanvas::setMouseHandlers(QWidget* coordinatesOf, ButtonHandler down, MoveHandler move, ButtonHandler up) {
    m_coordinatesOf = coordinatesOf;
    m_down = std::move(down);
    m_move = std::move(move);
    m_up = std::move(up);
}

void ImageCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_image)
        p.drawImage(0, 0, *m_image);
    if (!m_band.isNull()) {
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_band);
    }
}

QPoint ImageCanvas::mapped(QMouseEvent* e) const {
    const QPoint p = e->position().toPoint();
    // m_coordinatesOf is a QPointer, so once that widget is destroyed it reads as null and
    // positions stay in canvas pixels.
    return m_coordinatesOf && m_coordinatesOf != this ? mapTo(m_coordinatesOf, p) : p;
}

void ImageCanvas::mousePressEvent(QMouseEvent* e) {
    if (!m_down)
        return;
    const QPoint p = mapped(e);
    const Qt::MouseButton b = e->button();
    guarded([&] { m_down(p, b); });
}

void ImageCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (!m_move)
        return;
    const QPoint p = mapped(e);
    guarded([&] { m_move(p); });
}

void ImageCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_up)
        return;
    const QPoint p = mapped(e);
    const Qt::MouseButton b = e->button();
    guarded([&] { m_up(p, b); });
}

}  // namespace korv
