#include "ListBoxes.h"

#include "controls/BlueCommand.h"
#include "controls/ToolBarN.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "engine/WizItem.h"
#include "engine/ui/SentenceDelegate.h"
#include "engine/ui/Wizard.h"
#include "engine/ui/WizardFile.h"
#include "engine/ui/WizardItem.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/support/FailingDatabase.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Modal.h"
#include "tests/support/Mouse.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <climits>
#include <functional>
#include <memory>

namespace {

using Kind = TestSupport::FailingDatabase::Kind;

const QChar Nul(u'\0');

QString list(const QStringList &entries)
{
    return entries.join(Nul);
}

// A rule of the kind listing persons for a duty, naming these people for the
// whole month.
WizItem patrolOf(const QStringList &people)
{
    WizItem rule;
    rule.setKind(5);
    rule.setArgument1(list(people));
    rule.setArgument2(QStringLiteral("5;Patrol"));
    rule.setDates(QStringLiteral("1;31;1-31"));
    return rule;
}

// The main window's picker with its answers given in advance, by Rodzaj;
// next answers the next pick of any Rodzaj first.
class Host : public WizardHost
{
public:
    QMap<int, QStringList> answers;
    QStringList next;
    QList<int> picked;

    QString pick(int rodzaj) override
    {
        picked << rodzaj;
        if (!next.isEmpty())
            return next.takeFirst();
        QStringList &queue = answers[rodzaj];
        return queue.isEmpty() ? QString() : queue.takeFirst();
    }
};

bool shown(QWidget &window)
{
    return window.isVisible() || Keyboard::showActive(window);
}

// The rule editor's list button "add" or "del", where its toolbar draws it.
[[nodiscard]] bool clickTool(WizardItem &editor, int list, const QString &key)
{
    auto *bar = editor.findChild<QToolBar *>(QStringLiteral("tbButtons_%1").arg(list));
    return bar && shown(editor) && Mouse::clickAction(*bar, editor.toolbarAction(list, key));
}

// What the picker answers, added through the list's "Dodaj".
[[nodiscard]] bool add(Host &host, WizardItem &editor, int list, const QString &answer)
{
    host.next << answer;
    return clickTool(editor, list, QStringLiteral("add"));
}

// An item of the banner toolbar of the rule-set list or editor.
template <typename Window> [[nodiscard]] bool clickItem(Window &window, const QString &key)
{
    return shown(window) && Mouse::clickItem(*window.ToolBar(), key);
}

// A push button of the window, by name: "Command1" (the rule editor's
// "Zapisz"), "ButtonSave", "ButtonClose".
[[nodiscard]] bool press(QDialog &dialog, const char *name)
{
    auto *button = dialog.findChild<BlueCommand *>(QString::fromLatin1(name));
    return button && shown(dialog) && Mouse::click(*button);
}

// "Zapisz" of the rule-set editor; true when the set was stored and the window closed.
[[nodiscard]] bool pressSave(WizardFile &editor)
{
    return press(editor, "ButtonSave") && editor.result() == QDialog::Accepted &&
           !editor.isVisible();
}

// A rule's row of the rule-set editor, where the grid draws it.
[[nodiscard]] bool clickRule(WizardFile &editor, int row)
{
    return shown(editor) &&
           Mouse::clickIndex(*editor.Lista(), editor.Lista()->model()->index(row, 0));
}

// The part of a row in view clicked: a rule may be taller than the grid.
[[nodiscard]] bool clickSeen(QAbstractItemView &view, int row)
{
    const QRect seen = view.visualRect(view.model()->index(row, 0)) & view.viewport()->rect();
    return !seen.isEmpty() && Mouse::Detail::clickAt(*view.viewport(), seen.center(),
                                                     QStringLiteral("the row"), false, {});
}

// The view as it draws itself, and as the style's plain delegate draws it
// in place of the view's own: a person sees no difference, the scroll bars
// included.
[[nodiscard]] bool drawnAsPlain(QAbstractItemView &view)
{
    QTest::qWait(20);
    const QImage own = view.grab().toImage();
    QAbstractItemDelegate *delegate = view.itemDelegate();
    QStyledItemDelegate plain;
    view.setItemDelegate(&plain);
    QTest::qWait(20); // a list lays its rows out again
    const QImage reference = view.grab().toImage();
    view.setItemDelegate(delegate);
    QTest::qWait(20);
    return own == reference;
}

// Drives the dialogs in place of showing them; a handler that does not
// accept leaves the dialog rejected.
struct Driver
{
    std::function<void(WizardFile &)> onFile;
    std::function<void(WizardItem &)> onItem;
    QStringList shownDialogs;

    WizardUi::ModalRunner runner()
    {
        return [this](QDialog &dialog) {
            shownDialogs << dialog.objectName();
            dialog.setResult(QDialog::Rejected);
            if (!Keyboard::showActive(dialog))
                QTest::qFail("the dialog did not come up", __FILE__, __LINE__);
            if (auto *file = dynamic_cast<WizardFile *>(&dialog); file && onFile)
                onFile(*file);
            else if (auto *item = dynamic_cast<WizardItem *>(&dialog); item && onItem)
                onItem(*item);
            dialog.hide();
            return dialog.result();
        };
    }
};

// The rule-set editor of a stored set, shown at a size.
struct OpenedSet
{
    Host host;
    WizardFile editor{host};

    static std::unique_ptr<OpenedSet> open(qint64 setId, const QSize &size)
    {
        auto opened = std::make_unique<OpenedSet>();
        if (!opened->editor.GetList(setId))
            return nullptr;
        opened->editor.resize(size);
        opened->editor.show();
        if (!QTest::qWaitForWindowExposed(&opened->editor))
            return nullptr;
        return opened;
    }
};

QStringList gridTexts(const QTableWidget *grid)
{
    QStringList result;
    for (int r = 0; r < grid->rowCount(); ++r)
        result << grid->item(r, 0)->text();
    return result;
}

// Whether a row of the grid is as high as its sentence needs there, and less
// than a line more: a null text when it is, else what it has and needs.
QString rowFitFault(QTableWidget *grid, int row)
{
    const int needed = static_cast<QAbstractItemView *>(grid)->sizeHintForRow(row);
    const int height = grid->rowHeight(row);
    if (height >= needed && height < needed + grid->fontMetrics().lineSpacing())
        return {};
    return QStringLiteral("row %1: %2 for %3").arg(row).arg(height).arg(needed);
}

using ListBoxes::clickButton;
using ListBoxes::clickEntry;
using ListBoxes::selectedTexts;
using ListBoxes::texts;

// Kind 2 for one group and one day: the editor's whole round through the picker.
void addGroupAbsence(Host &host, WizardItem &editor, const QString &group, const QString &days)
{
    host.answers[0] << group;
    host.answers[2] << days;
    editor.Combo1()->setCurrentIndex(4);
    QVERIFY(clickTool(editor, WizardItem::Subjects, QStringLiteral("add")));
    QVERIFY(clickTool(editor, WizardItem::Days, QStringLiteral("add")));
    QVERIFY(press(editor, "Command1"));
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestWizard : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TestDatabase> m_file;

    static Db::Database &db() { return *Globals::database(); }

    static void exec(const QString &sql, const QVariantList &params = {})
    {
        QVERIFY2(db().execute(sql, params), qPrintable(db().errorString()));
    }

    // Every row of the query, its fields as texts.
    static QList<QStringList> rows(const QString &sql, const QVariantList &params = {})
    {
        QList<QStringList> result;
        auto rs = db().openQuery(sql, params);
        for (; rs && !rs->eof(); rs->moveNext()) {
            QStringList row;
            for (const QString &field : rs->fieldNames())
                row << rs->text(field);
            result << row;
        }
        return result;
    }

    // Set 4 "Stary" with three rules (ids 21, 22, 23).
    // The editor of a new rule, shown.
    static bool showNew(WizardItem &editor, WizItem &rule)
    {
        editor.setMyItem(&rule);
        editor.SetNew();
        editor.show();
        return QTest::qWaitForWindowExposed(&editor);
    }

    static void storeOldSet()
    {
        exec(QStringLiteral("INSERT INTO wizardlist (id, nazwa) VALUES (4, 'Stary'), (6, 'Inny')"));
        const QString sql = QStringLiteral("INSERT INTO wizardlist_items (id, id_parent, Kind, "
                                           "arg1, arg2, Dates) VALUES (?, ?, ?, ?, ?, ?)");
        exec(sql, {21, QStringLiteral("4"), 0, list({"3;Alfa", "12;Beta"}),
                   QStringLiteral("5;Patrol"), QStringLiteral("1;5;1-5")});
        exec(sql, {22, QStringLiteral("4"), 3, QStringLiteral("7;Kowalski Jan"), QString(),
                   QStringLiteral("12;12;12")});
        exec(sql, {23, QStringLiteral("4"), 4, QStringLiteral("5;Patrol"), QString(),
                   list({"3;4;3-4", "20;5;20-5"})});
        exec(sql, {30, QStringLiteral("6"), 2, QStringLiteral("3;Alfa"), QString(),
                   QStringLiteral("1;1;1")});
    }

    // A set of a short rule, the absence of many persons, two short rules.
    static void storeSetWithMany(int setId, const QString &name, int persons, const QString &person)
    {
        exec(QStringLiteral("INSERT INTO wizardlist (id, nazwa) VALUES (?, ?)"), {setId, name});
        QStringList absent;
        for (int i = 1; i <= persons; ++i)
            absent << QString::number(i) + u';' + person.arg(i);
        const QString sql =
            QStringLiteral("INSERT INTO wizardlist_items (id_parent, Kind, arg1, arg2, "
                           "Dates) VALUES (?, ?, ?, ?, ?)");
        const QString parent = QString::number(setId);
        exec(sql, {parent, 4, QStringLiteral("5;Patrol"), QString(), QStringLiteral("3;4;3-4")});
        exec(sql, {parent, 3, list(absent), QString(), QStringLiteral("1;31;1-31")});
        exec(sql, {parent, 0, list({"3;Alfa", "12;Beta"}), QStringLiteral("5;Patrol"),
                   QStringLiteral("1;5;1-5")});
        exec(sql, {parent, 2, QStringLiteral("3;Alfa"), QString(), QStringLiteral("1;1;1")});
    }

    // Set 8: the absence of 60 persons taller than the grid.
    static void storeTallSet()
    {
        storeSetWithMany(8, QStringLiteral("Duży"), 60,
                         QStringLiteral("Kowalski-Wiśniewski %1 Jan"));
    }

    // Set 9: the absence of 400 persons, a sentence of thousands of characters.
    static void storeLongSet()
    {
        storeSetWithMany(9, QStringLiteral("Wszyscy"), 400,
                         QStringLiteral("Żółkiewski-Wiśniewski %1 Łucja"));
    }

private Q_SLOTS:
    void init()
    {
        m_file = std::make_unique<TestSupport::TestDatabase>();
        QVERIFY2(m_file->isValid(), qPrintable(m_file->errorString()));
        Globals::setDatabase(m_file->take());
        Globals::setOptions(clsOptions::load(db()));
        Messages::clearShown();
    }

    void cleanup()
    {
        Clock::setNow({});
        Globals::closeDatabase();
        m_file.reset();
    }

    // Each kind: its frames, the pickers it asks, and the rule it writes.
    void ruleOfEachKind_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption0");
        QTest::addColumn<QString>("caption1");
        QTest::addColumn<QList<int>>("pickers");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("groups take duties")
            << 0 << 0 << "Grupy:"
            << "wykonują tylko służby:" << QList<int>{0, 3, 2, 2}
            << "Grupy: Alfa, Beta wykonują tylko służby: Patrol w dniach: 5, 1-10";
        QTest::newRow("duties by groups")
            << 1 << 1 << "Służby:"
            << "są wykonywane tylko przez grupy:" << QList<int>{3, 0, 2, 2}
            << "Służby: Patrol są wykonywane tylko przez grupy: Alfa, Beta w dniach: 5, 1-10";
        QTest::newRow("people take duties")
            << 2 << 5 << "Ludzie:"
            << "wykonują tylko służby:" << QList<int>{1, 3, 2, 2}
            << "Ludzie: Kowalski Jan wykonują tylko służby: Patrol w dniach: 5, 1-10";
        QTest::newRow("duties by people")
            << 3 << 6 << "Służby:"
            << "są wykonywane tylko przez ludzi:" << QList<int>{3, 1, 2, 2}
            << "Służby: Patrol są wykonywane tylko przez ludzi: Kowalski Jan w dniach: 5, 1-10";
        QTest::newRow("groups absent")
            << 4 << 2 << "Zwolnienie dla grup:"
            << "" << QList<int>{0, 2, 2} << "Zwolnienie dla grup: Alfa, Beta w dniach: 5, 1-10";
        QTest::newRow("people absent")
            << 5 << 3 << "Zwolnienie dla osób:"
            << "" << QList<int>{1, 2, 2} << "Zwolnienie dla osób: Kowalski Jan w dniach: 5, 1-10";
        QTest::newRow("duties not needed")
            << 6 << 4 << "Zwolnienie służb:"
            << "" << QList<int>{3, 2, 2} << "Zwolnienie służb: Patrol w dniach: 5, 1-10";
    }

    void ruleOfEachKind()
    {
        QFETCH(int, position);
        QFETCH(int, kind);
        QFETCH(QString, caption0);
        QFETCH(QString, caption1);
        QFETCH(QList<int>, pickers);
        QFETCH(QString, sentence);

        const QMap<int, QString> answers = {{0, list({"3;Alfa", "12;Beta"})},
                                            {1, QStringLiteral("7;Kowalski Jan")},
                                            {3, QStringLiteral("5;Patrol")}};
        Host host;
        for (auto it = answers.begin(); it != answers.end(); ++it)
            host.answers[it.key()] << it.value();
        host.answers[2] << QStringLiteral("5;5") << QStringLiteral("1;10");

        WizItem rule;
        WizardItem editor(host);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Kreator ustawień - edycja zdarzenia"));
        editor.setMyItem(&rule);
        editor.SetNew();
        QVERIFY(editor.isNew());
        editor.Combo1()->setCurrentIndex(position);
        QCOMPARE(editor.Combo1()->currentData().toInt(), kind);
        QCOMPARE(editor.lbl(0)->title(), caption0);
        QCOMPARE(editor.lbl(1)->title(), caption1);
        const bool two = !caption1.isEmpty();
        QCOMPARE(editor.lbl(1)->isHidden(), !two);
        QCOMPARE(editor.List1(1)->isEnabled(), two);
        QCOMPARE(editor.toolbarAction(1, QStringLiteral("add"))->isEnabled(), two);

        for (int k = 0; k < 2; ++k)
            QCOMPARE(clickTool(editor, k, QStringLiteral("add")), k == 0 || two);
        QVERIFY(clickTool(editor, WizardItem::Days, QStringLiteral("add")));
        QVERIFY(clickTool(editor, WizardItem::Days, QStringLiteral("add")));
        QCOMPARE(host.picked, pickers);
        QCOMPARE(texts(editor.List1(2)), (QStringList{"5", "1-10"}));
        QCOMPARE(editor.dayRanges(), (QStringList{"5;5", "1;10"}));

        QVERIFY(press(editor, "Command1"));
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY(!editor.isVisible());
        QCOMPARE(rule.Kind(), kind);
        QCOMPARE(rule.Argument1(), answers.value(pickers.at(0)));
        QCOMPARE(rule.Argument2(), two ? answers.value(pickers.at(1)) : QString());
        QCOMPARE(rule.Dates(), list({"5;5;5", "1;10;1-10"}));
        QCOMPARE(rule.MakeText(), sentence);
        QVERIFY(Messages::shown().isEmpty());
    }

    // Duplicates, deleting, changing the kind and the check on OK.
    void editorLists()
    {
        Host host;
        WizItem rule;
        rule.setArgument1(QStringLiteral("untouched"));
        WizardItem editor(host);
        editor.setMyItem(&rule);
        editor.SetNew();

        // Nothing picked adds nothing; the same id and the same range once,
        // two people of one name both.
        QVERIFY(clickTool(editor, WizardItem::Subjects, QStringLiteral("add")));
        QCOMPARE(editor.List1(0)->count(), 0);
        QVERIFY(add(host, editor, 0, list({"3;Alfa", "3;Alfa", "12;Beta"})));
        QVERIFY(add(host, editor, 0, QStringLiteral("3;Alfa")));
        QCOMPARE(texts(editor.List1(0)), (QStringList{"Alfa", "Beta"}));
        QVERIFY(add(host, editor, 0, QStringLiteral("40;Alfa")));
        QCOMPARE(texts(editor.List1(0)), (QStringList{"Alfa", "Beta", "Alfa"}));
        QVERIFY(add(host, editor, 2, QStringLiteral("5;10")));
        QVERIFY(add(host, editor, 2, QStringLiteral("5;10")));
        QVERIFY(add(host, editor, 2, QStringLiteral("7;7")));
        QVERIFY(add(host, editor, 2, QStringLiteral("20;5")));
        QCOMPARE(texts(editor.List1(2)), (QStringList{"5-10", "7", "20-5"}));

        // OK with an empty list in use: the rule stays as it was.
        QVERIFY(press(editor, "Command1"));
        QVERIFY(editor.isVisible());
        QCOMPARE(Messages::shown(), QStringList{"Nie wszystkie dane zostały podane!"});
        QCOMPARE(rule.Argument1(), QStringLiteral("untouched"));
        QCOMPARE(editor.result(), int(QDialog::Rejected));

        // Every selected day range goes with its stored range.
        QListWidget *days = editor.List1(2);
        clickEntry(days, 0);
        clickEntry(days, 2, Qt::ControlModifier);
        QCOMPARE(selectedTexts(days), (QStringList{"5-10", "20-5"}));
        QVERIFY(clickTool(editor, WizardItem::Days, QStringLiteral("del")));
        QCOMPARE(texts(days), QStringList{"7"});
        QCOMPARE(editor.dayRanges(), QStringList{"7;7"});
        if (days->item(0)->isSelected())
            clickEntry(days, 0, Qt::ControlModifier);
        QVERIFY(selectedTexts(days).isEmpty());
        QVERIFY(clickTool(editor, WizardItem::Days, QStringLiteral("del")));
        QCOMPARE(days->count(), 1);

        // Another kind, even one with the same lists, starts empty.
        editor.Combo1()->setCurrentIndex(4);
        QVERIFY(editor.lbl(1)->isHidden());
        for (int k = 0; k < 3; ++k)
            QCOMPARE(editor.List1(k)->count(), 0);
        QVERIFY(editor.dayRanges().isEmpty());
        QVERIFY(add(host, editor, 0, QStringLiteral("3;Alfa")));
        QCOMPARE(editor.List1(0)->count(), 1);
        editor.Combo1()->setCurrentIndex(0);
        QVERIFY(!editor.lbl(1)->isHidden());
        QCOMPARE(editor.List1(0)->count(), 0);

        // The second list of a one-list kind offers no "Dodaj" and asks no picker.
        editor.Combo1()->setCurrentIndex(5);
        host.picked.clear();
        QVERIFY(!clickTool(editor, WizardItem::Objects, QStringLiteral("add")));
        QVERIFY(host.picked.isEmpty());
    }

    // Each list's toolbar holds "Dodaj", a button without key or text, and
    // "Usuń". What "Dodaj" adds is all that is selected afterwards, so "Usuń"
    // right after it removes only that.
    void editorToolbarsByMouse()
    {
        Host host;
        WizItem rule;
        WizardItem editor(host);
        QVERIFY(showNew(editor, rule));
        for (int k = 0; k < 3; ++k) {
            const QList<QAction *> buttons =
                editor.findChild<QToolBar *>(QStringLiteral("tbButtons_%1").arg(k))->actions();
            QCOMPARE(buttons.size(), 3);
            QCOMPARE(buttons.at(0)->text(), QStringLiteral("Dodaj"));
            QVERIFY(buttons.at(1)->text().isEmpty());
            QVERIFY(buttons.at(1)->isSeparator());
            QCOMPARE(buttons.at(2)->text(), QStringLiteral("Usuń"));
        }

        auto *bar = editor.findChild<QToolBar *>(QStringLiteral("tbButtons_0"));
        QListWidget *groups = editor.List1(WizardItem::Subjects);
        host.answers[0] << list({"3;Alfa", "12;Beta"}) << QStringLiteral("40;Gamma");
        clickButton(bar, editor.toolbarAction(WizardItem::Subjects, QStringLiteral("add")));
        QCOMPARE(selectedTexts(groups), QStringList{"Beta"});
        clickEntry(groups, 0);
        clickEntry(groups, 1, Qt::ControlModifier);
        QCOMPARE(selectedTexts(groups), (QStringList{"Alfa", "Beta"}));
        clickButton(bar, editor.toolbarAction(WizardItem::Subjects, QStringLiteral("add")));
        QCOMPARE(selectedTexts(groups), QStringList{"Gamma"});
        clickButton(bar, editor.toolbarAction(WizardItem::Subjects, QStringLiteral("del")));
        QCOMPARE(texts(groups), (QStringList{"Alfa", "Beta"}));

        // The day ranges alike, their stored ranges going with them.
        auto *daysBar = editor.findChild<QToolBar *>(QStringLiteral("tbButtons_2"));
        QListWidget *days = editor.List1(WizardItem::Days);
        host.answers[2] << QStringLiteral("1;5") << QStringLiteral("7;7");
        clickButton(daysBar, editor.toolbarAction(WizardItem::Days, QStringLiteral("add")));
        clickEntry(days, 0);
        clickButton(daysBar, editor.toolbarAction(WizardItem::Days, QStringLiteral("add")));
        QCOMPARE(selectedTexts(days), QStringList{"7"});
        clickButton(daysBar, editor.toolbarAction(WizardItem::Days, QStringLiteral("del")));
        QCOMPARE(texts(days), QStringList{"1-5"});
        QCOMPARE(editor.dayRanges(), QStringList{"1;5"});
    }

    // A kind of one list leaves the room of the hidden second list to the first.
    void hiddenListLeavesItsRoom()
    {
        Host host;
        WizItem rule;
        WizardItem editor(host);
        QVERIFY(showNew(editor, rule));
        QListWidget *first = editor.List1(WizardItem::Subjects);
        const int shared = first->height();
        QVERIFY(
            Mouse::chooseEntry(*editor.Combo1(), QStringLiteral("Ustawianie zwolnień grupowych")));
        QTRY_VERIFY(first->height() > shared + editor.List1(WizardItem::Objects)->height() / 2);
        QVERIFY(Mouse::chooseEntry(
            *editor.Combo1(),
            QStringLiteral("Ustawianie grup, aby wkonywały tylko konkretne służby")));
        QTRY_COMPARE(first->height(), shared);
    }

    // Many people picked at once: in the picker's order, each id once, the
    // last one added the one selected entry, drawn in view. Opened again
    // from the set, the rule lists them alike, its first entry selected.
    void manyPickedAtOnce()
    {
        Host host;
        Driver driver;
        WizardFile file(host);
        file.setModalRunner(driver.runner());
        file.SetNew(QStringLiteral("Zestaw"));
        QStringList picked{QStringLiteral("100;Osoba 100")};
        QStringList listed;
        for (int id = 100; id < 160; ++id) {
            picked << QStringLiteral("%1;Osoba %1").arg(id);
            listed << QStringLiteral("Osoba %1").arg(id);
        }
        picked << QStringLiteral("130;Osoba 130");
        const auto selectedOnly = [](QListWidget *entries, int row) {
            QCOMPARE(entries->currentRow(), row);
            QCOMPARE(entries->selectedItems(), QList<QListWidgetItem *>{entries->item(row)});
            QVERIFY(
                entries->viewport()->rect().contains(entries->visualItemRect(entries->item(row))));
        };

        driver.onItem = [&](WizardItem &item) {
            QVERIFY(Mouse::chooseEntry(
                *item.Combo1(),
                QStringLiteral("Ustawianie ludzi, aby wkonywali tylko konkretne służby")));
            QListWidget *people = item.List1(WizardItem::Subjects);
            QVERIFY(add(host, item, WizardItem::Subjects, list(picked)));
            QCOMPARE(texts(people), listed);
            selectedOnly(people, 59);
            clickEntry(people, 59);
            QVERIFY(
                add(host, item, WizardItem::Subjects, list({"160;Osoba 160", "100;Osoba 100"})));
            listed << QStringLiteral("Osoba 160");
            QCOMPARE(texts(people), listed);
            selectedOnly(people, 60);
            QVERIFY(add(host, item, WizardItem::Objects, QStringLiteral("5;Patrol")));
            QVERIFY(add(host, item, WizardItem::Days, QStringLiteral("1;31")));
            QVERIFY(press(item, "Command1"));
        };
        QVERIFY(clickItem(file, QStringLiteral("new")));
        QCOMPARE(file.rules().size(), 1);

        driver.onItem = [&](WizardItem &item) {
            QCOMPARE(texts(item.List1(WizardItem::Subjects)), listed);
            for (int k = 0; k < 3; ++k)
                selectedOnly(item.List1(k), 0);
        };
        QVERIFY(Mouse::doubleClickIndex(*file.Lista(), file.Lista()->model()->index(0, 0)));
        QCOMPARE(driver.shownDialogs, (QStringList{"WizardItem", "WizardItem"}));
    }

    // A stored rule shown again: names whole, ranges rebuilt from the days.
    void editorShowsStoredRule()
    {
        Host host;
        WizItem rule;
        rule.setID(QStringLiteral("21"));
        rule.setKind(6);
        rule.setArgument1(QStringLiteral("5;Patrol"));
        rule.setArgument2(list({"7;Kowalski; Jan", "8;Nowak Adam", "7;Kowalski Jan"}));
        rule.setDates(list({"3;4;x", "12;12;12"}));
        WizardItem editor(host);
        editor.setMyItem(&rule);
        editor.GetInfo();
        QVERIFY(!editor.isNew());
        QCOMPARE(editor.Combo1()->currentIndex(), 3);
        QCOMPARE(texts(editor.List1(0)), QStringList{"Patrol"});
        QCOMPARE(texts(editor.List1(1)), (QStringList{"Kowalski; Jan", "Nowak Adam"}));
        QCOMPARE(texts(editor.List1(2)), (QStringList{"3-4", "12"}));
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(editor.List1(k)->currentRow(), 0);
            QCOMPARE(editor.List1(k)->selectedItems().size(), 1);
        }

        QVERIFY(press(editor, "Command1"));
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(rule.ID(), QStringLiteral("21"));
        QCOMPARE(rule.Argument2(), list({"7;Kowalski; Jan", "8;Nowak Adam"}));
        QCOMPARE(rule.Dates(), list({"3;4;3-4", "12;12;12"}));
    }

    // Opened, the rule-set editor takes typing in its name and the rule
    // editor's arrow keys choose the kind.
    void editorsByKeyboard()
    {
        Host host;
        WizardFile file(host);
        file.SetNew(QString());
        QVERIFY(Keyboard::showActive(file));
        Keyboard::type(QStringLiteral("Święta"));
        QCOMPARE(file.Text1()->text(), QStringLiteral("Święta"));
        file.close();

        WizardItem item(host);
        item.SetNew();
        QVERIFY(Keyboard::showActive(item));
        Keyboard::press(Qt::Key_Down);
        QCOMPARE(item.Combo1()->currentData().toInt(), 1);
        QCOMPARE(item.lbl(0)->title(), QStringLiteral("Służby:"));
    }

    // A new set: rules added through the rule editor, cancel adds none, save
    // writes the name and the exact rule texts.
    void newSetStored()
    {
        Host host;
        Driver driver;
        WizardFile editor(host);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Kreator ustawień - edycja"));
        editor.setModalRunner(driver.runner());
        editor.SetNew(QStringLiteral("Zestaw"));
        QCOMPARE(editor.setId(), qint64(-1));

        driver.onItem = [&](WizardItem &item) {
            addGroupAbsence(host, item, list({"3;Alfa", "12;Beta"}), QStringLiteral("3;4"));
        };
        QVERIFY(clickItem(editor, QStringLiteral("new")));
        driver.onItem = [&](WizardItem &item) {
            host.answers[1] << QStringLiteral("7;Kowalski Jan");
            item.Combo1()->setCurrentIndex(5);
            QVERIFY(clickTool(item, WizardItem::Subjects, QStringLiteral("add")));
            QVERIFY(press(item, "ButtonClose"));
        };
        QVERIFY(clickItem(editor, QStringLiteral("new")));
        QCOMPARE(driver.shownDialogs, (QStringList{"WizardItem", "WizardItem"}));
        QCOMPARE(gridTexts(editor.Lista()),
                 QStringList{"Zwolnienie dla grup: Alfa, Beta w dniach: 3-4"});
        QCOMPARE(editor.rules().size(), 1);
        QVERIFY(editor.Lista()->rowHeight(0) > editor.fontMetrics().height());

        QVERIFY(pressSave(editor));
        const qint64 id = editor.setId();
        QVERIFY(id > 0);
        QCOMPARE(rows(QStringLiteral("SELECT id, nazwa FROM wizardlist")),
                 (QList<QStringList>{{QString::number(id), "Zestaw"}}));
        QCOMPARE(
            rows(QStringLiteral("SELECT id_parent, Kind, arg1, arg2, Dates FROM wizardlist_items")),
            (QList<QStringList>{
                {QString::number(id), "2", list({"3;Alfa", "12;Beta"}), "", "3;4;3-4"}}));
        // Stored whole, NUL included: found by the bound full text.
        QCOMPARE(
            db().scalar(QStringLiteral(
                            "SELECT length(CAST(arg1 AS BLOB)) FROM wizardlist_items WHERE arg1=?"),
                        {list({"3;Alfa", "12;Beta"})})
                .toInt(),
            14);
        QCOMPARE(editor.rules().first().ID(),
                 rows(QStringLiteral("SELECT id FROM wizardlist_items")).first().first());
    }

    // Each check refuses and writes nothing.
    void saveRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withRule");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << true << "Proszę podać nazwę!";
        QTest::newRow("no rules") << "Zestaw" << false << "Proszę podać zdarzenia!";
        QTest::newRow("name taken")
            << "Stary" << true
            << "Podnana nazwa ustawień już istnieje w bazie danych! Proszę wybrać inną.";
        QTest::newRow("quote in name") << "Stary'" << true << "";
    }

    void saveRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, withRule);
        QFETCH(QString, message);
        storeOldSet();
        Host host;
        Driver driver;
        WizardFile editor(host);
        editor.setModalRunner(driver.runner());
        editor.SetNew(name);
        driver.onItem = [&](WizardItem &item) {
            addGroupAbsence(host, item, QStringLiteral("3;Alfa"), QStringLiteral("1;1"));
        };
        if (withRule)
            QVERIFY(clickItem(editor, QStringLiteral("new")));
        QVERIFY(press(editor, "ButtonSave"));
        const bool saved = editor.result() == QDialog::Accepted;
        QCOMPARE(editor.isVisible(), !saved);
        QCOMPARE(saved, message.isEmpty());
        QCOMPARE(Messages::shown(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM wizardlist")).first().first(),
                 saved ? QStringLiteral("3") : QStringLiteral("2"));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM wizardlist_items")).first().first(),
                 saved ? QStringLiteral("5") : QStringLiteral("4"));
    }

    // A stored set: its rules in stored order; cancel keeps the database,
    // save updates in place, removes the deleted and adds the new.
    void storedSetEdited()
    {
        storeOldSet();
        Host host;
        Driver driver;
        const QStringList before = {
            "Grupy: Alfa, Beta wykonują tylko służby: Patrol w dniach: 1-5",
            "Zwolnienie dla osób: Kowalski Jan w dniach: 12",
            "Zwolnienie służb: Patrol w dniach: 3-4, 20-5",
        };
        const QList<QStringList> stored =
            rows(QStringLiteral("SELECT * FROM wizardlist_items ORDER BY id"));

        for (bool save : {false, true}) {
            WizardFile editor(host);
            editor.setModalRunner(driver.runner());
            QVERIFY(editor.GetList(4));
            editor.Text1()->setText(QStringLiteral("Stary"));
            QCOMPARE(gridTexts(editor.Lista()), before);
            QCOMPARE(editor.Lista()->item(1, 0)->data(Qt::UserRole).toLongLong(), 22);

            // Edit the first rule: one more day range; a cancelled edit changes nothing.
            QVERIFY(clickRule(editor, 0));
            driver.onItem = [&](WizardItem &item) {
                QVERIFY(add(host, item, 2, QStringLiteral("7;7")));
                QVERIFY(press(item, "ButtonClose"));
            };
            QVERIFY(clickItem(editor, QStringLiteral("edit")));
            QCOMPARE(gridTexts(editor.Lista()), before);
            driver.onItem = [&](WizardItem &item) {
                QVERIFY(add(host, item, 2, QStringLiteral("7;7")));
                QVERIFY(press(item, "Command1"));
            };
            QVERIFY(clickItem(editor, QStringLiteral("edit")));
            QVERIFY(clickRule(editor, 1));
            QVERIFY(clickItem(editor, QStringLiteral("del")));
            driver.onItem = [&](WizardItem &item) {
                addGroupAbsence(host, item, QStringLiteral("12;Beta"), QStringLiteral("2;2"));
            };
            QVERIFY(clickItem(editor, QStringLiteral("new")));
            QVERIFY(clickRule(editor, 2));
            // Added since opening: nothing to remove on save.
            QVERIFY(clickItem(editor, QStringLiteral("del")));
            QVERIFY(clickItem(editor, QStringLiteral("new")));
            QCOMPARE(editor.pendingDeletions(), QStringList{"22"});
            QCOMPARE(
                gridTexts(editor.Lista()),
                (QStringList{"Grupy: Alfa, Beta wykonują tylko służby: Patrol w dniach: 1-5, 7",
                             before.at(2), "Zwolnienie dla grup: Beta w dniach: 2"}));
            if (!save) {
                QVERIFY(press(editor, "ButtonClose"));
                QCOMPARE(editor.result(), int(QDialog::Rejected));
                QCOMPARE(rows(QStringLiteral("SELECT * FROM wizardlist_items ORDER BY id")),
                         stored);
                continue;
            }
            editor.Text1()->setText(QStringLiteral("Nowy"));
            QVERIFY(pressSave(editor));
        }
        QCOMPARE(rows(QStringLiteral("SELECT nazwa FROM wizardlist WHERE id=4")),
                 QList<QStringList>{{"Nowy"}});
        const QList<QStringList> after = rows(
            QStringLiteral("SELECT id, id_parent, Kind, Dates FROM wizardlist_items ORDER BY id"));
        QCOMPARE(after.size(), 4);
        QCOMPARE(after.at(0), (QStringList{"21", "4", "0", list({"1;5;1-5", "7;7;7"})}));
        QCOMPARE(after.at(1), (QStringList{"23", "4", "4", list({"3;4;3-4", "20;5;20-5"})}));
        QCOMPARE(after.at(2), (QStringList{"30", "6", "2", "1;1;1"}));
        QCOMPARE(after.at(3).mid(1), (QStringList{"4", "2", "2;2;2"}));
        QVERIFY(after.at(3).at(0).toLongLong() > 30);
    }

    // A failure part-way through a save leaves the stored set as it was.
    void failedSaveWritesNothing()
    {
        storeOldSet();
        exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON wizardlist_items "
            "WHEN instr(NEW.arg1, 'Zła') > 0 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QList<QStringList> stored =
            rows(QStringLiteral("SELECT * FROM wizardlist_items ORDER BY id"));
        Host host;
        Driver driver;
        WizardFile editor(host);
        editor.setModalRunner(driver.runner());
        QVERIFY(editor.GetList(4));
        editor.Text1()->setText(QStringLiteral("Przemianowany"));
        QVERIFY(clickRule(editor, 0));
        QVERIFY(clickItem(editor, QStringLiteral("del")));
        driver.onItem = [&](WizardItem &item) {
            addGroupAbsence(host, item, QStringLiteral("9;Zła"), QStringLiteral("1;1"));
        };
        QVERIFY(clickItem(editor, QStringLiteral("new")));
        QVERIFY(press(editor, "ButtonSave"));
        QVERIFY(editor.isVisible());
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(Messages::shown().first().contains(QStringLiteral("refused")));
        QCOMPARE(rows(QStringLiteral("SELECT * FROM wizardlist_items ORDER BY id")), stored);
        QCOMPARE(rows(QStringLiteral("SELECT nazwa FROM wizardlist WHERE id=4")),
                 QList<QStringList>{{"Stary"}});
        QCOMPARE(editor.result(), int(QDialog::Rejected));
    }

    // The list of sets; without one, edit and delete do nothing.
    void listsStoredSets()
    {
        QCOMPARE(Wizard::newSetName(QDate(2007, 3, 5)),
                 QStringLiteral("Nowe ustawienia z dnia 05.03.2007"));
        Host host;
        Driver driver;
        {
            Wizard wizard(host);
            wizard.setModalRunner(driver.runner());
            QCOMPARE(wizard.windowTitle(), QStringLiteral("Kreator ustawień"));
            QCOMPARE(wizard.List1()->count(), 0);
            QCOMPARE(wizard.List1()->currentRow(), -1);
            QVERIFY(clickItem(wizard, QStringLiteral("edit")));
            QVERIFY(clickItem(wizard, QStringLiteral("del")));
            QVERIFY(driver.shownDialogs.isEmpty());
            QVERIFY(Messages::shown().isEmpty());
        }
        storeOldSet();
        Wizard wizard(host);
        QCOMPARE(texts(wizard.List1()), (QStringList{"Stary", "Inny"}));
        QCOMPARE(wizard.List1()->item(1)->data(Qt::UserRole).toLongLong(), 6);
        QCOMPARE(wizard.List1()->currentRow(), 0);
    }

    // A database that cannot be read, locked by another program or cut
    // short: the list of sets does not come up as if there were none, nor a
    // set's editor as if the set had no rules; the planner reads why.
    void failingDatabase_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("oneSet");
        for (const auto &[kind, name] :
             {std::pair{Kind::Locked, "locked"}, std::pair{Kind::Truncated, "cut short"}}) {
            QTest::addRow("rule sets opened, %s", name) << kind << false;
            QTest::addRow("a set opened, %s", name) << kind << true;
        }
    }
    void failingDatabase()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, oneSet);
        storeOldSet();
        Host host;
        std::unique_ptr<Wizard> wizard;
        if (oneSet) {
            wizard = std::make_unique<Wizard>(host);
            QVERIFY(Keyboard::showActive(*wizard));
        }
        TestSupport::FailingDatabase failing(kind, db().path());
        QVERIFY(failing.isActive());
        if (!oneSet)
            wizard = std::make_unique<Wizard>(host);
        const QStringList shown = Modal::windowsComingUp([&] {
            if (oneSet)
                QVERIFY(clickItem(*wizard, QStringLiteral("edit")));
            else
                wizard->exec();
        });
        QCOMPARE(shown, QStringList());
        QCOMPARE(Messages::shown(), QStringList{TestSupport::FailingDatabase::readFailure(kind)});
    }

    // Create, rename and delete through the list.
    void createRenameDelete()
    {
        storeOldSet();
        Host host;
        Driver driver;
        Wizard wizard(host);
        wizard.setModalRunner(driver.runner());

        // New: the proposed name is refused while taken, then the set is stored.
        Clock::setNow(QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
        exec(QStringLiteral("INSERT INTO wizardlist (nazwa) VALUES (?)"),
             {Wizard::newSetName(QDate(2024, 2, 29))});
        driver.onFile = [&](WizardFile &file) {
            QCOMPARE(file.Text1()->text(), Wizard::newSetName(QDate(2024, 2, 29)));
            QVERIFY(clickItem(file, QStringLiteral("new")));
            QVERIFY(press(file, "ButtonSave"));
            QVERIFY(file.isVisible());
            file.Text1()->setText(QStringLiteral("Lato"));
            QVERIFY(pressSave(file));
        };
        driver.onItem = [&](WizardItem &item) {
            addGroupAbsence(host, item, QStringLiteral("3;Alfa"), QStringLiteral("1;1"));
        };
        QVERIFY(clickItem(wizard, QStringLiteral("new")));
        QCOMPARE(texts(wizard.List1()).last(), QStringLiteral("Lato"));
        QCOMPARE(wizard.List1()->currentRow(), 2);
        const qint64 id = wizard.List1()->currentItem()->data(Qt::UserRole).toLongLong();
        QCOMPARE(rows(QStringLiteral("SELECT nazwa FROM wizardlist WHERE id=?"), {id}),
                 QList<QStringList>{{"Lato"}});
        QCOMPARE(rows(QStringLiteral("SELECT arg1 FROM wizardlist_items WHERE id_parent=?"),
                      {QString::number(id)}),
                 QList<QStringList>{{"3;Alfa"}});

        // A cancelled new set adds nothing.
        driver.onFile = [](WizardFile &file) { QVERIFY(press(file, "ButtonClose")); };
        QVERIFY(clickItem(wizard, QStringLiteral("new")));
        QCOMPARE(wizard.List1()->count(), 3);

        // Rename the first set; its rules are shown to the editor.
        clickEntry(wizard.List1(), 0);
        driver.onFile = [&](WizardFile &file) {
            QCOMPARE(file.Text1()->text(), QStringLiteral("Stary"));
            QCOMPARE(file.Lista()->rowCount(), 3);
            file.Text1()->setText(QStringLiteral("Zima"));
            QVERIFY(pressSave(file));
        };
        QVERIFY(clickItem(wizard, QStringLiteral("edit")));
        QCOMPARE(wizard.List1()->item(0)->text(), QStringLiteral("Zima"));
        QCOMPARE(rows(QStringLiteral("SELECT nazwa FROM wizardlist WHERE id=4")),
                 QList<QStringList>{{"Zima"}});

        // Delete: No keeps it, Yes removes the set and all its rules.
        Messages::clearShown();
        Messages::setNextAnswer(Messages::Answer::No);
        QVERIFY(clickItem(wizard, QStringLiteral("del")));
        QCOMPARE(wizard.List1()->count(), 3);
        Messages::setNextAnswer(Messages::Answer::Yes);
        QVERIFY(clickItem(wizard, QStringLiteral("del")));
        QCOMPARE(Messages::shown(),
                 QStringList(2, QStringLiteral("Czy na pewno chcesz usunąć te ustawienia?")));
        QCOMPARE(texts(wizard.List1()).first(), QStringLiteral("Inny"));
        QCOMPARE(wizard.List1()->count(), 2);
        QVERIFY(wizard.List1()->selectedItems().isEmpty());
        QVERIFY(rows(QStringLiteral("SELECT * FROM wizardlist WHERE id=4")).isEmpty());
        QVERIFY(
            rows(QStringLiteral("SELECT * FROM wizardlist_items WHERE id_parent='4'")).isEmpty());
        QCOMPARE(rows(QStringLiteral("SELECT id FROM wizardlist_items WHERE id_parent='6'")),
                 QList<QStringList>{{"30"}});
        // Nothing selected: another delete asks nothing.
        QVERIFY(clickItem(wizard, QStringLiteral("del")));
        QCOMPARE(Messages::shown().size(), 2);
    }

    // Rows fit the width the column has after each real resize: what the
    // grid's own text layout needs, without a spare line.
    void ruleRowsFitTheWidth()
    {
        storeTallSet();
        const auto opened = OpenedSet::open(8, QSize(520, 460));
        QVERIFY(opened);
        WizardFile &editor = opened->editor;
        QTableWidget *grid = editor.Lista();
        for (const int width : {520, 900, 380, 520}) {
            editor.resize(width, 460);
            QTest::qWait(20);
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QString fault = rowFitFault(grid, row);
                QVERIFY2(fault.isNull(),
                         qPrintable(QStringLiteral("width %1 ").arg(width) + fault));
            }
        }
    }

    // A rule taller than the grid is read to its end with the wheel and with
    // the arrow keys; nothing of it is skipped.
    void tallRuleScrolls()
    {
        storeTallSet();
        const auto opened = OpenedSet::open(8, QSize(380, 300));
        QVERIFY(opened);
        QTableWidget *grid = opened->editor.Lista();
        QWidget *view = grid->viewport();
        const int tall = 1;
        QVERIFY(grid->rowHeight(tall) > 2 * view->height());
        const auto tallRect = [&] { return grid->visualRect(grid->model()->index(tall, 0)); };

        int top = tallRect().top();
        for (int step = 0; step < 100 && tallRect().bottom() >= view->height(); ++step) {
            QWheelEvent wheel(
                QPointF(view->rect().center()), view->mapToGlobal(QPointF(view->rect().center())),
                QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
            QVERIFY(top - tallRect().top() > 0);
            QVERIFY(top - tallRect().top() <= view->height());
            top = tallRect().top();
        }
        QVERIFY(tallRect().bottom() < view->height());

        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, tallRect().top() + 5));
        QCOMPARE(grid->currentRow(), tall);
        top = tallRect().top();
        for (int step = 0; step < 200 && tallRect().bottom() >= view->height(); ++step) {
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->currentRow(), tall);
            QVERIFY(top - tallRect().top() > 0);
            QVERIFY(top - tallRect().top() <= view->height());
            top = tallRect().top();
        }
        QVERIFY(tallRect().bottom() < view->height());
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentRow(), tall + 1);
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(grid->currentRow(), tall);
        for (int step = 0; step < 100 && tallRect().top() < 0; ++step)
            QTest::keyClick(grid, Qt::Key_PageUp);
        QCOMPARE(tallRect().top(), 0);
        QCOMPARE(grid->currentRow(), tall);
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(grid->currentRow(), 0);
    }

    // A rule of many people is drawn as the style draws a wrapped cell, from
    // its start to its end, selected or not, with the focus or without, at
    // each width the window takes; its row fits its sentence at that width.
    void longRuleDrawnAsTheStyleDraws()
    {
        storeLongSet();
        // Its rows, before they fit their sentences, fit the grid.
        const auto opened = OpenedSet::open(9, QSize(420, 400));
        QVERIFY(opened);
        WizardFile &editor = opened->editor;
        QTableWidget *grid = editor.Lista();
        const int tall = 1;
        const auto fits = [&] { return rowFitFault(grid, tall).isNull(); };
        QTest::qWait(20);
        QVERIFY(grid->rowHeight(tall) > 2 * grid->viewport()->height());
        QVERIFY(fits());
        QVERIFY(drawnAsPlain(*grid));

        QVERIFY(clickSeen(*grid, tall));
        QCOMPARE(grid->currentRow(), tall);
        QVERIFY(grid->hasFocus());
        for (int page = 0; page < 3; ++page) {
            QTest::keyClick(grid, Qt::Key_PageDown);
            QCOMPARE(grid->currentRow(), tall);
            QVERIFY(drawnAsPlain(*grid));
        }

        for (const int width : {360, 640, 420}) {
            editor.resize(width, 400);
            QVERIFY(drawnAsPlain(*grid));
            QVERIFY2(fits(), qPrintable(QStringLiteral("at width %1").arg(width)));
        }
        QVERIFY(Mouse::clickWidget(*editor.Text1()));
        QVERIFY(!grid->hasFocus());
        QVERIFY(drawnAsPlain(*grid));
    }

    // A long sentence measures as QFontMetrics measures it wrapped, in fonts
    // of each kind of leading.
    void longSentenceMeasured_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<int>("width");
        for (const char *family : {"DejaVu Sans", "DejaVu Serif", "C059", "URW Bookman"}) {
            for (const int width : {57, 233, 517})
                QTest::addRow("%s at %d", family, width)
                    << QString::fromLatin1(family) << (width == 233 ? 11.5 : 9.0) << width;
        }
    }

    void longSentenceMeasured()
    {
        QFETCH(QString, family);
        QFETCH(qreal, points);
        QFETCH(int, width);
        QFont font(family);
        font.setPointSizeF(points);
        QStringList names;
        for (int i = 1; i <= 300; ++i)
            names << QStringLiteral("Żółkiewski-Wiśniewski %1 Łucja").arg(i);
        const QString text = QStringLiteral("Zwolnienie dla osób: ") + names.join(u", ") +
                             QStringLiteral(" w dniach: 1-31");
        QVERIFY(text.size() >= SentenceDelegate::KeptFrom);
        const int whole = QFontMetrics(font)
                              .boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, text)
                              .height();
        SentenceDelegate sentences;
        QCOMPARE(sentences.wrappedHeight(text, font, width, Qt::LeftToRight,
                                         Qt::AlignLeft | Qt::AlignVCenter),
                 whole);
    }

    // The rule editor's list sizes its rows as the style does: a name too
    // wide for the list scrolls it sideways to its end, one drawn in another
    // font or on two lines is as high as drawn, also as the window narrows.
    void listRowsSizedAsTheStyleSizes()
    {
        QStringList people;
        for (int i = 1; i <= 200; ++i)
            people << QStringLiteral("%1;Nazwisko%1 Jan").arg(i);
        people.insert(2, QStringLiteral("900;王小明 Wang"));
        people.insert(4, QStringLiteral("901;Dwa\nwiersze"));
        people << QStringLiteral("902;") + QString(40, u'M') + QStringLiteral(" Koniec");
        WizItem rule = patrolOf(people);
        Host host;
        WizardItem editor(host);
        editor.setMyItem(&rule);
        editor.GetInfo();
        editor.resize(900, 640);
        QVERIFY(Keyboard::showActive(editor));
        QListWidget *names = editor.List1(WizardItem::Subjects);
        QVERIFY(drawnAsPlain(*names));
        clickEntry(names, 0);
        for (const int width : {900, 640, 420}) {
            editor.resize(width, 640);
            QVERIFY(drawnAsPlain(*names));
            QTest::keyClick(names, Qt::Key_End);
            QVERIFY(drawnAsPlain(*names));
            QTest::keyClick(names, Qt::Key_PageUp);
            QVERIFY(drawnAsPlain(*names));
        }
    }

    // The rule editor's lists follow the desktop's font as it changes under
    // an open window: rows as high and as wide as the style makes them in the
    // new font, larger and smaller.
    void listRowsFollowTheFont()
    {
        QStringList people;
        for (int i = 1; i <= 60; ++i)
            people << QStringLiteral("%1;Nazwisko%1 Jan").arg(i);
        people << QStringLiteral("901;Dwa\nwiersze");
        WizItem rule = patrolOf(people);
        Host host;
        WizardItem editor(host);
        editor.setMyItem(&rule);
        editor.GetInfo();
        editor.resize(640, 640);
        QVERIFY(Keyboard::showActive(editor));
        QListWidget *names = editor.List1(WizardItem::Subjects);
        QVERIFY(drawnAsPlain(*names));
        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
        for (const qreal points : {desktop.pointSizeF() * 2.5, desktop.pointSizeF() * 0.8}) {
            QFont changed = desktop;
            changed.setPointSizeF(points);
            QApplication::setFont(changed);
            QTRY_COMPARE(names->font(), changed);
            QVERIFY2(drawnAsPlain(*names), qPrintable(QStringLiteral("at %1 points").arg(points)));
            QTest::keyClick(names, Qt::Key_End);
            QVERIFY(drawnAsPlain(*names));
        }
    }

    // A set never loses its rules while it stays.
    void failedDeleteKeepsRules()
    {
        storeOldSet();
        exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON wizardlist "
                            "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        Host host;
        Wizard wizard(host);
        Messages::setNextAnswer(Messages::Answer::Yes);
        QVERIFY(clickItem(wizard, QStringLiteral("del")));
        QCOMPARE(Messages::shown().size(), 2);
        QVERIFY(Messages::shown().last().contains(QStringLiteral("kept")));
        QCOMPARE(wizard.List1()->count(), 2);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM wizardlist_items WHERE id_parent='4'")),
                 QList<QStringList>{{"3"}});
    }
};

QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
