/*
 * Tests CellList, the editor for the list of people in one roster cell. Each test builds a
 * schedule document with days 1 and 2 under duty 10, a 3×2 FlexGrid whose column 1 carries that
 * duty and whose day-2 row reads "old", and a PeopleModel of three people. The ludzie and grupy
 * tables, seeded once in initTestCase, supply each person's rank, surname and group. A subclass
 * answers the people picker from a queue, and act() drives the toolbar by mouse so that adds and
 * removes take the user's path. After an action the tests compare the roster XML, the grid text
 * and the people rows with their state before.
 */
#include "controls/BlueCommand.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/XML.h"
#include "core/ui/FlexGrid.h"
#include "mainwindow/CellList.h"
#include "mainwindow/PeopleModel.h"
#include "platform/db/Database.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/TestDatabase.h"

#include <QListWidget>
#include <QTest>

#include <memory>

namespace {

// The editor with the people picker answered from a queue.
class AnsweredCellList : public CellList
{
public:
    using CellList::CellList;
    QStringList answers;

protected:
    // An empty queue yields a null QString, so a "new" click with nothing queued acts like a
    // picker that chose nobody.
    QString pickPeople() override { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};

// Written both as the duty's Id in the roster and as column 1's data in the grid, which is how a
// grid column is tied to a duty.
constexpr qint64 DutyId = 10;
// Used both as the roster day and as the grid row, so grid row 2 is day 2.
constexpr int Day = 2;

} // namespace

// The cell editor: what it lists, that adds and removes reach the roster, the
// grid and the people list only on "Zapisz", and that "Anuluj" keeps all three.
class TestCellList : public QObject
{
    Q_OBJECT

    TestSupport::TestDatabase m_file;
    // Rebuilt by buildRoster in each test, and grid and people are rebuilt by init; editors get
    // raw pointers to all three, so an editor must not outlive the fixture's copies.
    std::unique_ptr<Xml::Document> m_roster;
    std::unique_ptr<FlexGrid> m_grid;
    std::unique_ptr<PeopleModel> m_people;

    // May 2024, days 1 and 2 with duty 10; day 2's cell holds the ids.
    void buildRoster(const QList<qint64> &cellIds)
    {
        m_roster = XML::CreateScheduleDocument(QDate(2024, 5, 1));
        QVERIFY(m_roster);
        for (int day = 1; day <= 2; ++day) {
            // The position is "1." plus the day, so day 2's duty gets "1.2", the same value
            // expectedCell writes.
            Xml::Node duty =
                XML::AddDutyNode(XML::AddDayNode(*m_roster, day), QStringLiteral("Warta"), DutyId,
                                 QStringLiteral("1.") + QString::number(day));
            // Only day 2 gets people; day 1 stays empty, so the tests can check that cell (1,1) is
            // untouched and that the //Osoba count equals the saved cell's count.
            if (day == Day)
                for (const qint64 id : cellIds)
                    XML::AddPersonNode(duty, QStringLiteral("x"), id);
        }
    }

    // Uses the same CellList::cellPath the editor uses; openListsTheCellsPeople shows its form for
    // day 2 and duty 10.
    Xml::Node cell() const { return m_roster->selectSingleNode(CellList::cellPath(Day, DutyId)); }

    // The cell as the generation would write it for these people.
    static QString expectedCell(const QList<QPair<qint64, QString>> &people)
    {
        // Adds day 1 before day 2 so the duty is built the same way as in buildRoster; only the
        // duty node's XML is returned, so the rest of the document does not take part in the
        // comparison.
        auto roster = XML::CreateScheduleDocument(QDate(2024, 5, 1));
        XML::AddDayNode(*roster, 1);
        Xml::Node duty = XML::AddDutyNode(XML::AddDayNode(*roster, Day), QStringLiteral("Warta"),
                                          DutyId, QStringLiteral("1.2"));
        for (const auto &person : people)
            XML::AddPersonNode(duty, person.second, person.first);
        return duty.xml();
    }

    void addPerson(qint64 id, const QString &name, const QString &group, const QString &count,
                   const QString &tag)
    {
        // One row per person: the id, then the name, group and count columns, then the tag, which
        // the tests set to a date.
        m_people->appendRow({id, {name, group, count}, tag});
    }

    // Renders each row as "key|name|group|count|tag"; the key comes from KeyRole, which the
    // expected rows show as "ID=<id>".
    QStringList peopleLines() const
    {
        QStringList lines;
        for (int i = 0; i < m_people->rowCount(); ++i) {
            auto text = [&](int column, int role = Qt::DisplayRole) {
                return m_people->index(i, column).data(role).toString();
            };
            lines << QStringList{text(0, PeopleModel::KeyRole), text(0), text(1), text(2),
                                 text(0, PeopleModel::TagRole)}
                         .join(u'|');
        }
        return lines;
    }

    static QStringList listTexts(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // "del:<id>" clicks that person's row, then "Usuń"; "new:<answer>" clicks
    // "Dodaj", the picker answering, "|" standing for the NUL between entries.
    static void act(AnsweredCellList &editor, const QStringList &actions)
    {
        for (const QString &action : actions) {
            // section takes the text between the first and a second colon; the picker answers here
            // contain no colon, so this is the whole rest of the action.
            const QString argument = action.section(u':', 1);
            if (action.startsWith(QLatin1String("del:"))) {
                // The row is found by the person's position in ids(), so this relies on the list
                // rows and ids() staying in the same order.
                const int index = int(editor.ids().indexOf(argument.toLongLong()));
                QVERIFY2(index >= 0, qPrintable(action));
                QVERIFY(Mouse::clickRow(*editor.List1(), index));
                QVERIFY(Mouse::clickItem(*editor.ToolBar(), QStringLiteral("del")));
            } else {
                // Each entry is "id;name"; the picker joins entries with NUL, which cannot be
                // typed into the test data directly.
                editor.answers << QString(argument).replace(u'|', QChar(u'\0'));
                QVERIFY(Mouse::clickItem(*editor.ToolBar(), QStringLiteral("new")));
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_file.isValid(), qPrintable(m_file.errorString()));
        // The database moves into Globals here and is closed in cleanupTestCase, so every test
        // shares the same rows.
        Globals::setDatabase(m_file.take());
        Db::Database &db = *Globals::database();
        QVERIFY(db.execute(
            QStringLiteral("INSERT INTO grupy (id, nazwa) VALUES (1, 'Alfa'), (2, 'Beta')")));
        // Person 3 has a NULL rank, person 4 points at group 9, which grupy lacks, and person 5
        // has the same name as person 1; the data rows rely on each of these.
        QVERIFY(db.execute(QStringLiteral(
            "INSERT INTO ludzie (id, id_grupa, nazwisko, imie, stopien) VALUES "
            "(1, '1', 'Nowak', 'Jan', 'kpr.'), (2, '1', 'Kowal', 'Ewa', 'sierż.'), "
            "(3, '2', 'Wiśniewski', 'Adam', NULL), (4, '9', 'Sierota', 'Olga', 'szer.'), "
            "(5, '2', 'Nowak', 'Jan', 'st. szer.')")));
        // Options are loaded only after the inserts, from the same database.
        Globals::setOptions(clsOptions::load(db));
        QVERIFY(Globals::options());
        // A placeholder in another letter case stays as written.
        QVERIFY(Globals::options()->SetOption(
            QStringLiteral("CellShow"), QStringLiteral("[stopien] [nazwisko] ([grupa]) [Imie]")));
    }
    void cleanupTestCase() { Globals::closeDatabase(); }

    // Runs before every test: a fresh grid with header text in row 0 and the text "old" in the
    // edited cell, so any write to the grid shows, and a fresh people model.
    void init()
    {
        Messages::clearShown();
        m_grid = std::make_unique<FlexGrid>();
        m_grid->setRows(3);
        m_grid->setCols(2);
        m_grid->setColData(1, DutyId);
        m_grid->setText(0, 1, QStringLiteral("Warta"));
        m_grid->setText(Day, 1, QStringLiteral("old"));
        m_people = std::make_unique<PeopleModel>();
        addPerson(1, QStringLiteral("Nowak Jan"), QStringLiteral("Alfa"), QStringLiteral("1"),
                  QStringLiteral("2024-05-20"));
        addPerson(2, QStringLiteral("Kowal Ewa"), QStringLiteral("Alfa"), QStringLiteral("3"),
                  QStringLiteral("2024-05-28"));
        // Person 99 is in the model but not in ludzie, which is how a deleted person is modelled.
        addPerson(99, QStringLiteral("Usunięty Piotr"), QStringLiteral("Alfa"), QStringLiteral("2"),
                  QStringLiteral("2024-05-10"));
    }

    void openListsTheCellsPeople()
    {
        buildRoster({2, 99, 1});
        AnsweredCellList editor(m_roster.get(), m_grid.get(), m_people.get(), QDate(2024, 5, 1));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Lista osób w komórce"));
        QCOMPARE(editor.ButtonSave()->Caption(), QStringLiteral("Zapisz"));
        QCOMPARE(editor.ButtonClose()->Caption(), QStringLiteral("Anuluj"));
        // Refused: the header row 0, column 0, which carries no duty, and row 3, which is past the
        // grid's three rows.
        QVERIFY(!editor.openCell(0, 1));
        QVERIFY(!editor.openCell(Day, 0));
        QVERIFY(!editor.openCell(3, 1));
        QVERIFY(editor.openCell(Day, 1));
        QCOMPARE(editor.path(), QStringLiteral("/Baza/Dzien[./@Id='2']/Sluzba[./@Id='10']"));
        // Opening a cell also moves the grid's current cell to it.
        QCOMPARE(m_grid->row(), Day);
        QCOMPARE(m_grid->col(), 1);
        // Person 99 is no longer in ludzie.
        QCOMPARE(listTexts(editor.List1()), (QStringList{"Kowal Ewa", "Nowak Jan"}));
        QCOMPARE(editor.ids(), (QList<qint64>{2, 1}));

        // Opening again starts from the cell, not from the last list.
        editor.addEntries(QStringLiteral("3;Wiśniewski Adam"));
        editor.GetList(CellList::cellPath(1, DutyId));
        QCOMPARE(editor.List1()->count(), 0);

        // Without a roster, no cell can be opened.
        AnsweredCellList noRoster(nullptr, m_grid.get(), m_people.get(), QDate(2024, 5, 1));
        QVERIFY(!noRoster.openCell(Day, 1));
    }

    // cellIds are the cell's people before the edit, listed the editor's texts after the actions,
    // osoba the ids expected in the saved cell in order, cellText the grid text, and people the
    // expected model rows.
    void saveWritesCellGridAndCounts_data()
    {
        QTest::addColumn<QList<qint64>>("cellIds");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QList<qint64>>("osoba");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<QStringList>("people");

        // Made by CellShow "[stopien] [nazwisko] ([grupa]) [Imie]": person 1 gives "kpr." + "
        // Nowak" + " (Alfa)" + " [Imie]".
        const QString nowak = QStringLiteral("kpr. Nowak (Alfa) [Imie]");
        const QString kowal = QStringLiteral("sierż. Kowal (Alfa) [Imie]");
        // Person 3's rank is NULL, so the text starts with the space that follows the empty rank.
        const QString wisniewski = QStringLiteral(" Wiśniewski (Beta) [Imie]");
        const QString sep = QStringLiteral("\r\n\r\n");
        const QString p1 = QStringLiteral("ID=1|Nowak Jan|Alfa|1|2024-05-20");
        const QString p2 = QStringLiteral("ID=2|Kowal Ewa|Alfa|3|2024-05-28");
        const QString p99 = QStringLiteral("ID=99|Usunięty Piotr|Alfa|2|2024-05-10");

        // Delete Nowak, then pick Wiśniewski and Kowal; Kowal is listed already and is not added
        // again. Nowak's count goes from 1 to 0, so his row is dropped, Kowal keeps 3, and
        // Wiśniewski gets a new row with count 1 and the date of day 2.
        QTest::newRow("remove one, add one; a listed id comes back once")
            << QList<qint64>{1, 2} << QStringList{"del:1", "new:3;Wiśniewski Adam|2;Kowal Ewa"}
            << QStringList{"Kowal Ewa", "Wiśniewski Adam"} << QList<qint64>{2, 3}
            << kowal + sep + wisniewski
            << QStringList{p2, p99, "ID=3|Wiśniewski Adam|Beta|1|2024-05-02"};
        // Ids 1 and 5 share a name; both are listed and both saved, because entries are told apart
        // by id.
        QTest::newRow("namesakes serve together")
            << QList<qint64>{1} << QStringList{"new:5;Nowak Jan"}
            << QStringList{"Nowak Jan", "Nowak Jan"} << QList<qint64>{1, 5}
            << nowak + sep + QStringLiteral("st. szer. Nowak (Beta) [Imie]")
            << QStringList{p1, p2, p99, "ID=5|Nowak Jan|Beta|1|2024-05-02"};
        // Nowak is removed and picked again: his count stays 1, but he moves to the end of the
        // list and of the cell.
        QTest::newRow("removed and added again keeps the count")
            << QList<qint64>{1, 2} << QStringList{"del:1", "new:1;Nowak Jan"}
            << QStringList{"Kowal Ewa", "Nowak Jan"} << QList<qint64>{2, 1} << kowal + sep + nowak
            << QStringList{p1, p2, p99};
        // Wiśniewski is added and removed before saving, so no row is made for him.
        QTest::newRow("added and removed again adds no row")
            << QList<qint64>{1, 2} << QStringList{"new:3;Wiśniewski Adam", "del:3"}
            << QStringList{"Nowak Jan", "Kowal Ewa"} << QList<qint64>{1, 2} << nowak + sep + kowal
            << QStringList{p1, p2, p99};
        QTest::newRow("added and removed again keeps the count of a listed person")
            << QList<qint64>{1} << QStringList{"new:2;Kowal Ewa", "del:2"}
            << QStringList{"Nowak Jan"} << QList<qint64>{1} << nowak << QStringList{p1, p2, p99};
        // Kowal starts in the cell and ends out of it, so only one removal counts: 3 becomes 2.
        QTest::newRow("removed, added and removed again counts one less")
            << QList<qint64>{1, 2} << QStringList{"del:2", "new:2;Kowal Ewa", "del:2"}
            << QStringList{"Nowak Jan"} << QList<qint64>{1} << nowak
            << QStringList{p1, "ID=2|Kowal Ewa|Alfa|2|2024-05-28", p99};
        // With both removed, the grid cell becomes an empty string and Nowak's count of 1 drops to
        // 0, which removes his row.
        QTest::newRow("empty list empties the cell")
            << QList<qint64>{1, 2} << QStringList{"del:1", "del:2"} << QStringList{}
            << QList<qint64>{} << QString() << QStringList{"ID=2|Kowal Ewa|Alfa|2|2024-05-28", p99};
        // Passed over as the last row, it leaves the break of the row before.
        QTest::newRow("person whose group is gone is passed over, also last")
            << QList<qint64>{1} << QStringList{"new:4;Sierota Olga"}
            << QStringList{"Nowak Jan", "Sierota Olga"} << QList<qint64>{1} << nowak + sep
            << QStringList{p1, p2, p99};
        // Only the people added or removed here change their counts.
        QTest::newRow("deleted person's duty is dropped, the count kept")
            << QList<qint64>{99, 2} << QStringList{} << QStringList{"Kowal Ewa"} << QList<qint64>{2}
            << kowal << QStringList{p1, p2, p99};
    }
    void saveWritesCellGridAndCounts()
    {
        QFETCH(QList<qint64>, cellIds);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, listed);
        QFETCH(QList<qint64>, osoba);
        QFETCH(QString, cellText);
        QFETCH(QStringList, people);

        buildRoster(cellIds);
        // Snapshots taken before the editor opens, so the check after the actions shows that
        // nothing is written before "Zapisz".
        const QString rosterBefore = m_roster->xml();
        const QStringList peopleBefore = peopleLines();
        AnsweredCellList editor(m_roster.get(), m_grid.get(), m_people.get(), QDate(2024, 5, 1));
        QVERIFY(editor.openCell(Day, 1));
        // The window must be shown and active before the mouse helpers can click it.
        QVERIFY(Keyboard::showActive(editor));
        act(editor, actions);
        QCOMPARE(listTexts(editor.List1()), listed);

        // Nothing leaves the window before "Zapisz".
        QCOMPARE(m_roster->xml(), rosterBefore);
        QCOMPARE(m_grid->text(Day, 1), QStringLiteral("old"));
        QCOMPARE(peopleLines(), peopleBefore);

        QVERIFY(Mouse::click(*editor.ButtonSave()));
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY(!editor.isVisible());

        QList<QPair<qint64, QString>> expected;
        // The name for each saved id is the list text at that id's position in ids(), which relies
        // on the two staying aligned.
        for (const qint64 id : osoba)
            expected << qMakePair(id, listed.at(editor.ids().indexOf(id)));
        QCOMPARE(cell().xml(), expectedCell(expected));
        QCOMPARE(m_grid->text(Day, 1), cellText);
        // Day 1's cell was never opened and must stay empty.
        QCOMPARE(m_grid->text(1, 1), QString());
        QCOMPARE(peopleLines(), people);
        // Only the edited cell changed.
        QCOMPARE(m_roster->selectNodes(QStringLiteral("//Osoba")).size(), osoba.size());
        // No message may be shown on the way, including for person 4 or person 99 being passed
        // over.
        QVERIFY(Messages::shown().isEmpty());
    }

    // Deletes, adds and deletes again, then "Anuluj": the roster, the grid and the people rows
    // must all equal their snapshots.
    void cancelChangesNothing()
    {
        buildRoster({1, 2});
        const QString rosterBefore = m_roster->xml();
        const QStringList peopleBefore = peopleLines();
        AnsweredCellList editor(m_roster.get(), m_grid.get(), m_people.get(), QDate(2024, 5, 1));
        QVERIFY(editor.openCell(Day, 1));
        QVERIFY(Keyboard::showActive(editor));
        act(editor, {"del:1", "new:3;Wiśniewski Adam", "del:2"});
        // A click on the bar beside its items does nothing.
        QTest::mouseClick(editor.ToolBar(), Qt::LeftButton, {}, QPoint(10, 30));
        QCOMPARE(listTexts(editor.List1()), QStringList{"Wiśniewski Adam"});
        QVERIFY(Mouse::click(*editor.ButtonClose()));
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QVERIFY(!editor.isVisible());
        QCOMPARE(m_roster->xml(), rosterBefore);
        QCOMPARE(m_grid->text(Day, 1), QStringLiteral("old"));
        QCOMPARE(peopleLines(), peopleBefore);
    }

    // Many people picked at once: they follow the cell's people in the
    // picker's order, each once; the last one added is the one selected row,
    // drawn in view. A pick of people listed already changes nothing.
    void manyAddedAtOnce()
    {
        // Row 1 is selected first, so the test can see the selection move to the last person
        // added.
        buildRoster({2, 1});
        AnsweredCellList editor(m_roster.get(), m_grid.get(), m_people.get(), QDate(2024, 5, 1));
        QVERIFY(editor.openCell(Day, 1));
        QVERIFY(Keyboard::showActive(editor));
        QListWidget *list = editor.List1();
        QVERIFY(Mouse::clickRow(*list, 1));

        QStringList picked{QStringLiteral("2;Kowal Ewa")};
        QStringList listed{QStringLiteral("Kowal Ewa"), QStringLiteral("Nowak Jan")};
        // Sixty new people, ids 100 to 159, are added behind the cell's two.
        for (int id = 100; id < 160; ++id) {
            picked << QStringLiteral("%1;Osoba %1").arg(id);
            listed << QStringLiteral("Osoba %1").arg(id);
        }
        // A second copy of 100 at index 30, Kowal at the front and Nowak at the end are all
        // repeats; none of them may show up twice in the list.
        picked.insert(30, QStringLiteral("100;Osoba 100"));
        picked << QStringLiteral("1;Nowak Jan");
        act(editor, {QStringLiteral("new:") + picked.join(u'|')});
        QCOMPARE(listTexts(list), listed);
        // The first new id, 100, follows the cell's 2 and 1, which shows the picker's order is
        // kept.
        QCOMPARE(editor.ids().mid(0, 3), (QList<qint64>{2, 1, 100}));
        const int last = int(listed.size()) - 1;
        QCOMPARE(list->currentRow(), last);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{list->item(last)});
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(last))));

        // A pick made only of people already listed leaves both the list and the selection as they
        // were.
        act(editor, {QStringLiteral("new:1;Nowak Jan|159;Osoba 159")});
        QCOMPARE(listTexts(list), listed);
        QCOMPARE(list->currentRow(), last);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{list->item(last)});

        // "Usuń" right after takes the one selected.
        QVERIFY(Mouse::clickItem(*editor.ToolBar(), QStringLiteral("del")));
        listed.removeLast();
        QCOMPARE(listTexts(list), listed);
    }

    // No answer is queued, so "new" gets an empty answer and the list keeps its single person.
    void pickerAnsweringNothingAddsNothing()
    {
        buildRoster({1});
        AnsweredCellList editor(m_roster.get(), m_grid.get(), m_people.get(), QDate(2024, 5, 1));
        QVERIFY(editor.openCell(Day, 1));
        QVERIFY(Keyboard::showActive(editor));
        QVERIFY(Mouse::clickItem(*editor.ToolBar(), QStringLiteral("new")));
        QCOMPARE(editor.ids(), QList<qint64>{1});
        // Nobody chosen in the list: "Usuń" removes nobody.
        QVERIFY(editor.List1()->selectedItems().isEmpty());
        QVERIFY(Mouse::clickItem(*editor.ToolBar(), QStringLiteral("del")));
        QCOMPARE(editor.ids(), QList<qint64>{1});
    }

    // Duty 77 is not in the roster, so there is no cell to write to: after a pick and "Zapisz",
    // the roster, the grid text and the three people rows are unchanged.
    void saveWithoutCellChangesNothing()
    {
        buildRoster({1});
        const QString rosterBefore = m_roster->xml();
        AnsweredCellList editor(m_roster.get(), m_grid.get(), m_people.get(), QDate(2024, 5, 1));
        // GetList does not move the grid, so the current cell is set by hand.
        m_grid->setCurrentCell(Day, 1);
        editor.GetList(CellList::cellPath(Day, 77));
        QVERIFY(Keyboard::showActive(editor));
        editor.answers << QStringLiteral("3;Wiśniewski Adam");
        QVERIFY(Mouse::clickItem(*editor.ToolBar(), QStringLiteral("new")));
        QCOMPARE(editor.ids(), QList<qint64>{3});
        QVERIFY(Mouse::click(*editor.ButtonSave()));
        QVERIFY(!editor.isVisible());
        QCOMPARE(m_roster->xml(), rosterBefore);
        QCOMPARE(m_grid->text(Day, 1), QStringLiteral("old"));
        QCOMPARE(m_people->rowCount(), 3);
    }

    // A whole unit in one cell, saved and opened again: the same texts,
    // counts and passing over as for a few (the people are then read at once).
    void wholeUnitInACell()
    {
        Db::Database &db = *Globals::database();
        // The 300 inserted people are rolled back at the end, so later tests see only the five
        // seeded people.
        QVERIFY(db.beginTransaction());
        // Person 4's group is missing, so he leads the pick but stays out of the written ids and
        // the cell text.
        QStringList picked{QStringLiteral("4;Sierota Olga")};
        QStringList cellText{QStringLiteral("kpr. Nowak (Alfa) [Imie]")};
        QList<qint64> written{1};
        QStringList people = peopleLines();
        for (int id = 1000; id < 1300; ++id) {
            QVERIFY(db.execute(QStringLiteral("INSERT INTO ludzie (id, id_grupa, nazwisko, imie, "
                                              "stopien) VALUES (?, '2', ?, 'Anna', 'szer.')"),
                               {id, QStringLiteral("Nazwisko%1").arg(id)}));
            picked << QStringLiteral("%1;Nazwisko%1 Anna").arg(id);
            cellText << QStringLiteral("szer. Nazwisko%1 (Beta) [Imie]").arg(id);
            written << id;
            people << QStringLiteral("ID=%1|Nazwisko%1 Anna|Beta|1|2024-05-02").arg(id);
        }
        // Person 99 starts in the cell and is dropped on save, as in the smaller data rows.
        buildRoster({1, 99});
        {
            AnsweredCellList editor(m_roster.get(), m_grid.get(), m_people.get(),
                                    QDate(2024, 5, 1));
            QVERIFY(editor.openCell(Day, 1));
            QVERIFY(Keyboard::showActive(editor));
            act(editor, {QStringLiteral("new:") + picked.join(u'|')});
            QVERIFY(Mouse::click(*editor.ButtonSave()));
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        }
        // 301 entries: Nowak, then ids 1000 to 1299, joined by the blank line between people.
        QCOMPARE(m_grid->text(Day, 1), cellText.join(QStringLiteral("\r\n\r\n")));
        QCOMPARE(peopleLines(), people);
        {
            AnsweredCellList editor(m_roster.get(), m_grid.get(), m_people.get(),
                                    QDate(2024, 5, 1));
            QVERIFY(editor.openCell(Day, 1));
            // Reopening reads back exactly 1 and 1000 to 1299; neither 99 nor 4 is in the cell.
            QCOMPARE(editor.ids(), written);
        }
        QVERIFY(db.rollback());
    }
};

QTEST_MAIN(TestCellList)
#include "tst_celllist.moc"
