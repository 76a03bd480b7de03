#include "controls/BlueCommand.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/Module1Ui.h"
#include "engine/ui/BuildTable.h"
#include "mainwindow/Panel.h"
#include "tests/mainwindow/PanelFixture.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Menus.h"
#include "tests/support/Mouse.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The system calls a save ends with, failing with this errno while it is set.
int g_flushFails = 0;
int g_renameFails = 0;

template <typename Call> Call next(const char *name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

// These stand in for the C library's, for the program and for Qt alike.
namespace {

int flush(int fd, const char *name)
{
    if (g_flushFails != 0) {
        errno = g_flushFails;
        return -1;
    }
    return next<int (*)(int)>(name)(fd);
}

} // namespace

extern "C" int fsync(int fd)
{
    return flush(fd, "fsync");
}

extern "C" int fdatasync(int fd)
{
    return flush(fd, "fdatasync");
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    if (g_renameFails != 0) {
        errno = g_renameFails;
        return -1;
    }
    return real(from, to);
}

namespace {

enum class Failure { Flush, Rename, ReadOnlyFile };

// The main window whose build dialog runs May 2024 by its "Stwórz".
class TestPanel : public Panel
{
protected:
    int showModal(QDialog &dialog) override
    {
        dialog.show();
        if (auto *build = qobject_cast<BuildTable *>(&dialog)) {
            build->setMonth(QDate(2024, 5, 1));
            Mouse::click(*build->findChild<BlueCommand *>(QStringLiteral("ButtonOK")));
        }
        dialog.hide();
        return dialog.result();
    }
};

// Whether the file can no longer be written, by this process too: read-only,
// and for root (who writes read-only files) immutable as well.
bool makeReadOnly(const QString &path)
{
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther))
        return false;
    if (access(QFile::encodeName(path).constData(), W_OK) != 0)
        return true;
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    int flags = 0;
    const bool immutable = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0)
        close(fd);
    return immutable;
}

void makeWritable(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        close(fd);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

Q_DECLARE_METATYPE(Failure)

// A save that fails at its very end, after every byte was written: the
// flush to the disk reports a full or failing disk, the rename over the old
// file fails, or the old file may not be replaced. The old file stays byte
// for byte, the planner reads the Polish reason, and the roster stays
// unsaved: closing it still asks.
class TestFailingSave : public QObject, private PanelTest::DatabaseFixture
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_target;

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
        g_flushFails = 0;
        g_renameFails = 0;
        if (!m_target.isEmpty())
            makeWritable(m_target);
        m_target.clear();
        QCOMPARE(FileDialogs::pendingAnswers(), 0);
        closeDatabase();
        Messages::clearShown();
    }

    void oldFileKept_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("flush: disk full")
            << Failure::Flush << ENOSPC << QStringLiteral("Brak miejsca na dysku");
        QTest::newRow("flush: disk failing")
            << Failure::Flush << EIO << QStringLiteral("Błąd odczytu lub zapisu na dysku");
        QTest::newRow("rename: file in use")
            << Failure::Rename << EBUSY << QStringLiteral("Plik jest używany przez inny program");
        QTest::newRow("rename: disk failing")
            << Failure::Rename << EIO << QStringLiteral("Błąd odczytu lub zapisu na dysku");
        QTest::newRow("read-only file")
            << Failure::ReadOnlyFile << 0 << QStringLiteral("Plik jest tylko do odczytu");
    }
    void oldFileKept()
    {
        QFETCH(Failure, failure);
        QFETCH(int, code);
        QFETCH(QString, reason);

        const QByteArray old = "the roster saved last week\r\n";
        m_target = QDir(m_dir.path()).filePath(QStringLiteral("maj.swx"));
        {
            QFile file(m_target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        if (failure == Failure::ReadOnlyFile && !makeReadOnly(m_target))
            QSKIP("the file cannot be made read-only for this process");

        TestPanel panel;
        QVERIFY(Keyboard::showActive(panel));
        QVERIFY(Mouse::clickItem(*panel.ToolBar1(), QStringLiteral("create")));
        QVERIFY(panel.isModified());
        const QString title = panel.windowTitle();

        g_flushFails = failure == Failure::Flush ? code : 0;
        g_renameFails = failure == Failure::Rename ? code : 0;
        FileDialogs::setNextFileName(m_target);
        Menus::choose(panel.menuBar(), panel.menuAction(QStringLiteral("mnuSave")));
        g_flushFails = 0;
        g_renameFails = 0;

        QCOMPARE(Messages::shown(), QStringList{Messages::SaveFileFailed + QStringLiteral("\r\n") +
                                                m_target + QStringLiteral("\r\n") + reason});
        QCOMPARE(contentOf(m_target), old);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("maj.swx")});
        QCOMPARE(panel.windowTitle(), title);

        Messages::clearShown();
        Messages::setNextAnswer(Messages::Answer::No);
        QTest::keyClick(&panel, Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(Messages::shown(),
                 QStringList{QStringLiteral("Czy chcesz zapisać zmiany w grafiku?")});
        QVERIFY(!panel.xmlDocument());
    }
};

QTEST_MAIN(TestFailingSave)
#include "tst_failingsave.moc"
