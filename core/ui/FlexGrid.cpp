/*
 * Keeps the roster's cells as rows of text, colours and cached text heights, with per-row heights
 * and per-column widths, data and alignment, and draws them in a scroll area whose fixed leading
 * rows and columns stay put while the rest scrolls from m_topRow and m_leftCol. The templates
 * edgeOf, indexAt and maxFirst do the pixel arithmetic on one axis, shared by FlexGridGeometry and
 * the widget. The scroll bars hold the offset past the fixed rows and columns: updateScrollBars
 * writes it and scrollContentsBy reads it back. Rows grow to their texts lazily, as each paint
 * fits the columns in view.
 */
#include "core/ui/FlexGrid.h"

#include "controls/ShownText.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Width of each column that setCols adds; a new row's height comes from the font instead.
constexpr int DefaultColWidth = 64;
// Pixels kept free left and right of a cell's text; a new row is the font's line height plus twice
// this.
constexpr int TextPadding = 3;
constexpr Qt::Alignment DefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// Position of the first edge of index in a run of count sizes: the fixed
// ones from 0, then the scrollable ones from first on; -1 when index is
// scrolled out. size(i) is asked only for the sizes before index.
template <typename Size> int edgeOf(int count, const Size &size, int fixed, int first, int index)
{
    int pos = 0;
    for (int i = 0; i < std::min(fixed, count); ++i) {
        if (i == index)
            return pos;
        pos += size(i);
    }
    // Reached with index below fixed only when index lies past count; an index between the fixed
    // run and first is scrolled out. Example: sizes 40, 50, 60, 70, one fixed, first 2: index 3
    // lies at 40 + 60 = 100, while index 1 gives -1.
    if (index < fixed || index < first)
        return -1;
    for (int i = first; i < count; ++i) {
        if (i == index)
            return pos;
        pos += size(i);
    }
    return -1;
}

// Walks the same order as edgeOf, adding each size and returning the first index whose far edge
// lies beyond pos. With the sizes above, pos 30 gives 0, pos 45 gives 2 (it spans 40 to 100), and
// pos 175 lies past the last edge at 170, so -1.
template <typename Size> int indexAt(int count, const Size &size, int fixed, int first, int pos)
{
    if (pos < 0)
        return -1;
    int edge = 0;
    for (int i = 0; i < std::min(fixed, count); ++i) {
        edge += size(i);
        if (pos < edge)
            return i;
    }
    // Starting at fixed at least, so a first inside the fixed run counts no size twice.
    for (int i = std::max(first, fixed); i < count; ++i) {
        edge += size(i);
        if (pos < edge)
            return i;
    }
    return -1;
}

// The sizes after the fixed ones are asked for from the last one back, only
// as far as they fill the extent.
template <typename Size> int maxFirst(int count, const Size &size, int fixed, int extent)
{
    // Room is what the fixed sizes leave of the extent. Example: ten sizes of 20, one fixed,
    // extent 100: room 80; sizes 9, 8, 7 and 6 use exactly 80, size 5 makes 100 and breaks with
    // first 5, so 6 is returned and rows 6 to 9 fill the view.
    int room = extent;
    for (int i = 0; i < std::min(fixed, count); ++i)
        room -= size(i);
    int first = count - 1;
    int used = 0;
    // When everything fits, the loop runs out at fixed - 1 and fixed is returned; when the last
    // size alone exceeds the room, count - 1 is. With no sizes at all the result is fixed.
    while (first >= fixed) {
        used += size(first);
        if (used > room)
            break;
        --first;
    }
    // first is now the last index that did not fit (or fixed - 1).
    return std::max(fixed, std::min(first + 1, count - 1));
}

// The lambda holds a reference to the list, so it is valid only while the list lives; each use
// here passes it straight into a template call.
auto sizesOf(const QList<int> &sizes)
{
    return [&sizes](int i) { return sizes[i]; };
}

} // namespace

// Same arithmetic as FlexGrid::cellRect, on copied sizes; an index outside the lists gives an
// empty rectangle before any size is read.
QRect FlexGridGeometry::cellRect(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rowHeights.size() || col >= colWidths.size())
        return {};
    const int x = edgeOf(int(colWidths.size()), sizesOf(colWidths), fixedCols, leftCol, col);
    const int y = edgeOf(int(rowHeights.size()), sizesOf(rowHeights), fixedRows, topRow, row);
    if (x < 0 || y < 0)
        return {};
    return QRect(x, y, colWidths[col], rowHeights[row]);
}

// The point's x picks the column and y the row; if either misses, the result is (-1, -1).
QPoint FlexGridGeometry::cellAt(const QPoint &pos) const
{
    const int col = indexAt(int(colWidths.size()), sizesOf(colWidths), fixedCols, leftCol, pos.x());
    const int row =
        indexAt(int(rowHeights.size()), sizesOf(rowHeights), fixedRows, topRow, pos.y());
    if (col < 0 || row < 0)
        return QPoint(-1, -1);
    return QPoint(col, row);
}

int FlexGridGeometry::maxTopRow(int viewportHeight) const
{
    return maxFirst(int(rowHeights.size()), sizesOf(rowHeights), fixedRows, viewportHeight);
}

int FlexGridGeometry::maxLeftCol(int viewportWidth) const
{
    return maxFirst(int(colWidths.size()), sizesOf(colWidths), fixedCols, viewportWidth);
}

// The area beyond the cells starts in the palette's Dark colour. Rows are set before columns:
// setRows gives each new row cols() cells, still none here, and setCols then widens every row to
// two, leaving a 2 by 2 grid whose first row and column are fixed.
FlexGrid::FlexGrid(QWidget *parent)
    : QAbstractScrollArea(parent), m_backColorBkg(palette().color(QPalette::Dark))
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRows(2);
    setCols(2);
}

bool FlexGrid::valid(int row, int col) const
{
    return row >= 0 && col >= 0 && row < rows() && col < cols();
}

void FlexGrid::setRows(int count)
{
    count = std::max(0, count);
    // For example, a font line of 16 gives new rows 16 + 6 = 22; rows already there keep their
    // height, and new rows are not marked to grow to their text.
    const int height = fontMetrics().height() + 2 * TextPadding;
    m_cells.resize(count, QList<Cell>(cols()));
    m_rowHeights.resize(count, height);
    m_growing.resize(count, false);
    // The current cell and the top row are pulled back inside the new count; the top row stays at
    // least the fixed count even when no scrollable row is left.
    m_row = std::clamp(m_row, 0, std::max(0, rows() - 1));
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, rows() - 1));
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::setCols(int count)
{
    count = std::max(0, count);
    // New columns get the default width, data 0 and the default alignment, and are not fitted, so
    // the next paint fits them once they are in view.
    m_colWidths.resize(count, DefaultColWidth);
    m_colData.resize(count, 0);
    m_colAlignments.resize(count, DefaultAlignment);
    m_colsFitted.resize(count, false);
    for (auto &cells : m_cells)
        cells.resize(count);
    m_col = std::clamp(m_col, 0, std::max(0, cols() - 1));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, cols() - 1));
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::setFixedRows(int count)
{
    // Raising the fixed count pushes the top row down to it; lowering it leaves the top row where
    // it is.
    m_fixedRows = std::max(0, count);
    m_topRow = std::max(m_topRow, m_fixedRows);
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::setFixedCols(int count)
{
    m_fixedCols = std::max(0, count);
    m_leftCol = std::max(m_leftCol, m_fixedCols);
    updateScrollBars();
    viewport()->update();
}

int FlexGrid::colWidth(int col) const
{
    return col >= 0 && col < cols() ? m_colWidths[col] : 0;
}

void FlexGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= cols())
        return;
    // Negative widths become 0; paintEvent skips cells of zero width.
    m_colWidths[col] = std::max(0, width);
    updateScrollBars();
    viewport()->update();
}

int FlexGrid::rowHeight(int row) const
{
    return row >= 0 && row < rows() ? m_rowHeights[row] : 0;
}

void FlexGrid::setRowHeight(int row, int height)
{
    if (row < 0 || row >= rows())
        return;
    m_rowHeights[row] = std::max(0, height);
    updateScrollBars();
    viewport()->update();
}

Qt::Alignment FlexGrid::colAlignment(int col) const
{
    return col >= 0 && col < cols() ? m_colAlignments[col] : DefaultAlignment;
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= cols())
        return;
    m_colAlignments[col] = alignment;
    viewport()->update();
}

QString FlexGrid::text(int row, int col) const
{
    return valid(row, col) ? m_cells[row][col].text : QString();
}

void FlexGrid::setText(int row, int col, const QString &text)
{
    if (!valid(row, col))
        return;
    Cell &cell = m_cells[row][col];
    // Only a changed text drops the cached height, so setting the same text again keeps what
    // textHeight laid out.
    if (cell.text != text) {
        cell.text = text;
        cell.height = -1;
    }
    viewport()->update();
}

bool FlexGrid::isTextCut(int row, int col) const
{
    if (!valid(row, col) || m_cells[row][col].text.isEmpty())
        return false;
    const QString &text = m_cells[row][col].text;
    // A result of another length than the text counts as cut, without measuring.
    QString shown = ShownText::cut(text);
    if (shown.size() != text.size())
        return true;
    // A CR LF pair then counts as one line break, as in paintCell.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The room paintCell gives the text.
    const QSize room(colWidth(col) - 2 * TextPadding, rowHeight(row) - 2);
    // The 100000-pixel-tall box leaves the height unbounded, so any overflow shows in needed; the
    // width is at least 1 pixel, even for a column narrower than its padding.
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, std::max(1, room.width()), 100000),
                                                    m_wordWrap ? int(Qt::TextWordWrap) : 0, shown);
    return needed.width() > room.width() || needed.height() > room.height();
}

qint64 FlexGrid::colData(int col) const
{
    return col >= 0 && col < cols() ? m_colData[col] : 0;
}

void FlexGrid::setColData(int col, qint64 value)
{
    if (col >= 0 && col < cols())
        m_colData[col] = value;
}

void FlexGrid::addItem(const QString &text)
{
    // setRows gives the new row its cells before the text goes in; with no columns the row stays
    // empty.
    setRows(rows() + 1);
    if (cols() > 0)
        setText(rows() - 1, 0, text);
}

void FlexGrid::clear()
{
    // A fresh Cell also drops the cached height; row heights, widths, column data and the current
    // cell stay.
    for (auto &cells : m_cells)
        for (auto &cell : cells)
            cell = Cell();
    viewport()->update();
}

void FlexGrid::setCurrentCell(int row, int col)
{
    // An invalid cell, or the current one, changes nothing and emits nothing; fixed cells are
    // accepted here, though mouse and keys never choose them.
    if (!valid(row, col) || (row == m_row && col == m_col))
        return;
    m_row = row;
    m_col = col;
    viewport()->update();
    Q_EMIT currentCellChanged(row, col);
}

QColor FlexGrid::cellBackColor(int row, int col) const
{
    return valid(row, col) ? m_cells[row][col].back : QColor();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor &color)
{
    if (!valid(row, col))
        return;
    m_cells[row][col].back = color;
    viewport()->update();
}

QColor FlexGrid::cellForeColor(int row, int col) const
{
    return valid(row, col) ? m_cells[row][col].fore : QColor();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor &color)
{
    if (!valid(row, col))
        return;
    m_cells[row][col].fore = color;
    viewport()->update();
}

int FlexGrid::textHeight(int row, int col) const
{
    if (!valid(row, col) || m_cells[row][col].text.isEmpty())
        return 0;
    const Cell &cell = m_cells[row][col];
    // The cache holds while the width inside the padding and m_layoutGeneration match the ones it
    // was laid out with; setText clears it with height -1. The fields are mutable, so this const
    // method can fill them.
    const int width = std::max(1, colWidth(col) - 2 * TextPadding);
    if (cell.height >= 0 && cell.heightWidth == width &&
        cell.heightGeneration == m_layoutGeneration)
        return cell.height;
    QString shown = ShownText::cut(cell.text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, width, 100000),
                                                    m_wordWrap ? int(Qt::TextWordWrap) : 0, shown);
    // Four pixels go on top of the text: two wrapped lines of 16 give 36.
    cell.height = needed.height() + 2 + 2;
    cell.heightWidth = width;
    cell.heightGeneration = m_layoutGeneration;
    return cell.height;
}

void FlexGrid::growRowsToText(int firstRow)
{
    // A negative firstRow starts at 0; rows marked by earlier calls stay marked.
    for (int r = std::max(0, firstRow); r < rows(); ++r)
        m_growing[r] = true;
    // Every column fits again: a text laid out before costs nothing.
    m_colsFitted.fill(false);
    fitShownColumns();
    viewport()->update();
}

QList<QPair<int, int>> FlexGrid::shownCols() const
{
    // Fixed columns come first from x 0, then the scrollable ones from m_leftCol; a column is
    // listed while its left edge is inside the width, so the last one may be cut off. Row heights
    // play no part, so this can run before rows grow.
    QList<QPair<int, int>> shown;
    const int extent = viewport()->width();
    int x = 0;
    for (int c = 0; c < cols() && x < extent; ++c) {
        if (c >= m_fixedCols && c < m_leftCol)
            continue;
        shown.append({c, x});
        x += m_colWidths[c];
    }
    return shown;
}

void FlexGrid::fitShownColumns()
{
    bool grown = false;
    for (const auto &[c, x] : shownCols()) {
        // A column is fitted once per growRowsToText: a text set later in an already fitted column
        // does not grow its row until the next call.
        if (m_colsFitted[c])
            continue;
        m_colsFitted[c] = true;
        for (int r = 0; r < rows(); ++r) {
            // Rows not marked need 0 and keep their height; a marked row is only ever raised, to
            // the tallest text among the columns fitted so far.
            const int needed = m_growing[r] ? textHeight(r, c) : 0;
            if (needed > m_rowHeights[r]) {
                m_rowHeights[r] = needed;
                grown = true;
            }
        }
    }
    // The last rows decide how far the grid scrolls.
    if (grown)
        updateScrollBars();
}

void FlexGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ++m_layoutGeneration;
}

void FlexGrid::setWordWrap(bool on)
{
    // Only a real change invalidates the cache; setting the same value again keeps every laid-out
    // text.
    if (on != m_wordWrap)
        ++m_layoutGeneration;
    m_wordWrap = on;
    viewport()->update();
}

int FlexGrid::lastTopRow() const
{
    return maxFirst(rows(), sizesOf(m_rowHeights), m_fixedRows, viewport()->height());
}

QRect FlexGrid::cellRect(int row, int col) const
{
    if (!valid(row, col))
        return {};
    // Same arithmetic as FlexGridGeometry::cellRect on the live sizes; a cell above m_topRow or
    // left of m_leftCol gets an empty rectangle.
    const int x = edgeOf(cols(), sizesOf(m_colWidths), m_fixedCols, m_leftCol, col);
    const int y = edgeOf(rows(), sizesOf(m_rowHeights), m_fixedRows, m_topRow, row);
    if (x < 0 || y < 0)
        return {};
    return QRect(x, y, m_colWidths[col], m_rowHeights[row]);
}

QPoint FlexGrid::cellAt(const QPoint &pos) const
{
    const int col = indexAt(cols(), sizesOf(m_colWidths), m_fixedCols, m_leftCol, pos.x());
    const int row = indexAt(rows(), sizesOf(m_rowHeights), m_fixedRows, m_topRow, pos.y());
    if (col < 0 || row < 0)
        return QPoint(-1, -1);
    return QPoint(col, row);
}

void FlexGrid::setTopRow(int row)
{
    // Clamped between the fixed rows and the last top row that still fills the view: with ten rows
    // of 20, one fixed, in 100 pixels that is 6, so setTopRow(9) gives 6. An unchanged result does
    // nothing.
    const int top = std::clamp(row, m_fixedRows, std::max(m_fixedRows, lastTopRow()));
    if (top == m_topRow)
        return;
    m_topRow = top;
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::setLeftCol(int col)
{
    // The same clamp for columns, against the viewport's width.
    const int left = std::clamp(col, m_fixedCols,
                                std::max(m_fixedCols, maxFirst(cols(), sizesOf(m_colWidths),
                                                               m_fixedCols, viewport()->width())));
    if (left == m_leftCol)
        return;
    m_leftCol = left;
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::setBackColorBkg(const QColor &color)
{
    m_backColorBkg = color;
    viewport()->update();
}

FlexGridGeometry FlexGrid::layout() const
{
    // A copy of the sizes and scroll position, so layout and hit-testing can be checked without
    // the widget.
    FlexGridGeometry g;
    g.colWidths = m_colWidths;
    g.rowHeights = m_rowHeights;
    g.fixedRows = m_fixedRows;
    g.fixedCols = m_fixedCols;
    g.topRow = m_topRow;
    g.leftCol = m_leftCol;
    return g;
}

FlexGrid::State FlexGrid::saveState() const
{
    // The fixed counts, word wrap, layout generation and background colour are not saved; the
    // cells carry their cached heights, and a later font change makes them stale through the
    // generation.
    State s;
    s.cells = m_cells;
    s.colWidths = m_colWidths;
    s.rowHeights = m_rowHeights;
    s.colData = m_colData;
    s.colAlignments = m_colAlignments;
    s.growing = m_growing;
    s.colsFitted = m_colsFitted;
    s.row = m_row;
    s.col = m_col;
    s.topRow = m_topRow;
    s.leftCol = m_leftCol;
    return s;
}

void FlexGrid::restoreState(const State &state)
{
    // The lists are taken as they are, so their sizes set rows() and cols(); the current cell is
    // set directly, without currentCellChanged.
    m_cells = state.cells;
    m_colWidths = state.colWidths;
    m_rowHeights = state.rowHeights;
    m_colData = state.colData;
    m_colAlignments = state.colAlignments;
    m_growing = state.growing;
    m_colsFitted = state.colsFitted;
    m_row = state.row;
    m_col = state.col;
    m_topRow = state.topRow;
    m_leftCol = state.leftCol;
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::updateScrollBars()
{
    const int maxTop = lastTopRow();
    const int maxLeft = maxFirst(cols(), sizesOf(m_colWidths), m_fixedCols, viewport()->width());
    // While this is set, scrollContentsBy ignores the bars, so a value clamped by a new range does
    // not move m_topRow or m_leftCol.
    m_syncingBars = true;
    // A page is what the last screenful shows: a click beside the handle
    // moves by about the rows (columns) in view, however many there are.
    verticalScrollBar()->setRange(0, std::max(0, maxTop - m_fixedRows));
    verticalScrollBar()->setPageStep(std::max(1, rows() - maxTop));
    // Example: ten rows, one fixed, last top row 6: range 0 to 5, page 4, and top row 3 shows as
    // value 2.
    verticalScrollBar()->setValue(m_topRow - m_fixedRows);
    horizontalScrollBar()->setRange(0, std::max(0, maxLeft - m_fixedCols));
    horizontalScrollBar()->setPageStep(std::max(1, cols() - maxLeft));
    horizontalScrollBar()->setValue(m_leftCol - m_fixedCols);
    m_syncingBars = false;
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes how far the grid can scroll.
    updateScrollBars();
}

void FlexGrid::scrollContentsBy(int, int)
{
    if (m_syncingBars)
        return;
    // The deltas are not used: the first row and column are read from the bars as offsets past the
    // fixed ones, and the whole viewport is drawn again.
    m_topRow = m_fixedRows + verticalScrollBar()->value();
    m_leftCol = m_fixedCols + horizontalScrollBar()->value();
    viewport()->update();
}

void FlexGrid::paintCell(QPainter &painter, int row, int col, const QRect &rect)
{
    // Fixed cells take button colours and centred text; an invalid cell colour falls back to the
    // palette.
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    const Cell &cell = m_cells[row][col];
    QColor back = cell.back;
    if (!back.isValid())
        back = fixed ? palette().color(QPalette::Button) : palette().color(QPalette::Base);
    QColor fore = cell.fore;
    if (!fore.isValid())
        fore = fixed ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Text);

    painter.fillRect(rect, back);
    // Grid lines on the right and bottom edge, as the cells' own: where a
    // pixel is a pixel, fills draw what a one-pixel pen would, for less.
    const QColor line =
        fixed ? palette().color(QPalette::Dark) : palette().color(QPalette::Midlight).darker(115);
    if (painter.device()->devicePixelRatioF() == 1.0) {
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
    } else {
        painter.setPen(line);
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }

    if (!cell.text.isEmpty()) {
        QString shown = ShownText::cut(cell.text);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        int flags = int(fixed ? Qt::Alignment(Qt::AlignCenter) : m_colAlignments[col]);
        if (m_wordWrap)
            flags |= Qt::TextWordWrap;
        painter.setPen(fore);
        // One pixel above and below and TextPadding at the sides, the same room isTextCut
        // measures.
        painter.drawText(rect.adjusted(TextPadding, 1, -TextPadding, -1), flags, shown);
    }
    // The dotted frame marks the current cell only while the grid has focus and never on a fixed
    // cell; the inset keeps it inside the cell's grid lines.
    if (row == m_row && col == m_col && !fixed && hasFocus()) {
        QPen focus(palette().color(QPalette::Text), 1, Qt::DotLine);
        painter.setPen(focus);
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

void FlexGrid::paintEvent(QPaintEvent *)
{
    // Rows grow to the columns that come into view before they are drawn.
    fitShownColumns();
    QPainter painter(viewport());
    const QRect visible = viewport()->rect();
    // The fixed rows, then the scrollable ones from the first shown on, until
    // the viewport is full: what lies beyond is not looked at.
    QList<QPair<int, int>> shownRows;
    // Rows are listed while their top edge is inside the viewport, so bottom ends at the lower
    // edge of the last one listed.
    int bottom = 0;
    for (int r = 0; r < rows() && bottom <= visible.bottom(); ++r) {
        if (r >= m_fixedRows && r < m_topRow)
            continue;
        shownRows.append({r, bottom});
        bottom += m_rowHeights[r];
    }
    const QList<QPair<int, int>> cols = shownCols();
    // The cells cover all but what lies right of and below them.
    const int right = cols.isEmpty() ? 0 : cols.last().second + m_colWidths[cols.last().first];
    // The strip right of the last listed column, at full height.
    if (right < visible.width())
        painter.fillRect(QRect(right, 0, visible.width() - right, visible.height()),
                         m_backColorBkg);
    // Below the rows only as wide as the cells, so the corner filled above is not painted twice.
    if (bottom < visible.height())
        painter.fillRect(
            QRect(0, bottom, std::min(right, visible.width()), visible.height() - bottom),
            m_backColorBkg);
    for (const auto &[r, y] : shownRows) {
        for (const auto &[c, x] : cols) {
            const QRect rect(x, y, m_colWidths[c], m_rowHeights[r]);
            // Cells of zero width or height are skipped.
            if (rect.isEmpty() || !rect.intersects(visible))
                continue;
            paintCell(painter, r, c, rect);
        }
    }
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    // Only a scrollable cell becomes current; a click on a fixed cell or outside every cell, (-1,
    // -1), goes only to the base class.
    if (cell.x() >= m_fixedCols && cell.y() >= m_fixedRows)
        setCurrentCell(cell.y(), cell.x());
    QAbstractScrollArea::mousePressEvent(event);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    // A double click on a scrollable cell makes it current before cellDoubleClicked; the base
    // class does not see the event.
    if (cell.x() >= m_fixedCols && cell.y() >= m_fixedRows) {
        setCurrentCell(cell.y(), cell.x());
        Q_EMIT cellDoubleClicked(cell.y(), cell.x());
    }
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    int row = m_row;
    int col = m_col;
    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    default:
        // Any key but the four arrows goes to the base class and moves nothing here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The move stays inside the scrollable cells: Up from the first scrollable row keeps it there.
    row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, rows() - 1));
    col = std::clamp(col, m_fixedCols, std::max(m_fixedCols, cols() - 1));
    setCurrentCell(row, col);
    // Keep the current cell in view, also when the scroll bars had taken it
    // far out of view: the column first, as a cell left of the view has no
    // place to measure the rows from.
    if (col < m_leftCol)
        setLeftCol(col);
    else if (cellRect(row, col).right() > viewport()->width())
        setLeftCol(std::max(m_leftCol + 1, maxFirst(col + 1, sizesOf(m_colWidths), m_fixedCols,
                                                    viewport()->width())));
    // A row below the view becomes the last one fully shown, with the top moving at least one row:
    // rows of 20, one fixed, 100 pixels high, top row 1, moving to row 6 gives maxFirst over 7
    // rows = 3.
    if (row < m_topRow)
        setTopRow(row);
    else if (cellRect(row, col).bottom() > viewport()->height())
        setTopRow(std::max(m_topRow + 1, maxFirst(row + 1, sizesOf(m_rowHeights), m_fixedRows,
                                                  viewport()->height())));
}
