/*
 * Drives the balance window, Bilans, against a shared test database and parsed rosters, checking
 * its tree in all four modes, the folder and person pictures as nodes open and close, the search
 * among node texts, the RTF bytes and file export, and the hook that stores the counts.
 * initTestCase fills the tables with fixed ids and parses two rosters once; each test then builds
 * its own window over one of them. The dump, nodeAt and pathOf helpers turn the model into
 * indented text and dotted row paths, so expectations read like the expanded tree. init empties
 * the shown-message list and the file-dialog state so queued answers and notes of one test never
 * reach the next.
 */
#include "controls/BlueCommand.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/Module1Ui.h"
#include "mainwindow/Bilans.h"
#include "mainwindow/RtfExport.h"
#include "platform/db/Database.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Menus.h"
#include "tests/support/Mouse.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// The window with the shell answered in place.
class TestBilansWindow : public Bilans
{
public:
    using Bilans::Bilans;
    // Every path the window handed to the shell, in call order; exportFile expects exactly one
    // after a successful export and none after a cancelled dialog or a failed write.
    QStringList shellPaths;

protected:
    // Records the path instead of starting a desktop program, so tests can check what would have
    // been opened without anything launching.
    void openWithShell(const QString &path) override { shellPaths << path; }
};

// May 2024, a few days: group Beta is met before Alfa, person 99 no longer
// exists, Ślusarz stands twice in one cell, Bąk serves nothing.
const QString Roster = QStringLiteral(
    "<?xml version='1.0' encoding='windows-1250'?><Baza Date=\"2024-05-01\"><Services/>"
    "<Dzien Id=\"1\"><Sluzba Id=\"3\" Name=\"Dyżur\" Position=\"1.1\">"
    "<Osoba Id=\"9\"><Nazwisko>x</Nazwisko></Osoba><Osoba Id=\"7\"><Nazwisko>x</Nazwisko></Osoba>"
    "</Sluzba><Sluzba Id=\"6\" Name=\"Patrol\" Position=\"2.1\">"
    "<Osoba Id=\"8\"><Nazwisko>x</Nazwisko></Osoba></Sluzba></Dzien>"
    "<Dzien Id=\"5\"><Sluzba Id=\"3\" Name=\"Dyżur\" Position=\"1.5\">"
    "<Osoba Id=\"7\"><Nazwisko>x</Nazwisko></Osoba><Osoba Id=\"99\"><Nazwisko>x</Nazwisko></Osoba>"
    "</Sluzba><Sluzba Id=\"6\" Name=\"Patrol\" Position=\"2.5\">"
    "<Osoba Id=\"9\"><Nazwisko>x</Nazwisko></Osoba><Osoba Id=\"9\"><Nazwisko>x</Nazwisko></Osoba>"
    "</Sluzba></Dzien>"
    "<Dzien Id=\"12\"><Sluzba Id=\"3\" Name=\"Dyżur\" Position=\"1.12\"/>"
    "<Sluzba Id=\"6\" Name=\"Patrol\" Position=\"2.12\">"
    "<Osoba Id=\"8\"><Nazwisko>x</Nazwisko></Osoba></Sluzba></Dzien>"
    "<Exclusions/></Baza>");

// One person whose names hold RTF's special characters, Polish letters and a
// letter windows-1250 lacks.
const QString SmallRoster = QStringLiteral(
    "<?xml version='1.0' encoding='windows-1250'?><Baza Date=\"2024-06-01\"><Services/>"
    "<Dzien Id=\"2\"><Sluzba Id=\"13\" Name=\"Nocna\" Position=\"1.2\">"
    "<Osoba Id=\"12\"><Nazwisko>x</Nazwisko></Osoba></Sluzba></Dzien></Baza>");

// Byte-for-byte output expected for SmallRoster, compared in rtfBytes, exportFile and
// exportNotedWhenNoProgramOpensIt: a header, the group title at font size 40, the person line
// indented at size 24, the duty line indented further, then two empty paragraphs closing the two
// levels. The escaped braces and backslash come from the group, first name and duty name stored in
// initTestCase.
const QByteArray SmallRtf =
    QByteArray("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045\\deflangfe1045\\deftab708"
               "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset238 Trebuchet MS;}}\r\n"
               "{\\*\\generator Dorvat Kadrelo;}\\viewkind4\\uc1\\pard"
               "\\f0\\fs40\\b Zesp\xF3\xB3 \\{A\\}\\par\r\n"
               "\\fs24\\b      \xA3o\x9C \xAF"
               "aneta\\\\ - 1\\par\\b0 \r\n"
               "          dzie\xF1 2, Nocna\\} \\u1046? - od 22:00 przez 8 h\\par\r\n"
               "\\par\r\n"
               "\\par\r\n"
               "}");

// Each node as its text, its key in brackets, indented two spaces a level.
void dump(const QAbstractItemModel *model, const QModelIndex &parent, int level, QStringList *out)
{
    // Depth-first in model order, reading column 0 only, so the list matches the tree fully
    // expanded.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex node = model->index(row, 0, parent);
        // The UserRole key, such as "G5" for a group or "D1.P8" for a person under a day, is
        // appended in brackets only when non-empty.
        const QString key = node.data(Qt::UserRole).toString();
        *out << QString(2 * level, u' ') + node.data().toString() +
                    (key.isEmpty() ? QString() : QStringLiteral(" [") + key + u']');
        // Children follow their parent before its next sibling, giving pre-order.
        dump(model, node, level + 1, out);
    }
}

// Dumps the whole tree starting from the invisible root, at level zero.
QStringList dump(const QTreeView *tree)
{
    QStringList out;
    dump(tree->model(), {}, 0, &out);
    return out;
}

// "1.0.2": top node 1, its child 0, that one's child 2.
QModelIndex nodeAt(const QTreeView *tree, const QString &path)
{
    // An empty path stands for the invalid root index, which the search rows use for "nothing
    // selected".
    if (path.isEmpty())
        return {};
    QModelIndex node;
    // Each part is a row under the node reached so far; "1.1" is top row 1, then its child at row
    // 1.
    for (const QString &part : path.split(u'.'))
        node = tree->model()->index(part.toInt(), 0, node);
    return node;
}

// Inverse of nodeAt: climbs parents, prepending each row, so an invalid index yields the empty
// string.
QString pathOf(QModelIndex node)
{
    QStringList parts;
    for (; node.isValid(); node = node.parent())
        parts.prepend(QString::number(node.row()));
    return parts.join(u'.');
}

// Renders the decoration icon at 16 by 16 so pictures can be compared as images rather than as
// icon objects.
QImage picture(const QModelIndex &node)
{
    return node.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
}

// The mode chosen in the drop-down list with the mouse, through another
// mode, so that a rebuild of the same mode is covered too.
bool selectMode(Bilans &window, int mode)
{
    // The mouse can only pick from a shown combo box, so the window is shown and activated first
    // when hidden.
    if (!window.isVisible() && !Keyboard::showActive(window))
        return false;
    QComboBox &modes = *window.Combo1();
    // Passes through another entry first: mode 0 goes via 1, every other mode via 0. selectMode(w,
    // 2) thus chooses entry 0 then 2, and choosing the mode already current still triggers a
    // change and a rebuild.
    return Mouse::chooseEntry(modes, modes.itemText(mode == 0 ? 1 : 0)) &&
           Mouse::chooseEntry(modes, modes.itemText(mode));
}

} // namespace

// The balance report: the four trees and their totals from a roster and the
// tables, the search among node texts, the RTF export and storing the counts.
class TestBilans : public QObject
{
    Q_OBJECT

    TestSupport::TestDatabase m_db;
    // The full May roster, parsed once in initTestCase and only read by the tests.
    Xml::Document m_roster;
    // The one-person roster whose export must equal SmallRtf.
    Xml::Document m_smallRoster;

private Q_SLOTS:
    void initTestCase()
    {
        // Later steps need a working database; the error text explains a failed setup.
        QVERIFY2(m_db.isValid(), qPrintable(m_db.errorString()));
        // The window code reads the database through Globals; cleanupTestCase closes it there.
        Globals::setDatabase(m_db.take());
        Db::Database &db = *Globals::database();
        // Fixed ids keep keys such as [G4] and [G5] in the expectations stable; group 11's name
        // carries RTF braces.
        QVERIFY(db.execute(QStringLiteral(
            "INSERT INTO grupy (id, nazwa) VALUES (4, 'Alfa'), (5, 'Beta'), (11, 'Zespół {A}')")));
        // Person 10 serves nothing and so never appears in a tree; person 12's first name ends in
        // a backslash the RTF must escape and is passed as a bound value.
        QVERIFY(
            db.execute(QStringLiteral("INSERT INTO ludzie (id, id_grupa, nazwisko, imie) VALUES "
                                      "(7, '4', 'Żak', 'Ewa'), (8, '4', 'Adamczyk', 'Jan'), "
                                      "(9, '5', 'Ślusarz', 'Olaf'), (10, '5', 'Bąk', 'Anna'), "
                                      "(12, '11', 'Łoś', ?)"),
                       {QStringLiteral("Żaneta\\")}));
        // Start times and lengths feed the "od 08:00 przez 24 h" texts; duty 13's bound name holds
        // a brace and a letter the windows-1250 code page lacks.
        QVERIFY(db.execute(
            QStringLiteral(
                "INSERT INTO sluzby (id, nazwa, od, okres) VALUES (3, 'Dyżur', '08:00', 24), "
                "(6, 'Patrol', '20:00', 12), (13, ?, '22:00', 8)"),
            {QStringLiteral("Nocna} Ж")}));
        // Both rosters must parse, or every test using them would fail for an unrelated reason.
        QVERIFY(m_roster.loadXml(Roster));
        QVERIFY(m_smallRoster.loadXml(SmallRoster));
    }
    void cleanupTestCase() { Globals::closeDatabase(); }
    // Runs before every test function and every data row.
    void init()
    {
        Messages::clearShown();
        Module1::resetFileDialogState();
    }

    // Expected dumps per mode over the May roster. In groups mode group 5 leads because person 9
    // is the first person the roster names; within a group people are sorted by name. Person 99 is
    // absent from the tables and disappears; person 9's doubled entry on day 5 counts twice,
    // giving "- 3".
    void tree_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        const QString duty = QStringLiteral("Dyżur - od 08:00 przez 24 h");
        const QString patrol = QStringLiteral("Patrol - od 20:00 przez 12 h");
        QTest::newRow("groups") << 0
                                << QStringList{"Beta [G5]",
                                               "  Ślusarz Olaf - 3 [P9]",
                                               "    dzień 1, " + duty,
                                               "    dzień 5, " + patrol,
                                               "    dzień 5, " + patrol,
                                               "Alfa [G4]",
                                               "  Adamczyk Jan - 2 [P8]",
                                               "    dzień 1, " + patrol,
                                               "    dzień 12, " + patrol,
                                               "  Żak Ewa - 2 [P7]",
                                               "    dzień 1, " + duty,
                                               "    dzień 5, " + duty};
        // Persons mode lists people by name across groups, each with its group and count.
        QTest::newRow("persons") << 1
                                 << QStringList{"Adamczyk Jan - grupa Alfa - 2 [P8]",
                                                "  dzień 1, " + patrol,
                                                "  dzień 12, " + patrol,
                                                "Ślusarz Olaf - grupa Beta - 3 [P9]",
                                                "  dzień 1, " + duty,
                                                "  dzień 5, " + patrol,
                                                "  dzień 5, " + patrol,
                                                "Żak Ewa - grupa Alfa - 2 [P7]",
                                                "  dzień 1, " + duty,
                                                "  dzień 5, " + duty};
        // Days mode pads day numbers to two digits and keys people under their day, as D5.P9.
        QTest::newRow("days") << 2
                              << QStringList{"Dzień 01 [D1]",
                                             "  Adamczyk Jan, grupa Alfa [D1.P8]",
                                             "    " + patrol,
                                             "  Ślusarz Olaf, grupa Beta [D1.P9]",
                                             "    " + duty,
                                             "  Żak Ewa, grupa Alfa [D1.P7]",
                                             "    " + duty,
                                             "Dzień 05 [D5]",
                                             "  Ślusarz Olaf, grupa Beta [D5.P9]",
                                             "    " + patrol,
                                             "    " + patrol,
                                             "  Żak Ewa, grupa Alfa [D5.P7]",
                                             "    " + duty,
                                             "Dzień 12 [D12]",
                                             "  Adamczyk Jan, grupa Alfa [D12.P8]",
                                             "    " + patrol};
        // Duties mode groups by duty id; duty 3's empty cell on day 12 adds nothing, and its lines
        // carry only the day.
        QTest::newRow("duties") << 3
                                << QStringList{duty + " [S3]",
                                               "  Ślusarz Olaf, grupa Beta [S3.P9]",
                                               "    dzień 1",
                                               "  Żak Ewa, grupa Alfa [S3.P7]",
                                               "    dzień 1",
                                               "    dzień 5",
                                               patrol + " [S6]",
                                               "  Adamczyk Jan, grupa Alfa [S6.P8]",
                                               "    dzień 1",
                                               "    dzień 12",
                                               "  Ślusarz Olaf, grupa Beta [S6.P9]",
                                               "    dzień 5",
                                               "    dzień 5"};
    }
    void tree()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        // Each row builds a fresh window so no state carries from the previous mode.
        TestBilansWindow window(m_roster);
        QVERIFY(Keyboard::showActive(window));
        // Four modes in the combo, the groups mode chosen at start.
        QCOMPARE(window.windowTitle(), QStringLiteral("Bilans"));
        QCOMPARE(window.Combo1()->count(), 4);
        QCOMPARE(window.Combo1()->currentIndex(), 0);

        // A new choice starts collapsed and with nothing selected.
        QTreeView *tree = window.Lista();
        // Expanding and selecting before switching makes the checks below prove the rebuild
        // collapses the tree and drops the selection.
        tree->expandAll();
        QVERIFY(Mouse::clickIndex(*tree, nodeAt(tree, QStringLiteral("0"))));
        QVERIFY(selectMode(window, mode));
        QCOMPARE(dump(tree), expected);
        QVERIFY(!tree->isHidden());
        QVERIFY(!tree->currentIndex().isValid());
        // Only top-level rows are checked for being collapsed.
        for (int i = 0; i < tree->model()->rowCount(); ++i)
            QVERIFY(!tree->isExpanded(tree->model()->index(i, 0)));
    }

    // Opening and closing nodes by mouse and keys: group, day and duty nodes
    // show the open folder while open, person nodes keep their picture.
    void pictures_data()
    {
        // One row per mode, the same index selectMode takes.
        QTest::addColumn<int>("mode");
        QTest::newRow("groups") << 0;
        QTest::newRow("persons") << 1;
        QTest::newRow("days") << 2;
        QTest::newRow("duties") << 3;
    }
    void pictures()
    {
        QFETCH(int, mode);
        TestBilansWindow window(m_roster);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(selectMode(window, mode));
        QTreeView *tree = window.Lista();
        const QAbstractItemModel *model = tree->model();
        auto image = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
        const QImage open = image(window.style()->standardIcon(QStyle::SP_DirOpenIcon));
        const QImage closed = image(window.style()->standardIcon(QStyle::SP_DirClosedIcon));
        const QImage person = image(window.style()->standardIcon(QStyle::SP_FileDialogInfoView));
        // If two of these icons were equal, the comparisons below could pass without telling the
        // states apart.
        QVERIFY(open != closed && closed != person);

        // Opens by a click on its branch sign, closes by the left arrow key.
        auto openAndClose = [&](const QModelIndex &node, bool folder) {
            const QImage before = picture(node);
            QCOMPARE(before, folder ? closed : person);
            const QRect rect = tree->visualRect(node);
            // Half an indentation left of the item's rectangle lands on the branch sign, which
            // expands without selecting.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              QPoint(rect.left() - tree->indentation() / 2, rect.center().y()));
            QVERIFY(tree->isExpanded(node));
            QCOMPARE(picture(node), folder ? open : person);
            for (int i = 0; i < model->rowCount(node); ++i) {
                const QModelIndex child = model->index(i, 0, node);
                // Leaves cannot be expanded and are skipped.
                if (model->rowCount(child) == 0)
                    continue;
                const QImage childBefore = picture(child);
                const QRect childRect = tree->visualRect(child);
                QTest::mouseClick(
                    tree->viewport(), Qt::LeftButton, {},
                    QPoint(childRect.left() - tree->indentation() / 2, childRect.center().y()));
                QVERIFY(tree->isExpanded(child));
                // Second-level nodes keep whatever picture they had, open or closed.
                QCOMPARE(picture(child), childBefore);
                // Clicking the item itself makes it current, so the Left key collapses that node
                // and not another.
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, childRect.center());
                QTest::keyClick(tree, Qt::Key_Left);
                QVERIFY(!tree->isExpanded(child));
                QCOMPARE(picture(child), childBefore);
            }
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualRect(node).center());
            QTest::keyClick(tree, Qt::Key_Left);
            QVERIFY(!tree->isExpanded(node));
            QCOMPARE(picture(node), before);
        };
        // At least two top rows, so reopening after a sibling is exercised.
        QVERIFY(model->rowCount() > 1);
        for (int i = 0; i < model->rowCount(); ++i)
            openAndClose(model->index(i, 0), mode != 1);
    }

    void missingRows()
    {
        // A group or duty deleted since the roster was made: the roster's own
        // duty name stands in, the group is named as missing.
        Xml::Document roster;
        // Duty 88 exists only in the roster, and person 14 belongs to group 77, which no table row
        // holds.
        QVERIFY(roster.loadXml(QStringLiteral(
            "<Baza Date=\"2024-05-01\"><Services/><Dzien Id=\"3\">"
            "<Sluzba Id=\"88\" Name=\"Stara\"><Osoba Id=\"14\"/></Sluzba></Dzien></Baza>")));
        QVERIFY(Globals::database()->execute(
            QStringLiteral("INSERT INTO ludzie (id, id_grupa, nazwisko, imie) VALUES (14, '77', "
                           "'Nowy', 'Adam')")));
        TestBilansWindow window(roster);
        QCOMPARE(dump(window.Lista()), (QStringList{"(brak grupy) [G77]", "  Nowy Adam - 1 [P14]",
                                                    "    dzień 3, Stara"}));
        QVERIFY(selectMode(window, 3));
        QCOMPARE(dump(window.Lista()),
                 (QStringList{"Stara [S88]", "  Nowy Adam, grupa (brak grupy) [S88.P14]",
                              "    dzień 3"}));
        // The shared database loses person 14 again so later trees are unchanged.
        QVERIFY(Globals::database()->execute(QStringLiteral("DELETE FROM ludzie WHERE id=14")));
    }

    // People of one name are told apart, in the order the roster first
    // names them, whether they are sorted among others or only among
    // themselves.
    void sameNames()
    {
        Db::Database &db = *Globals::database();
        // Two people with identical names in group 4, told apart only by id.
        QVERIFY(
            db.execute(QStringLiteral("INSERT INTO ludzie (id, id_grupa, nazwisko, imie) VALUES "
                                      "(15, '4', 'Nowak', 'Jan'), (16, '4', 'Nowak', 'Jan')")));
        Xml::Document roster;
        // Person 16 comes first and twice, so P16 leads with a count of 2 although 15 is the lower
        // id.
        QVERIFY(roster.loadXml(
            QStringLiteral("<Baza Date=\"2024-05-01\"><Services/><Dzien Id=\"2\"><Sluzba Id=\"3\">"
                           "<Osoba Id=\"16\"/><Osoba Id=\"15\"/><Osoba Id=\"8\"/><Osoba Id=\"16\"/>"
                           "</Sluzba></Dzien></Baza>")));
        TestBilansWindow window(roster);
        const QString line = QStringLiteral("Dyżur - od 08:00 przez 24 h");
        QCOMPARE(
            dump(window.Lista()),
            (QStringList{"Alfa [G4]", "  Adamczyk Jan - 1 [P8]", "    dzień 2, " + line,
                         "  Nowak Jan - 2 [P16]", "    dzień 2, " + line, "    dzień 2, " + line,
                         "  Nowak Jan - 1 [P15]", "    dzień 2, " + line}));
        QVERIFY(selectMode(window, 1));
        QCOMPARE(dump(window.Lista()),
                 (QStringList{"Adamczyk Jan - grupa Alfa - 1 [P8]", "  dzień 2, " + line,
                              "Nowak Jan - grupa Alfa - 2 [P16]", "  dzień 2, " + line,
                              "  dzień 2, " + line, "Nowak Jan - grupa Alfa - 1 [P15]",
                              "  dzień 2, " + line}));
        QVERIFY(selectMode(window, 2));
        QCOMPARE(dump(window.Lista()),
                 (QStringList{"Dzień 02 [D2]", "  Adamczyk Jan, grupa Alfa [D2.P8]", "    " + line,
                              "  Nowak Jan, grupa Alfa [D2.P16]", "    " + line, "    " + line,
                              "  Nowak Jan, grupa Alfa [D2.P15]", "    " + line}));
        // Removes the two people so other tests see the original tables.
        QVERIFY(db.execute(QStringLiteral("DELETE FROM ludzie WHERE id IN (15, 16)")));
    }

    // A duty's name of two lines (a duty deleted since, named by the roster)
    // makes its row taller than the one-line rows.
    void twoLineRow()
    {
        Xml::Document roster;
        // Duty 3 has a table row; duty 89 has none, so its roster name, carrying a carriage return
        // and line feed, becomes the node text.
        QVERIFY(roster.loadXml(QStringLiteral(
            "<Baza Date=\"2024-05-01\"><Services/><Dzien Id=\"3\">"
            "<Sluzba Id=\"3\"><Osoba Id=\"8\"/></Sluzba>"
            "<Sluzba Id=\"89\" Name=\"Stara&#13;&#10;nocna\"><Osoba Id=\"7\"/></Sluzba>"
            "</Dzien></Baza>")));
        TestBilansWindow window(roster);
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(selectMode(window, 3));
        QTreeView *tree = window.Lista();
        // In duties mode row 0 is duty 3 and row 1 is duty 89.
        const QModelIndex one = nodeAt(tree, QStringLiteral("0"));
        const QModelIndex two = nodeAt(tree, QStringLiteral("1"));
        // The line break is kept in the node text, not flattened.
        QCOMPARE(two.data().toString(), QStringLiteral("Stara\r\nnocna"));
        // Guards against both rows being zero high, which would make the comparison below
        // meaningless.
        QVERIFY(tree->visualRect(one).height() > 0);
        QVERIFY2(tree->visualRect(two).height() > tree->visualRect(one).height(),
                 qPrintable(QStringLiteral("%1 and %2 pixels high")
                                .arg(tree->visualRect(one).height())
                                .arg(tree->visualRect(two).height())));
    }

    void enterSearches()
    {
        TestBilansWindow window(m_roster);
        QVERIFY(Keyboard::showActive(window));
        // Focus in the search field makes Command1 the default button, so Return activates it.
        QVERIFY(Mouse::clickWidget(*window.Text1()));
        QTRY_VERIFY(window.Text1()->hasFocus());
        QVERIFY(window.Command1()->isDefault());
        // Lower case on purpose: the search ignores case, and "żak" finds node 1.1 in groups mode.
        Keyboard::type(QStringLiteral("żak"));
        QTest::keyClick(window.Text1(), Qt::Key_Return);
        QCOMPARE(pathOf(window.Lista()->currentIndex()), QStringLiteral("1.1"));
        // After a hit, focus moves to the tree and Command1 stops being the default.
        QVERIFY(window.Lista()->hasFocus());
        QVERIFY(!window.Command1()->isDefault());
    }

    void emptyRoster()
    {
        Xml::Document roster;
        // The only cell names no one, so all four trees are empty.
        QVERIFY(
            roster.loadXml(QStringLiteral("<Baza Date=\"2024-05-01\"><Services/>"
                                          "<Dzien Id=\"1\"><Sluzba Id=\"3\"/></Dzien></Baza>")));
        TestBilansWindow window(roster);
        QVERIFY(Keyboard::showActive(window));
        QCOMPARE(window.Lista()->model()->rowCount(), 0);
        QTest::keyClicks(window.Text1(), QStringLiteral("a"));
        // A search over an empty tree asks nothing, as the empty message list below shows.
        QVERIFY(Mouse::click(*window.Command1()));
        FileDialogs::setNextFileName(QStringLiteral("/nonexistent/x.rtf"));
        Menus::choose(window.findChild<QMenuBar *>(), window.mnuExport());
        // Export on an empty tree opens no dialog, so the queued file name stays unused.
        QCOMPARE(FileDialogs::pendingAnswers(), 1); // no dialog was shown
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(window.shellPaths.isEmpty());
        // Takes the queued name back so the queue is empty when the test ends.
        FileDialogs::getSaveFileName(nullptr, {}, {}, {}, nullptr, {}); // take the answer back
        QCOMPARE(FileDialogs::pendingAnswers(), 0);
    }

    void search_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        // Dotted paths as in nodeAt; expectations follow the groups-mode dump, where "patrol"
        // first matches 0.0.1, day 5 under person 9.
        QTest::addColumn<QString>("start");       // path of the selected node, empty for none
        QTest::addColumn<QStringList>("answers"); // to the question, in order
        QTest::addColumn<QString>("found");       // path of the selected node after
        QTest::addColumn<int>("questions");

        QTest::newRow("empty text does nothing") << 0 << ""
                                                 << "" << QStringList() << "" << 0;
        QTest::newRow("lower case finds the first match in pre-order")
            << 0 << "patrol"
            << "" << QStringList() << "0.0.1" << 0;
        QTest::newRow("again moves to the next match") << 0 << "patrol"
                                                       << "0.0.1" << QStringList() << "0.0.2" << 0;
        QTest::newRow("later branches are searched") << 0 << "PATROL"
                                                     << "0.0.2" << QStringList() << "1.0.0" << 0;
        // With no selection the search starts at row 0 itself, which "bet" matches.
        QTest::newRow("nothing selected tests the first node too")
            << 0 << "bet"
            << "" << QStringList() << "0" << 0;
        // From 1.1 only later nodes are tested and none holds "ewa"; after Yes the search restarts
        // and finds 1.1 again.
        QTest::newRow("the selected node is not tested, Yes starts over")
            << 0 << "ewa"
            << "1.1" << QStringList{"Yes"} << "1.1" << 1;
        // No match anywhere: after Yes the search asks again, and No leaves node 0 selected.
        QTest::newRow("nowhere: Yes asks again, No ends")
            << 0 << "xyz"
            << "1" << QStringList{"Yes", "No"} << "0" << 2;
        QTest::newRow("No keeps the selection") << 0 << "xyz"
                                                << "1.0" << QStringList{"No"} << "1.0" << 1;
        // In persons mode row 0 is the first person alphabetically.
        QTest::newRow("persons: starting over begins with the first alphabetically")
            << 1 << "adamczyk"
            << "2" << QStringList{"Yes"} << "0" << 1;
    }
    void search()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, start);
        QFETCH(QStringList, answers);
        QFETCH(QString, found);
        QFETCH(int, questions);

        TestBilansWindow window(m_roster);
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(selectMode(window, mode));
        if (!start.isEmpty())
            QVERIFY(Mouse::clickIndex(*window.Lista(), nodeAt(window.Lista(), start)));
        // Answers are queued before the click because each question is answered from the queue in
        // turn.
        for (const QString &answer : answers)
            Messages::setNextAnswer(answer == u"Yes" ? Messages::Answer::Yes
                                                     : Messages::Answer::No);
        QVERIFY(Mouse::clickWidget(*window.Text1()));
        Keyboard::type(text);
        QVERIFY(Mouse::click(*window.Command1()));

        QCOMPARE(pathOf(window.Lista()->currentIndex()), found);
        const QString question =
            QStringLiteral("Nic nie znaleziono. Czy chcesz przeszukać bazę od początku?");
        // The question appears exactly as many times as answers were queued.
        QCOMPARE(Messages::shown(), QStringList(questions, question));
        // A found node is made visible.
        const QModelIndex node = window.Lista()->currentIndex();
        // Only a hit made without restarting is checked for having its ancestors expanded.
        if (node.isValid() && questions == 0) {
            for (QModelIndex up = node.parent(); up.isValid(); up = up.parent())
                QVERIFY(window.Lista()->isExpanded(up));
        }
    }

    void rtfBytes()
    {
        TestBilansWindow window(m_smallRoster);
        // The export works on the model alone, without showing the window.
        QCOMPARE(RtfExport::document(*window.Lista()->model()), SmallRtf);
    }

    void rtfLevels()
    {
        // Three levels: five spaces a level, an empty paragraph after each group of children.
        TestBilansWindow window(m_roster);
        // Read as Latin-1 so every byte becomes one character before splitting on CR LF. Header
        // line, twelve node lines, five empty paragraphs and the closing brace make nineteen.
        const QStringList lines = QString::fromLatin1(RtfExport::document(*window.Lista()->model()))
                                      .split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2 + 12 + 3 + 2);
        QVERIFY(lines.at(1).endsWith(QStringLiteral("\\pard\\f0\\fs40\\b Beta\\par")));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("\\fs24\\b      ")));
        QVERIFY(lines.at(3).startsWith(QStringLiteral("          dzie")));
        QCOMPARE(lines.at(6), QStringLiteral("\\par"));
        QCOMPARE(lines.at(7), QStringLiteral("\\par"));
        QCOMPARE(lines.at(8), QStringLiteral("\\f0\\fs40\\b Alfa\\par"));
        QCOMPARE(lines.last(), QStringLiteral("}"));
    }

    void exportFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("bilans.rtf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Old content longer than the new file, so an exact comparison shows the file was
            // truncated and replaced.
            old.write("old content that is longer than nothing");
        }
        TestBilansWindow window(m_smallRoster);
        QVERIFY(Keyboard::showActive(window));
        auto *menuBar = window.findChild<QMenuBar *>();

        // A cancelled dialog writes nothing.
        FileDialogs::setNextFileName(QString());
        Menus::choose(menuBar, window.mnuExport());
        QVERIFY(window.shellPaths.isEmpty());

        // The name typed without its extension gets ".rtf"; the old file is replaced.
        FileDialogs::setNextFileName(dir.filePath(QStringLiteral("bilans")));
        Menus::choose(menuBar, window.mnuExport());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), SmallRtf);
        QCOMPARE(window.shellPaths, QStringList{path});
        QVERIFY(Messages::shown().isEmpty());

        // A folder that does not exist is reported, not opened.
        FileDialogs::setNextFileName(dir.filePath(QStringLiteral("missing/bilans.rtf")));
        Menus::choose(menuBar, window.mnuExport());
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(Messages::shown().first().startsWith(Messages::SaveFileFailed +
                                                     QStringLiteral("\r\n")));
        QCOMPARE(window.shellPaths.size(), 1);
    }

    // Where the desktop has no program for .rtf files (the offscreen one has
    // none for any file), the export still succeeded: a note says the file
    // was written and, on its second line, that no program opened it.
    void exportNotedWhenNoProgramOpensIt()
    {
        // Other platforms may open the file in a real program, and then the note would differ.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("a desktop may have a program for .rtf files");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("bilans.rtf"));
        // Plain Bilans, not the test subclass, so the real shell call runs and fails on the
        // offscreen platform.
        Bilans window(m_smallRoster);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FileDialogs::setNextFileName(path);
        Menus::choose(window.findChild<QMenuBar *>(), window.mnuExport());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), SmallRtf);
        // The note names the path with native separators.
        QCOMPARE(Messages::shown(),
                 QStringList{QStringLiteral("Zapisano plik %1.\r\n"
                                            "Żaden program nie otworzył tego pliku.")
                                 .arg(QDir::toNativeSeparators(path))});
    }

    void saveCounts_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("messages");
        // When storing succeeds, button and menu each give a confirmation; when it fails, no
        // message is expected.
        QTest::newRow("stored") << true << QStringList(2, QStringLiteral("Zapisano poprawnie."));
        QTest::newRow("failed") << false << QStringList();
    }
    void saveCounts()
    {
        QFETCH(bool, stored);
        QFETCH(QStringList, messages);
        TestBilansWindow window(m_roster);
        // Without a save callback both the button and the menu item start disabled.
        QVERIFY(!window.Command2()->Enabled());
        QVERIFY(!window.mnuSaveBilans()->isEnabled());

        int calls = 0;
        // Setting the callback enables both; the lambda counts calls and returns this row's
        // result.
        window.setSaveBilans([&] {
            ++calls;
            return stored;
        });
        QVERIFY(window.Command2()->Enabled());
        QVERIFY(window.mnuSaveBilans()->isEnabled());
        QVERIFY(Keyboard::showActive(window));
        QVERIFY(Mouse::click(*window.Command2()));
        Menus::choose(window.findChild<QMenuBar *>(), window.mnuSaveBilans());
        // Each of the two triggers calls the hook exactly once.
        QCOMPARE(calls, 2);
        QCOMPARE(Messages::shown(), messages);
    }
};

// Creates the application the widgets need and runs every slot in turn.
QTEST_MAIN(TestBilans)
#include "tst_bilans.moc"
