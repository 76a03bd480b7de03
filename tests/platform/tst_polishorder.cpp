#include "platform/text/PolishOrder.h"
#include "platform/text/Utf8.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>

#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The order Polish readers expect: the Polish collation, identical texts alone equal.
int expected(const QString &a, const QString &b)
{
    static const QCollator collator{QLocale(QLocale::Polish)};
    const int order = sign(collator.compare(a, b));
    return order != 0 ? order : sign(a.compare(b));
}

} // namespace

// The one order of names: that of the Polish collation, the same for texts
// kept as UTF-8 and in a sort of many.
class TestPolishOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("Polish letters after their base letters")
            << QStringList{"Cygan", "Ćwik", "Dudek", "Lis", "Łukasik", "Śliwa", "Zieliński", "Żak"};
        QTest::newRow("small letters before capitals, then the next letter")
            << QStringList{"adam", "Adam", "ADAM", "adamczyk", "Adamczyk", "b"};
        QTest::newRow("blanks and marks before digits before letters") << QStringList{
            "", " ", "-", ",", ".", "'", "(", "0", "10", "9", "a", "a b", "a-b", "ab", "aB"};
        QTest::newRow("Polish letters: small before capital, then the next letter")
            << QStringList{"ą", "Ą", "b", "Łodzia", "łódź", "Łódź", "Łódźka", "Żak"};
        QTest::newRow("ASCII beside Polish letters")
            << QStringList{"Nowak", "Nowak Jan", "Nowakowski", "Nowiński", "Nowy", "Nóżka"};
    }
    void order()
    {
        QFETCH(QStringList, sorted);
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            for (qsizetype j = 0; j < sorted.size(); ++j) {
                const QString &a = sorted.at(i);
                const QString &b = sorted.at(j);
                const int want = sign(int(i) - int(j));
                QVERIFY2(sign(PolishOrder::compare(a, b)) == want,
                         qPrintable(QStringLiteral("%1 | %2").arg(a, b)));
                QCOMPARE(sign(PolishOrder::compareUtf8(a.toUtf8(), b.toUtf8())), want);
            }
        }
    }

    // A sort of many rows orders them as a stable sort by compare() would:
    // names sharing a long beginning, names differing in letter case alone,
    // equal names, both directions.
    void sortedPlacesAsStableSort_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::newRow("ascending") << false;
        QTest::newRow("descending") << true;
    }
    void sortedPlacesAsStableSort()
    {
        QFETCH(bool, descending);
        QRandomGenerator dice(99);
        const QString letters = QStringLiteral("aAąĄłŁzZżŻ 1.");
        const QStringList beginnings = {QStringLiteral("sierż. Nowakowski "),
                                        QStringLiteral("sierż. Nowakowska "), QStringLiteral("Ł"),
                                        QString()};
        QList<QString> texts;
        for (int i = 0; i < 3000; ++i) {
            QString t = beginnings.at(dice.bounded(beginnings.size()));
            for (int n = dice.bounded(4); n > 0; --n)
                t += letters.at(dice.bounded(letters.size()));
            texts << t;
        }
        std::vector<qsizetype> want(size_t(texts.size()));
        std::iota(want.begin(), want.end(), 0);
        std::stable_sort(want.begin(), want.end(), [&](qsizetype a, qsizetype b) {
            const int first = descending ? PolishOrder::compare(texts[b], texts[a])
                                         : PolishOrder::compare(texts[a], texts[b]);
            return first < 0;
        });
        QCOMPARE(PolishOrder::sortedPlaces(texts, descending), want);
    }

    // UTF-8 as SQLite may hold it, read as the database reads it: broken
    // sequences as U+FFFD, a leading U+FEFF kept.
    void brokenUtf8()
    {
        const QByteArray texts[] = {"\xC3(x",   "\xE2\x82", "\xEF\xBB\xBFZak", "Zak", "\xC5\x81uk",
                                    "\xFF\xFE", "Luk"};
        for (const QByteArray &a : texts) {
            for (const QByteArray &b : texts)
                QCOMPARE(sign(PolishOrder::compareUtf8(a, b)),
                         expected(Utf8::text(a), Utf8::text(b)));
        }
    }
};

QTEST_MAIN(TestPolishOrder)
#include "tst_polishorder.moc"
