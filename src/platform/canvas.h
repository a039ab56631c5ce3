#pragma once
// ImageCanvas: a drawing area that shows an image kept by its owner (a backplot, a
// drawing) with an inverting rubber band over it, and hands the mouse to its
// owner. The owner draws into the image (see platform/rasterline.h) and calls
// update(); the canvas paints the image at its top left corner, opaque.
//
//     m_canvas = new korv::ImageCanvas(this);
//     m_canvas->setImage(&m_image);
//     m_canvas->setMouseHandlers(this,  // positions in this window's coordinates
//         [this](QPoint p, Qt::MouseButton b) { mouseDown(p, b); },
//         [this](QPoint p) { mouseMove(p); },
//         [this](QPoint p, Qt::MouseButton b) { mouseUp(p, b); });
//     ...
//     m_canvas->setRubberBand(QRect(start, end).normalized());  // canvas pixels
//     m_canvas->setRubberBand(QRect());                          // gone
//
// Errors thrown by a handler end in the error handler in force (korv::guarded);
// they never cross the event loop.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

namespace korv {

class ImageCanvas : public QWidget {
    Q_OBJECT
public:
    using ButtonHandler = std::function<void(QPoint, Qt::MouseButton)>;
    using MoveHandler = std::function<void(QPoint)>;

    explicit ImageCanvas(QWidget* parent = nullptr);

    // The image shown (not owned; nullptr: the canvas shows nothing).
    void setImage(const QImage* image);
    // The rubber band in canvas pixels, drawn two pixels wide by inverting what
    // lies under it; a null rectangle shows none. Repaints when it changes.
    void setRubberBand(const QRect& band);
    QRect rubberBand() const { return m_band; }

    // The mouse, positions mapped into the coordinates of coordinatesOf (an
    // ancestor of the canvas, or the canvas itself when nullptr). The pointer is
    // tracked without a button held. Any handler may be empty.
    void setMouseHandlers(QWidget* coordinatesOf, ButtonHandler down, MoveHandler move, ButtonHandler up);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPoint mapped(QMouseEvent* e) const;

    const QImage* m_image = nullptr;
    QRect m_band;
    QPointer<QWidget> m_coordinatesOf;
    ButtonHandler m_down, m_up;
    MoveHandler m_move;
};

}  // namespace korv
