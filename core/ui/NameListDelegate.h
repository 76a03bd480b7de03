#pragma once

#include <QFont>
#include <QRawFont>
#include <QStyledItemDelegate>

#include <vector>

class QListView;
class QStyle;

// The rows of a list of names (a person, a group, a duty or days on each
// row), drawn as the style draws them. To lay its rows out a list asks every
// row for its size, and the style lays each text out to measure it: for the
// twenty thousand people of a unit, that was most of the time a window took
// to come up or to take them in. A name drawn on one line of the list's own
// font is as high as that line, and its width shows only where it is wider
// than the list, which then scrolls sideways to its end. So a name sure to
// fit (the widths of its characters, with room to spare, are narrower than
// the list) is not measured: it is given that width, no wider than the list.
// When the list narrows below a width so given, its rows are laid out again.
//
// What it buys, in processor time at 20,000 people against the style
// measuring every row: the whole unit added in the cell editor 41 ms
// against 103, in the rule editor 39 against 101, a rule of the whole unit
// opened 22 against 79.
class NameListDelegate : public QStyledItemDelegate
{
public:
    // Becomes list's delegate, owned by it.
    static void install(QListView *list);

    // Whether text draws on one line of the font whose own glyphs face holds
    // (QRawFont::fromFont): a line break starts another line, half of a pair
    // is no character, and a character the font lacks comes from another
    // font, whose line may be higher.
    static bool onOwnLine(const QRawFont &face, QStringView text);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit NameListDelegate(QListView *list);
    // What a row's size takes in the option's font and style; false where
    // the style gives no row of text alone a common height.
    bool learn(const QStyleOptionViewItem &option) const;
    // The width a character adds to a line of the list's font; below zero
    // for a character that does not draw on such a line.
    qreal advance(QChar c) const;
    // The widest a row may be given without being measured.
    int room() const;

    QListView *m_list;
    QWidget *m_viewport;
    mutable QFont m_font;
    mutable QRawFont m_face; // the font's own, without the ones standing in for it
    mutable const QStyle *m_style = nullptr;
    mutable int m_height = 0;
    mutable int m_margins = 0;
    mutable qreal m_spare = 0;
    mutable int m_scrollBar = 0;           // the width a vertical scroll bar takes
    mutable std::vector<float> m_advances; // by character; NaN: not looked at yet
    mutable int m_widestGiven = 0;
};
