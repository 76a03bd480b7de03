/*
 * Implements a month calendar: rows × cols blocks of consecutive months, each with a title band,
 * two-letter Polish day names, a separator line and day cells, starting at
 * m_layout.firstShownMonth. CalendarGeometry holds the pure arithmetic (cell metrics, block and
 * cell origins, and the mapping from dates and points to cells), which layout, painting and the
 * mouse handlers share. Painting goes into a Surface through m_dc: all of it in PaintCalendar, or
 * one cell at a time for selection and hover. paintEvent copies the surface inside the frame.
 * Changes to the selected date m_value keep it within the shown blocks and emit DateChange; shifts
 * of the shown range emit PositionChange(false, …) once StartListening has been called.
 */
#include "controls/GraphicalCalendar.h"

#include "controls/DCStyles.h"
#include "controls/MouseCodes.h"
#include "controls/PropertyBag.h"
#include "controls/TextEdit.h"
#include "platform/clock/Clock.h"
#include "platform/draw/Gdi.h"

#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 TitleFill = 0xACE6FF;
constexpr qint32 TitleLight = 0xFFFFFF;
constexpr qint32 TitleDark = 0x50CBFE;
constexpr qint32 MarkedDayColor = 0xCA1300;
constexpr qint32 HoverLight = qint32(0x80000005u);
constexpr qint32 HoverDark = qint32(0x80000010u);
constexpr qint32 DefaultSelectedBack = 0xFF0000;

const QLocale &polish()
{
    // Built once, on the first call, and shared from then on.
    static const QLocale locale(QLocale::Polish);
    return locale;
}

// The arrows stand for the glyphs "3" and "4" of Webdings 10 pt, which is
// not installed here: they are drawn in a box of that font's size.
Draw::StdFont arrowFont()
{
    Draw::StdFont font;
    font.name = QStringLiteral("Webdings");
    font.size = 10;
    return font;
}

QDate firstOfMonth(QDate date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

// ---------------------------------------------------------------------------

namespace CalendarGeometry {

int weekday(QDate date)
{
    return date.dayOfWeek(); // Qt counts from Monday, as Polish weeks do
}

int monthDiff(QDate from, QDate to)
{
    // Counts calendar months and ignores days. Example: from 2023-11 to 2024-02 gives (2024*12+2)
    // - (2023*12+11) = 3.
    return (to.year() * 12 + to.month()) - (from.year() * 12 + from.month());
}

QDate firstShownMonth(QDate value, bool sendToBack, int rows, int cols)
{
    // With sendToBack the value sits in the last block. Example: 2 rows × 3 cols with a value in
    // March start the grid in October of the year before.
    const QDate month = sendToBack ? value.addMonths(1 - rows * cols) : value;
    return firstOfMonth(month);
}

void setMetrics(CalendarLayout &layout, float textWidth, float textHeight)
{
    // Example: text 14 × 13 gives cells of 20 × 16, a block width of 20*7 + 14 = 154 and a row
    // height of 16*8 + 3 = 131: the title, the day names and up to six weeks.
    layout.dayCellWidth = textWidth + 6;
    layout.dayCellHeight = textHeight + 3;
    layout.colWidth = layout.dayCellWidth * 7 + 14;
    layout.rowHeight = layout.dayCellHeight * 8 + 3;
}

QSize neededSize(const CalendarLayout &layout)
{
    // Example: 2 columns and 1 row with the metrics above give 310 × 133.
    return QSize(Draw::roundPixel(layout.cols * layout.colWidth + 2),
                 Draw::roundPixel(layout.rows * layout.rowHeight + 2));
}

QPointF blockOrigin(const CalendarLayout &layout, int row, int col)
{
    // Only x takes the centring offset; rows always start at the top.
    return QPointF(col * layout.colWidth + layout.offsetX, row * layout.rowHeight);
}

QPointF dayCellOrigin(const CalendarLayout &layout, int row, int col, int day)
{
    const QDate first = firstOfMonth(layout.firstShownMonth.addMonths(row * layout.cols + col));
    // i is the zero-based slot in a seven-column grid, where day 1 sits in its weekday's column.
    // Example: a month starting on Wednesday (weekday 3) puts day 1 at i = 2, in row 0, and day 6
    // at i = 7, in column 0 of row 1.
    const int i = day + weekday(first) - 2;
    const QPointF block = blockOrigin(layout, row, col);
    // The y origin skips two cell heights (title and day names) plus 3 pixels.
    return QPointF(float(i % 7) * layout.dayCellWidth + float(block.x()) + 7,
                   float(i / 7) * layout.dayCellHeight + float(block.y()) +
                       2 * layout.dayCellHeight + 3);
}

bool blockOfDate(const CalendarLayout &layout, QDate date, int *row, int *col)
{
    const int k = monthDiff(layout.firstShownMonth, date);
    // Truncating division, remainder with the sign of k.
    *row = k / layout.cols;
    *col = k % layout.cols;
    // Dates before the first shown month give a negative k, and so a negative column (k = -1 with
    // 3 columns gives row 0, col -1). Dates past the last block give too large a row; both return
    // false.
    return *row >= 0 && *row < layout.rows && *col >= 0 && *col < layout.cols;
}

CalendarHit hitTest(const CalendarLayout &layout, float x, float y)
{
    CalendarHit hit;
    // Block indexes come from integer division of rounded pixels. A small negative x still
    // truncates to column 0, but its dayCol then comes out negative and onDay false.
    const int colWidth = Draw::roundPixel(layout.colWidth);
    const int rowHeight = Draw::roundPixel(layout.rowHeight);
    if (colWidth <= 0 || rowHeight <= 0 || layout.dayCellWidth <= 0 || layout.dayCellHeight <= 0) {
        hit.row = layout.rows; // no metrics yet: outside the grid
        return hit;
    }
    const float xc = x - layout.offsetX;
    hit.col = Draw::roundPixel(xc) / colWidth;
    hit.row = Draw::roundPixel(y) / rowHeight;
    // Both day indexes count from the first week row: dayRow is -2 across the title band and -1
    // across the day names.
    hit.dayCol = int(std::floor((xc - float(hit.col) * layout.colWidth - 7) / layout.dayCellWidth));
    hit.dayRow =
        int(std::floor((y - float(hit.row) * layout.rowHeight - 3 - 2 * layout.dayCellHeight) /
                       layout.dayCellHeight));
    hit.month = firstOfMonth(layout.firstShownMonth.addMonths(hit.row * layout.cols + hit.col));
    // This inverts dayCellOrigin's slot formula.
    hit.day = (hit.dayRow * 7 + hit.dayCol) - (weekday(hit.month) - 2);
    // The empty slots before day 1 and after the last day, and x beyond the seven columns, are not
    // days.
    hit.onDay =
        hit.day >= 1 && hit.day <= hit.month.daysInMonth() && hit.dayCol >= 0 && hit.dayCol <= 6;
    return hit;
}

bool onLeftArrow(float x, float arrowWidth)
{
    // Matches the left arrow, which drawArrow places from x = 2.
    return 2 < x && x < arrowWidth + 2;
}

bool onRightArrow(float x, float clientWidth, float arrowWidth)
{
    // The glyph is placed from the outer width, two pixels wider than the
    // client area, so it sits flush with the client's right edge.
    return clientWidth - arrowWidth < x && x < clientWidth;
}

} // namespace CalendarGeometry

// ---------------------------------------------------------------------------

GraphicalCalendar::GraphicalCalendar(QWidget *parent) : QFrame(parent)
{
    // The flat static edge: one pixel round the client area.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Needed for hover frames while no button is held.
    setMouseTracking(true);
    // Qt numbers the days 1 (Monday) to 7 (Sunday); the first two letters of each short name
    // become the header.
    for (int i = 1; i <= 7; ++i)
        m_dayNames.append(polish().dayName(i, QLocale::ShortFormat).left(2));
    m_value = Clock::today();
    m_menu = new QMenu(this);
    QAction *action = m_menu->addAction(QStringLiteral("Dzisiejsza data"));
    action->setObjectName(QStringLiteral("mnuToday"));
    connect(action, &QAction::triggered, this, &GraphicalCalendar::mnuToday);
    // Metrics exist from construction on, so hitTest and PaintCalendar have sizes before the first
    // show.
    LayoutCalendar();
}

GraphicalCalendar::~GraphicalCalendar() = default;

// The key format of m_selectedDates, for example "2024-03-05".
QString GraphicalCalendar::dateText(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QStringList GraphicalCalendar::propertyKeys()
{
    return {QStringLiteral("BackColor"),
            QStringLiteral("ForeColor"),
            QStringLiteral("Font"),
            QStringLiteral("SelectedForeColor"),
            QStringLiteral("SparateLineColor"),
            QStringLiteral("TodayBorderColor"),
            QStringLiteral("DayNamesForeColor"),
            QStringLiteral("Value"),
            QStringLiteral("Cols"),
            QStringLiteral("Rows")};
}

void GraphicalCalendar::ReadProperties(const PropertyBag &bag)
{
    // A value that is not an integer leaves the field as it was.
    auto readColor = [&bag](const QString &key, qint32 &field) {
        bool ok = false;
        const qint32 v = bag.ReadProperty(key).toInt(&ok);
        if (ok)
            field = v;
    };
    // The bounds match setCols (at most 5) and setRows (at most 7).
    auto readCount = [&bag](const QString &key, int &field, int most) {
        bool ok = false;
        const int v = bag.ReadProperty(key).toInt(&ok);
        // 0 or a wild count would break the block arithmetic.
        if (ok && v >= 1 && v <= most)
            field = v;
    };
    readColor(QStringLiteral("BackColor"), m_backColor);
    readColor(QStringLiteral("ForeColor"), m_foreColor);
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"));
    // Unlike BlueCommand, any value convertible to StdFont is accepted.
    if (font.canConvert<Draw::StdFont>())
        m_font = font.value<Draw::StdFont>();
    readColor(QStringLiteral("SelectedForeColor"), m_selectedForeColor);
    readColor(QStringLiteral("SparateLineColor"), m_separateLineColor);
    readColor(QStringLiteral("TodayBorderColor"), m_todayBorderColor);
    readColor(QStringLiteral("DayNamesForeColor"), m_dayNamesForeColor);
    // A missing or invalid date keeps the current value.
    const QDate value = bag.ReadProperty(QStringLiteral("Value")).toDate();
    if (value.isValid())
        m_value = value;
    readCount(QStringLiteral("Cols"), m_layout.cols, 5);
    readCount(QStringLiteral("Rows"), m_layout.rows, 7);
    // The first shown month is recomputed from the loaded value and counts, and so are the metrics
    // for the loaded font.
    LayoutCalendar();
}

void GraphicalCalendar::WriteProperties(PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor);
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor);
    bag.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(m_font));
    bag.WriteProperty(QStringLiteral("SelectedForeColor"), m_selectedForeColor);
    bag.WriteProperty(QStringLiteral("SparateLineColor"), m_separateLineColor);
    bag.WriteProperty(QStringLiteral("TodayBorderColor"), m_todayBorderColor);
    bag.WriteProperty(QStringLiteral("DayNamesForeColor"), m_dayNamesForeColor);
    bag.WriteProperty(QStringLiteral("Value"), m_value);
    // The counts are stored as 16-bit integers.
    bag.WriteProperty(QStringLiteral("Cols"), qint16(m_layout.cols));
    bag.WriteProperty(QStringLiteral("Rows"), qint16(m_layout.rows));
}

// --- properties ------------------------------------------------------------

void GraphicalCalendar::setBackColor(qint32 color)
{
    m_backColor = color;
    // Each colour setter repaints the whole calendar.
    PaintCalendar();
}

void GraphicalCalendar::setSeparateLineColor(qint32 color)
{
    m_separateLineColor = color;
    PaintCalendar();
}

void GraphicalCalendar::setForeColor(qint32 color)
{
    m_foreColor = color;
    PaintCalendar();
}

void GraphicalCalendar::setSelectedForeColor(qint32 color)
{
    m_selectedForeColor = color;
    PaintCalendar();
}

void GraphicalCalendar::setSelectedBackColor(qint32 color)
{
    m_selectedBackColor = color;
    PaintCalendar();
}

void GraphicalCalendar::setTodayBorderColor(qint32 color)
{
    m_todayBorderColor = color;
    PaintCalendar();
}

void GraphicalCalendar::setDayNamesForeColor(qint32 color)
{
    m_dayNamesForeColor = color;
    PaintCalendar();
}

void GraphicalCalendar::setValue(QDate date)
{
    // An invalid or unchanged date does nothing and emits nothing.
    if (!date.isValid() || date == m_value)
        return;
    m_value = date;
    // The shown range moves only as far as needed. Example: 6 blocks starting in January and a
    // date in August give n = 7 > 5, so the first shown month becomes March; a date already shown
    // leaves it.
    const int n = CalendarGeometry::monthDiff(m_layout.firstShownMonth, date);
    const int blocks = m_layout.rows * m_layout.cols;
    if (n < 0)
        m_layout.firstShownMonth = date;
    else if (n > blocks - 1)
        m_layout.firstShownMonth = date.addMonths(1 - blocks);
    if (m_listening)
        Q_EMIT PositionChange(false, m_layout.firstShownMonth);
    PaintCalendar();
    // DateChange follows the repaint, so handlers see the new date already drawn.
    Q_EMIT DateChange();
}

void GraphicalCalendar::setFont(const Draw::StdFont &font)
{
    m_font = font;
    // A new font changes the cell metrics, so layout comes first, then the size rule, then the
    // repaint.
    LayoutCalendar();
    applySizeRule();
    PaintCalendar();
}

void GraphicalCalendar::setRows(int rows)
{
    if (rows < 1 || rows > 7 || rows == m_layout.rows)
        return;
    m_layout.rows = rows;
    applySizeRule();
    if (m_listening)
        Q_EMIT PositionChange(false, m_layout.firstShownMonth);
    PaintCalendar();
    // Unlike setCols, this emits PositionChange(true) whether or not StartListening has been
    // called.
    Q_EMIT PositionChange(true, m_layout.firstShownMonth);
}

void GraphicalCalendar::setCols(int cols)
{
    if (cols < 1 || cols > 5)
        return;
    m_layout.cols = cols;
    applySizeRule();
    if (m_listening)
        Q_EMIT PositionChange(false, m_layout.firstShownMonth);
    PaintCalendar();
}

void GraphicalCalendar::Refresh()
{
    // Refresh also resets the selected background to DefaultSelectedBack.
    m_selectedBackColor = DefaultSelectedBack;
    PaintCalendar();
}

void GraphicalCalendar::StartListening()
{
    // From now on range shifts also emit PositionChange(false, …); this call emits
    // PositionChange(true) once.
    m_listening = true;
    Q_EMIT PositionChange(true, m_layout.firstShownMonth);
}

void GraphicalCalendar::RaisePositionChange()
{
    Q_EMIT PositionChange(true, m_layout.firstShownMonth);
}

QSize GraphicalCalendar::sizeHint() const
{
    return CalendarGeometry::neededSize(m_layout);
}

QSize GraphicalCalendar::minimumSizeHint() const
{
    // Same as sizeHint: exactly the blocks plus 2 pixels.
    return CalendarGeometry::neededSize(m_layout);
}

// --- layout ----------------------------------------------------------------

void GraphicalCalendar::LayoutCalendar()
{
    // The surface is matched to the contents rectangle before anything is measured through m_dc.
    ensureImage();
    DCStyles styles(m_dc);
    styles.ChangeFont(m_font);
    m_layout.firstShownMonth =
        CalendarGeometry::firstShownMonth(m_value, m_sendToBack, m_layout.rows, m_layout.cols);
    // Day names and the numbers 1–31 are measured together, so every cell fits the widest and
    // tallest of them. The result comes back as text of the form width "x" height.
    QStringList texts = m_dayNames;
    for (int d = 1; d <= 31; ++d)
        texts.append(QString::number(d));
    const QStringList measured = TextEdit::MeasureTextList(m_dc, texts).split(QLatin1Char('x'));
    const float width = measured.value(0).toFloat();
    const float height = measured.value(1).toFloat();
    CalendarGeometry::setMetrics(m_layout, width, height);

    // The arrow box is the size of glyph "3" in arrowFont; drawArrow centres its triangle in that
    // box, and the arrow hit tests use its width.
    styles.ChangeFont(arrowFont());
    m_arrowSize = QSizeF(TextEdit::MaxLineWidth(m_dc, QStringLiteral("3")),
                         TextEdit::MeasureTextHeight(m_dc, QStringLiteral("3"), false, 1));
    styles.KillFont();
    // The size hint depends on the new metrics.
    updateGeometry();
}

void GraphicalCalendar::applySizeRule()
{
    // Before the first show nothing happens; showEvent calls this once m_shownOnce is set.
    if (!m_shownOnce)
        return;
    updateGeometry();
    const QSize needed = CalendarGeometry::neededSize(m_layout);
    int w = width();
    int h = height();
    // Spare width centres the blocks: 330 pixels for a needed 310 give an offset of 10. A narrower
    // control is widened to the needed width with no offset. Height only ever grows.
    if (w >= needed.width()) {
        m_layout.offsetX = float(w - needed.width()) / 2;
    } else {
        m_layout.offsetX = 0;
        w = needed.width();
    }
    h = std::max(h, needed.height());
    if (QSize(w, h) != size()) {
        // A visible control comes back here through resizeEvent at once.
        resize(w, h);
        // The offset is recomputed only if the resize actually took the asked size.
        if (size() == QSize(w, h))
            m_layout.offsetX = float(w - needed.width()) / 2;
    }
    PaintCalendar();
}

void GraphicalCalendar::ensureImage()
{
    // The surface is recreated only when the contents rectangle moved or changed size.
    if (m_surface.area() != contentsRect())
        m_surface.reset(this, contentsRect(), Qt::white);
}

// --- painting --------------------------------------------------------------

void GraphicalCalendar::PaintCalendar()
{
    ensureImage();
    m_surface.fill(Qt::white);
    const float wp = float(width());
    const float hp = float(height());
    const CalendarLayout &l = m_layout;
    DCStyles styles(m_dc);
    TextEdit::FillRectColor(m_dc, 0, 0, wp, hp, m_backColor);

    // cur advances one month per block in row-major order, the same order as dayCellOrigin's row *
    // cols + col.
    QDate cur = l.firstShownMonth;
    for (int r = 0; r < l.rows; ++r) {
        for (int c = 0; c < l.cols; ++c) {
            const QDate first = firstOfMonth(cur);
            const QPointF origin = CalendarGeometry::blockOrigin(l, r, c);
            const float bx = float(origin.x());
            const float by = float(origin.y());
            TextEdit::FillRectColor(m_dc, bx + 1, by + 1, l.colWidth, l.dayCellHeight, TitleFill);

            styles.ChangeFont(m_font);
            styles.ChangeColor(m_foreColor);
            const QString title = polish().standaloneMonthName(cur.month(), QLocale::LongFormat) +
                                  QLatin1Char(' ') + QString::number(cur.year());
            const float h = TextEdit::MeasureTextHeight(m_dc, title, false, 1);
            TextEdit::DrawTextInRect(m_dc, title, false, bx + 2, by + l.dayCellHeight / 2 - h / 2,
                                     l.colWidth - 2, 2, 0);

            // Centred in the title band, one pixel lower.
            const float arrowTop = l.dayCellHeight / 2 + 1 - float(m_arrowSize.height()) / 2;
            // Only the top-left block gets the left arrow and only the top-right block the right
            // one. The right arrow is placed from the widget width, not from its block.
            if (r == 0 && c == 0)
                drawArrow(2, arrowTop, true);
            if (r == 0 && c == l.cols - 1)
                drawArrow(wp - 2 - float(m_arrowSize.width()), arrowTop, false);

            // Light top and left edges with dark bottom and right edges give the title band a
            // raised look.
            styles.ChangePen(1, TitleLight);
            TextEdit::DrawLine(m_dc, bx, by, bx + l.colWidth - 1, by);
            TextEdit::DrawLine(m_dc, bx, by, bx, by + l.dayCellHeight);
            styles.ChangePen(1, TitleDark);
            TextEdit::DrawLine(m_dc, bx, by + l.dayCellHeight, bx + l.colWidth - 1,
                               by + l.dayCellHeight);
            TextEdit::DrawLine(m_dc, bx + l.colWidth - 1, by, bx + l.colWidth - 1,
                               by + l.dayCellHeight + 1);

            styles.ChangeFont(m_font);
            styles.ChangeColor(m_dayNamesForeColor);
            for (int i = 0; i < 7; ++i) {
                const QString &name = m_dayNames.at(i);
                const float nh = TextEdit::MeasureTextHeight(m_dc, name, false, 1);
                TextEdit::DrawTextInRect(m_dc, name, false, float(i) * l.dayCellWidth + bx + 8,
                                         by + l.dayCellHeight + 2 + l.dayCellHeight / 2 - nh / 2,
                                         l.dayCellWidth, 2, 0);
            }

            styles.ChangePen(1, m_separateLineColor);
            // The separator under the day names is inset 7 pixels at each end.
            TextEdit::DrawLine(m_dc, bx + 7, by + 2 * l.dayCellHeight + 1, bx + l.colWidth - 7,
                               by + 2 * l.dayCellHeight + 1);

            for (int d = 1; d <= first.daysInMonth(); ++d) {
                const QPointF cell = CalendarGeometry::dayCellOrigin(l, r, c, d);
                drawDay(float(cell.x()), float(cell.y()), first, d);
            }
            // drawDay may leave m_font bold, so the next block's title and later layouts need it
            // reset.
            m_font.setBold(false);
            cur = cur.addMonths(1);
        }
    }
    styles.KillFont();
    styles.KillPen();
    // Only the image changed; the paint event copies it to the screen.
    update();
}

void GraphicalCalendar::drawArrow(float left, float top, bool pointsLeft)
{
    // A filled triangle, k + 1 pixels wide and 2k + 1 high, centred in the
    // glyph's box, in the text colour.
    const float boxWidth = float(m_arrowSize.width());
    // k is half the rounded box width, but at least 2. Example: a box 13 wide gives k = 6, a
    // triangle 7 wide and 13 high, starting 3 pixels into the box.
    const int k = std::max(2, Draw::roundPixel(boxWidth) / 2);
    const int x0 = Draw::roundPixel(left + (boxWidth - float(k + 1)) / 2);
    const int yc = Draw::roundPixel(top + float(m_arrowSize.height()) / 2);
    DCStyles styles(m_dc);
    // The pen takes the text colour the caller last selected, which PaintCalendar sets to the fore
    // colour.
    styles.ChangePen(1, qint32(m_dc->textColor()));
    for (int j = -k; j <= k; ++j) {
        const int length = k + 1 - std::abs(j);
        // Row j is k + 1 - |j| long. Pointing left, rows start further right as |j| grows, so all
        // of them end at x0 + k + 1 and the tip is at the left. Pointing right, all rows start at
        // x0.
        const int start = pointsLeft ? x0 + std::abs(j) : x0;
        TextEdit::DrawLine(m_dc, float(start), float(yc + j), float(start + length), float(yc + j));
    }
    styles.KillPen();
}

void GraphicalCalendar::drawDay(float x, float y, QDate first, int day)
{
    const CalendarLayout &l = m_layout;
    const QDate date = first.addDays(day - 1);
    // A date listed in m_selectedDates is drawn bold.
    const bool bold = m_selectedDates.contains(dateText(date));
    DCStyles styles(m_dc);
    // This changes the member font; every caller resets it to regular weight afterwards.
    m_font.setBold(bold);
    styles.ChangeFont(m_font);
    // The selected value uses the selected colours. Other days use the back colour, and marked
    // days MarkedDayColor.
    if (date == m_value) {
        TextEdit::FillRectColor(m_dc, x, y, l.dayCellWidth, l.dayCellHeight, m_selectedBackColor);
        styles.ChangeColor(m_selectedForeColor);
    } else {
        TextEdit::FillRectColor(m_dc, x, y, l.dayCellWidth, l.dayCellHeight, m_backColor);
        styles.ChangeColor(bold ? MarkedDayColor : m_foreColor);
    }
    const QString text = QString::number(day);
    const float h = TextEdit::MeasureTextHeight(m_dc, text, false, 1);
    TextEdit::DrawTextInRect(m_dc, text, false, x, y + l.dayCellHeight / 2 - h / 2, l.dayCellWidth,
                             2, 0);

    // The year is not compared: the same day of another year is framed too.
    const QDate now = Clock::today();
    if (first.month() == now.month() && day == now.day()) {
        styles.ChangePen(1, m_todayBorderColor);
        // A null brush outlines the rectangle without covering the number; the previous brush is
        // restored after.
        const Draw::Brush brush = m_dc->selectBrush(m_dc->nullBrush());
        TextEdit::DrawRectangle(m_dc, x, y, l.dayCellWidth, l.dayCellHeight);
        m_dc->selectBrush(brush);
    }
    styles.KillFont();
    styles.KillPen();
}

void GraphicalCalendar::PaintDayCell(int row, int col, int day)
{
    const CalendarLayout &l = m_layout;
    // A block outside the grid does nothing; this catches dates that paintDateCell could not
    // place.
    if (row < 0 || row >= l.rows || col < 0 || col >= l.cols)
        return;
    ensureImage();
    const QDate first = firstOfMonth(l.firstShownMonth.addMonths(row * l.cols + col));
    const QPointF cell = CalendarGeometry::dayCellOrigin(l, row, col, day);
    drawDay(float(cell.x()), float(cell.y()), first, day);
    m_font.setBold(false);
    // Only this cell's part of the surface changed, so only its rows are repainted.
    invalidateCellRows(float(cell.x()), float(cell.y()));
}

void GraphicalCalendar::paintDateCell(QDate date)
{
    int row = 0;
    int col = 0;
    // The result of blockOfDate is ignored here; PaintDayCell's own bounds check rejects dates
    // that are not shown.
    CalendarGeometry::blockOfDate(m_layout, date, &row, &col);
    PaintDayCell(row, col, date.day());
}

void GraphicalCalendar::drawHoverFrame(QDate date)
{
    const CalendarLayout &l = m_layout;
    int row = 0;
    int col = 0;
    // A date outside the shown blocks gets no frame.
    if (!CalendarGeometry::blockOfDate(l, date, &row, &col))
        return;
    const QPointF cell = CalendarGeometry::dayCellOrigin(l, row, col, date.day());
    const float x = float(cell.x());
    const float y = float(cell.y());
    DCStyles styles(m_dc);
    // A light top and left edge with a dark bottom and right edge, drawn over the cell's own
    // colours.
    styles.ChangePen(1, HoverLight);
    TextEdit::DrawLine(m_dc, x, y, x + l.dayCellWidth - 1, y);
    TextEdit::DrawLine(m_dc, x, y, x, y + l.dayCellHeight);
    styles.ChangePen(1, HoverDark);
    TextEdit::DrawLine(m_dc, x, y + l.dayCellHeight - 1, x + l.dayCellWidth - 1,
                       y + l.dayCellHeight - 1);
    TextEdit::DrawLine(m_dc, x + l.dayCellWidth - 1, y, x + l.dayCellWidth - 1,
                       y + l.dayCellHeight);
    invalidateCellRows(x, y);
    styles.KillFont();
    styles.KillPen();
}

void GraphicalCalendar::invalidateCellRows(float x, float y)
{
    // The rectangle runs from x = 0 to the cell's right edge over the cell's height. Example: a
    // cell at (50, 40) of 20 × 16 gives (0, 40)–(69, 55), then shifted into widget coordinates.
    const QRect client(QPoint(0, Draw::roundPixel(y)),
                       QPoint(Draw::roundPixel(x + m_layout.dayCellWidth) - 1,
                              Draw::roundPixel(y + m_layout.dayCellHeight) - 1));
    update(client.translated(contentsRect().topLeft()));
}

// --- events ----------------------------------------------------------------

void GraphicalCalendar::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // On the first show, the layout is measured again, then the size rule applies now that
        // m_shownOnce is set.
        LayoutCalendar();
        applySizeRule();
    }
}

void GraphicalCalendar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    ensureImage();
    // The surface follows the contents rectangle first; the size rule then re-centres and
    // repaints. Its own resize returns here once the sizes agree.
    applySizeRule();
}

void GraphicalCalendar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // Moved to a screen of another scale, or to where its edges fall on
    // other device pixels: drawn again for them, the hover frame too.
    if (!m_surface.fits(painter)) {
        m_surface.reset(painter, contentsRect(), Qt::white);
        PaintCalendar();
        if (m_hoverShown)
            drawHoverFrame(m_hoverDate);
    }
    m_surface.show(painter);
    // QFrame's frame is drawn last, over the edge of the copied image.
    drawFrame(&painter);
}

QPointF GraphicalCalendar::clientPos(const QPointF &widgetPos) const
{
    // Widget coordinates minus the frame's offset; the geometry functions work in these client
    // coordinates.
    return widgetPos - QPointF(contentsRect().topLeft());
}

void GraphicalCalendar::mousePressEvent(QMouseEvent *event)
{
    // Other buttons press nothing; the right button acts on release.
    if (event->button() != Qt::LeftButton)
        return;
    m_leftPressed = true;
    leftPress(event);
}

void GraphicalCalendar::leftPress(QMouseEvent *event)
{
    const QPointF pos = clientPos(event->position());
    const float x = float(pos.x());
    const float y = float(pos.y());
    CalendarLayout &l = m_layout;
    const CalendarHit hit = CalendarGeometry::hitTest(l, x, y);
    // Day clicks need a hit inside the grid; arrow clicks only need the title band of the first
    // row.
    const bool inGrid = hit.row >= 0 && hit.row < l.rows && hit.col >= 0 && hit.col < l.cols;
    // The arrows are drawn at the client's edges, outside the centred blocks
    // when the control is wider than they are: test them where they are drawn.
    const bool titleBand = hit.row == 0 && hit.dayRow == -2;
    const bool leftArrow =
        titleBand && CalendarGeometry::onLeftArrow(x, float(m_arrowSize.width()));
    const bool rightArrow =
        titleBand && CalendarGeometry::onRightArrow(x, float(contentsRect().width()),
                                                    float(m_arrowSize.width()));
    if (!inGrid && !leftArrow && !rightArrow)
        return;

    // A day click repaints only the old and new cells instead of the whole calendar.
    if (inGrid && hit.dayRow != -2 && hit.onDay) {
        const QDate old = m_value;
        m_value = hit.date();
        paintDateCell(old);
        paintDateCell(m_value);
        Q_EMIT DateChange();
    }
    const int blocks = l.rows * l.cols;
    // The range moves back one month. If the value falls past the last block, it moves into the
    // last block, its day clamped by the new first month. Example: 6 blocks now starting in
    // February 2024, value 31 August, diff 6 > 5: day min(31, 29) = 29 gives 29 July.
    if (leftArrow) {
        l.firstShownMonth = l.firstShownMonth.addMonths(-1);
        if (CalendarGeometry::monthDiff(l.firstShownMonth, m_value) > blocks - 1) {
            const int day = std::min(m_value.day(), l.firstShownMonth.daysInMonth());
            m_value = QDate(l.firstShownMonth.year(), l.firstShownMonth.month(), day)
                          .addMonths(blocks - 1);
            Q_EMIT DateChange();
        }
        if (m_listening)
            Q_EMIT PositionChange(false, l.firstShownMonth);
        PaintCalendar();
    }
    if (rightArrow) {
        l.firstShownMonth = l.firstShownMonth.addMonths(1);
        // If the value falls before the new first month, it moves into that month, its day clamped
        // to the month's length.
        if (CalendarGeometry::monthDiff(l.firstShownMonth, m_value) < 0) {
            const int day = std::min(m_value.day(), l.firstShownMonth.daysInMonth());
            m_value = QDate(l.firstShownMonth.year(), l.firstShownMonth.month(), day);
            Q_EMIT DateChange();
        }
        if (m_listening)
            Q_EMIT PositionChange(false, l.firstShownMonth);
        PaintCalendar();
    }
    // MouseDown reports twips, with x measured from the centred blocks. Clicks outside the grid
    // and the arrows returned above without it.
    const float xc = x - l.offsetX;
    Q_EMIT MouseDown(MouseCodes::button(event->button()), MouseCodes::shift(event->modifiers()),
                     xc * Draw::twipsPerPixelX(), y * Draw::twipsPerPixelY());
}

void GraphicalCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF pos = clientPos(event->position());
    // The menu opens at the release point of a right click.
    if (event->button() == Qt::RightButton)
        m_menu->popup(event->globalPosition().toPoint());
    Q_EMIT MouseUp(MouseCodes::button(event->button()), MouseCodes::shift(event->modifiers()),
                   float(pos.x()) * Draw::twipsPerPixelX(),
                   float(pos.y()) * Draw::twipsPerPixelY());
    if (event->button() == Qt::LeftButton) {
        // Click needs a left release inside the widget after a press that mousePressEvent handled;
        // a double click clears the flag.
        const bool click = m_leftPressed && rect().contains(event->position().toPoint());
        m_leftPressed = false;
        if (click)
            Q_EMIT Click();
    }
}

void GraphicalCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt hands the second of two quick presses over as a double click: it is
    // a press all the same (an arrow moves one more month), then DblClick.
    // Its release is not a second Click.
    m_leftPressed = false;
    leftPress(event);
    // m_overDayCell comes from the last mouse move, not from this event's position.
    if (m_overDayCell)
        Q_EMIT DblClick();
}

void GraphicalCalendar::mouseMoveEvent(QMouseEvent *event)
{
    // Lets leaveEvent tell a real exit from a leave without any move before it.
    m_pointerInside = true;
    const QPointF pos = clientPos(event->position());
    const CalendarLayout &l = m_layout;
    const CalendarHit hit = CalendarGeometry::hitTest(l, float(pos.x()), float(pos.y()));
    // Outside the grid the hover frame stays as it is.
    if (hit.row < 0 || hit.row >= l.rows || hit.col < 0 || hit.col >= l.cols)
        return;
    if (hit.onDay) {
        m_overDayCell = true;
        const QDate t = hit.date();
        // Moves within the same cell do nothing.
        if (m_hoverShown && m_hoverDate == t)
            return;
        // The old cell is repainted to erase its frame before the new one is framed.
        if (m_hoverShown)
            paintDateCell(m_hoverDate);
        m_hoverDate = t;
        m_hoverShown = true;
        drawHoverFrame(t);
    } else {
        // Over a block's title, day names or empty slots, the frame is erased.
        m_overDayCell = false;
        if (m_hoverShown)
            paintDateCell(m_hoverDate);
        m_hoverShown = false;
    }
}

void GraphicalCalendar::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    if (!m_pointerInside)
        return;
    // Erases the hover frame; MouseOut is emitted only after a move inside.
    if (m_hoverShown)
        paintDateCell(m_hoverDate);
    m_hoverShown = false;
    m_pointerInside = false;
    Q_EMIT MouseOut();
}

void GraphicalCalendar::mnuToday()
{
    const QDate now = Clock::today();
    // Goes through setValue, which shifts the shown range if needed and emits DateChange.
    if (now != m_value)
        setValue(now);
}
