// The program as a package installs it: the build installed into a temporary
// prefix and started with an empty home.
//
// This binary plays two parts. Run by CTest it installs the build, copies
// itself into the installed bin/ and runs that copy; the copy, whose folder is
// now the installed program's, drives the windows as a planner would.

#include "controls/BlueCommand.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ui/About.h"
#include "core/ui/Application.h"
#include "core/ui/SelectDatabase.h"
#include "core/ui/SelectName.h"
#include "core/ui/StartModule.h"
#include "mainwindow/Panel.h"
#include "mainwindow/SpreadsheetExport.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/Mouse.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Set for the copy in the installed bin/; names nothing the program reads.
constexpr char InstalledRole[] = "KADRELO_TEST_INSTALLED";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user's data folder under the given home, as the desktop names it.
QString usersFolder(const QString &home)
{
    return home + QStringLiteral("/.local/share/Dorvat Kadrelo/");
}

// The main window, with what it would hand to the desktop recorded.
class InstalledPanel : public Panel
{
public:
    QString shellPath;
    QString aboutVersion;

protected:
    int showModal(QDialog &dialog) override
    {
        if (auto *about = qobject_cast<About *>(&dialog))
            aboutVersion = about->Label3()->text();
        return QDialog::Rejected;
    }
    void openWithShell(const QString &path) override { shellPath = path; }
};

} // namespace

// The copy in the installed bin/, started with an empty home.
class InstalledProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void databasesLiveInTheUsersFolder();
    void secondCopyIsRefused();
};

void InstalledProgram::databasesLiveInTheUsersFolder()
{
    const QString prefix = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..");
    const QString share = prefix + QStringLiteral("/share/dtkadrelo/");
    const QString users = usersFolder(QDir::homePath());
    QVERIFY(!QFileInfo::exists(users));

    QPointer<InstalledPanel> panel;
    StartModule::setShowMainWindow([&panel] {
        panel = new InstalledPanel;
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->show();
    });
    QVERIFY(StartModule::Main());
    QPointer<SelectDatabase> window;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<SelectDatabase *>(top); found && found->isVisible())
            window = found;
    QVERIFY(window);
    QVERIFY(Keyboard::showActive(*window));
    QVERIFY(QFileInfo(users).isDir());
    QCOMPARE(window->File1()->count(), 0);

    for (const QString &name : {QStringLiteral("Grafik maj"), QStringLiteral("Próba")}) {
        Modal::answerNext<SelectName>([name](SelectName &dialog) {
            // Qt reports the window active a moment before its keyboard
            // focus follows.
            QVERIFY(Keyboard::showActive(dialog));
            QTRY_VERIFY(dialog.isActiveWindow());
            // The proposed name is selected: typing replaces it.
            Keyboard::type(name);
            QVERIFY(Mouse::click(*dialog.BlueCommand2()));
        });
        QVERIFY(Mouse::click(*window->BlueCommand3())); // Dodaj
    }
    QCOMPARE(window->File1()->count(), 2);
    QCOMPARE(window->File1()->item(0)->text(), QStringLiteral("Grafik maj.mbd"));
    QCOMPARE(window->File1()->item(1)->text(), QStringLiteral("Próba.mbd"));
    const QByteArray created = readAll(users + QStringLiteral("Grafik maj.mbd"));
    QVERIFY(!created.isEmpty());
    QVERIFY(created == readAll(share + QStringLiteral("Databases/Empty/baza.mbd")));
    QVERIFY(QFileInfo(users + QStringLiteral("Grafik maj.mbd")).isWritable());
    // Nothing is written beside the program.
    QStringList databases;
    for (QDirIterator it(prefix, {QStringLiteral("*.mbd")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        databases << it.next();
    QCOMPARE(databases, QStringList{share + QStringLiteral("Databases/Empty/baza.mbd")});

    QVERIFY(Mouse::clickRow(*window->File1(), 1));
    Messages::setNextAnswer(Messages::Answer::Yes);
    QVERIFY(Mouse::click(*window->BlueCommand4())); // Usuń
    QVERIFY(!QFileInfo::exists(users + QStringLiteral("Próba.mbd")));
    QCOMPARE(window->File1()->count(), 1);

    QVERIFY(Mouse::click(*window->BlueCommand2())); // Zaloguj
    QTRY_VERIFY(!window);
    QVERIFY(panel);
    QCOMPARE(Messages::shown(),
             QStringList{QStringLiteral("Czy na pewno chcesz usunąć zaznaczoną bazę danych?")});

    // The help and the spreadsheet template are read where they were installed.
    Menus::choose(panel->menuBar(), panel->menuAction(QStringLiteral("mnuPomocFile")));
    QCOMPARE(panel->shellPath, share + QStringLiteral("Docs/Help.pdf"));
    QCOMPARE(SpreadsheetExport::TemplatePath(), share + QStringLiteral("BazaXml.file"));
    QVERIFY(QFileInfo(SpreadsheetExport::TemplatePath()).isFile());

    // The release the desktop's software centre shows is the one About names.
    Menus::choose(panel->menuBar(), panel->menuAction(QStringLiteral("mnuAbout")));
    QCOMPARE(panel->aboutVersion, QStringLiteral("1.1.0"));
    const QByteArray metainfo =
        readAll(prefix + QStringLiteral("/share/metainfo/pl.dorvat.Kadrelo.metainfo.xml"));
    QVERIFY(metainfo.contains("<release version=\"1.1.0\""));

    panel->close();
    QVERIFY(!Globals::database());
}

void InstalledProgram::secondCopyIsRefused()
{
    QVERIFY(!StartModule::Main());
    QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Program jest już uruchomiony!")});
}

// Installs the build and runs the copy and the installed program.
class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void databasesLiveInTheUsersFolder();
    void secondCopyIsRefused();

private:
    // A user's session: the given home and runtime folder (where the lock
    // against a second copy lies), nothing of the machine's user.
    static QProcessEnvironment session(const QString &home, const QString &runtime);
    // Runs one function of InstalledProgram in the installed copy.
    void runInstalled(const char *function, const QString &home, const QString &runtime);

    QTemporaryDir m_prefix;
};

QProcessEnvironment TestInstall::session(const QString &home, const QString &runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"KADRELO_APPDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KADRELO_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(KADRELO_BUILD_DIR),
                   QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(),
                        m_prefix.filePath(QStringLiteral("bin/tst_install"))));
}

void TestInstall::runInstalled(const char *function, const QString &home, const QString &runtime)
{
    QProcessEnvironment environment = session(home, runtime);
    environment.insert(QString::fromLatin1(InstalledRole), QStringLiteral("1"));
    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(m_prefix.filePath(QStringLiteral("bin/tst_install")),
               {QString::fromLatin1(function)});
    QVERIFY(copy.waitForFinished(120000));
    const QByteArray output = copy.readAll();
    // The copy's own report, in full, when it failed.
    if (copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0)
        std::fputs(output.constData(), stderr);
    QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0,
             "the installed copy failed; its report is above");
}

void TestInstall::databasesLiveInTheUsersFolder()
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    runInstalled("databasesLiveInTheUsersFolder", home.path(), runtime.path());
    QVERIFY(QFileInfo::exists(usersFolder(home.path()) + QStringLiteral("Grafik maj.mbd")));
}

void TestInstall::secondCopyIsRefused()
{
    // The installed program itself runs first, from a home it has never seen.
    QTemporaryDir home;
    QTemporaryDir runtime;
    QProcess program;
    program.setProcessEnvironment(session(home.path(), runtime.path()));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(m_prefix.filePath(QStringLiteral("bin/DtKadrelo")), {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY2_WITH_TIMEOUT(!QDir(runtime.path())
                                   .entryList({QStringLiteral("DtKadrelo-*.lock")}, QDir::Files)
                                   .isEmpty(),
                              program.readAll().constData(), 60000);
    QVERIFY(QFileInfo(usersFolder(home.path())).isDir());

    runInstalled("secondCopyIsRefused", home.path(), runtime.path());

    program.terminate();
    QVERIFY(program.waitForFinished(30000));
}

int main(int argc, char *argv[])
{
    // The program's own application object, named as the program is.
    Application app(argc, argv);
    if (qEnvironmentVariableIsSet(InstalledRole)) {
        InstalledProgram test;
        return QTest::qExec(&test, argc, argv);
    }
    TestInstall test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_install.moc"
