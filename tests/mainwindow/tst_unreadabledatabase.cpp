#include "controls/BlueCommand.h"
#include "controls/ToolBarN.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/FlexGrid.h"
#include "core/ui/Module1Ui.h"
#include "mainwindow/CellList.h"
#include "mainwindow/Compression.h"
#include "mainwindow/Panel.h"
#include "mainwindow/RosterFile.h"
#include "platform/db/Database.h"
#include "tests/mainwindow/PanelFixture.h"
#include "tests/support/FailingDatabase.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Menus.h"
#include "tests/support/Mouse.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <functional>
#include <optional>

namespace {

// The main window whose modal windows are noted and driven by clicks in
// place of their own event loop.
class TestPanel : public Panel
{
public:
    QStringList opened; // class names of the windows that came up
    std::function<void(CellList &)> cellEditor;

protected:
    int showModal(QDialog &dialog) override
    {
        dialog.show();
        if (dialog.isVisible())
            opened << QString::fromLatin1(dialog.metaObject()->className());
        if (auto *editor = qobject_cast<CellList *>(&dialog); editor && cellEditor)
            cellEditor(*editor);
        dialog.hide();
        return dialog.result();
    }
};

using Failure = TestSupport::FailingDatabase::Kind;
enum class Step { OpenRoster, CellEditorOpens, CellEditorSaves, Balance, Exclusions, StoreCounts };

} // namespace

Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Step)

// A database that cannot be read while the planner acts on the roster shown
// (another program holds it locked, or the file was cut short) is not an
// empty unit: the action stops with the reason, the roster on screen stays
// as it was and nothing is written.
class TestUnreadableDatabase : public QObject, private PanelTest::DatabaseFixture
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::optional<TestSupport::FailingDatabase> m_failing;

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    QString writeRoster(const QString &name) const { return writeMayRoster(path(name)); }

    void makeFail(Failure failure)
    {
        m_failing.emplace(failure, Globals::database()->path());
        QVERIFY(m_failing->isActive());
    }

    // What the planner sees of the roster: caption, title, every cell, every
    // row of the list with its key and tag.
    static QStringList screen(const Panel &panel)
    {
        QStringList lines{panel.windowTitle(), panel.ToolBar1()->Title(), panel.CurrFile()};
        const FlexGrid &grid = *panel.Lista();
        for (int r = 0; r < grid.rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.cols(); ++c)
                cells << grid.text(r, c);
            lines << cells.join(u'|');
        }
        const QAbstractItemModel &rows = *panel.lstLudzie()->model();
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QModelIndex name = rows.index(r, 0);
            lines << QStringList{name.data(Qt::UserRole).toString(), name.data().toString(),
                                 rows.index(r, 1).data().toString(),
                                 rows.index(r, 2).data().toString(),
                                 name.data(Qt::UserRole + 1).toString()}
                         .join(u'|');
        }
        return lines;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        openDatabase();
        Module1::resetFileDialogState();
        Messages::clearShown();
    }
    void cleanup()
    {
        m_failing.reset();
        QCOMPARE(FileDialogs::pendingAnswers(), 0);
        closeDatabase();
        Messages::clearShown();
    }

    void startTellsUnreadableDuties_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::newRow("locked") << Failure::Locked;
        QTest::newRow("cut short") << Failure::Truncated;
    }

    // The main window reads the duties as it comes up: the planner is told
    // at once when it cannot, and no roster is shown.
    void startTellsUnreadableDuties()
    {
        QFETCH(Failure, failure);
        makeFail(failure);
        TestPanel panel;
        QVERIFY(Keyboard::showActive(panel));
        QCOMPARE(Messages::shown(),
                 QStringList{TestSupport::FailingDatabase::readFailure(failure)});
        QVERIFY(!panel.Lista()->isVisible());
        QVERIFY(panel.Image1()->isVisible());
    }

    void actionStopsAndKeepsRoster_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<Failure>("failure");
        const QList<QPair<Step, const char *>> steps{
            {Step::OpenRoster, "Otwórz grafik"},
            {Step::CellEditorOpens, "cell editor opens"},
            {Step::CellEditorSaves, "cell editor saves"},
            {Step::Balance, "Bilans"},
            {Step::Exclusions, "Wykluczeni"},
            {Step::StoreCounts, "Zapisz bilans do bazy danych"}};
        for (const auto &[step, name] : steps) {
            QTest::addRow("%s, locked", name) << step << Failure::Locked;
            QTest::addRow("%s, cut short", name) << step << Failure::Truncated;
        }
    }
    void actionStopsAndKeepsRoster()
    {
        QFETCH(Step, step);
        QFETCH(Failure, failure);
        const QString reason = TestSupport::FailingDatabase::reason(failure);
        // Counts stored for May earlier, which nothing may take away.
        exec(QStringLiteral("INSERT INTO ludzie_last (id_osoba, miesiac, ilosc, data) VALUES "
                            "('1', '2024-05', 7, '2024-05-30')"));
        const QStringList stored = TestSupport::storedCountRows(*Globals::database());
        const QString dbFile = Globals::database()->path();

        TestPanel panel;
        panel.resize(1000, 700);
        QVERIFY(Keyboard::showActive(panel));
        const QString roster = writeRoster(QStringLiteral("maj.swx"));
        FileDialogs::setNextFileName(roster);
        Menus::choose(panel.menuBar(), panel.menuAction(QStringLiteral("mnuOpen")));
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::shown().join(u'\n')));
        QCOMPARE(panel.Lista()->text(1, 1), QStringLiteral("Kowalski Jan\r\n\r\nNowak Adam"));
        const QStringList before = screen(panel);
        const QByteArray rosterBytes = [&] {
            QFile file(roster);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        QStringList expected{TestSupport::FailingDatabase::readFailure(failure)};
        QStringList windows;
        switch (step) {
        case Step::OpenRoster: {
            const QString other = writeRoster(QStringLiteral("inny.swx"));
            makeFail(failure);
            FileDialogs::setNextFileName(other);
            Menus::choose(panel.menuBar(), panel.menuAction(QStringLiteral("mnuOpen")));
            expected =
                QStringList{Messages::fileFailure(RosterFile::OpenFailedText, other, reason)};
            break;
        }
        case Step::CellEditorOpens:
            makeFail(failure);
            QVERIFY(Mouse::doubleClickCell(*panel.Lista(), 1, 1));
            break;
        case Step::CellEditorSaves:
            panel.cellEditor = [&](CellList &editor) {
                QCOMPARE(editor.List1()->count(), 2);
                QVERIFY(Mouse::clickRow(*editor.List1(), 0));
                QVERIFY(Mouse::clickItem(*editor.ToolBar(), QStringLiteral("del")));
                makeFail(failure);
                QVERIFY(Mouse::click(*editor.ButtonSave()));
                // The editor stays, with the planner's list, to be left or tried again.
                QVERIFY(editor.isVisible());
                QCOMPARE(editor.List1()->count(), 1);
                QVERIFY(Mouse::click(*editor.ButtonClose()));
            };
            QVERIFY(Mouse::doubleClickCell(*panel.Lista(), 1, 1));
            windows << QStringLiteral("CellList");
            break;
        case Step::Balance:
            makeFail(failure);
            QVERIFY(Mouse::clickItem(*panel.ToolBar1(), QStringLiteral("bilans")));
            break;
        case Step::Exclusions:
            makeFail(failure);
            QVERIFY(Mouse::clickItem(*panel.ToolBar1(), QStringLiteral("wykluczenia")));
            break;
        case Step::StoreCounts: {
            makeFail(failure);
            QAction *save = panel.tbBilans()->findChild<QAction *>(QStringLiteral("save"));
            QVERIFY(save);
            QVERIFY(Mouse::clickAction(*panel.tbBilans(), save));
            expected = QStringList{
                QStringLiteral("Nie udało się zapisać bilansu do bazy danych.\r\n") + reason};
            break;
        }
        }
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(Messages::shown(), expected);
        QCOMPARE(panel.opened, windows);
        QCOMPARE(screen(panel), before);
        QVERIFY(!panel.isModified());

        // Nothing written: the roster file as it was, the stored counts too.
        QFile file(roster);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), rosterBytes);
        if (failure == Failure::Truncated) {
            QCOMPARE(QFileInfo(dbFile).size(), 0);
            return;
        }
        m_failing.reset();
        QCOMPARE(TestSupport::storedCountRows(*Globals::database()), stored);
        // Once the lock is gone, the month's counts are those the list shows.
        Messages::clearShown();
        QAction *save = panel.tbBilans()->findChild<QAction *>(QStringLiteral("save"));
        QVERIFY(Mouse::clickAction(*panel.tbBilans(), save));
        QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Zapisano poprawnie.")});
        QCOMPARE(
            TestSupport::storedCountRows(*Globals::database()),
            (QStringList{"1|2024-05|1|'2024-05-01 08:00:00'", "2|2024-05|4|'2024-05-01 08:00:00'",
                         "3|2024-05|1|'2024-05-02 20:00:00'"}));
    }
};

QTEST_MAIN(TestUnreadableDatabase)
#include "tst_unreadabledatabase.moc"
