/*
 * Emulates a drawing device context on a QImage. Callers work in logical pixels, and each Axis
 * maps them onto the image's device pixels, which may be more numerous by the image's device pixel
 * ratio. Pens, brushes and fonts are shared immutable objects that are selected into the context,
 * and the selected font is kept alongside its QFont. Solid areas, points and thin straight lines
 * go through fillDevice(); text, thick or styled lines and blits go through QPainter. Text layout
 * handles & mnemonics, line breaks, word wrap and alignment, and most drawing calls return early
 * when there is no target.
 */
#include "platform/draw/DeviceContext.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Draw {

namespace {

// One laid-out line: the text with prefixes removed, and where its underline falls.
struct TextLine
{
    QString text;
    int mnemonic = -1; // index of the underlined character
};

// "&x" underlines x, "&&" shows "&"; a lone trailing "&" is dropped.
TextLine stripPrefix(const QString &raw, bool noPrefix)
{
    TextLine line;
    if (noPrefix) {
        line.text = raw;
        return line;
    }
    line.text.reserve(raw.size());
    // "&File" gives "File" with mnemonic 0, and "A&&B" gives "A&B" with none. In "Save &As &Now"
    // only the A is underlined; the second prefix is dropped without an underline.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('&')) {
            if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('&')) {
                line.text += QLatin1Char('&');
                ++i;
            } else if (i + 1 < raw.size()) {
                if (line.mnemonic < 0)
                    line.mnemonic = int(line.text.size());
            }
            continue;
        }
        line.text += raw[i];
    }
    return line;
}

QStringList splitParagraphs(const QString &text)
{
    QString t = text;
    // CRLF is handled first, so it becomes one break rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // A final line break opens no new line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Greedy word wrap at spaces; a word wider than the width stays whole.
QStringList wrapParagraph(const QString &paragraph, int width, const QFontMetrics &fm,
                          bool noPrefix)
{
    // Runs of spaces collapse. An empty paragraph still yields one empty line, so blank lines keep
    // their height.
    const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    if (words.isEmpty()) {
        out.append(QString());
        return out;
    }
    QString current;
    for (const QString &word : words) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        // Width is measured without the prefix characters. The first word of a line is always
        // taken, even when it alone is wider than the limit.
        if (current.isEmpty() ||
            fm.horizontalAdvance(stripPrefix(candidate, noPrefix).text) <= width) {
            current = candidate;
        } else {
            out.append(current);
            current = word;
        }
    }
    out.append(current);
    return out;
}

} // namespace

DeviceContext::DeviceContext(QImage *target, int dpiX, int dpiY)
    : m_dpiX(dpiX > 0 ? dpiX : screenDpiX()), m_dpiY(dpiY > 0 ? dpiY : screenDpiY())
{
    setTarget(target);
    m_pen = std::make_shared<const LogPen>();
    m_brush = std::make_shared<const LogBrush>();
    LogFont lf;
    // The default font is 8 points at the vertical dpi. A negative height is read by toQFont() as
    // the pixel size itself.
    lf.height = -mulDiv(8, m_dpiY, 72);
    lf.weight = 400;
    lf.faceName = QStringLiteral("MS Sans Serif");
    m_font = std::make_shared<const LogFont>(lf);
    m_qfont = toQFont(lf, m_dpiY);
}

int DeviceContext::Axis::map(int v) const
{
    if (device == logical)
        return v;
    if (v <= 0)
        return v * line;
    if (v >= logical)
        return device + (v - logical) * line;
    // Rounded to the nearest device pixel; all terms are positive here.
    auto nearest = [](long long num, long long den) { return int((2 * num + den) / (2 * den)); };
    const long long inner = device - 2LL * line;
    // With fewer than three logical pixels, or too few device pixels for the two edge spans, a
    // plain proportional mapping is used.
    if (logical < 3 || inner < 0)
        return nearest((long long)v * device, logical);
    return line + nearest((long long)(v - 1) * inner, logical - 2);
}

void DeviceContext::setTarget(QImage *target, QSize logicalSize)
{
    m_target = target;
    if (!target || target->isNull()) {
        m_x = m_y = Axis{};
        return;
    }
    const qreal ratio = target->devicePixelRatio();
    if (logicalSize.isEmpty())
        logicalSize = pictureSize(*target);
    // The whole device pixels per logical pixel, at least 1. The small addition keeps a ratio such
    // as 1.9999999 at 2, and a ratio of 1.5 gives 1.
    const int line = std::max(1, int(std::floor(ratio + 1e-6)));
    m_x = Axis{logicalSize.width(), target->width(), line};
    m_y = Axis{logicalSize.height(), target->height(), line};
}

QSize pictureSize(const QImage &picture)
{
    const qreal ratio = picture.devicePixelRatio();
    // For example, a 300×150 image at ratio 1.5 is 200×100 logical pixels.
    return QSize(qRound(picture.width() / ratio), qRound(picture.height() / ratio));
}

QRect DeviceContext::deviceArea(int left, int top, int right, int bottom) const
{
    // Right and bottom are exclusive. Both corners are mapped, so adjacent areas meet without
    // gaps.
    const int l = m_x.map(left), t = m_y.map(top);
    return QRect(l, t, m_x.map(right) - l, m_y.map(bottom) - t);
}

void DeviceContext::fillDevice(const QRect &area, QRgb pixel)
{
    if (!m_target)
        return;
    const QRect r = area & m_target->rect();
    if (r.isEmpty())
        return;
    const QImage::Format format = m_target->format();
    // Only 32-bit formats have scan lines that are QRgb arrays for the fast fill; other formats go
    // pixel by pixel through setPixel().
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                m_target->setPixel(x, y, pixel);
        return;
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(m_target->scanLine(y));
        std::fill(line + r.left(), line + r.right() + 1, pixel);
    }
}

QImage DeviceContext::deviceView() const
{
    // The view shares the target's pixel buffer but has no device pixel ratio, so a painter on it
    // works in device pixels and writes straight into the target.
    return QImage(m_target->bits(), m_target->width(), m_target->height(), m_target->bytesPerLine(),
                  m_target->format());
}

int DeviceContext::deviceCaps(int index) const
{
    // Only the two dpi queries are answered; every other index gives 0.
    switch (index) {
    case LOGPIXELSX:
        return m_dpiX;
    case LOGPIXELSY:
        return m_dpiY;
    default:
        return 0;
    }
}

Pen DeviceContext::createPen(int style, int width, ColorRef color)
{
    ++m_createdPens;
    // The colour is masked to its low 24 bits. Each creation is counted.
    return std::make_shared<const LogPen>(LogPen{style, width, color & 0xFFFFFFu});
}

Brush DeviceContext::createSolidBrush(ColorRef color)
{
    ++m_createdBrushes;
    return std::make_shared<const LogBrush>(LogBrush{BS_SOLID, color & 0xFFFFFFu});
}

Brush DeviceContext::nullBrush() const
{
    // One shared null brush for every context, not counted as a creation.
    static const Brush brush = std::make_shared<const LogBrush>(LogBrush{BS_NULL, 0});
    return brush;
}

Font DeviceContext::createFontIndirect(const LogFont &font)
{
    ++m_createdFonts;
    LogFont lf = font;
    lf.faceName.truncate(32);
    return std::make_shared<const LogFont>(lf);
}

Pen DeviceContext::selectPen(const Pen &pen)
{
    Pen old = m_pen;
    // A null pen keeps the current selection, but the current pen is still returned.
    if (pen)
        m_pen = pen;
    return old;
}

Brush DeviceContext::selectBrush(const Brush &brush)
{
    Brush old = m_brush;
    if (brush)
        m_brush = brush;
    return old;
}

Font DeviceContext::selectFont(const Font &font)
{
    Font old = m_font;
    // Reselecting the same font object skips rebuilding the QFont.
    if (font && font != m_font) {
        m_font = font;
        m_qfont = toQFont(*font, m_dpiY);
    }
    return old;
}

QString DeviceContext::resolveFamily(const QString &faceName)
{
    // The cache is static, so it is shared by all contexts, and it stores the fallback choice for
    // missing faces too. The fallback is used when there is no GUI application, no face name, or
    // no such family.
    static QHash<QString, QString> cache;
    const auto it = cache.constFind(faceName);
    if (it != cache.constEnd())
        return *it;
    QString family = QStringLiteral("DejaVu Sans");
    if (qGuiApp && !faceName.isEmpty() && QFontDatabase::hasFamily(faceName))
        family = faceName;
    cache.insert(faceName, family);
    return family;
}

QFont DeviceContext::toQFont(const LogFont &lf, int dpiY)
{
    const QString family = resolveFamily(lf.faceName);
    QFont f(family);
    // Tahoma is narrow: its stand-in is the condensed DejaVu Sans, so that
    // captions sized for it still fit.
    if (family != lf.faceName &&
        lf.faceName.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
        f.setStretch(QFont::SemiCondensed);
    // Either sign of height gives the pixel size, and zero means 8 points.
    int pixels = lf.height < 0 ? -lf.height : lf.height;
    if (pixels == 0)
        pixels = mulDiv(8, dpiY, 72);
    f.setPixelSize(std::max(1, pixels));
    // For a positive cell height the size is scaled by pixels/cell. For example, 16 pixels with a
    // measured cell of 19 gives a pixel size of about 13, so the cell comes out near 16.
    if (lf.height > 0) {
        // A positive height is the cell height (ascent + descent).
        const int cell = QFontMetrics(f).height();
        if (cell > 0)
            f.setPixelSize(std::max(1, mulDiv(pixels, pixels, cell)));
    }
    // A weight of zero or less means normal (400); any other weight is clamped to 1..1000.
    const int weight = lf.weight <= 0 ? 400 : std::clamp(lf.weight, 1, 1000);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(lf.italic != 0);
    f.setUnderline(lf.underline != 0);
    f.setStrikeOut(lf.strikeOut != 0);
    f.setKerning(false);
    f.setStyleStrategy(lf.quality == 3 ? QFont::NoAntialias : QFont::PreferAntialias);
    return f;
}

ColorRef DeviceContext::setTextColor(ColorRef color)
{
    const ColorRef old = m_textColor;
    // The colour is stored masked, and each call is counted even when the colour does not change.
    m_textColor = color & 0xFFFFFFu;
    ++m_textColorChanges;
    return old;
}

int DeviceContext::lineHeight() const
{
    return QFontMetrics(m_qfont).height();
}

QSize DeviceContext::textExtent(const QString &text) const
{
    const QFontMetrics fm(m_qfont);
    return QSize(fm.horizontalAdvance(text), fm.height());
}

int DeviceContext::drawText(const QString &text, Rect &rect, unsigned format)
{
    const QFontMetrics fm(m_qfont);
    const bool noPrefix = (format & DT_NOPREFIX) != 0;
    const int lh = fm.height();

    QStringList raw;
    // In single-line mode, line breaks are removed rather than obeyed.
    if (format & DT_SINGLELINE) {
        QString t = text;
        t.remove(QLatin1Char('\r'));
        t.remove(QLatin1Char('\n'));
        raw.append(t);
    } else {
        for (const QString &paragraph : splitParagraphs(text)) {
            if (format & DT_WORDBREAK)
                raw += wrapParagraph(paragraph, rect.width(), fm, noPrefix);
            else
                raw.append(paragraph);
        }
    }
    // Empty text lays out no lines at all, so its height is 0.
    if (text.isEmpty())
        raw.clear();

    QList<TextLine> lines;
    int widest = 0;
    for (const QString &r : raw) {
        TextLine line = stripPrefix(r, noPrefix);
        widest = std::max(widest, int(fm.horizontalAdvance(line.text)));
        lines.append(line);
    }
    const int height = int(lines.size()) * lh;

    if (format & DT_CALCRECT) {
        // DT_CALCRECT only measures. The width is kept when word wrap produced nothing wider than
        // zero, and the height is the line count times the line height.
        if (!lines.isEmpty() &&
            ((format & DT_SINGLELINE) || !(format & DT_WORDBREAK) || widest > 0))
            rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }

    int y = rect.top;
    // Vertical alignment applies only to single lines. With top 0, bottom 20 and a 13-pixel line,
    // centring gives y = 3.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = (rect.top + rect.bottom - lh) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lh;
    }
    if (m_target && !lines.isEmpty()) {
        // Laid out in logical pixels; each line starts on the device pixel
        // its logical pixel falls on, exactly, and its glyphs are drawn at
        // the image's ratio from there.
        const qreal ratio = m_target->devicePixelRatio();
        QList<QRect> underlines;
        {
            QImage view = deviceView();
            QPainter p(&view);
            p.setFont(m_qfont);
            p.setPen(toQColor(m_textColor));
            if (!(format & DT_NOCLIP))
                p.setClipRect(deviceArea(rect.left, rect.top, rect.left + std::max(0, rect.width()),
                                         rect.top + std::max(0, rect.height())));
            int lineTop = y;
            for (const TextLine &line : lines) {
                const int w = fm.horizontalAdvance(line.text);
                int x = rect.left;
                if (format & DT_CENTER)
                    x = rect.left + (rect.width() - w) / 2;
                else if (format & DT_RIGHT)
                    x = rect.right - w;
                // Each line's origin is the device pixel its logical corner maps to, and the ratio
                // scales the glyphs from there.
                p.setTransform(QTransform(ratio, 0, 0, ratio, m_x.map(x), m_y.map(lineTop)));
                p.drawText(QPointF(0, fm.ascent()), line.text);
                // The underline goes one pixel below the baseline under the mnemonic character. It
                // is collected and filled only after the painter's block ends, so the painter is
                // done with the shared pixels first.
                if (line.mnemonic >= 0 && line.mnemonic < line.text.size()) {
                    const int ux = x + fm.horizontalAdvance(line.text.left(line.mnemonic));
                    const int uw = fm.horizontalAdvance(line.text.at(line.mnemonic));
                    const int uy = lineTop + fm.ascent() + 1;
                    QRect under = deviceArea(ux, uy, ux + std::max(1, uw), uy + 1);
                    if (!(format & DT_NOCLIP))
                        under &= deviceArea(rect.left, rect.top, rect.right, rect.bottom);
                    underlines.append(under);
                }
                lineTop += lh;
            }
        }
        const QRgb ink = toQColor(m_textColor).rgb();
        for (const QRect &under : underlines)
            fillDevice(under, ink);
    }
    // The result is the offset of the first line within the rectangle plus the total text height.
    return (y - rect.top) + height;
}

void DeviceContext::fillRect(const Rect &rect, const Brush &brush)
{
    // Right and bottom are exclusive, so a rectangle with no width or height fills nothing.
    if (!m_target || !brush || brush->style == BS_NULL || rect.width() <= 0 || rect.height() <= 0)
        return;
    fillDevice(deviceArea(rect.left, rect.top, rect.right, rect.bottom),
               toQColor(brush->color).rgb());
}

void DeviceContext::fillRect(const Rect &rect, ColorRef color)
{
    // The temporary brush is not counted as a creation.
    fillRect(rect, std::make_shared<const LogBrush>(LogBrush{BS_SOLID, color}));
}

void DeviceContext::plot(int x, int y, ColorRef color)
{
    // Points outside the logical picture are ignored.
    if (!m_target || x < 0 || y < 0 || x >= m_x.logical || y >= m_y.logical)
        return;
    fillDevice(deviceArea(x, y, x + 1, y + 1), qRgb(redOf(color), greenOf(color), blueOf(color)));
}

void DeviceContext::drawSegment(QPoint from, QPoint to)
{
    if (!m_target || !m_pen || m_pen->style == PS_NULL)
        return;
    // Thin solid lines are set pixel by pixel. Every other pen is drawn by QPainter directly on
    // the target, not on the device view.
    if (m_pen->width <= 1 && (m_pen->style == PS_SOLID || m_pen->style == PS_INSIDEFRAME)) {
        if (drawStraightSegment(from, to))
            return;
        // Bresenham, leaving out the end point as GDI does.
        int x = from.x(), y = from.y();
        const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
        const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
        // (0,0) to (3,1) plots (0,0), (1,0) and (2,1); the loop stops on reaching the end point
        // without plotting it.
        int err = dx + dy;
        while (x != to.x() || y != to.y()) {
            plot(x, y, m_pen->color);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
        return;
    }
    QPainter p(m_target);
    QPen pen(toQColor(m_pen->color));
    pen.setWidth(std::max(1, m_pen->width));
    pen.setCapStyle(m_pen->width > 1 ? Qt::RoundCap : Qt::FlatCap);
    switch (m_pen->style) {
    case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    p.setPen(pen);
    p.drawLine(from, to);
}

// A level or upright segment of a thin solid pen: the cells the walk below
// would set, filled at once (gradients are drawn as hundreds of such lines).
// False where the walk must draw it.
bool DeviceContext::drawStraightSegment(QPoint from, QPoint to)
{
    // Diagonal segments return false to the caller. A zero-length segment draws nothing and counts
    // as done.
    if (from.x() != to.x() && from.y() != to.y())
        return false;
    if (from == to)
        return true;
    const ColorRef color = m_pen->color;
    const QRgb pixel = qRgb(redOf(color), greenOf(color), blueOf(color));
    const bool level = from.y() == to.y();
    const int a = level ? from.x() : from.y();
    const int b = level ? to.x() : to.y();
    const int across = level ? from.y() : from.x();
    const Axis &along = level ? m_x : m_y;
    const Axis &side = level ? m_y : m_x;
    // A line lying wholly outside the picture across its direction is done with nothing drawn.
    if (across < 0 || across >= side.logical)
        return true;
    // From a towards b, b itself left out.
    const int first = std::max(a < b ? a : b + 1, 0);
    const int last = std::min(a < b ? b - 1 : a, along.logical - 1);
    if (first > last)
        return true;
    fillDevice(level ? deviceArea(first, across, last + 1, across + 1)
                     : deviceArea(across, first, across + 1, last + 1),
               pixel);
    return true;
}

void DeviceContext::polyline(const QList<QPoint> &points)
{
    // Each segment leaves out its end, which is the next segment's start, so the very last point
    // of the polyline is never drawn.
    for (qsizetype i = 1; i < points.size(); ++i)
        drawSegment(points[i - 1], points[i]);
}

QPoint DeviceContext::moveTo(int x, int y)
{
    const QPoint old = m_position;
    m_position = QPoint(x, y);
    return old;
}

void DeviceContext::lineTo(int x, int y)
{
    drawSegment(m_position, QPoint(x, y));
    // The position moves even when nothing is drawn.
    m_position = QPoint(x, y);
}

void DeviceContext::rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Corners are normalised first, so either corner order gives the same rectangle.
    const bool outline = m_pen && m_pen->style != PS_NULL;
    if (!outline) {
        // Without a pen GDI fills one pixel less on the right and bottom.
        fillRect(Rect{left, top, right - 1, bottom - 1}, m_brush);
        return;
    }
    const int w = std::max(1, m_pen->width);
    // The interior is inset by the pen width, then w nested frames are plotted.
    // rectangle(0,0,10,6) with width 1 fills x 1..8 and y 1..4, and outlines at x 0 and 9 and at y
    // 0 and 5.
    fillRect(Rect{left + w, top + w, right - w, bottom - w}, m_brush);
    for (int k = 0; k < w; ++k) {
        const int l = left + k, t = top + k, r = right - 1 - k, b = bottom - 1 - k;
        // The frames stop once opposite sides would cross.
        if (l > r || t > b)
            break;
        for (int x = l; x <= r; ++x) {
            plot(x, t, m_pen->color);
            plot(x, b, m_pen->color);
        }
        for (int y = t; y <= b; ++y) {
            plot(l, y, m_pen->color);
            plot(r, y, m_pen->color);
        }
    }
}

ColorRef DeviceContext::getPixel(int x, int y) const
{
    if (!m_target || x < 0 || y < 0 || x >= m_x.logical || y >= m_y.logical)
        return ClrInvalid;
    // Only the first device pixel of the logical pixel is read.
    const QPoint at(m_x.map(x), m_y.map(y));
    if (!m_target->rect().contains(at))
        return ClrInvalid;
    return fromQRgb(m_target->pixel(at));
}

ColorRef DeviceContext::setPixel(int x, int y, ColorRef color)
{
    if (!m_target || x < 0 || y < 0 || x >= m_x.logical || y >= m_y.logical)
        return ClrInvalid;
    plot(x, y, color);
    // The masked colour that was asked for is returned, not a read-back of the pixel.
    return color & 0xFFFFFFu;
}

namespace {

// The source region, given in the picture's logical pixels, in its own pixels.
QRect sourcePixels(const QImage &source, int sx, int sy, int sw, int sh)
{
    const qreal ratio = source.devicePixelRatio();
    // The whole picture maps to all of its pixels, so rounding cannot lose an edge row. Otherwise
    // each edge is rounded: with ratio 1.5, x 1 and width 2 give pixels 2..4.
    if (ratio == 1)
        return QRect(sx, sy, sw, sh);
    // The whole picture, whichever way its rows fall.
    if (QRect(sx, sy, sw, sh) == QRect(QPoint(), pictureSize(source)))
        return source.rect();
    const int l = qRound(sx * ratio), t = qRound(sy * ratio);
    return QRect(l, t, qRound((sx + sw) * ratio) - l, qRound((sy + sh) * ratio) - t);
}

} // namespace

void DeviceContext::stretchBlt(int x, int y, int width, int height, const QImage &source, int sx,
                               int sy, int sw, int sh)
{
    if (!m_target || source.isNull() || width <= 0 || height <= 0)
        return;
    QImage view = deviceView();
    QPainter p(&view);
    // Nearest-pixel scaling keeps hard edges, with no blending.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(deviceArea(x, y, x + width, y + height), source,
                sourcePixels(source, sx, sy, sw, sh));
}

void DeviceContext::transparentBlt(int x, int y, int width, int height, const QImage &source,
                                   int sx, int sy, int sw, int sh, ColorRef transparent)
{
    if (!m_target || source.isNull() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return;
    const QRect area = deviceArea(x, y, x + width, y + height);
    if (area.isEmpty())
        return;
    QImage part =
        source.copy(sourcePixels(source, sx, sy, sw, sh)).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(redOf(transparent), greenOf(transparent), blueOf(transparent)) & 0xFFFFFF;
    if (part.size() != area.size()) {
        // On the control's own pixels and by whole multiples the pixels are
        // copied, as StretchBlt does; between them the picture is resampled,
        // its transparent colour made clear first so that it does not bleed
        // into the edges.
        const bool whole = m_target->devicePixelRatio() == 1 ||
                           (area.width() % part.width() == 0 && area.height() % part.height() == 0);
        if (whole) {
            part = part.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        } else {
            for (int j = 0; j < part.height(); ++j) {
                QRgb *line = reinterpret_cast<QRgb *>(part.scanLine(j));
                // Transparent pixels are cleared to zero alpha so that their colour drops out of
                // the averaging.
                for (int i = 0; i < part.width(); ++i)
                    if ((line[i] & 0xFFFFFF) == key)
                        line[i] = 0;
            }
            // Scaling premultiplied keeps the cleared pixels from darkening the edges they blend
            // into.
            part = part.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                       .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32);
        }
    }
    for (int j = 0; j < part.height(); ++j) {
        const int dy = area.top() + j;
        if (dy < 0 || dy >= m_target->height())
            continue;
        for (int i = 0; i < part.width(); ++i) {
            const int dx = area.left() + i;
            const QRgb s = part.pixel(i, j);
            const int a = qAlpha(s);
            // Fully clear pixels, pixels still in the key colour, and pixels outside the target
            // are skipped.
            if (a == 0 || (s & 0xFFFFFF) == key || dx < 0 || dx >= m_target->width())
                continue;
            if (a == 255) {
                m_target->setPixel(dx, dy, s);
                continue;
            }
            const QRgb d = m_target->pixel(dx, dy);
            // Rounded blend by alpha: with a = 128, source 255 over 0 gives 128.
            auto mix = [a](int src, int dst) { return (src * a + dst * (255 - a) + 127) / 255; };
            m_target->setPixel(
                dx, dy,
                qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d))));
        }
    }
}

} // namespace Draw
