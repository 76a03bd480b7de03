/*
 * Checks FileWriter::write on a disk that truly fills. Each write_data row gives a file name,
 * optional earlier content, a size and an optional byte limit, and write() runs the writer in a
 * fresh temporary folder with a TestSupport::FullDisk guard alive only around the call. A success
 * must leave exactly the new bytes. A failure must return false with the expected reason and leave
 * the earlier file intact, or absent if there was none. systemReasons checks how
 * FileErrors::reason words errno failures that no test can bring about.
 */
#include "platform/text/FileErrors.h"
#include "platform/text/FileWriter.h"
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

// QTest columns carry only registered types, hence these declarations for the optional earlier
// content and the Qt error kind.
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(QFileDevice::FileError)

// The one writer of the program's files, on a disk that really runs out.
class TestFileWriter : public QObject
{
    Q_OBJECT

    static QByteArray content(qsizetype size)
    {
        // The bytes cycle through a to z, so size 28 gives the alphabet and then ab; a short,
        // shifted or stale write cannot match.
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        return bytes;
    }

private Q_SLOTS:
    void write_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QByteArray>>("old");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qint64>("limit");   // -1: room enough
        QTest::addColumn<QString>("reason"); // empty: written

        // An empty optional means no file exists beforehand; old is 28 bytes.
        const std::optional<QByteArray> none;
        const std::optional<QByteArray> old = QByteArray("the roster saved last week\r\n");
        const QString full = TestSupport::FullDisk::reason();
        QTest::newRow("new file") << "plik.swx" << none << qsizetype(100) << qint64(-1) << "";
        // Five bytes over 28 old ones: an old tail left at the end of the file fails the byte
        // comparison in write().
        QTest::newRow("replaces a longer file")
            << "plik.swx" << old << qsizetype(5) << qint64(-1) << "";
        QTest::newRow("empty content") << "plik.csv" << old << qsizetype(0) << qint64(-1) << "";
        QTest::newRow("large content")
            << "plik.xml" << old << qsizetype(300000) << qint64(-1) << "";
        QTest::newRow("full before the first byte")
            << "plik.swx" << old << qsizetype(100) << qint64(0) << full;
        // Under the 16 KiB that Qt keeps in memory before it writes.
        QTest::newRow("small file, full in the middle")
            << "plik.swx" << old << qsizetype(10000) << qint64(4096) << full;
        // The old content must still read back, even though part of the 200000 bytes fits under
        // the 65536 limit before the disk runs out.
        QTest::newRow("large file, full in the middle")
            << "plik.rtf" << old << qsizetype(200000) << qint64(65536) << full;
        QTest::newRow("full one byte short")
            << "plik.csv" << old << qsizetype(4097) << qint64(4096) << full;
        QTest::newRow("new file on a full disk")
            << "plik.swx" << none << qsizetype(100) << qint64(0) << full;
        // The subfolder is never created, so the closing folder listing finds no files, and the
        // reason is this fixed Polish text, not the full-disk one.
        QTest::newRow("folder missing") << "brak/plik.swx" << none << qsizetype(10) << qint64(-1)
                                        << "Plik lub folder nie istnieje";
    }

    // Failures of a disk the tests cannot bring about, as Qt words them: the
    // reason is Polish alone; only a failure nobody foresaw keeps the
    // system's text after the kind of failure.
    void systemReasons_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QFileDevice::FileError>("error");
        QTest::addColumn<QString>("reason"); // empty: the kind, then the system's text
        QTest::newRow("read-only disk")
            << EROFS << QFileDevice::OpenError << QStringLiteral("Dysk jest tylko do odczytu");
        QTest::newRow("disk full")
            << ENOSPC << QFileDevice::WriteError << QStringLiteral("Brak miejsca na dysku");
        QTest::newRow("quota") << EDQUOT << QFileDevice::WriteError
                               << QStringLiteral("Przekroczono przydział miejsca na dysku");
        QTest::newRow("damaged disk")
            << EIO << QFileDevice::ReadError << QStringLiteral("Błąd odczytu lub zapisu na dysku");
        QTest::newRow("network file gone")
            << ESTALE << QFileDevice::ReadError
            << QStringLiteral("Plik na dysku sieciowym jest już niedostępny");
        // An empty reason makes systemReasons expect the generic Polish text with the system's own
        // words in parentheses.
        QTest::newRow("unforeseen") << EBADMSG << QFileDevice::WriteError << QString();
    }

    void systemReasons()
    {
        QFETCH(int, code);
        QFETCH(QFileDevice::FileError, error);
        QFETCH(QString, reason);
        const QString system = qt_error_string(code);
        QCOMPARE(FileErrors::reason(error, system),
                 reason.isEmpty() ? QStringLiteral("Błąd zapisu pliku (%1)").arg(system) : reason);
    }

    void write()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QByteArray>, old);
        QFETCH(qsizetype, size);
        QFETCH(qint64, limit);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        if (old) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(*old), old->size());
        }
        const QByteArray bytes = content(size);

        // A sentinel rather than an empty string: failure rows compare the whole reason, so a
        // writer that never sets it is caught.
        QString error = QStringLiteral("untouched");
        bool written = false;
        {
            // The guard lives only in this block, so the reads and the folder listing below run
            // without the limit.
            std::optional<TestSupport::FullDisk> disk;
            if (limit >= 0) {
                disk.emplace(rlim_t(limit));
                // QVERIFY returns from the test when the limit could not be set, so a full-disk
                // row never runs the writer unguarded.
                QVERIFY(disk->isActive());
            }
            written = FileWriter::write(path, bytes, &error);
        }

        QFile file(path);
        if (reason.isEmpty()) {
            QVERIFY2(written, qPrintable(error));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        } else {
            QVERIFY(!written);
            QCOMPARE(error, reason);
            if (old) {
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), *old);
            } else {
                QVERIFY(!file.exists());
            }
        }
        // No temporary stays beside the file.
        const QStringList left = QDir(QFileInfo(path).absolutePath())
                                     .entryList(QDir::Files | QDir::Hidden | QDir::System);
        // Hidden and system entries are listed too, so a leftover dot-named temporary is counted;
        // the only entry allowed is the target itself, and none when it does not exist.
        QCOMPARE(left, file.exists() ? QStringList{QFileInfo(path).fileName()} : QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFileWriter)
#include "tst_filewriter.moc"
