/*
 * Exercises FlexGrid and its FlexGridGeometry in two ways: hit-testing and cell rectangles on a
 * hand-built geometry, then a live widget for row and column counts, saved state, scrolling by
 * scroll-bar clicks and arrow keys, painted pixels, column alignment and row heights grown to
 * their text. Tests that depend on the viewport's real size show the widget and wait until it is
 * exposed before measuring. Tests that only check pixels call render() on the viewport of a grid
 * that was never shown. Heights of text are judged in lines of fontMetrics().height() rather than
 * in fixed pixels.
 */
#include "core/ui/FlexGrid.h"
#include "tests/support/InkBounds.h"

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

// The roster grid: geometry with a fixed header row and day column,
// scrolling by cells, colours as painted, its saved state.
class TestFlexGrid : public QObject
{
    Q_OBJECT

    static FlexGridGeometry sample(int topRow, int leftCol)
    {
        // The header row (40 px) and the day column (30 px) are fixed, and every scrollable cell
        // is 50 x 20. topRow and leftCol name the first scrollable row and column in view. With
        // both at 1, cell (row 1, col 1) spans x 30..79 and y 40..59.
        FlexGridGeometry g;
        g.colWidths = {30, 50, 50, 50};
        g.rowHeights = {40, 20, 20, 20, 20};
        g.topRow = topRow;
        g.leftCol = leftCol;
        return g;
    }

private Q_SLOTS:
    // Each row gives a scroll position, a viewport point and the cell (col, row) that cellAt must
    // return, or (-1, -1) off the grid. With topRow 3 and leftCol 2, x 35 falls in column 2 (x
    // 30..79) and y 45 falls in row 3 (y 40..59). The header and the day column keep their place
    // when scrolled, so (85, 10) is column 3 of row 0.
    void cellAt_data()
    {
        QTest::addColumn<int>("topRow");
        QTest::addColumn<int>("leftCol");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QPoint>("cell"); // (col, row)
        QTest::newRow("corner") << 1 << 1 << QPoint(5, 5) << QPoint(0, 0);
        QTest::newRow("first cell") << 1 << 1 << QPoint(30, 40) << QPoint(1, 1);
        // x 79 and y 59 are the last pixels of cell (1, 1), so one more pixel either way would
        // land in the next cell.
        QTest::newRow("last edge pixel") << 1 << 1 << QPoint(79, 59) << QPoint(1, 1);
        QTest::newRow("scrolled") << 3 << 2 << QPoint(35, 45) << QPoint(2, 3);
        QTest::newRow("header stays when scrolled") << 3 << 2 << QPoint(85, 10) << QPoint(3, 0);
        QTest::newRow("day column stays") << 3 << 2 << QPoint(10, 65) << QPoint(0, 4);
        // Columns 1..3 end at x 179, so x 181 lies past every column.
        QTest::newRow("beyond last column") << 1 << 1 << QPoint(181, 45) << QPoint(-1, -1);
        // With topRow 3, only rows 3 and 4 show, ending at y 79, so y 81 hits nothing.
        QTest::newRow("beyond last row") << 3 << 1 << QPoint(40, 81) << QPoint(-1, -1);
    }
    void cellAt()
    {
        QFETCH(int, topRow);
        QFETCH(int, leftCol);
        QFETCH(QPoint, pos);
        QFETCH(QPoint, cell);
        const FlexGridGeometry g = sample(topRow, leftCol);
        QCOMPARE(g.cellAt(pos), cell);
        // cellAt answers (col, row) but cellRect takes (row, col). For every hit, the rectangle
        // must contain the point, which ties the two methods together.
        if (cell.x() >= 0)
            QVERIFY(g.cellRect(cell.y(), cell.x()).contains(pos));
    }

    void scrolledOutCells()
    {
        const FlexGridGeometry g = sample(3, 2);
        // Rows 1 and 2 lie above topRow 3, so their cells give empty rectangles, and that is how a
        // hidden cell shows.
        QVERIFY(g.cellRect(1, 1).isEmpty());
        QVERIFY(g.cellRect(2, 3).isEmpty());
        // Fixed cells stay at the origin, and the first scrollable cell in view, (3, 2), starts
        // right after them at (30, 40).
        QCOMPARE(g.cellRect(0, 0), QRect(0, 0, 30, 40));
        QCOMPARE(g.cellRect(3, 2), QRect(30, 40, 50, 20));
        // Rows 2..4 (60 px) fit below a 40 px header in 100 px, rows 1..4 do not.
        QCOMPARE(g.maxTopRow(100), 2);
        // 1000 px holds every row, so the answer is the lowest top row, 1.
        QCOMPARE(g.maxTopRow(1000), 1);
        // After the 30 px day column, 100 px holds columns 2 and 3 (50 + 50). 149 px still cannot
        // hold columns 1..3 (150 px). At 180 px they fit exactly, and the answer drops to 1.
        QCOMPARE(g.maxLeftCol(130), 2);
        QCOMPARE(g.maxLeftCol(179), 2);
        QCOMPARE(g.maxLeftCol(180), 1);
    }

    void rowsColumnsAndState()
    {
        FlexGrid grid;
        // addItem appends a row whose column 0 holds the given text, which takes the grid from one
        // row to three.
        grid.setRows(1);
        grid.setCols(3);
        grid.setText(0, 2, QStringLiteral("Patrol"));
        // The value is larger than 32 bits can hold, so the check shows that colData keeps a
        // 64-bit number.
        grid.setColData(2, 5000000000LL);
        grid.addItem(QStringLiteral("1\r\nśr."));
        grid.addItem(QStringLiteral("2\r\nczw."));
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.text(2, 0), QStringLiteral("2\r\nczw."));
        QCOMPARE(grid.colData(2), 5000000000LL);
        // Reading a cell outside the grid gives an empty string.
        QCOMPARE(grid.text(7, 7), QString());

        // The saved state covers the row count, texts and cell colours. The text, colour and row
        // count changed below all return as saved, with the rows going from 10 back to 3.
        const FlexGrid::State saved = grid.saveState();
        grid.setText(1, 1, QStringLiteral("Nowak Jan"));
        grid.setCellBackColor(1, 1, Qt::red);
        grid.setRows(10);
        grid.restoreState(saved);
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.text(1, 1), QString());
        QCOMPARE(grid.cellBackColor(1, 1), QColor());

        grid.setRowHeight(1, 44);
        grid.setText(1, 1, QStringLiteral("x"));
        // clear() empties the texts only; row heights and the number of rows stay.
        grid.clear();
        QCOMPARE(grid.text(0, 2), QString());
        QCOMPARE(grid.rowHeight(1), 44);
        QCOMPARE(grid.rows(), 3);
    }

    void scrollingClamps()
    {
        FlexGrid grid;
        grid.resize(200, 150);
        grid.show();
        grid.setRows(32);
        grid.setCols(6);
        // Row and column 0 are fixed, so 1 is the lowest scroll position. The highest depends on
        // how many rows fit in 200 x 150, so for 1000 only the range is checked.
        grid.setTopRow(0);
        QCOMPARE(grid.topRow(), 1);
        grid.setTopRow(10);
        QCOMPARE(grid.topRow(), 10);
        grid.setTopRow(1000);
        QVERIFY(grid.topRow() < 32);
        QVERIFY(grid.topRow() > 10);
        grid.setLeftCol(-3);
        QCOMPARE(grid.leftCol(), 1);
    }

    // A click in the scroll bar beside its handle moves by the rows (columns)
    // in view, in a short grid as in one of thousands of rows.
    void pageByTroughClick_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("a month") << 32;
        QTest::newRow("a large unit") << 20001;
    }

    void pageByTroughClick()
    {
        QFETCH(int, rows);
        FlexGrid grid;
        grid.resize(300, 200);
        // 20001 rows checks that a page step stays a page of rows in a grid far taller than its
        // viewport.
        grid.setRows(rows);
        grid.setCols(60);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // A page is counted from the viewport: the header's height is taken off, then whole rows
        // of row 1's height are counted; columns work the same way after the day column.
        const int shownRows = (grid.viewport()->height() - grid.rowHeight(0)) / grid.rowHeight(1);
        const int shownCols = (grid.viewport()->width() - grid.colWidth(0)) / grid.colWidth(1);
        QVERIFY(shownRows > 1 && shownCols > 1);

        QScrollBar *down = grid.verticalScrollBar();
        // The click lands 20 px above the bottom of the bar, below the handle, which pages down.
        // topRow should move from 1 by about one page, with one row of slack for a partly shown
        // row.
        QTest::mouseClick(down, Qt::LeftButton, {}, QPoint(down->width() / 2, down->height() - 20));
        // QTRY_VERIFY polls until the condition holds or its timeout passes.
        QTRY_VERIFY(grid.topRow() > 1);
        QVERIFY2(std::abs(grid.topRow() - 1 - shownRows) <= 1,
                 qPrintable(QString::number(grid.topRow())));

        QScrollBar *across = grid.horizontalScrollBar();
        // The same for columns: 20 px before the right end of the horizontal bar.
        QTest::mouseClick(across, Qt::LeftButton, {},
                          QPoint(across->width() - 20, across->height() / 2));
        QTRY_VERIFY(grid.leftCol() > 1);
        QVERIFY2(std::abs(grid.leftCol() - 1 - shownCols) <= 1,
                 qPrintable(QString::number(grid.leftCol())));
    }

    // A cell clicked, the grid scrolled away from it with the scroll bars:
    // the next arrow key brings the current cell back into view whole.
    void arrowsBringTheCurrentCellBack()
    {
        FlexGrid grid;
        grid.resize(300, 200);
        grid.setRows(32);
        grid.setCols(60);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QScrollBar *down = grid.verticalScrollBar();
        QScrollBar *across = grid.horizontalScrollBar();
        // page(false) clicks both bars near their far ends to page forward; page(true) clicks 20
        // px from their starts to page back.
        const auto page = [&](bool back) {
            QTest::mouseClick(down, Qt::LeftButton, {},
                              QPoint(down->width() / 2, back ? 20 : down->height() - 20));
            QTest::mouseClick(across, Qt::LeftButton, {},
                              QPoint(back ? 20 : across->width() - 20, across->height() / 2));
        };
        page(false);
        QTRY_VERIFY(grid.topRow() > 3 && grid.leftCol() > 3);
        // The target is the second row and column in view, one past topRow and leftCol.
        const int row = grid.topRow() + 1;
        const int col = grid.leftCol() + 1;
        // Clicking the cell's centre in viewport coordinates makes it the current cell.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.layout().cellRect(row, col).center());
        QCOMPARE(grid.row(), row);
        QCOMPARE(grid.col(), col);
        page(true);
        // Paging back must reach the start of both axes before the keys are pressed.
        QTRY_COMPARE(grid.topRow(), 1);
        QTRY_COMPARE(grid.leftCol(), 1);

        // Each arrow steps from the current cell, not from the view. The grid must then scroll so
        // the new cell lies wholly inside the viewport.
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(grid.row(), row + 1);
        QCOMPARE(grid.col(), col + 1);
        const QRect shown = grid.layout().cellRect(row + 1, col + 1);
        QVERIFY2(
            grid.viewport()->rect().contains(shown),
            qPrintable(QStringLiteral("top %1, left %2").arg(grid.topRow()).arg(grid.leftCol())));
    }

    void paintsCellColoursAndDoubleClick()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        // With 40 x 30 cells, cell (1, 0) spans x 0..39 and y 30..59, and cell (2, 2) spans x
        // 80..119 and y 60..89. So (10, 40) and (100, 75) fall inside them, and (60, 40) falls
        // inside cell (1, 1).
        for (int c = 0; c < 3; ++c)
            grid.setColWidth(c, 40);
        for (int r = 0; r < 3; ++r)
            grid.setRowHeight(r, 30);
        grid.resize(200, 150);
        grid.setCellBackColor(1, 0, QColor(255, 192, 192));
        grid.setCellBackColor(2, 2, QColor(236, 136, 76));
        // The viewport renders into the image even though the widget was never shown.
        QImage image(grid.viewport()->size(), QImage::Format_RGB32);
        grid.viewport()->render(&image);
        QCOMPARE(QColor(image.pixel(10, 40)), QColor(255, 192, 192));
        QCOMPARE(QColor(image.pixel(100, 75)), QColor(236, 136, 76));
        QVERIFY(QColor(image.pixel(60, 40)) != QColor(236, 136, 76));
        // The cell's own lines on its right and bottom edge pixels, the rest its colour.
        const QRgb line = grid.palette().color(QPalette::Midlight).darker(115).rgb();
        // x 119 and y 89 are the last column and row of pixels of cell (2, 2). (118, 88) is its
        // inner corner and (80, 60) its first pixel.
        QCOMPARE(image.pixel(119, 75), line);
        QCOMPARE(image.pixel(100, 89), line);
        QCOMPARE(QColor(image.pixel(118, 88)), QColor(236, 136, 76));
        QCOMPARE(QColor(image.pixel(80, 60)), QColor(236, 136, 76));

        QSignalSpy spy(&grid, &FlexGrid::cellDoubleClicked);
        // (95, 70) lies inside cell (2, 2). One double click emits the signal once with 2 and 2
        // and also makes that cell current.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(95, 70));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toInt(), 2);
        QCOMPARE(spy.first().at(1).toInt(), 2);
        QCOMPARE(grid.row(), 2);
        QCOMPARE(grid.col(), 2);
    }

    // Every cell that shows, whole or cut at the viewport's edge, is painted
    // in its own colour where the geometry puts it; beyond the last cell the
    // grid's background shows.
    void paintsShownCells_data()
    {
        QTest::addColumn<int>("topRow");
        QTest::addColumn<int>("leftCol");
        QTest::addColumn<QSize>("size");
        QTest::newRow("from the start") << 1 << 1 << QSize(300, 200);
        QTest::newRow("scrolled, cut at both edges") << 6 << 4 << QSize(233, 157);
        QTest::newRow("scrolled to the end") << 18 << 9 << QSize(400, 300);
        // The 12 columns total 486 px and the 20 rows 376 px, so a 1200 x 1200 viewport leaves
        // background on both sides.
        QTest::newRow("larger than the grid") << 1 << 1 << QSize(1200, 1200);
    }
    void paintsShownCells()
    {
        QFETCH(int, topRow);
        QFETCH(int, leftCol);
        QFETCH(QSize, size);
        FlexGrid grid;
        grid.setRows(20);
        grid.setCols(12);
        grid.setBackColorBkg(QColor(1, 2, 3));
        // Each cell gets a colour made from its row and column, so a pixel tells which cell was
        // painted there. Widths cycle 30, 37, 44, 51 and heights 15, 19, 23, so edges fall at
        // uneven places.
        auto colour = [](int r, int c) { return QColor(40 + 10 * r, 60 + 15 * c, 200); };
        for (int c = 0; c < grid.cols(); ++c)
            grid.setColWidth(c, 30 + 7 * (c % 4));
        for (int r = 0; r < grid.rows(); ++r) {
            grid.setRowHeight(r, 15 + 4 * (r % 3));
            for (int c = 0; c < grid.cols(); ++c)
                grid.setCellBackColor(r, c, colour(r, c));
        }
        grid.resize(size);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // These calls may clamp the values. The expected picture is read from grid.layout()
        // afterwards, so the check follows wherever the grid actually scrolled.
        grid.setTopRow(topRow);
        grid.setLeftCol(leftCol);

        QImage image(grid.viewport()->size(), QImage::Format_RGB32);
        grid.viewport()->render(&image);
        const FlexGridGeometry g = grid.layout();
        const QRect shown = image.rect();
        int cells = 0;
        QRect covered;
        for (int r = 0; r < grid.rows(); ++r) {
            for (int c = 0; c < grid.cols(); ++c) {
                const QRect cell = g.cellRect(r, c);
                // Cells scrolled out of view come back empty, and cells wholly past the viewport
                // do not intersect it; both are skipped.
                if (cell.isEmpty() || !cell.intersects(shown))
                    continue;
                ++cells;
                // covered grows to the bounding box of the visible parts of cells, which shows
                // where the grid ends inside the viewport.
                covered |= cell & shown;
                const QPoint inside = (cell & shown).topLeft() + QPoint(1, 1);
                QCOMPARE(QColor(image.pixel(inside)), colour(r, c));
            }
        }
        // More than four cells must have been checked, so an almost empty picture cannot pass.
        QVERIFY(cells > 4);
        // Only when the cells stop short of the viewport's right edge must the last column of
        // pixels show the grid's background; the bottom edge works the same way.
        if (covered.right() + 1 < shown.width())
            QCOMPARE(QColor(image.pixel(shown.width() - 1, 0)), QColor(1, 2, 3));
        if (covered.bottom() + 1 < shown.height())
            QCOMPARE(QColor(image.pixel(0, shown.height() - 1)), QColor(1, 2, 3));
    }

    // Ordinary cells place their text by their column's alignment; fixed
    // cells stay centred; the alignment is part of the saved state.
    void columnAlignment_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("left and vertically centred, unless set") << false << Qt::Alignment();
        QTest::newRow("centred") << true << Qt::Alignment(Qt::AlignCenter);
        QTest::newRow("left and vertically centred") << true << (Qt::AlignLeft | Qt::AlignVCenter);
    }
    void columnAlignment()
    {
        QFETCH(bool, set);
        QFETCH(Qt::Alignment, alignment);
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(2);
        grid.setColWidth(1, 150);
        for (int r = 0; r < 3; ++r)
            grid.setRowHeight(r, 40);
        grid.resize(300, 200);
        grid.setText(0, 1, QStringLiteral("Ilość"));
        grid.setText(1, 1, QStringLiteral("12"));
        // The alignment is set between two saves, and each state is restored in turn. The plain
        // state brings back the default, left and vertically centred, so the alignment travels
        // with State.
        if (set) {
            const FlexGrid::State plain = grid.saveState();
            grid.setColAlignment(1, alignment);
            const FlexGrid::State aligned = grid.saveState();
            grid.restoreState(plain);
            QCOMPARE(grid.colAlignment(1), Qt::AlignLeft | Qt::AlignVCenter);
            grid.restoreState(aligned);
        }
        QCOMPARE(grid.colAlignment(1), set ? alignment : Qt::AlignLeft | Qt::AlignVCenter);

        QImage image(grid.viewport()->size(), QImage::Format_RGB32);
        grid.viewport()->render(&image);
        // Inside the grid lines at the right and bottom edge.
        auto ink = [&](int row) {
            return TestSupport::inkBounds(image,
                                          grid.layout().cellRect(row, 1).adjusted(0, 0, -2, -2));
        };
        // The cell minus its own right and bottom line gives the centre and left edge the text is
        // measured against.
        const QRect cell = grid.layout().cellRect(1, 1).adjusted(0, 0, -1, -1);
        const QRect text = ink(1);
        QVERIFY(!text.isEmpty());
        QVERIFY2(std::abs(text.center().y() - cell.center().y()) <= 2, "vertically centred");
        // 2 px of slack is allowed for centring, and 5 px for the margin at the left edge.
        if (alignment & Qt::AlignHCenter)
            QVERIFY2(std::abs(text.center().x() - cell.center().x()) <= 2, "centred");
        else
            QVERIFY2(text.left() - cell.left() <= 5, "at the left edge");
        // Row 0 is fixed, so its text stays centred whatever alignment column 1 has.
        const QRect header = ink(0);
        const QRect headerCell = grid.layout().cellRect(0, 1).adjusted(0, 0, -1, -1);
        QVERIFY2(std::abs(header.center().x() - headerCell.center().x()) <= 2, "header centred");
    }

    // A column out of view is laid out when it comes into view: its rows
    // then grow to its texts, and stay so when it scrolls out again.
    void rowsGrowAsColumnsShow()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(12);
        grid.setWordWrap(true);
        // Twelve 90 px columns in a 300 px widget leave column 11 well out of view at first.
        for (int c = 0; c < grid.cols(); ++c)
            grid.setColWidth(c, 90);
        const int line = grid.fontMetrics().height();
        grid.setText(1, 1, QStringLiteral("Kowalski Jan"));
        // Row 1 of column 11 holds five lines, three names with empty lines between; row 2 holds
        // one line.
        grid.setText(1, 11, QStringLiteral("Nowak Adam\r\n\r\nWiśniewski Piotr\r\n\r\nLis Ewa"));
        grid.setText(2, 11, QStringLiteral("Zając Olga"));
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.growRowsToText(1);
        const int oneLine = grid.rowHeight(1);
        // Column 11 has not been in view yet, so row 1 is still under two lines tall despite its
        // five-line text there.
        QVERIFY(oneLine < 2 * line);

        // The right arrow walks the current cell to the last column.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.layout().cellRect(1, 1).center());
        // From column 1, ten presses of the right arrow reach column 11 and scroll it into view.
        for (int c = 1; c < grid.cols() - 1; ++c)
            QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(grid.col(), 11);
        QVERIFY(!grid.layout().cellRect(1, 11).isEmpty());
        QImage image(grid.viewport()->size(), QImage::Format_RGB32);
        grid.viewport()->render(&image);
        // After column 11 has been in view and rendered, row 1 is exactly its text's height, and
        // row 2 takes the larger of its earlier height and its text.
        QVERIFY(grid.rowHeight(1) >= 5 * line);
        QCOMPARE(grid.rowHeight(1), grid.textHeight(1, 11));
        QCOMPARE(grid.rowHeight(2), std::max(oneLine, grid.textHeight(2, 11)));
        const int tall = grid.rowHeight(1);
        // Scrolling back and painting again leaves row 1 as tall as it grew.
        grid.setLeftCol(1);
        grid.viewport()->render(&image);
        QCOMPARE(grid.rowHeight(1), tall);
    }

    // What a cell needs is laid out anew when its text, its column's width,
    // the font or the word wrap changes, and not otherwise.
    void rowsGrowAfterChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("longer text") << "text";
        QTest::newRow("narrower column") << "width";
        QTest::newRow("larger font") << "font";
        QTest::newRow("word wrap on") << "wrap";
    }
    void rowsGrowAfterChanges()
    {
        QFETCH(QString, change);
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(2);
        // Word wrap starts on in every case but the wrap case, where switching it on is the
        // change.
        grid.setWordWrap(change != u"wrap");
        grid.setColWidth(1, 200);
        grid.setText(1, 1, QStringLiteral("Kowalski Jan Maria"));
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.growRowsToText(1);
        const int before = grid.rowHeight(1);
        // A second call with nothing changed leaves the height as it was.
        grid.growRowsToText(1);
        QCOMPARE(grid.rowHeight(1), before);

        if (change == u"text") {
            // The new text has two lines, split by CR LF.
            grid.setText(1, 1, QStringLiteral("Kowalski Jan\r\nNowak Adam"));
        } else if (change == u"width") {
            grid.setColWidth(1, 40);
        } else if (change == u"font") {
            QFont font = grid.font();
            // 2.5 times the point size makes even one line taller than before.
            font.setPointSizeF(font.pointSizeF() * 2.5);
            grid.setFont(font);
        } else {
            // The column is narrowed while wrap is still off, so switching wrap on is the only
            // thing left that can make the text taller.
            grid.setColWidth(1, 40);
            grid.growRowsToText(1);
            QCOMPARE(grid.rowHeight(1), before); // one line, cut at the edge
            grid.setWordWrap(true);
        }
        grid.growRowsToText(1);
        QVERIFY2(grid.rowHeight(1) > before,
                 qPrintable(QStringLiteral("%1 after %2").arg(grid.rowHeight(1)).arg(before)));
    }

    // Rows nobody has looked at are measured when first asked for, yet they
    // read as if measured when their columns were fitted: a change made in
    // between does not alter what they grew to.
    void rowsMeasuredLaterAsAtOnce_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"text", "width", "font", "wrap", "clear", "columns"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void rowsMeasuredLaterAsAtOnce()
    {
        QFETCH(QString, change);
        FlexGrid grid;
        // 41 rows of five-line text reach far below a 200 px viewport, so row 20 has never been
        // painted when it is first asked about.
        grid.setRows(41);
        grid.setCols(3);
        grid.setWordWrap(true);
        for (int c = 0; c < grid.cols(); ++c)
            grid.setColWidth(c, 90);
        for (int r = 1; r < grid.rows(); ++r)
            grid.setText(r, 1, QStringLiteral("Nowak Adam\r\n\r\nWiśniewski Piotr\r\n\r\nLis Ewa"));
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.growRowsToText(1);
        // Row 20 lies between the rows in view and the last ones.
        const int tall = grid.textHeight(20, 1);
        QVERIFY(tall > 5 * grid.fontMetrics().height());

        if (change == u"text") {
            grid.setText(20, 1, QStringLiteral("Lis Ewa"));
        } else if (change == u"width") {
            grid.setColWidth(1, 400);
        } else if (change == u"font") {
            QFont font = grid.font();
            font.setPointSizeF(font.pointSizeF() / 2);
            grid.setFont(font);
        } else if (change == u"wrap") {
            grid.setWordWrap(false);
        } else if (change == u"clear") {
            grid.clear();
        } else {
            // Dropping to one column removes column 1, whose text made row 20 tall.
            grid.setCols(1);
        }
        QCOMPARE(grid.rowHeight(20), tall);
    }

    void rowsGrowToText()
    {
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(2);
        grid.setWordWrap(true);
        grid.setColWidth(1, 80);
        // Row 1 starts at 10 px, less than a line, so any growth shows.
        grid.setRowHeight(1, 10);
        grid.setText(1, 1, QStringLiteral("Kowalski Jan\r\n\r\nNowak Adam"));
        grid.growRowsToText(1);
        // Three lines are needed: two names with an empty line between.
        QVERIFY(grid.rowHeight(1) >= 3 * grid.fontMetrics().height());
        grid.setText(1, 1, QString());
        const int height = grid.rowHeight(1);
        // With the text gone, growing again leaves the row at the height it reached.
        grid.growRowsToText(1);
        QCOMPARE(grid.rowHeight(1), height);
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs each private slot as a
// test, with its _data slot first. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestFlexGrid)
#include "tst_flexgrid.moc"
