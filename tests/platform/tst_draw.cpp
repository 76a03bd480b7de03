/*
 * Qt Test cases for the drawing layer, which draws on a QImage through a DeviceContext with a
 * pixel-level API. They cover integer rounding and scaling, system colours from the application
 * palette, lines, rectangles, fills, text measuring and alignment, copies with a key colour,
 * device pixel ratios, font fallback and an image list keyed by name. The Canvas helper owns a
 * white image and a context that draws on it at 96 dpi, and most checks count or locate pixels
 * afterwards through the context's getPixel. ColorRef keeps red in the low byte, which the copy
 * tests confirm by matching Red against qRgb(255, 0, 0).
 */
#include "platform/draw/DeviceContext.h"
#include "platform/draw/ImageList.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Draw;

namespace {

constexpr ColorRef White = 0xFFFFFF;
constexpr ColorRef Red = 0x0000FF;
constexpr ColorRef Blue = 0xFF0000;

// A white canvas with its context.
struct Canvas
{
    // image is declared before dc, so it is built first and dc gets a valid target; filling it
    // white means every non-white pixel was drawn by the test.
    explicit Canvas(int w = 40, int h = 30, QImage::Format format = QImage::Format_RGB32)
        : image(w, h, format), dc(&image, 96, 96)
    {
        image.fill(Qt::white);
    }
    // Counts the pixels equal to c; an untouched default canvas has 40 × 30 = 1200 White pixels.
    int count(ColorRef c) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += dc.getPixel(x, y) == c ? 1 : 0;
        return n;
    }
    // Bounding box of the non-white pixels.
    QRect inked() const
    {
        // Unites a 1 × 1 rectangle for each non-white pixel, and stays a null QRect when nothing
        // was drawn.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (dc.getPixel(x, y) != White)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    QImage image;
    DeviceContext dc;
};

} // namespace

class TestDraw : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rounding_data();
    void rounding();
    void mulDivRounds_data();
    void mulDivRounds();
    void systemColours_data();
    void systemColours();
    void linesLeaveOutEndPixel_data();
    void linesLeaveOutEndPixel();
    void rectangleCoversToRightMinusOne();
    void fillRectAndPixels();
    void drawTextMeasures_data();
    void drawTextMeasures();
    void drawTextAligns_data();
    void drawTextAligns();
    void drawTextPrefix();
    void transparentBltSkipsKeyColour();
    void cellsAtRatio_data();
    void cellsAtRatio();
    void picturesAtRatio();
    void fontsFallBack();
    void imageListKeys();
};

void TestDraw::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Halves go to the even neighbour and other values to the nearest integer, so -0.5 becomes 0,
    // not -1.
    QTest::newRow("0.5 to even 0") << 0.5 << 0;
    QTest::newRow("1.5 to even 2") << 1.5 << 2;
    QTest::newRow("2.5 to even 2") << 2.5 << 2;
    QTest::newRow("-0.5 to 0") << -0.5 << 0;
    QTest::newRow("-1.5 to -2") << -1.5 << -2;
    QTest::newRow("2.4") << 2.4 << 2;
    QTest::newRow("2.6") << 2.6 << 3;
}

void TestDraw::rounding()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(roundPixel(value), expected);
}

void TestDraw::mulDivRounds_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("expected");
    // mulDiv(a, b, c) rounds a·b/c to the nearest integer: 8·96/72 = 10.67 gives 11 and 25·96/72 =
    // 33.33 gives 33. An exact half such as 1.5 goes away from zero to 2, and -1.5 to -2. A zero
    // divisor gives -1.
    QTest::newRow("8pt at 96 dpi") << 8 << 96 << 72 << 11;
    QTest::newRow("25pt at 96 dpi") << 25 << 96 << 72 << 33;
    QTest::newRow("half away from zero") << 3 << 1 << 2 << 2;
    QTest::newRow("negative half") << -3 << 1 << 2 << -2;
    QTest::newRow("divide by zero") << 1 << 1 << 0 << -1;
}

void TestDraw::mulDivRounds()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, expected);
    QCOMPARE(mulDiv(a, b, c), expected);
}

void TestDraw::systemColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("role");
    QTest::newRow("button face") << int(COLOR_BTNFACE) << int(QPalette::Button);
    QTest::newRow("button shadow") << int(COLOR_BTNSHADOW) << int(QPalette::Dark);
    QTest::newRow("window") << int(COLOR_WINDOW) << int(QPalette::Base);
    QTest::newRow("window text") << int(COLOR_WINDOWTEXT) << int(QPalette::WindowText);
    QTest::newRow("highlight") << int(COLOR_HIGHLIGHT) << int(QPalette::Highlight);
}

void TestDraw::systemColours()
{
    QFETCH(int, index);
    QFETCH(int, role);
    // Distinct colours per role so that a wrong mapping shows.
    QPalette pal;
    // Each role gets its own colour, e.g. role 0 is (10, 200, 0) and role 1 is (17, 195, 3), so a
    // wrong role mapping compares unequal.
    for (int r = 0; r < QPalette::NColorRoles; ++r)
        pal.setColor(QPalette::ColorRole(r), QColor(10 + r * 7, 200 - r * 5, 3 * r));
    // The application palette is swapped for this check and put back afterwards, so later cases
    // see the original colours.
    const QPalette saved = QGuiApplication::palette();
    QGuiApplication::setPalette(pal);
    const ColorRef expected = fromQColor(pal.color(QPalette::Active, QPalette::ColorRole(role)));
    QCOMPARE(sysColor(index), expected);
    // A value with the top bit set stands for the system colour whose index is in the low bits,
    // and resolves exactly as sysColor does.
    QCOMPARE(resolveColor(qint32(0x80000000u | unsigned(index))), expected);
    QGuiApplication::setPalette(saved);
    // A value without that bit comes back unchanged: 8611911 is 0x836847.
    QCOMPARE(resolveColor(8611911), ColorRef(0x836847));
}

void TestDraw::linesLeaveOutEndPixel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("pixels");
    // The end point is left out: 2 to 12 draws x = 2..11, ten pixels, and the 0 to 8 diagonal
    // draws eight.
    QTest::newRow("horizontal") << QPoint(2, 5) << QPoint(12, 5) << 10;
    QTest::newRow("vertical") << QPoint(3, 1) << QPoint(3, 21) << 20;
    QTest::newRow("leftwards") << QPoint(12, 5) << QPoint(2, 5) << 10;
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(8, 8) << 8;
    // A line of zero length draws nothing.
    QTest::newRow("single point") << QPoint(4, 4) << QPoint(4, 4) << 0;
    QTest::newRow("upwards") << QPoint(7, 20) << QPoint(7, 2) << 18;
    // Cut off by the canvas (40 x 30) on either side.
    QTest::newRow("horizontal, both ends out") << QPoint(-5, 3) << QPoint(60, 3) << 40;
    // From x = 50 to 30, the pixels inside the 40-wide canvas are x = 39 down to 31, nine of them,
    // because 30 is the end that is left out.
    QTest::newRow("leftwards from outside") << QPoint(50, 8) << QPoint(30, 8) << 9;
    QTest::newRow("vertical, both ends out") << QPoint(39, -4) << QPoint(39, 35) << 30;
    // Both ends lie above the canvas, so nothing shows.
    QTest::newRow("upwards into the canvas") << QPoint(0, -1) << QPoint(0, -10) << 0;
    // y = 30 is one past the last row.
    QTest::newRow("below the canvas") << QPoint(1, 30) << QPoint(20, 30) << 0;
}

void TestDraw::linesLeaveOutEndPixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, pixels);
    Canvas c;
    c.dc.selectPen(c.dc.createPen(PS_SOLID, 1, Red));
    c.dc.polyline({from, to});
    QCOMPARE(c.count(Red), pixels);
    // The start pixel is drawn and the end pixel stays white; each is checked only when that point
    // lies on the canvas.
    if (pixels > 0 && c.image.rect().contains(from))
        QCOMPARE(c.dc.getPixel(from.x(), from.y()), Red);
    if (pixels > 0 && c.image.rect().contains(to))
        QCOMPARE(c.dc.getPixel(to.x(), to.y()), White);
    // MoveTo/LineTo: the same pixels.
    Canvas m;
    m.dc.selectPen(m.dc.createPen(PS_SOLID, 1, Red));
    m.dc.moveTo(from.x(), from.y());
    m.dc.lineTo(to.x(), to.y());
    // moveTo and lineTo must give the same image and leave the current position at the end point,
    // the pixel that was not drawn.
    QCOMPARE(m.image, c.image);
    QCOMPARE(m.dc.currentPosition(), to);
    // An image of another format is drawn pixel by pixel: the same pixels.
    Canvas p(40, 30, QImage::Format_RGB888);
    p.dc.selectPen(p.dc.createPen(PS_SOLID, 1, Red));
    p.dc.polyline({from, to});
    QCOMPARE(p.image.convertToFormat(QImage::Format_RGB32), c.image);
}

void TestDraw::rectangleCoversToRightMinusOne()
{
    Canvas c;
    c.dc.selectPen(c.dc.createPen(PS_SOLID, 1, Red));
    c.dc.selectBrush(c.dc.createSolidBrush(Blue));
    // rectangle(2, 3, 12, 9) covers x 2..11 and y 3..8, so right and bottom are exclusive. The pen
    // draws the one-pixel border and the brush fills the 8 × 4 inside, x 3..10 and y 4..7.
    c.dc.rectangle(2, 3, 12, 9);
    QCOMPARE(c.inked(), QRect(QPoint(2, 3), QPoint(11, 8)));
    QCOMPARE(c.dc.getPixel(2, 3), Red);
    QCOMPARE(c.dc.getPixel(11, 8), Red);
    QCOMPARE(c.dc.getPixel(3, 4), Blue);
    QCOMPARE(c.dc.getPixel(10, 7), Blue);
    QCOMPARE(c.count(Blue), 8 * 4);

    // With a hollow brush only the outline.
    Canvas h;
    h.dc.selectPen(h.dc.createPen(PS_SOLID, 1, Red));
    h.dc.selectBrush(h.dc.nullBrush());
    // A 5 × 5 outline has 25 − 9 = 16 pixels, since the 3 × 3 inside stays unfilled.
    h.dc.rectangle(0, 0, 5, 5);
    QCOMPARE(h.count(Red), 16);
}

void TestDraw::fillRectAndPixels()
{
    Canvas c;
    // fillRect also excludes right and bottom: {1, 1, 4, 3} fills x 1..3 and y 1..2, six pixels.
    c.dc.fillRect(Rect{1, 1, 4, 3}, Blue);
    QCOMPARE(c.count(Blue), 3 * 2);
    QCOMPARE(c.inked(), QRect(1, 1, 3, 2));
    c.dc.fillRect(Rect{5, 5, 5, 9}, Blue); // empty
    // The count stays at six, so the zero-width rectangle filled nothing.
    QCOMPARE(c.count(Blue), 6);
    // setPixel returns the colour it set; getPixel answers ClrInvalid outside the 40-wide canvas,
    // at x = -1 and at x = 40.
    QCOMPARE(c.dc.setPixel(0, 0, Red), Red);
    QCOMPARE(c.dc.getPixel(0, 0), Red);
    QCOMPARE(c.dc.getPixel(-1, 0), ClrInvalid);
    QCOMPARE(c.dc.getPixel(40, 0), ClrInvalid);
}

void TestDraw::drawTextMeasures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<unsigned>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    // With DT_CALCRECT the text is only measured: the returned height is lines × lineHeight, and
    // the rectangle's bottom is set to it. A width of 1 lets no word fit, so without DT_WORDBREAK
    // the line count comes from CR LF alone, and a trailing CR LF adds no line.
    QTest::newRow("one line") << "Abc" << unsigned(DT_CALCRECT) << 1 << 1;
    QTest::newRow("CR LF starts a line") << "Abc\r\ndef" << unsigned(DT_CALCRECT) << 1 << 2;
    QTest::newRow("final CR LF adds none") << "Abc\r\n" << unsigned(DT_CALCRECT) << 1 << 1;
    QTest::newRow("single line folds")
        << "Abc\r\ndef" << unsigned(DT_CALCRECT | DT_SINGLELINE) << 1 << 1;
    // With DT_WORDBREAK, a width of 5 breaks at each space, giving three lines; without the flag
    // the text stays one line.
    QTest::newRow("word break") << "aaa bbb ccc" << unsigned(DT_CALCRECT | DT_WORDBREAK) << 5 << 3;
    QTest::newRow("no break without flag") << "aaa bbb ccc" << unsigned(DT_CALCRECT) << 5 << 1;
    // Empty text measures zero lines, height 0.
    QTest::newRow("empty") << "" << unsigned(DT_CALCRECT) << 10 << 0;
}

void TestDraw::drawTextMeasures()
{
    QFETCH(QString, text);
    QFETCH(unsigned, format);
    QFETCH(int, width);
    QFETCH(int, lines);
    Canvas c;
    // The bottom is 0 on entry because measuring writes it.
    Rect r{0, 0, width, 0};
    const int h = c.dc.drawText(text, r, format);
    QCOMPARE(h, lines * c.dc.lineHeight());
    QCOMPARE(r.bottom, h);
    QCOMPARE(c.count(White), 40 * 30); // measuring draws nothing
}

void TestDraw::drawTextAligns_data()
{
    QTest::addColumn<unsigned>("format");
    QTest::addColumn<QString>("where");
    QTest::newRow("left") << unsigned(DT_LEFT | DT_SINGLELINE) << "left";
    QTest::newRow("right") << unsigned(DT_RIGHT | DT_SINGLELINE) << "right";
    QTest::newRow("centre") << unsigned(DT_CENTER | DT_SINGLELINE) << "centre";
    QTest::newRow("centre middle") << unsigned(DT_CENTER | DT_VCENTER | DT_SINGLELINE) << "middle";
    QTest::newRow("bottom") << unsigned(DT_BOTTOM | DT_SINGLELINE) << "bottom";
}

void TestDraw::drawTextAligns()
{
    QFETCH(unsigned, format);
    QFETCH(QString, where);
    // Text is drawn in black, colour 0, into the rectangle x 10..109, y 5..54 on a 120 × 60
    // canvas, and all ink must stay inside it.
    Canvas c(120, 60);
    c.dc.setTextColor(0);
    Rect r{10, 5, 110, 55};
    c.dc.drawText(QStringLiteral("HHH"), r, format);
    const QRect ink = c.inked();
    QVERIFY(!ink.isEmpty());
    QVERIFY(QRect(10, 5, 100, 50).contains(ink));
    const int lh = c.dc.lineHeight();
    // Left and right alignment allow a small margin from the edges; centring must come within 2
    // pixels of x = 60, the middle of 10..110.
    if (where == QLatin1String("left"))
        QVERIFY(ink.left() <= 12);
    if (where == QLatin1String("right"))
        QVERIFY(ink.right() >= 106);
    if (where == QLatin1String("centre") || where == QLatin1String("middle"))
        QVERIFY(qAbs((ink.left() + ink.right()) / 2 - 60) <= 2);
    // Vertical centring keeps the ink within one line height around y = 30, bottom alignment
    // within the last line height, and every other case within the first.
    if (where == QLatin1String("middle"))
        QVERIFY(ink.top() > 5 + (50 - lh) / 2 - 1 && ink.bottom() < 5 + (50 + lh) / 2 + 1);
    else if (where == QLatin1String("bottom"))
        QVERIFY(ink.top() >= 55 - lh);
    else
        QVERIFY(ink.bottom() < 5 + lh);
}

void TestDraw::drawTextPrefix()
{
    // "&&" shows one ampersand: the same ink as the text drawn without prefixes.
    Canvas a(100, 20), b(100, 20);
    Rect ra{0, 0, 100, 20}, rb{0, 0, 100, 20};
    // Both canvases start white, so equal images mean equal ink.
    a.dc.drawText(QStringLiteral("a&&b"), ra, DT_SINGLELINE);
    b.dc.drawText(QStringLiteral("a&b"), rb, DT_SINGLELINE | DT_NOPREFIX);
    QCOMPARE(a.image, b.image);
    // A single "&" is not shown: narrower than the text with it.
    Rect m1{0, 0, 100, 0}, m2{0, 0, 100, 0};
    // The widths are compared by their right edges; canvas a is reused because measuring draws
    // nothing.
    a.dc.drawText(QStringLiteral("&ab"), m1, DT_CALCRECT | DT_SINGLELINE);
    a.dc.drawText(QStringLiteral("ab"), m2, DT_CALCRECT | DT_SINGLELINE);
    QCOMPARE(m1.right, m2.right);
}

void TestDraw::transparentBltSkipsKeyColour()
{
    // A 4 × 2 picture, all red except one blue pixel at (1, 0).
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    Canvas c(10, 10);
    // Copied to (2, 3) with red as the key colour, only the blue pixel lands, at (3, 3), and no
    // red reaches the canvas.
    c.dc.transparentBlt(2, 3, 4, 2, picture, 0, 0, 4, 2, Red);
    QCOMPARE(c.count(Blue), 1);
    QCOMPARE(c.dc.getPixel(3, 3), Blue);
    QCOMPARE(c.count(Red), 0);
    // Opaque copy, stretched to twice the size.
    Canvas s(10, 10);
    // Doubled in both directions to 8 × 4, 32 pixels: the one blue source pixel becomes a 2 × 2
    // block, 4 blue and 28 red.
    s.dc.stretchBlt(0, 0, 8, 4, picture, 0, 0, 4, 2);
    QCOMPARE(s.count(Red), 28);
    QCOMPARE(s.count(Blue), 4);
}

void TestDraw::cellsAtRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("logical");
    QTest::addColumn<int>("device");
    // device is the image size in device pixels for that logical size; e.g. 23 × 1.25 = 28.75
    // gives 29. At 1.5, both neighbours of 23 × 1.5 = 34.5 are tried, 35 and 34.
    QTest::newRow("1") << qreal(1) << 23 << 23;
    QTest::newRow("1.25") << qreal(1.25) << 23 << 29;
    QTest::newRow("1.5, rounded up") << qreal(1.5) << 23 << 35;
    QTest::newRow("1.5, rounded down") << qreal(1.5) << 23 << 34;
    QTest::newRow("1.5, even") << qreal(1.5) << 20 << 30;
    QTest::newRow("2") << qreal(2) << 23 << 46;
    QTest::newRow("3") << qreal(3) << 7 << 21;
}

// On an image of device pixels each logical column covers whole device
// columns, in order, none left out: the outermost one line of floor(ratio)
// of them, the others shared evenly; a one-pixel line covers its column.
void TestDraw::cellsAtRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(int, logical);
    QFETCH(int, device);
    QImage image(device, device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    DeviceContext dc(&image, 96, 96); // logical size: the device size over the ratio
    // Column x gets red component x, so the red of any device pixel tells which logical column
    // painted it.
    auto colour = [](int x) { return rgb(x, 100, 200 - x); };
    for (int x = 0; x < logical; ++x)
        dc.fillRect(Rect{x, 0, x + 1, logical}, colour(x));
    QList<int> widths(logical, 0);
    int last = 0;
    // Walks one device row, counting how many device columns each logical column covered and
    // checking that they come in increasing order.
    for (int d = 0; d < device; ++d) {
        const ColorRef c = fromQRgb(image.pixel(d, device / 2));
        const int x = redOf(c);
        QCOMPARE(c, colour(x));
        QVERIFY(x >= last); // in order
        last = x;
        ++widths[x];
    }
    // The first and last logical columns cover floor(ratio) device columns, at least 1. At 1.25,
    // 23 logical columns over 29 device columns leave 27 for the 21 inner ones, so six of them get
    // 2 and fifteen get 1.
    const int line = std::max(1, int(std::floor(ratio)));
    QCOMPARE(widths.first(), line);
    QCOMPARE(widths.last(), line);
    const auto [narrow, wide] = std::minmax_element(widths.begin() + 1, widths.end() - 1);
    QVERIFY(*narrow >= 1 && *wide - *narrow <= 1);
    // getPixel takes logical coordinates and reads back each column's own colour.
    for (int x = 0; x < logical; ++x)
        QCOMPARE(dc.getPixel(x, x), colour(x));

    // The copy keeps the size and the ratio; setTarget points the same context at it.
    QImage lines = image;
    lines.fill(Qt::white);
    dc.setTarget(&lines);
    dc.selectPen(dc.createPen(PS_SOLID, 1, colour(7)));
    dc.polyline({QPoint(logical / 2, 0), QPoint(logical / 2, logical)});
    // In device row 0, exactly the device columns that logical column logical / 2 filled above
    // must be inked by the line.
    for (int d = 0; d < device; ++d)
        QCOMPARE(lines.pixel(d, 0) != qRgb(255, 255, 255),
                 redOf(fromQRgb(image.pixel(d, 0))) == logical / 2);
}

// A picture made at the image's ratio is copied pixel for pixel; one of the
// control's own pixels is resampled to its cells, its transparent colour
// left out and not bled into the edges.
void TestDraw::picturesAtRatio()
{
    // An 8 × 6 picture with a distinct colour in every pixel, at ratio 2, so its logical size is 4
    // × 3.
    QImage picture(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, qRgb(10 * x, 20 * y, 200));
    picture.setDevicePixelRatio(2);
    QImage image(40, 40, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    DeviceContext dc(&image, 96, 96);
    // Logical (3, 5) at ratio 2 is device (6, 10). The picture's 8 × 6 device pixels land there
    // unchanged, and device columns 5 and 14, just outside, stay white.
    dc.stretchBlt(3, 5, 4, 3, picture, 0, 0, 4, 3);
    QCOMPARE(image.copy(6, 10, 8, 6), picture.copy(0, 0, 8, 6));
    QCOMPARE(image.pixel(5, 10), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(14, 10), qRgb(255, 255, 255));

    // A 4 × 4 red icon with a 2 × 2 blue centre, at ratio 1.
    QImage icon(4, 4, QImage::Format_RGB32);
    icon.fill(QColor(255, 0, 0)); // the transparent colour
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x)
            icon.setPixel(x, y, qRgb(0, 0, 255));
    QImage scaled(30, 30, QImage::Format_RGB32);
    scaled.setDevicePixelRatio(1.5);
    scaled.fill(Qt::white);
    DeviceContext sdc(&scaled, 96, 96);
    // Drawn at logical (4, 4), size 4 × 4, on a 1.5 ratio image, it covers device 6..11 in each
    // direction.
    sdc.transparentBlt(4, 4, 4, 4, icon, 0, 0, 4, 4, Red);
    int blue = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const QRgb p = scaled.pixel(x, y);
            // Red above green would mean the red key colour bled into that pixel; white and blue
            // both have red no higher than green.
            QVERIFY2(qRed(p) <= qGreen(p), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            blue += p == qRgb(0, 0, 255) ? 1 : 0;
            if (p != qRgb(255, 255, 255))
                QVERIFY(QRect(6, 6, 6, 6).contains(x, y)); // logical 4..8 at 1.5
        }
    // At least one pixel stays pure blue after resampling.
    QVERIFY(blue >= 1);
}

void TestDraw::fontsFallBack()
{
    QCOMPARE(DeviceContext::resolveFamily(QStringLiteral("Trebuchet MS")),
             QStringLiteral("DejaVu Sans"));
    QCOMPARE(DeviceContext::resolveFamily(QStringLiteral("DejaVu Serif")),
             QStringLiteral("DejaVu Serif"));
    Canvas c;
    LogFont lf;
    lf.faceName = QStringLiteral("Tahoma");
    // A negative height is taken as the pixel size, so -20 gives 20, and weight 700 is taken as
    // bold.
    lf.height = -20;
    lf.weight = 700;
    c.dc.selectFont(c.dc.createFontIndirect(lf));
    QCOMPARE(c.dc.qfont().pixelSize(), 20);
    QCOMPARE(c.dc.qfont().weight(), QFont::Bold);
    // currentFont() gives back the requested face name, whatever family qfont() uses.
    QCOMPARE(c.dc.currentFont()->faceName, QStringLiteral("Tahoma"));
    // LOGPIXELSY reports the 96 dpi the canvas was made with.
    QCOMPARE(c.dc.deviceCaps(LOGPIXELSY), 96);
}

void TestDraw::imageListKeys()
{
    ImageList list;
    QImage a(2, 2, QImage::Format_RGB32), b(3, 3, QImage::Format_RGB32);
    // Keys are compared without letter case, so "NEW" is refused as a duplicate of "new", and
    // "New" finds the first picture.
    QVERIFY(list.add(a, QStringLiteral("new")));
    QVERIFY(!list.add(b, QStringLiteral("NEW")));
    // A picture without a key is still added.
    QVERIFY(list.add(b));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.picture(QStringLiteral("New")).size(), QSize(2, 2));
    // Numeric lookup starts at 1: index 2 is the second picture, and 3, past the count, gives a
    // null image.
    QCOMPARE(list.picture(2).size(), QSize(3, 3));
    QVERIFY(list.picture(QStringLiteral("x")).isNull());
    QVERIFY(list.picture(3).isNull());
}

// QTEST_MAIN creates an application object here, which the palette changes in systemColours need.
QTEST_MAIN(TestDraw)
#include "tst_draw.moc"
