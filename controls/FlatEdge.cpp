/*
 * Paints a flat two-colour border over a control. FlatEdge is a child QObject of the control that
 * hooks its Paint messages through MSubclass. On each one it draws the top and left edges in one
 * palette role and the bottom and right edges in another, scaled to whole device pixels. It then
 * fills the gap between that frame and the control's inner rectangle with the content's
 * background. install reuses an edge found by object name among the control's direct children
 * rather than adding a second one, and remove deletes it; both repaint the control.
 */
#include "controls/FlatEdge.h"

#include "controls/MSubclass.h"
#include "platform/draw/Gdi.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {

// Fills the part of outer that lies outside inner.
void fillRing(QPainter &painter, const QRect &outer, const QRect &inner, const QColor &colour)
{
    // The inner rectangle is clipped to the outer one first. If they do not overlap, the whole
    // outer rectangle is filled.
    const QRect in = inner & outer;
    if (in.isEmpty()) {
        painter.fillRect(outer, colour);
        return;
    }
    // The top and bottom bands span the full width, and the side bands only the inner height, so
    // no corner is painted twice. QRect::bottom() is top + height - 1, hence the + 1.
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), in.top() - outer.top()),
                     colour);
    painter.fillRect(
        QRect(outer.left(), in.bottom() + 1, outer.width(), outer.bottom() - in.bottom()), colour);
    painter.fillRect(QRect(outer.left(), in.top(), in.left() - outer.left(), in.height()), colour);
    painter.fillRect(QRect(in.right() + 1, in.top(), outer.right() - in.right(), in.height()),
                     colour);
}

} // namespace

FlatEdge::FlatEdge(QWidget *control, QPalette::ColorRole topLeft, QPalette::ColorRole bottomRight)
    : QObject(control), m_control(control), m_topLeft(topLeft), m_bottomRight(bottomRight)
{
    setObjectName(QStringLiteral("FlatEdge"));
    MSubclass::AttachMessage(this, control, QEvent::Paint);
}

FlatEdge::~FlatEdge()
{
    MSubclass::DetachMessage(this, m_control, QEvent::Paint);
}

FlatEdge *FlatEdge::install(QWidget *control, QPalette::ColorRole topLeft,
                            QPalette::ColorRole bottomRight)
{
    // A null control gets no edge.
    if (!control)
        return nullptr;
    FlatEdge *edge = of(control);
    // An existing edge only takes the new roles; the control repaints below either way.
    if (edge) {
        edge->m_topLeft = topLeft;
        edge->m_bottomRight = bottomRight;
    } else {
        edge = new FlatEdge(control, topLeft, bottomRight);
    }
    control->update();
    return edge;
}

void FlatEdge::remove(QWidget *control)
{
    delete of(control);
    if (control)
        control->update();
}

FlatEdge *FlatEdge::of(const QWidget *control)
{
    // Only direct children are searched, so an edge on a nested control is not found from its
    // parent.
    return control ? control->findChild<FlatEdge *>(QStringLiteral("FlatEdge"),
                                                    Qt::FindDirectChildrenOnly)
                   : nullptr;
}

bool FlatEdge::WindowProc(QObject *window, QEvent *event)
{
    if (window == m_control && event->type() == QEvent::Paint) {
        QPainter painter(m_control);
        const QPalette &palette = m_control->palette();
        paint(painter, m_control, palette.color(m_topLeft), palette.color(m_bottomRight));
    }
    // Returns false in every case after painting, never reporting the Paint event as handled.
    return false;
}

void FlatEdge::paint(QPainter &painter, const QWidget *control, const QColor &topLeft,
                     const QColor &bottomRight)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRect outer = Draw::devicePixels(toDevice, control->rect());
    const QRect inside = Draw::devicePixels(toDevice, control->rect().adjusted(1, 1, -1, -1));
    // The frame is as many device pixels thick as one logical pixel covers, but at least one:
    // scale 1.5 gives 1, and 2.0 gives 2. The 1e-6 keeps 1.9999999 at 2.
    const int width = std::max(1, int(std::floor(toDevice.m11() + 1e-6)));
    const int height = std::max(1, int(std::floor(toDevice.m22() + 1e-6)));

    // What the frame surrounds: a scroll area's viewport, else the control.
    const QWidget *content = control;
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(control))
        content = area->viewport();
    // For a scroll area, the viewport's background colour fills the gap, so the ring matches what
    // it surrounds.
    const QColor fill = content->palette().color(content->backgroundRole());

    painter.save();
    // From here on one unit is one device pixel.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect ring = outer.adjusted(width, height, -width, -height);
    // Fills whatever the scaled frame leaves between itself and the rectangle one logical pixel
    // in, which is not empty at fractional scales.
    fillRing(painter, ring, inside, fill);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), height), topLeft);
    painter.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), topLeft);
    // The bottom band is drawn after the left band, so the bottom-left corner takes the
    // bottom-right colour. The right band starts below the top band, so the top-right corner keeps
    // the top-left colour.
    painter.fillRect(QRect(outer.left(), outer.bottom() - height + 1, outer.width(), height),
                     bottomRight);
    painter.fillRect(
        QRect(outer.right() - width + 1, outer.top() + height, width, outer.height() - height),
        bottomRight);
    painter.restore();
}
