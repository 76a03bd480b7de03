#pragma once

#include <QFont>
#include <QString>
#include <QStyledItemDelegate>

#include <climits>
#include <memory>
#include <vector>

class QTextLayout;

// The cells of the rule-set editor's grid. A rule's sentence may name a
// whole unit: hundreds of thousands of characters, tens of thousands of
// pixels high, of which the grid shows a few lines. Such a sentence is laid
// out once for its width and the layout kept: every paint draws from it the
// lines in view, as the style draws a wrapped item text, and the row's
// height is read from it. Short sentences, and cells the kept layout would
// not draw as the style does, go the style's own way.
class SentenceDelegate : public QStyledItemDelegate
{
public:
    explicit SentenceDelegate(QObject *parent = nullptr);
    ~SentenceDelegate() override;

    // The height QFontMetrics(font).boundingRect gives text wrapped at width
    // (Qt::TextWordWrap), for a cell drawn with that direction and alignment.
    // Past atMost, a long text not laid out at that width yet is laid out only
    // so far, and a height above atMost given.
    int wrappedHeight(const QString &text, const QFont &font, int width,
                      Qt::LayoutDirection direction, Qt::Alignment alignment,
                      int atMost = INT_MAX) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // From this length on a sentence is laid out once and kept.
    static constexpr qsizetype KeptFrom = 2048;

private:
    struct Kept;
    const Kept *find(const QString &text, const QFont &font, int width,
                     Qt::LayoutDirection direction, Qt::Alignment alignment) const;
    const Kept &kept(const QString &text, const QFont &font, int width,
                     Qt::LayoutDirection direction, Qt::Alignment alignment) const;
    bool paintKept(QPainter *painter, const QStyleOptionViewItem &option) const;

    // The latest first; a few, each the size of its text's glyphs.
    mutable std::vector<std::unique_ptr<Kept>> m_kept;
};
