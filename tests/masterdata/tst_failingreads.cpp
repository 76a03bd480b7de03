/*
 * Runs each master-data read the planner can trigger while the database is switched to a
 * TestSupport::FailingDatabase, with one row per action and failure kind. init() stores two
 * groups, three people and one duty, plus counts, carried-over counts and absences for May and
 * June 2024; it fixes the clock in May so windows open on that month. failedReadStopsTheAction()
 * snapshots every unit table with stored() and opens what the action needs while reads still work.
 * It then turns failing on just before the step and checks the message, the windows that come up
 * and the state that is kept. For the locked kind it lifts the failure, runs the save of any
 * window left open and compares the snapshot again.
 */
#include "MasterDataFixture.h"
#include "controls/BlueCommand.h"
#include "controls/Kat.h"
#include "controls/ToolBarN.h"
#include "core/Module1.h"
#include "core/ui/FlexGrid.h"
#include "core/ui/MonthEdit.h"
#include "masterdata/Grafik.h"
#include "masterdata/LastDane.h"
#include "masterdata/Ludzie.h"
#include "masterdata/Ludzie_item.h"
#include "masterdata/Opcje.h"
#include "masterdata/SelectItem.h"
#include "masterdata/Sluzby.h"
#include "platform/clock/Clock.h"
#include "platform/db/Recordset.h"
#include "tests/support/FailingDatabase.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Modal.h"
#include "tests/support/Mouse.h"
#include "tests/support/TextPlace.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <functional>
#include <optional>

namespace {

using Kind = TestSupport::FailingDatabase::Kind;

// Each value is one planner step. failedReadStopsTheAction_data() gives each a name and two rows,
// and the switch in the test sets up and checks each one.
enum class Action {
    PickGroups,
    PickPeople,
    PickDuties,
    PeopleOfAGroup,
    PeoplePicked,
    PersonEditorOpens,
    AbsencesOfAnotherMonth,
    CountsOpen,
    CountsOfAnotherMonth,
    CountsOfAnotherGroup,
    HeadCountsOpen,
    HeadCountsOfAnotherMonth,
    OptionsOpen,
};

// Every text of the grid, row by row.
QStringList texts(const FlexGrid &grid)
{
    QStringList all;
    // The texts come row by row, so comparing the lists before and after also catches moved cells,
    // not just changed ones.
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c)
            all << grid.text(r, c);
    }
    return all;
}

// Item texts in list order, the list counterpart of the grid overload.
QStringList texts(const QListWidget &list)
{
    QStringList all;
    for (int i = 0; i < list.count(); ++i)
        all << list.item(i)->text();
    return all;
}

// The month picker of the window one month on, as the planner steps it:
// a click on the month's name, then the Up key.
void nextMonth(QWidget &window, const char *name)
{
    // The spin box is found by object name, and its inner line edit takes the click. Character 1
    // lies in the month name, so Up steps the month rather than the year.
    auto *line =
        window.findChild<QAbstractSpinBox *>(QString::fromLatin1(name))->findChild<QLineEdit *>();
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, TestSupport::placeOfText(line, 1));
    QTest::keyClick(line, Qt::Key_Up);
}

QDate monthOf(QWidget &window, const char *name)
{
    // The day is dropped, so a picker set to any day of May 2024 compares equal to QDate(2024, 5,
    // 1).
    const QDate day = window.findChild<MonthEdit *>(QString::fromLatin1(name))->date();
    return QDate(day.year(), day.month(), 1);
}

} // namespace

// Both enums are registered with the meta-type system, which QTest::addColumn and QFETCH need for
// custom column types.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Kind)

// A database that cannot be read, locked by another program or cut short,
// under what the planner does in the master-data windows: the planner reads
// the reason, a window whose rows could not be read does not come up, one
// that is open keeps showing what it showed (and the month or group it
// showed it for), and nothing is written, also by a save once the database
// can be read again.
class TestFailingReads : public QObject, private MasterDataTest::DatabaseFixture
{
    Q_OBJECT

    qint64 m_alfa = 0;
    // Group ids from init(); the people-window row clicks Beta's node, found through
    // Module1::KeyFromId.
    qint64 m_beta = 0;
    // The person with carried-over counts and absences in both months; the person editor row loads
    // this id.
    qint64 m_nowak = 0;

    qint64 insert(const QString &sql, const QVariantList &params = {})
    {
        // A failed setup statement ends the whole test run through qFatal, printing the database's
        // error text; otherwise the new row's id is returned.
        if (!db().execute(sql, params))
            qFatal("%s", qPrintable(db().errorString()));
        return db().lastInsertId();
    }

    // Every row of the unit's tables, without the ids a save gives anew
    // (the options, which windows write as they close, aside).
    QStringList stored()
    {
        QStringList rows;
        for (const char *table :
             {"grupy", "ludzie", "sluzby", "zwolnienia", "stopnie", "sluzby_ilosc", "ludzie_last",
              "wizardlist", "wizardlist_items"}) {
            // ORDER BY rowid gives a stable order within each table before the final sort.
            auto rs = db().openQuery(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            // A failed read returns a one-entry list naming the error. This never equals a
            // snapshot taken while reads worked, so the comparison fails and the loop does not go
            // on with no recordset.
            if (!rs)
                return {QStringLiteral("unreadable: ") + db().errorString()};
            for (; !rs->eof(); rs->moveNext()) {
                QStringList values;
                for (const QString &field : rs->fieldNames()) {
                    // Only a column named exactly id, in any letter case, is skipped. Foreign keys
                    // such as id_grupa stay, so a row moved to another group still shows.
                    if (field.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
                        values << rs->text(field);
                }
                // The table name in front keeps equal values from different tables apart after
                // sorting.
                rows << QString::fromLatin1(table) + u':' + values.join(u'|');
            }
        }
        rows.sort();
        return rows;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(openDatabase(&error), qPrintable(error));
        // The time is fixed at 15 May 2024, 10:00, so every window opens on May and the June rows
        // are what a step to the next month must read.
        Clock::setNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
        m_alfa = insert(QStringLiteral("INSERT INTO grupy (nazwa) VALUES ('Alfa')"));
        m_beta = insert(QStringLiteral("INSERT INTO grupy (nazwa) VALUES ('Beta')"));
        // Every person gets the same rank and flags; only the group and names differ. With two
        // people in Alfa and one in Beta, the people window starts with three rows.
        const QString person = QStringLiteral(
            "INSERT INTO ludzie (id_grupa, nazwisko, imie, stopien, mezczyzna, random) "
            "VALUES (?, ?, ?, 'kpr.', 1, 1)");
        m_nowak = insert(person, {QString::number(m_alfa), QStringLiteral("Nowak"), "Jan"});
        insert(person, {QString::number(m_alfa), QStringLiteral("Adamski"), "Piotr"});
        insert(person, {QString::number(m_beta), QStringLiteral("Zieliński"), "Adam"});
        // Two rows are added in one statement; the returned id is not used.
        insert(QStringLiteral("INSERT INTO stopnie (nazwa) VALUES ('kpr.'), ('szer.')"));
        const qint64 duty =
            insert(QStringLiteral("INSERT INTO sluzby (nazwa, od, okres, ilosc_std, kobiety, rest, "
                                  "calagrupa) VALUES ('Dyżur', '08:00', 24, 1, 1, 0, 0)"));
        // Head counts for the duty on one day of May and one of June.
        for (const char *day : {"2024-05-03", "2024-06-04"})
            insert(QStringLiteral(
                       "INSERT INTO sluzby_ilosc (data, id_sluzba, ilosc) VALUES (?, ?, 3)"),
                   {QString::fromLatin1(day), QString::number(duty)});
        // Carried-over counts for Nowak in May and in June.
        for (const char *month : {"2024-05", "2024-06"})
            insert(QStringLiteral("INSERT INTO ludzie_last (id_osoba, miesiac, ilosc, data) "
                                  "VALUES (?, ?, 4, '2024-04-30 08:00:00')"),
                   {QString::number(m_nowak), QString::fromLatin1(month)});
        // One absence for Nowak in each month, so the editor opened on May lists exactly one.
        for (const char *day : {"2024-05-06", "2024-06-10"})
            insert(QStringLiteral("INSERT INTO zwolnienia (od, \"do\", rodzaj, id_item, opis) "
                                  "VALUES (?, ?, 0, ?, 'L4')"),
                   {QString::fromLatin1(day), QString::fromLatin1(day), QString::number(m_nowak)});
        // Clears anything the setup showed, so each test sees only its own messages.
        Messages::clearShown();
    }
    void cleanup()
    {
        Clock::setNow({});
        closeDatabase();
    }

    void failedReadStopsTheAction_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Kind>("kind");
        const QList<QPair<Action, const char *>> actions{
            {Action::PickGroups, "groups picked for a rule"},
            {Action::PickPeople, "people picked for a rule"},
            {Action::PickDuties, "duties picked for a rule"},
            {Action::PeopleOfAGroup, "people window: a group clicked"},
            {Action::PeoplePicked, "people window: Wybierz"},
            {Action::PersonEditorOpens, "people window: a person opened"},
            {Action::AbsencesOfAnotherMonth, "person editor: absences of another month"},
            {Action::CountsOpen, "people window: Statystyki"},
            {Action::CountsOfAnotherMonth, "carried-over counts: another month"},
            {Action::CountsOfAnotherGroup, "carried-over counts: another group"},
            {Action::HeadCountsOpen, "duties window: Grafik"},
            {Action::HeadCountsOfAnotherMonth, "head counts: another month"},
            {Action::OptionsOpen, "options opened"},
        };
        // Thirteen actions times two kinds give 26 rows, named like "options opened, locked".
        for (const auto &[action, name] : actions) {
            QTest::addRow("%s, locked", name) << action << Kind::Locked;
            QTest::addRow("%s, cut short", name) << action << Kind::Truncated;
        }
    }

    void failedReadStopsTheAction()
    {
        QFETCH(Action, action);
        QFETCH(Kind, kind);
        // Taken while the database still reads normally; the locked rows compare against it at the
        // end.
        const QStringList before = stored();
        // Stays empty until fail() emplaces it, so each case can set up its windows first; reset()
        // later ends the failure.
        std::optional<TestSupport::FailingDatabase> failing;
        // A QVERIFY inside the lambda returns only from the lambda, but it still marks the test
        // failed, which the check after the switch sees.
        const auto fail = [&] {
            failing.emplace(kind, db().path());
            QVERIFY(failing->isActive());
        };
        // The single message expected for this kind of failure.
        const QStringList told{TestSupport::FailingDatabase::readFailure(kind)};
        // The save of a window left open, once the database can be read again.
        std::function<void()> saveAfterwards;

        switch (action) {
        case Action::PickGroups:
        case Action::PickPeople:
        case Action::PickDuties: {
            SelectItem picker;
            // The picker's kind is set before the failure, so only Show() runs against the failing
            // database.
            picker.setRodzaj(action == Action::PickGroups   ? SelectItem::Groups
                             : action == Action::PickPeople ? SelectItem::People
                                                            : SelectItem::Duties);
            fail();
            // Modal::windowsComingUp lists the windows shown while the call runs; an empty list
            // means the picker never came up.
            QCOMPARE(Modal::windowsComingUp([&] { picker.Show(); }), QStringList());
            QCOMPARE(Messages::shown(), told);
            QVERIFY(picker.Result().isEmpty());
            break;
        }
        case Action::PeopleOfAGroup: {
            Ludzie window;
            QVERIFY(Keyboard::showActive(window));
            // All three people from init() are listed before the failure.
            const QStringList people = MasterDataTest::column(window.lista(), 0);
            QCOMPARE(people.size(), 3);
            fail();
            // Clicking Beta's node makes the window read that group's people, and that is the read
            // that fails.
            QVERIFY(Mouse::clickRow(*window.tvKat()->tree(),
                                    window.tvKat()->Nodes().Item(Module1::KeyFromId(m_beta))));
            QCOMPARE(Messages::shown(), told);
            QCOMPARE(MasterDataTest::column(window.lista(), 0), people);
            QCOMPARE(window.tvKat()->SelectedItem()->text(0), QStringLiteral("Wszystkie"));
            break;
        }
        case Action::PeoplePicked: {
            SelectItem picker;
            Ludzie window;
            // The picker receives what OK picks, and after the failure its result must still be
            // empty.
            window.setMyClass(&picker);
            QVERIFY(Keyboard::showActive(window));
            QVERIFY(Mouse::clickRow(*window.lista(), window.lista()->topLevelItem(0)));
            // Ctrl+A after the first click selects every person, so OK has rows to work on.
            QTest::keyClick(window.lista(), Qt::Key_A, Qt::ControlModifier);
            fail();
            QVERIFY(Mouse::click(*window.findChild<BlueCommand *>(QStringLiteral("ButtonOK"))));
            QCOMPARE(Messages::shown(), told);
            QVERIFY(window.isVisible());
            QVERIFY(picker.Result().isEmpty());
            break;
        }
        case Action::PersonEditorOpens: {
            Ludzie window;
            QVERIFY(Keyboard::showActive(window));
            fail();
            QCOMPARE(Modal::windowsComingUp([&] {
                         // A double-click on the first person is the step that opens the editor;
                         // with reads failing, no window may come up.
                         QVERIFY(Mouse::doubleClickRow(*window.lista(),
                                                       window.lista()->topLevelItem(0)));
                     }),
                     QStringList());
            QCOMPARE(Messages::shown(), told);
            break;
        }
        case Action::AbsencesOfAnotherMonth: {
            Ludzie_item editor;
            // The person is loaded while the database still reads.
            QVERIFY(editor.GetInfo(m_nowak));
            QVERIFY(Keyboard::showActive(editor));
            QVERIFY(
                Mouse::clickTab(*editor.findChild<QTabWidget *>(), QStringLiteral("Zwolnienia")));
            const QStringList absences = texts(*editor.absenceList());
            QCOMPARE(absences.size(), 1);
            fail();
            // Stepping to June makes the editor read June's absences.
            nextMonth(editor, "poleMonth");
            QCOMPARE(Messages::shown(), told);
            QCOMPARE(texts(*editor.absenceList()), absences);
            QCOMPARE(monthOf(editor, "poleMonth"), QDate(2024, 5, 1));
            break;
        }
        case Action::CountsOpen:
        case Action::HeadCountsOpen: {
            // Both windows are held through their ListWindow base, so one block covers both
            // toolbar buttons.
            std::unique_ptr<ListWindow> window;
            if (action == Action::CountsOpen)
                window = std::make_unique<Ludzie>();
            else
                window = std::make_unique<Sluzby>();
            QVERIFY(Keyboard::showActive(*window));
            fail();
            QCOMPARE(Modal::windowsComingUp([&] {
                         QVERIFY(Mouse::clickItem(*window->findChild<ToolBarN *>(),
                                                  action == Action::CountsOpen
                                                      ? QStringLiteral("lista")
                                                      : QStringLiteral("grafik")));
                     }),
                     QStringList());
            QCOMPARE(Messages::shown(), told);
            break;
        }
        case Action::CountsOfAnotherMonth:
        case Action::CountsOfAnotherGroup: {
            // A shared_ptr lets saveAfterwards capture the window by value and keep it alive after
            // this block, so its save can be pressed once reads work again.
            auto window = std::make_shared<LastDane>();
            QVERIFY(Keyboard::showActive(*window));
            const QStringList grid = texts(*window->lista());
            QVERIFY(grid.contains(QStringLiteral("Nowak Jan")));
            fail();
            if (action == Action::CountsOfAnotherMonth)
                nextMonth(*window, "poleData");
            else // refused: the list goes back to the group shown
                Mouse::chooseEntry(*window->groups(), QStringLiteral("Beta"));
            QCOMPARE(Messages::shown(), told);
            QCOMPARE(texts(*window->lista()), grid);
            QCOMPARE(monthOf(*window, "poleData"), QDate(2024, 5, 1));
            // The group box still shows the entry it had before the refused change.
            QCOMPARE(window->groups()->currentText(), QStringLiteral("(Wszystkie)"));
            saveAfterwards = [window] {
                QVERIFY(
                    Mouse::click(*window->findChild<BlueCommand *>(QStringLiteral("ButtonSave"))));
            };
            break;
        }
        case Action::HeadCountsOfAnotherMonth: {
            // Shared for the same reason as the carried-over counts window.
            auto window = std::make_shared<Grafik>();
            QVERIFY(Keyboard::showActive(*window));
            const QStringList grid = texts(*window->lista());
            QVERIFY(grid.contains(QStringLiteral("Dyżur")));
            fail();
            nextMonth(*window, "poleData");
            QCOMPARE(Messages::shown(), told);
            QCOMPARE(texts(*window->lista()), grid);
            QCOMPARE(monthOf(*window, "poleData"), QDate(2024, 5, 1));
            // Both the picker and the window's own month stay on May.
            QCOMPARE(window->month(), QDate(2024, 5, 1));
            saveAfterwards = [window] {
                QVERIFY(Mouse::clickItem(*window->findChild<ToolBarN *>(), QStringLiteral("save")));
            };
            break;
        }
        case Action::OptionsOpen: {
            // The failure starts before the dialog is constructed, so any read it makes, in its
            // constructor or in exec(), fails.
            fail();
            Opcje dialog;
            QCOMPARE(Modal::windowsComingUp([&] { dialog.exec(); }), QStringList());
            QCOMPARE(Messages::shown(), told);
            break;
        }
        }
        // A row that has already failed stops here, and so does every cut-short row; only locked
        // rows go on to the save check.
        if (QTest::currentTestFailed() || kind != Kind::Locked)
            return;
        // Destroying the failing database ends the failure, so the save below runs against a
        // readable database.
        failing.reset();
        Messages::clearShown();
        // Only the carried-over counts and head counts cases set this, since they leave a window
        // open.
        if (saveAfterwards)
            saveAfterwards();
        // Nothing may differ from the first snapshot, neither after the failed step nor after
        // saving a window that kept its old rows.
        QCOMPARE(stored(), before);
    }
};

// QTEST_MAIN builds the application object and runs each private slot, with init() before and
// cleanup() after every one.
QTEST_MAIN(TestFailingReads)
#include "tst_failingreads.moc"
