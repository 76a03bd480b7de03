/*
 * Drives the people window with real mouse and keyboard input against a database that is refilled
 * before each test with two groups, Alfa and Beta, each holding two people. The helpers in the
 * anonymous namespace find list rows by surname and tree nodes by key ("ALL" for the root,
 * "ID=<id>" for a group), and click them. They also script the person editor through the onModal
 * callback of the InPlace wrapper, whose modalCount tells how many editors opened. Each test
 * builds its own window, acts through the tree, the toolbar or the list headers, then checks both
 * the widgets and the tables grupy, ludzie, zwolnienia and opcje. Messages::setNextAnswer must be
 * set before the action that asks, and Messages::shown lists what was shown, which the tests
 * expect to be empty at their start.
 */
#include "MasterDataFixture.h"
#include "controls/BlueCommand.h"
#include "controls/Kat.h"
#include "controls/ToolBarN.h"
#include "masterdata/Ludzie.h"
#include "masterdata/Ludzie_item.h"
#include "masterdata/SelectItem.h"
#include "masterdata/Zwolnienia_item.h"
#include "platform/db/Recordset.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

using MasterDataTest::column;
using MasterDataTest::saveShot;
using TestSupport::insert;
// The people window with its editors driven in place instead of shown.
using TestLudzie = MasterDataTest::InPlace<Ludzie>;

// Scans only the top-level rows, matching the surname against the text of column 0. It returns the
// first match, or nullptr when no row has that surname. Duplicate surnames would therefore always
// resolve to the upper row.
QTreeWidgetItem *rowWithSurname(const QTreeWidget *list, const QString &surname)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == surname)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// Looks the key up in the node collection of the category control, not by walking the tree. The
// tests use "ALL" and "ID=<group id>", and deleteGroup relies on a removed group's key giving
// nullptr.
QTreeWidgetItem *nodeWithKey(const Ludzie &window, const QString &key)
{
    return window.tvKat()->Nodes().Item(key);
}

// A mouse click on the node where the tree draws it.
[[nodiscard]] bool clickNode(const Ludzie &window, const QString &key)
{
    // Goes through Mouse so that the tree changes its current node as it does for a user. That
    // change is what refills the list in these tests.
    return Mouse::clickRow(*window.tvKat()->tree(), nodeWithKey(window, key));
}

// Whether every row of the list is drawn as high as the list measures it.
bool rowsAsMeasured(QTreeWidget &list, const QString &when)
{
    // An empty list passes, because the loop never runs.
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QRect drawn = list.visualItemRect(list.topLevelItem(i));
        // sizeHintForRow is the height the list computes for the row's contents, and
        // visualItemRect is the height it actually draws. A row with a cached uniform height would
        // differ here once its text needs two lines or the font changes.
        if (drawn.height() != list.sizeHintForRow(i)) {
            qWarning("%s: row %d drawn %d high, measured %d", qPrintable(when), i, drawn.height(),
                     list.sizeHintForRow(i));
            // Stops at the first mismatch, so each call logs at most one warning, labelled with
            // the caller's "when" text.
            return false;
        }
    }
    return true;
}

// The tree's text buttons: 0 "dodaj", 1 "edytuj", 2 "usuń".
[[nodiscard]] bool clickTreeButton(const Ludzie &window, int index)
{
    // The button is clicked as a widget, so its own clicked handling runs exactly as for a user.
    return Mouse::clickWidget(*window.tvKat()->button(index));
}

// The tree's in-place name editor while it is open.
QLineEdit *nameEditor(const Ludzie &window)
{
    // Only a visible line edit counts as the open editor. The first one found is returned, and
    // nullptr when none is open, which each test checks before typing into it.
    for (QLineEdit *editor : window.tvKat()->tree()->findChildren<QLineEdit *>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// The person editor, once it opens, gets each text typed over its field's
// (the field clicked, its text selected) and is saved with "Zapisz".
void whenEditing(TestLudzie &window, const QList<std::pair<QString, QString>> &texts)
{
    // The lambda copies texts, because it runs later, when the window opens the editor, long after
    // whenEditing has returned. A failing QVERIFY or QCOMPARE inside it ends the lambda and is
    // recorded against the running test.
    window.onModal = [texts](QDialog &dialog) {
        // The dialog must be the active window, or the clicks and key presses below would not
        // reach its fields.
        QVERIFY(Keyboard::showActive(dialog));
        for (const auto &[field, text] : texts) {
            // The field is found by object name, such as "txt0" or "txt1". The tests use txt0 for
            // the surname column and txt1 for the first-name column.
            QLineEdit *edit = dialog.findChild<QLineEdit *>(field);
            QVERIFY(edit && Mouse::clickWidget(*edit));
            // A line break cannot be typed into the field: that text is put
            // in as it is, the save still clicked.
            if (text.contains(u'\n')) {
                edit->setText(text);
            } else {
                // Ctrl+A selects the field's current text, so the typed text replaces it rather
                // than being appended to it.
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, text);
            }
            // Checks that the field holds exactly the intended text, so a field that limits or
            // changes input fails here rather than later in the list.
            QCOMPARE(edit->text(), text);
        }
        // "ButtonOK" is the editor's save button, and the result must be Accepted for the window
        // to take the edit into its list.
        QVERIFY(Mouse::click(*dialog.findChild<BlueCommand *>(QStringLiteral("ButtonOK"))));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    };
}

// Shorthand for scripting a single field.
void whenEditing(TestLudzie &window, const QString &field, const QString &text)
{
    whenEditing(window, {{field, text}});
}

[[nodiscard]] bool clickToolbarItem(Ludzie &window, const QString &key)
{
    // The toolbar item keys used by these tests are "new", "edit", "del" and "lista".
    return Mouse::clickItem(*window.findChild<ToolBarN *>(), key);
}

[[nodiscard]] bool clickRow(Ludzie &window, const QString &surname,
                            Qt::KeyboardModifiers modifiers = {})
{
    // With Qt::ControlModifier the click toggles that row in the selection and makes it current,
    // which is how the tests build multi-row selections or deselect a row.
    return Mouse::clickRow(*window.lista(), rowWithSurname(window.lista(), surname), modifiers);
}

} // namespace

// Private inheritance of DatabaseFixture provides db(), openDatabase and closeDatabase. QtTest
// calls every private slot in declaration order, running init before each one and cleanup after
// it, once per data row.
class TestLudzieWindow : public QObject, private MasterDataTest::DatabaseFixture
{
    Q_OBJECT

private:
    // Ids of the groups Alfa and Beta that init creates. Tests use them to build node keys and to
    // check id_grupa.
    qint64 m_alpha = 0;
    qint64 m_beta = 0;

    qint64 addGroup(const QString &name)
    {
        // Returns the id of the new row. Names are bound as parameters, so quotes and Polish
        // letters reach the table unchanged.
        return insert(db(), QStringLiteral("INSERT INTO grupy (nazwa) VALUES (?)"), {name});
    }
    qint64 addPerson(qint64 group, const QString &surname, const QString &name,
                     const QString &rank = {})
    {
        // Every person gets mezczyzna 1, przywilej 0 and random 5. editKeepsRandomAndGroup relies
        // on that 5 to show that editing leaves random alone. The group id is bound as a string.
        return insert(
            db(),
            QStringLiteral("INSERT INTO ludzie (id_grupa, nazwisko, imie, stopien, mezczyzna, "
                           "przywilej, random) VALUES (?, ?, ?, ?, 1, 0, 5)"),
            {QString::number(group), surname, name, rank});
    }
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        // Returns the first column of the first row as a number. It also serves to fetch single
        // ids, not only COUNT results.
        return db().scalar(sql, params).toLongLong();
    }

private Q_SLOTS:
    // Runs before every test and data row, so each starts from the same four people: Nowak and
    // Kowalski in Alfa, Zieliński and Adamczyk in Beta.
    void init()
    {
        QString error;
        QVERIFY2(openDatabase(&error), qPrintable(error));
        // The options store must exist, because the window reads and writes its column widths
        // there (see columnWidths).
        QVERIFY(Globals::options());

        m_alpha = addGroup(QStringLiteral("Alfa"));
        m_beta = addGroup(QStringLiteral("Beta"));
        addPerson(m_alpha, QStringLiteral("Nowak"), QStringLiteral("Jan"), QStringLiteral("kpr."));
        addPerson(m_alpha, QStringLiteral("Kowalski"), QStringLiteral("Adam"));
        addPerson(m_beta, QStringLiteral("Zieliński"), QStringLiteral("Piotr"));
        addPerson(m_beta, QStringLiteral("Adamczyk"), QStringLiteral("Ewa"));
    }

    // Closing after each test discards what the test added, such as triggers, groups and people.
    void cleanup() { closeDatabase(); }

    void treeAndListByGroup()
    {
        Ludzie window;
        QVERIFY(Keyboard::showActive(window));
        QTreeWidgetItem *root = nodeWithKey(window, QStringLiteral("ALL"));
        QVERIFY(root);
        QCOMPARE(root->text(0), QStringLiteral("Wszystkie"));
        // The root holds one child per group, here Alfa and Beta.
        QCOMPARE(root->childCount(), 2);
        // "Statystyki" opens the carried-over counts.
        QVERIFY(
            window.findChild<ToolBarN *>()->ListItems()->Item(QStringLiteral("lista"))->Enabled());
        // Outside picker mode the choose button is hidden. isVisibleTo checks this relative to the
        // window, not the screen.
        QVERIFY(!window.findChild<QWidget *>(QStringLiteral("ButtonOK"))->isVisibleTo(&window));
        QCOMPARE(root->child(0)->text(0), QStringLiteral("Alfa"));
        // Group nodes are keyed "ID=" plus the group's id, and the list rows use the same format
        // for people.
        QCOMPARE(KatNodes::key(root->child(0)), QStringLiteral("ID=%1").arg(m_alpha));

        // The root lists everybody by surname; the first row is selected.
        QCOMPARE(window.currentGroupKey(), QStringLiteral("ALL"));
        QCOMPARE(column(window.lista(), 0),
                 QStringList({"Adamczyk", "Kowalski", "Nowak", "Zieliński"}));
        QVERIFY(window.lista()->topLevelItem(0)->isSelected());
        const QTreeWidgetItem *nowak = rowWithSurname(window.lista(), "Nowak");
        QCOMPARE(nowak->text(2), QStringLiteral("kpr."));
        // Each row carries its person's key and the list's picture.
        QCOMPARE(nowak->data(0, Qt::UserRole).toString(),
                 QStringLiteral("ID=%1").arg(
                     count(QStringLiteral("SELECT id FROM ludzie WHERE nazwisko='Nowak'"))));
        QVERIFY(!nowak->icon(0).isNull());

        const QString betaKey = QStringLiteral("ID=%1").arg(m_beta);
        // Selecting Beta narrows the list to its two people, sorted by surname, with first names
        // in the same row order.
        QVERIFY(clickNode(window, betaKey));
        QCOMPARE(column(window.lista(), 0), QStringList({"Adamczyk", "Zieliński"}));
        QCOMPARE(column(window.lista(), 1), QStringList({"Ewa", "Piotr"}));

        // Clicking the node already shown does not reload it.
        addPerson(m_beta, QStringLiteral("Bąk"), QStringLiteral("Ola"));
        QVERIFY(clickNode(window, betaKey));
        QCOMPARE(window.lista()->topLevelItemCount(), 2);
        QVERIFY(clickNode(window, QStringLiteral("ALL")));
        QCOMPARE(window.lista()->topLevelItemCount(), 5);

        // Surnames come in Polish order, whatever the database's own.
        addPerson(m_alpha, QStringLiteral("Łukasik"), QStringLiteral("Ola"));
        addPerson(m_alpha, QStringLiteral("de Wit"), QStringLiteral("Jan"));
        QVERIFY(clickNode(window, QStringLiteral("ID=%1").arg(m_alpha)));
        QCOMPARE(column(window.lista(), 0),
                 QStringList({"de Wit", "Kowalski", "Łukasik", "Nowak"}));
        QVERIFY(window.lista()->topLevelItem(0)->isSelected());

        // So do the groups of the tree: "Ł" before "Z".
        addGroup(QStringLiteral("Zwiad"));
        addGroup(QStringLiteral("Łączność"));
        // A fresh window reads the groups again. Alfa, Beta, Łączność, Zwiad puts Łączność at
        // index 2 and Zwiad at 3.
        Ludzie again;
        QTreeWidgetItem *all = nodeWithKey(again, QStringLiteral("ALL"));
        QCOMPARE(all->childCount(), 4);
        QCOMPARE(all->child(2)->text(0), QStringLiteral("Łączność"));
        QCOMPARE(all->child(3)->text(0), QStringLiteral("Zwiad"));
    }

    // A first click on a header sorts that column ascending, and a second click on the same header
    // sorts it descending.
    void sortByHeaderClick()
    {
        Ludzie window;
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(Mouse::clickHeader(*window.lista(), 1));
        QCOMPARE(column(window.lista(), 1), QStringList({"Adam", "Ewa", "Jan", "Piotr"}));
        QVERIFY(Mouse::clickHeader(*window.lista(), 1));
        QCOMPARE(column(window.lista(), 1), QStringList({"Piotr", "Jan", "Ewa", "Adam"}));
        QVERIFY(Mouse::clickHeader(*window.lista(), 0));
        QCOMPARE(column(window.lista(), 0),
                 QStringList({"Adamczyk", "Kowalski", "Nowak", "Zieliński"}));

        // A row added while sorted goes to its sorted place, as the only selected row.
        QVERIFY(Mouse::clickHeader(*window.lista(), 0));
        // When its last argument is true, the added row becomes the only selected row. With a
        // descending sort, Malinowski lands between Nowak and Kowalski.
        window.ListAddItem(99, QStringLiteral("Malinowski"), QStringLiteral("Jerzy"), {}, true);
        QCOMPARE(column(window.lista(), 0),
                 QStringList({"Zieliński", "Nowak", "Malinowski", "Kowalski", "Adamczyk"}));
        QCOMPARE(window.lista()->selectedItems().size(), 1);
        QCOMPARE(window.lista()->selectedItems().first()->text(0), QStringLiteral("Malinowski"));

        // Polish letters and lower-case names sort as a Polish reader expects.
        window.ListAddItem(100, QStringLiteral("Łukasik"), QStringLiteral("Ćwik"), {});
        window.ListAddItem(101, QStringLiteral("de Wit"), QStringLiteral("Żaneta"), {});
        QVERIFY(Mouse::clickHeader(*window.lista(), 0));
        QCOMPARE(column(window.lista(), 0),
                 QStringList({"Adamczyk", "de Wit", "Kowalski", "Łukasik", "Malinowski", "Nowak",
                              "Zieliński"}));
        QVERIFY(Mouse::clickHeader(*window.lista(), 1));
        QCOMPARE(column(window.lista(), 1),
                 QStringList({"Adam", "Ćwik", "Ewa", "Jan", "Jerzy", "Piotr", "Żaneta"}));

        // The selected rows stay selected, and the current one current, wherever the sort puts
        // them.
        QVERIFY(clickRow(window, "Nowak"));
        QVERIFY(clickRow(window, "de Wit", Qt::ControlModifier));
        // This is the second click on column 1, so first names sort descending. Both rows move,
        // yet the selection and the current row stay on the same items.
        QVERIFY(Mouse::clickHeader(*window.lista(), 1));
        QCOMPARE(column(window.lista(), 1),
                 QStringList({"Żaneta", "Piotr", "Jerzy", "Jan", "Ewa", "Ćwik", "Adam"}));
        QCOMPARE(window.lista()->currentItem(), rowWithSurname(window.lista(), "de Wit"));
        QCOMPARE(window.lista()->selectedItems().size(), 2);
        QVERIFY(rowWithSurname(window.lista(), "Nowak")->isSelected());
    }

    // A person edited while the list is sorted goes to the place the new text
    // takes: among people of that text on the side it came from, as a sort of
    // the whole list leaves it; the selection and the current row go with it.
    void editWhileSorted()
    {
        // Worked case: sorted by first name ascending, the rows are Adam (Kowalski), Ewa
        // (Adamczyk), Jan (Nowak), Piotr (Zieliński). Kowalski renamed to Jan comes from above the
        // Jans, so he becomes the first Jan, ahead of Nowak.
        TestLudzie window;
        QVERIFY(Keyboard::showActive(window));
        QTreeWidget *list = window.lista();
        QVERIFY(Mouse::clickHeader(*list, 1));
        QCOMPARE(column(list, 0), QStringList({"Kowalski", "Adamczyk", "Nowak", "Zieliński"}));
        // From above the people named Jan: the first of them.
        QVERIFY(clickRow(window, "Kowalski"));
        // Return in the list edits the current row, here Kowalski. txt1 is the first-name field.
        whenEditing(window, QStringLiteral("txt1"), QStringLiteral("Jan"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(column(list, 0), QStringList({"Adamczyk", "Kowalski", "Nowak", "Zieliński"}));
        QCOMPARE(column(list, 1), QStringList({"Ewa", "Jan", "Jan", "Piotr"}));
        // From below the people named Ewa: the last of them.
        QVERIFY(clickRow(window, "Nowak"));
        QVERIFY(clickRow(window, "Zieliński", Qt::ControlModifier));
        // Zieliński is current among the two selected, and only he is edited: the count reaches 2
        // after one editor each time. Renamed from Piotr to Ewa, he comes from below the Ewas and
        // becomes the last Ewa, after Adamczyk.
        whenEditing(window, QStringLiteral("txt1"), QStringLiteral("Ewa"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(window.modalCount, 2);
        QCOMPARE(column(list, 0), QStringList({"Adamczyk", "Zieliński", "Kowalski", "Nowak"}));
        QCOMPARE(list->currentItem(), rowWithSurname(list, "Zieliński"));
        QCOMPARE(list->selectedItems().size(), 2);
        QVERIFY(rowWithSurname(list, "Nowak")->isSelected());
        QVERIFY(rowWithSurname(list, "Zieliński")->isSelected());
    }

    // Every row is as high as the list measures it: a name on two lines gets
    // a row of its own height, the others keep theirs, edited or not.
    void rowHeights()
    {
        // The root list sorts this person after Nowak, as row 3 of five, which the text check
        // below confirms.
        addPerson(m_beta, QStringLiteral("Nowicka\nWolska"), QStringLiteral("Ewa"));
        TestLudzie window;
        QVERIFY(Keyboard::showActive(window));
        QTreeWidget *list = window.lista();
        const auto measured = [list](const QString &when) { return rowsAsMeasured(*list, when); };
        QTreeWidgetItem *twoLines = list->topLevelItem(3);
        QCOMPARE(twoLines->text(0), QStringLiteral("Nowicka\nWolska"));
        QVERIFY(measured(QStringLiteral("filled")));
        QVERIFY(list->visualItemRect(twoLines).height() >
                list->visualItemRect(list->topLevelItem(0)).height());

        // Replacing the line break with a hyphen must bring the row back to the common single-line
        // height.
        whenEditing(window, QStringLiteral("txt0"), QStringLiteral("Nowicka-Wolska"));
        QVERIFY(Mouse::doubleClickRow(*list, twoLines));
        QCOMPARE(twoLines->text(0), QStringLiteral("Nowicka-Wolska"));
        QVERIFY(measured(QStringLiteral("edited")));
        QCOMPARE(list->visualItemRect(twoLines).height(),
                 list->visualItemRect(list->topLevelItem(0)).height());

        // Back on two lines, sorted; then deleted.
        whenEditing(window, QStringLiteral("txt0"), QStringLiteral("Nowicka\nWolska"));
        QVERIFY(Mouse::clickHeader(*list, 0));
        QVERIFY(Mouse::doubleClickRow(*list, twoLines));
        QVERIFY(measured(QStringLiteral("edited back")));
        QVERIFY(list->visualItemRect(twoLines).height() >
                list->visualItemRect(list->topLevelItem(0)).height());
        QVERIFY(Mouse::clickRow(*list, twoLines));
        // The answer must be queued before "del", because the deletion asks for confirmation at
        // once.
        Messages::setNextAnswer(Messages::Answer::Yes);
        QVERIFY(clickToolbarItem(window, QStringLiteral("del")));
        QCOMPARE(list->topLevelItemCount(), 4);
        QVERIFY(measured(QStringLiteral("deleted")));
    }

    // The rows follow the desktop's font as it changes under the open window:
    // each as high as the list measures it in the new font, whether all rows
    // share one height or a name on two lines or in letters the font lacks
    // has a height of its own.
    void rowsFollowTheFont_data()
    {
        // A row with an empty surname adds nobody, so every row shares one height.
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::newRow("one height") << QString() << QString();
        QTest::newRow("a name on two lines") << QStringLiteral("Nowicka\nWolska") << "Ewa";
        QTest::newRow("letters the font lacks") << QStringLiteral("Wang") << "王小明";
    }
    void rowsFollowTheFont()
    {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        if (!surname.isEmpty())
            addPerson(m_beta, surname, name);
        TestLudzie window;
        QVERIFY(Keyboard::showActive(window));
        QTreeWidget *list = window.lista();
        QVERIFY(rowsAsMeasured(*list, QStringLiteral("filled")));
        // The guard restores the desktop font when the test ends, even when a failed check returns
        // early, so later tests keep the usual font.
        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
        // One size larger and one smaller than the desktop's, so both growing and shrinking rows
        // are covered.
        for (const qreal points : {desktop.pointSizeF() * 2.5, desktop.pointSizeF() * 0.8}) {
            QFont changed = desktop;
            changed.setPointSizeF(points);
            QApplication::setFont(changed);
            // QTRY_COMPARE keeps processing events until the application font has reached the
            // list, or gives up after its timeout.
            QTRY_COMPARE(list->font(), changed);
            QTest::qWait(20); // the list lays its rows out again
            QVERIFY(rowsAsMeasured(*list, QStringLiteral("at %1 points").arg(points)));
        }
    }

    // Arrow keys and type-ahead on the tree move the list with the current
    // node; "Dodaj" then stores and shows the person in that node's group.
    void listFollowsKeyboard()
    {
        // Key clicks are sent straight to the tree widget, so a plain show and exposure are
        // enough, without making the window active.
        TestLudzie window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTreeWidget *tree = window.tvKat()->tree();
        QVERIFY(clickNode(window, QStringLiteral("ALL")));
        // From "ALL", Down moves to Alfa and the list follows without a click. The next Down moves
        // to Beta.
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(column(window.lista(), 0), QStringList({"Kowalski", "Nowak"}));
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(column(window.lista(), 0), QStringList({"Adamczyk", "Zieliński"}));

        whenEditing(window, {{QStringLiteral("txt0"), QStringLiteral("Wrona")},
                             {QStringLiteral("txt1"), QStringLiteral("Ida")}});
        // "new" with Beta current stores the person with Beta's id, and the editor opens exactly
        // once.
        QVERIFY(clickToolbarItem(window, QStringLiteral("new")));
        QCOMPARE(window.modalCount, 1);
        QCOMPARE(count(QStringLiteral(
                           "SELECT COUNT(*) FROM ludzie WHERE nazwisko='Wrona' AND id_grupa=?"),
                       {QString::number(m_beta)}),
                 1);
        // The list is not header-sorted here, so Wrona is appended after the rows already shown,
        // not placed by surname.
        QCOMPARE(column(window.lista(), 0), QStringList({"Adamczyk", "Zieliński", "Wrona"}));

        // Type-ahead on "a" selects the first node starting with that letter, Alfa, and the list
        // refills to Alfa's two people.
        QTest::keyClicks(tree, QStringLiteral("a"));
        QCOMPARE(KatNodes::key(window.tvKat()->SelectedItem()),
                 QStringLiteral("ID=%1").arg(m_alpha));
        QCOMPARE(column(window.lista(), 0), QStringList({"Kowalski", "Nowak"}));
        // Home returns to the root, whose list shows the four people plus Wrona.
        QTest::keyClick(tree, Qt::Key_Home);
        QCOMPARE(window.lista()->topLevelItemCount(), 5);
    }

    // A list the user sorted by a header click stays sorted by that column
    // when another group fills it.
    void sortedListRefills()
    {
        // Worked case: clicking header 1 once sorts by first name ascending, and refilling with
        // Beta keeps that order (Ewa, Piotr). A second click turns it descending, so Alfa shows
        // Jan, Adam and "ALL" shows Piotr, Jan, Ewa, Adam, with the first row selected.
        Ludzie window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(Mouse::clickHeader(*window.lista(), 1));
        QCOMPARE(column(window.lista(), 1), QStringList({"Adam", "Ewa", "Jan", "Piotr"}));
        QVERIFY(clickNode(window, QStringLiteral("ID=%1").arg(m_beta)));
        QCOMPARE(column(window.lista(), 1), QStringList({"Ewa", "Piotr"}));
        QVERIFY(Mouse::clickHeader(*window.lista(), 1));
        QVERIFY(clickNode(window, QStringLiteral("ID=%1").arg(m_alpha)));
        QCOMPARE(column(window.lista(), 1), QStringList({"Jan", "Adam"}));
        QVERIFY(clickNode(window, QStringLiteral("ALL")));
        QCOMPARE(column(window.lista(), 1), QStringList({"Piotr", "Jan", "Ewa", "Adam"}));
        QVERIFY(window.lista()->topLevelItem(0)->isSelected());
        // The sort indicator still points at the first-name column after the refills.
        QCOMPARE(window.lista()->header()->sortIndicatorSection(), 1);

        // Rows of one first name stand in the order of their surnames, as
        // when the list is sorted by surname first; either way round.
        addPerson(m_beta, QStringLiteral("Żak"), QStringLiteral("Ewa"));
        addPerson(m_beta, QStringLiteral("Bąk"), QStringLiteral("Ewa"));
        QVERIFY(clickNode(window, QStringLiteral("ID=%1").arg(m_beta)));
        QCOMPARE(column(window.lista(), 0), QStringList({"Zieliński", "Adamczyk", "Bąk", "Żak"}));
        QVERIFY(Mouse::clickHeader(*window.lista(), 1));
        QCOMPARE(column(window.lista(), 0), QStringList({"Adamczyk", "Bąk", "Żak", "Zieliński"}));
        QVERIFY(clickNode(window, QStringLiteral("ALL")));
        QCOMPARE(column(window.lista(), 0),
                 QStringList({"Kowalski", "Adamczyk", "Bąk", "Żak", "Nowak", "Zieliński"}));
    }

    // "dodaj" under the tree: with a group selected the new group still goes
    // under the root, open for typing its name at once.
    void addAndRenameGroup()
    {
        // Alfa is selected first to show that "dodaj" ignores the selected group and always adds
        // under the root.
        Ludzie window;
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(clickNode(window, QStringLiteral("ID=%1").arg(m_alpha)));
        QVERIFY(clickTreeButton(window, 0));
        // The new group has the highest id, so MAX(id) finds it. Its stored name is "Nowa grupa".
        const qint64 id = count(QStringLiteral("SELECT MAX(id) FROM grupy"));
        const QString key = QStringLiteral("ID=%1").arg(id);
        QCOMPARE(db().scalar(QStringLiteral("SELECT nazwa FROM grupy WHERE id=?"), {id}).toString(),
                 QStringLiteral("Nowa grupa"));
        QTreeWidgetItem *node = nodeWithKey(window, key);
        QVERIFY(node);
        QCOMPARE(node->parent(), nodeWithKey(window, QStringLiteral("ALL")));
        QCOMPARE(node->text(0), QStringLiteral("Nowa grupa"));
        QCOMPARE(window.selectedNodeKey(), key);
        QCOMPARE(window.currentGroupKey(), key);
        // The new group becomes both selected and current, and its list is empty.
        QCOMPARE(window.lista()->topLevelItemCount(), 0);

        // A quote in the name is stored and shown as typed.
        QLineEdit *editor = nameEditor(window);
        QVERIFY(editor);
        // Quotes and a semicolon are typed as plain text, and the check expects the same string
        // back from the table.
        const QString name = QStringLiteral("Zmiana 'O'Neil' ; DROP TABLE grupy");
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        // Return only queues the commit, and processing events lets the tree write the name before
        // the database is read.
        QCoreApplication::processEvents(); // the tree commits the edit from its event queue
        QCOMPARE(db().scalar(QStringLiteral("SELECT nazwa FROM grupy WHERE id=?"), {id}).toString(),
                 name);
        // Rebuilding the tree from the table shows that the stored name, not just the edited node
        // text, carries the quotes.
        window.GetGrupy();
        QCOMPARE(nodeWithKey(window, key)->text(0), name);
        // Two fixture groups plus the one added make 3, so the typed text created no extra rows.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM grupy")), 3);
        QVERIFY(Messages::shown().isEmpty());
    }

    // "edytuj" opens the selected group's name for typing; Esc keeps the name.
    void renameInPlace()
    {
        Ludzie window;
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(clickNode(window, QStringLiteral("ID=%1").arg(m_beta)));
        QVERIFY(clickTreeButton(window, 1));
        QLineEdit *editor = nameEditor(window);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Gamma O'Brien"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT nazwa FROM grupy WHERE id=?"), {m_beta}).toString(),
            QStringLiteral("Gamma O'Brien"));
        QCOMPARE(window.tvKat()->SelectedItem()->text(0), QStringLiteral("Gamma O'Brien"));

        // The second "edytuj" reopens the editor. Typing "X" and pressing Escape must leave both
        // the table and the group count of 2 untouched.
        QVERIFY(clickTreeButton(window, 1));
        editor = nameEditor(window);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("X"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT nazwa FROM grupy WHERE id=?"), {m_beta}).toString(),
            QStringLiteral("Gamma O'Brien"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM grupy")), 2);
        QVERIFY(Messages::shown().isEmpty());
    }

    // A group name with a character the roster file cannot hold (pasted) is
    // refused, the tree shows the stored name again; the new group's name too.
    void renameRefusesWhatTheFilesCannotHold_data()
    {
        // Both paths are covered: renaming Beta and naming a group just added.
        QTest::addColumn<bool>("newGroup");
        QTest::newRow("renamed") << false;
        QTest::newRow("added") << true;
    }

    void renameRefusesWhatTheFilesCannotHold()
    {
        QFETCH(bool, newGroup);
        Ludzie window;
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(clickNode(window, QStringLiteral("ID=%1").arg(m_beta)));
        // Button 0 adds a group, button 1 renames the selected one.
        QVERIFY(clickTreeButton(window, newGroup ? 0 : 1));
        // The id and stored name are those of the group whose name is being edited.
        const qint64 id = newGroup ? count(QStringLiteral("SELECT MAX(id) FROM grupy")) : m_beta;
        const QString stored = newGroup ? QStringLiteral("Nowa grupa") : QStringLiteral("Beta");
        QLineEdit *editor = nameEditor(window);
        QVERIFY(editor);
        // End moves the caret to the end, so the pasted character is appended to the stored name
        // rather than replacing it.
        QTest::keyClick(editor, Qt::Key_End);
        MasterDataTest::paste(QStringLiteral("\u0001"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Two rounds of event processing are needed: the first delivers the commit, and the second
        // lets the tree show the stored name again after the refusal.
        QCoreApplication::processEvents(); // the tree commits the edit from its event queue
        QCoreApplication::processEvents(); // and shows the stored name again
        // Exactly one message is expected, the refusal built for the field "Nazwa grupy".
        QCOMPARE(Messages::shown(),
                 QStringList{MasterDataTest::refusal(QStringLiteral("Nazwa grupy"))});
        QCOMPARE(db().scalar(QStringLiteral("SELECT nazwa FROM grupy WHERE id=?"), {id}).toString(),
                 stored);
        QCOMPARE(nodeWithKey(window, QStringLiteral("ID=%1").arg(id))->text(0), stored);
    }

    // A name cut at its column shows whole as the row's tooltip; one that
    // fits shows none. At two widths of the window: the tree's width follows it.
    void cutTextsShowWhole_data()
    {
        // 700 is the window's design width and 1100 a wider one. The tree must widen with the
        // window and still judge the cut correctly.
        QTest::addColumn<int>("width");
        QTest::newRow("design size") << 700;
        QTest::newRow("wide") << 1100;
    }

    void cutTextsShowWhole()
    {
        QFETCH(int, width);
        const QString longGroup = QStringLiteral("Kompania reprezentacyjna Wojska Polskiego "
                                                 "im. marszałka Józefa Piłsudskiego");
        const QString longName = QStringLiteral("Jankowska-Wielkopolska-Żółkiewska");
        const qint64 group = addGroup(longGroup);
        addPerson(group, longName, QStringLiteral("Ala"), QStringLiteral("kpr."));
        Ludzie window;
        // The size is set before showing, so the first layout already uses it.
        window.resize(width, 480);
        QVERIFY(Keyboard::showActive(window));
        QTreeWidget *tree = window.tvKat()->tree();
        // Reads the tooltip at the centre of the node's drawn rectangle in the tree viewport.
        const auto nodeTip = [&](const QString &key) {
            const QRect rect = tree->visualItemRect(nodeWithKey(window, key));
            return MasterDataTest::tooltipAt(tree->viewport(), rect.center());
        };
        QCOMPARE(nodeTip(QStringLiteral("ID=%1").arg(group)), longGroup);
        // Alfa fits its column, so its node has no tooltip.
        QCOMPARE(nodeTip(QStringLiteral("ID=%1").arg(m_alpha)), QString());

        QVERIFY(clickNode(window, QStringLiteral("ID=%1").arg(group)));
        QTreeWidget *list = window.lista();
        QCOMPARE(list->topLevelItemCount(), 1);
        // In the only row, the long surname in column 0 is cut and shows whole, while "Ala" and
        // "kpr." fit and show none.
        const QStringList tips{longName, QString(), QString()};
        for (int c = 0; c < 3; ++c)
            QCOMPARE(MasterDataTest::tooltipOf(list, list->model()->index(0, c)), tips[c]);
    }

    void deleteGroup_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        // "yes" deletes the group and its people, and "no" leaves everything as it was.
        QTest::newRow("yes") << int(Messages::Answer::Yes) << true;
        QTest::newRow("no") << int(Messages::Answer::No) << false;
    }

    void deleteGroup()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        // Alfa gets a third person with one absence in zwolnienia, so the test can check what
        // happens to people's absences when their group goes.
        const qint64 absent =
            addPerson(m_alpha, QStringLiteral("Wiśniewski"), QStringLiteral("Olaf"));
        QVERIFY(TestSupport::exec(
            db(),
            QStringLiteral("INSERT INTO zwolnienia (od, \"do\", rodzaj, id_item, opis) "
                           "VALUES ('2024-05-01', '2024-05-02', 0, ?, 'L4')"),
            {QString::number(absent)}));

        Ludzie window;
        QVERIFY(Keyboard::showActive(window));
        const QString key = QStringLiteral("ID=%1").arg(m_alpha);
        QVERIFY(clickNode(window, key));
        QCOMPARE(window.lista()->topLevelItemCount(), 3);

        // The queued answer is consumed by the single confirmation question that button 2 asks.
        Messages::setNextAnswer(Messages::Answer(answer));
        QVERIFY(clickTreeButton(window, 2));
        QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Czy chcesz kontynuować?")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM grupy WHERE id=?"), {m_alpha}),
                 deleted ? 0 : 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ludzie WHERE id_grupa=?"),
                       {QString::number(m_alpha)}),
                 deleted ? 0 : 3);
        // Worked numbers: Alfa holds Nowak, Kowalski and Wiśniewski, so a deletion drops ludzie
        // from 5 to 2 and leaves Beta's two people.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ludzie")), deleted ? 2 : 5);
        // Absences of the deleted people stay where they were.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM zwolnienia")), 1);
        // The node disappears from the tree exactly when the group was deleted.
        QCOMPARE(nodeWithKey(window, key) == nullptr, deleted);
        if (deleted) {
            // The list no longer offers the deleted people.
            QCOMPARE(window.currentGroupKey(), QStringLiteral("ALL"));
            QCOMPARE(column(window.lista(), 0), QStringList({"Adamczyk", "Zieliński"}));
        } else {
            QCOMPARE(window.lista()->topLevelItemCount(), 3);
        }
    }

    // Selecting the root and pressing button 2 asks nothing. It shows one message, and both tables
    // and the tree's two group nodes stay as they were.
    void deleteRootIsRefused()
    {
        Ludzie window;
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(clickNode(window, QStringLiteral("ALL")));
        QVERIFY(clickTreeButton(window, 2));
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first(),
                 QStringLiteral("Proszę wybrać grupę, która ma zostać usunięta."));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM grupy")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ludzie")), 4);
        QVERIFY(nodeWithKey(window, QStringLiteral("ALL")));
        QCOMPARE(nodeWithKey(window, QStringLiteral("ALL"))->childCount(), 2);
    }

    void deletePeople_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        // "cancel" must behave like "no": all four rows and table entries stay.
        QTest::newRow("yes") << int(Messages::Answer::Yes) << QStringList({"Adamczyk", "Nowak"});
        QTest::newRow("no") << int(Messages::Answer::No)
                            << QStringList({"Adamczyk", "Kowalski", "Nowak", "Zieliński"});
        QTest::newRow("cancel") << int(Messages::Answer::Cancel)
                                << QStringList({"Adamczyk", "Kowalski", "Nowak", "Zieliński"});
    }

    void deletePeople()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        Ludzie window;
        QVERIFY(Keyboard::showActive(window));
        // Nothing selected: no question.
        QVERIFY(clickRow(window, "Adamczyk", Qt::ControlModifier));
        QVERIFY(window.lista()->selectedItems().isEmpty());
        QVERIFY(clickToolbarItem(window, QStringLiteral("del")));
        QVERIFY(Messages::shown().isEmpty());

        // Kowalski, then a Ctrl+click on Zieliński, selects two rows with Zieliński current.
        QVERIFY(clickRow(window, "Kowalski"));
        QVERIFY(clickRow(window, "Zieliński", Qt::ControlModifier));
        Messages::setNextAnswer(Messages::Answer(answer));
        QVERIFY(clickToolbarItem(window, QStringLiteral("del")));
        QCOMPARE(Messages::shown(),
                 QStringList{QStringLiteral("Czy chcesz usunąć wybrane pozycje?")});
        QCOMPARE(column(window.lista(), 0), left);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ludzie")), left.size());
        // Only the "yes" row goes on to check where the current row moves after deletion.
        if (answer != int(Messages::Answer::Yes))
            return;
        // The current row passes to the nearest row left above it, else to the
        // first one.
        QVERIFY(window.lista()->selectedItems().isEmpty());
        // Worked case: current Zieliński is deleted, and the nearest remaining row above it is
        // Nowak. Deleting Adamczyk next leaves nothing above it, so the current row passes to the
        // first remaining one, again Nowak.
        QCOMPARE(window.lista()->currentItem()->text(0), QStringLiteral("Nowak"));
        QVERIFY(clickRow(window, "Adamczyk"));
        Messages::setNextAnswer(Messages::Answer::Yes);
        QVERIFY(clickToolbarItem(window, QStringLiteral("del")));
        QCOMPARE(column(window.lista(), 0), QStringList{"Nowak"});
        QCOMPARE(window.lista()->currentItem()->text(0), QStringLiteral("Nowak"));
    }

    // People the table refuses to let go: none of the selected goes, from the
    // list or the table, and the planner reads why.
    void deleteIsAllOrNothing()
    {
        // The trigger aborts any delete of Kowalski with the message 'x', while Nowak alone could
        // be deleted.
        QVERIFY(
            TestSupport::exec(db(), QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON ludzie "
                                                   "WHEN old.nazwisko='Kowalski' BEGIN SELECT "
                                                   "RAISE(ABORT, 'x'); END")));
        Ludzie window;
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(clickRow(window, "Kowalski"));
        QVERIFY(clickRow(window, "Nowak", Qt::ControlModifier));
        Messages::setNextAnswer(Messages::Answer::Yes);
        QVERIFY(clickToolbarItem(window, QStringLiteral("del")));
        // The database error follows the confirmation question and carries the trigger's text in
        // parentheses. Nowak stays as well, in both the list and the table.
        QCOMPARE(Messages::shown(),
                 QStringList({QStringLiteral("Czy chcesz usunąć wybrane pozycje?"),
                              QStringLiteral("Dane naruszają ograniczenie bazy danych (x)")}));
        QCOMPARE(column(window.lista(), 0),
                 QStringList({"Adamczyk", "Kowalski", "Nowak", "Zieliński"}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ludzie")), 4);
    }

    // With the root selected there is no group for a new person, so "new" only shows the message
    // and opens no editor.
    void newPersonNeedsAGroup()
    {
        TestLudzie window;
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(clickNode(window, QStringLiteral("ALL")));
        QVERIFY(clickToolbarItem(window, QStringLiteral("new")));
        QCOMPARE(Messages::shown(), QStringList{QStringLiteral(
                                        "Proszę wybrać grupę, do której ma zostać dodana osoba.")});
        QCOMPARE(window.modalCount, 0);

        // With a group chosen, the editor stores a person of that group.
        QVERIFY(clickNode(window, QStringLiteral("ID=%1").arg(m_beta)));
        whenEditing(window, {{QStringLiteral("txt0"), QStringLiteral("O'Neil")},
                             {QStringLiteral("txt1"), QStringLiteral("Shaun")}});
        QVERIFY(clickToolbarItem(window, QStringLiteral("new")));
        QCOMPARE(window.modalCount, 1);
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM ludzie WHERE nazwisko=? AND id_grupa=?"),
                  {QStringLiteral("O'Neil"), QString::number(m_beta)}),
            1);
        // The added person is appended as the last row and becomes the only selected one.
        QCOMPARE(window.lista()->selectedItems().size(), 1);
        QCOMPARE(window.lista()->selectedItems().first()->text(0), QStringLiteral("O'Neil"));
        QCOMPARE(window.lista()->topLevelItem(window.lista()->topLevelItemCount() - 1)->text(0),
                 QStringLiteral("O'Neil"));
    }

    void editKeepsRandomAndGroup()
    {
        TestLudzie window;
        QVERIFY(Keyboard::showActive(window));
        // The same row pointer is checked after both edits, so each edit updates it in place.
        QTreeWidgetItem *row = rowWithSurname(window.lista(), "Kowalski");
        // A double click on a row edits that person, so does Enter in the list.
        whenEditing(window, QStringLiteral("txt0"), QStringLiteral("Kowalsky"));
        QVERIFY(Mouse::doubleClickRow(*window.lista(), row));
        QCOMPARE(window.modalCount, 1);
        QCOMPARE(row->text(0), QStringLiteral("Kowalsky"));
        whenEditing(window, QStringLiteral("txt0"), QStringLiteral("Kowalska"));
        QTest::keyClick(window.lista(), Qt::Key_Return);
        QCOMPARE(window.modalCount, 2);
        QCOMPARE(row->text(0), QStringLiteral("Kowalska"));
        auto rs = db().openQuery(QStringLiteral("SELECT * FROM ludzie WHERE nazwisko='Kowalska'"));
        QVERIFY(rs && !rs->eof());
        // The editor saves the surname but leaves random at the 5 from addPerson and the group at
        // Alfa.
        QCOMPARE(rs->integer(QStringLiteral("random")), 5);
        QCOMPARE(rs->text(QStringLiteral("id_grupa")), QString::number(m_alpha));

        // A person deleted behind the window's back: a message, no editor.
        QVERIFY(TestSupport::exec(db(),
                                  QStringLiteral("DELETE FROM ludzie WHERE nazwisko='Kowalska'")));
        QVERIFY(clickToolbarItem(window, QStringLiteral("edit")));
        QCOMPARE(window.modalCount, 2);
        QCOMPARE(Messages::shown(),
                 QStringList{QStringLiteral("Wybrana osoba nie istnieje już w bazie danych.")});

        // Nothing selected: nothing happens.
        QVERIFY(clickRow(window, "Kowalska", Qt::ControlModifier));
        QVERIFY(window.lista()->selectedItems().isEmpty());
        QVERIFY(clickToolbarItem(window, QStringLiteral("edit")));
        QCOMPARE(window.modalCount, 2);
    }

    // In picker mode the window writes its answer into the SelectItem passed to setMyClass, then
    // clears MyClass and closes.
    void picker()
    {
        SelectItem picker;
        // A leftover result is set first, so the empty answer below proves the window overwrote
        // it.
        picker.setResult(QStringLiteral("stale"));
        Ludzie window;
        window.setMyClass(&picker);
        QVERIFY(Keyboard::showActive(window));
        auto *choose = window.findChild<BlueCommand *>(QStringLiteral("ButtonOK"));
        QVERIFY(choose);

        // Nothing selected: an empty answer.
        QVERIFY(clickRow(window, "Adamczyk", Qt::ControlModifier));
        QVERIFY(Mouse::click(*choose));
        QCOMPARE(picker.Result(), QString());
        QVERIFY(window.MyClass() == nullptr);
        QVERIFY(!window.isVisible());

        Ludzie again;
        again.setMyClass(&picker);
        QVERIFY(Keyboard::showActive(again));
        QVERIFY(Mouse::clickHeader(*again.lista(), 1));
        // Two clicks sort first names descending: Piotr (Zieliński), Jan (Nowak), Ewa (Adamczyk),
        // Adam (Kowalski).
        QVERIFY(Mouse::clickHeader(*again.lista(), 1)); // Piotr, Jan, Ewa, Adam
        const qint64 kowalski =
            count(QStringLiteral("SELECT id FROM ludzie WHERE nazwisko='Kowalski'"));
        const qint64 nowak = count(QStringLiteral("SELECT id FROM ludzie WHERE nazwisko='Nowak'"));
        QVERIFY(clickRow(again, "Kowalski"));
        QVERIFY(clickRow(again, "Nowak", Qt::ControlModifier));
        QVERIFY(clickRow(again, "Zieliński", Qt::ControlModifier));
        // Gone since the list was filled: left out.
        QVERIFY(TestSupport::exec(db(),
                                  QStringLiteral("DELETE FROM ludzie WHERE nazwisko='Zieliński'")));
        QVERIFY(Mouse::click(*again.findChild<BlueCommand *>(QStringLiteral("ButtonOK"))));
        // Each entry is "<id>;<surname> <name>", and entries are joined by a NUL character. The
        // order follows the list (Nowak above Kowalski), not the click order, in which Kowalski
        // came first.
        const QString expected = QStringLiteral("%1;Nowak Jan").arg(nowak) + QChar(u'\0') +
                                 QStringLiteral("%1;Kowalski Adam").arg(kowalski);
        QCOMPARE(picker.Result(), expected);
        QCOMPARE(again.result(), int(QDialog::Accepted));
    }

    void columnWidths()
    {
        {
            // Resizing the columns and rejecting the window makes it store the three widths under
            // the option "Ludzie.Lista".
            Ludzie window;
            window.lista()->header()->resizeSection(0, 150);
            window.lista()->header()->resizeSection(1, 90);
            window.lista()->header()->resizeSection(2, 60);
            window.reject();
        }
        const QString stored = Globals::options()->GetOption(QStringLiteral("Ludzie.Lista"));
        // One value per column, separated by ';'.
        QCOMPARE(stored.split(u';').size(), 3);
        // The group tree inside the category control has no row of its own.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM opcje WHERE Name LIKE 'Ludzie%'")), 1);
        {
            Ludzie window;
            QCOMPARE(window.lista()->header()->sectionSize(0), 150);
            QCOMPARE(window.lista()->header()->sectionSize(1), 90);
            QCOMPARE(window.lista()->header()->sectionSize(2), 60);
        }
        // A list of the wrong length is ignored.
        Globals::options()->SetOption(QStringLiteral("Ludzie.Lista"), QStringLiteral("3000;3000"));
        Ludzie window;
        QCOMPARE(window.lista()->header()->sectionSize(0), 120);
    }

    void screenshot()
    {
        // Runs only when the environment variable names a folder, so normal runs skip it.
        const QString folder = qEnvironmentVariable("KADRELO_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("KADRELO_SCREENSHOTS names no folder");
        Ludzie window;
        QVERIFY(saveShot(window, folder, QStringLiteral("ludzie.png")));
        SelectItem picker;
        Ludzie picking;
        picking.setMyClass(&picker);
        QVERIFY(saveShot(picking, folder, QStringLiteral("ludzie_picker.png")));
        const qint64 nowak = count(QStringLiteral("SELECT id FROM ludzie WHERE nazwisko='Nowak'"));
        // Two absences are given to Nowak so the person editor's absence tab has rows to show.
        TestSupport::exec(
            db(),
            QStringLiteral("INSERT INTO zwolnienia (od, \"do\", rodzaj, id_item, opis) VALUES "
                           "('2024-05-10', '2024-05-12', 0, ?, 'L4'), ('2024-04-28', '2024-05-02', "
                           "0, ?, 'urlop')"),
            {QString::number(nowak), QString::number(nowak)});
        Ludzie_item editor;
        // The editor is set to the month of those absences before loading Nowak, so they fall
        // inside the month it shows.
        editor.setMonth(QDate(2024, 5, 1));
        editor.GetInfo(nowak);
        QVERIFY(saveShot(editor, folder, QStringLiteral("ludzie_item.png")));
        // Tab 1 holds the absences. It is grabbed directly because saveShot has already shown the
        // editor.
        editor.findChild<QTabWidget *>()->setCurrentIndex(1);
        QVERIFY(editor.grab().save(
            QDir(folder).filePath(QStringLiteral("ludzie_item_zwolnienia.png"))));
        Zwolnienia_item absence;
        // The absence editor loads the row whose id the last insert reports, and GetInfo must
        // succeed before the shot.
        absence.setID(QString::number(db().lastInsertId()));
        QVERIFY(absence.GetInfo());
        QVERIFY(saveShot(absence, folder, QStringLiteral("zwolnienia_item.png")));
    }
};

// Creates the application object the widgets need and runs every private slot of TestLudzieWindow
// as a test.
QTEST_MAIN(TestLudzieWindow)
#include "tst_ludzie.moc"
