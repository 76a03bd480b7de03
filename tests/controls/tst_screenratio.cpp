// What the program's own controls show on a scaled screen, read from a
// picture of their window as the person sees it: text as sharp as Qt draws
// it there, and outlines one line wide on every side. CTest runs this at the
// scale factors 1, 1.25, 1.5 and 2.
#include "controls/BlueCommand.h"
#include "controls/DCStyles.h"
#include "controls/GraphicalCalendar.h"
#include "controls/Kat.h"
#include "controls/ToolBarN.h"
#include "platform/clock/Clock.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

// One window with one of each control, at odd places as a layout puts them.
struct Window
{
    QWidget window;
    ToolBarN *bar = new ToolBarN(&window);
    GraphicalCalendar *calendar = new GraphicalCalendar(&window);
    Kat *kat = new Kat(&window);
    BlueCommand *button = new BlueCommand(&window);
    QImage shot;

    Window()
    {
        Clock::setNow(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
        window.resize(621, 301);
        bar->setGeometry(0, 0, 621, ToolBarN::BarHeight);
        Draw::ImageList icons;
        bar->setImageList(icons);
        bar->setTitle(QStringLiteral("Ludzie"));
        bar->ListItems()->Add(QStringLiteral("save"), QStringLiteral("Zapisz"),
                              QStringLiteral("-"));
        bar->ListItems()->Add(QStringLiteral("close"), QStringLiteral("Zamknij"),
                              QStringLiteral("-"));
        calendar->setBackColor(0xFFFFFF);
        calendar->setForeColor(0x000000);
        calendar->setValue(QDate(2026, 3, 20));
        calendar->move(11, 87);
        kat->setCaptionName(QStringLiteral("Grupy"));
        kat->setGeometry(251, 87, 151, 151);
        button->setCaption(QStringLiteral("Zapisz"));
        button->setGeometry(421, 89, 97, 23);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
        shot = window.grab().toImage();
    }
    ~Window() { Clock::setNow({}); }

    qreal ratio() const { return window.devicePixelRatioF(); }
    // The device pixels of the shot that an area of a control covers: Qt
    // rounds each edge to the nearest device pixel.
    QRect devicePixels(const QWidget *control, const QRect &area) const
    {
        const QPointF at = control->mapTo(&window, QPointF(area.topLeft()));
        const int left = qRound(at.x() * ratio());
        const int top = qRound(at.y() * ratio());
        return QRect(left, top, qRound((at.x() + area.width()) * ratio()) - left,
                     qRound((at.y() + area.height()) * ratio()) - top);
    }
};

// The pixels of an area that are exactly the ink colour, as a picture of
// their box: where the glyphs of a text cover whole pixels.
QImage solidInk(const QImage &picture, const QRect &area, QRgb ink)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    QImage mask(box.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if ((picture.pixel(box.x() + x, box.y() + y) & 0xFFFFFF) == (ink & 0xFFFFFF))
                mask.setPixel(x, y, 1);
    return mask;
}

// The same text in the control's font, drawn by QPainter at the ratio.
QImage drawnByQt(const QString &text, const Draw::StdFont &font, qreal ratio)
{
    Draw::DeviceContext dc;
    DCStyles styles(&dc);
    styles.ChangeFont(font);
    const QFontMetrics metrics(dc.qfont());
    const QSize logical(metrics.horizontalAdvance(text) + 8, metrics.height() + 8);
    QImage paper((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    paper.setDevicePixelRatio(ratio);
    paper.fill(Qt::white);
    {
        // At (4, 4): whole device pixels at each ratio tested.
        QPainter p(&paper);
        p.setFont(dc.qfont());
        p.setPen(Qt::black);
        p.drawText(QPointF(4, 4 + metrics.ascent()), text);
    }
    return solidInk(paper, paper.rect(), qRgb(0, 0, 0));
}

Draw::StdFont font(const char *name, double size)
{
    Draw::StdFont f;
    f.name = QLatin1String(name);
    f.size = size;
    f.charset = 238;
    return f;
}

} // namespace

class TestScreenRatio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textAsQtDrawsIt_data();
    void textAsQtDrawsIt();
    void outlineOneLine_data();
    void outlineOneLine();
    void toolbarSeparatorLevel_data();
    void toolbarSeparatorLevel();
};

void TestScreenRatio::textAsQtDrawsIt_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    QTest::newRow("push button caption") << "button"
                                         << "Zapisz";
    QTest::newRow("toolbar item caption") << "item"
                                          << "Zamknij";
    QTest::newRow("toolbar title") << "title"
                                   << "Ludzie";
    QTest::newRow("calendar month") << "month"
                                    << "marzec 2026";
    QTest::newRow("calendar day") << "day"
                                  << "28";
}

// The whole pixels a control's text inks are those QPainter inks for the
// same text at the same ratio: drawn at the screen's ratio, not drawn at one
// and stretched (which inks blocks of pixels).
void TestScreenRatio::textAsQtDrawsIt()
{
    QFETCH(QString, where);
    QFETCH(QString, text);
    Window w;
    if (w.ratio() == 1)
        QSKIP("At the ratio 1 the control's pixels are the screen's");
    QRect area;
    Draw::StdFont textFont;
    QRgb ink = qRgb(0, 0, 0);
    if (where == QLatin1String("button")) {
        area = w.devicePixels(w.button, w.button->rect().adjusted(3, 3, -3, -3));
        textFont = w.button->Font();
    } else if (where == QLatin1String("item") || where == QLatin1String("title")) {
        // The white of the two passes; the bar's own colours hold no white.
        const int left = int(w.bar->GetLeftPosition(QStringLiteral("close")));
        area = where == QLatin1String("item")
                   ? w.devicePixels(w.bar, QRect(left, 36, 60, 24))
                   : w.devicePixels(w.bar, QRect(0, 4, ToolBarN::TitleWidth, 56));
        textFont = where == QLatin1String("item") ? font("Tahoma", 8) : font("Trebuchet MS", 25);
        ink = qRgb(255, 255, 255);
    } else {
        const CalendarLayout &l = w.calendar->layout();
        const QRect client = w.calendar->contentsRect();
        const QPointF cell = CalendarGeometry::dayCellOrigin(l, 0, 0, 28);
        const QRect title(int(w.calendar->arrowSize().width()) + 4, 1,
                          client.width() - 2 * int(w.calendar->arrowSize().width()) - 8,
                          int(l.dayCellHeight));
        const QRect day(cell.toPoint(), QSize(int(l.dayCellWidth), int(l.dayCellHeight)));
        area = w.devicePixels(
            w.calendar,
            (where == QLatin1String("month") ? title : day).translated(client.topLeft()));
        textFont = w.calendar->Font();
    }
    const QImage shown = solidInk(w.shot, area, ink);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, drawnByQt(text, textFont, w.ratio()));
}

void TestScreenRatio::outlineOneLine_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("side");
    for (const char *side : {"left", "right", "top", "bottom"})
        QTest::newRow(qPrintable(QStringLiteral("push button, %1").arg(QLatin1String(side))))
            << "button" << side;
    QTest::newRow("toolbar, top") << "bar"
                                  << "top";
    QTest::newRow("toolbar, bottom") << "bar"
                                     << "bottom";
    QTest::newRow("calendar title band, left") << "calendar"
                                               << "left";
    QTest::newRow("calendar title band, top") << "calendar"
                                              << "top";
    QTest::newRow("category tree, left") << "kat"
                                         << "left";
}

// A control's one-pixel outline is one line of whole device pixels on each
// side, floor(ratio) of them: the same on all four sides wherever the control
// stands, as the frames drawn around it.
void TestScreenRatio::outlineOneLine()
{
    QFETCH(QString, control);
    QFETCH(QString, side);
    Window w;
    QRect area;
    int across = 0; // where along the side, in the control's pixels
    if (control == QLatin1String("button")) {
        area = w.devicePixels(w.button, w.button->rect());
    } else if (control == QLatin1String("bar")) {
        area = w.devicePixels(w.bar, w.bar->rect());
        across = w.bar->width() * 3 / 4; // clear of the title and the items
    } else {
        QWidget *frame = control == QLatin1String("kat") ? static_cast<QWidget *>(w.kat)
                                                         : static_cast<QWidget *>(w.calendar);
        area = w.devicePixels(frame, frame->contentsRect());
        // In the title band (at a fifth of the block, clear of the month), or
        // in the tree's title bar.
        across = control == QLatin1String("kat")
                     ? 10
                     : (side == QLatin1String("left") ? int(w.calendar->layout().dayCellHeight / 2)
                                                      : int(w.calendar->layout().colWidth / 5));
    }
    const int d = int(std::lround(across * w.ratio()));
    QPoint at;
    QPoint inward;
    if (side == QLatin1String("left") || side == QLatin1String("right")) {
        const int y = across ? area.top() + d : area.center().y();
        at = side == QLatin1String("left") ? QPoint(area.left(), y) : QPoint(area.right(), y);
        inward = QPoint(side == QLatin1String("left") ? 1 : -1, 0);
    } else {
        const int x = across ? area.left() + d : area.center().x();
        at = side == QLatin1String("top") ? QPoint(x, area.top()) : QPoint(x, area.bottom());
        inward = QPoint(0, side == QLatin1String("top") ? 1 : -1);
    }
    const QRgb edge = w.shot.pixel(at);
    int line = 0;
    for (QPoint p = at; area.contains(p) && w.shot.pixel(p) == edge; p += inward)
        ++line;
    QCOMPARE(line, std::max(1, int(std::floor(w.ratio() + 1e-6))));
}

void TestScreenRatio::toolbarSeparatorLevel_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("hot");
    QTest::newRow("item over the bar's shaded band") << "save" << false;
    QTest::newRow("item at the right edge") << "close" << false;
    QTest::newRow("hot item") << "close" << true;
}

// The light line and the dark band below it, near the bar's foot, lie on the
// same device rows under an item as under the title: one straight separator
// across the bar at every ratio.
void TestScreenRatio::toolbarSeparatorLevel()
{
    QFETCH(QString, key);
    QFETCH(bool, hot);
    Window w;
    const int itemMiddle = int(w.bar->GetLeftPosition(key)) + 30;
    if (hot) {
        QTest::mouseMove(w.window.windowHandle(), w.bar->mapTo(&w.window, QPoint(itemMiddle, 30)));
        QCOMPARE(w.bar->hotKey(), key);
        w.shot = w.window.grab().toImage();
    }
    const QRgb light = qRgb(175, 195, 209);
    const QRgb dark = qRgb(118, 156, 184);
    // Device rows of the light line in a column, and the first dark row below
    // it; from below the item captions to the bar's foot.
    auto separator = [&](int x) {
        const QRect column = w.devicePixels(w.bar, QRect(x, 58, 1, ToolBarN::BarHeight - 58));
        QList<int> rows;
        for (int y = column.top(); y <= column.bottom(); ++y) {
            const QRgb shown = w.shot.pixel(column.left(), y) | 0xFF000000;
            if (shown == light)
                rows.append(y);
            else if (shown == dark && !rows.isEmpty())
                return rows << y;
        }
        return rows;
    };
    const QList<int> underTitle = separator(5);
    QVERIFY(underTitle.size() >= 2);
    QCOMPARE(separator(itemMiddle), underTitle);
}

QTEST_MAIN(TestScreenRatio)
#include "tst_screenratio.moc"
