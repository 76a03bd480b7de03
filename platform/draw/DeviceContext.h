#pragma once

#include "platform/draw/Gdi.h"
#include "platform/draw/LogObjects.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace Draw {

// A device context over a QImage, standing in for a GDI DC.
//
// The context keeps what GDI keeps: the selected pen, brush and font, the text
// colour (apart from the pen), the current position for MoveTo/LineTo, and the
// logical resolution. It does not own the image; the image must outlive every
// drawing call (a control keeps its backing image and its context together).
// Text is always drawn with a transparent background. Drawing with no image
// set does nothing; nothing here fails or throws. Each call paints the image
// itself, so no other QPainter may be active on it meanwhile.
//
// Coordinates are integers in the control's own (logical) pixels: callers
// holding single-precision pixels round with roundPixel() at each call, as
// with GDI. The image may hold more device pixels than that (a screen scaled
// by 1.25, 1.5 or 2; its devicePixelRatio says by how much): text is then
// drawn at the device resolution, as sharp as Qt's own, and each logical
// pixel of a fill, line or SetPixel covers the device pixels of its cell.
// The outermost logical pixels of the area, where a control's outline lies,
// are one line of floor(ratio) device pixels (one at 1.25 and 1.5, as the
// frames around the control are drawn), the others share what is left
// evenly; so a control's edges are alike on all four sides at every ratio.
class DeviceContext
{
public:
    // dpi 0 = the screen's logical resolution.
    explicit DeviceContext(QImage *target = nullptr, int dpiX = 0, int dpiY = 0);

    // The image covers logicalSize pixels of the control; an empty size
    // takes the image's pixels over its devicePixelRatio, rounded. Call
    // again when the image is made anew.
    void setTarget(QImage *target, QSize logicalSize = QSize());
    QImage *target() const { return m_target; }

    // GetDeviceCaps(LOGPIXELSX / LOGPIXELSY).
    int deviceCaps(int index) const;
    int logPixelsX() const { return m_dpiX; }
    int logPixelsY() const { return m_dpiY; }

    // Object creation (CreatePen, CreateSolidBrush, CreateFontIndirect);
    // counted so that tests can see how many objects a pass made.
    Pen createPen(int style, int width, ColorRef color);
    Brush createSolidBrush(ColorRef color);
    Brush nullBrush() const;
    Font createFontIndirect(const LogFont &font);
    int createdPens() const { return m_createdPens; }
    int createdBrushes() const { return m_createdBrushes; }
    int createdFonts() const { return m_createdFonts; }

    // SelectObject: each returns the object it replaced. A null handle is
    // ignored (the current object stays, and is returned).
    Pen selectPen(const Pen &pen);
    Brush selectBrush(const Brush &brush);
    Font selectFont(const Font &font);
    // GetCurrentObject + GetObject.
    const Pen &currentPen() const { return m_pen; }
    const Brush &currentBrush() const { return m_brush; }
    const Font &currentFont() const { return m_font; }

    // The Qt font that stands for the selected LOGFONT. Faces that are not
    // installed (Tahoma, Trebuchet MS, MS Sans Serif) fall back to DejaVu Sans.
    QFont qfont() const { return m_qfont; }
    static QFont toQFont(const LogFont &font, int dpiY);
    static QString resolveFamily(const QString &faceName);

    ColorRef textColor() const { return m_textColor; }
    // SetTextColor: returns the previous colour; counted.
    ColorRef setTextColor(ColorRef color);
    int textColorChanges() const { return m_textColorChanges; }

    // DrawText. rect is in/out: DT_CALCRECT only measures and sets
    // rect.right/bottom. Returns the height of the text (with DT_VCENTER or
    // DT_BOTTOM, the offset of its bottom from rect.top). "&" marks an access
    // key (underlined) and "&&" shows "&" unless DT_NOPREFIX.
    int drawText(const QString &text, Rect &rect, unsigned format);
    // GetTextExtentPoint32 of one line (no prefix processing).
    QSize textExtent(const QString &text) const;
    // Height of one text line of the selected font (tmHeight).
    int lineHeight() const;

    // FillRect: left..right-1, top..bottom-1 with the brush.
    void fillRect(const Rect &rect, const Brush &brush);
    void fillRect(const Rect &rect, ColorRef color);

    // Lines with the selected pen; the end point of each segment is not drawn.
    void polyline(const QList<QPoint> &points);
    QPoint moveTo(int x, int y); // returns the previous position
    void lineTo(int x, int y);
    QPoint currentPosition() const { return m_position; }

    // Rectangle(l, t, r, b): outline with the pen, inside with the brush,
    // covering l..r-1, t..b-1.
    void rectangle(int left, int top, int right, int bottom);

    // GetPixel / SetPixel of a logical pixel (GetPixel reads the first
    // device pixel of its cell); ClrInvalid outside the image.
    ColorRef getPixel(int x, int y) const;
    ColorRef setPixel(int x, int y, ColorRef color);

    // StretchBlt (SRCCOPY) and TransparentBlt of a source picture region.
    // The source's own devicePixelRatio says its logical size: a picture
    // drawn at the image's ratio is copied pixel for pixel, and so is a whole
    // picture made for the device pixels its area covers here.
    void stretchBlt(int x, int y, int width, int height, const QImage &source, int sx, int sy,
                    int sw, int sh);
    void transparentBlt(int x, int y, int width, int height, const QImage &source, int sx, int sy,
                        int sw, int sh, ColorRef transparent);

    // Device pixels of the logical area left..right-1, top..bottom-1: where
    // a picture made for this image falls.
    QRect deviceArea(int left, int top, int right, int bottom) const;

private:
    // How the logical pixels of one side of the area fall on device pixels.
    struct Axis
    {
        int logical = 0;
        int device = 0;
        int line = 1; // device pixels of the outermost logical pixels
        int map(int v) const;
    };

    void plot(int x, int y, ColorRef color);
    void drawSegment(QPoint from, QPoint to);
    bool drawStraightSegment(QPoint from, QPoint to);
    void fillDevice(const QRect &area, QRgb pixel);
    // The image without its ratio: one unit is one device pixel.
    QImage deviceView() const;

    QImage *m_target = nullptr;
    Axis m_x;
    Axis m_y;
    int m_dpiX = 96;
    int m_dpiY = 96;
    Pen m_pen;
    Brush m_brush;
    Font m_font;
    QFont m_qfont;
    ColorRef m_textColor = 0;
    QPoint m_position;
    int m_createdPens = 0;
    int m_createdBrushes = 0;
    int m_createdFonts = 0;
    int m_textColorChanges = 0;
};

// A picture's size in logical pixels: its pixels over its devicePixelRatio,
// rounded (a picture made at a ratio has round(size * ratio) pixels).
QSize pictureSize(const QImage &picture);

} // namespace Draw
