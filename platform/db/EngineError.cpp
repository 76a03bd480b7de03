#include "platform/db/EngineError.h"

#include "platform/text/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

#include <sqlite3.h>

namespace Db {

namespace {

QString constraintReason(int resultCode)
{
    switch (resultCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("Taki wpis już istnieje w bazie danych");
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("Brak wymaganej wartości");
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("Wpis jest powiązany z innymi danymi bazy");
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("Wartość nie spełnia warunku bazy danych");
    default:
        return QStringLiteral("Dane naruszają ograniczenie bazy danych");
    }
}

// A plain SQLITE_ERROR names what is missing only in its text; a hand-edited
// file usually lacks a table or a column. Empty for any other.
QString missingReason(const QString &technical)
{
    static const struct
    {
        QLatin1String prefix;
        const char16_t *reason;
    } missing[] = {
        {QLatin1String("no such table: "), u"W bazie danych brakuje tabeli"},
        {QLatin1String("no such column: "), u"W bazie danych brakuje kolumny"},
        {QLatin1String("no such collation sequence: "),
         u"Baza danych używa nieznanego porządku sortowania"},
    };
    for (const auto &entry : missing) {
        if (technical.startsWith(entry.prefix))
            return QString::fromUtf16(entry.reason) + QStringLiteral(" \"") +
                   technical.mid(entry.prefix.size()).trimmed() + QLatin1Char('"');
    }
    // "table ludzie has no column named stopien", from an INSERT.
    static const QLatin1String table("table "), hasNo(" has no column named ");
    const qsizetype at = technical.indexOf(hasNo);
    if (technical.startsWith(table) && at > table.size())
        return QStringLiteral("W tabeli \"%1\" bazy danych brakuje kolumny \"%2\"")
            .arg(technical.mid(table.size(), at - table.size()),
                 technical.mid(at + hasNo.size()).trimmed());
    return {};
}

// The Polish reason for a result code the program can meet; empty for one
// nobody foresaw, whose own text is then all there is to say.
QString reasonFor(int resultCode, const QString &technical)
{
    switch (resultCode & 0xff) {
    case SQLITE_ERROR:
        return missingReason(technical);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Brak uprawnień do bazy danych");
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
        return QStringLiteral("Operacja na bazie danych została przerwana");
    case SQLITE_BUSY:
        return QStringLiteral("Baza danych jest zablokowana przez inny program");
    case SQLITE_LOCKED:
        return QStringLiteral("Tabela bazy danych jest zablokowana");
    case SQLITE_NOMEM:
        return QStringLiteral("Brak pamięci");
    case SQLITE_READONLY:
        if (resultCode == SQLITE_READONLY_DBMOVED)
            return QStringLiteral("Plik bazy danych przeniesiono lub usunięto w trakcie pracy");
        return QStringLiteral("Baza danych jest tylko do odczytu");
    case SQLITE_IOERR:
        return QStringLiteral("Błąd odczytu lub zapisu pliku bazy danych");
    case SQLITE_CORRUPT:
        return QStringLiteral("Plik bazy danych jest uszkodzony");
    case SQLITE_FULL:
        return QStringLiteral("Brak miejsca na dysku");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Nie można otworzyć pliku bazy danych");
    case SQLITE_PROTOCOL:
        return QStringLiteral("Błąd blokowania pliku bazy danych");
    case SQLITE_SCHEMA:
        return QStringLiteral("Struktura bazy danych zmieniła się w trakcie operacji");
    case SQLITE_TOOBIG:
        return QStringLiteral("Wartość jest za duża dla bazy danych");
    case SQLITE_CONSTRAINT:
        return constraintReason(resultCode);
    case SQLITE_MISMATCH:
        return QStringLiteral("Niezgodny typ danych");
    case SQLITE_NOLFS:
        return QStringLiteral("Plik bazy danych jest za duży dla tego systemu");
    case SQLITE_NOTADB:
        // SQLCipher says so for a wrong key and for a damaged file too.
        return QStringLiteral("Plik nie jest bazą danych programu albo jest uszkodzony");
    default:
        return {};
    }
}

// An open connection fails to open a file only when it must make one beside
// the database: the journal of every write. A folder the user may only read
// lets the file open and read, then refuses each change.
QString folderReason(sqlite3 *db)
{
    const QString folder = QDir::toNativeSeparators(
        QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, "main"))).absolutePath());
    const QString reason =
        QStringLiteral("Nie można zapisywać w folderze bazy danych (%1)").arg(folder);
    // SQLite's own errno may come from a later call than the one that failed:
    // the folder is asked first.
    const QByteArray path = QFile::encodeName(folder);
    const int code = ::access(path.constData(), W_OK) != 0 ? errno : sqlite3_system_errno(db);
    if (code == 0)
        return reason;
    return reason + QStringLiteral(": ") +
           FileErrors::reason(QFileDevice::OpenError, qt_error_string(code));
}

// A file cut short while open reads as an empty database: every table is
// missing, not just one. Asking the file itself keeps the engine's last error.
bool cutShort(sqlite3 *db)
{
    const QFileInfo file(QString::fromUtf8(sqlite3_db_filename(db, "main")));
    return file.exists() && file.size() < 512; // less than the smallest page
}

} // namespace

QString describe(const QString &reason, const QString &technical)
{
    if (technical.isEmpty() || technical == reason)
        return reason;
    return reason + QStringLiteral(" (") + technical + QLatin1Char(')');
}

QString errorText(int resultCode, const QString &technical)
{
    const QString reason = reasonFor(resultCode, technical);
    // A trigger's RAISE() says in its own words what the database refuses.
    if (resultCode == SQLITE_CONSTRAINT_TRIGGER)
        return describe(reason, technical);
    if (!reason.isEmpty())
        return reason;
    const QString unknown = (resultCode & 0xff) == SQLITE_ERROR
                                ? QStringLiteral("Błąd polecenia bazy danych")
                                : QStringLiteral("Błąd bazy danych");
    return describe(unknown, technical);
}

QString openingError(sqlite3 *db)
{
    if (!db)
        return errorText(SQLITE_NOMEM, QStringLiteral("out of memory"));
    return errorText(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

QString engineError(sqlite3 *db)
{
    if (!db)
        return openingError(db);
    const int code = sqlite3_extended_errcode(db);
    const QString technical = QString::fromUtf8(sqlite3_errmsg(db));
    if ((code & 0xff) == SQLITE_CANTOPEN)
        return folderReason(db);
    if ((code & 0xff) == SQLITE_ERROR && technical.startsWith(QLatin1String("no such table")) &&
        cutShort(db))
        return QStringLiteral("Plik bazy danych jest uszkodzony");
    // The system's reason, which the engine words only in English.
    const int system = sqlite3_system_errno(db);
    if ((code & 0xff) == SQLITE_IOERR && system != 0) {
        const bool reading = code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ;
        return errorText(code) + QStringLiteral(": ") +
               FileErrors::reason(reading ? QFileDevice::ReadError : QFileDevice::WriteError,
                                  qt_error_string(system));
    }
    return errorText(code, technical);
}

} // namespace Db
