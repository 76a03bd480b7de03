/*
 * Tests DateTimeText, which reads stored date and time text into a Value, writes a Value or a
 * count of seconds back in one form, and converts between the two. The parse rows pair each input
 * with its written form and check acceptance and output together. The seconds rows check that
 * parse, seconds, format and dateOf agree on one instant. formatEveryDay walks four centuries a
 * day at a time to check the midnight and 23:59:59 boundaries. QTEST_GUILESS_MAIN runs it without
 * a GUI.
 */
#include "core/DateTimeText.h"

#include <QTest>

class TestDateTimeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void secondsRoundTrip_data();
    void secondsRoundTrip();
    void formatEveryDay();
};

void TestDateTimeText::parse_data()
{
    // The stored text, and what it reads as in the written form ("" = refused).
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("date and time") << "2024-05-01 20:30:15"
                                   << "2024-05-01 20:30:15";
    QTest::newRow("without seconds") << "2024-05-01 20:30"
                                     << "2024-05-01 20:30:00";
    QTest::newRow("date alone") << "2024-05-01"
                                << "2024-05-01";
    // A time of exactly 00:00:00 is written as the bare date, so this row and "date alone" give
    // the same output.
    QTest::newRow("midnight reads as the date") << "2024-05-01 00:00:00"
                                                << "2024-05-01";
    QTest::newRow("ISO T") << "2024-05-01T20:30:15"
                           << "2024-05-01 20:30:15";
    QTest::newRow("ISO T without seconds") << "2024-05-01T20:30"
                                           << "2024-05-01 20:30:00";
    QTest::newRow("older form") << "01.05.2024 20:30:15"
                                << "2024-05-01 20:30:15";
    QTest::newRow("older form without seconds") << "01.05.2024 20:30"
                                                << "2024-05-01 20:30:00";
    QTest::newRow("older date alone") << "01.05.2024"
                                      << "2024-05-01";
    QTest::newRow("blanks around") << "  2024-05-01 20:30 \t"
                                   << "2024-05-01 20:30:00";
    QTest::newRow("leap day") << "2024-02-29"
                              << "2024-02-29";
    QTest::newRow("no such day") << "2023-02-29"
                                 << "";
    // The hour must stay below 24, even with zero minutes.
    QTest::newRow("no such hour") << "2024-05-01 24:00"
                                  << "";
    QTest::newRow("seconds after another sign") << "2024-05-01 20:30x15"
                                                << "";
    // An hour written without its leading zero.
    QTest::newRow("one-digit hour") << "2024-05-01 8:00"
                                    << "2024-05-01 08:00:00";
    // A one-digit zero hour still counts as midnight, so it too is written as the bare date.
    QTest::newRow("one-digit midnight") << "2023-02-03 0:00"
                                        << "2023-02-03";
    QTest::newRow("one-digit hour with seconds") << "01.05.2024 8:05:09"
                                                 << "2024-05-01 08:05:09";
    // The hour may have one digit, but minutes need two.
    QTest::newRow("one-digit minute") << "2024-05-01 08:5"
                                      << "";
    QTest::newRow("three-digit hour") << "2024-05-01 008:00"
                                      << "";
    QTest::newRow("one-digit hour, no such hour") << "2024-05-01 9:60"
                                                  << "";
    QTest::newRow("one-digit month") << "2024-5-01"
                                     << "";
    QTest::newRow("T after the older form") << "01.05.2024T20:30"
                                            << "";
    // Any zone suffix, even Z, is refused rather than dropped.
    QTest::newRow("zone") << "2024-05-01T20:30:00Z"
                          << "";
    QTest::newRow("text") << "wczoraj"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDateTimeText::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const std::optional<DateTimeText::Value> value = DateTimeText::parse(text);
    QCOMPARE(value.has_value(), !written.isEmpty());
    // format is only checked for accepted text; a refused row ends once acceptance has been
    // compared.
    if (value)
        QCOMPARE(DateTimeText::format(*value), written);
}

void TestDateTimeText::secondsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("epoch") << "1970-01-01" << qint64(0);
    // Negative counts work: one second before the epoch is written back with its time.
    QTest::newRow("before the epoch") << "1969-12-31 23:59:59" << qint64(-1);
    // No hour lost or doubled on the night the clocks change in Poland.
    QTest::newRow("spring night") << "2024-03-31 02:30:00" << qint64(1711852200);
    // 2024-10-27 00:00 is 300 days after 1704067200 (2024-01-01), so 1729987200, and 02:30 adds
    // 9000. Both changeover rows are counted as in UTC, with no zone offset.
    QTest::newRow("autumn night") << "2024-10-27 02:30:00" << qint64(1729996200);
    QTest::newRow("leap day") << "2024-02-29 07:05:09" << qint64(1709190309);
    // 946684800 (2000-01-01) plus 59 days of 86400 gives 951782400, so 2000 is a leap year.
    QTest::newRow("leap day of a century") << "2000-02-29" << qint64(951782400);
    // -2208988800 (1900-01-01) plus 59 days gives -2203891200. If 1900 were counted as a leap
    // year, the row would read one day later, at -2203804800.
    QTest::newRow("no leap day in 1900") << "1900-03-01" << qint64(-2203891200);
    QTest::newRow("last second of a year") << "1999-12-31 23:59:59" << qint64(946684799);
}

void TestDateTimeText::formatEveryDay()
{
    // Every day of four centuries, at midnight and one second before it, as the calendar writes it.
    const qint64 first = DateTimeText::seconds(QDate(1800, 1, 1));
    const qint64 last = DateTimeText::seconds(QDate(2200, 12, 31));
    // A step of 86400 lands on each midnight only because every day in this count is exactly 86400
    // seconds long, as the changeover rows show.
    for (qint64 day = first; day <= last; day += 86400) {
        const QDate date = DateTimeText::dateOf(day);
        QCOMPARE(DateTimeText::format(day), date.toString(QStringLiteral("yyyy-MM-dd")));
        // One second before midnight falls on the previous date with its time written out, so day
        // borders agree between format and dateOf.
        QCOMPARE(DateTimeText::format(day - 1),
                 date.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(" 23:59:59"));
    }
}

void TestDateTimeText::secondsRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    const std::optional<DateTimeText::Value> value = DateTimeText::parse(text);
    QVERIFY(value);
    QCOMPARE(DateTimeText::seconds(*value), seconds);
    // The expected text drops a trailing " 00:00:00" to its first 10 characters, because format
    // writes midnight as the bare date.
    QCOMPARE(DateTimeText::format(seconds),
             text.endsWith(QLatin1String(" 00:00:00")) ? text.left(10) : text);
    QCOMPARE(DateTimeText::dateOf(seconds), value->date);
}

QTEST_GUILESS_MAIN(TestDateTimeText)
#include "tst_datetimetext.moc"
