/*
 * Provokes each failure of opening or saving a roster, opening a database, opening a file with the
 * shell, or storing the month's counts, and checks the one message shown word for word.
 * reasonIsPolish_data pairs an Action with a Setup, a file name and the expected reason.
 * reasonIsPolish turns the name into a path in the temporary folder, has prepare spoil the file
 * system or the database, then drives the main window, the database choice window or
 * Module1::OpenWithShell. init and cleanup reset the shared message log, dialog answers and
 * permissions, and cleanup empties the folder so each row starts from nothing.
 */
#include "controls/BlueCommand.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/SelectDatabase.h"
#include "core/ui/StartModule.h"
#include "mainwindow/Compression.h"
#include "mainwindow/Panel.h"
#include "mainwindow/RosterFile.h"
#include "platform/db/Database.h"
#include "tests/mainwindow/PanelFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Menus.h"
#include "tests/support/Mouse.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <unistd.h>

namespace {

// The step taken in a row; reasonIsPolish switches on it to build the message it expects.
// StoreCounts works on the fixture's open database, not on a file named by the row.
enum class Action { OpenRoster, SaveRoster, OpenDatabase, OpenWithShell, StoreCounts };

// What the file or database holds before the planner acts. The last four
// concern the open database: its folder cannot be written (root writes
// anyway), or the journal cannot be made there for a reason that holds for
// root too, or the file has been cut to nothing, or a database whose option
// names differ only in Polish letters' case.
enum class Setup {
    Nothing,
    Folder,
    Unreadable,
    Junk,
    Locked,
    ReadOnlyFolder,
    JournalBlocked,
    Truncated,
    TwinOptions,
    // The target and target.1 are symbolic links pointing at each other.
    LinkLoop,
    // An ordinary file takes the name of the folder the target should sit in.
    ParentIsFile,
    NoOptions,
    // The open database file is renamed while the fixture still uses it.
    Moved,
    // Made by TestSupport::FullDisk and kept in m_fullDisk until cleanup.
    DiskFull
};

} // namespace

// Lets QTest::addColumn and QFETCH carry these enums as row data.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Setup)

// What the planner reads when a file or the database fails: a Polish reason
// alone, each part on its own CR LF line; neither the system's nor the
// engine's own (English) words.
class TestFailureTexts : public QObject, private PanelTest::DatabaseFixture
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The name may hold a subfolder, as in "brak/maj.swx", which stays relative to the temporary
    // folder.
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // A failed QVERIFY only returns from prepare, so every caller checks QTest::currentTestFailed
    // before going on.
    void prepare(Setup setup, const QString &target)
    {
        switch (setup) {
        case Setup::Nothing:
            break;
        case Setup::Folder:
            QVERIFY(QDir().mkpath(target));
            break;
        case Setup::Unreadable: {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            file.close();
            // An empty permission set removes read access for everyone; root still reads it, hence
            // the skip in reasonIsPolish.
            QVERIFY(file.setPermissions({}));
            break;
        }
        case Setup::Junk: {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A file of 4096 'x' bytes, not a database file.
            file.write(QByteArray(4096, 'x'));
            break;
        }
        case Setup::Locked: {
            // A fresh test database is closed and copied, then opened again and held in an
            // exclusive transaction; m_holder must outlive the action, and cleanup releases it.
            TestSupport::TestDatabase made;
            QVERIFY(made.isValid());
            made.close();
            QVERIFY(QFile::copy(made.path(), target));
            // Another program in the middle of writing.
            m_holder = Db::Database::open(target, TestSupport::TestDatabase::key());
            QVERIFY(m_holder);
            QVERIFY(m_holder->execute(QStringLiteral("BEGIN EXCLUSIVE")));
            break;
        }
        case Setup::ReadOnlyFolder:
            // The folder is remembered so cleanup can give write permission back; without that the
            // folder could not be emptied.
            m_readOnly = QFileInfo(target).absolutePath();
            QVERIFY(QFile::setPermissions(m_readOnly, QFile::ReadOwner | QFile::ExeOwner));
            break;
        case Setup::JournalBlocked:
            // SQLite makes its journal through the link, into a folder that is not there.
            QVERIFY(QFile::link(QFileInfo(target).absolutePath() + QStringLiteral("/brak/dziennik"),
                                target + QStringLiteral("-journal")));
            break;
        case Setup::Truncated:
            // Cut to zero bytes while the fixture keeps the database open, so the next write finds
            // it damaged.
            QVERIFY(QFile::resize(target, 0));
            break;
        case Setup::LinkLoop:
            QVERIFY(QFile::link(target + QStringLiteral(".1"), target));
            QVERIFY(QFile::link(target, target + QStringLiteral(".1")));
            break;
        case Setup::ParentIsFile: {
            // Opening for writing creates an empty file where the folder "plik" would be; the file
            // closes as the block ends.
            QFile file(QFileInfo(target).absolutePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            break;
        }
        case Setup::NoOptions: {
            TestSupport::TestDatabase made;
            QVERIFY(made.isValid());
            // The options table is dropped before the copy, so the copied database lacks it.
            QVERIFY(made.db().execute(QStringLiteral("DROP TABLE opcje")));
            made.close();
            QVERIFY(QFile::copy(made.path(), target));
            break;
        }
        case Setup::Moved:
            QVERIFY(QFile::rename(target, target + QStringLiteral(".przeniesiona")));
            break;
        case Setup::DiskFull:
            // Kept until cleanup resets it first, before anything else is written.
            m_fullDisk = std::make_unique<TestSupport::FullDisk>(0);
            QVERIFY(m_fullDisk->isActive());
            break;
        case Setup::TwinOptions: {
            TestSupport::TestDatabase made;
            QVERIFY(made.isValid());
            QVERIFY(made.db().execute(
                QStringLiteral("INSERT INTO opcje (Name, Value) VALUES ('Łatka', '1'), "
                               "('łatka', '2')")));
            made.close();
            QVERIFY(QFile::copy(made.path(), target));
            break;
        }
        }
    }

    QString m_readOnly; // a folder to make writable again

    std::unique_ptr<Db::Database> m_holder;
    std::unique_ptr<TestSupport::FullDisk> m_fullDisk;

private Q_SLOTS:
    // The empty callable passed to setShowMainWindow replaces the usual one, so a database choice
    // never opens a main window during the test.
    void init()
    {
        QVERIFY(m_dir.isValid());
        openDatabase();
        Module1::setAppPath(m_dir.path());
        Module1::resetFileDialogState();
        StartModule::setShowMainWindow([] {});
        Messages::clearShown();
    }
    // The order matters: the full disk and the lock go first, then the folder gets write
    // permission back, so the loop below can change and remove each entry.
    void cleanup()
    {
        m_fullDisk.reset();
        m_holder.reset();
        if (!m_readOnly.isEmpty())
            QVERIFY(QFile::setPermissions(m_readOnly,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_readOnly.clear();
        // Every file name queued with setNextFileName must have been taken by a dialog.
        QCOMPARE(FileDialogs::pendingAnswers(), 0);
        closeDatabase();
        Messages::clearShown();
        // Each entry gets owner read, write and execute and is removed as a file or link, or as a
        // whole folder, so no row sees what an earlier one left.
        for (const QString &name :
             QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY(QFile::setPermissions(path(name),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
                    (QFile::remove(path(name)) || QDir(path(name)).removeRecursively()));
    }

    // Rows with an empty name are StoreCounts rows, whose target is the fixture's database.
    void reasonIsPolish_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");

        QTest::newRow("roster missing")
            << Action::OpenRoster << Setup::Nothing << QStringLiteral("brak.swx")
            << QStringLiteral("Plik lub folder nie istnieje");
        QTest::newRow("roster is a folder")
            << Action::OpenRoster << Setup::Folder << QStringLiteral("folder.swx")
            << QStringLiteral("Podana ścieżka wskazuje folder, nie plik");
        QTest::newRow("roster unreadable")
            << Action::OpenRoster << Setup::Unreadable << QStringLiteral("zamkniety.swx")
            << QStringLiteral("Brak uprawnień do pliku lub folderu");
        QTest::newRow("roster through a loop of links")
            << Action::OpenRoster << Setup::LinkLoop << QStringLiteral("petla.swx")
            << QStringLiteral("Ścieżka zawiera zbyt wiele dowiązań symbolicznych");
        QTest::newRow("save into a missing folder")
            << Action::SaveRoster << Setup::Nothing << QStringLiteral("brak/maj.swx")
            << QStringLiteral("Plik lub folder nie istnieje");
        QTest::newRow("save under a file")
            << Action::SaveRoster << Setup::ParentIsFile << QStringLiteral("plik/maj.swx")
            << QStringLiteral("Część ścieżki nie jest folderem");
        QTest::newRow("save over a folder")
            << Action::SaveRoster << Setup::Folder << QStringLiteral("maj.swx")
            << QStringLiteral("Podana ścieżka wskazuje folder, nie plik");
        QTest::newRow("exported file gone before it is shown")
            << Action::OpenWithShell << Setup::Nothing << QStringLiteral("bilans.rtf")
            << QStringLiteral("Plik lub folder nie istnieje");
        QTest::newRow("not a database")
            << Action::OpenDatabase << Setup::Junk << QStringLiteral("obca.mbd")
            << QStringLiteral("Plik nie jest bazą danych programu albo jest uszkodzony");
        QTest::newRow("database locked")
            << Action::OpenDatabase << Setup::Locked << QStringLiteral("zajeta.mbd")
            << QStringLiteral("Baza danych jest zablokowana przez inny program");
        QTest::newRow("database without its options")
            << Action::OpenDatabase << Setup::NoOptions << QStringLiteral("bez_opcji.mbd")
            << QStringLiteral("W bazie danych brakuje tabeli \"opcje\"");
        // The %1 is not filled here; reasonIsPolish replaces it with the database folder, e.g. a
        // database at /tmp/a/baza.mbd gives "(/tmp/a): ".
        const QString noWrite = QStringLiteral("Nie udało się zapisać bilansu do bazy danych.\r\n"
                                               "Nie można zapisywać w folderze bazy danych (%1): ");
        QTest::newRow("database folder read-only")
            << Action::StoreCounts << Setup::ReadOnlyFolder << QString()
            << noWrite + QStringLiteral("Brak uprawnień do pliku lub folderu");
        QTest::newRow("journal cannot be made")
            << Action::StoreCounts << Setup::JournalBlocked << QString()
            << noWrite + QStringLiteral("Plik lub folder nie istnieje");
        QTest::newRow("database cut short while open")
            << Action::StoreCounts << Setup::Truncated << QString()
            << QStringLiteral("Nie udało się zapisać bilansu do bazy danych.\r\n"
                              "Plik bazy danych jest uszkodzony");
        QTest::newRow("database moved while open")
            << Action::StoreCounts << Setup::Moved << QString()
            << QStringLiteral("Nie udało się zapisać bilansu do bazy danych.\r\n"
                              "Plik bazy danych przeniesiono lub usunięto w trakcie pracy");
        // The last part comes from FullDisk::reason(), so the row follows whatever text that
        // helper gives.
        QTest::newRow("disk full under the database")
            << Action::StoreCounts << Setup::DiskFull << QString()
            << QStringLiteral("Nie udało się zapisać bilansu do bazy danych.\r\n"
                              "Błąd odczytu lub zapisu pliku bazy danych: ") +
                   TestSupport::FullDisk::reason();
        QTest::newRow("option named twice")
            << Action::OpenDatabase << Setup::TwinOptions << QStringLiteral("podwojna.mbd")
            << QStringLiteral(
                   "Plik bazy danych jest uszkodzony: opcja \"łatka\" występuje w nim więcej "
                   "niż raz");
        QTest::newRow("database unreadable")
            << Action::OpenDatabase << Setup::Unreadable << QStringLiteral("zamknieta.mbd")
            << QStringLiteral("Nie można otworzyć pliku bazy danych");
    }

    void reasonIsPolish()
    {
        QFETCH(Action, action);
        QFETCH(Setup, setup);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Permissions do not stop root, so these two setups would produce no failure at all.
        if ((setup == Setup::Unreadable || setup == Setup::ReadOnlyFolder) && geteuid() == 0)
            QSKIP("root reads and writes every file");
        // Files named by a row are spoiled at once; the open database is spoiled only after a
        // roster is open, inside the StoreCounts case.
        const QString target =
            action == Action::StoreCounts ? Globals::database()->path() : path(name);
        // The counts are stored from a roster opened before the database fails.
        if (action != Action::StoreCounts)
            prepare(setup, target);
        // Stops the row when prepare failed, since prepare's own QVERIFY could not end the test
        // function.
        if (QTest::currentTestFailed())
            return;

        QString expected;
        switch (action) {
        case Action::OpenRoster: {
            Panel panel;
            panel.show();
            FileDialogs::setNextFileName(target);
            Menus::choose(panel.menuBar(), panel.menuAction(QStringLiteral("mnuOpen")));
            // The message has three CR LF lines: the heading, the path and the reason.
            expected = QStringLiteral("Wystąpił błąd przy otwiraniu pliku\r\n") + target +
                       QStringLiteral("\r\n") + reason;
            break;
        }
        case Action::SaveRoster: {
            Panel panel;
            panel.show();
            // A valid roster is opened first so Save has a document; only the file name taken by
            // the dialog is bad.
            const QString roster = path(QStringLiteral("dobry.swx"));
            QVERIFY(Compression::SaveFile(
                roster, QStringLiteral("<Baza Date=\"2024-05-01\" Name=\"Maj\"><Services>"
                                       "<ServiceItem Id=\"%1\" Text=\"Dyżur\"/></Services></Baza>")
                            .arg(m_duty)));
            QVERIFY(panel.openRosterFile(roster));
            FileDialogs::setNextFileName(target);
            Menus::choose(panel.menuBar(), panel.menuAction(QStringLiteral("mnuSave")));
            expected = QStringLiteral("Nie udało się zapisać pliku\r\n") + target +
                       QStringLiteral("\r\n") + reason;
            break;
        }
        case Action::StoreCounts: {
            // The month's counts of an open roster, from the small toolbar's button.
            Panel panel;
            panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            // The roster holds one counter item, so storing the counts has something to write.
            const QString roster = path(QStringLiteral("dobry.swx"));
            QVERIFY(Compression::SaveFile(
                roster,
                QStringLiteral("<Baza Date=\"2024-05-01\" Name=\"Maj\"><Services>"
                               "<ServiceItem Id=\"%1\" Text=\"Dyżur\"/></Services>"
                               "<Counter><Item Id=\"1\" Count=\"1\" Date=\"2024-05-01\"/></Counter>"
                               "</Baza>")
                    .arg(m_duty)));
            QVERIFY(panel.openRosterFile(roster));
            // The database fails only now, after opening the roster has read it.
            prepare(setup, target);
            if (QTest::currentTestFailed())
                return;
            QAction *save = panel.tbBilans()->findChild<QAction *>(QStringLiteral("save"));
            QVERIFY(save);
            QVERIFY(Mouse::clickAction(*panel.tbBilans(), save));
            // Checked here and returned from, because this message has no path line; the %1 from
            // noWrite becomes the database's folder.
            QCOMPARE(Messages::shown(),
                     QStringList{QString(reason).replace(QStringLiteral("%1"),
                                                         QFileInfo(target).absolutePath())});
            return;
        }
        case Action::OpenWithShell:
            // Nothing is ever created at the target, so the row's Nothing setup leaves the file
            // missing.
            Module1::OpenWithShell(nullptr, target);
            expected = QStringLiteral("Nie udało się otworzyć pliku\r\n") + target +
                       QStringLiteral("\r\n") + reason;
            break;
        case Action::OpenDatabase: {
            // Created on the heap and deleted by Qt when it closes, since WA_DeleteOnClose is set.
            auto *window = new SelectDatabase;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            QTest::mouseClick(window->BlueCommand2(), Qt::LeftButton); // Zaloguj
            // The engine's reason alone, as the database choice shows it.
            expected = reason;
            break;
        }
        }
        // Exactly one message, and no other text, may have been shown.
        QCOMPARE(Messages::shown(), QStringList{expected});
    }
};

// Creates the application and runs each data row between init and cleanup.
QTEST_MAIN(TestFailureTexts)
#include "tst_failuretexts.moc"
