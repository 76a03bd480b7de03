/*
 * Drives a LastDane window over a database that init seeds with two groups, three people and
 * ludzie_last rows in two months. Each test checks what the grid shows, what the editors accept,
 * and what saves, deletes or leaving with unsaved edits write back. Helpers insert rows, click
 * cells or the editors standing over them, type counts, and read a month back as sorted
 * "person|count|date" strings, so results compare regardless of storage order. Message boxes are
 * read through Messages::shown and answered ahead by Messages::setNextAnswer, which has to come
 * before the action that asks.
 */
#include "MasterDataFixture.h"
#include "controls/BlueCommand.h"
#include "controls/ToolBarN.h"
#include "core/ui/FlexGrid.h"
#include "masterdata/LastDane.h"
#include "masterdata/Ludzie.h"
#include "platform/db/Recordset.h"
#include "tests/support/InkBounds.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextPlace.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include <cstdlib>

namespace {

using Messages::Answer;

// The question expected exactly once whenever a window is left with unsaved edits.
const QString Question = QStringLiteral("Czy chcesz zapisać zamiany?");
// Refusal text for a count outside the editor's range; a refused save expects it followed by
// "\r\n" and the offending person's name.
const QString RangeText =
    QStringLiteral("Błędne dane numeryczne! Ilość służb musi być liczbą całkowitą od 0 do 999.");

// Collects one column's texts from row 1 down, skipping row 0, which holds the headers; with three
// people rows() is 4 and three texts come back.
QStringList gridColumn(const FlexGrid *grid, int c)
{
    QStringList texts;
    for (int r = 1; r < grid->rows(); ++r)
        texts << grid->text(r, c);
    return texts;
}

} // namespace

// The private fixture supplies db(), openDatabase and closeDatabase; every test gets a freshly
// seeded database from init.
class TestLastDane : public QObject, private MasterDataTest::DatabaseFixture
{
    Q_OBJECT

private:
    // Group ids from init, fresh for every test because the database is reopened each time.
    qint64 m_alfa = 0, m_beta = 0;
    // Person ids, also substituted for the %A, %N and %Z placeholders in data rows.
    qint64 m_nowak = 0, m_adamski = 0, m_zielinski = 0;

    // Returns the id TestSupport::insert reports for the new group, which the people inserts need.
    qint64 addGroup(const QString &name)
    {
        return TestSupport::insert(db(), QStringLiteral("INSERT INTO grupy (nazwa) VALUES (?)"),
                                   {name});
    }
    // Every parameter goes as a string, so the group id is turned into text first.
    qint64 addPerson(qint64 group, const QString &nazwisko, const QString &imie)
    {
        return TestSupport::insert(
            db(), QStringLiteral("INSERT INTO ludzie (id_grupa, nazwisko, imie) VALUES (?, ?, ?)"),
            {QString::number(group), nazwisko, imie});
    }
    // A click on the cell where the grid draws it; on the current row the
    // editors stand over the cells, so the click lands on the editor there.
    static bool clickCell(LastDane &window, int r, int c)
    {
        // A click needs the window active; showActive is tried only when it is not, and false lets
        // the caller's QVERIFY fail.
        if (!window.isActiveWindow() && !Keyboard::showActive(window))
            return false;
        // Column 2 maps to the count editor and every other column to the date editor, so a name
        // click on the current row also lands on the date editor.
        if (window.lista()->row() == r)
            return Mouse::clickWidget(c == 2 ? *static_cast<QWidget *>(window.countEditor())
                                             : *static_cast<QWidget *>(window.dateEditor()));
        // Off the current row the click goes to the grid itself, which moves the current row and
        // its editors there.
        return Mouse::clickCell(*window.lista(), r, c);
    }
    // A null QVariant writes SQL NULL, which is how the April seed row gets no date.
    void addLast(qint64 person, const QString &month, int ilosc, const QVariant &data)
    {
        QVERIFY(db().execute(
            QStringLiteral(
                "INSERT INTO ludzie_last (id_osoba, miesiac, ilosc, data) VALUES (?, ?, ?, ?)"),
            {QString::number(person), month, ilosc, data}));
    }
    // "person|count|date" of the month's rows, sorted.
    QStringList month(const QString &key)
    {
        // Reads every row of the month, including rows whose person no longer exists, such as id
        // 999.
        QStringList rows;
        for (auto rs =
                 db().openQuery(QStringLiteral("SELECT * FROM ludzie_last WHERE miesiac=?"), {key});
             !rs->eof(); rs->moveNext())
            rows << rs->text(QStringLiteral("id_osoba")) + u'|' +
                        rs->text(QStringLiteral("ilosc")) + u'|' + rs->text(QStringLiteral("data"));
        // Sorted as plain strings, so expected lists must be sorted the same way before comparing.
        rows.sort();
        return rows;
    }
    // Builds the same "person|count|date" form as month(); an empty date matches a row whose date
    // reads back empty, as the April seed row with a null date does.
    QString row(qint64 person, int count, const QString &date) const
    {
        return QStringLiteral("%1|%2|%3").arg(person).arg(count).arg(date);
    }
    // Types a count into the editor of grid row r, as the planner does.
    static void typeCount(LastDane &window, int r, const QString &text)
    {
        // Clicking through clickCell makes the click reach the editor when row r is already
        // current; the checks confirm the editors moved to r before any key is typed.
        QVERIFY(clickCell(window, r, 2));
        QCOMPARE(window.lista()->row(), r);
        QVERIFY(!window.countEditor()->isHidden());
        // Selecting first makes the typed text replace the old count instead of being added to it.
        window.countEditor()->selectAll();
        QTest::keyClicks(window.countEditor(), text);
    }
    // Picks the combo entry by its shown text, so "(Wszystkie)" chooses everybody.
    static void chooseGroup(LastDane &window, const QString &name)
    {
        QVERIFY(Mouse::chooseEntry(*window.groups(), name));
    }

private Q_SLOTS:
    // Beta is added before Alfa and Nowak before Adamski, so the lists can show they are sorted
    // rather than kept in insertion order. May gets Nowak 3, Zieliński 2 with a date in another
    // year, and a row for id 999 with no person; April gets Nowak 5 with no date.
    void init()
    {
        QString error;
        QVERIFY2(openDatabase(&error), qPrintable(error));
        m_beta = addGroup(QStringLiteral("Beta"));
        m_alfa = addGroup(QStringLiteral("Alfa"));
        m_nowak = addPerson(m_alfa, QStringLiteral("Nowak"), QStringLiteral("Jan"));
        m_zielinski = addPerson(m_beta, QStringLiteral("Zieliński"), QStringLiteral("Adam"));
        m_adamski = addPerson(m_alfa, QStringLiteral("Adamski"), QStringLiteral("Piotr"));
        addLast(m_nowak, QStringLiteral("2024-05"), 3, QStringLiteral("2024-05-20 08:00:00"));
        addLast(m_zielinski, QStringLiteral("2024-05"), 2, QStringLiteral("2023-12-31 20:30:00"));
        addLast(999, QStringLiteral("2024-05"), 1,
                QStringLiteral("2024-05-02 10:00:00")); // person gone
        addLast(m_nowak, QStringLiteral("2024-04"), 5, QVariant());
    }

    // Closing here lets the next init open and seed the database again.
    void cleanup() { closeDatabase(); }

    // The combo holds "(Wszystkie)" plus the two groups, 3 entries. Adamski has no May row, so he
    // shows an empty date and 0. The 999 row shows nowhere. Dates appear as day/month hour:minute
    // without the year, so 2023-12-31 20:30:00 becomes 31/12 20:30.
    void showsGroupAndMonth()
    {
        LastDane window;
        window.show();
        QCOMPARE(window.groups()->count(), 3);
        QCOMPARE(window.groups()->itemText(0), QStringLiteral("(Wszystkie)"));
        QCOMPARE(window.groups()->itemText(1), QStringLiteral("Alfa"));
        window.setMonth(QDate(2024, 5, 9));
        FlexGrid *grid = window.lista();
        QCOMPARE(grid->text(0, 1), QStringLiteral("Data świeżości"));
        QCOMPARE(gridColumn(grid, 0),
                 QStringList({"Adamski Piotr", "Nowak Jan", "Zieliński Adam"}));
        QCOMPARE(gridColumn(grid, 1), QStringList({"", "20/05 08:00", "31/12 20:30"}));
        QCOMPARE(gridColumn(grid, 2), QStringList({"0", "3", "2"}));
        // The editors stand on the first row.
        QCOMPARE(grid->row(), 1);
        QVERIFY(!window.countEditor()->isHidden());
        QCOMPARE(window.countEditor()->text(), QStringLiteral("0"));

        // Alfa leaves Adamski and Nowak; April then shows Nowak's 5 with his null date as an empty
        // cell.
        chooseGroup(window, QStringLiteral("Alfa"));
        QCOMPARE(gridColumn(grid, 0), QStringList({"Adamski Piotr", "Nowak Jan"}));
        window.setMonth(QDate(2024, 4, 1));
        QCOMPARE(gridColumn(grid, 1), QStringList({"", ""}));
        QCOMPARE(gridColumn(grid, 2), QStringList({"0", "5"}));
        // Nothing was edited, so no message may appear on changing group or month.
        QVERIFY(Messages::shown().isEmpty());

        // Groups and people come in Polish order: "Ł" before "N" and "Z";
        // people of one surname in the order they were added.
        addGroup(QStringLiteral("Zwiad"));
        addGroup(QStringLiteral("Łączność"));
        addPerson(m_beta, QStringLiteral("Łukasik"), QStringLiteral("Ola"));
        addPerson(m_beta, QStringLiteral("Nowak"), QStringLiteral("Adam"));
        // After GetGrupy the group list is Alfa, Beta, Łączność, Zwiad, and the grid lists every
        // group's people; by code point "Ł" would sort after "Z", so this needs locale-aware
        // order. Nowak Jan precedes Nowak Adam only because he was added first.
        window.GetGrupy();
        QCOMPARE(window.groups()->itemText(2), QStringLiteral("Beta"));
        QCOMPARE(window.groups()->itemText(3), QStringLiteral("Łączność"));
        QCOMPARE(gridColumn(grid, 0), QStringList({"Adamski Piotr", "Łukasik Ola", "Nowak Jan",
                                                   "Nowak Adam", "Zieliński Adam"}));
    }

    // As the planner sees the rows: names at the left, vertically centred;
    // dates and counts centred in their columns.
    // A name cut at its column shows whole as the row's tooltip.
    void cutNameShowsWhole()
    {
        // The long surname sorts between Adamski and Nowak, so it lands on grid row 2.
        addPerson(m_alfa, QStringLiteral("Jankowska-Wielkopolska-Żółkiewska-Brzęczyszczykiewicz"),
                  QStringLiteral("Małgorzata"));
        LastDane window;
        QVERIFY(Keyboard::showActive(window));
        FlexGrid *grid = window.lista();
        QCOMPARE(
            grid->text(2, 0),
            QStringLiteral("Jankowska-Wielkopolska-Żółkiewska-Brzęczyszczykiewicz Małgorzata"));
        // Reads the tooltip at the centre of a cell, mapped into viewport coordinates.
        const auto tip = [grid](int row, int col) {
            return MasterDataTest::tooltipAt(grid->viewport(),
                                             grid->layout().cellRect(row, col).center());
        };
        QCOMPARE(tip(2, 0), grid->text(2, 0));
        // A name that fits, and the header row, must give no tooltip at all.
        QCOMPARE(tip(1, 0), QString()); // "Adamski Piotr"
        QCOMPARE(tip(0, 1), QString());
    }

    // Renders the viewport and measures the ink in each cell: text must sit within 2 px of the
    // cell's vertical centre; names must start within 5 px of the left edge; dates and counts must
    // be centred within 2 px. Rows 2 and 3 are Nowak and Zieliński, who both have a date and a
    // count, so no cell there is empty. Row 1 is covered by the editors and has Adamski's empty
    // date.
    void columnAlignment()
    {
        LastDane window;
        window.show();
        window.setMonth(QDate(2024, 5, 1));
        FlexGrid *grid = window.lista();
        QCOMPARE(gridColumn(grid, 2), QStringList({"0", "3", "2"}));
        QImage image(grid->viewport()->size(), QImage::Format_RGB32);
        grid->viewport()->render(&image);
        // Rows 2 and 3: the editors stand on row 1.
        for (int r = 2; r <= 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // The ink search uses a rect one pixel smaller again on the right and bottom than
                // the rect whose centre is compared.
                const QRect cell = grid->layout().cellRect(r, c).adjusted(0, 0, -1, -1);
                const QRect text = TestSupport::inkBounds(image, cell.adjusted(0, 0, -1, -1));
                const QString where = QStringLiteral("row %1, column %2").arg(r).arg(c);
                QVERIFY2(!text.isEmpty(), qPrintable(where));
                QVERIFY2(std::abs(text.center().y() - cell.center().y()) <= 2, qPrintable(where));
                if (c == 0)
                    QVERIFY2(text.left() - cell.left() <= 5, qPrintable(where));
                else
                    QVERIFY2(std::abs(text.center().x() - cell.center().x()) <= 2,
                             qPrintable(where));
            }
        }
    }

    // Expected May rows after the save, with %A, %N and %Z standing for ids known only after init.
    // With one group shown, the other group's row and the 999 row stay. With everybody shown, the
    // 999 row goes. April is checked separately.
    void editAndSavePerGroup_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("may");
        // One group shown: the other group's and the missing person's rows stay.
        QTest::newRow("one group")
            << "Alfa"
            << QStringList({"999|1|2024-05-02 10:00:00", "%A|4|2024-05-30 19:45:00",
                            "%N|0|2024-05-20 08:00:00", "%Z|2|2023-12-31 20:30:00"});
        // Everybody shown: the month is replaced whole, the other year kept.
        QTest::newRow("everybody")
            << "(Wszystkie)"
            << QStringList({"%A|4|2024-05-30 19:45:00", "%N|0|2024-05-20 08:00:00",
                            "%Z|2|2023-12-31 20:30:00"});
    }

    // Adamski, row 1, gets 4 and a date. Nowak, row 2, gets 0 but keeps his stored date, so his
    // row stays with count 0. Zieliński keeps his row in both cases.
    void editAndSavePerGroup()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, may);
        // Placeholders become the real ids, then the list is sorted like month()'s result.
        for (QString &r : may)
            r.replace(QStringLiteral("%A"), QString::number(m_adamski))
                .replace(QStringLiteral("%Z"), QString::number(m_zielinski))
                .replace(QStringLiteral("%N"), QString::number(m_nowak));
        may.sort();

        LastDane window;
        window.show();
        window.setMonth(QDate(2024, 5, 1));
        chooseGroup(window, group);
        // Adamski gets a count and a date; Nowak keeps his date with the count 0.
        typeCount(window, 1, QStringLiteral("4"));
        QCOMPARE(window.lista()->text(1, 2), QStringLiteral("4"));
        // The date editor is still on row 1 after the first typeCount, so the date goes to
        // Adamski.
        window.dateEditor()->setDateTime(QDateTime(QDate(2024, 5, 30), QTime(19, 45)));
        QCOMPARE(window.lista()->text(1, 1), QStringLiteral("30/05 19:45"));
        typeCount(window, 2, QStringLiteral("0"));
        QVERIFY(window.isChanged());
        // SaveMonth returning true clears the changed flag, checked on the next line.
        QVERIFY(window.SaveMonth());
        QVERIFY(!window.isChanged());
        QCOMPARE(month(QStringLiteral("2024-05")), may);
        QCOMPARE(month(QStringLiteral("2024-04")), QStringList{row(m_nowak, 5, QString())});
    }

    void countEditorKeys()
    {
        LastDane window;
        window.show();
        window.setMonth(QDate(2024, 5, 1));
        FlexGrid *grid = window.lista();
        QVERIFY(clickCell(window, 2, 2));
        // A digit on the grid starts a new count and reaches the cell at once.
        QTest::keyClick(grid, Qt::Key_7);
        QCOMPARE(grid->text(2, 2), QStringLiteral("7"));
        QVERIFY(window.isChanged());
        // A letter is not a count: the cell keeps it, Enter says why.
        QTest::keyClick(grid, Qt::Key_A);
        QCOMPARE(window.countEditor()->text(), QStringLiteral("a"));
        QCOMPARE(grid->text(2, 2), QStringLiteral("7"));
        QTest::keyClick(window.countEditor(), Qt::Key_Return);
        QCOMPARE(Messages::shown(), QStringList{RangeText});
        QCOMPARE(grid->row(), 2);
        // The editor takes whole numbers up to 999 only.
        window.countEditor()->selectAll();
        // The minus sign is dropped and digits after the third are cut off, so "-12345" leaves
        // "123", which also reaches the cell.
        QTest::keyClicks(window.countEditor(), QStringLiteral("-12345"));
        QCOMPARE(window.countEditor()->text(), QStringLiteral("123"));
        QCOMPARE(grid->text(2, 2), QStringLiteral("123"));
        // Enter moves down, but not beyond the last row.
        QTest::keyClick(window.countEditor(), Qt::Key_Return);
        QCOMPARE(grid->row(), 3);
        QTest::keyClick(window.countEditor(), Qt::Key_Return);
        QCOMPARE(grid->row(), 3);
    }

    // Where to leave to and the answer given to the question; for the group case only Yes is
    // covered.
    void unsavedEditsQuestion_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<Messages::Answer>("answer");
        QTest::newRow("other month, yes") << "month" << Answer::Yes;
        QTest::newRow("other month, no") << "month" << Answer::No;
        QTest::newRow("other group, yes") << "group" << Answer::Yes;
        QTest::newRow("closing, yes") << "close" << Answer::Yes;
        QTest::newRow("closing, no") << "close" << Answer::No;
    }

    // An edit of 6 on Adamski is made in Alfa, May. Whichever way the window is left, the question
    // comes once and isChanged is false afterwards. Only Yes writes the edit, into May and never
    // into June. Zieliński's Beta row is untouched. The grid then shows June for Alfa, Beta's only
    // person, or a hidden window.
    void unsavedEditsQuestion()
    {
        QFETCH(QString, leave);
        QFETCH(Messages::Answer, answer);
        LastDane window;
        window.show();
        window.setMonth(QDate(2024, 5, 1));
        chooseGroup(window, QStringLiteral("Alfa"));
        typeCount(window, 1, QStringLiteral("6"));

        // The answer has to be queued before the action that asks.
        Messages::setNextAnswer(answer);
        if (leave == QLatin1String("month"))
            window.setMonth(QDate(2024, 6, 1));
        else if (leave == QLatin1String("group"))
            chooseGroup(window, QStringLiteral("Beta"));
        else
            window.close();
        QCOMPARE(Messages::shown(), QStringList{Question});
        QVERIFY(!window.isChanged());
        // The edits go to the group and month they were made in.
        const QStringList may = month(QStringLiteral("2024-05"));
        // Only the count was typed, so the saved row has an empty date.
        QCOMPARE(may.contains(row(m_adamski, 6, QString())), answer == Answer::Yes);
        QVERIFY(may.contains(row(m_zielinski, 2, QStringLiteral("2023-12-31 20:30:00"))));
        QVERIFY(month(QStringLiteral("2024-06")).isEmpty());
        if (leave == QLatin1String("month"))
            QCOMPARE(gridColumn(window.lista(), 2), QStringList({"0", "0"}));
        else if (leave == QLatin1String("group"))
            QCOMPARE(gridColumn(window.lista(), 0), QStringList{"Zieliński Adam"});
        else
            QVERIFY(!window.isVisible());
    }

    // Values the planner leaves alone are written back as they were read,
    // even where the window could not have entered them; a readable date in
    // another form takes the fixed one, and a row without a date or a count
    // above 0 goes.
    void untouchedRowsKeptAsRead_data()
    {
        // Raw values written for Adamski, the texts the grid must show, and "count|type|date|type"
        // as typeof reads the row after a save; an empty string means the row must be gone.
        QTest::addColumn<QVariant>("ilosc");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("shownCount");
        QTest::addColumn<QString>("shownDate");
        QTest::addColumn<QString>("after"); // empty: the row is gone
        // 1500 is beyond what the editor takes, yet it is shown and written back unchanged as an
        // integer.
        QTest::newRow("count beyond 999")
            << QVariant(1500) << QVariant(QStringLiteral("2024-05-20 08:00:00")) << "1500"
            << "20/05 08:00"
            << "1500|integer|2024-05-20 08:00:00|text";
        // A real count of 2.5 stays real, and its null date stays NULL; the row is kept because
        // its count is above 0.
        QTest::newRow("fraction, no date") << QVariant(2.5) << QVariant() << "2.5"
                                           << ""
                                           << "2.5|real||null";
        // A date in no recognised form is shown raw and written back raw.
        QTest::newRow("date in no form")
            << QVariant(4) << QVariant(QStringLiteral("maj 2024, rano")) << "4"
            << "maj 2024, rano"
            << "4|integer|maj 2024, rano|text";
        // The fixed form with an impossible day is not taken as a date, so it is shown and kept
        // raw.
        QTest::newRow("fixed form, a day that does not exist")
            << QVariant(3) << QVariant(QStringLiteral("2024-02-30 08:00:00")) << "3"
            << "2024-02-30 08:00:00"
            << "3|integer|2024-02-30 08:00:00|text";
        // The day.month.year hour:minute form is shown and rewritten in the fixed year-month-day
        // hour:minute:second form.
        QTest::newRow("date in the older form")
            << QVariant(4) << QVariant(QStringLiteral("20.05.2024 08:00")) << "4"
            << "20/05 08:00"
            << "4|integer|2024-05-20 08:00:00|text";
        // A day alone is shown at 00:00 and rewritten as year-month-day only; the row stays
        // despite count 0 because it has a date.
        QTest::newRow("day alone") << QVariant(0) << QVariant(QStringLiteral("20.05.2024")) << "0"
                                   << "20/05 00:00"
                                   << "0|integer|2024-05-20|text";
        // Count 0 without a date: the save removes the row.
        QTest::newRow("nothing at all") << QVariant(0) << QVariant() << "0"
                                        << ""
                                        << "";
        // A null count with an empty-string date is shown empty and also removed.
        QTest::newRow("no count, an empty date") << QVariant() << QVariant(QString()) << ""
                                                 << ""
                                                 << "";
    }

    void untouchedRowsKeptAsRead()
    {
        QFETCH(QVariant, ilosc);
        QFETCH(QVariant, data);
        QFETCH(QString, shownCount);
        QFETCH(QString, shownDate);
        QFETCH(QString, after);
        QVERIFY(db().execute(QStringLiteral("INSERT INTO ludzie_last (id_osoba, miesiac, ilosc, "
                                            "data) VALUES (?, '2024-05', ?, ?)"),
                             {QString::number(m_adamski), ilosc, data}));
        // typeof gives SQLite's storage class, so the check tells integer 1500 from text "1500",
        // or real from text.
        const QString query =
            QStringLiteral("SELECT ilosc, typeof(ilosc) AS ti, data, typeof(data) AS td "
                           "FROM ludzie_last WHERE id_osoba=? AND miesiac='2024-05'");
        // Adamski has no seed rows, so this returns only the row the test inserted, or nothing
        // once it is removed.
        auto stored = [&] {
            QStringList rows;
            for (auto rs = db().openQuery(query, {QString::number(m_adamski)}); !rs->eof();
                 rs->moveNext())
                rows << QStringList{rs->text("ilosc"), rs->text("ti"), rs->text("data"),
                                    rs->text("td")}
                            .join(u'|');
            return rows;
        };
        LastDane window;
        window.show();
        window.setMonth(QDate(2024, 5, 1));
        QCOMPARE(window.lista()->text(1, 0), QStringLiteral("Adamski Piotr"));
        QCOMPARE(window.lista()->text(1, 2), shownCount);
        QCOMPARE(window.lista()->text(1, 1), shownDate);
        // Another row changes; Adamski's row has its editors opened, no more.
        typeCount(window, 2, QStringLiteral("1"));
        QVERIFY(clickCell(window, 1, 1));
        // The Save button is found by its object name and clicked as a user would.
        QVERIFY(Mouse::click(*window.findChild<BlueCommand *>(QStringLiteral("ButtonSave"))));
        QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Zapisano pomyślnie!")});
        QCOMPARE(stored(), after.isEmpty() ? QStringList() : QStringList{after});
        // Nowak's typed count is stored with his stored date kept.
        QVERIFY(month(QStringLiteral("2024-05"))
                    .contains(row(m_nowak, 1, QStringLiteral("2024-05-20 08:00:00"))));
    }

    // The grid shows a person's month as the generation reads it, the first
    // row's date and the sum of the counts, and a save leaves exactly that
    // one row, however the rows name the person.
    void oneRowPerPersonAndMonth_data()
    {
        // Several May rows for Adamski. The grid must show the sum of their counts and the first
        // row's date, and a save must leave exactly one row for him.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("rows"); // person as written|count|date
        QTest::addColumn<QString>("shownCount");
        QTest::addColumn<QString>("shownDate");
        QTest::addColumn<QString>("after"); // count|date
        // 4 + 3 shows as 7, with the date of the first row, 20/05 08:00.
        const QStringList two{"%A|4|2024-05-20 08:00:00", "%A|3|2024-05-25 10:00:00"};
        QTest::newRow("two rows") << "(Wszystkie)" << two << "7"
                                  << "20/05 08:00"
                                  << "7|2024-05-20 08:00:00";
        QTest::newRow("two rows, one group") << "Alfa" << two << "7"
                                             << "20/05 08:00"
                                             << "7|2024-05-20 08:00:00";
        // The first row has no date, so none is shown or saved even though the second has one; 2 +
        // 3 gives 5.
        QTest::newRow("the first without a date")
            << "Alfa" << QStringList({"%A|2|", "%A|3|2024-05-25 10:00:00"}) << "5"
            << ""
            << "5|";
        // " %A ", "0%A" and "+%A" must all count as Adamski: 1 + 2 + 3 = 6, with the first row's
        // date.
        QTest::newRow("ids written otherwise")
            << "Alfa" << QStringList({" %A |1|2024-05-20 08:00:00", "0%A|2|", "+%A|3|"}) << "6"
            << "20/05 08:00"
            << "6|2024-05-20 08:00:00";
    }

    void oneRowPerPersonAndMonth()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, rows);
        QFETCH(QString, shownCount);
        QFETCH(QString, shownDate);
        QFETCH(QString, after);
        // The person text keeps its spaces, zero or plus after substitution, while the count is
        // bound as an integer.
        for (const QString &r : std::as_const(rows)) {
            const QStringList f = r.split(u'|');
            QVERIFY(db().execute(
                QStringLiteral("INSERT INTO ludzie_last (id_osoba, miesiac, "
                               "ilosc, data) VALUES (?, '2024-05', ?, ?)"),
                {QString(f[0]).replace(QStringLiteral("%A"), QString::number(m_adamski)),
                 f[1].toInt(), f[2]}));
        }
        LastDane window;
        window.show();
        window.setMonth(QDate(2024, 5, 1));
        chooseGroup(window, group);
        QCOMPARE(window.lista()->text(1, 0), QStringLiteral("Adamski Piotr"));
        QCOMPARE(window.lista()->text(1, 2), shownCount);
        QCOMPARE(window.lista()->text(1, 1), shownDate);

        QVERIFY(Mouse::click(*window.findChild<BlueCommand *>(QStringLiteral("ButtonSave"))));
        QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Zapisano pomyślnie!")});
        QStringList adamski;
        // The cast matches every spelling of Adamski's id, so any leftover row would show up here.
        for (auto rs = db().openQuery(
                 QStringLiteral("SELECT id_osoba, ilosc, data FROM ludzie_last WHERE "
                                "miesiac='2024-05' AND CAST(trim(id_osoba) AS INTEGER)=?"),
                 {m_adamski});
             !rs->eof(); rs->moveNext())
            adamski << rs->text("ilosc") + u'|' + rs->text("data");
        QCOMPARE(adamski, QStringList{after});
        // The other people keep theirs; saving again changes nothing.
        QVERIFY(month(QStringLiteral("2024-05"))
                    .contains(row(m_nowak, 3, QStringLiteral("2024-05-20 08:00:00"))));
        // A second save over the rows the first one wrote must leave the whole month unchanged.
        const QStringList saved = month(QStringLiteral("2024-05"));
        QVERIFY(Mouse::click(*window.findChild<BlueCommand *>(QStringLiteral("ButtonSave"))));
        QCOMPARE(month(QStringLiteral("2024-05")), saved);
    }

    // A save writes only what differs from the stored rows, yet leaves what
    // replacing the group's rows would: one row a shown person with a date or
    // a count above 0, other people's rows and other months untouched.
    void saveOverStoredRows_data()
    {
        // May rows added to the seed, an optional edit, and the whole table expected afterwards in
        // the form TestSupport::storedCountRows gives.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("extra"); // May rows: person|count|date
        QTest::addColumn<QString>("edit");      // "count row text" or "date row"
        QTest::addColumn<QStringList>("after"); // person|month|count|date as SQL quotes them
        // NULL is written unquoted and text in single quotes, as the expected rows name their
        // values.
        const QString april = QStringLiteral("%N|2024-04|5|NULL");
        const QString nowak = QStringLiteral("%N|2024-05|3|'2024-05-20 08:00:00'");
        const QString zielinski = QStringLiteral("%Z|2024-05|2|'2023-12-31 20:30:00'");
        const QString gone = QStringLiteral("999|2024-05|1|'2024-05-02 10:00:00'");
        // Nowak gets a second May row (4) and nothing is edited; the save merges both into 7 with
        // the first row's date.
        QTest::newRow("a person with two rows")
            << "Alfa" << QStringList{"%N|4|2024-05-25 10:00:00"} << ""
            << QStringList{april, "%N|2024-05|7|'2024-05-20 08:00:00'", zielinski, gone};
        // With everybody shown and no edit, the save still drops the 999 row.
        QTest::newRow("a person no longer in the table")
            << "(Wszystkie)" << QStringList() << "" << QStringList{april, nowak, zielinski};
        // Nowak is row 2 in Alfa; Up on the date editor moves the day from 20 to 21 and the count
        // stays 3.
        QTest::newRow("changed only in its date")
            << "Alfa" << QStringList() << "date 2"
            << QStringList{april, "%N|2024-05|3|'2024-05-21 08:00:00'", zielinski, gone};
        // Adamski's extra row is set to 0 and has no date, so it goes.
        QTest::newRow("a count going to 0 without a date")
            << "Alfa" << QStringList{"%A|2|"} << "count 1 0"
            << QStringList{april, nowak, zielinski, gone};
        // Adamski is new to May with 4 and no date, so his row is written with a NULL date.
        QTest::newRow("new to the month")
            << "(Wszystkie)" << QStringList() << "count 1 4"
            << QStringList{april, nowak, zielinski, "%A|2024-05|4|NULL"};
    }

    void saveOverStoredRows()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, extra);
        QFETCH(QString, edit);
        QFETCH(QStringList, after);
        // The text is taken by value, so replace changes a copy and the caller's string stays as
        // it was.
        auto ids = [this](QString text) {
            return text.replace(QStringLiteral("%A"), QString::number(m_adamski))
                .replace(QStringLiteral("%Z"), QString::number(m_zielinski))
                .replace(QStringLiteral("%N"), QString::number(m_nowak));
        };
        for (const QString &r : std::as_const(extra)) {
            const QStringList f = ids(r).split(u'|');
            addLast(f[0].toLongLong(), QStringLiteral("2024-05"), f[1].toInt(), f[2]);
        }
        // By month, then person, a person's rows in the order every reader takes them.
        for (QString &r : after)
            r = ids(r);
        // Orders by month text, then numeric person id; stable_sort keeps one person's rows in the
        // given order. "2024-04" sorts before "2024-05", so the April row comes first.
        std::stable_sort(after.begin(), after.end(), [](const QString &a, const QString &b) {
            const QStringList fa = a.split(u'|'), fb = b.split(u'|');
            return std::pair(fa[1], fa[0].toLongLong()) < std::pair(fb[1], fb[0].toLongLong());
        });

        LastDane window;
        window.show();
        window.setMonth(QDate(2024, 5, 1));
        chooseGroup(window, group);
        // "count 1 0" types 0 into row 1; "date 2" clicks row 2's date and presses Up; an empty
        // edit gives e[0] empty and nothing is done.
        const QStringList e = edit.split(u' ');
        if (e[0] == QLatin1String("count")) {
            typeCount(window, e[1].toInt(), e[2]);
        } else if (e[0] == QLatin1String("date")) {
            QVERIFY(clickCell(window, e[1].toInt(), 1));
            QTest::keyClick(window.dateEditor(), Qt::Key_Up);
        }
        QVERIFY(Mouse::click(*window.findChild<BlueCommand *>(QStringLiteral("ButtonSave"))));
        QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Zapisano pomyślnie!")});
        // The whole table is compared, so other people's rows and other months are checked too.
        QCOMPARE(TestSupport::storedCountRows(db()), after);

        // The next window shows what this one stored.
        LastDane next;
        next.show();
        next.setMonth(QDate(2024, 5, 1));
        chooseGroup(next, group);
        for (int c = 1; c <= 2; ++c)
            QCOMPARE(gridColumn(next.lista(), c), gridColumn(window.lista(), c));
    }

    // Both stored counts lie outside 0..999: 1000 only just, 1500 well beyond.
    void changedRowsChecked_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("far beyond") << 1500;
        QTest::newRow("just beyond") << 1000;
    }

    // In a row the planner changes, only what was changed is written anew,
    // and a count outside 0..999 is refused before anything is written.
    void changedRowsChecked()
    {
        QFETCH(int, count);
        // Adamski's May row starts with the out-of-range count.
        addLast(m_adamski, QStringLiteral("2024-05"), count, QStringLiteral("2024-05-20 08:00:00"));
        LastDane window;
        window.show();
        window.setMonth(QDate(2024, 5, 1));
        FlexGrid *grid = window.lista();
        BlueCommand *save = window.findChild<BlueCommand *>(QStringLiteral("ButtonSave"));

        // The date moves a day on; the count stays as stored.
        QVERIFY(clickCell(window, 1, 1));
        QTest::keyClick(window.dateEditor(), Qt::Key_Up);
        QCOMPARE(grid->text(1, 1), QStringLiteral("21/05 08:00"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(month(QStringLiteral("2024-05"))
                    .contains(row(m_adamski, count, QStringLiteral("2024-05-21 08:00:00"))));

        // A letter is no count: the cell keeps the stored count, which a save refuses.
        Messages::clearShown();
        // The count column of the row the editors stand on, then a key on the grid.
        grid->setCurrentCell(1, 2);
        QTest::keyClick(grid, Qt::Key_A);
        typeCount(window, 3, QStringLiteral("9"));
        const QStringList stored = month(QStringLiteral("2024-05"));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(Messages::shown(), QStringList{RangeText + QStringLiteral("\r\nAdamski Piotr")});
        QCOMPARE(month(QStringLiteral("2024-05")), stored);
        QCOMPARE(grid->row(), 1);

        // Closing with Yes keeps the window open, as the edits are not stored.
        Messages::clearShown();
        // With Yes the save is tried and refused, so both messages appear and the window stays
        // open.
        Messages::setNextAnswer(Answer::Yes);
        window.close();
        QCOMPARE(Messages::shown(),
                 (QStringList{Question, RangeText + QStringLiteral("\r\nAdamski Piotr")}));
        QVERIFY(window.isVisible());
        QCOMPARE(month(QStringLiteral("2024-05")), stored);
        // So does choosing another month: the grid keeps May and its edits.
        Messages::setNextAnswer(Answer::Yes);
        // Changing the month is refused the same way: the grid keeps May with counts count, 3 and
        // 9.
        window.setMonth(QDate(2024, 6, 1));
        QCOMPARE(window.loadedMonth(), QDate(2024, 5, 1));
        QCOMPARE(gridColumn(grid, 2), (QStringList{QString::number(count), "3", "9"}));

        // A count in range is stored.
        Messages::clearShown();
        // 12 is in range, so this save writes Adamski 12 with the moved date and Zieliński's 9.
        typeCount(window, 1, QStringLiteral("12"));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Zapisano pomyślnie!")});
        QStringList may{row(m_adamski, 12, QStringLiteral("2024-05-21 08:00:00")),
                        row(m_nowak, 3, QStringLiteral("2024-05-20 08:00:00")),
                        row(m_zielinski, 9, QStringLiteral("2023-12-31 20:30:00"))};
        may.sort();
        QCOMPARE(month(QStringLiteral("2024-05")), may);
    }

    // InPlace records modal dialogs through onModal and modalCount; the "lista" toolbar item must
    // open exactly one LastDane dialog with the expected title.
    void openedFromThePeopleWindow()
    {
        MasterDataTest::InPlace<Ludzie> people;
        QVERIFY(
            people.findChild<ToolBarN *>()->ListItems()->Item(QStringLiteral("lista"))->Enabled());
        QString caption;
        people.onModal = [&](QDialog &dialog) {
            QVERIFY(qobject_cast<LastDane *>(&dialog));
            caption = dialog.windowTitle();
        };
        QVERIFY(Keyboard::showActive(people));
        QVERIFY(Mouse::clickItem(*people.findChild<ToolBarN *>(), QStringLiteral("lista")));
        QCOMPARE(people.modalCount, 1);
        QCOMPARE(caption, QStringLiteral("Dane zakończonych służb"));
    }

    // With Alfa chosen, the delete still removes every group's May rows without asking; April
    // keeps its single row and the grid shows 0 counts.
    void deleteMonthAtOnce()
    {
        LastDane window;
        window.show();
        window.setMonth(QDate(2024, 5, 1));
        chooseGroup(window, QStringLiteral("Alfa"));
        // Every group's rows of the month go, without a question; other months stay.
        QVERIFY(Mouse::click(*window.findChild<BlueCommand *>(QStringLiteral("ButtonDel"))));
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(month(QStringLiteral("2024-05")).isEmpty());
        QCOMPARE(month(QStringLiteral("2024-04")).size(), 1);
        QCOMPARE(gridColumn(window.lista(), 2), QStringList({"0", "0"}));

        // Unsaved edits are offered for saving after the delete: Yes writes them back.
        typeCount(window, 2, QStringLiteral("2"));
        Messages::setNextAnswer(Answer::Yes);
        QVERIFY(Mouse::click(*window.findChild<BlueCommand *>(QStringLiteral("ButtonDel"))));
        QCOMPARE(Messages::shown(), QStringList{Question});
        QCOMPARE(month(QStringLiteral("2024-05")), QStringList{row(m_nowak, 2, QString())});
        QCOMPARE(gridColumn(window.lista(), 2), QStringList({"0", "2"}));
    }

    // A year typed short of its four digits is not the month shown before:
    // the delete is refused and every row stays.
    void deleteRefusesShortYear()
    {
        LastDane window;
        QVERIFY(Keyboard::showActive(window));
        window.setMonth(QDate(2024, 5, 1));
        const QStringList may = month(QStringLiteral("2024-05"));
        QLineEdit *line = TestSupport::clickYear(window, QStringLiteral("poleData"));
        QVERIFY(line);
        Keyboard::type(QStringLiteral("24"));
        QCOMPARE(line->text(), QStringLiteral("maj 24"));
        QVERIFY(Mouse::click(*window.findChild<BlueCommand *>(QStringLiteral("ButtonDel"))));
        QCOMPARE(Messages::shown(),
                 QStringList{QStringLiteral("Błędna data! Rok musi być liczbą od 1900 do 9999.")});
        QCOMPARE(month(QStringLiteral("2024-05")), may);
        QCOMPARE(line->text(), QStringLiteral("maj 2024"));
        QCOMPARE(gridColumn(window.lista(), 2), QStringList({"0", "3", "2"}));
    }
};

QTEST_MAIN(TestLastDane)
#include "tst_lastdane.moc"
