#include "engine/ui/SentenceDelegate.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <climits>
#include <cmath>

namespace {

// Enough for the long sentences of one set; each holds its text's glyphs.
constexpr std::size_t KeptLayouts = 4;

// QFontMetrics::boundingRect turns these into other characters before it
// lays a text out; texts without them it lays out as they stand.
bool laidOutAsItStands(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == u'\t' || u == u'\x9c')
            return false;
    }
    return true;
}

} // namespace

struct SentenceDelegate::Kept
{
    QString text;
    QFont font;
    int width = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::Alignment alignment;
    // Laid out as the style lays out a wrapped item text: lines of the
    // text's width, each below the one before at its height rounded up.
    std::unique_ptr<QTextLayout> layout;

    bool holds(const QString &t, const QFont &f, int w, Qt::LayoutDirection d,
               Qt::Alignment a) const
    {
        return w == width && d == direction && a == alignment && f == font && t == text;
    }
};

SentenceDelegate::SentenceDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

SentenceDelegate::~SentenceDelegate() = default;

const SentenceDelegate::Kept &SentenceDelegate::kept(const QString &text, const QFont &font,
                                                     int width, Qt::LayoutDirection direction,
                                                     Qt::Alignment alignment) const
{
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if ((*it)->holds(text, font, width, direction, alignment)) {
            std::rotate(m_kept.begin(), it, it + 1);
            return *m_kept.front();
        }
    }
    auto made = std::make_unique<Kept>();
    made->text = text;
    made->font = font;
    made->width = width;
    made->direction = direction;
    made->alignment = alignment;
    made->layout = std::make_unique<QTextLayout>(text, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WordWrap);
    textOption.setTextDirection(direction);
    textOption.setAlignment(QStyle::visualAlignment(direction, alignment));
    made->layout->setTextOption(textOption);
    // The glyphs stay with the lines, so a paint draws without shaping again.
    made->layout->setCacheEnabled(true);
    qreal height = 0;
    made->layout->beginLayout();
    for (QTextLine line = made->layout->createLine(); line.isValid();
         line = made->layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    made->layout->endLayout();
    if (m_kept.size() >= KeptLayouts)
        m_kept.pop_back();
    m_kept.insert(m_kept.begin(), std::move(made));
    return *m_kept.front();
}

int SentenceDelegate::wrappedHeight(const QString &text, const QFont &font, int width,
                                    Qt::LayoutDirection direction, Qt::Alignment alignment) const
{
    if (text.size() < KeptFrom || !laidOutAsItStands(text))
        return QFontMetrics(font)
            .boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, text)
            .height();
    // The same lines as boundingRect breaks, placed as it places them: each
    // after the font's leading, on a whole pixel.
    const QTextLayout &layout = *kept(text, font, width, direction, alignment).layout;
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        height += leading;
        height = std::ceil(height);
        height += line.ascent() + line.descent();
    }
    return int(std::ceil(height));
}

void SentenceDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (paintKept(painter, opt))
        return;
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

// The common style's item, drawn in its order (background, text, focus
// frame), its text from the kept layout. False, with nothing drawn, where
// the style would draw the text otherwise than whole as laid out: a line
// cut short or elided, lines left out above the cell.
bool SentenceDelegate::paintKept(QPainter *painter, const QStyleOptionViewItem &opt) const
{
    using Item = QStyleOptionViewItem;
    const QWidget *widget = opt.widget;
    if (opt.text.size() < KeptFrom || !widget || !opt.showDecorationSelected ||
        !(opt.features & Item::WrapText) || (opt.features & Item::HasCheckIndicator) ||
        (opt.features & Item::HasDecoration) || (opt.state & QStyle::State_Editing))
        return false;
    QStyle *style = widget->style();
    // The item without its text: where the text goes, and what lies under it.
    Item bare = opt;
    bare.text.clear();
    bare.features &= ~Item::HasDisplay;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &bare, widget)
                           .adjusted(margin, 0, -margin, 0);
    const QTextLayout &layout =
        *kept(opt.text, opt.font, rect.width(), opt.direction, opt.displayAlignment).layout;
    const int lines = layout.lineCount();

    // A text taller than the cell, centred in it, has its last line in view elided.
    if (opt.displayAlignment & Qt::AlignVCenter) {
        qreal height = 0;
        for (int i = 0; i < lines; ++i) {
            const QTextLine line = layout.lineAt(i);
            height += line.height();
            if (rect.height() > 0 && height + line.height() > rect.height()) {
                if (i + 1 < lines)
                    return false;
                break;
            }
        }
    }
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                             layout.boundingRect().size().toSize(), rect);
    qreal height = 0;
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        height += line.height();
        if (height + placed.top() <= rect.top() || line.naturalTextWidth() > rect.width())
            return false;
        if (i + 1 < lines) {
            const int nextHeight = height + layout.lineAt(i + 1).height() / 2;
            if (nextHeight + placed.top() > rect.height() + rect.top())
                return false;
        }
        if (height + placed.top() >= rect.bottom() && i + 1 < lines)
            return false;
    }

    Item under = bare;
    under.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &under, painter, widget);

    painter->save();
    painter->setClipRect(opt.rect);
    QPalette::ColorGroup group =
        (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(opt.palette.color(
        group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    // The lines in view, and a line or two each side for what a glyph draws
    // beyond its own line.
    QRectF seen = opt.rect;
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget))
        seen &= QRectF(area->viewport()->rect());
    const qreal spare = 2 * QFontMetricsF(opt.font).height();
    layout.draw(painter, QPointF(rect.x(), placed.top()), {}, seen.adjusted(0, -spare, 0, spare));

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &bare, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = opt.palette.color(
            (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled,
            (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
    return true;
}
