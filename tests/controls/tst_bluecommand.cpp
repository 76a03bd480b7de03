/*
 * Tests BlueCommand, the painted button, from its pure layout helpers up to a shown widget. The
 * static helpers captionBox and isInside are checked with numbers. The BlueCommand_Draw face
 * functions are checked by drawing into a filled image and reading single pixels or counting what
 * changed. Live buttons sit in a Host window that records their signals as text, so each test
 * compares the order of MouseDown, MouseUp, Click, MouseOver and MouseOut as well as the look. The
 * remaining tests cover keys, the window's palette and size rule, and PropertyBag round trips.
 */
#include "controls/BlueCommand.h"
#include "controls/BlueCommand_Draw.h"
#include "controls/DCStyles.h"
#include "controls/PropertyBag.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

using Draw::ColorRef;

// Lets QTest data columns and QFETCH carry a BlueCommand::Look, as mouseEvents_data does.
Q_DECLARE_METATYPE(BlueCommand::Look)

namespace {

// Every test image is filled with this before a face is drawn, so a pixel still holding it was not
// painted.
constexpr ColorRef Unpainted = 0x123456;

// A host window with one button, shown.
struct Host
{
    // The window is shown and exposed before any signal is connected, so only events the test
    // itself sends are recorded.
    explicit Host(const QString &caption = QStringLiteral("OK"))
    {
        button = new BlueCommand(&window);
        button->setCaption(caption);
        button->setGeometry(10, 10, 100, 23);
        window.resize(200, 100);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("host not exposed");
        // Each signal is logged with its first argument, the button number, giving texts like
        // "MouseDown 1" for the left button and "MouseDown 2" for the right one.
        QObject::connect(button, &BlueCommand::MouseDown, [this](int b, int, float, float) {
            events << QStringLiteral("MouseDown %1").arg(b);
        });
        QObject::connect(button, &BlueCommand::MouseUp, [this](int b, int, float, float) {
            events << QStringLiteral("MouseUp %1").arg(b);
        });
        QObject::connect(button, &BlueCommand::Click,
                         [this] { events << QStringLiteral("Click"); });
        QObject::connect(button, &BlueCommand::MouseOver,
                         [this] { events << QStringLiteral("MouseOver"); });
        QObject::connect(button, &BlueCommand::MouseOut,
                         [this] { events << QStringLiteral("MouseOut"); });
    }
    // A move with no button held, sent straight to the button; pos is in the button's own
    // coordinates.
    void move(QPointF pos)
    {
        QMouseEvent e(QEvent::MouseMove, pos, button->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    }
    // Stands in for the pointer leaving the widget, which a plain move outside may not report.
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }
    QWidget window;
    BlueCommand *button = nullptr;
    QStringList events;
};

// Bounding box of the caption: where the face with the caption differs
// from the same face without one.
QRect captionInk(const QImage &with, const QImage &without)
{
    // Starts empty and grows by one-pixel rectangles, so identical images give an empty box.
    QRect box;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// How much of the ink each device pixel of the box holds (0 to 1), read from
// a picture with ink and the same picture without it; ink is black.
QList<float> coverage(const QImage &with, const QImage &without, const QRect &box)
{
    QList<float> cover;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const int paper = qGray(without.pixel(x, y));
            // The share of the paper's grey that the ink took away: paper grey 200 under ink grey
            // 50 gives (200 - 50) / 200 = 0.75. Black paper counts as no ink, so there is no
            // division by zero.
            cover << (paper == 0 ? 0.0f : float(paper - qGray(with.pixel(x, y))) / float(paper));
        }
    return cover;
}

using FaceFn = void (*)(Draw::DeviceContext *, float);

// Maps a data-row name to a face function; any other name, "normal" included, gives
// DrawFaceNormal.
FaceFn face(const QString &name)
{
    if (name == QLatin1String("default"))
        return BlueCommand_Draw::DrawFaceDefault;
    if (name == QLatin1String("hover"))
        return BlueCommand_Draw::DrawFaceHover;
    if (name == QLatin1String("pressed"))
        return BlueCommand_Draw::DrawFacePressed;
    return BlueCommand_Draw::DrawFaceNormal;
}

} // namespace

// Test slots run in the order declared; most build their own widgets, and disabledCaptionColour
// alone touches the application palette.
class TestBlueCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void captionBox_data();
    void captionBox();
    void insideTest_data();
    void insideTest();
    void facePixels_data();
    void facePixels();
    void faceCoverage_data();
    void faceCoverage();
    void normalAfterDefaultKeepsCorner();
    void mouseEvents_data();
    void mouseEvents();
    void pressedCaptionShifts();
    void captionAtScreenRatio();
    void hover();
    void disabledCaptionColour();
    void sizeRule_data();
    void sizeRule();
    void defaultAndCancelKeys();
    void accessKey();
    void captionKeptAsSet();
    void propertyBag();
    void persistence();
};

void TestBlueCommand::captionBox_data()
{
    QTest::addColumn<float>("w");
    QTest::addColumn<float>("h");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QRectF>("box");
    // The expected boxes keep 4 pixels each side (w - 8) and centre h in 23: (23 - 13) / 2 = 5.
    // Pressed moves the box one pixel right and down, and a 26-high caption gives (23 - 26) / 2 =
    // -1.5.
    QTest::newRow("normal") << 100.0f << 13.0f << false << QRectF(4, 5, 92, 13);
    QTest::newRow("pressed") << 100.0f << 13.0f << true << QRectF(5, 6, 92, 13);
    QTest::newRow("two lines") << 20.0f << 26.0f << false << QRectF(4, -1.5, 12, 26);
}

void TestBlueCommand::captionBox()
{
    QFETCH(float, w);
    QFETCH(float, h);
    QFETCH(bool, pressed);
    QFETCH(QRectF, box);
    QCOMPARE(BlueCommand::captionBox(w, 23, h, pressed), box);
}

void TestBlueCommand::insideTest_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<bool>("inside");
    // For a 100 by 23 button the inside runs from column 1 to 99 and row 1 to 22: column 0 and row
    // 0 are out, as are x = 100 and y = 23.
    QTest::newRow("leftmost column") << QPointF(0, 10) << false;
    QTest::newRow("top row") << QPointF(10, 0) << false;
    QTest::newRow("second column") << QPointF(1, 10) << true;
    QTest::newRow("last column") << QPointF(99, 10) << true;
    QTest::newRow("right edge") << QPointF(100, 10) << false;
    QTest::newRow("bottom edge") << QPointF(10, 23) << false;
    QTest::newRow("lowest row") << QPointF(10, 22) << true;
}

void TestBlueCommand::insideTest()
{
    QFETCH(QPointF, pos);
    QFETCH(bool, inside);
    QCOMPARE(BlueCommand::isInside(pos, 100, 23), inside);
}

void TestBlueCommand::facePixels_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<uint>("colour");
    // A 20-pixel face: caps at 0-2 and 17-19, body 3-16.
    QTest::newRow("normal corner unpainted") << "normal" << 0 << 0 << uint(Unpainted);
    QTest::newRow("normal top right unpainted") << "normal" << 19 << 0 << uint(Unpainted);
    QTest::newRow("normal bottom left unpainted") << "normal" << 0 << 22 << uint(Unpainted);
    QTest::newRow("normal bottom right unpainted") << "normal" << 19 << 22 << uint(Unpainted);
    QTest::newRow("normal left corner") << "normal" << 1 << 0 << 0xD66352u;
    QTest::newRow("normal side border") << "normal" << 0 << 10 << 0x5A2118u;
    QTest::newRow("normal body top") << "normal" << 10 << 0 << 0x312521u;
    QTest::newRow("normal body bottom") << "normal" << 16 << 22 << 0x5A221Du;
    QTest::newRow("normal cap over body") << "normal" << 17 << 0 << 0x732918u;
    QTest::newRow("normal inner left") << "normal" << 1 << 7 << 0xFFF7EFu;
    QTest::newRow("normal inner left 2") << "normal" << 2 << 7 << 0xFFEFEFu;
    QTest::newRow("normal inner right") << "normal" << 18 << 19 << 0xEFC6BDu;
    QTest::newRow("normal highlight") << "normal" << 2 << 2 << 0xFFFFFFu;
    QTest::newRow("nothing right of W-1") << "normal" << 20 << 10 << uint(Unpainted);
    QTest::newRow("hover grey corner") << "hover" << 19 << 0 << 0xC0C0C0u;
    QTest::newRow("hover rim row 2") << "hover" << 2 << 2 << 0x84D6FFu;
    QTest::newRow("hover rim row 10") << "hover" << 1 << 10 << 0x6BCEFFu;
    QTest::newRow("hover rim row 20") << "hover" << 17 << 20 << 0x31B5FFu;
    QTest::newRow("hover border as normal") << "hover" << 0 << 10 << 0x5A2118u;
    QTest::newRow("hover body rim") << "hover" << 8 << 21 << 0x0B9AD8u;
    QTest::newRow("default side border") << "default" << 19 << 10 << 0x5A3718u;
    QTest::newRow("default corner") << "default" << 19 << 0 << 0xC0C0C0u;
    QTest::newRow("default rim") << "default" << 18 << 16 << 0xDAA270u;
    QTest::newRow("default bottom corner") << "default" << 18 << 22 << 0xCE8442u;
    QTest::newRow("pressed low highlight") << "pressed" << 17 << 20 << 0xFFFFFFu;
    QTest::newRow("pressed left cap as normal") << "pressed" << 2 << 2 << 0xFFFFFFu;
    QTest::newRow("pressed right inner") << "pressed" << 18 << 18 << 0xF7E7E7u;
    QTest::newRow("pressed body") << "pressed" << 5 << 1 << 0xD9A9A3u;
    QTest::newRow("pressed bottom right unpainted") << "pressed" << 19 << 22 << uint(Unpainted);
}

void TestBlueCommand::facePixels()
{
    QFETCH(QString, face);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(uint, colour);
    // Larger than the 20 by 23 face, so the column right of it and the rows below can be read as
    // unpainted.
    QImage image(24, 26, QImage::Format_RGB32);
    image.fill(Draw::toQColor(Unpainted));
    // A face function draws from the origin at the width given; 96 dpi is the resolution the
    // expected colours are for.
    Draw::DeviceContext dc(&image, 96, 96);
    ::face(face)(&dc, 20);
    QCOMPARE(dc.getPixel(x, y), ColorRef(colour));
}

void TestBlueCommand::faceCoverage_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("painted");
    QTest::addColumn<int>("gapColumn");
    // A 20-wide face covers 20 * 23 pixels less its unpainted corners: four for normal, three for
    // hover and pressed, where the facePixels rows show one corner painted or one left.
    QTest::newRow("normal 20") << "normal" << 20.0f << 20 * 23 - 4 << -1;
    QTest::newRow("hover 20") << "hover" << 20.0f << 20 * 23 - 3 << -1;
    QTest::newRow("pressed 33") << "pressed" << 33.0f << 33 * 23 - 3 << -1;
    // W - 3 = 17.5: cap columns round to 18, 18 and 20, leaving 19 empty.
    QTest::newRow("normal 20.5") << "normal" << 20.5f << 20 * 23 - 4 << 19;
}

void TestBlueCommand::faceCoverage()
{
    QFETCH(QString, face);
    QFETCH(float, width);
    QFETCH(int, painted);
    QFETCH(int, gapColumn);
    // A 40 by 30 image leaves room on every side, so any ink below row 22 or past the face's width
    // would be counted and caught.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Draw::toQColor(Unpainted));
    Draw::DeviceContext dc(&image, 96, 96);
    ::face(face)(&dc, width);
    int count = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (dc.getPixel(x, y) != Unpainted) {
                ++count;
                // No face is taller than 23 rows, at any width.
                QVERIFY(y <= 22);
                QVERIFY(x != gapColumn);
            }
    QCOMPARE(count, painted);
}

// Drawing the normal face over the default one leaves the top right corner as the default face
// painted it, since normal does not paint that pixel, while the side border is replaced by
// normal's colour.
void TestBlueCommand::normalAfterDefaultKeepsCorner()
{
    QImage image(20, 23, QImage::Format_RGB32);
    image.fill(Draw::toQColor(Unpainted));
    Draw::DeviceContext dc(&image, 96, 96);
    BlueCommand_Draw::DrawFaceDefault(&dc, 20);
    BlueCommand_Draw::DrawFaceNormal(&dc, 20);
    QCOMPARE(dc.getPixel(19, 0), ColorRef(0xC0C0C0));
    QCOMPARE(dc.getPixel(19, 10), ColorRef(0x5A2118));
}

void TestBlueCommand::mouseEvents_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<BlueCommand::Look>("lookWhileDown");
    // Only the left button shows the pressed face and clicks; the right button still reports down
    // and up. A disabled button reports nothing and never counts as pressed.
    QTest::newRow("left click") << int(Qt::LeftButton) << true
                                << QStringList{"MouseDown 1", "MouseUp 1", "Click"}
                                << BlueCommand::Look::Pressed;
    QTest::newRow("right button: no face change, no click")
        << int(Qt::RightButton) << true << QStringList{"MouseDown 2", "MouseUp 2"}
        << BlueCommand::Look::Normal;
    QTest::newRow("disabled: nothing")
        << int(Qt::LeftButton) << false << QStringList{} << BlueCommand::Look::Normal;
}

void TestBlueCommand::mouseEvents()
{
    QFETCH(int, button);
    QFETCH(bool, enabled);
    QFETCH(QStringList, events);
    QFETCH(BlueCommand::Look, lookWhileDown);
    Host h;
    h.button->setEnabled(enabled);
    // Both press and release land at (50, 10), inside the button, so a left release counts as a
    // click.
    QTest::mousePress(h.button, Qt::MouseButton(button), {}, QPoint(50, 10));
    QCOMPARE(h.button->look(), lookWhileDown);
    QCOMPARE(h.button->isPressed(), enabled);
    QTest::mouseRelease(h.button, Qt::MouseButton(button), {}, QPoint(50, 10));
    QCOMPARE(h.events, events);
    QCOMPARE(h.button->look(), BlueCommand::Look::Normal);
    QVERIFY(!h.button->isPressed());
}

void TestBlueCommand::pressedCaptionShifts()
{
    Host with(QStringLiteral("HHH"));
    // Same button with no caption: the difference between the two surfaces is the caption's ink
    // alone.
    Host without{QString()};
    const QRect normal = captionInk(with.button->surface(), without.button->surface());
    QTest::mousePress(with.button, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mousePress(without.button, Qt::LeftButton, {}, QPoint(50, 10));
    const QRect pressed = captionInk(with.button->surface(), without.button->surface());
    QVERIFY(!normal.isEmpty());
    // Pressing moves the ink exactly one pixel right and one down, with the same size.
    QCOMPARE(pressed, normal.translated(1, 1));
    // Centred between 4 and W - 4.
    QVERIFY(qAbs((normal.left() + normal.right() + 1) / 2 - 50) <= 1);
    QTest::mouseRelease(with.button, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseRelease(without.button, Qt::LeftButton, {}, QPoint(50, 10));
}

// The caption is as sharp as any text the screen shows: drawn at the
// screen's device pixel ratio, not drawn at one and stretched. CTest runs
// this again at the scale factor 2.
void TestBlueCommand::captionAtScreenRatio()
{
    const QString caption = QStringLiteral("Zapisz");
    Host with(caption);
    Host without{QString()};
    const qreal ratio = with.button->devicePixelRatioF();
    const QImage shown = with.button->grab().toImage();
    const QImage face = without.button->grab().toImage();
    // grab gives device pixels: at ratio 2 a 100 by 23 button gives a 200 by 46 image.
    QCOMPARE(shown.size(), (QSizeF(with.button->size()) * ratio).toSize());
    const QRect ink = captionInk(shown, face);
    QVERIFY(!ink.isEmpty());

    // The same text in the button's font, drawn by QPainter at that ratio.
    Draw::DeviceContext dc;
    DCStyles styles(&dc);
    styles.ChangeFont(with.button->Font());
    QImage paper(shown.size(), QImage::Format_RGB32);
    paper.setDevicePixelRatio(ratio);
    paper.fill(Qt::white);
    QImage text = paper;
    {
        QPainter p(&text);
        p.setFont(dc.qfont());
        p.setPen(Qt::black);
        // Placed at (4, 4 + ascent), though only the box's size and the coverage inside it are
        // compared, so the exact place does not matter.
        p.drawText(QPoint(4, 4 + QFontMetrics(dc.qfont()).ascent()), caption);
    }
    const QRect reference = captionInk(text, paper);
    QCOMPARE(ink.size(), reference.size());
    const QList<float> drawn = coverage(shown, face, ink);
    const QList<float> expected = coverage(text, paper, reference);
    float worst = 0;
    // Coverage lists are compared index by index; that works because both boxes have the same
    // size, which was checked above.
    for (qsizetype i = 0; i < drawn.size(); ++i)
        worst = std::max(worst, std::abs(drawn.at(i) - expected.at(i)));
    // The worst per-pixel difference in ink share must stay under 5 percent; the failure message
    // shows it.
    QVERIFY2(worst < 0.05f, qPrintable(QString::number(worst)));
}

void TestBlueCommand::hover()
{
    Host h;
    // Column 0 is outside by isInside, so the move gives neither an event nor the hover face.
    h.move(QPointF(0, 10)); // leftmost column: outside
    QCOMPARE(h.button->look(), BlueCommand::Look::Normal);
    QVERIFY(h.events.isEmpty());
    // Two moves inside give only one MouseOver: it is reported on entering, not on every move.
    h.move(QPointF(5, 10));
    h.move(QPointF(50, 12));
    QCOMPARE(h.events, QStringList{"MouseOver"});
    QCOMPARE(h.button->look(), BlueCommand::Look::Hover);
    h.leave();
    QCOMPARE(h.events, (QStringList{"MouseOver", "MouseOut"}));
    QCOMPARE(h.button->look(), BlueCommand::Look::Normal);

    // Dragged out while pressed: the face falls back, Pressed stays; back
    // inside shows the pressed face again.
    h.events.clear();
    h.move(QPointF(50, 12));
    QTest::mousePress(h.button, Qt::LeftButton, {}, QPoint(50, 12));
    // A move to x = 150 lies outside the 100-wide button: the face falls back to Normal and
    // MouseOut is reported, but the press is kept.
    h.move(QPointF(150, 12));
    QCOMPARE(h.button->look(), BlueCommand::Look::Normal);
    QVERIFY(h.button->isPressed());
    h.move(QPointF(50, 12));
    QCOMPARE(h.button->look(), BlueCommand::Look::Pressed);
    QTest::mouseRelease(h.button, Qt::LeftButton, {}, QPoint(50, 12));
    // The release back inside still clicks, after the second MouseOver.
    QCOMPARE(h.events, (QStringList{"MouseOver", "MouseDown 1", "MouseOut", "MouseOver",
                                    "MouseUp 1", "Click"}));

    // Disabled while hovered: keeps the hover face, still reports MouseOut.
    h.events.clear();
    h.leave();
    h.move(QPointF(50, 12));
    // Disabling does not clear the hover face; the Leave after it still gives MouseOut and Normal,
    // and later moves while disabled bring no hover.
    h.button->setEnabled(false);
    QCOMPARE(h.button->look(), BlueCommand::Look::Hover);
    h.leave();
    QCOMPARE(h.events, (QStringList{"MouseOut", "MouseOver", "MouseOut"}));
    QCOMPARE(h.button->look(), BlueCommand::Look::Normal);
    h.move(QPointF(50, 12));
    QCOMPARE(h.button->look(), BlueCommand::Look::Normal);
}

void TestBlueCommand::disabledCaptionColour()
{
    const QPalette saved = QApplication::palette();
    QPalette pal = saved;
    // A colour no face uses, so its pixels can be counted as the disabled caption's shadow.
    pal.setColor(QPalette::Dark, QColor(200, 0, 200));
    QApplication::setPalette(pal);
    Host h(QStringLiteral("HHHH"));
    // A large bold font, so the caption has enough ink for the counts to mean something.
    Draw::StdFont big;
    big.name = QStringLiteral("DejaVu Sans");
    big.size = 14;
    big.setBold(true);
    h.button->setFont(big);
    h.button->setEnabled(false);
    int shadow = 0, black = 0;
    const QImage &s = h.button->surface();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const ColorRef c = Draw::fromQRgb(s.pixel(x, y));
            shadow += c == Draw::rgb(200, 0, 200) ? 1 : 0;
            black += c == 0 ? 1 : 0;
        }
    // A disabled caption is drawn in the palette's Dark colour and has no black pixel at all.
    QVERIFY(shadow > 20);
    QCOMPARE(black, 0);
    QCOMPARE(h.button->look(), BlueCommand::Look::Normal);
    // Puts the application palette back for the tests that follow.
    QApplication::setPalette(saved);
}

void TestBlueCommand::sizeRule_data()
{
    QTest::addColumn<QSize>("placed");
    QTest::addColumn<QSize>("shown");
    // At 96 dpi, 15 twips per pixel: 200 twips is 13 pixels, 300 twips 20.
    QTest::newRow("too narrow and tall") << QSize(13, 67) << QSize(20, 23);
    QTest::newRow("3000 twips keeps its width") << QSize(200, 30) << QSize(200, 23);
}

void TestBlueCommand::sizeRule()
{
    QFETCH(QSize, placed);
    QFETCH(QSize, shown);
    // The pixel sizes in the rows assume 15 twips per pixel; this check fails first if the screen
    // differs.
    QCOMPARE(Draw::twipsPerPixelX(), 15.0f);
    QWidget host;
    auto *b = new BlueCommand(&host);
    b->resize(placed);
    // The size rule waits for the first show, so resize alone keeps any size.
    QCOMPARE(b->size(), placed); // nothing forced before the first show
    host.resize(300, 100);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Shown, the height is forced to 23 and the width raised to at least 20: 13 by 67 becomes 20
    // by 23, while 200 by 30 only loses height.
    QCOMPARE(b->size(), shown);
    QCOMPARE(b->surface().size(), shown);
}

void TestBlueCommand::defaultAndCancelKeys()
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *ok = new BlueCommand(&window);
    auto *other = new BlueCommand(&window);
    auto *cancel = new BlueCommand(&window);
    ok->setDefault(true);
    cancel->setCancel(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy okClicks(ok, &BlueCommand::Click);
    QSignalSpy cancelClicks(cancel, &BlueCommand::Click);
    // A default button shows the Default look before any key is pressed.
    QCOMPARE(ok->look(), BlueCommand::Look::Default);

    // Return on the window and keypad Enter in a line edit each click the default button, giving
    // two clicks.
    QTest::keyClick(&window, Qt::Key_Return);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(okClicks.count(), 2);
    // Escape clicks only the cancel button and leaves the default button's count as it was.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(cancelClicks.count(), 1);
    QCOMPARE(okClicks.count(), 2);

    ok->setEnabled(false);
    // A disabled default button ignores Return.
    QTest::keyClick(&window, Qt::Key_Return);
    QCOMPARE(okClicks.count(), 2);

    // Another default button takes the flag and the face.
    other->setDefault(true);
    // Only one button keeps the default flag; clearing it on the new one brings its Normal look
    // back.
    QVERIFY(!ok->isDefault());
    QCOMPARE(other->look(), BlueCommand::Look::Default);
    other->setDefault(false);
    QCOMPARE(other->look(), BlueCommand::Look::Normal);
}

void TestBlueCommand::accessKey()
{
    Host h(QStringLiteral("&Zapisz"));
    // Alt shortcuts reach only an active window, so the test waits until it is active.
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    // Alt+Z matches the letter after the ampersand; once disabled the button ignores it and the
    // event list stays at one Click.
    QTest::keyClick(&h.window, Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(h.events, QStringList{"Click"});
    h.button->setEnabled(false);
    QTest::keyClick(&h.window, Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(h.events, QStringList{"Click"});
}

void TestBlueCommand::captionKeptAsSet()
{
    Host h(QStringLiteral("A&B"));
    // Painting and a colour change between two paints leave the caption with its ampersand as it
    // was set.
    h.button->PaintButton();
    h.button->setForeColor(0x0000FF);
    h.button->PaintButton();
    QCOMPARE(h.button->Caption(), QStringLiteral("A&B"));
}

void TestBlueCommand::propertyBag()
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Caption"), QStringLiteral("a"));
    bag.WriteProperty(QStringLiteral("Enabled"), true);
    // Keys match without regard to case: the second write replaces the value but keeps the first
    // spelling.
    bag.WriteProperty(QStringLiteral("CAPTION"), QStringLiteral("b"));
    QCOMPARE(bag.keys(), (QStringList{"Caption", "Enabled"}));
    QCOMPARE(bag.ReadProperty(QStringLiteral("caption")).toString(), QStringLiteral("b"));
    QVERIFY(!bag.ReadProperty(QStringLiteral("x")).isValid());
    // A missing key reads as an invalid value, or as the default when one is passed.
    QCOMPARE(bag.ReadProperty(QStringLiteral("x"), 5).toInt(), 5);
}

void TestBlueCommand::persistence()
{
    Host h(QStringLiteral("Zapisz"));
    Draw::StdFont font;
    font.name = QStringLiteral("Tahoma");
    font.size = 10;
    font.setBold(true);
    h.button->setFont(font);
    h.button->setForeColor(0x112233);
    h.button->setBackColor(qint32(0x80000005));
    h.button->setEnabled(false);
    PropertyBag bag;
    h.button->WriteProperties(bag);
    // WriteProperties writes these five keys in this order.
    QCOMPARE(bag.keys(), (QStringList{"Caption", "ForeColor", "BackColor", "Font", "Enabled"}));

    // Saved forms hold the keys in lower case; a value that cannot be read
    // is skipped and loading goes on.
    PropertyBag saved;
    for (const QString &key : bag.keys())
        saved.WriteProperty(key.toLower(), bag.ReadProperty(key));
    BlueCommand loaded;
    loaded.ReadProperties(saved);
    QCOMPARE(loaded.Caption(), QStringLiteral("Zapisz"));
    QCOMPARE(loaded.ForeColor(), qint32(0x112233));
    QCOMPARE(loaded.BackColor(), qint32(0x80000005));
    QCOMPARE(loaded.Font(), font);
    QVERIFY(!loaded.Enabled());

    // A colour given as text that cannot be read is skipped: ForeColor keeps 0, while caption and
    // Enabled are still read.
    saved.WriteProperty(QStringLiteral("forecolor"), QStringLiteral("zielony"));
    saved.WriteProperty(QStringLiteral("caption"), QStringLiteral("Inny"));
    BlueCommand partly;
    partly.ReadProperties(saved);
    QCOMPARE(partly.ForeColor(), qint32(0));
    QCOMPARE(partly.Caption(), QStringLiteral("Inny"));
    QVERIFY(!partly.Enabled());
}

// Builds the test application and runs every private slot of TestBlueCommand in order.
QTEST_MAIN(TestBlueCommand)
#include "tst_bluecommand.moc"
