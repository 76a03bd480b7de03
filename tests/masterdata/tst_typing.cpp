/*
 * Drives the master-data editors through simulated keys and mouse clicks, against a database that
 * init opens and cleanup closes around every test function and data row. Each test sets up an
 * editor and shows it as the active window. It then types or presses keys without first clicking a
 * field, and reads the named child widgets back to see where the input landed. clickAndType is
 * data-driven: an Editor value picks which dialog to build, and a character position says where in
 * a date or time box to click before typing.
 */
#include "MasterDataFixture.h"
#include "masterdata/Copy.h"
#include "masterdata/LastDane.h"
#include "masterdata/Ludzie_item.h"
#include "masterdata/Sluzby_item.h"
#include "masterdata/Zwolnienia_item.h"
#include "tests/support/Keyboard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextPlace.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTimeEdit>

#include <memory>

namespace {

enum class Editor { Absence, Duty, Counts };

} // namespace

// Registered at global scope so that QTest::addColumn<Editor> and QFETCH can carry the enum
// through a data row.
Q_DECLARE_METATYPE(Editor)

// An editor that has just opened takes what the planner types in its first
// field, and Tab walks the fields in the order they are drawn.
class TestTyping : public QObject, private MasterDataTest::DatabaseFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QString error;
        // On failure openDatabase fills error, and QVERIFY2 prints it and stops this test
        // function.
        QVERIFY2(openDatabase(&error), qPrintable(error));
    }

    void cleanup() { closeDatabase(); }

    void personEditor()
    {
        // The Polish letters check that non-ASCII text reaches the first field unchanged, and Tab
        // then moves to txt1.
        Ludzie_item editor;
        editor.SetNew(1);
        QVERIFY(Keyboard::showActive(editor));
        Keyboard::type(QStringLiteral("Żółkiewski"));
        Keyboard::press(Qt::Key_Tab);
        Keyboard::type(QStringLiteral("Stanisław"));
        QCOMPARE(MasterDataTest::field<QLineEdit>(editor, "txt0")->text(),
                 QStringLiteral("Żółkiewski"));
        QCOMPARE(MasterDataTest::field<QLineEdit>(editor, "txt1")->text(),
                 QStringLiteral("Stanisław"));
    }

    void dutyEditor()
    {
        Sluzby_item editor;
        editor.SetNew();
        QVERIFY(Keyboard::showActive(editor));
        Keyboard::type(QStringLiteral("Warta"));
        // The start time is drawn right below the name.
        Keyboard::press(Qt::Key_Tab);
        // The four digits fill the time box section by section, hour then minutes, so "0730" reads
        // back as 7:30.
        Keyboard::type(QStringLiteral("0730"));
        Keyboard::press(Qt::Key_Tab);
        Keyboard::type(QStringLiteral("8"));
        QCOMPARE(MasterDataTest::field<QLineEdit>(editor, "txt0")->text(), QStringLiteral("Warta"));
        QCOMPARE(MasterDataTest::field<QTimeEdit>(editor, "poleData")->time(), QTime(7, 30));
        QCOMPARE(MasterDataTest::field<QLineEdit>(editor, "txt1")->text(), QStringLiteral("8"));
    }

    void absenceEditor()
    {
        Zwolnienia_item editor;
        editor.setPeriod(QDate(2024, 5, 10), QDate(2024, 5, 20));
        QVERIFY(Keyboard::showActive(editor));
        // With 10 to 20 May set, Up steps the day section of the focused first date, so 10 becomes
        // 11.
        Keyboard::press(Qt::Key_Up);
        QCOMPARE(MasterDataTest::field<QDateEdit>(editor, "poleData0")->date(), QDate(2024, 5, 11));
    }

    // A click on a part of a date or a time selects that part, so that what is
    // typed next replaces it, as in the month boxes.
    void clickAndType_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("clicked"); // text position
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Positions index the shown text "dd.MM.yyyy": 0-1 day, 3-4 month, 6-9 year, so clicking
        // 1, 3 or 8 picks day, month or year; "10.05.2024" with "05" typed into the day gives
        // "05.05.2024".
        QTest::newRow("day of the first day") << Editor::Absence << "poleData0" << 1 << "05"
                                              << "05.05.2024";
        QTest::newRow("month of the last day") << Editor::Absence << "poleData1" << 3 << "07"
                                               << "20.07.2024";
        QTest::newRow("year of the first day") << Editor::Absence << "poleData0" << 8 << "2025"
                                               << "10.05.2025";
        // In "HH:mm" position 4 falls in the minutes; the two duty rows expect a new duty's start
        // to read 12:00 before typing.
        QTest::newRow("hour of the start") << Editor::Duty << "poleData" << 0 << "07"
                                           << "07:00";
        QTest::newRow("minutes of the start") << Editor::Duty << "poleData" << 4 << "45"
                                              << "12:45";
        // The count box shows "dd.MM.yyyy HH:mm" from the stored 2024-05-20 08:00:00, and position
        // 12 lies in the hour (11-12).
        QTest::newRow("day of a carried-over count") << Editor::Counts << "visData" << 1 << "05"
                                                     << "05.05.2024 08:00";
        QTest::newRow("hour of a carried-over count") << Editor::Counts << "visData" << 12 << "19"
                                                      << "20.05.2024 19:00";
    }

    void clickAndType()
    {
        QFETCH(Editor, editor);
        QFETCH(QString, box);
        QFETCH(int, clicked);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Every editor used here is a QDialog subclass, so one owner deletes whichever is built.
        std::unique_ptr<QDialog> window;
        switch (editor) {
        case Editor::Absence: {
            auto *dates = new Zwolnienia_item;
            dates->setPeriod(QDate(2024, 5, 10), QDate(2024, 5, 20));
            window.reset(dates);
            break;
        }
        case Editor::Duty: {
            auto *duty = new Sluzby_item;
            duty->SetNew();
            window.reset(duty);
            break;
        }
        case Editor::Counts: {
            // Its date editor stands on the first row, the one person's.
            const qint64 group =
                TestSupport::insert(db(), QStringLiteral("INSERT INTO grupy (nazwa) VALUES ('A')"));
            // A group, a person in it and a May 2024 count row must exist, or LastDane has no row
            // and no date box to click.
            const qint64 person = TestSupport::insert(
                db(), QStringLiteral("INSERT INTO ludzie (id_grupa, nazwisko) VALUES (?, 'Nowak')"),
                {QString::number(group)});
            TestSupport::insert(db(),
                                QStringLiteral("INSERT INTO ludzie_last (id_osoba, miesiac, "
                                               "ilosc, data) VALUES (?, '2024-05', 3, ?)"),
                                {QString::number(person), QStringLiteral("2024-05-20 08:00:00")});
            auto *counts = new LastDane;
            counts->setMonth(QDate(2024, 5, 1));
            window.reset(counts);
            break;
        }
        }
        QVERIFY(Keyboard::showActive(*window));
        // QDateEdit and QTimeEdit both derive from QDateTimeEdit, so one lookup serves all three
        // editors; the click goes to its inner QLineEdit.
        auto *line = MasterDataTest::field<QDateTimeEdit>(*window, qPrintable(box))
                         ->findChild<QLineEdit *>();
        // placeOfText turns the character index into a point inside the line edit.
        QTest::mouseClick(line, Qt::LeftButton, {}, TestSupport::placeOfText(line, clicked));
        Keyboard::type(typed);
        QCOMPARE(line->text(), shown);
    }

    void monthCopy()
    {
        Copy window;
        window.setMonths(QDate(2024, 5, 1), QDate(2024, 6, 1));
        QVERIFY(Keyboard::showActive(window));
        // With May as the source month, Down steps it back one month to April.
        Keyboard::press(Qt::Key_Down);
        QCOMPARE(window.sourceMonth(), QDate(2024, 4, 1));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class lives in this
// .cpp.
QTEST_MAIN(TestTyping)
#include "tst_typing.moc"
