#pragma once

#include <QFont>
#include <QString>
#include <QStyledItemDelegate>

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
//
// What it buys, in processor time at 20,000 people against the style laying
// the sentence out for every measure and every paint: a rule set holding a
// rule of the whole unit opened in 86 ms against 258, that rule opened in
// the rule editor in 22 against 191 and saved in 8 against 220.
class SentenceDelegate : public QStyledItemDelegate
{
public:
    explicit SentenceDelegate(QObject *parent = nullptr);
    ~SentenceDelegate() override;

    // The height QFontMetrics(font).boundingRect gives text wrapped at width
    // (Qt::TextWordWrap), for a cell drawn with that direction and alignment.
    int wrappedHeight(const QString &text, const QFont &font, int width,
                      Qt::LayoutDirection direction, Qt::Alignment alignment) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // From this length on a sentence is laid out once and kept.
    static constexpr qsizetype KeptFrom = 2048;

private:
    struct Kept;
    const Kept &kept(const QString &text, const QFont &font, int width,
                     Qt::LayoutDirection direction, Qt::Alignment alignment) const;
    bool paintKept(QPainter *painter, const QStyleOptionViewItem &option) const;

    // The latest first; a few, each the size of its text's glyphs.
    mutable std::vector<std::unique_ptr<Kept>> m_kept;
};
