#include "controls/BlueCommand.h"
#include "controls/TBNItems.h"
#include "controls/ToolBarN.h"
#include "core/Messages.h"
#include "core/ui/Application.h"
#include "core/ui/FlexGrid.h"
#include "core/ui/IdeaSend.h"
#include "core/ui/MessageBoxPresenter.h"
#include "core/ui/ScreenFit.h"
#include "engine/ui/BuildTable.h"
#include "engine/ui/Wizard.h"
#include "engine/ui/WizardFile.h"
#include "engine/ui/WizardItem.h"
#include "engine/ui/Wizard_zwolnienia.h"
#include "mainwindow/Panel.h"
#include "mainwindow/Wykluczenia.h"
#include "tests/mainwindow/PanelFixture.h"
#include "tests/support/Menus.h"
#include "tests/support/Mouse.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <memory>

// Every window opens inside the screen's free area, whatever the screen and
// the scale factor (CTest runs this on several screens and factors): the
// main window at its design size where that fits, otherwise as large as the
// area, centred on it; each dialog centred over the window it opens from,
// moved back inside the area where centring would push it past an edge.
namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What the desktop's frame may add to a window: a title bar and thin edges
// (this platform draws only the edges).
const QSize DesktopFrame(8, 32);

// The height of a row of the list, also of one that has no rows yet.
int rowHeight(const QAbstractItemView &list)
{
    if (list.model() && list.model()->rowCount() > 0)
        return list.sizeHintForRow(0);
    QStyleOptionViewItem item;
    item.initFrom(list.viewport());
    item.font = list.font();
    item.text = QStringLiteral("x");
    item.features = QStyleOptionViewItem::HasDisplay;
    return list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), &list).height();
}

// The lists of the window that show fewer than four rows, or an empty text.
QString shortLists(const QWidget &window)
{
    QString faults;
    for (const QAbstractItemView *list : window.findChildren<QAbstractItemView *>()) {
        if (!list->isVisibleTo(&window) || list->inherits("QComboBoxListView") ||
            qobject_cast<const QHeaderView *>(list))
            continue;
        const int rows = list->viewport()->height() / std::max(1, rowHeight(*list));
        if (rows < 4)
            faults += QStringLiteral(" %1 shows %2 rows").arg(list->objectName()).arg(rows);
    }
    for (const FlexGrid *grid : window.findChildren<FlexGrid *>()) {
        int rows = 0;
        for (int row = grid->fixedRows(); row < grid->rows(); ++row)
            rows += grid->layout().cellRect(row, 0).height() == grid->rowHeight(row) ? 1 : 0;
        if (grid->isVisibleTo(&window) && rows < std::min(4, grid->rows() - grid->fixedRows()))
            faults += QStringLiteral(" %1 shows %2 rows").arg(grid->objectName()).arg(rows);
    }
    return faults;
}

// Whether the window is too narrow for a title bar to show its whole title
// beside an icon, three buttons and the gaps between them (a common desktop
// gives them some eight lines' height).
bool titleCut(const QWidget &window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return window.frameGeometry().width() <
           metrics.horizontalAdvance(window.windowTitle()) + 8 * metrics.height();
}

// Where the window lies wrong, or an empty text.
QString misplaced(const QWidget &window, const QWidget *over)
{
    const QRect area = ScreenFit::availableArea(&window);
    const QRect frame = window.frameGeometry();
    const QString where =
        QStringLiteral("%1 at %2 on %3")
            .arg(QLatin1String(window.metaObject()->className()), rectText(frame), rectText(area));
    if (!area.contains(frame))
        return where + QStringLiteral(": outside the screen");
    // Made as small as it can be, the window fits also a desktop that frames
    // it with a title bar, and its lists still show four rows each.
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    if (smallest.width() + DesktopFrame.width() > area.width() ||
        smallest.height() + DesktopFrame.height() > area.height())
        return where + QStringLiteral(": no smaller than %1x%2")
                           .arg(smallest.width())
                           .arg(smallest.height());
    const QString lists = shortLists(window);
    if (!lists.isEmpty())
        return where + QStringLiteral(":") + lists;
    if (titleCut(window))
        return where + QStringLiteral(": too narrow for its title");
    const QRect under = over ? over->frameGeometry() : area;
    // On each axis centred over what it opens from, or held at an edge of the area.
    auto centred = [](int low, int high, int underLow, int underHigh) {
        return std::abs((low - underLow) - (underHigh - high)) <= 1;
    };
    const bool x = centred(frame.left(), frame.right(), under.left(), under.right()) ||
                   frame.left() == area.left() || frame.right() == area.right();
    const bool y = centred(frame.top(), frame.bottom(), under.top(), under.bottom()) ||
                   frame.top() == area.top() || frame.bottom() == area.bottom();
    if (!x || !y)
        return where + QStringLiteral(": not centred over ") + rectText(under);
    return {};
}

ToolBarN *toolbarWith(QWidget &window, const QString &key)
{
    for (ToolBarN *bar : window.findChildren<ToolBarN *>())
        if (bar->isVisible() && bar->ListItems()->Item(key))
            return bar;
    return nullptr;
}

// Runs check on the next modal window of that kind as soon as it is open
// (work inside the call may spin the event loop before it opens), then
// closes it. The caller deletes the watch once its call has returned and
// checks itself that the window opened.
template <typename T> QPointer<QTimer> whenOpen(std::function<void(T &)> check)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, check] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        check(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
    return poll;
}

} // namespace

class TestScreenFit : public QObject, private PanelTest::DatabaseFixture
{
    Q_OBJECT

    std::unique_ptr<Panel> m_panel;

    // May 2024 generated through the build dialog, as the planner does it.
    void generate()
    {
        const QPointer<QTimer> poll = whenOpen<BuildTable>([](BuildTable &dialog) {
            dialog.setMonth(QDate(2024, 5, 1));
            QVERIFY(Mouse::click(*dialog.findChild<BlueCommand *>(QStringLiteral("ButtonOK"))));
        });
        const bool clicked = Mouse::clickItem(*m_panel->ToolBar1(), QStringLiteral("create"));
        delete poll;
        QVERIFY(clicked);
        QVERIFY(m_panel->xmlDocument());
    }

    // Opens the windows the toolbar items of path lead to, one from the other,
    // checking each where it opens; the first item is the main window's.
    void openPath(QWidget &from, QStringList path, QStringList *faults)
    {
        const QString key = path.takeFirst();
        ToolBarN *bar = toolbarWith(from, key);
        QVERIFY2(bar, qPrintable(QStringLiteral("no toolbar item \"%1\"").arg(key)));
        bool opened = false;
        const QPointer<QTimer> poll =
            whenOpen<QDialog>([this, &from, path, faults, &opened](QDialog &dialog) {
                opened = true;
                const QString fault = misplaced(dialog, from.window());
                if (!fault.isEmpty())
                    *faults << fault;
                if (!path.isEmpty())
                    openPath(dialog, path, faults);
            });
        const bool clicked = Mouse::clickItem(*bar, key);
        delete poll;
        QVERIFY(clicked);
        QVERIFY2(opened, qPrintable(key));
    }

private Q_SLOTS:
    void init()
    {
        openDatabase();
        m_panel = std::make_unique<Panel>();
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }
    void cleanup()
    {
        m_panel.reset();
        closeDatabase();
    }

    // With a generated month everything the planner works with lies inside the window.
    void mainWindow()
    {
        const QRect area = ScreenFit::availableArea(m_panel.get());
        const QRect frame = m_panel->frameGeometry();
        // At a fractional scale the frame's edges, rounded, may leave a pixel free.
        QVERIFY2(m_panel->width() == 1000 || frame.width() >= area.width() - 2,
                 qPrintable(rectText(frame)));
        QVERIFY2(m_panel->height() == 700 || frame.height() >= area.height() - 2,
                 qPrintable(rectText(frame)));
        const QString fault = misplaced(*m_panel, nullptr);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        generate();
        const QRect inside = m_panel->rect();
        ToolBarN &bar = *m_panel->ToolBar1();
        for (const QString key :
             {"create", "bilans", "wykluczenia", "kreator", "ludzie", "sluzby", "options"}) {
            const QRect item(bar.mapTo(m_panel.get(), QPoint(int(bar.GetLeftPosition(key)), 0)),
                             QSize(int(bar.GetItemWidth()), bar.height()));
            QVERIFY2(inside.contains(item),
                     qPrintable(key + QStringLiteral(" at ") + rectText(item)));
        }
        for (const char *name : {"lstLudzie", "MiniCal", "tbBilans", "Lista"}) {
            auto *control = m_panel->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(control && control->isVisible(), name);
            const QRect at(control->mapTo(m_panel.get(), QPoint(0, 0)), control->size());
            QVERIFY2(!at.isEmpty() && inside.contains(at),
                     qPrintable(QLatin1String(name) + QStringLiteral(" at ") + rectText(at)));
        }
    }

    void dialogs_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::newRow("build") << QStringList{"create"};
        QTest::newRow("balance") << QStringList{"bilans"};
        QTest::newRow("exclusions") << QStringList{"wykluczenia"};
        QTest::newRow("rule sets, set, rule") << QStringList{"kreator", "new", "new"};
        QTest::newRow("options") << QStringList{"options"};
        QTest::newRow("people, carried-over counts") << QStringList{"ludzie", "lista"};
        QTest::newRow("duties, duty") << QStringList{"sluzby", "new"};
        QTest::newRow("duties, month calendar, copy") << QStringList{"sluzby", "grafik", "copy"};
    }
    void dialogs()
    {
        QFETCH(QStringList, path);
        generate();
        QStringList faults;
        openPath(*m_panel, path, &faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The exclusions a run's gap question opens are centred over the main
    // window, as those of its toolbar item.
    void exclusionsAfterGaps()
    {
        exec(QStringLiteral("INSERT INTO zwolnienia (od, \"do\", rodzaj, id_item) VALUES "
                            "('2024-05-01', '2024-05-07', 0, '2')"));
        exec(QStringLiteral("UPDATE sluzby SET ilosc_std=3 WHERE nazwa='Patrol'"));
        Messages::setNextAnswer(Messages::Answer::Yes);
        QString fault = QStringLiteral("the exclusions did not open");
        QPointer<QTimer> inner;
        const QPointer<QTimer> outer =
            whenOpen<BuildTable>([this, &fault, &inner](BuildTable &dialog) {
                inner = whenOpen<Wykluczenia>([this, &fault](Wykluczenia &view) {
                    QVERIFY(view.findChild<QTreeWidget *>()->topLevelItemCount() > 0);
                    fault = misplaced(view, m_panel.get());
                });
                dialog.setMonth(QDate(2024, 5, 1));
                QVERIFY(Mouse::click(*dialog.findChild<BlueCommand *>(QStringLiteral("ButtonOK"))));
            });
        const bool clicked = Mouse::clickItem(*m_panel->ToolBar1(), QStringLiteral("create"));
        delete outer;
        delete inner;
        QVERIFY(clicked);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A window that grows while shown stays inside the screen, its buttons
    // with it: a group absence's rule editor changed to a kind of two lists.
    void grownWindowStaysInside()
    {
        exec(QStringLiteral("INSERT INTO wizardlist (nazwa) VALUES ('Zestaw')"));
        exec(QStringLiteral("INSERT INTO wizardlist_items (id_parent, Kind, arg1, arg2, Dates) "
                            "SELECT id, 2, '1;Alfa', '', '1;1;1' FROM wizardlist"));
        QString fault = QStringLiteral("the rule editor did not open");
        QPointer<QTimer> file;
        QPointer<QTimer> item;
        const QPointer<QTimer> sets = whenOpen<Wizard>([&](Wizard &wizard) {
            file = whenOpen<WizardFile>([&](WizardFile &rules) {
                item = whenOpen<WizardItem>([&](WizardItem &editor) {
                    QVERIFY(editor.lbl(1)->isHidden());
                    const int oneList = editor.minimumHeight();
                    QVERIFY(Mouse::chooseEntry(
                        *editor.Combo1(),
                        QStringLiteral("Ustawianie grup, aby wkonywały tylko konkretne służby")));
                    // Until the window has made room for the second list.
                    QTRY_VERIFY(editor.minimumHeight() > oneList);
                    QVERIFY(editor.lbl(1)->isVisible());
                    const QRect area = ScreenFit::availableArea(&editor);
                    fault.clear();
                    if (!area.contains(editor.frameGeometry()))
                        fault = rectText(editor.frameGeometry()) + QStringLiteral(" outside ") +
                                rectText(area);
                    for (auto *button : editor.findChildren<BlueCommand *>()) {
                        const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
                        if (!area.contains(at))
                            fault += QStringLiteral(" \"%1\" at %2")
                                         .arg(button->Caption(), rectText(at));
                    }
                });
                QVERIFY(
                    Mouse::doubleClickIndex(*rules.Lista(), rules.Lista()->model()->index(0, 0)));
            });
            QVERIFY(Mouse::clickRow(*wizard.List1(), 0));
            QVERIFY(Mouse::clickItem(*wizard.ToolBar(), QStringLiteral("edit")));
        });
        const bool clicked = Mouse::clickItem(*m_panel->ToolBar1(), QStringLiteral("kreator"));
        delete sets;
        delete file;
        delete item;
        QVERIFY(clicked);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The day-range picker a rule's "w dniach" opens.
    void dayRangePicker()
    {
        QString fault = QStringLiteral("the picker did not open");
        QPointer<QTimer> file;
        QPointer<QTimer> item;
        QPointer<QTimer> picker;
        const QPointer<QTimer> sets = whenOpen<Wizard>([&](Wizard &wizard) {
            file = whenOpen<WizardFile>([&](WizardFile &rules) {
                item = whenOpen<WizardItem>([&](WizardItem &editor) {
                    picker = whenOpen<Wizard_zwolnienia>(
                        [&](Wizard_zwolnienia &days) { fault = misplaced(days, &editor); });
                    auto *bar = editor.lbl(WizardItem::Days)->findChild<QToolBar *>();
                    QVERIFY(bar && Mouse::clickAction(
                                       *bar, editor.toolbarAction(WizardItem::Days, "add")));
                });
                QVERIFY(Mouse::clickItem(*rules.ToolBar(), QStringLiteral("new")));
            });
            QVERIFY(Mouse::clickItem(*wizard.ToolBar(), QStringLiteral("new")));
        });
        const bool clicked = Mouse::clickItem(*m_panel->ToolBar1(), QStringLiteral("kreator"));
        delete sets;
        delete file;
        delete item;
        delete picker;
        QVERIFY(clicked);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Message boxes of a short text still show their whole title.
    void messageBoxes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong data") << QStringLiteral("Błędne dane");
        QTest::newRow("wrong dates") << QStringLiteral("Błędne daty!");
    }
    void messageBoxes()
    {
        QFETCH(QString, text);
        MessageBoxPresenter presenter;
        Messages::setPresenter(&presenter);
        bool cut = true;
        const QPointer<QTimer> poll =
            whenOpen<QMessageBox>([&cut](QMessageBox &box) { cut = titleCut(box); });
        Messages::exclamation(text);
        Messages::setPresenter(nullptr);
        delete poll;
        QVERIFY(!cut);
    }

    // A window larger than the free area keeps its title bar on the screen,
    // also one that opens before any other window has shown the desktop's frame.
    void largerThanScreen_data()
    {
        QTest::addColumn<bool>("overMain");
        QTest::newRow("over the main window") << true;
        QTest::newRow("first window") << false;
    }
    void largerThanScreen()
    {
        QFETCH(bool, overMain);
        const QRect area = ScreenFit::availableArea(m_panel.get());
        if (!overMain) {
            m_panel->hide();
            QTRY_VERIFY(!QApplication::activeWindow());
        }
        QDialog big(overMain ? m_panel.get() : nullptr);
        big.setWindowTitle(QStringLiteral("Kadrelo"));
        big.setMinimumSize(area.size() + QSize(120, 90));
        big.show();
        QVERIFY(QTest::qWaitForWindowExposed(&big));
        QTRY_VERIFY2(
            big.frameGeometry().top() == area.top() && big.frameGeometry().left() == area.left(),
            qPrintable(rectText(big.frameGeometry()) + QStringLiteral(" on ") + rectText(area)));
        QVERIFY(big.geometry().top() > big.frameGeometry().top());
    }

    // The feedback form is a window of its own, not a dialog.
    void feedbackForm()
    {
        Menus::choose(m_panel->menuBar(), m_panel->menuAction(QStringLiteral("mnuPomysl")));
        auto *form = m_panel->findChild<IdeaSend *>();
        QVERIFY(form && form->isVisible());
        const QString fault = misplaced(*form, m_panel.get());
        form->close();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

// The program's own application, which places its windows.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
