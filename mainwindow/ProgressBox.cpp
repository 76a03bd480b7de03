#include "mainwindow/ProgressBox.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const QColor DoneColor(146, 198, 228); // 14993042 as BGR
}

ProgressBox::ProgressBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setAutoFillBackground(false);
    // Every pixel is painted: a repaint during a run need not draw what lies below.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressBox::clear()
{
    m_fraction = 0;
    m_text.clear();
    update();
}

void ProgressBox::setProgress(double fraction, const QString &text)
{
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    m_text = text;
    constexpr qint64 FrameMs = 16;
    if (isVisible() && (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= FrameMs)) {
        repaint();
        m_sincePaint.start();
    } else {
        update();
    }
}

void ProgressBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int done = int(std::nearbyint(width() * m_fraction));
    painter.fillRect(QRect(0, 0, done, height()), DoneColor);
    // The frame on the edge pixels, as a one-pixel pen draws it, in four
    // fills: a stroked outline costs a run's repaint as much as its text.
    // On a scaled screen the pen's pixel is no longer the fills' one.
    const QColor frame = palette().color(QPalette::Mid);
    const QRect r = rect();
    if (devicePixelRatioF() == 1.0 && (r.width() > 1 || r.height() > 1)) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), frame);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), frame);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), frame);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), frame);
    } else {
        painter.setPen(frame);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
