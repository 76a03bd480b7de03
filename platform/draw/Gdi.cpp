/*
 * Converts between GDI colour references and Qt colours, maps system colour indexes onto the
 * application palette, and reports the primary screen's logical resolution, falling back to 96 dpi
 * when there is no application or screen. The remaining functions are rounding helpers: GDI-style
 * pixel rounding, rounding a logical rectangle to device pixels, and MulDiv. The functions share
 * no state; each call reads the palette or screen afresh, so a palette change shows at the next
 * call.
 */
#include "platform/draw/Gdi.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTransform>

#include <cmath>
#include <cstdlib>

namespace Draw {

QColor toQColor(ColorRef c)
{
    // The high byte of the reference is ignored, and the result is always opaque.
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

ColorRef fromQColor(const QColor &c)
{
    return rgb(c.red(), c.green(), c.blue());
}

ColorRef fromQRgb(QRgb value)
{
    return rgb(qRed(value), qGreen(value), qBlue(value));
}

ColorRef sysColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    auto c = [&pal](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        return fromQColor(pal.color(group, role));
    };
    switch (index) {
    case COLOR_SCROLLBAR:
        return c(QPalette::Midlight);
    case COLOR_BACKGROUND:
        return c(QPalette::Dark);
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT:
    case COLOR_MENUHILIGHT:
        return c(QPalette::Highlight);
    case COLOR_INACTIVECAPTION:
    case COLOR_GRADIENTINACTIVECAPTION:
        // Inactive captions take the highlight colour of the Inactive group, so they can differ
        // from the active caption.
        return c(QPalette::Highlight, QPalette::Inactive);
    case COLOR_GRADIENTACTIVECAPTION:
        return c(QPalette::Highlight);
    case COLOR_MENU:
    case COLOR_MENUBAR:
    case COLOR_BTNFACE:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
        return c(QPalette::Button);
    case COLOR_WINDOW:
        return c(QPalette::Base);
    case COLOR_WINDOWFRAME:
    case COLOR_3DDKSHADOW:
        return c(QPalette::Shadow);
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
        return c(QPalette::WindowText);
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT:
        return c(QPalette::HighlightedText);
    case COLOR_APPWORKSPACE:
        return c(QPalette::Mid);
    case COLOR_BTNSHADOW:
        return c(QPalette::Dark);
    case COLOR_GRAYTEXT:
        return c(QPalette::Text, QPalette::Disabled);
    case COLOR_BTNTEXT:
        return c(QPalette::ButtonText);
    case COLOR_INACTIVECAPTIONTEXT:
        return c(QPalette::HighlightedText, QPalette::Inactive);
    case COLOR_BTNHIGHLIGHT:
        return c(QPalette::Light);
    case COLOR_3DLIGHT:
        return c(QPalette::Midlight);
    case COLOR_INFOTEXT:
        return c(QPalette::ToolTipText);
    case COLOR_INFOBK:
        return c(QPalette::ToolTipBase);
    case COLOR_HOTLIGHT:
        return c(QPalette::Link);
    default:
        return 0;
    }
}

ColorRef resolveColor(qint32 value)
{
    // Example: 0x8000000F read as qint32 is negative; its low 28 bits give 15, COLOR_BTNFACE, and
    // so the palette's Button colour.
    if (value < 0)
        return sysColor(int(quint32(value) & 0x0FFFFFFFu));
    return ColorRef(value);
}

static QScreen *screen()
{
    // qGuiApp is null before a QGuiApplication exists, so code run without one gets 96 dpi.
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

int screenDpiX()
{
    QScreen *s = screen();
    const int dpi = s ? int(std::lround(s->logicalDotsPerInchX())) : 96;
    // A resolution that rounds to zero or below also falls back to 96, so twipsPerPixel never
    // divides by zero.
    return dpi > 0 ? dpi : 96;
}

int screenDpiY()
{
    QScreen *s = screen();
    const int dpi = s ? int(std::lround(s->logicalDotsPerInchY())) : 96;
    return dpi > 0 ? dpi : 96;
}

float twipsPerPixelX()
{
    // At 96 dpi this is 1440 / 96 = 15 twips per pixel.
    return 1440.0f / float(screenDpiX());
}

float twipsPerPixelY()
{
    return 1440.0f / float(screenDpiY());
}

int roundPixel(double value)
{
    // Under the default rounding mode, halves go to even: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

QRect devicePixels(const QTransform &toDevice, const QRect &logical)
{
    // Each edge is rounded on its own, not the size, so neighbouring rectangles meet without gap
    // or overlap. At scale 1.5, logical 0..1 maps to 0..1.5 and becomes 0..2, and 1..2 maps to
    // 1.5..3 and becomes 2..3.
    const QRectF r = toDevice.mapRect(QRectF(logical));
    const int left = qRound(r.left());
    const int top = qRound(r.top());
    return QRect(left, top, qRound(r.right()) - left, qRound(r.bottom()) - top);
}

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in 64 bits, so two large ints do not overflow before the division.
    const long long product = (long long)a * b;
    const bool negative = (product < 0) != (c < 0);
    const long long num = std::llabs(product);
    const long long den = std::llabs((long long)c);
    // Adding half the divisor to the magnitudes rounds halves away from zero: mulDiv(3, 1, 2)
    // gives (3 + 1) / 2 = 2, and mulDiv(-3, 1, 2) gives -2.
    const long long q = (num + den / 2) / den;
    return int(negative ? -q : q);
}

} // namespace Draw
