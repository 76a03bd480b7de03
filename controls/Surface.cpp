/*
 * Builds, checks and shows the backing image of a painted control. Both reset overloads call make,
 * which sizes an RGB32 image to the device pixels that the area covers under a widget-to-device
 * transform, fills it, and points the device context at it. fits compares that size and ratio with
 * a painter's current transform, and show draws the image at the area's logical top-left.
 */
#include "controls/Surface.h"

#include "platform/draw/Gdi.h"

#include <QPainter>
#include <QWidget>

namespace {

// Widget pixels to the device pixels of its window.
QTransform toDevice(const QWidget *widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    const QPointF origin = widget->mapTo(widget->window(), QPointF(0, 0));
    // Scales by the ratio and shifts by the widget's origin in its window: ratio 1.5 and origin
    // (10, 4) give the offset (15, 6).
    return QTransform(ratio, 0, 0, ratio, origin.x() * ratio, origin.y() * ratio);
}

} // namespace

void Surface::reset(const QWidget *widget, const QRect &area, const QColor &fill, bool keep)
{
    make(toDevice(widget), widget->devicePixelRatioF(), area, fill, keep);
}

void Surface::reset(const QPainter &painter, const QRect &area, const QColor &fill)
{
    make(painter.deviceTransform(), painter.device()->devicePixelRatio(), area, fill, false);
}

void Surface::make(const QTransform &toDevice, qreal ratio, const QRect &area, const QColor &fill,
                   bool keep)
{
    // An empty area is widened to 1×1, so the image is never null and the context always has a
    // target.
    const QSize logical = area.size().expandedTo(QSize(1, 1));
    const QSize device =
        Draw::devicePixels(toDevice, QRect(area.topLeft(), logical)).size().expandedTo(QSize(1, 1));
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    if (keep && !m_image.isNull())
        QPainter(&image).drawImage(0, 0, m_image);
    m_area = QRect(area.topLeft(), logical);
    m_image = image;
    m_dc.setTarget(&m_image, logical);
}

bool Surface::fits(const QPainter &painter) const
{
    return m_image.devicePixelRatio() == painter.device()->devicePixelRatio() &&
           Draw::devicePixels(painter.deviceTransform(), m_area).size() == m_image.size();
}

void Surface::show(QPainter &painter) const
{
    painter.drawImage(m_area.topLeft(), m_image);
}
