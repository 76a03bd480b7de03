/*
 * Checks the absence editor Zwolnienia_item against a database holding one zwolnienia row,
 * inserted by init for each test: 10 to 12 May 2024, id_item '7', description L4. The tests cover
 * the editor's default period and loading by id. They also cover saving with date checks, stored
 * dates the editor cannot read, and saving with no matching row. Clock::setNow pins today for the
 * tests that depend on it, and cleanup resets it before closing the database. Messages::shown
 * gives the messages the editor reported, which lets refusals be checked without a visible box.
 */
#include "MasterDataFixture.h"
#include "masterdata/Zwolnienia_item.h"
#include "platform/clock/Clock.h"
#include "platform/db/Recordset.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextPlace.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>

class TestZwolnieniaItem : public QObject, private MasterDataTest::DatabaseFixture
{
    Q_OBJECT

private:
    // Id of the row init inserted; since it is the only row, m_id + 1 and m_id + 5 serve as ids
    // that match nothing.
    qint64 m_id = 0;

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(openDatabase(&error), qPrintable(error));
        // "do" is quoted because DO is an SQL keyword.
        m_id = TestSupport::insert(
            db(), QStringLiteral("INSERT INTO zwolnienia (od, \"do\", rodzaj, id_item, opis) "
                                 "VALUES ('2024-05-10', '2024-05-12', 0, '7', 'L4')"));
    }

    void cleanup()
    {
        // Replaces the time pinned by opening and storedDays with an empty QDateTime, so no pinned
        // value carries into the next test.
        Clock::setNow({});
        closeDatabase();
    }

    void opening()
    {
        Clock::setNow(QDateTime(QDate(2024, 1, 31), QTime(12, 0)));
        Zwolnienia_item editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral("Dane zwolnienia"));
        QCOMPARE(editor.firstDay(), QDate(2024, 1, 31));
        // A new editor starts on today and ends one month on; from 31 January 2024 that is cut to
        // 29 February in the leap year.
        QCOMPARE(editor.lastDay(), QDate(2024, 2, 29));
        QCOMPARE(editor.findChild<QDateEdit *>(QStringLiteral("poleData0"))->displayFormat(),
                 QStringLiteral("dd.MM.yyyy"));

        editor.setID(QString::number(m_id));
        QVERIFY(editor.GetInfo());
        QCOMPARE(editor.firstDay(), QDate(2024, 5, 10));
        QCOMPARE(editor.lastDay(), QDate(2024, 5, 12));
        QCOMPARE(editor.description(), QStringLiteral("L4"));

        Zwolnienia_item gone;
        gone.setID(QString::number(m_id + 1));
        // GetInfo fails for an id with no row, and exactly one message is reported.
        QVERIFY(!gone.GetInfo());
        QCOMPARE(Messages::shown(), QStringList{QStringLiteral(
                                        "Wybrane zwolnienie nie istnieje już w bazie danych.")});
    }

    void save_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("opis");
        // line is both the expected list text and the refusal marker: empty means save must fail.
        QTest::addColumn<QString>("line");
        // A one-day period shows a single date; 3 June to 1 July shows "3.06 do 1.07.2024", with
        // an empty description leaving the trailing " - ".
        QTest::newRow("one day") << QDate(2024, 6, 3) << QDate(2024, 6, 3) << QStringLiteral("kurs")
                                 << QStringLiteral("3.06.2024 - kurs");
        QTest::newRow("no description") << QDate(2024, 6, 3) << QDate(2024, 7, 1) << QString()
                                        << QStringLiteral("3.06 do 1.07.2024 - ");
        QTest::newRow("after first day")
            << QDate(2024, 6, 4) << QDate(2024, 6, 3) << QStringLiteral("x") << QString();
    }

    void save()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, opis);
        QFETCH(QString, line);
        QListWidget list;
        auto *entry = new QListWidgetItem(QStringLiteral("old"), &list);
        // The list item carries the row id, which save must leave in place while rewriting its
        // text.
        entry->setData(Qt::UserRole, m_id);

        Zwolnienia_item editor;
        editor.setID(QString::number(m_id));
        editor.setRodzaj(0);
        editor.setListLine(entry);
        QVERIFY(editor.GetInfo());
        editor.setPeriod(first, last);
        editor.setDescription(opis);
        const bool refused = line.isEmpty();
        QCOMPARE(editor.save(), !refused);

        auto rs = db().openQuery(QStringLiteral("SELECT * FROM zwolnienia WHERE id=?"), {m_id});
        // A refused save leaves the row, the list text and the dialog result untouched, with the
        // result Rejected.
        if (refused) {
            QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Błędne daty!")});
            QCOMPARE(rs->text(QStringLiteral("od")), QStringLiteral("2024-05-10"));
            QCOMPARE(rs->text(QStringLiteral("opis")), QStringLiteral("L4"));
            QCOMPARE(entry->text(), QStringLiteral("old"));
            QCOMPARE(editor.result(), int(QDialog::Rejected));
            return;
        }
        // Dates only, no time of day.
        QCOMPARE(rs->text(QStringLiteral("od")), first.toString(Qt::ISODate));
        QCOMPARE(rs->text(QStringLiteral("do")), last.toString(Qt::ISODate));
        QCOMPARE(rs->text(QStringLiteral("opis")), opis);
        QCOMPARE(rs->text(QStringLiteral("id_item")), QStringLiteral("7"));
        QCOMPARE(entry->text(), line);
        QCOMPARE(entry->data(Qt::UserRole).toLongLong(), m_id);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }

    // A stored day is read as the generation reads it; one that cannot be
    // read is told to the planner and stays as stored until another day is
    // picked in its field.
    void storedDays_data()
    {
        QTest::addColumn<QVariant>("od");
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<QString>("shownFirst");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("pickFirst"); // a new day typed into "Od:"
        QTest::addColumn<QVariant>("storedOd");
        QTest::addColumn<QVariant>("storedTo");
        QTest::addColumn<QString>("line");
        const QString unreadable = QStringLiteral("Nie można odczytać zapisanej daty tego "
                                                  "zwolnienia:");
        const QString kept =
            QStringLiteral("Dopóki nie wybierzesz nowej daty, pozostanie zapisana bez zmian.");
        // "0:00" with a one-digit hour still reads as 3 February with no message, and saving
        // rewrites both days as bare ISO dates; days in one month show as "3-10.02.2023".
        QTest::newRow("hour without its leading zero")
            << QVariant("2023-02-03 0:00") << QVariant("2023-02-10 0:00") << "03.02.2023"
            << QString() << false << QVariant("2023-02-03") << QVariant("2023-02-10")
            << "3-10.02.2023 - L4!";
        // The unreadable day leaves the field on the pinned today, 15.02.2023, and the list line
        // shows the raw stored texts joined by "do".
        QTest::newRow("unreadable first day kept")
            << QVariant("3 lutego") << QVariant("2023-02-10") << "15.02.2023"
            << Messages::lines({unreadable, QStringLiteral("Od: „3 lutego”"), kept}) << false
            << QVariant("3 lutego") << QVariant("2023-02-10") << "3 lutego do 2023-02-10 - L4!";
        // Clicking the day part and typing "01" changes the field to 1 February, so the new date
        // replaces the stored text.
        QTest::newRow("unreadable first day replaced")
            << QVariant("3 lutego") << QVariant("2023-02-10") << "15.02.2023"
            << Messages::lines({unreadable, QStringLiteral("Od: „3 lutego”"), kept}) << true
            << QVariant("2023-02-01") << QVariant("2023-02-10") << "1-10.02.2023 - L4!";
        // A null last day stays null after save, and the list shows it as an empty text.
        QTest::newRow("empty last day kept")
            << QVariant("2023-02-03") << QVariant() << "03.02.2023"
            << Messages::lines({unreadable, QStringLiteral("Do: (pusta)"), kept}) << false
            << QVariant("2023-02-03") << QVariant() << "2023-02-03 do  - L4!";
    }

    void storedDays()
    {
        QFETCH(QVariant, od);
        QFETCH(QVariant, to);
        QFETCH(QString, shownFirst);
        QFETCH(QString, told);
        QFETCH(bool, pickFirst);
        QFETCH(QVariant, storedOd);
        QFETCH(QVariant, storedTo);
        QFETCH(QString, line);
        Clock::setNow(QDateTime(QDate(2023, 2, 15), QTime(12, 0)));
        // The raw values are written straight to the table, so the editor meets them only when it
        // loads.
        QVERIFY(TestSupport::exec(db(),
                                  QStringLiteral("UPDATE zwolnienia SET od=?, \"do\"=? WHERE id=?"),
                                  {od, to, m_id}));
        QListWidget list;
        auto *entry = new QListWidgetItem(QStringLiteral("old"), &list);

        // As the person editor opens it.
        Zwolnienia_item editor;
        editor.setID(QString::number(m_id));
        editor.setRodzaj(0);
        editor.setListLine(entry);
        QVERIFY(editor.GetInfo());
        QCOMPARE(Messages::shown(), told.isEmpty() ? QStringList() : QStringList{told});
        QVERIFY(Keyboard::showActive(editor));
        auto *first =
            MasterDataTest::field<QDateEdit>(editor, "poleData0")->findChild<QLineEdit *>();
        QCOMPARE(first->text(), shownFirst);
        if (pickFirst) {
            QTest::mouseClick(first, Qt::LeftButton, {}, TestSupport::placeOfText(first, 0));
            Keyboard::type(QStringLiteral("01"));
        }
        // Appending "!" to the description gives every row a change to save, and the save is made
        // through the OK button as a planner would.
        QVERIFY(Mouse::clickWidget(*MasterDataTest::field<QLineEdit>(editor, "txt0")));
        Keyboard::press(Qt::Key_End);
        Keyboard::type(QStringLiteral("!"));
        QVERIFY(Mouse::click(*MasterDataTest::field<BlueCommand>(editor, "ButtonOK")));

        QCOMPARE(editor.result(), int(QDialog::Accepted));
        auto rs = db().openQuery(QStringLiteral("SELECT * FROM zwolnienia WHERE id=?"), {m_id});
        QVERIFY(rs && !rs->eof());
        // Comparing QVariants checks that a null last day stays null, not just empty text.
        QCOMPARE(rs->value(QStringLiteral("od")), storedOd);
        QCOMPARE(rs->value(QStringLiteral("do")), storedTo);
        QCOMPARE(rs->text(QStringLiteral("opis")), QStringLiteral("L4!"));
        QCOMPARE(entry->text(), line);
    }

    void saveWithoutRow()
    {
        Zwolnienia_item editor;
        editor.setPeriod(QDate(2024, 1, 1), QDate(2024, 1, 2));
        // Without an id save fails; with an id that has no row it fails too, and each failure
        // reports one message.
        QVERIFY(!editor.save());
        editor.setID(QString::number(m_id + 5));
        QVERIFY(!editor.save());
        QCOMPARE(Messages::shown().size(), 2);
        // The count stays at the init row alone, so a failed save inserts nothing.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM zwolnienia")).toInt(), 1);
    }
};

QTEST_MAIN(TestZwolnieniaItem)
#include "tst_zwolnienia_item.moc"
