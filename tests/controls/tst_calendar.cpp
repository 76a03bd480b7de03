/*
 * Exercises GraphicalCalendar and its CalendarGeometry helpers with Qt Test, pinning where cells,
 * arrows and bands sit, which signals fire in which order, what gets painted, how the control
 * sizes itself, and what it writes to and reads from a PropertyBag. Pure geometry cases build a
 * CalendarLayout by hand through layoutFor, with no widget involved. Widget cases go through
 * CalendarFixture, which freezes Clock at noon on Today, fixes distinct colours, and logs
 * DateChange as "D" and PositionChange as "P<first>:<month>". Clicks are aimed at points that the
 * fixture derives from the same layout the control paints with.
 */
#include "controls/GraphicalCalendar.h"
#include "controls/PropertyBag.h"
#include "platform/clock/Clock.h"
#include "platform/draw/Gdi.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

namespace {

// Every "today" expectation depends on Clock::setNow in the fixture, not on the real date.
const QDate Today(2026, 3, 15); // a Sunday; March 2026 starts on a Sunday

// Maps a stored colour value to the QColor that appears in the control's image, going through the
// same resolution the control uses, so pixel comparisons match.
QColor colorOf(qint32 value)
{
    return Draw::toQColor(Draw::resolveColor(value));
}

// A shown calendar with distinct colours and a fixed clock.
struct CalendarFixture
{
    GraphicalCalendar cal;
    QStringList log;

    // Constructor order matters. The clock and Value are set first. The size is taken from the
    // layout only after Cols is set. The signals are connected last, so this setup never writes to
    // log.
    explicit CalendarFixture(QDate value = QDate(2026, 3, 20), int cols = 1)
    {
        // Freezing the clock here keeps the today frame and the context-menu action deterministic.
        // The destructor resets it with a null QDateTime.
        Clock::setNow(QDateTime(Today, QTime(12, 0)));
        cal.setValue(value);
        cal.setBackColor(0xEEEEEE);
        cal.setForeColor(0x000000);
        cal.setSelectedForeColor(0xFFFFFF);
        cal.setTodayBorderColor(0x0000FF);
        cal.setSeparateLineColor(0x808080);
        cal.setDayNamesForeColor(0x404040);
        cal.setCols(cols);
        cal.setSendToBack(false);
        // This gives the smallest allowed size, so offsetX starts at 0.
        cal.resize(CalendarGeometry::neededSize(cal.layout()));
        cal.show();
        // PositionChange carries a flag, written as 0 or 1, and a date in ISO form. For example,
        // "P1:2026-03-01" is first=true with 1 March 2026.
        QObject::connect(&cal, &GraphicalCalendar::DateChange, &cal, [this] { log.append("D"); });
        QObject::connect(
            &cal, &GraphicalCalendar::PositionChange, &cal, [this](bool first, QDate month) {
                log.append(
                    QStringLiteral("P%1:%2").arg(int(first)).arg(month.toString(Qt::ISODate)));
            });
    }
    ~CalendarFixture() { Clock::setNow({}); }

    // Widget position of a client point (the border is one pixel).
    static QPoint widgetPos(QPointF client) { return (client + QPointF(1.5, 1.5)).toPoint(); }
    // Finds the block holding the date, then the date's cell origin, then steps half a cell each
    // way to reach the cell's centre in widget coordinates.
    QPoint cellCentre(QDate date) const
    {
        int row = 0, col = 0;
        CalendarGeometry::blockOfDate(cal.layout(), date, &row, &col);
        const QPointF origin = CalendarGeometry::dayCellOrigin(cal.layout(), row, col, date.day());
        return widgetPos(origin +
                         QPointF(cal.layout().dayCellWidth / 2, cal.layout().dayCellHeight / 2));
    }
    // A point at client x, placed vertically at the centre of the title band, which starts three
    // pixels down and is one cell high.
    QPoint titleBand(float clientX) const
    {
        return widgetPos(QPointF(clientX, 3 + cal.layout().dayCellHeight / 2));
    }
    // Centre of the open left-arrow interval (2, w + 2) that arrowZones checks.
    QPoint leftArrow() const { return titleBand(2 + float(cal.arrowSize().width()) / 2); }
    // Centre of the right-arrow interval (W - w, W), where W is the client width. Because W is the
    // width of contentsRect, centring does not shift this point.
    QPoint rightArrow() const
    {
        return titleBand(float(cal.contentsRect().width()) - float(cal.arrowSize().width()) / 2);
    }
    // Reads the control's back-buffer image at a client point, which is why callers pass client
    // coordinates and not widget ones.
    QColor pixel(QPointF client) const { return cal.image().pixelColor(client.toPoint()); }
    QPointF cellOrigin(QDate date) const
    {
        int row = 0, col = 0;
        CalendarGeometry::blockOfDate(cal.layout(), date, &row, &col);
        return CalendarGeometry::dayCellOrigin(cal.layout(), row, col, date.day());
    }
};

// Builds a layout with no widget, so geometry can be checked on its own. offsetX stands in for the
// centring the widget would add.
CalendarLayout layoutFor(QDate firstShown, int cols = 1, float offsetX = 0)
{
    CalendarLayout l;
    l.cols = cols;
    l.firstShownMonth = firstShown;
    l.offsetX = offsetX;
    CalendarGeometry::setMetrics(l, 14, 12); // cells 20 x 15, blocks 154 x 123
    return l;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies rows, which the slot
// of the same name reads with QFETCH.
class TestCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayCellPlacement_data();
    void dayCellPlacement();
    void hitTest_data();
    void hitTest();
    void arrowZones();
    void arrowsAnswerWhereDrawn_data();
    void arrowsAnswerWhereDrawn();
    void eventSequences_data();
    void eventSequences();
    void fastPressesAllCount_data();
    void fastPressesAllCount();
    void selectedAndTodayColours();
    void hoverFrame();
    void rightButtonMenu();
    void sizeRule();
    void persistence();
};

void TestCalendar::dayCellPlacement_data()
{
    QTest::addColumn<QDate>("firstShown");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("day");
    QTest::addColumn<QPointF>("origin");
    // June 2026 starts on a Monday: day 1 in the first column.
    QTest::newRow("first weekday, day 1") << QDate(2026, 6, 1) << 0 << 1 << QPointF(7, 33);
    // June 2026 starts on a Monday, so day 30 is the Tuesday of the fifth week. Its column is 1
    // and its row is 4, giving x = 7 + 20 and y = 33 + 4 * 15 = 93.
    QTest::newRow("first weekday, day 30") << QDate(2026, 6, 1) << 0 << 30 << QPointF(27, 93);
    // March 2026 starts on a Sunday: day 1 in the seventh column, day 31 in
    // the sixth week row.
    QTest::newRow("last weekday, day 1") << QDate(2026, 3, 1) << 0 << 1 << QPointF(127, 33);
    // Day 31 falls 6 + 30 = 36 cells in, which is row 5, column 1. That gives x = 7 + 20 = 27 and
    // y = 33 + 75 = 108.
    QTest::newRow("last weekday, day 31") << QDate(2026, 3, 1) << 0 << 31 << QPointF(27, 108);
    // Second block (April 2026 starts on a Wednesday), grid centred by 5.5.
    QTest::newRow("second block") << QDate(2026, 3, 1) << 1 << 1 << QPointF(154 + 5.5 + 47, 33);
}

void TestCalendar::dayCellPlacement()
{
    QFETCH(QDate, firstShown);
    QFETCH(int, col);
    QFETCH(int, day);
    QFETCH(QPointF, origin);
    // Two blocks are shown. The offset is applied only when the second block is tested, matching
    // the 5.5 in its expected origin.
    const CalendarLayout l = layoutFor(firstShown, 2, col ? 5.5f : 0);
    QCOMPARE(CalendarGeometry::dayCellOrigin(l, 0, col, day), origin);
}

void TestCalendar::hitTest_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("dayRow");
    QTest::addColumn<QDate>("date");
    // View March 2026 (day 1 in column 6) and April.
    QTest::newRow("day 1") << QPointF(130, 40) << 0 << QDate(2026, 3, 1);
    // Working back from dayCellPlacement: column = (30 - 7) / 20 = 1 and row = (110 - 33) / 15 =
    // 5. That cell is 36 cells in, which is day 31.
    QTest::newRow("day 31") << QPointF(30, 110) << 5 << QDate(2026, 3, 31);
    // Column 2, row 5 is 37 cells in, one past day 31. The row is still reported as 5, but no date
    // is given.
    QTest::newRow("blank after last day") << QPointF(50, 110) << 5 << QDate();
    QTest::newRow("blank before day 1") << QPointF(10, 40) << 0 << QDate();
    // Rows above the week grid are negative: -1 for the day-name band and -2 for the title band.
    QTest::newRow("day names") << QPointF(30, 25) << -1 << QDate();
    QTest::newRow("title band") << QPointF(30, 5) << -2 << QDate();
    // x 204 is 50 into the second block, so (50 - 7) / 20 gives column 2. That is the Wednesday on
    // which April 2026 starts.
    QTest::newRow("second block day 1") << QPointF(154 + 50, 40) << 0 << QDate(2026, 4, 1);
}

// The same two-block March layout is used for every row. onDay must agree with whether a date is
// expected.
void TestCalendar::hitTest()
{
    QFETCH(QPointF, pos);
    QFETCH(int, dayRow);
    QFETCH(QDate, date);
    const CalendarLayout l = layoutFor(QDate(2026, 3, 1), 2);
    const CalendarHit hit = CalendarGeometry::hitTest(l, float(pos.x()), float(pos.y()));
    QCOMPARE(hit.dayRow, dayRow);
    QCOMPARE(hit.onDay, date.isValid());
    QCOMPARE(hit.date(), date);
}

void TestCalendar::arrowZones()
{
    // Open intervals: (2, w + 2) and, flush with the client's right edge, (W - w, W).
    QVERIFY(!CalendarGeometry::onLeftArrow(2, 9));
    // With w = 9, the left zone is (2, 11). The bounds 2 and 11 themselves are outside it.
    QVERIFY(CalendarGeometry::onLeftArrow(2.5, 9));
    QVERIFY(CalendarGeometry::onLeftArrow(10.5, 9));
    QVERIFY(!CalendarGeometry::onLeftArrow(11, 9));
    // With W = 200, the right zone is (191, 200), open at both ends.
    QVERIFY(!CalendarGeometry::onRightArrow(191, 200, 9));
    QVERIFY(CalendarGeometry::onRightArrow(191.5, 200, 9));
    QVERIFY(CalendarGeometry::onRightArrow(199.5, 200, 9));
    QVERIFY(!CalendarGeometry::onRightArrow(200, 200, 9));
}

void TestCalendar::arrowsAnswerWhereDrawn_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("extraWidth");
    QTest::newRow("as wide as its block") << 1 << 0;
    QTest::newRow("half a pixel of centring") << 1 << 1;
    QTest::newRow("wider") << 1 << 41;
    // Here the centring offset of 200 is larger than a whole block. The arrows must still stay at
    // the client edges.
    QTest::newRow("centring wider than a block") << 1 << 400;
    QTest::newRow("two blocks, wider") << 2 << 60;
}

// Every pixel of each drawn arrow answers a press, at every width; the
// centring strip beside the arrows does not.
void TestCalendar::arrowsAnswerWhereDrawn()
{
    QFETCH(int, cols);
    QFETCH(int, extraWidth);
    CalendarFixture f(QDate(2026, 3, 20), cols);
    const QSize needed = CalendarGeometry::neededSize(f.cal.layout());
    f.cal.resize(needed.width() + extraWidth, needed.height());
    QCOMPARE(f.cal.width(), needed.width() + extraWidth);
    // The centring offset is half the extra width. For example, 41 extra pixels give 20.5.
    QCOMPARE(f.cal.layout().offsetX, float(extraWidth) / 2);

    const int clientWidth = f.cal.contentsRect().width();
    // Rounded up so that the scanned strip covers every column an arrow glyph can touch.
    const int arrowWidth = int(std::ceil(f.cal.arrowSize().width()));
    const int band = int(f.cal.layout().dayCellHeight);
    const QColor ink = colorOf(f.cal.ForeColor());
    // The arrow glyphs, as drawn at the client's left and right edges.
    auto drawn = [&](int from, int to) {
        QList<QPoint> pixels;
        // The rows scanned run from 0 to the band height inclusive. Pixels are chosen only by
        // matching ForeColor, so the scan windows must contain nothing else drawn in that colour.
        for (int y = 0; y <= band; ++y)
            for (int x = from; x < to; ++x)
                if (f.pixel(QPointF(x, y)) == ink)
                    pixels.append(QPoint(x, y));
        return pixels;
    };
    // The arrow width plus four pixels covers the 2-pixel inset and any anti-aliased edge.
    const QList<QPoint> left = drawn(0, arrowWidth + 4);
    const QList<QPoint> right = drawn(clientWidth - arrowWidth - 4, clientWidth);
    QVERIFY(left.size() > 10);
    QVERIFY(right.size() > 10);

    // A press on a pixel is reported at the pixel's own position.
    const QPoint frame = f.cal.contentsRect().topLeft();
    // Each left press is expected to move the view back exactly one month, and each right press
    // forward one. A pixel that does not answer makes the running month disagree.
    QDate month = f.cal.layout().firstShownMonth;
    for (const QPoint &p : left) {
        QTest::mouseClick(&f.cal, Qt::LeftButton, {}, p + frame);
        month = month.addMonths(-1);
        QVERIFY2(f.cal.layout().firstShownMonth == month,
                 qPrintable(QStringLiteral("left arrow at %1,%2").arg(p.x()).arg(p.y())));
    }
    for (const QPoint &p : right) {
        QTest::mouseClick(&f.cal, Qt::LeftButton, {}, p + frame);
        month = month.addMonths(1);
        QVERIFY2(f.cal.layout().firstShownMonth == month,
                 qPrintable(QStringLiteral("right arrow at %1,%2").arg(p.x()).arg(p.y())));
    }

    // Where the arrows would be if they moved with the centred blocks: the
    // title band there is not an arrow.
    const float offset = f.cal.layout().offsetX;
    // This is checked only when the shifted spot lies fully outside the real arrow zone. Otherwise
    // a press there would rightly count as an arrow.
    if (offset > float(arrowWidth) + 2) {
        for (const float x : {2 + offset + float(arrowWidth) / 2,
                              float(clientWidth) - float(arrowWidth) / 2 - offset}) {
            QTest::mouseClick(&f.cal, Qt::LeftButton, {}, f.titleBand(x));
            QCOMPARE(f.cal.layout().firstShownMonth, month);
        }
    }
}

void TestCalendar::eventSequences_data()
{
    QTest::addColumn<QDate>("value");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QDate>("finalValue");
    QTest::addColumn<QDate>("finalFirstShown");

    const QDate mar31(2026, 3, 31);
    // StartListening raises PositionChange with first=true for the month currently shown.
    QTest::newRow("listen") << mar31 << 1 << QStringList{"listen"} << QStringList{"P1:2026-03-01"}
                            << mar31 << QDate(2026, 3, 1);
    // A Value outside the view moves firstShownMonth to the date itself, not to the first of its
    // month. PositionChange is logged before DateChange.
    QTest::newRow("value later moves view to the date itself")
        << mar31 << 1 << QStringList{"listen", "value:2026-05-10"}
        << QStringList{"P1:2026-03-01", "P0:2026-05-10", "D"} << QDate(2026, 5, 10)
        << QDate(2026, 5, 10);
    // Without StartListening, only DateChange is logged, even though the view moves.
    QTest::newRow("value earlier") << mar31 << 2 << QStringList{"value:2026-01-20"}
                                   << QStringList{"D"} << QDate(2026, 1, 20) << QDate(2026, 1, 20);
    QTest::newRow("value inside view") << mar31 << 2 << QStringList{"listen", "value:2026-04-02"}
                                       << QStringList{"P1:2026-03-01", "P0:2026-03-01", "D"}
                                       << QDate(2026, 4, 2) << QDate(2026, 3, 1);
    // Setting the same Value raises nothing.
    QTest::newRow("same value") << mar31 << 1 << QStringList{"listen", "value:2026-03-31"}
                                << QStringList{"P1:2026-03-01"} << mar31 << QDate(2026, 3, 1);
    // The log must match exactly, entry for entry. Counts set before listening add nothing. After
    // listening, five steps produce four entries, so at least one of those counts raises no event.
    QTest::newRow("rows") << mar31 << 1
                          << QStringList{"rows:2", "listen", "rows:3", "rows:3", "rows:8", "rows:0"}
                          << QStringList{"P1:2026-03-01", "P1:2026-03-01", "P0:2026-03-01",
                                         "P1:2026-03-01"}
                          << mar31 << QDate(2026, 3, 1);
    QTest::newRow("cols") << mar31 << 1
                          << QStringList{"cols:1", "listen", "cols:1", "cols:6", "cols:0"}
                          << QStringList{"P1:2026-03-01", "P0:2026-03-01"} << mar31
                          << QDate(2026, 3, 1);
    // Pressing a day that already is Value still raises DateChange, so the log holds two D
    // entries.
    QTest::newRow("press day") << mar31 << 1 << QStringList{"press:2026-03-05", "press:2026-03-05"}
                               << QStringList{"D", "D"} << QDate(2026, 3, 5) << QDate(2026, 3, 1);
    // 31 March moved back one month becomes 28 February 2026, because 2026 is not a leap year.
    // DateChange is raised before PositionChange.
    QTest::newRow("left arrow clamps value") << mar31 << 1 << QStringList{"listen", "left"}
                                             << QStringList{"P1:2026-03-01", "D", "P0:2026-02-01"}
                                             << QDate(2026, 2, 28) << QDate(2026, 2, 1);
    // March..April, Value 31 March: the view moves to February..March and
    // Value stays in view, unchanged.
    QTest::newRow("left arrow, value still shown")
        << mar31 << 2 << QStringList{"left"} << QStringList{} << mar31 << QDate(2026, 2, 1);
    // 31 January plus one month clamps to 28 February in the same way.
    QTest::newRow("right arrow clamps value")
        << QDate(2026, 1, 31) << 1 << QStringList{"listen", "right"}
        << QStringList{"P1:2026-01-01", "D", "P0:2026-02-01"} << QDate(2026, 2, 28)
        << QDate(2026, 2, 1);
    // A right press moves Value by one month as well, from 20 March to 20 April. The view then
    // starts at April.
    QTest::newRow("right arrow of two blocks")
        << QDate(2026, 3, 20) << 2 << QStringList{"right"} << QStringList{"D"} << QDate(2026, 4, 20)
        << QDate(2026, 4, 1);
}

void TestCalendar::eventSequences()
{
    QFETCH(QDate, value);
    QFETCH(int, cols);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(QDate, finalValue);
    QFETCH(QDate, finalFirstShown);

    CalendarFixture f(value, cols);
    QSignalSpy downs(&f.cal, &GraphicalCalendar::MouseDown);
    int presses = 0;
    // Steps are a small script. "listen", "value:", "rows:" and "cols:" call the control directly.
    // Anything else is a click on the left arrow, the right arrow, or the centre of the day named
    // after the colon.
    for (const QString &step : steps) {
        const QString arg = step.section(':', 1);
        if (step == "listen") {
            f.cal.StartListening();
        } else if (step.startsWith("value:")) {
            f.cal.setValue(QDate::fromString(arg, Qt::ISODate));
        } else if (step.startsWith("rows:")) {
            f.cal.setRows(arg.toInt());
        } else if (step.startsWith("cols:")) {
            f.cal.setCols(arg.toInt());
        } else {
            QPoint at;
            if (step == "left")
                at = f.leftArrow();
            else if (step == "right")
                at = f.rightArrow();
            else
                at = f.cellCentre(QDate::fromString(arg, Qt::ISODate));
            QTest::mouseClick(&f.cal, Qt::LeftButton, {}, at);
            ++presses;
        }
    }
    QCOMPARE(f.log, expected);
    QCOMPARE(f.cal.Value(), finalValue);
    QCOMPARE(f.cal.layout().firstShownMonth, finalFirstShown);
    // Every click, on an arrow or a day, must raise MouseDown exactly once.
    QCOMPARE(downs.size(), presses);
    QCOMPARE(f.cal.Font().bold, false);
}

void TestCalendar::fastPressesAllCount_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("finalValue");
    QTest::addColumn<QStringList>("events");
    // Value 20 March 2026, four presses in quick succession.
    const QStringList moves{"D", "down", "click", "D", "down", "D", "down", "click", "D", "down"};
    // Four right presses move both the view and Value four months, from 20 March to 20 July.
    QTest::newRow("right arrow") << "right" << 4 << QDate(2026, 7, 20) << moves;
    QTest::newRow("left arrow") << "left" << -4 << QDate(2025, 11, 20) << moves;
    // On a day, each double click also raises DblClick. Value becomes the pressed day.
    QTest::newRow("day") << "day" << 0 << QDate(2026, 3, 11)
                         << QStringList{"D", "down", "click", "D", "down", "double",
                                        "D", "down", "click", "D", "down", "double"};
}

// Four presses 120 ms apart, as Qt hands them to a widget: press, release,
// double click, release, twice. Every press counts as one; on a day the
// double click is raised as well.
void TestCalendar::fastPressesAllCount()
{
    QFETCH(QString, place);
    QFETCH(int, months);
    QFETCH(QDate, finalValue);
    QFETCH(QStringList, events);

    CalendarFixture f(QDate(2026, 3, 20));
    // Starts the log empty, so it holds only the events from the presses below.
    f.log.clear();
    QObject::connect(&f.cal, &GraphicalCalendar::MouseDown, &f.cal, [&f] { f.log.append("down"); });
    QObject::connect(&f.cal, &GraphicalCalendar::Click, &f.cal, [&f] { f.log.append("click"); });
    QObject::connect(&f.cal, &GraphicalCalendar::DblClick, &f.cal,
                     [&f] { f.log.append("double"); });
    // A nested conditional picks the press point: an arrow, or the centre of 11 March.
    const QPoint at = place == "right"  ? f.rightArrow()
                      : place == "left" ? f.leftArrow()
                                        : f.cellCentre(QDate(2026, 3, 11));
    const QDate firstShown = f.cal.layout().firstShownMonth;
    QTest::mouseMove(&f.cal, at);
    // Each pass sends a press and release, then a double click and a final release, with 120 ms
    // before each. So the two passes make four presses.
    for (int pair = 0; pair < 2; ++pair) {
        QTest::mouseClick(&f.cal, Qt::LeftButton, {}, at, 120);
        QTest::mouseDClick(&f.cal, Qt::LeftButton, {}, at, 120);
        QTest::mouseRelease(&f.cal, Qt::LeftButton, {}, at);
    }
    QTest::mouseMove(&f.cal, QPoint(-20, -20)); // the pointer away for the next test
    // Four arrow presses move the view by four months. A day press leaves it unchanged.
    QCOMPARE(f.cal.layout().firstShownMonth, firstShown.addMonths(months));
    QCOMPARE(f.cal.Value(), finalValue);
    QCOMPARE(f.log, events);
}

void TestCalendar::selectedAndTodayColours()
{
    CalendarFixture f(QDate(2026, 3, 20));
    const QDate marked(2026, 3, 10);
    // Dates are given as text from dateText, so this is the form SetSelectedDates takes.
    f.cal.SetSelectedDates(
        {GraphicalCalendar::dateText(marked), GraphicalCalendar::dateText(f.cal.Value())});
    f.cal.Refresh();
    const float w = f.cal.layout().dayCellWidth;
    const float h = f.cal.layout().dayCellHeight;

    // The Value cell: default selected back colour (blue) all over.
    const QPointF value = f.cellOrigin(f.cal.Value());
    // SelectedBackColor is left at its default, which is expected to paint blue across the whole
    // Value cell.
    QCOMPARE(f.pixel(value + QPointF(1, 1)), QColor(Qt::blue));
    QCOMPARE(f.pixel(value + QPointF(w - 1, h - 1)), QColor(Qt::blue));
    // Today's cell: outline in the border colour, inside the back colour.
    const QPointF today = f.cellOrigin(Today);
    // TodayBorderColor 0x0000FF is expected to paint red, so the low byte of these colour values
    // is red.
    QCOMPARE(f.pixel(today), QColor(Qt::red));
    QCOMPARE(f.pixel(today + QPointF(w - 1, h - 1)), QColor(Qt::red));
    QCOMPARE(f.pixel(today + QPointF(1, 1)), colorOf(0xEEEEEE));
    // A marked day (not Value) shows its number in the marking colour.
    const QPointF m = f.cellOrigin(marked);
    // Counts the pixels in the marked day's cell that show the marking colour the test expects.
    // Even one is enough, because the number glyph is small.
    int markedPixels = 0;
    for (int y = 0; y < int(h); ++y)
        for (int x = 0; x < int(w); ++x)
            markedPixels += f.pixel(m + QPointF(x, y)) == colorOf(0xCA1300);
    QVERIFY(markedPixels > 0);

    // Selecting another colour, then Refresh: back to blue.
    f.cal.setSelectedBackColor(0x00FF00);
    // Setting the colour repaints at once, without a Refresh.
    QCOMPARE(f.pixel(value + QPointF(1, 1)), QColor(Qt::green));
    f.cal.Refresh();
    // Refresh puts SelectedBackColor back to 0xFF0000, which is drawn blue.
    QCOMPARE(f.cal.SelectedBackColor(), 0xFF0000);
    QCOMPARE(f.pixel(value + QPointF(1, 1)), QColor(Qt::blue));

    // The same month of another year frames today's day number too.
    f.cal.setValue(QDate(2027, 3, 1));
    // After Value moves to March 2027, day 15 is framed because its month and day match Today. The
    // year is ignored.
    QCOMPARE(f.pixel(f.cellOrigin(QDate(2027, 3, 15))), QColor(Qt::red));
    QCOMPARE(f.pixel(f.cellOrigin(QDate(2027, 3, 16))), colorOf(0xEEEEEE));
    QCOMPARE(f.cal.Font().bold, false);
}

// Hovering a day draws a raised frame: light on the top-left edges and a shadow colour on the
// bottom and right edges, both taken from system colours.
void TestCalendar::hoverFrame()
{
    CalendarFixture f(QDate(2026, 3, 20));
    QSignalSpy outs(&f.cal, &GraphicalCalendar::MouseOut);
    const QDate day(2026, 3, 11);
    const QPointF o = f.cellOrigin(day);
    const float w = f.cal.layout().dayCellWidth;
    const float h = f.cal.layout().dayCellHeight;
    const QColor light = Draw::toQColor(Draw::sysColor(Draw::COLOR_WINDOW));
    const QColor dark = Draw::toQColor(Draw::sysColor(Draw::COLOR_BTNSHADOW));

    QTest::mouseMove(&f.cal, f.cellCentre(day));
    // The cell origin is the frame's top-left corner, in the light colour.
    QCOMPARE(f.pixel(o), light);
    QCOMPARE(f.pixel(o + QPointF(w - 1, h - 1)), dark);
    QCOMPARE(f.pixel(o + QPointF(w - 1, 0)), dark);

    // Moving to another day erases the first frame.
    QTest::mouseMove(&f.cal, f.cellCentre(day.addDays(1)));
    QCOMPARE(f.pixel(o + QPointF(w - 1, h - 1)), colorOf(0xEEEEEE));
    const QPointF o2 = f.cellOrigin(day.addDays(1));
    QCOMPARE(f.pixel(o2 + QPointF(w - 1, h - 1)), dark);

    // Leaving the control erases it and raises MouseOut once.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.cal, &leave);
    QCOMPARE(f.pixel(o2 + QPointF(w - 1, h - 1)), colorOf(0xEEEEEE));
    QCOMPARE(outs.size(), 1);
    // A second Leave with no frame showing must not raise MouseOut again.
    QApplication::sendEvent(&f.cal, &leave);
    QCOMPARE(outs.size(), 1);
}

void TestCalendar::rightButtonMenu()
{
    CalendarFixture f(QDate(2025, 11, 4));
    QSignalSpy downs(&f.cal, &GraphicalCalendar::MouseDown);
    QSignalSpy ups(&f.cal, &GraphicalCalendar::MouseUp);
    const QPoint at = f.cellCentre(QDate(2025, 11, 20));
    // A right press raises no MouseDown and does not change Value.
    QTest::mousePress(&f.cal, Qt::RightButton, {}, at);
    QCOMPARE(downs.size(), 0);
    QCOMPARE(f.cal.Value(), QDate(2025, 11, 4));
    QTest::mouseRelease(&f.cal, Qt::RightButton, {}, at);
    QCOMPARE(ups.size(), 1);
    // The first argument of MouseUp is expected to be 2 for the right button.
    QCOMPARE(ups.at(0).at(0).toInt(), 2);
    QVERIFY(f.cal.contextMenu()->isVisible());
    const QList<QAction *> actions = f.cal.contextMenu()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.at(0)->text(), QString("Dzisiejsza data"));
    QMenu *menu = f.cal.contextMenu();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions.at(0)).center());
    // Menu visibility is polled because the popup opens and closes through the event loop.
    QTRY_VERIFY(!menu->isVisible());
    // The menu's only action sets Value to the fixed Today and raises a single DateChange.
    QCOMPARE(f.cal.Value(), Today);
    QCOMPARE(f.log, QStringList{"D"});
    // Already today: nothing.
    QTest::mousePress(&f.cal, Qt::RightButton, {}, at);
    QTest::mouseRelease(&f.cal, Qt::RightButton, {}, at);
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions.at(0)).center());
    QTRY_VERIFY(!menu->isVisible());
    // With Value already equal to Today, choosing the action again raises no DateChange.
    QCOMPARE(f.log, QStringList{"D"});
}

void TestCalendar::sizeRule()
{
    CalendarFixture f;
    const QSize needed = CalendarGeometry::neededSize(f.cal.layout());
    QCOMPARE(f.cal.size(), needed);
    // Wider and taller: centred horizontally, kept at the top.
    f.cal.resize(needed.width() + 41, needed.height() + 30);
    // Extra width is split evenly, 41 / 2 = 20.5. Extra height adds no vertical offset.
    QCOMPARE(f.cal.layout().offsetX, 20.5f);
    QCOMPARE(f.cal.size(), QSize(needed.width() + 41, needed.height() + 30));
    // MouseDown carries X less the centring offset, in twips.
    QSignalSpy downs(&f.cal, &GraphicalCalendar::MouseDown);
    // Widget x 61 is client x 60, past the one-pixel border.
    QTest::mouseClick(&f.cal, Qt::LeftButton, {}, QPoint(61, 11));
    QCOMPARE(downs.size(), 1);
    // The third MouseDown argument is (60 - 20.5) pixels converted to twips, so block coordinates
    // are reported, not client ones.
    QCOMPARE(downs.at(0).at(2).toFloat(), (60.0f - 20.5f) * Draw::twipsPerPixelX());
    // Smaller: grows back.
    f.cal.resize(10, 10);
    // Any size below the needed one snaps back to it, and the offset returns to 0.
    QCOMPARE(f.cal.size(), needed);
    QCOMPARE(f.cal.layout().offsetX, 0.0f);
    // A larger font enlarges the cells and the control.
    const float cell = f.cal.layout().dayCellWidth;
    Draw::StdFont big = f.cal.Font();
    big.size = 14;
    f.cal.setFont(big);
    // Changing the font recalculates the cell metrics and resizes the control to the new needed
    // size.
    QVERIFY(f.cal.layout().dayCellWidth > cell);
    QCOMPARE(f.cal.size(), CalendarGeometry::neededSize(f.cal.layout()));
    f.cal.setCols(3);
    QCOMPARE(f.cal.width(), CalendarGeometry::neededSize(f.cal.layout()).width());
}

// Round-trips every property through a PropertyBag into a fresh control. Loading must not raise
// DateChange.
void TestCalendar::persistence()
{
    CalendarFixture f(QDate(2026, 8, 9), 3);
    f.cal.setRows(2);
    Draw::StdFont font;
    font.name = "Tahoma";
    font.size = 9;
    f.cal.setFont(font);
    PropertyBag bag;
    f.cal.WriteProperties(bag);
    // The keys must equal propertyKeys in both content and order. They include "SparateLineColor"
    // spelled as shown.
    QCOMPARE(bag.keys(), GraphicalCalendar::propertyKeys());
    QVERIFY(bag.keys().contains("SparateLineColor"));
    // Reading with a lower-case key must find the value written under the mixed-case key.
    QCOMPARE(bag.ReadProperty("sparatelinecolor").toInt(), 0x808080);

    GraphicalCalendar other;
    QSignalSpy changes(&other, &GraphicalCalendar::DateChange);
    other.ReadProperties(bag);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(other.BackColor(), 0xEEEEEE);
    QCOMPARE(other.SeparateLineColor(), 0x808080);
    QCOMPARE(other.TodayBorderColor(), 0x0000FF);
    QCOMPARE(other.Font(), font);
    QCOMPARE(other.Value(), QDate(2026, 8, 9));
    QCOMPARE(other.Rows(), 2);
    QCOMPARE(other.Cols(), 3);
    // After loading, the view starts on the first of Value's month.
    QCOMPARE(other.layout().firstShownMonth, QDate(2026, 8, 1));
    // Unusable stored counts keep what the control has.
    PropertyBag broken;
    // A row count of 0 and a column count of 9 are both rejected on load, and the control keeps
    // its current values.
    broken.WriteProperty("Rows", 0);
    broken.WriteProperty("Cols", 9);
    other.ReadProperties(broken);
    QCOMPARE(other.Rows(), 2);
    QCOMPARE(other.Cols(), 3);
}

// Creates the application object that widget tests need, then runs every slot of TestCalendar.
QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
