#pragma once

#include "platform/draw/DeviceContext.h"

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;
class QTransform;
class QWidget;

// The backing image of a painted control, with the device context that draws
// on it. What was drawn stays until drawn over; paintEvent shows it.
//
// The image holds the device pixels that the control's area covers where it
// stands in its window, at its screen's device pixel ratio: the control draws
// in its own pixels, and its text comes out as sharp as Qt's own and each
// edge of its area on a whole device pixel (see Draw::DeviceContext). At the
// ratio 1 the image is the area's size.
class Surface
{
public:
    Surface() = default;
    Surface(const Surface &) = delete;
    Surface &operator=(const Surface &) = delete;

    // Makes the image anew for the area (in widget pixels) of the widget
    // where it stands, filled with fill; with keep, what the old image
    // showed is drawn into the new one at the same place. The context keeps
    // its pen, brush, font and colours.
    void reset(const QWidget *widget, const QRect &area, const QColor &fill, bool keep = false);
    // Whether the image still covers the area as the painter shows it: not
    // after a move to a screen of another ratio, or to a place where the
    // area's edges fall on other device pixels (at a fractional ratio).
    bool fits(const QPainter &painter) const;
    // Anew, as reset, for the area where the painter shows it.
    void reset(const QPainter &painter, const QRect &area, const QColor &fill);
    void show(QPainter &painter) const;
    void fill(const QColor &colour) { m_image.fill(colour); }

    const QRect &area() const { return m_area; }
    const QImage &image() const { return m_image; }
    Draw::DeviceContext *dc() { return &m_dc; }
    const Draw::DeviceContext *dc() const { return &m_dc; }

private:
    void make(const QTransform &toDevice, qreal ratio, const QRect &area, const QColor &fill,
              bool keep);

    QRect m_area;
    QImage m_image;
    Draw::DeviceContext m_dc;
};
