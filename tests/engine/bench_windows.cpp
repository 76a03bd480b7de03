// Times what the planner does in the program's own windows around a generated
// month, on units shaped as bench's (1,000, 10,000 and 20,000 people), each
// action driven by mouse and keys where it is drawn and timed until the
// window has drawn its answer. Run by hand on a Release build:
//   build/tests/bench_windows [people]
// Prints the best of three runs of each action, in ms, one column per unit;
// with a number, only that size is run, once (for a profiler).
//   build/tests/bench_windows --shown DIR
// runs each unit once and writes what the windows showed and stored (trees,
// lists, grids with their row heights, the rows of ludzie_last, the picker's
// answer) to DIR/windows-<people>.txt, to compare two builds byte for byte.
// With --cpu, the figures are the processor time of the program's thread in
// place of the time on the clock: steadier on a machine busy with others.
// Under callgrind, each action's instructions are written to a file of their
// own, named by the action:
//   valgrind --tool=callgrind build/tests/bench_windows 20000
#include "controls/BlueCommand.h"
#include "controls/GraphicalCalendar.h"
#include "controls/Kat.h"
#include "controls/ToolBarN.h"
#include "core/DateTimeText.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/Options.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/FlexGrid.h"
#include "core/ui/MonthEdit.h"
#include "engine/ui/BuildTable.h"
#include "engine/ui/Wizard.h"
#include "engine/ui/WizardFile.h"
#include "engine/ui/WizardItem.h"
#include "mainwindow/Bilans.h"
#include "mainwindow/CellList.h"
#include "mainwindow/Panel.h"
#include "mainwindow/SpreadsheetExport.h"
#include "mainwindow/Wykluczenia.h"
#include "masterdata/Copy.h"
#include "masterdata/Grafik.h"
#include "masterdata/Grupy.h"
#include "masterdata/LastDane.h"
#include "masterdata/Ludzie.h"
#include "masterdata/Ludzie_item.h"
#include "masterdata/Opcje.h"
#include "masterdata/SelectItem.h"
#include "masterdata/Sluzby.h"
#include "masterdata/Sluzby_item.h"
#include "masterdata/Zwolnienia_item.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/engine/RandomUnit.h"
#include "tests/support/Mouse.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// When the callgrind header is present, each Stopwatch zeroes the instruction counters and each
// record dumps them under the action's name. Without it, both macros expand to nothing.
#define KADRELO_ZERO_STATS CALLGRIND_ZERO_STATS
#define KADRELO_DUMP_STATS_AT(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define KADRELO_ZERO_STATS
#define KADRELO_DUMP_STATS_AT(name)
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// The actions, in the order they run and print.
enum Action {
    // Each value indexes ActionNames, so the two lists must stay in the same order and of the same
    // length.
    Generate,
    GenerateOver,
    BilansOpen,
    // The three balance modes must stay consecutive after BilansOpen, because runUnit records them
    // as BilansOpen + mode, with mode running 1 to 3.
    BilansPersons,
    BilansDays,
    BilansDuties,
    BilansSearch,
    BilansClose,
    StoreCounts,
    Exclusions,
    OpenRoster,
    PeopleOpen,
    PeopleAll,
    PeopleMiddle,
    PersonEditor,
    CountsOpen,
    CountsMonth,
    CountsSave,
    PeopleEnd,
    PeopleSelectAll,
    PeopleSort,
    PeopleEditSorted,
    PeopleDelete,
    Picker,
    CellAddAll,
    RuleAddAll,
    RuleSetOpenAll,
    RuleOpenAll,
    RuleSaveAll,
    SaveRoster,
    ExportSpreadsheet,
    ExportCsv,
    ExportRtf,
    DutiesOpen,
    DutyEditor,
    HeadCountsOpen,
    HeadCountsMonth,
    CopyOpen,
    CopyMonth,
    OptionsOpen,
    BuildOpen,
    RuleSetsOpen,
    GroupsOpen,
    GroupsPick,
    PersonAbsences,
    PersonAbsencesAll,
    AbsenceOpen,
    AbsenceSave,
    HeadCountsSave,
    MainLarger,
    MainSmaller,
    GridPageDown,
    GridDragEnd,
    GridDragBack,
    GridClick,
    GridRight,
    GridDown,
    ListSortGroup,
    ListSortCount,
    ListSortName,
    ListSelect,
    ListSelectAll,
    CellOpen,
    CellRemove,
    CellSave,
    CalendarMonth,
    CloseRoster,
    CellSaveAll,
};
// One name per Action, in the enum's order. main prints one row per entry, and the callgrind dumps
// are named after these strings.
const char *const ActionNames[] = {
    "generate through the build dialog",
    "generate over an open roster",
    "balance report: open (by groups)",
    "balance report: by persons",
    "balance report: by days",
    "balance report: by duties",
    "balance report: search, whole tree",
    "balance report: close",
    "store the month's counts",
    "exclusions view: open",
    "open a roster file",
    "people window: open",
    "people window: \"Wszystkie\"",
    "people window: a person in the middle",
    "person editor: open",
    "carried-over counts: open",
    "carried-over counts: change month",
    "carried-over counts: save",
    "people window: End",
    "people window: Ctrl+A",
    "people window: sort by \"Stopień\"",
    "people window: edit a person, sorted",
    "people window: delete 1 in 20",
    "picker: answer, every row selected",
    "cell editor: add everybody",
    "rule editor: add everybody",
    "rule set: open, a rule of everybody",
    "rule editor: open a rule of everybody",
    "rule editor: save a rule of everybody",
    "save a roster file",
    "export: XML spreadsheet",
    "export: CSV",
    "balance report: export RTF (by duties)",
    "duties window: open",
    "duty editor: open",
    "head counts: open",
    "head counts: change month",
    "copy window: open",
    "copy window: copy the month",
    "options window: open",
    "build dialog: open",
    "rule sets: open",
    "groups window: open from a rule",
    "groups window: Ctrl+A, \"Wybierz\"",
    "person editor: open, many absences",
    "person editor: absences of every month",
    "absence editor: open",
    "absence editor: save",
    "head counts: save the month",
    "main window: larger",
    "main window: smaller",
    "roster grid: PageDown",
    "roster grid: drag scroll bar to end",
    "roster grid: drag scroll bar back",
    "roster grid: a cell clicked",
    "roster grid: Right arrow",
    "roster grid: Down arrow",
    "people list: sort by \"Grupa\"",
    "people list: sort by \"Ilość\"",
    "people list: sort by \"Nazwisko\"",
    "people list: a person clicked",
    "people list: Ctrl+A",
    "cell editor: open (double click)",
    "cell editor: remove a person",
    "cell editor: save",
    "calendar: next month",
    "close the roster, not saved",
    "cell editor: save, everybody added",
};

using Figures = QMap<int, QList<double>>; // action -> ms of each run

// What the windows showed, when asked for (--shown).
QStringList *g_shown = nullptr;

// Writes each item depth-first, indented two spaces per level: its columns joined by '|', then the
// first column's UserRole and UserRole+1 data in brackets. It writes nothing unless --shown set
// g_shown.
void showTree(const QString &title, const QTreeWidget *tree)
{
    if (!g_shown)
        return;
    *g_shown << title;
    // Held in a std::function so that the lambda can call itself for each child.
    std::function<void(const QTreeWidgetItem *, int)> walk = [&](const QTreeWidgetItem *node,
                                                                 int level) {
        QStringList columns;
        for (int c = 0; c < node->columnCount(); ++c)
            columns << node->text(c);
        *g_shown << QString(2 * level, u' ') + columns.join(u'|') + QStringLiteral(" [") +
                        node->data(0, Qt::UserRole).toString() + u'|' +
                        node->data(0, Qt::UserRole + 1).toString() + u']';
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), level + 1);
    };
    // Top-level items start at level 0, so they carry no indent.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
}

// A model's rows (the main window's people, the balance tree) written as
// showTree writes a tree.
void showTree(const QString &title, const QTreeView *view)
{
    if (!g_shown)
        return;
    *g_shown << title;
    const QAbstractItemModel *model = view->model();
    // Recurses into every row's first-column index. The walk stops wherever the model reports no
    // rows under an index.
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int level) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            QStringList columns;
            for (int c = 0; c < model->columnCount(parent); ++c)
                columns << model->index(r, c, parent).data().toString();
            const QModelIndex first = model->index(r, 0, parent);
            *g_shown << QString(2 * level, u' ') + columns.join(u'|') + QStringLiteral(" [") +
                            first.data(Qt::UserRole).toString() + u'|' +
                            first.data(Qt::UserRole + 1).toString() + u']';
            walk(first, level + 1);
        }
    };
    // The invalid index is the model's root, so the walk starts at the top-level rows.
    walk(QModelIndex(), 0);
}

// Writes every row's height, then all of its cells including the fixed ones, joined by '|'. The
// grid is first scrolled across its whole width.
void showGrid(const QString &title, FlexGrid *grid)
{
    if (!g_shown)
        return;
    // Every column brought into view once, as a planner reading the whole
    // month does: the rows have then grown to every text.
    const int left = grid->leftCol();
    // Each scrollable column is set as the left column and the grid repainted, so rows that grow
    // to fit their text have grown before their heights are read.
    for (int c = grid->fixedCols(); c < grid->cols(); ++c) {
        grid->setLeftCol(c);
        grid->viewport()->repaint();
    }
    // The planner's scroll position is put back, so the dump leaves the grid where the action left
    // it.
    grid->setLeftCol(left);
    *g_shown << title;
    for (int r = 0; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            cells << grid->text(r, c);
        *g_shown << QString::number(grid->rowHeight(r)) + u':' + cells.join(u'|');
    }
}

// A list's entries, its current row and how many are selected.
void showList(const QString &title, const QListWidget *list)
{
    if (!g_shown)
        return;
    // Entries are joined on one line after a header line with the current row and the selection
    // count. A change in either shows in a byte comparison.
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    *g_shown << title + QStringLiteral(": current %1, %2 selected")
                            .arg(list->currentRow())
                            .arg(list->selectedItems().size())
             << entries.join(u'|');
}

// The rule-set editor's rows, each with its height.
void showRules(const QString &title, const QTableWidget *grid)
{
    if (!g_shown)
        return;
    *g_shown << title;
    // One line per row, its height then the text of column 0.
    for (int r = 0; r < grid->rowCount(); ++r)
        *g_shown << QString::number(grid->rowHeight(r)) + u':' + grid->item(r, 0)->text();
}

void showStored(const QString &title)
{
    if (!g_shown)
        return;
    *g_shown << title;
    // Rows are ordered by id so the dump has a fixed order. Each field carries its value's type
    // name, so a value stored as another type shows even when its text is the same.
    auto rs = Globals::database()->openQuery(
        QStringLiteral("SELECT id_osoba, ilosc, data, miesiac FROM ludzie_last ORDER BY id"));
    // A query that returned no recordset writes only the title.
    for (; rs && !rs->eof(); rs->moveNext()) {
        QStringList fields;
        for (const QString &field : rs->fieldNames())
            fields << rs->value(field).toString() + u'/' + rs->value(field).typeName();
        *g_shown << fields.join(u'|');
    }
}

// Until the windows have drawn what the action changed.
void settle()
{
    // Delivers events posted so far, then runs one pass of the event loop, so a timed action ends
    // after the windows have handled and drawn what it queued.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Wall-clock time, or with --cpu the processor time of the program's thread,
// which other programs on a busy machine disturb less.
bool g_cpuTime = false;

// Only differences between two calls are used. The clock's starting point, set at its first call,
// therefore does not matter.
qint64 nowNs()
{
    if (!g_cpuTime) {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        return clock.nsecsElapsed();
    }
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds are folded into one count; for example, 2 s and 5 ns give
    // 2000000005.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Under callgrind, an action is counted from here to its figure (record).
class Stopwatch
{
public:
    // m_start is read by its member initializer before this body zeroes callgrind's counters, so
    // the clock and the instruction count start together at construction.
    Stopwatch() { KADRELO_ZERO_STATS; }
    // Nanoseconds to milliseconds: 1,500,000 ns gives 1.5.
    double ms() const { return double(nowNs() - m_start) / 1e6; }

private:
    qint64 m_start = nowNs();
};

// Appends one figure per run for the action. The run's callgrind counts are dumped under the
// action's name, so each action gets its own file.
void record(Figures &figures, int action, const Stopwatch &start)
{
    figures[action] << start.ms();
    KADRELO_DUMP_STATS_AT(ActionNames[action]);
}

// Ends the process at once with status 1. Local objects, open windows and open transactions are
// not destroyed, and no table is printed.
[[noreturn]] void fail(const QString &what)
{
    QTextStream(stderr) << "bench_windows: " << what << "\n";
    std::exit(1);
}

// Writes the file the command asks for into path (the dialog's file type
// where given), timed as action; the file is not kept.
void timeFileCommand(Figures &figures, int action, QAction *command, const QString &path,
                     int fileType = -1)
{
    // The name is set before the trigger, because the command asks for its file inside the trigger
    // call.
    FileDialogs::setNextFileName(path, fileType);
    const Stopwatch start;
    command->trigger();
    settle();
    record(figures, action, start);
    // A missing file stops the bench with the messages shown so far.
    if (!QFileInfo::exists(path))
        fail(QStringLiteral("%1 wrote no file: %2")
                 .arg(QString::fromLatin1(ActionNames[action]), Messages::shown().join(u'|')));
    // The messages are cleared and the file removed, so the next command and the next run start
    // without them.
    Messages::clearShown();
    QFile::remove(path);
}

// Windows opened modally are handed to the bench in place of exec().
template <typename Window> class InPlace : public Window
{
public:
    using Window::Window;
    // One-shot handler for the next modal window. showModal takes it out before calling it, so a
    // handler serves one window and must set onModal again for any modal window opened from inside
    // it.
    std::function<int(QDialog &)> onModal;

protected:
    // Replaces the window's modal hook. Whatever the handler returns becomes the window's result
    // code, and a modal window with no handler set stops the bench.
    int showModal(QDialog &dialog) override
    {
        auto handler = std::exchange(onModal, nullptr);
        if (!handler)
            fail(QStringLiteral("unexpected window %1").arg(dialog.metaObject()->className()));
        return handler(dialog);
    }
};

// Clicks the middle of the keyed item's width at half the bar's height. The click goes through the
// bar's own mouse handling, as a planner's does.
void clickToolbar(ToolBarN *bar, const QString &key)
{
    QTest::mouseClick(
        bar, Qt::LeftButton, {},
        QPoint(int(bar->GetLeftPosition(key) + bar->GetItemWidth() / 2), ToolBarN::BarHeight / 2));
}

// Buttons are found by object name. A missing one stops the bench, so an action is never timed as
// doing nothing.
void clickButton(QWidget *window, const QString &name)
{
    auto *button = window->findChild<BlueCommand *>(name);
    if (!button)
        fail(QStringLiteral("no button %1").arg(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The item is scrolled into view first, because visualItemRect of an off-screen item lies outside
// the viewport and the click would miss.
void clickNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (!node)
        fail(QStringLiteral("no node to click"));
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// The window's month picker moved to the month after month, then back to
// month with the key Down, which is timed.
MonthEdit *timeMonthBack(QWidget &window, const QDate &month, Figures &figures, int action)
{
    // Only the Down key is timed: setting the month after beforehand means the key press itself
    // loads the given month. For example, for March the picker is set to April and Down brings
    // back March.
    auto *picker = window.findChild<MonthEdit *>(QStringLiteral("poleData"));
    if (!picker)
        fail(QStringLiteral("%1 has no month picker").arg(window.objectName()));
    picker->setDate(month.addMonths(1));
    settle();
    picker->setFocus();
    const Stopwatch change;
    QTest::keyClick(picker, Qt::Key_Down);
    settle();
    record(figures, action, change);
    // Returned so that callers can move the same picker again later.
    return picker;
}

// Shows a modal window in place, times its opening from start and runs more on it.
// Times the opening of the modal window T that trigger brings up, from the
// trigger on; more then works on the open window before it closes. With a
// closing action, the window is closed by its button "Zamknij" and timed
// until its owner has let it go.
template <typename T, typename Owner>
void timeModal(InPlace<Owner> &owner, Figures &figures, int action,
               const std::function<void()> &trigger, const std::function<void(T &)> &more = {},
               int closing = -1)
{
    // start is made a member of the captured state before the handler exists and is restarted just
    // before the trigger, so setting up the handler is not timed.
    Stopwatch start;
    std::optional<Stopwatch> closed;
    bool opened = false;
    // Checks the window's type, shows it, settles and records the opening. It then runs more,
    // optionally starts the closing clock and clicks ButtonClose, and finally rejects the window
    // in every case.
    owner.onModal = [&](QDialog &dialog) {
        auto *window = qobject_cast<T *>(&dialog);
        if (!window)
            fail(QStringLiteral("%1 did not open").arg(T::staticMetaObject.className()));
        opened = true;
        dialog.show();
        settle();
        record(figures, action, start);
        if (more)
            more(*window);
        if (closing >= 0) {
            // The closing clock starts before the button click and is read in the outer function
            // only after the owner's call has returned and events have settled.
            closed.emplace();
            clickButton(&dialog, QStringLiteral("ButtonClose"));
        }
        // Rejecting here closes the window whatever more or the close button did. The owner sees
        // Rejected.
        dialog.reject();
        settle();
        return QDialog::Rejected;
    };
    start = Stopwatch();
    trigger();
    // If opened is still false, the trigger never reached the owner's showModal with any window.
    if (!opened)
        fail(QStringLiteral("%1 did not open").arg(T::staticMetaObject.className()));
    if (closed) {
        settle();
        record(figures, closing, *closed);
    }
}

// The list of everybody as the planner goes through it: to its end, all of
// it selected, sorted by a column, a person edited and people deleted. What
// they change in the database is rolled back afterwards.
void runPeopleList(InPlace<Ludzie> &window, int people, Figures &figures)
{
    // Expects the window to list exactly people persons, which the caller ensures by first
    // clicking the "ALL" node. End must make the last of them current.
    QTreeWidget *list = window.lista();
    list->setFocus();
    auto timeKey = [&](int action, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        const Stopwatch start;
        QTest::keyClick(list, key, modifiers);
        settle();
        record(figures, action, start);
    };
    timeKey(PeopleEnd, Qt::Key_End, {});
    if (list->currentItem() != list->topLevelItem(people - 1))
        fail(QStringLiteral("End did not reach the last person"));
    timeKey(PeopleSelectAll, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A must select every row, counted through the selection model.
    if (list->selectionModel()->selectedRows().size() != people)
        fail(QStringLiteral("Ctrl+A selected %1")
                 .arg(list->selectionModel()->selectedRows().size()));

    // Clicks the middle of the third header section. The check after requires the sort indicator
    // to be on that section.
    QHeaderView *header = list->header();
    {
        const Stopwatch start;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                                 header->height() / 2));
        settle();
        record(figures, PeopleSort, start);
        if (header->sortIndicatorSection() != 2)
            fail(QStringLiteral("the list is not sorted by its third column"));
    }

    // The transaction opens here, so the rank change and the deletions below are undone by the
    // rollback at the end. Later runs then start from the same people.
    Db::Database *db = Globals::database();
    if (!db->beginTransaction())
        fail(QStringLiteral("no transaction: %1").arg(db->errorString()));
    // A person moved to another rank, and so to another place in the list.
    clickNode(list, list->topLevelItem(0));
    QTreeWidgetItem *edited = list->currentItem();
    // The new rank always differs from the shown one: "szer." when it is "kpr.", otherwise "kpr.".
    const QString rank =
        edited->text(2) == QLatin1String("kpr.") ? QStringLiteral("szer.") : QStringLiteral("kpr.");
    // The editor's rank field has its text selected with Ctrl+A and replaced by typing. The person
    // is then saved with ButtonOK, and the dialog's result is passed back as its exec() result.
    window.onModal = [&](QDialog &dialog) {
        dialog.show();
        settle();
        auto *field = dialog.findChild<QComboBox *>(QStringLiteral("poleStopien"));
        if (!field)
            fail(QStringLiteral("the person editor has no rank field"));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, rank);
        clickButton(&dialog, QStringLiteral("ButtonOK")); // "Zapisz"
        return dialog.result();
    };
    {
        const Stopwatch start;
        // Return opens the person editor on the current row. The handler above saves inside this
        // call, so the figure covers the edit and the re-sort.
        QTest::keyClick(list, Qt::Key_Return);
        settle();
        record(figures, PeopleEditSorted, start);
    }
    // After saving, the item must show the new rank, stay current and have left row 0, which
    // proves the sorted list placed it again.
    if (edited->text(2) != rank || list->currentItem() != edited ||
        list->indexOfTopLevelItem(edited) == 0)
        fail(QStringLiteral("the edited person shows %1").arg(edited->text(2)));

    // One person in twenty, from the middle on.
    const int first = people / 2;
    // For 10,000 people, rows 5000 to 5499 are selected: 500 people.
    const int count = people / 20;
    clickNode(list, list->topLevelItem(first));
    QTreeWidgetItem *last = list->topLevelItem(first + count - 1);
    list->scrollToItem(last);
    // A shift-click extends the selection from the clicked first row to the last one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      list->visualItemRect(last).center());
    settle();
    if (list->selectionModel()->selectedRows().size() != count)
        fail(QStringLiteral("%1 people selected to delete")
                 .arg(list->selectionModel()->selectedRows().size()));
    // The deletion's confirmation question is answered Yes ahead of time.
    Messages::setNextAnswer(Messages::Answer::Yes);
    {
        const Stopwatch start;
        clickToolbar(window.findChild<ToolBarN *>(), QStringLiteral("del"));
        settle();
        record(figures, PeopleDelete, start);
    }
    // Exactly count rows must have gone from the list.
    if (list->topLevelItemCount() != people - count)
        fail(QStringLiteral("deleting left %1 people: %2")
                 .arg(list->topLevelItemCount())
                 .arg(Messages::shown().join(u'|')));
    Messages::clearShown();
    // Undoes the edit and the deletions.
    if (!db->rollback())
        fail(QStringLiteral("no rollback: %1").arg(db->errorString()));
}

// Runs handler on the modal window T that trigger opens with exec() (inside
// the call); handler closes it.
template <typename T>
void whenOpened(const std::function<void()> &trigger, const std::function<void(T &)> &handler)
{
    // A zero-interval timer fires inside the modal window's own exec() loop until the active modal
    // widget is a T. The handler must then close that window so that trigger can return.
    bool handled = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        // Ticks that find no T, or another modal window, are skipped.
        if (!window)
            return;
        // Stopped before the handler, so windows the handler opens do not restart the search.
        poll.stop();
        settle();
        handled = true;
        handler(*window);
    });
    poll.start();
    trigger();
    // handled is still false only when no T ever became the active modal window during the
    // trigger.
    if (!handled)
        fail(QStringLiteral("%1 did not open").arg(T::staticMetaObject.className()));
}

// whenOpened, the opening timed from the trigger on as action.
template <typename T>
void timeOpened(Figures &figures, int action, const std::function<void()> &trigger,
                const std::function<void(T &)> &handler)
{
    // The stopwatch starts inside the wrapped trigger, just before it. It is read at the first
    // tick that finds the window, after that tick has settled.
    std::optional<Stopwatch> start;
    whenOpened<T>(
        [&] {
            start.emplace();
            trigger();
        },
        [&](T &window) {
            record(figures, action, *start);
            handler(window);
        });
}

// The people picker that trigger opens (modally, inside the call) answered as
// the planner answers it: "Wszystkie", Ctrl+A, then "Wybierz", from whose
// click on start times.
void pickEverybody(const std::function<void()> &trigger, std::optional<Stopwatch> &start)
{
    // The picker is set to "ALL", its first row clicked and every row selected. start begins just
    // before "Wybierz", and the caller reads it after the picker has closed and events have
    // settled.
    whenOpened<Ludzie>(trigger, [&](Ludzie &window) {
        clickNode(window.tvKat()->tree(), window.tvKat()->Nodes().Item(QStringLiteral("ALL")));
        settle();
        QTreeWidget *list = window.lista();
        clickNode(list, list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        settle();
        start.emplace();
        clickButton(&window, QStringLiteral("ButtonOK")); // "Wybierz"
    });
}

// The list holds everybody, the row at current its current and only selected one.
void checkEverybody(const QString &what, const QListWidget *list, int people, int current)
{
    // Fails unless the list holds people entries with exactly one selected, which is also the
    // current row.
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (list->count() != people || list->currentRow() != current || selected.size() != 1 ||
        selected.first() != list->item(current))
        fail(QStringLiteral("%1 lists %2, row %3 current, %4 selected")
                 .arg(what)
                 .arg(list->count())
                 .arg(list->currentRow())
                 .arg(selected.size()));
}

// Everybody added to one cell of the roster through the picker, then "Anuluj".
void runCellEditor(InPlace<Panel> &panel, int people, Figures &figures)
{
    // The cell editor opens from a double click on the first data cell. The figure runs from
    // "Wybierz" in the picker until the cell editor has drawn everybody.
    bool opened = false;
    panel.onModal = [&](QDialog &dialog) {
        auto *editor = qobject_cast<CellList *>(&dialog);
        if (!editor)
            fail(QStringLiteral("the cell editor did not open"));
        opened = true;
        dialog.show();
        settle();
        std::optional<Stopwatch> start;
        pickEverybody([&] { clickToolbar(editor->ToolBar(), QStringLiteral("new")); }, start);
        settle();
        record(figures, CellAddAll, *start);
        // The people the cell held stay where they were, everybody else after them.
        checkEverybody(QStringLiteral("the cell editor"), editor->List1(), people, people - 1);
        clickButton(&dialog, QStringLiteral("ButtonClose")); // "Anuluj"
        settle();
        return dialog.result();
    };
    FlexGrid *grid = panel.Lista();
    // Fails both when the double click lands on no cell and when it opens no modal window.
    if (!Mouse::doubleClickCell(*grid, grid->fixedRows(), grid->fixedCols()) || !opened)
        fail(QStringLiteral("the cell editor did not open"));
}

// In the rule sets: a new set's new rule of people taking only some duties,
// everybody added to it through the picker, cancelled; then a stored rule of
// everybody opened from its set. What is stored for it is rolled back.
void runRuleEditor(InPlace<Panel> &panel, int people, Figures &figures)
{
    // The transaction opens first, so the set inserted below disappears at the rollback.
    Db::Database *db = Globals::database();
    if (!db->beginTransaction())
        fail(QStringLiteral("no transaction: %1").arg(db->errorString()));
    // One "id;nazwisko imie" entry per person, ordered by id.
    QStringList everybody;
    for (auto rs =
             db->openQuery(QStringLiteral("SELECT id, nazwisko, imie FROM ludzie ORDER BY id"));
         rs && !rs->eof(); rs->moveNext())
        everybody << rs->text(QStringLiteral("id")) + u';' + rs->text(QStringLiteral("nazwisko")) +
                         u' ' + rs->text(QStringLiteral("imie"));
    const QString everybodySet = QStringLiteral("Wszyscy");
    // Stores a set named everybodySet holding one item of Kind 5. Its arg1 is every person's entry
    // joined by NUL characters, and its arg2 is the first duty's "id;nazwa".
    if (!db->execute(QStringLiteral("INSERT INTO wizardlist (nazwa) VALUES (?)"), {everybodySet}) ||
        !db->execute(QStringLiteral("INSERT INTO wizardlist_items (id_parent, Kind, arg1, arg2, "
                                    "Dates) SELECT id, 5, ?, (SELECT id || ';' || nazwa FROM "
                                    "sluzby ORDER BY id LIMIT 1), '1;31;1-31' FROM wizardlist "
                                    "WHERE nazwa=?"),
                     {everybody.join(QChar(u'\0')), everybodySet}))
        fail(QStringLiteral("the rule of everybody was not stored: %1").arg(db->errorString()));

    // Adding covers the first pass, through a new set and a new rule. Opening covers the pass
    // through the stored set, after the wizard's "new" has returned.
    enum { Adding, Opening } phase = Adding;
    bool reopened = false;
    bool saved = false;
    std::optional<Stopwatch> start;
    // The wizard hands its own modal windows, WizardFile and WizardItem, to this runner, which
    // chooses what to do from the window's type and the phase.
    const auto runner = [&](QDialog &dialog) {
        dialog.show();
        settle();
        auto *file = qobject_cast<WizardFile *>(&dialog);
        auto *item = qobject_cast<WizardItem *>(&dialog);
        // A new set: "new" opens a new rule inside this call, and the set is then cancelled below.
        if (file && phase == Adding) {
            clickToolbar(file->ToolBar(), QStringLiteral("new"));
        } else if (file) {
            record(figures, RuleSetOpenAll, *start);
            QTableWidget *grid = file->Lista();
            if (grid->rowCount() != 1)
                fail(QStringLiteral("the set of everybody holds %1 rules").arg(grid->rowCount()));
            showRules(QStringLiteral("rule set opened"), grid);
            const QString sentence = grid->item(0, 0)->text();
            // The rule is taller than the grid: clicked where it is seen.
            const QRect seen =
                grid->visualRect(grid->model()->index(0, 0)) & grid->viewport()->rect();
            start.emplace();
            // The click opens the rule editor inside this call. Its branch below records
            // RuleOpenAll from this start and restarts start before "Zapisz", so RuleSaveAll runs
            // from that click until the grid has been written again.
            Mouse::Detail::clickAt(*grid->viewport(), seen.center(), QStringLiteral("the rule"),
                                   true, {});
            // "Zapisz" in the rule editor: the row written again, as it was.
            settle();
            record(figures, RuleSaveAll, *start);
            if (!saved || grid->rowCount() != 1 || grid->item(0, 0)->text() != sentence)
                fail(QStringLiteral("the saved rule of everybody reads otherwise"));
            showRules(QStringLiteral("rule set after saving its rule"), grid);
        } else if (item && phase == Adding) {
            QComboBox *kinds = item->Combo1();
            kinds->setFocus();
            QTest::keyClick(kinds, Qt::Key_Down);
            QTest::keyClick(kinds, Qt::Key_Down);
            settle();
            auto *bar = item->findChild<QToolBar *>(QStringLiteral("tbButtons_0"));
            // The add button is the widget the Subjects toolbar draws for its "add" action.
            QWidget *add = bar ? bar->widgetForAction(item->toolbarAction(WizardItem::Subjects,
                                                                          QStringLiteral("add")))
                               : nullptr;
            if (kinds->currentData().toInt() != 5 || !add)
                fail(QStringLiteral("no rule of people taking only some duties"));
            pickEverybody([&] { QTest::mouseClick(add, Qt::LeftButton); }, start);
            settle();
            record(figures, RuleAddAll, *start);
            // As in the cell editor, the last row must be the current and only selected one.
            checkEverybody(QStringLiteral("the rule editor"), item->List1(WizardItem::Subjects),
                           people, people - 1);
            showList(QStringLiteral("rule editor, everybody added"),
                     item->List1(WizardItem::Subjects));
        } else if (item) {
            // The stored rule must list everybody with the first row current.
            record(figures, RuleOpenAll, *start);
            reopened = true;
            checkEverybody(QStringLiteral("the opened rule"), item->List1(WizardItem::Subjects),
                           people, 0);
            // All three lists of the rule are dumped, not only the subjects.
            for (int k = 0; k < 3; ++k)
                showList(QStringLiteral("opened rule, list %1").arg(k), item->List1(k));
            start.emplace();
            clickButton(&dialog, QStringLiteral("Command1")); // "Zapisz"
            // The result after "Zapisz" decides saved. Returning here skips the "Anuluj" below.
            saved = dialog.result() == QDialog::Accepted;
            return dialog.result();
        } else {
            fail(QStringLiteral("unexpected window %1").arg(dialog.metaObject()->className()));
        }
        // Shared exit for the two Adding branches and the stored set: each is cancelled so the
        // wizard's call returns.
        clickButton(&dialog, QStringLiteral("ButtonClose")); // "Anuluj"
        settle();
        return dialog.result();
    };
    bool opened = false;
    // In the wizard, "new" runs the whole adding pass inside its call. The stored set is then
    // found by its exact name and clicked, and "edit" runs the opening pass before the wizard is
    // closed.
    panel.onModal = [&](QDialog &dialog) {
        auto *wizard = qobject_cast<Wizard *>(&dialog);
        if (!wizard)
            fail(QStringLiteral("the rule sets did not open"));
        opened = true;
        wizard->setModalRunner(runner);
        dialog.show();
        settle();
        clickToolbar(wizard->ToolBar(), QStringLiteral("new"));
        phase = Opening;
        const QList<QListWidgetItem *> sets =
            wizard->List1()->findItems(everybodySet, Qt::MatchExactly);
        // Exactly one set may carry the name, because it is inserted once in this transaction.
        if (sets.size() != 1 ||
            !Mouse::clickRow(*wizard->List1(), wizard->List1()->row(sets.first())))
            fail(QStringLiteral("the set of everybody is not listed"));
        start.emplace();
        clickToolbar(wizard->ToolBar(), QStringLiteral("edit"));
        clickButton(&dialog, QStringLiteral("ButtonClose")); // "Zamknij"
        settle();
        return dialog.result();
    };
    // Everything above runs inside this click: the wizard opens modally through the panel's
    // handler.
    clickToolbar(panel.ToolBar1(), QStringLiteral("kreator"));
    // All three passes must have happened: the wizard opened, the stored rule reopened and saved.
    if (!opened || !reopened || !saved)
        fail(QStringLiteral("the rule sets did not run through"));
    // Removes the stored set and its rule.
    if (!db->rollback())
        fail(QStringLiteral("no rollback: %1").arg(db->errorString()));
}

// Every list of the window, as showList writes one.
void showLists(const QString &title, const QWidget *window)
{
    if (!g_shown)
        return;
    // List widgets first, then tree widgets, in the order findChildren returns them.
    for (const QListWidget *list : window->findChildren<QListWidget *>())
        showList(title + u' ' + list->objectName(), list);
    for (const QTreeWidget *tree : window->findChildren<QTreeWidget *>())
        showTree(title + u' ' + tree->objectName(), tree);
}

// The texts of a window's fields.
void showFields(const QString &title, const QWidget *window)
{
    if (!g_shown)
        return;
    QStringList texts;
    // Only line edits are written, as objectName=text pairs joined by '|'.
    for (const QLineEdit *field : window->findChildren<QLineEdit *>())
        texts << field->objectName() + u'=' + field->text();
    *g_shown << title << texts.join(u'|');
}

// The windows around the master data and the rule sets that open from the
// main window's toolbar: the duties with a duty's editor, the head-count
// calendar and its month copy, the options, the build dialog, the rule sets
// with the groups picked for a rule, and a person's many absences. What they
// store is rolled back.
void runMoreWindows(InPlace<Panel> &panel, const QDate &month, int people, Figures &figures)
{
    // One transaction covers every window below, so copies, saves and added absences are rolled
    // back together.
    Db::Database *db = Globals::database();
    if (!db->beginTransaction())
        fail(QStringLiteral("no transaction: %1").arg(db->errorString()));
    ToolBarN *bar = panel.ToolBar1();

    // The duties window opens through the panel's handler. Windows opened from it use exec() and
    // are caught by timeOpened.
    timeModal<Sluzby>(
        panel, figures, DutiesOpen, [&] { clickToolbar(bar, QStringLiteral("sluzby")); },
        [&](Sluzby &duties) {
            QTreeWidget *list = duties.lista();
            showTree(QStringLiteral("duties"), list);
            if (list->topLevelItemCount() == 0)
                fail(QStringLiteral("the duties window lists nothing"));
            // A duty from the middle of the list is made current for Return to open.
            clickNode(list, list->topLevelItem(list->topLevelItemCount() / 2));
            settle();
            timeOpened<Sluzby_item>(
                figures, DutyEditor, [&] { QTest::keyClick(list, Qt::Key_Return); },
                [&](Sluzby_item &editor) {
                    showFields(QStringLiteral("duty editor"), &editor);
                    clickButton(&editor, QStringLiteral("ButtonClose"));
                });
            auto *dutiesBar = duties.findChild<ToolBarN *>();
            // The head-count calendar opens from the duties window's toolbar.
            timeOpened<Grafik>(
                figures, HeadCountsOpen, [&] { clickToolbar(dutiesBar, QStringLiteral("grafik")); },
                [&](Grafik &calendar) {
                    MonthEdit *picker = timeMonthBack(calendar, month, figures, HeadCountsMonth);
                    // After the timed Down, the calendar must hold the first day of the requested
                    // month.
                    if (calendar.month() != QDate(month.year(), month.month(), 1))
                        fail(QStringLiteral("the head counts show %1")
                                 .arg(calendar.month().toString()));
                    showGrid(QStringLiteral("head counts"), calendar.lista());
                    {
                        // Saving must leave no message and no unsaved change.
                        const Stopwatch saving;
                        clickToolbar(calendar.findChild<ToolBarN *>(), QStringLiteral("save"));
                        settle();
                        record(figures, HeadCountsSave, saving);
                        if (!Messages::shown().isEmpty() || calendar.isChanged())
                            fail(QStringLiteral("saving the head counts: %1")
                                     .arg(Messages::shown().join(u'|')));
                    }
                    // The copy window opens from the calendar's toolbar. Its ButtonOK must produce
                    // the one success message and nothing else.
                    timeOpened<Copy>(
                        figures, CopyOpen,
                        [&] {
                            clickToolbar(calendar.findChild<ToolBarN *>(), QStringLiteral("copy"));
                        },
                        [&](Copy &copy) {
                            const Stopwatch copying;
                            clickButton(&copy, QStringLiteral("ButtonOK")); // "Kopiuj"
                            settle();
                            record(figures, CopyMonth, copying);
                            if (Messages::shown() !=
                                QStringList{QStringLiteral("Kopiowanie przebiegło pomyślnie.")})
                                fail(QStringLiteral("the copy: %1")
                                         .arg(Messages::shown().join(u'|')));
                            Messages::clearShown();
                            clickButton(&copy, QStringLiteral("ButtonClose"));
                        });
                    // The month after is loaded and its grid dumped under "head counts copied".
                    picker->setDate(month.addMonths(1));
                    settle();
                    showGrid(QStringLiteral("head counts copied"), calendar.lista());
                    // Closing the calendar lets the duties window's call return.
                    calendar.reject();
                });
        });

    timeModal<Opcje>(
        panel, figures, OptionsOpen, [&] { clickToolbar(bar, QStringLiteral("options")); },
        [](Opcje &options) { showLists(QStringLiteral("options"), &options); });

    timeModal<BuildTable>(
        panel, figures, BuildOpen, [&] { clickToolbar(bar, QStringLiteral("create")); },
        [](BuildTable &build) { showLists(QStringLiteral("build dialog"), &build); });

    // A new set's new rule of groups taking only some duties: its groups
    // picked from the groups window, then everything cancelled.
    const auto runner = [&](QDialog &dialog) {
        // This runner's windows appear only inside the wizard's "new" below: a new set, then its
        // new rule.
        dialog.show();
        settle();
        // A new set: "new" opens a new rule inside this call.
        if (auto *file = qobject_cast<WizardFile *>(&dialog)) {
            clickToolbar(file->ToolBar(), QStringLiteral("new"));
        } else if (auto *item = qobject_cast<WizardItem *>(&dialog)) {
            auto *buttons = item->findChild<QToolBar *>(QStringLiteral("tbButtons_0"));
            QWidget *add = buttons ? buttons->widgetForAction(item->toolbarAction(
                                         WizardItem::Subjects, QStringLiteral("add")))
                                   : nullptr;
            // The new rule must open on the kind with data 0 and have its subjects "add" button.
            if (item->Combo1()->currentData().toInt() != 0 || !add)
                fail(QStringLiteral("no rule of groups taking only some duties"));
            std::optional<Stopwatch> start;
            // The groups window opens with exec() from "add". There the first row is clicked,
            // every group selected, and "Wybierz" pressed.
            timeOpened<Grupy>(
                figures, GroupsOpen, [&] { QTest::mouseClick(add, Qt::LeftButton); },
                [&](Grupy &groups) {
                    QListWidget *list = groups.lTasks();
                    showList(QStringLiteral("groups"), list);
                    if (!Mouse::clickRow(*list, 0))
                        fail(QStringLiteral("no group to click"));
                    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
                    settle();
                    start.emplace();
                    clickButton(&groups, QStringLiteral("ButtonOK")); // "Wybierz"
                });
            settle();
            // Timed from "Wybierz" until the rule editor has drawn the picked groups.
            record(figures, GroupsPick, *start);
            showList(QStringLiteral("rule editor, every group added"),
                     item->List1(WizardItem::Subjects));
        } else {
            fail(QStringLiteral("unexpected window %1").arg(dialog.metaObject()->className()));
        }
        // The rule and then the set are both cancelled, so nothing of them is stored.
        clickButton(&dialog, QStringLiteral("ButtonClose")); // "Anuluj"
        settle();
        return dialog.result();
    };
    // The rule sets are dumped, the runner installed, and "new" runs the chain above inside its
    // call. timeModal then rejects the wizard.
    timeModal<Wizard>(
        panel, figures, RuleSetsOpen, [&] { clickToolbar(bar, QStringLiteral("kreator")); },
        [&](Wizard &wizard) {
            showList(QStringLiteral("rule sets"), wizard.List1());
            wizard.setModalRunner(runner);
            clickToolbar(wizard.ToolBar(), QStringLiteral("new"));
        });

    {
        // A separate people window, listing everybody, is used to reach one person's absences.
        InPlace<Ludzie> window;
        window.resize(900, 600);
        window.show();
        settle();
        QTreeWidget *tree = window.tvKat()->tree();
        clickNode(tree, window.tvKat()->Nodes().Item(QStringLiteral("ALL")));
        settle();
        QTreeWidget *list = window.lista();
        // The person from the middle of the list. id_item is the row key with its first three
        // characters dropped.
        QTreeWidgetItem *person = list->topLevelItem(people / 2);
        const QString key = person->data(0, Qt::UserRole).toString();
        // One absence in ten people's, over the years before the month.
        const int added = people / 10;
        auto held = db->openQuery(
            QStringLiteral("SELECT count(*) AS n FROM zwolnienia WHERE id_item=? AND rodzaj=0"),
            {key.mid(3)});
        // Absences of kind 0 the person already had are counted too, since the list must show
        // every one.
        const int count = added + (held ? int(held->integer(QStringLiteral("n"))) : 0);
        for (int i = 0; i < added; ++i) {
            // The i-th absence starts 3 × i days before the month and lasts i % 7 more days. For i
            // = 9, it starts 27 days before and ends 2 days later.
            const QDate from = month.addDays(-3 * i);
            if (!db->execute(QStringLiteral("INSERT INTO zwolnienia (od, \"do\", rodzaj, id_item, "
                                            "opis) VALUES (?, ?, 0, ?, ?)"),
                             {DateTimeText::dateText(from),
                              DateTimeText::dateText(from.addDays(i % 7)), key.mid(3),
                              QStringLiteral("L4 nr %1").arg(i)}))
                fail(QStringLiteral("the absences were not stored: %1").arg(db->errorString()));
        }
        clickNode(list, person);
        settle();
        timeModal<Ludzie_item>(
            window, figures, PersonAbsences, [&] { QTest::keyClick(list, Qt::Key_Return); },
            [&](Ludzie_item &editor) {
                QListWidget *absences = editor.absenceList();
                showList(QStringLiteral("absences of this month"), absences);
                auto *tabs = editor.findChild<QTabWidget *>();
                auto *monthOn = editor.findChild<QCheckBox *>(QStringLiteral("chkMonth"));
                // The "Zwolnienia" tab must exist and chkMonth start checked. It is then clicked
                // near its top-left corner, where the box is drawn, and timed.
                if (!tabs || !Mouse::clickTab(*tabs, QStringLiteral("Zwolnienia")) || !monthOn ||
                    !monthOn->isChecked())
                    fail(QStringLiteral("no absences tab"));
                settle();
                {
                    const Stopwatch all;
                    QTest::mouseClick(monthOn, Qt::LeftButton, {},
                                      monthOn->rect().topLeft() + QPoint(6, 6));
                    settle();
                    record(figures, PersonAbsencesAll, all);
                }
                // Once unchecked, the list must hold every absence counted above.
                if (monthOn->isChecked() || absences->count() != count)
                    fail(QStringLiteral("the person editor lists %1 absences")
                             .arg(absences->count()));
                showList(QStringLiteral("absences"), absences);
                // The absence in the middle of the list is opened with the toolbar's "Edytuj".
                if (!Mouse::clickRow(*absences, count / 2))
                    fail(QStringLiteral("no absence to click"));
                settle();
                auto *buttons = editor.findChild<QToolBar *>(QStringLiteral("ZwButtons"));
                std::optional<Stopwatch> start;
                timeOpened<Zwolnienia_item>(
                    figures, AbsenceOpen,
                    [&] {
                        if (!buttons || !Mouse::clickAction(*buttons, QStringLiteral("Edytuj")))
                            fail(QStringLiteral("no absence editing"));
                    },
                    [&](Zwolnienia_item &absence) {
                        auto *field = absence.findChild<QLineEdit *>(QStringLiteral("txt0"));
                        if (!field)
                            fail(QStringLiteral("the absence editor has no description"));
                        field->setFocus();
                        // " urlop" is appended after the end of the description. Saving starts the
                        // clock, which is read after the editor has closed.
                        QTest::keyClick(field, Qt::Key_End);
                        QTest::keyClicks(field, QStringLiteral(" urlop"));
                        start.emplace();
                        clickButton(&absence, QStringLiteral("ButtonOK")); // "Zapisz"
                    });
                settle();
                record(figures, AbsenceSave, *start);
                // The saved row must now end with the appended text.
                if (!absences->item(count / 2)->text().endsWith(QStringLiteral(" urlop")))
                    fail(QStringLiteral("the saved absence reads %1")
                             .arg(absences->item(count / 2)->text()));
                showList(QStringLiteral("absences after saving"), absences);
            });
        // Closes the people window. The absences go with the rollback.
        window.reject();
    }

    if (!db->rollback())
        fail(QStringLiteral("no rollback: %1").arg(db->errorString()));
}

// The grid's marked cells, where it is scrolled to and its current cell.
void showMarks(const QString &title, const FlexGrid *grid)
{
    // Lists every cell with a background or text colour set, with both colours' names, after the
    // grid's top row, left column and current cell.
    if (!g_shown)
        return;
    QStringList marked;
    for (int r = 0; r < grid->rows(); ++r)
        for (int c = 0; c < grid->cols(); ++c)
            if (grid->cellBackColor(r, c).isValid() || grid->cellForeColor(r, c).isValid())
                marked << QStringLiteral("%1.%2 %3/%4")
                              .arg(r)
                              .arg(c)
                              .arg(grid->cellBackColor(r, c).name(),
                                   grid->cellForeColor(r, c).name());
    *g_shown << title + QStringLiteral(": top %1, left %2, current %3.%4")
                            .arg(grid->topRow())
                            .arg(grid->leftCol())
                            .arg(grid->row())
                            .arg(grid->col())
             << marked.join(u'|');
}

// The handle of a scroll bar dragged from where it is drawn to the far end
// (or back to the start).
void dragScrollBar(QScrollBar *bar, bool toEnd)
{
    // The option is filled from the bar's state, so the style reports where it draws the handle.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarSlider, bar);
    const QPoint from = handle.center();
    // Moving by the bar's whole length overshoots the track in either direction, so one move
    // reaches the far end.
    const int length = bar->orientation() == Qt::Horizontal ? bar->width() : bar->height();
    const int along = toEnd ? length : -length;
    const QPoint to = bar->orientation() == Qt::Horizontal ? QPoint(from.x() + along, from.y())
                                                           : QPoint(from.x(), from.y() + along);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    // Built with the left button held, so the bar takes the move as dragging its pressed handle.
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

// The cell editor opened by a double click on the first day's cell in that
// column, timed as opening (action, when not -1) until shown; work then
// saves it.
void editCell(InPlace<Panel> &panel, int col, Figures &figures, int opening,
              const std::function<void(CellList &)> &work)
{
    // The point is the centre of the first data row's cell in the given column.
    FlexGrid *grid = panel.Lista();
    const QPoint at = grid->layout().cellRect(grid->fixedRows(), col).center();
    bool saved = false;
    std::optional<Stopwatch> start;
    panel.onModal = [&](QDialog &dialog) {
        auto *editor = qobject_cast<CellList *>(&dialog);
        if (!editor)
            fail(QStringLiteral("the cell editor did not open"));
        dialog.show();
        settle();
        // Pass -1 to leave the opening untimed.
        if (opening >= 0)
            record(figures, opening, *start);
        // work must end with the editor accepted, or the call fails after the clicks return.
        work(*editor);
        saved = dialog.result() == QDialog::Accepted;
        return dialog.result();
    };
    // Timed from before the first click. The click, double click and release run the editor inside
    // these calls.
    start.emplace();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    if (!saved)
        fail(QStringLiteral("the cell editor did not save"));
}

// What the planner does in the main window itself with the roster shown:
// the window resized, the grid scrolled and walked, the people list sorted,
// a person's cells marked, one cell edited and saved, the calendar turned on
// and the roster closed without saving.
void runMainWindow(InPlace<Panel> &panel, int people, Figures &figures)
{
    // The roster must be open and shown. The roster is closed at the end, so this runs last in
    // runUnit.
    FlexGrid *grid = panel.Lista();
    QTreeView *list = panel.lstLudzie();
    auto timed = [&](int action, const std::function<void()> &step) {
        const Stopwatch start;
        step();
        settle();
        record(figures, action, start);
    };
    const QSize size = panel.size();
    // 400 by 200 pixels larger, then back. The window must return exactly to its size.
    timed(MainLarger, [&] { panel.resize(size.width() + 400, size.height() + 200); });
    timed(MainSmaller, [&] { panel.resize(size); });
    if (panel.size() != size)
        fail(QStringLiteral("the main window did not take its size back"));

    grid->setFocus();
    settle();
    // PageDown must move the top row down past where it was.
    const int top = grid->topRow();
    timed(GridPageDown, [&] { QTest::keyClick(grid, Qt::Key_PageDown); });
    if (grid->topRow() <= top)
        fail(QStringLiteral("PageDown did not scroll the grid"));
    QScrollBar *across = grid->horizontalScrollBar();
    // The drag must leave the horizontal bar at its maximum.
    timed(GridDragEnd, [&] { dragScrollBar(across, true); });
    if (across->value() != across->maximum())
        fail(QStringLiteral("the grid's scroll bar stopped at %1 of %2")
                 .arg(across->value())
                 .arg(across->maximum()));
    timed(GridDragBack, [&] { dragScrollBar(across, false); });
    // Dragged back, the first scrollable column must be at the left again.
    if (grid->leftCol() != grid->fixedCols())
        fail(QStringLiteral("the grid did not scroll back"));
    // Back to the top, so that the cell clicked below is in view.
    grid->setTopRow(grid->fixedRows());
    settle();

    // The second data row and column are clicked. After Right and Down, the current cell must be
    // one further in each.
    const int row = grid->fixedRows() + 1;
    const int col = grid->fixedCols() + 1;
    const QPoint cell = grid->layout().cellRect(row, col).center();
    timed(GridClick, [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell); });
    timed(GridRight, [&] { QTest::keyClick(grid, Qt::Key_Right); });
    timed(GridDown, [&] { QTest::keyClick(grid, Qt::Key_Down); });
    if (grid->row() != row + 1 || grid->col() != col + 1)
        fail(QStringLiteral("the arrows left the current cell at %1.%2")
                 .arg(grid->row())
                 .arg(grid->col()));

    QHeaderView *header = list->header();
    // Header sections 1, 2 and then 0 are clicked. Each must leave that column sorted ascending.
    for (const auto &[action, column] :
         {std::pair{ListSortGroup, 1}, std::pair{ListSortCount, 2}, std::pair{ListSortName, 0}}) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        timed(action, [&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at); });
        if (header->sortIndicatorSection() != column ||
            header->sortIndicatorOrder() != Qt::AscendingOrder)
            fail(QStringLiteral("the people list is not sorted by column %1").arg(column));
        showTree(QStringLiteral("lstLudzie sorted by column %1").arg(column), list);
    }

    // A person from the middle on who serves somewhere this month.
    QModelIndex middle;
    // From the middle of the list on, the first person whose third column is not "0".
    for (int r = list->model()->rowCount() / 2; r < list->model()->rowCount() && !middle.isValid();
         ++r)
        if (list->model()->index(r, 2).data().toString() != QLatin1String("0"))
            middle = list->model()->index(r, 0);
    list->scrollTo(middle);
    settle();
    const QPoint person = list->visualRect(middle).center();
    timed(ListSelect, [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, person); });
    // The list click must leave the grid's current cell with that background.
    if (grid->cellBackColor(grid->row(), grid->col()) != QColor(236, 136, 76))
        fail(QStringLiteral("the person's cells are not marked"));
    showMarks(QStringLiteral("marked: %1").arg(middle.data().toString()), grid);
    timed(ListSelectAll, [&] { QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier); });
    // Ctrl+A in the list must select every row of its model.
    if (list->selectionModel()->selectedRows().size() != list->model()->rowCount())
        fail(QStringLiteral("Ctrl+A selected %1")
                 .arg(list->selectionModel()->selectedRows().size()));

    // The first cell's first person taken off the roster.
    grid->setLeftCol(grid->fixedCols());
    // Scrolled back to the top left, so the first data cell is on screen for editCell.
    grid->setTopRow(grid->fixedRows());
    settle();
    // The row count before saving, written in the dump's title.
    const int listed = list->model()->rowCount();
    // In the first cell's editor, its first person is clicked, removed and the cell saved. Removal
    // and saving are timed inside the opening's call.
    editCell(panel, grid->fixedCols(), figures, CellOpen, [&](CellList &editor) {
        QListWidget *names = editor.List1();
        if (names->count() == 0 || !Mouse::clickRow(*names, 0))
            fail(QStringLiteral("the cell editor lists nobody"));
        settle();
        timed(CellRemove, [&] { clickToolbar(editor.ToolBar(), QStringLiteral("del")); });
        timed(CellSave, [&] { clickButton(&editor, QStringLiteral("ButtonSave")); });
    });
    if (g_shown)
        *g_shown << QStringLiteral("cell after saving: ") +
                        grid->text(grid->fixedRows(), grid->fixedCols());
    showTree(QStringLiteral("lstLudzie after saving the cell (%1 rows before)").arg(listed), list);

    // Everybody added to the next cell through the picker, and saved.
    editCell(panel, grid->fixedCols() + 1, figures, -1, [&](CellList &editor) {
        // The picker's own figure is left untimed here. Only the saving of everybody is recorded.
        std::optional<Stopwatch> picked;
        pickEverybody([&] { clickToolbar(editor.ToolBar(), QStringLiteral("new")); }, picked);
        settle();
        timed(CellSaveAll, [&] { clickButton(&editor, QStringLiteral("ButtonSave")); });
    });
    // People in a cell are separated by "\r\n\r\n", so 1000 people give 999 separators.
    const QString everybody = grid->text(grid->fixedRows(), grid->fixedCols() + 1);
    if (everybody.count(QStringLiteral("\r\n\r\n")) != people - 1)
        fail(QStringLiteral("the cell of everybody holds %1 people")
                 .arg(everybody.count(QStringLiteral("\r\n\r\n")) + 1));
    if (g_shown)
        *g_shown << QStringLiteral("cell of everybody: ") + everybody;
    showTree(QStringLiteral("lstLudzie after saving the cell of everybody"), list);

    // The click lands on the next-month arrow at the right of the calendar's contents, half an
    // arrow wide in and half a day cell down. The first shown month must then move on by one.
    GraphicalCalendar *calendar = panel.MiniCal();
    const QDate shown = calendar->layout().firstShownMonth;
    const QPoint arrow(calendar->contentsRect().x() + calendar->contentsRect().width() -
                           int(calendar->arrowSize().width() / 2),
                       calendar->contentsRect().y() +
                           int(calendar->layout().dayCellHeight / 2 + 1));
    timed(CalendarMonth, [&] { QTest::mouseClick(calendar, Qt::LeftButton, {}, arrow); });
    if (calendar->layout().firstShownMonth != shown.addMonths(1))
        fail(QStringLiteral("the calendar shows %1")
                 .arg(calendar->layout().firstShownMonth.toString()));
    if (g_shown)
        *g_shown << QStringLiteral("calendar: ") + calendar->Value().toString(Qt::ISODate);

    // The save question is answered No. It must be the only message, and afterwards the roster is
    // closed and the grid hidden.
    Messages::setNextAnswer(Messages::Answer::No);
    timed(CloseRoster, [&] { panel.menuAction(QStringLiteral("mnuClose"))->trigger(); });
    if (Messages::shown() != QStringList{QStringLiteral("Czy chcesz zapisać zmiany w grafiku?")} ||
        panel.isOpened() || grid->isVisible())
        fail(QStringLiteral("closing the roster: %1").arg(Messages::shown().join(u'|')));
    Messages::clearShown();
}

// Runs every action once, in the order of Action, and adds one figure to each. Each run ends with
// the roster closed, so the next run starts the same way.
void runUnit(InPlace<Panel> &panel, const QDate &month, const QString &rosterPath, int people,
             Figures &figures)
{
    ToolBarN *bar = panel.ToolBar1();
    auto generate = [&](int action) {
        // The month is set on the shown build dialog before "Stwórz". The figure runs from the
        // toolbar click to the drawn roster.
        panel.onModal = [&](QDialog &dialog) {
            auto *build = qobject_cast<BuildTable *>(&dialog);
            if (!build)
                fail(QStringLiteral("the build dialog did not open"));
            build->show();
            build->setMonth(month);
            clickButton(build, QStringLiteral("ButtonOK")); // "Stwórz"
            return build->result();
        };
        const Stopwatch start;
        clickToolbar(bar, QStringLiteral("create"));
        settle();
        record(figures, action, start);
        if (!panel.isOpened())
            fail(QStringLiteral("no roster: %1").arg(Messages::shown().join(u'|')));
        Messages::clearShown();
        showGrid(QStringLiteral("grid"), panel.Lista());
        showTree(QStringLiteral("lstLudzie"), panel.lstLudzie());
    };
    // A roster still open is closed first, so Generate always builds with none open.
    if (QAction *close = panel.menuAction(QStringLiteral("mnuClose")); close->isEnabled())
        close->trigger();
    generate(Generate);
    // The second generation runs with the first roster still open.
    generate(GenerateOver);

    // The balance report opens by groups, then steps through its three other modes with Down,
    // searches for a text and exports RTF. It is then closed by its button, timed as BilansClose.
    timeModal<Bilans>(
        panel, figures, BilansOpen, [&] { clickToolbar(bar, QStringLiteral("bilans")); },
        [&](Bilans &bilans) {
            showTree(QStringLiteral("bilans 0"), bilans.Lista());
            for (int mode = 1; mode <= 3; ++mode) {
                const Stopwatch step;
                QTest::keyClick(bilans.Combo1(), Qt::Key_Down);
                settle();
                record(figures, BilansOpen + mode, step);
                if (bilans.Combo1()->currentIndex() != mode ||
                    bilans.Lista()->model()->rowCount() == 0)
                    fail(QStringLiteral("mode %1 shows nothing").arg(mode));
                showTree(QStringLiteral("bilans %1").arg(mode), bilans.Lista());
            }
            // A text no node holds: the whole tree is searched, and not again.
            QTest::keyClicks(bilans.Text1(), QStringLiteral("nigdzie"));
            // The question asked after a search that finds nothing is answered No. It must be the
            // only message.
            Messages::setNextAnswer(Messages::Answer::No);
            const Stopwatch search;
            clickButton(&bilans, QStringLiteral("Command1")); // "Szukaj"
            settle();
            record(figures, BilansSearch, search);
            if (Messages::shown() !=
                QStringList{
                    QStringLiteral("Nic nie znaleziono. Czy chcesz przeszukać bazę od początku?")})
                fail(QStringLiteral("the search: %1").arg(Messages::shown().join(u'|')));
            Messages::clearShown();

            // "Eksport do pliku..."
            timeFileCommand(figures, ExportRtf, bilans.mnuExport(),
                            rosterPath + QLatin1String(".rtf"));
        },
        BilansClose);

    {
        // The small toolbar's "save" stores the counts. Exactly the one confirmation must follow,
        // and ludzie_last is dumped.
        QToolBar *small = panel.tbBilans();
        QAction *save = small->findChild<QAction *>(QStringLiteral("save"));
        if (!save)
            fail(QStringLiteral("no save item on the small toolbar"));
        const Stopwatch start;
        QTest::mouseClick(small->widgetForAction(save), Qt::LeftButton);
        settle();
        record(figures, StoreCounts, start);
        if (Messages::shown() != QStringList{QStringLiteral("Zapisano poprawnie.")})
            fail(QStringLiteral("storing the counts: %1").arg(Messages::shown().join(u'|')));
        Messages::clearShown();
        showStored(QStringLiteral("stored counts"));
    }

    timeModal<Wykluczenia>(
        panel, figures, Exclusions, [&] { clickToolbar(bar, QStringLiteral("wykluczenia")); },
        [](Wykluczenia &view) { showTree(QStringLiteral("exclusions"), view.lista()); });

    {
        // The roster is saved, exported as spreadsheet and as CSV, then opened again from the same
        // path. OpenRoster therefore reads what SaveRoster wrote.
        FileDialogs::setNextFileName(rosterPath);
        const Stopwatch saving;
        panel.menuAction(QStringLiteral("mnuSave"))->trigger();
        settle();
        record(figures, SaveRoster, saving);
        if (!QFileInfo::exists(rosterPath))
            fail(QStringLiteral("the roster was not saved: %1").arg(Messages::shown().join(u'|')));
        // The export dialog's file types: the spreadsheet first, then CSV.
        for (const auto &[action, suffix, type] :
             {std::tuple{ExportSpreadsheet, ".xml", 0}, std::tuple{ExportCsv, ".csv", 1}})
            timeFileCommand(figures, action, panel.menuAction(QStringLiteral("mnuEksport")),
                            rosterPath + QLatin1String(suffix), type);
        FileDialogs::setNextFileName(rosterPath);
        const Stopwatch start;
        panel.menuAction(QStringLiteral("mnuOpen"))->trigger(); // "Otwórz grafik..."
        settle();
        record(figures, OpenRoster, start);
        // The opened roster must be the panel's current file and list people again.
        if (panel.CurrFile() != rosterPath || panel.lstLudzie()->model()->rowCount() == 0)
            fail(QStringLiteral("the roster file did not open: %1")
                     .arg(Messages::shown().join(u'|')));
        Messages::clearShown();
        showGrid(QStringLiteral("opened grid"), panel.Lista());
        showTree(QStringLiteral("opened lstLudzie"), panel.lstLudzie());
    }

    {
        // The clock starts before the window is built, so opening covers construction, layout and
        // drawing.
        const Stopwatch start;
        InPlace<Ludzie> window;
        window.resize(900, 600);
        window.show();
        settle();
        record(figures, PeopleOpen, start);
        QTreeWidget *tree = window.tvKat()->tree();
        // The "ID=1" node is shown first, so that the timed click on "ALL" changes what the list
        // holds.
        clickNode(tree, window.tvKat()->Nodes().Item(QStringLiteral("ID=1")));
        settle();
        const Stopwatch all;
        clickNode(tree, window.tvKat()->Nodes().Item(QStringLiteral("ALL")));
        settle();
        record(figures, PeopleAll, all);
        QTreeWidget *list = window.lista();
        if (list->topLevelItemCount() != people)
            fail(QStringLiteral("the people window lists %1").arg(list->topLevelItemCount()));
        showTree(QStringLiteral("people"), list);

        {
            const Stopwatch middle;
            clickNode(list, list->topLevelItem(people / 2));
            settle();
            record(figures, PeopleMiddle, middle);
        }
        // The person editor is only opened and closed by timeModal; nothing is done in it.
        timeModal<Ludzie_item>(window, figures, PersonEditor,
                               [&] { QTest::keyClick(list, Qt::Key_Return); });

        timeModal<LastDane>(
            window, figures, CountsOpen,
            [&] { clickToolbar(window.findChild<ToolBarN *>(), QStringLiteral("lista")); },
            [&](LastDane &counts) {
                timeMonthBack(counts, month, figures, CountsMonth);
                // After the timed Down, the counts window must hold the month's first day and a
                // value in cell 1,2.
                if (counts.loadedMonth() != QDate(month.year(), month.month(), 1) ||
                    counts.lista()->text(1, 2).isEmpty())
                    fail(QStringLiteral("the counts window shows %1")
                             .arg(counts.loadedMonth().toString()));
                showGrid(QStringLiteral("counts"), counts.lista());
                const Stopwatch save;
                clickButton(&counts, QStringLiteral("ButtonSave"));
                settle();
                record(figures, CountsSave, save);
                if (Messages::shown() != QStringList{QStringLiteral("Zapisano pomyślnie!")})
                    fail(QStringLiteral("saving the counts window: %1")
                             .arg(Messages::shown().join(u'|')));
                Messages::clearShown();
                showStored(QStringLiteral("stored by the counts window"));
            });
        // Runs while the people window still lists everybody from the "ALL" click above.
        runPeopleList(window, people, figures);
        window.reject();
    }

    {
        // A plain people window answering a picker: no modal window is expected, so InPlace is not
        // needed.
        SelectItem picker;
        picker.setRodzaj(SelectItem::People);
        Ludzie window;
        window.setMyClass(&picker);
        window.resize(900, 600);
        window.show();
        settle();
        QTreeWidget *list = window.lista();
        clickNode(list, list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        settle();
        const Stopwatch start;
        clickButton(&window, QStringLiteral("ButtonOK")); // "Wybierz"
        settle();
        record(figures, Picker, start);
        // The answer joins one entry per person with Separator, so it must hold people - 1
        // separators.
        if (picker.Result().count(SelectItem::Separator) != people - 1)
            fail(QStringLiteral("the picker answered %1 entries")
                     .arg(picker.Result().count(SelectItem::Separator) + 1));
        if (g_shown)
            *g_shown << QStringLiteral("picker") << picker.Result().split(SelectItem::Separator);
    }

    // The cell editor needs the roster open, and runMainWindow closes it, so the order of these
    // calls matters.
    runCellEditor(panel, people, figures);
    runRuleEditor(panel, people, figures);
    runMoreWindows(panel, month, people, figures);
    runMainWindow(panel, people, figures);
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless the environment names another, so the bench runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KADRELO_SCHEMA"))
        qputenv("KADRELO_SCHEMA", KADRELO_SCHEMA_FILE);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    const qsizetype shownAt = arguments.indexOf(QStringLiteral("--shown"));
    const QString shownDir = shownAt > 0 ? arguments.value(shownAt + 1) : QString();
    if (shownAt > 0 && (shownDir.isEmpty() || !QDir().mkpath(shownDir)))
        fail(QStringLiteral("--shown needs a folder"));
    g_cpuTime = arguments.contains(QStringLiteral("--cpu"));
    // A size is read from argv[1] only without --shown. "--cpu" given first reads as 0, so every
    // size runs.
    const int only = argc > 1 && shownAt < 0 ? arguments.at(1).toInt() : 0;
    // One run for a single size or for --shown; otherwise three, of which the best is printed.
    const int runs = only > 0 || shownAt > 0 ? 1 : 3;
    // Roster files, exports and the copied template all go into this temporary folder.
    QTemporaryDir files;
    if (!files.isValid())
        fail(QStringLiteral("no temporary folder"));
    // The spreadsheet export's template stands beside the program.
    const QString programFolder = files.filePath(QStringLiteral("program"));
    // The spreadsheet template is copied from the schema's folder into programFolder, which
    // setAppPath then makes the program's folder.
    if (!QDir().mkpath(programFolder) ||
        !QFile::copy(QFileInfo(qEnvironmentVariable("KADRELO_SCHEMA"))
                         .dir()
                         .filePath(SpreadsheetExport::TemplateFileName),
                     QDir(programFolder).filePath(SpreadsheetExport::TemplateFileName)))
        fail(QStringLiteral("no spreadsheet template beside the schema"));
    Module1::setAppPath(programFolder);

    QList<int> sizes;
    QMap<int, Figures> results;
    // Only the plain bench shapes run here; there is no long-history unit.
    for (const RandomUnit::Shape &shape : RandomUnit::BenchShapes) {
        if (only > 0 && shape.people != only)
            continue;
        sizes << shape.people;
        TestSupport::TestDatabase database;
        Algorytmy::GenerationRequest request;
        QString error;
        if (!database.isValid() || !RandomUnit::fill(database.db(), shape, 12345, &request, &error))
            fail(QStringLiteral("cannot build the database: %1%2")
                     .arg(database.errorString(), error));
        // The database is handed over to Globals, and the options are loaded from the same
        // connection.
        Globals::setDatabase(database.take());
        Globals::setOptions(clsOptions::load(*Globals::database()));
        {
            // One main window per shape, reused by all of its runs.
            InPlace<Panel> panel;
            panel.resize(1200, 800);
            panel.show();
            settle();
            QStringList shown;
            // g_shown points at this shape's lines only inside this block, and is cleared after
            // they are written, so the show helpers write nothing for other shapes.
            g_shown = shownDir.isEmpty() ? nullptr : &shown;
            for (int run = 0; run < runs; ++run) {
                QTextStream(stderr) << shape.people << " people, run " << run + 1 << "\n";
                runUnit(panel, request.month,
                        files.filePath(QStringLiteral("roster-%1.swx").arg(shape.people)),
                        shape.people, results[shape.people]);
            }
            if (g_shown) {
                QFile file(QStringLiteral("%1/windows-%2.txt").arg(shownDir).arg(shape.people));
                if (!file.open(QIODevice::WriteOnly))
                    fail(QStringLiteral("cannot write %1").arg(file.fileName()));
                file.write(shown.join(u'\n').toUtf8());
                g_shown = nullptr;
            }
            panel.close();
        }
        // Closed after the panel has been closed and destroyed at the end of the block above.
        Globals::closeDatabase();
    }

    // A negative width left-aligns the title in 40 characters; the size columns are right-aligned
    // in 10.
    out << QStringLiteral("%1").arg(
        QStringLiteral("%1 ms, best of %2").arg(g_cpuTime ? "processor" : "clock").arg(runs), -40);
    for (int people : std::as_const(sizes))
        out << QStringLiteral("%1").arg(people, 10);
    out << "\n";
    for (int action = 0; action < int(std::size(ActionNames)); ++action) {
        out << QStringLiteral("%1").arg(QString::fromUtf8(ActionNames[action]), -40);
        for (int people : std::as_const(sizes)) {
            const QList<double> times = results[people].value(action);
            // An action with no figure for a size prints -1.0.
            const double best =
                times.isEmpty() ? -1 : *std::min_element(times.begin(), times.end());
            out << QStringLiteral("%1").arg(best, 10, 'f', 1);
        }
        out << "\n";
    }
    return 0;
}
