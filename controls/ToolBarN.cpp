/*
 * Paints a toolbar of items into a Surface. layoutBar draws the background bands and lines, and
 * PaintElements only records the slot geometry and marks the elements stale. drawElements, run
 * from paintEvent and paintItem, then draws the title and every visible item in its normal state.
 * drawItem places an item by blockStart and its position, and puts a cached state picture, the
 * icon and the two-pass text over it. The mouse handlers keep m_hotKey and m_pressed through
 * HitTest and emit ItemClick on a left release. Item changes arrive through the TBNItems signals
 * connected in the constructor.
 */
#include "controls/ToolBarN.h"

#include "controls/DCStyles.h"
#include "controls/ShownText.h"
#include "controls/TextEdit.h"

#include <QLinearGradient>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <utility>

using Draw::rgb;

namespace {

// The state picture's size in logical pixels; drawItem centres it on x0 + 30.
constexpr int PictureWidth = 61;
constexpr int PictureHeight = 63;

qint32 value(Draw::ColorRef c)
{
    return qint32(c);
}

// The bar's background at row y of the item area, as the layout and
// PaintElements leave it, so that a normal item blends into the bar.
QImage backgroundStrip()
{
    // The bar is rebuilt one pixel wide, and its rows 2 to 64 are copied, because the item area
    // starts at row 2.
    QImage strip(1, PictureHeight, QImage::Format_RGB32);
    QImage bar(1, 80, QImage::Format_RGB32);
    bar.fill(Draw::toQColor(Draw::ColorRef(ToolBarN::DefaultBackColor)));
    Draw::DeviceContext dc(&bar, 96, 96);
    TextEdit::GradientFill(&dc, TextEdit::MakeRGB(169, 191, 205), TextEdit::MakeRGB(88, 138, 173),
                           0, 1, 1, 30, true);
    TextEdit::GradientFill(&dc, TextEdit::MakeRGB(76, 127, 164), TextEdit::MakeRGB(101, 138, 165),
                           0, 31, 1, 31, true);
    // These are strip rows 61 and 62: the line colour layoutBar draws at row 63 and the dark
    // colour its lower band starts with.
    dc.setPixel(0, 63, rgb(175, 195, 209));
    dc.setPixel(0, 64, rgb(118, 156, 184));
    for (int y = 0; y < PictureHeight; ++y)
        strip.setPixel(0, y, bar.pixel(0, y + 2));
    return strip;
}

// The device rows that the picture's rows start at, and its bottom, laid
// evenly at the ratio.
QList<int> evenRows(qreal ratio)
{
    QList<int> rows;
    for (int k = 0; k <= PictureHeight; ++k)
        rows.append(qRound(k * ratio));
    return rows;
}

// State picture at a ratio, its rows on the given device rows: the bar's
// background, and for hot and pressed a rounded box drawn at the device
// resolution, its outline on whole device pixels (logical columns 3 to 57
// and rows 1 to 57).
QImage makePicture(int state, qreal ratio, const QList<int> &rows)
{
    const QImage strip = backgroundStrip();
    QImage pic(qRound(PictureWidth * ratio), rows.last(), QImage::Format_RGB32);
    for (int row = 0; row < PictureHeight; ++row)
        for (int y = rows[row]; y < rows[row + 1]; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(pic.scanLine(y));
            std::fill(line, line + pic.width(), strip.pixel(0, row));
        }
    if (state == 2 || state == 4) {
        // The pen is a whole number of device pixels, at least 1: ratio 1.5 gives 1 and ratio 2
        // gives 2. The 1e-6 keeps a ratio stored just under 2 from falling to 1.
        const qreal pen = std::max(1, int(std::floor(ratio + 1e-6)));
        // Insetting by half the pen puts the stroke's outer edge on a device-pixel boundary.
        const QPointF topLeft(qRound(3 * ratio) + pen / 2, rows[1] + pen / 2);
        // rows[58] is where logical row 58 starts, so the outline ends with row 57.
        const QPointF bottomRight(qRound(58 * ratio) - pen / 2, rows[58] - pen / 2);
        const QRectF box(topLeft, bottomRight);
        QPainter p(&pic);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(box, 5 * ratio, 5 * ratio);
        // Hot is lit from above, pressed sunk with a light lower edge.
        const bool hot = state == 2;
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, hot ? QColor(255, 255, 255, 110) : QColor(10, 30, 55, 120));
        fill.setColorAt(0.5, hot ? QColor(255, 255, 255, 45) : QColor(20, 45, 75, 70));
        fill.setColorAt(1, hot ? QColor(200, 225, 245, 80) : QColor(40, 70, 100, 50));
        p.fillPath(path, fill);
        p.setPen(QPen(hot ? QColor(235, 245, 255, 200) : QColor(25, 45, 70, 220), pen));
        p.drawPath(path);
        if (!hot) {
            p.setPen(QPen(QColor(255, 255, 255, 60), pen));
            p.drawLine(QPointF(box.left() + 5 * ratio, box.bottom()),
                       QPointF(box.right() - 5 * ratio, box.bottom()));
        }
    }
    // Normal and disabled show the bar itself.
    pic.setDevicePixelRatio(ratio);
    return pic;
}

} // namespace

ToolBarN::ToolBarN(QWidget *parent) : QWidget(parent), m_items(new TBNItems(this))
{
    m_itemFont.name = QStringLiteral("Tahoma");
    m_itemFont.size = 8;
    m_itemFont.charset = 238;
    m_itemFont.setBold(false);
    m_titleFont.name = QStringLiteral("Trebuchet MS");
    m_titleFont.size = 25;
    m_titleFont.charset = 238;
    // This starts at one pixel wide; resizeEvent and paintEvent make it again at the real size.
    m_surface.reset(this, QRect(0, 0, 1, BarHeight),
                    Draw::toQColor(Draw::resolveColor(m_backColor)));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(BarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_items, &TBNItems::ChangedItem, this, &ToolBarN::onChangedItem);
    connect(m_items, &TBNItems::ChangedList, this, &ToolBarN::onChangedList);
}

void ToolBarN::setTitle(const QString &title)
{
    m_title = ShownText::cut(title, TitleWidth);
}

QImage ToolBarN::statePicture(int state, qreal ratio, QList<int> rows)
{
    // States are 1 normal, 2 hot, 3 disabled and 4 pressed, as drawItem chooses them; anything
    // else gives a null image.
    if (state < 1 || state > 4)
        return QImage();
    // A row list of the wrong length is replaced by the even layout for the ratio.
    if (rows.size() != PictureHeight + 1)
        rows = evenRows(ratio);
    // Made once for each ratio and way of laying the rows that a bar is
    // shown with.
    static QMap<std::pair<qreal, QList<int>>, std::array<QImage, 4>> made;
    const std::pair<qreal, QList<int>> key(ratio, rows);
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, {makePicture(1, ratio, rows), makePicture(2, ratio, rows),
                               makePicture(3, ratio, rows), makePicture(4, ratio, rows)});
    return (*it)[state - 1];
}

int ToolBarN::slotsFor(float width)
{
    // With an item width W, a width of 4.5W gives 4 slots and the slot origin 0.5W.
    return int(std::floor(width / ItemWidth));
}

float ToolBarN::slotOriginFor(float width)
{
    return width - float(slotsFor(width)) * ItemWidth;
}

float ToolBarN::blockStart(float width, int visibleItems)
{
    const int slots = slotsFor(width);
    // Items are right-aligned: item p stands at blockStart + W·p. For a width of 4.5W and 2
    // visible items the start is 0.5W + W = 1.5W, so item 2 ends at 4.5W. When the items don't
    // fit, the block starts at the slot origin.
    return slotOriginFor(width) +
           ItemWidth * float(visibleItems > slots - 1 ? 0 : slots - visibleItems - 1);
}

QString ToolBarN::HitTest(const TBNItems &items, float width, float height, float x, float y)
{
    const int n = items.CountVisibleItems();
    // A hit needs at least one visible item, x inside the block's width from the right edge, and y
    // strictly between 3 and height - 6.
    if (n < 1 || !(x > width - float(n) * ItemWidth) || !(y > 3) || !(y < height - 6))
        return QString();
    const int i = int(std::floor((x - blockStart(width, n)) / ItemWidth));
    // The slot index counts from the block start, and only 1 to n are items. A disabled item
    // yields an empty key, as a miss does.
    if (i < 1 || i > n)
        return QString();
    const QString key = items.GetKey(i);
    const TBNItem *item = items.Item(key);
    return item && item->Enabled() ? key : QString();
}

QString ToolBarN::HitTest(float x, float y) const
{
    return HitTest(*m_items, m_width, m_height, x, y);
}

void ToolBarN::setImageList(const Draw::ImageList &list)
{
    m_imageList = list;
    m_hasImageList = true;
}

float ToolBarN::GetLeftPosition(const QString &key) const
{
    // A negative position, as for an unknown key, is treated as 0.
    const int position = std::max(0, m_items->GetPosition(key));
    return blockStart(m_width, m_items->CountVisibleItems()) + ItemWidth * float(position);
}

bool ToolBarN::SetVisible(const QString &keys)
{
    const QStringList listed = keys.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    bool allKnown = true;
    // The flag makes onChangedList skip layoutBar while visibility changes one item at a time, so
    // the bar is laid out once at the end.
    m_layoutSuspended = true;
    for (int i = 1; i <= m_items->Count(); ++i)
        m_items->Item(i)->setVisible(false);
    for (const QString &key : listed) {
        if (TBNItem *item = m_items->Item(key))
            item->setVisible(true);
        else
            allKnown = false;
    }
    m_layoutSuspended = false;
    layoutBar();
    // Known keys are still shown when another key is unknown; only the result reports it.
    return allKnown;
}

void ToolBarN::RaiseResize()
{
    layoutBar();
}

void ToolBarN::layoutBar()
{
    // Nothing is drawn before the first show; showEvent then calls this.
    if (!m_shown)
        return;
    m_width = float(width());
    m_height = float(height());
    const float w = m_width;
    const float hgt = m_height;
    Draw::DeviceContext *dc = m_surface.dc();

    TextEdit::FillRectColor(dc, 0, 0, w, 70, m_backColor);
    if (height() != BarHeight)
        setFixedHeight(BarHeight);

    const float half = std::floor(w / 2);
    const float tenth = std::floor(w * 0.1f);
    const RGBTriple dark = TextEdit::MakeRGB(118, 156, 184);
    const RGBTriple light = TextEdit::MakeRGB(164, 189, 206);
    // The band under the items runs from dark to light between the first tenth and the middle,
    // then from light back to dark across the right half. The outer tenths are then filled solid.
    TextEdit::GradientFill(dc, dark, light, tenth, 63, half - tenth, 7, false);
    TextEdit::GradientFill(dc, light, dark, w - half - 1, 63, (w - half) - w * 0.1f + 1, 7, false);
    TextEdit::FillRectColor(dc, 1, 63, w * 0.1f, 7, 0xB89C76);
    TextEdit::FillRectColor(dc, w * 0.9f, 63, w * 0.1f, 7, 0xB89C76);

    TextEdit::GradientFill(dc, TextEdit::MakeRGB(188, 186, 186), TextEdit::ColorToRGB(m_backColor),
                           0, 70, w, 5, true);
    TextEdit::GradientFill(dc, TextEdit::MakeRGB(76, 127, 164), TextEdit::MakeRGB(142, 177, 202), 0,
                           0, w, 1, false);

    DCStyles styles(dc);
    styles.ChangePen(1, value(rgb(175, 195, 209)));
    TextEdit::DrawLine(dc, 1, 63, w, 63);
    styles.ChangePen(1, value(rgb(69, 101, 126)));
    TextEdit::DrawLine(dc, 0, hgt - 6, w, hgt - 6);
    styles.KillPen();

    // Items and title are drawn only once an image list is set.
    if (m_hasImageList)
        PaintElements();
    update();
}

void ToolBarN::PaintElements()
{
    if (!m_shown)
        return;
    // Where the items stand is known at once (clicks are placed by it); the
    // drawing waits for the next paint, so that a title and the items' states
    // changed together are drawn once.
    m_width = float(width());
    m_itemWidth = ItemWidth;
    m_slots = slotsFor(m_width);
    m_slotOrigin = slotOriginFor(m_width);
    m_elementsStale = true;
    update();
}

void ToolBarN::drawElements()
{
    // This runs at most once for each PaintElements, however many paints and item states follow.
    if (!m_elementsStale)
        return;
    m_elementsStale = false;
    const float w = m_width;
    Draw::DeviceContext *dc = m_surface.dc();
    {
        DCStyles styles(dc);
        TextEdit::FillRectColor(dc, 2, 2, w, 61, m_backColor);
        TextEdit::GradientFill(dc, TextEdit::MakeRGB(169, 191, 205),
                               TextEdit::MakeRGB(88, 138, 173), 0, 1, w, 30, true);
        TextEdit::GradientFill(dc, TextEdit::MakeRGB(76, 127, 164),
                               TextEdit::MakeRGB(101, 138, 165), 0, 31, w, 31, true);
        TextEdit::GradientFill(dc, TextEdit::MakeRGB(255, 255, 255),
                               TextEdit::MakeRGB(169, 191, 205), 0, 1, w / 2, 1, false);

        styles.ChangeFont(m_titleFont);
        styles.ChangeColor(value(rgb(46, 68, 85)));
        // The title is drawn twice: first one pixel right and down in the dark colour as a shadow,
        // then in white.
        TextEdit::DrawTextInRect(dc, m_title, false, 11, 10, TitleWidth, 0);
        styles.ChangeColor(0xFFFFFF);
        TextEdit::DrawTextInRect(dc, m_title, false, 10, 9, TitleWidth, 0);
        styles.KillFont();
    }
    for (int i = 1; i <= m_items->Count(); ++i) {
        const TBNItem *item = m_items->Item(i);
        if (item->Visible())
            drawItem(item->Key(), 0);
    }
}

void ToolBarN::paintItem(const QString &key, int requestedState, bool refresh)
{
    // An item's state goes over the bar as it stands, never under it.
    drawElements();
    drawItem(key, requestedState);
    if (refresh)
        update();
}

void ToolBarN::drawItem(const QString &key, int requestedState)
{
    const TBNItem *item = m_items->Item(key);
    const int position = m_items->GetPosition(key);
    // An invisible item has no slot: nothing to draw.
    if (!m_shown || !item || position < 1)
        return;
    Draw::DeviceContext *dc = m_surface.dc();
    DCStyles styles(dc);
    styles.ChangeFont(m_itemFont);

    const float x0 =
        blockStart(m_width, m_items->CountVisibleItems()) + ItemWidth * float(position);
    // A hot request while the button is pressed is drawn as pressed (4). A normal request, or any
    // request for a disabled item, is drawn as normal (1) or disabled (3); otherwise the item is
    // hot (2). d shifts the pressed icon and text one pixel.
    int drawn = 2;
    if (requestedState == 2 && m_pressed)
        drawn = 4;
    else if (requestedState == 0 || !item->Enabled())
        drawn = item->Enabled() ? 1 : 3;
    const float d = drawn == 4 ? 1 : 0;

    // On the bar's own device rows, so that its rows go on straight under
    // the items at every ratio.
    QList<int> rows;
    // Each entry is the device height from row 2 down to row 2 + k, so the picture's rows break
    // where the surface's own rounding breaks them.
    for (int k = 0; k <= PictureHeight; ++k)
        rows.append(dc->deviceArea(0, 2, 1, 2 + k).height());
    const QImage picture = statePicture(drawn, m_surface.image().devicePixelRatio(), rows);
    TextEdit::DrawPicture(dc, picture, x0 + 30 - float(PictureWidth) / 2, 2, std::nullopt,
                          PictureWidth, PictureHeight);
    if (!item->Image().isEmpty()) {
        const QImage icon = m_imageList.picture(item->Image());
        if (!icon.isNull())
            TextEdit::DrawPicture(dc, icon, std::floor(x0 + 30 - 10) + d, 17 + d, 255);
    }
    styles.ChangeColor(0x5F4C33);
    // The text is drawn centred twice: a wider shadow pass one pixel right and down, then the
    // face, greyed for a disabled item.
    TextEdit::DrawTextInRect(dc, item->Text(), false, x0 + 2, 41, 58, 2);
    styles.ChangeColor(item->Enabled() ? 0xFFFFFF : 0xA58559);
    TextEdit::DrawTextInRect(dc, item->Text(), false, x0 + 3 + d, 40 + d, 54, 2);
    styles.KillFont();
}

void ToolBarN::onChangedItem(const QString &key)
{
    // Item changes made before an image list is set are not drawn.
    if (m_hasImageList)
        paintItem(key, 0, true);
}

void ToolBarN::onChangedList()
{
    if (!m_layoutSuspended)
        layoutBar();
}

void ToolBarN::handleMove(float x, float y)
{
    const QString k = HitTest(x, y);
    // Entering a new item repaints the old hot item as normal and the new one as hot; leaving all
    // items resets the hot one.
    if (!k.isEmpty() && k != m_hotKey) {
        if (!m_hotKey.isEmpty())
            paintItem(m_hotKey, 0, true);
        m_hotKey = k;
        paintItem(k, 2, true);
    } else if (k.isEmpty() && !m_hotKey.isEmpty()) {
        paintItem(m_hotKey, 0, true);
        m_hotKey.clear();
    }
}

void ToolBarN::mouseMoveEvent(QMouseEvent *event)
{
    handleMove(float(event->position().x()), float(event->position().y()));
}

void ToolBarN::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QString k = HitTest(float(event->position().x()), float(event->position().y()));
    if (!k.isEmpty()) {
        m_pressed = true;
        // The press repaints the item as pressed, because drawItem turns a hot request into the
        // pressed state while m_pressed is set.
        paintItem(k, 2, true);
    }
}

void ToolBarN::mouseReleaseEvent(QMouseEvent *event)
{
    const QString k = HitTest(float(event->position().x()), float(event->position().y()));
    m_pressed = false;
    if (!k.isEmpty())
        paintItem(k, 2, true);
    // ItemClick goes out on every left release, with an empty key when the pointer is not over an
    // enabled item.
    if (event->button() == Qt::LeftButton)
        Q_EMIT ItemClick(k);
}

void ToolBarN::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The point (0, 0) never hits, since y must be above 3, so the hot item is drawn normal again.
    handleMove(0, 0);
    m_hotKey.clear();
}

void ToolBarN::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show lays out the bar; later ones just show the surface.
    if (m_shown)
        return;
    m_shown = true;
    layoutBar();
}

void ToolBarN::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (size() != m_surface.area().size() && !size().isEmpty())
        m_surface.reset(this, rect(), Draw::toQColor(Draw::resolveColor(m_backColor)), true);
    layoutBar();
}

void ToolBarN::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Moved to a screen of another scale, or to where its edges fall on
    // other device pixels: drawn again for them, the hot item too.
    if (!m_surface.fits(p)) {
        m_surface.reset(p, rect(), Draw::toQColor(Draw::resolveColor(m_backColor)));
        layoutBar();
        drawElements();
        if (!m_hotKey.isEmpty())
            drawItem(m_hotKey, 2);
    }
    drawElements();
    m_surface.show(p);
}
