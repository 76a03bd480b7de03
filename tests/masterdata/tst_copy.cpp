/*
 * Drives the month-copy window against a fresh database and then checks the whole sluzby_ilosc
 * table. init() stores a fixed set of daily counts. Each test sets the source and target months on
 * a Copy window and presses its OK button through clickCopy. It then compares the sorted rows from
 * month() and the messages collected by Messages::shown(). The cases cover months of different
 * lengths, a target that already has rows, an empty source, date forms other than yyyy-MM-dd, the
 * month pickers' keyboard handling, short years and the refused same-month copy.
 */
#include "MasterDataFixture.h"
#include "controls/BlueCommand.h"
#include "masterdata/Copy.h"
#include "platform/db/Recordset.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/TextPlace.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace {

// The three message texts are compared as whole strings against Messages::shown(), so they must
// match the window's wording exactly: success, the refused same-month copy, and a year outside
// 1900 to 9999.
const QString Done = QStringLiteral("Kopiowanie przebiegło pomyślnie.");
const QString SameMonth = QStringLiteral("Proszę wybrać różne daty!");
const QString ShortYear = QStringLiteral("Błędna data! Rok musi być liczbą od 1900 do 9999.");

// "OK" of the shown window, clicked as the planner does.
bool clickCopy(Copy &window)
{
    // A missing button gives nullptr and the function returns false without clicking. A window
    // that is not active is first shown and activated, and if that fails the click is skipped too,
    // so the caller's QVERIFY fails.
    auto *ok = window.findChild<BlueCommand *>(QStringLiteral("ButtonOK"));
    return ok && (window.isActiveWindow() || Keyboard::showActive(window)) && Mouse::click(*ok);
}

} // namespace

// Each test slot gets its own database: init() opens and fills it and cleanup() closes it, so rows
// added by one test never reach another.
class TestCopy : public QObject, private MasterDataTest::DatabaseFixture
{
    Q_OBJECT

private:
    void addCount(const QString &duty, const QString &day, int ilosc)
    {
        // A failed insert marks the test failed, but QVERIFY returns only from this helper, so the
        // caller goes on.
        QVERIFY(db().execute(
            QStringLiteral("INSERT INTO sluzby_ilosc (id_sluzba, data, ilosc) VALUES (?, ?, ?)"),
            {duty, day, ilosc}));
    }
    // "duty|day|count" of the rows whose day starts with prefix (all rows for
    // an empty one), sorted.
    QStringList month(const QString &prefix)
    {
        QStringList rows;
        // LIKE with prefix plus '%' matches every day that starts with the prefix, and an empty
        // prefix leaves just '%', which matches all rows. Dates are matched as stored, so a prefix
        // such as 2024-03 does not find a row stored as 05.03.2024.
        for (auto rs = db().openQuery(
                 QStringLiteral("SELECT * FROM sluzby_ilosc WHERE data LIKE ?"), {prefix + u'%'});
             !rs->eof(); rs->moveNext())
            rows << rs->text(QStringLiteral("id_sluzba")) + u'|' +
                        rs->text(QStringLiteral("data")) + u'|' + rs->text(QStringLiteral("ilosc"));
        // Sorting makes the comparison independent of the order in which the database returns
        // rows.
        rows.sort();
        return rows;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        // If the database cannot be opened, the slot ends here and prints the error text the
        // fixture filled in.
        QVERIFY2(openDatabase(&error), qPrintable(error));
        // January 2023, February and March 2024; duty "9" no longer exists.
        addCount(QStringLiteral("1"), QStringLiteral("2023-01-01"), 3);
        addCount(QStringLiteral("1"), QStringLiteral("2023-01-28"), 4);
        addCount(QStringLiteral("9"), QStringLiteral("2023-01-29"), 5);
        addCount(QStringLiteral("2"), QStringLiteral("2023-01-31"), 6);
        addCount(QStringLiteral("1"), QStringLiteral("2024-02-01"), 2);
        // 2024 is a leap year, so this day exists; copied into March it lands on the 29th.
        addCount(QStringLiteral("2"), QStringLiteral("2024-02-29"), 7);
        addCount(QStringLiteral("2"), QStringLiteral("2024-03-05"), 8);
    }

    void cleanup() { closeDatabase(); }

    void copiesDayForDay_data()
    {
        QTest::addColumn<QDate>("source");
        QTest::addColumn<QDate>("target");
        QTest::addColumn<QStringList>("rows");
        // The 29th to the 31st have no day in February: nothing is written for them.
        QTest::newRow("longer to shorter month")
            << QDate(2023, 1, 15) << QDate(2023, 2, 1)
            << QStringList({"1|2023-02-01|3", "1|2023-02-28|4"});
        // January 2023 into April: April has 30 days, so the 29th (duty 9) is kept and only the
        // 31st is dropped, giving three rows.
        QTest::newRow("into a 30-day month")
            << QDate(2023, 1, 1) << QDate(2023, 4, 1)
            << QStringList({"1|2023-04-01|3", "1|2023-04-28|4", "9|2023-04-29|5"});
        // February 2024 onto March: the target date is the 20th, but the whole month is taken, so
        // the stored 2024-03-05 row goes and the 1st and 29th come in.
        QTest::newRow("onto a month with data")
            << QDate(2024, 2, 1) << QDate(2024, 3, 20)
            << QStringList({"1|2024-03-01|2", "2|2024-03-29|7"});
        // December has 31 days, so all four January rows land on the same day numbers, duty 9
        // included.
        QTest::newRow("backwards, deleted duty kept")
            << QDate(2023, 1, 1) << QDate(2022, 12, 1)
            << QStringList(
                   {"1|2022-12-01|3", "1|2022-12-28|4", "2|2022-12-31|6", "9|2022-12-29|5"});
        // April 2024 has no rows, so the copy deletes the one March row and writes nothing.
        QTest::newRow("empty source empties the target")
            << QDate(2024, 4, 1) << QDate(2024, 3, 1) << QStringList();
    }

    void copiesDayForDay()
    {
        QFETCH(QDate, source);
        QFETCH(QDate, target);
        QFETCH(QStringList, rows);
        // The month key uses the same yyyy-MM form that stored dates begin with, e.g. 2023-02 for
        // a target of 2023-02-01.
        const QString targetKey = target.toString(QStringLiteral("yyyy-MM"));
        // The whole table afterwards: the target month's rows replaced, every
        // other row as it was, none written past the target month's end.
        QStringList table = rows;
        // section(u'|', 1) takes everything after the duty, e.g. "2023-01-28|4", and its first
        // seven characters are the month compared with the key.
        for (const QString &stored : month(QString()))
            if (stored.section(u'|', 1).left(7) != targetKey)
                table << stored;
        table.sort();

        Copy window;
        window.setRodzaj(1);
        window.setMonths(source, target);
        QVERIFY(clickCopy(window));
        QCOMPARE(month(QString()), table);
        // Messages::shown() keeps every message of the test, so after the first click it holds
        // exactly one success text.
        QCOMPARE(Messages::shown(), QStringList{Done});

        // Running it again gives the same table.
        QVERIFY(clickCopy(window));
        QCOMPARE(month(QString()), table);
        QCOMPARE(Messages::shown(), (QStringList{Done, Done}));
    }

    // Both months are the generation's: a day in either stored form is
    // copied, and deleted from the target; what nobody reads stays.
    void storedFormsAsTheGenerationReadsThem()
    {
        // Days are stored as dd.MM.yyyy and with a time part, and one row further down has only
        // month and year.
        addCount(QStringLiteral("1"), QStringLiteral("05.12.2026"), 9);
        addCount(QStringLiteral("2"), QStringLiteral("2026-12-07 00:00:00"), 3);
        addCount(QStringLiteral("2"), QStringLiteral("31.12.2026"), 6);
        addCount(QStringLiteral("3"), QStringLiteral("12.2026"), 5); // no day
        // The two January 2027 rows, one in each form, are the target's existing rows; the
        // February row lies outside both months.
        addCount(QStringLiteral("1"), QStringLiteral("2027-01-03"), 1);
        addCount(QStringLiteral("2"), QStringLiteral("04.01.2027"), 2);
        addCount(QStringLiteral("1"), QStringLiteral("05.02.2027"), 4);

        Copy window;
        window.show();
        // December 2026 into January 2027, with no setRodzaj call this time.
        window.setMonths(QDate(2026, 12, 1), QDate(2027, 1, 1));
        QVERIFY(Mouse::click(*window.findChild<BlueCommand *>(QStringLiteral("ButtonOK"))));
        QCOMPARE(Messages::shown(), QStringList{Done});
        // The whole table: the rows of init() stay too.
        QStringList rows{"1|05.02.2027|4",          "1|05.12.2026|9", "1|2027-01-05|9",
                         "2|2026-12-07 00:00:00|3", "2|2027-01-07|3", "2|2027-01-31|6",
                         "2|31.12.2026|6",          "3|12.2026|5",    "1|2023-01-01|3",
                         "1|2023-01-28|4",          "9|2023-01-29|5", "2|2023-01-31|6",
                         "1|2024-02-01|2",          "2|2024-02-29|7", "2|2024-03-05|8"};
        // Sorting matches month(), which sorts too. The expected table keeps the December rows in
        // their stored forms, deletes both January rows, writes the 5th, 7th and 31st anew as
        // yyyy-MM-dd, leaves the month-only row uncopied and untouched, and keeps the February
        // row.
        rows.sort();
        QCOMPARE(month(QString()), rows);
    }

    // A click on a month picker selects its whole month name or year, and
    // typing there chooses another.
    void monthPickers_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("year");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("source");
        QTest::addColumn<QDate>("target");
        // The pickers start on 15 December 2026 and 15 January 2027; typing the start of a month
        // name or a whole year replaces the selected part.
        QTest::newRow("source month") << "poleData0" << false << QString("grudzień") << "lis"
                                      << QDate(2026, 11, 1) << QDate(2027, 1, 1);
        QTest::newRow("source year") << "poleData0" << true << "2026"
                                     << "2025" << QDate(2025, 12, 1) << QDate(2027, 1, 1);
        QTest::newRow("target month") << "poleData1" << false << QString("styczeń") << "lu"
                                      << QDate(2026, 12, 1) << QDate(2027, 2, 1);
        QTest::newRow("target year") << "poleData1" << true << "2027"
                                     << "2030" << QDate(2026, 12, 1) << QDate(2030, 1, 1);
    }

    void monthPickers()
    {
        QFETCH(QString, picker);
        QFETCH(bool, year);
        QFETCH(QString, selection);
        QFETCH(QString, keys);
        QFETCH(QDate, source);
        QFETCH(QDate, target);
        Copy window;
        // The expected dates fall on the 1st although the 15th is set here, so sourceMonth() and
        // targetMonth() keep only the month.
        window.setMonths(QDate(2026, 12, 15), QDate(2027, 1, 15));
        QVERIFY(Keyboard::showActive(window));
        auto *line = window.findChild<QAbstractSpinBox *>(picker)->findChild<QLineEdit *>();
        // Character 2 lies inside the month name. For the year, the click goes two past the space:
        // with the text "grudzień 2026" the space is at 8, so the click lands at 10, inside 2026.
        const int pos = year ? int(line->text().indexOf(u' ')) + 2 : 2;
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier,
                          TestSupport::placeOfText(line, pos));
        // The click must select the whole section rather than just place a caret, or the typed
        // keys would be inserted into the old text.
        QCOMPARE(line->selectedText(), selection);
        Keyboard::type(keys);
        QCOMPARE(window.sourceMonth(), source);
        QCOMPARE(window.targetMonth(), target);
    }

    // A year typed short of its four digits ("28" for 2028) is no year the
    // box can hold: "Kopiuj" is refused before anything is written and the
    // box shows its month again. The year typed whole is the copy's.
    void shortYearRefused_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("rows");
        // February 2028 has no rows: March 2024 is emptied.
        QTest::newRow("source") << "poleData0"
                                << "luty"
                                << "2024-03" << QStringList();
        // Typing 2028 into the target makes it March 2028, which receives February 2024's 1st and
        // 29th.
        QTest::newRow("target") << "poleData1"
                                << "marzec"
                                << "2028-03" << QStringList({"1|2028-03-01|2", "2|2028-03-29|7"});
    }

    void shortYearRefused()
    {
        QFETCH(QString, picker);
        QFETCH(QString, shown);
        QFETCH(QString, prefix);
        QFETCH(QStringList, rows);
        // This snapshot of the whole table shows that the refused click writes nothing.
        const QStringList before = month(QString());
        Copy window;
        window.setMonths(QDate(2024, 2, 1), QDate(2024, 3, 1));
        QVERIFY(Keyboard::showActive(window));
        // clickYear returns the picker's line edit with its year clicked, or nullptr.
        QLineEdit *line = TestSupport::clickYear(window, picker);
        QVERIFY(line);
        // With only two digits typed, the box shows them as they were typed until the copy is
        // asked for.
        Keyboard::type(QStringLiteral("28"));
        QCOMPARE(line->text(), shown + QStringLiteral(" 28"));
        QVERIFY(clickCopy(window));
        QCOMPARE(Messages::shown(), QStringList{ShortYear});
        QCOMPARE(month(QString()), before);
        QCOMPARE(line->text(), shown + QStringLiteral(" 2024"));

        // The full year replaces the selection. In the source row this makes February 2028, which
        // has no rows, so March 2024 is emptied.
        Keyboard::type(QStringLiteral("2028"));
        QVERIFY(clickCopy(window));
        // The messages of both clicks are kept, in order.
        QCOMPARE(Messages::shown(), (QStringList{ShortYear, Done}));
        QCOMPARE(month(prefix), rows);
    }

    void refusesTheSameMonth()
    {
        Copy window;
        // Two different days of one month count as the same month, so the copy is refused.
        window.setMonths(QDate(2024, 3, 1), QDate(2024, 3, 31));
        QVERIFY(clickCopy(window));
        QCOMPARE(Messages::shown(), QStringList{SameMonth});
        // The one March row is untouched.
        QCOMPARE(month(QStringLiteral("2024-03")), QStringList{"2|2024-03-05|8"});
        QCOMPARE(window.windowTitle(), QStringLiteral("Kopiowanie grafiku"));
    }
};

// QTEST_MAIN builds the application object and runs each private slot, with init() before and
// cleanup() after every one.
QTEST_MAIN(TestCopy)
#include "tst_copy.moc"
