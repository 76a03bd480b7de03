#include "core/ui/NameListDelegate.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QListView>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float Unknown = std::numeric_limits<float>::quiet_NaN();
constexpr float NotOnTheLine = -1;

} // namespace

void NameListDelegate::install(QListView *list)
{
    list->setItemDelegate(new NameListDelegate(list));
}

namespace {

bool onOwnLine(const QRawFont &face, QChar c)
{
    if (c.isSurrogate())
        return false;
    switch (c.category()) {
    case QChar::Other_Control: // "\n" among them
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return face.supportsCharacter(c);
    }
}

} // namespace

bool NameListDelegate::onOwnLine(const QRawFont &face, QStringView text)
{
    return std::all_of(text.begin(), text.end(), [&face](QChar c) { return ::onOwnLine(face, c); });
}

NameListDelegate::NameListDelegate(QListView *list)
    : QStyledItemDelegate(list), m_list(list), m_viewport(list->viewport())
{
    m_viewport->installEventFilter(this);
}

bool NameListDelegate::learn(const QStyleOptionViewItem &option) const
{
    const QStyle *style = option.widget->style();
    if (style == m_style && option.font == m_font)
        return m_height > 0;
    m_style = style;
    m_font = option.font;
    m_face = QRawFont::fromFont(m_font);
    m_advances.assign(0x10000, Unknown);
    // A row of one character: its height, and what the style adds to the
    // width of the text.
    QStyleOptionViewItem sample = option;
    sample.text = QStringLiteral("x");
    const QSize size =
        style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), option.widget);
    const qreal x = advance(u'x');
    m_height = x >= 0 ? size.height() : 0;
    m_margins = size.width() - int(std::ceil(x));
    // Kerning and the like move glyphs by far less than a quarter of a line
    // each; a line of no font is wider than its characters by that much.
    m_spare = QFontMetricsF(m_font).height() / 4;
    const QScrollBar *bar = m_list->verticalScrollBar();
    m_scrollBar = std::max(bar->sizeHint().width(),
                           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar));
    return m_height > 0;
}

qreal NameListDelegate::advance(QChar c) const
{
    float &known = m_advances[c.unicode()];
    if (std::isnan(known)) {
        known = NotOnTheLine;
        if (::onOwnLine(m_face, c))
            known = float(QFontMetricsF(m_font).horizontalAdvance(c));
    }
    return known;
}

int NameListDelegate::room() const
{
    // As if the scroll bar were up: it comes up once the rows are laid out.
    const int beside = m_list->verticalScrollBar()->isVisible() ? 0 : m_scrollBar;
    return m_list->viewport()->width() - beside - 2 * m_list->spacing();
}

QSize NameListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    using Item = QStyleOptionViewItem;
    if (index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    Item opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : nullptr;
    if (!style)
        return QStyledItemDelegate::sizeHint(option, index);
    const auto measured = [&] {
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    };
    if ((opt.features & ~Item::ViewItemFeatures(Item::HasDisplay | Item::Alternate)) ||
        !(opt.features & Item::HasDisplay) || opt.text.isEmpty() || !learn(opt))
        return measured();
    qreal width = 0;
    for (const QChar c : std::as_const(opt.text)) {
        const qreal a = advance(c);
        if (a < 0)
            return measured();
        width += a;
    }
    const int given = int(std::ceil(width + opt.text.size() * m_spare)) + m_margins;
    if (given > room())
        return measured();
    m_widestGiven = std::max(m_widestGiven, given);
    return QSize(given, m_height);
}

bool NameListDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport is told of its end while the list is being torn down, so
    // nothing is asked of the list before the event is known to be a resize.
    if (event->type() == QEvent::Resize && watched == m_viewport && m_widestGiven > room()) {
        m_widestGiven = 0;
        m_list->doItemsLayout();
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
