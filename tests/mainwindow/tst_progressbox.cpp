#include "mainwindow/ProgressBox.h"

#include <QImage>
#include <QPalette>
#include <QTest>

// The strip a run writes its progress on: its frame on the edge pixels, the
// done part filled from the left, at more than one size.
class TestProgressBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawnPieces_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("filled"); // columns of the done half
        QTest::newRow("wide") << QSize(300, 15) << 150;
        QTest::newRow("narrow, half to even") << QSize(7, 3) << 4;
        QTest::newRow("one row") << QSize(40, 1) << 20;
    }
    void drawnPieces()
    {
        QFETCH(QSize, size);
        QFETCH(int, filled);
        ProgressBox box;
        box.resize(size);
        box.setProgress(0.5, QString());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        box.render(&image);

        const QRgb frame = box.palette().color(QPalette::Mid).rgb();
        const QRgb base = box.palette().color(QPalette::Base).rgb();
        const QRgb done = QColor(146, 198, 228).rgb();
        const int w = size.width();
        const int h = size.height();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                const QRgb want = edge ? frame : x < filled ? done : base;
                QVERIFY2(image.pixel(x, y) == want,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }
};

QTEST_MAIN(TestProgressBox)
#include "tst_progressbox.moc"
