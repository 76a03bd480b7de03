/*
 * Wraps one SQLite connection, encrypted with SQLCipher when a key is given. openKeyed opens the
 * file, registers the POLISH collation and the YEAR, MONTH and DAY functions, applies the key and
 * proves it with a read; open and create then wrap the handle in a Database. Statements run
 * through Statement, and runToEnd steps each one to SQLITE_DONE and records the engine's reason
 * with setError when it fails. Transactions nest by m_depth: depth zero uses BEGIN, COMMIT and
 * ROLLBACK, and deeper levels use savepoints named after the depth below. Transaction ties
 * beginTransaction to a scope and rolls back unless commit succeeded.
 */
#include "platform/db/Database.h"

// The Debian header declares sqlite3_key() only for codec builds; it is
// included here first, before Statement.h includes it without.
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>

#include "platform/db/Cursor.h"
#include "platform/db/EngineError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/text/PolishOrder.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

namespace Db {

namespace {

// YEAR/MONTH/DAY over "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss"; NULL for
// anything else, so a bad stored text never matches a compared number.
QDate storedDate(sqlite3_value *value)
{
    // A SQL NULL gives an invalid date. So does any text shorter than ten bytes, and that check
    // comes before the copy so that at(4) and at(7) are in range.
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return {};
    const auto *raw = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    if (!raw || size < 10)
        return {};
    // Trimming can bring the text under ten bytes again, so the length is checked a second time
    // before any index is read.
    const QByteArray text = QByteArray(raw, size).trimmed();
    if (text.size() < 10 || text.at(4) != '-' || text.at(7) != '-')
        return {};
    // Only a space or 'T' may follow the date part; the time after it is not examined.
    if (text.size() > 10 && text.at(10) != ' ' && text.at(10) != 'T')
        return {};
    // digits reads count decimal characters starting at from. A non-digit clears *ok and returns
    // 0, and later calls never set ok back to true, so one bad part fails the whole date.
    auto digits = [&text](int from, int count, bool *ok) {
        int result = 0;
        for (int i = from; i < from + count; ++i) {
            const char c = text.at(i);
            if (c < '0' || c > '9') {
                *ok = false;
                return 0;
            }
            result = result * 10 + (c - '0');
        }
        return result;
    };
    bool ok = true;
    const int year = digits(0, 4, &ok);
    const int month = digits(5, 2, &ok);
    const int day = digits(8, 2, &ok);
    if (!ok)
        return {};
    // QDate refuses impossible values such as month 13 or day 31 of a thirty-day month, so these
    // also come back invalid and read as NULL.
    return QDate(year, month, day);
}

// Part picks the field at compile time: 0 gives the year, 1 the month and any other value the day.
// registerFunctions instantiates 0, 1 and 2.
template <int Part> void datePart(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // A wrong argument count or an unreadable date gives SQL NULL rather than an error, so one bad
    // row does not stop the query.
    if (argc != 1) {
        sqlite3_result_null(context);
        return;
    }
    const QDate date = storedDate(argv[0]);
    if (!date.isValid()) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, Part == 0 ? date.year() : Part == 1 ? date.month() : date.day());
}

// Names sort as a Polish reader expects ("Łukasik" before "Zieliński"), on
// every machine whatever its locale; only identical texts compare equal.
int polishCompare(void *, int leftSize, const void *left, int rightSize, const void *right)
{
    // SQLite passes the texts with their lengths and no terminating NUL, so each view carries its
    // size explicitly.
    return PolishOrder::compareUtf8(QByteArrayView(static_cast<const char *>(left), leftSize),
                                    QByteArrayView(static_cast<const char *>(right), rightSize));
}

bool registerFunctions(sqlite3 *db)
{
    // SQLITE_DETERMINISTIC tells SQLite that the same input always gives the same result, so it
    // may reuse results within a statement.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The && chain stops at the first registration that fails, and openKeyed then treats the whole
    // open as failed.
    return sqlite3_create_collation_v2(db, "POLISH", SQLITE_UTF8, nullptr, &polishCompare,
                                       nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "YEAR", 1, flags, nullptr, &datePart<0>, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "MONTH", 1, flags, nullptr, &datePart<1>, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "DAY", 1, flags, nullptr, &datePart<2>, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

// Opens, keys and checks a file; the key is only proven right by a read.
sqlite3 *openKeyed(const QString &path, const QString &key, int flags, QString *error)
{
    sqlite3 *db = nullptr;
    QString message;
    // SQLite expects the file name in UTF-8.
    const QByteArray file = path.toUtf8();
    // One thread uses a connection: no lock around every value read.
    int rc = sqlite3_open_v2(file.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Before the first read: a file another program holds briefly is waited for.
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(db, 2000);
    // Before the schema is read: earlier builds declared POLISH on name columns.
    if (rc == SQLITE_OK && !registerFunctions(db))
        rc = SQLITE_ERROR;
    // An empty key means a plain file; SQLCipher refuses a key of length 0.
    if (rc == SQLITE_OK && !key.isEmpty()) {
        const QByteArray secret = key.toUtf8();
        rc = sqlite3_key(db, secret.constData(), int(secret.size()));
        if (rc != SQLITE_OK)
            message = QStringLiteral("Nie można ustawić klucza bazy danych: ") +
                      errorText(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // Room for a large unit's whole file: a page read once is not read and
    // decrypted again by the next window or run (SQLite takes the memory as
    // pages are read, up to this).
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    // Reading sqlite_master is the first real read of a page. A wrong key or a file that is not a
    // database fails here, not at some later query.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // A message from a failed key takes precedence; otherwise openingError reads the handle's last
    // error. The handle is closed on every failure path, including when the open itself failed.
    if (rc != SQLITE_OK) {
        if (message.isEmpty())
            message = openingError(db);
        if (error)
            *error = message;
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

} // namespace

Database::Database(sqlite3 *db, const QString &path) : m_db(db), m_path(path) {}

Database::~Database()
{
    if (m_db) {
        // Leave nothing half-done behind an unfinished transaction.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // close_v2 lets the close finish later if prepared statements still exist.
        sqlite3_close_v2(m_db);
    }
}

// Checking isFile first gives a clear reason for a missing path and also refuses a folder before
// SQLite sees it.
std::unique_ptr<Database> Database::open(const QString &path, const QString &key, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("Plik bazy danych nie istnieje");
        return nullptr;
    }
    sqlite3 *db = openKeyed(path, key, SQLITE_OPEN_READWRITE, error);
    if (!db)
        return nullptr;
    return std::unique_ptr<Database>(new Database(db, path));
}

// Any existing path, file or folder, is refused, so create never keys or reuses an existing
// database.
std::unique_ptr<Database> Database::create(const QString &path, const QString &key, QString *error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("Plik bazy danych już istnieje");
        return nullptr;
    }
    sqlite3 *db = openKeyed(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db)
        return nullptr;
    return std::unique_ptr<Database>(new Database(db, path));
}

bool Database::execute(const QString &sql, const QVariantList &params)
{
    Statement stmt(*this, sql, params);
    return runToEnd(stmt);
}

// Rows the statement yields are thrown away; only the final result code matters. An invalid
// statement returns false without setting an error here.
bool Database::runToEnd(Statement &stmt)
{
    if (!stmt.isValid())
        return false;
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        setError(engineError(m_db));
        return false;
    }
    return true;
}

// An empty list prepares nothing and succeeds. The statement is prepared with the first row's
// values, and each later row is rebound into the same statement. Rows that ran before a failure
// keep their effects and their appended ids.
bool Database::executeEach(const QString &sql, const QList<QVariantList> &rows,
                           QList<qint64> *insertedIds)
{
    if (rows.isEmpty())
        return true;
    Statement stmt(*this, sql, rows.first());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0 && !stmt.rebind(rows.at(i)))
            return false;
        if (!runToEnd(stmt))
            return false;
        if (insertedIds)
            insertedIds->append(lastInsertId());
    }
    return true;
}

bool Database::insertRows(const QString &table, const QStringList &columns,
                          const QList<QVariantList> &rows, QList<qint64> *insertedIds)
{
    // Each name is wrapped in double quotes with any inner quotes doubled, so a"b becomes "a""b".
    // For example, table t with columns x and y gives INSERT INTO "t" ("x","y") VALUES (?,?).
    auto quote = [](QString name) {
        name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + name + QLatin1Char('"');
    };
    QStringList names;
    for (const QString &column : columns)
        names << quote(column);
    return executeEach(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quote(table), names.join(QLatin1Char(',')),
                                QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                       rows, insertedIds);
}

// sqlite3_exec runs the statements in order and stops at the first one that fails, so the
// statements before it stay applied. Its message must be freed with sqlite3_free. When there is a
// message it is combined with the extended code; without one, engineError reads the handle.
bool Database::executeScript(const QString &script)
{
    char *message = nullptr;
    const QByteArray text = script.toUtf8();
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        setError(message ? errorText(sqlite3_extended_errcode(m_db), QString::fromUtf8(message))
                         : engineError(m_db));
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Selecting _rowid_ after * gives the Recordset a hidden last column, the key it uses to update
// and delete rows. ORDER BY fixes the stored order.
std::unique_ptr<Recordset> Database::openTable(const QString &table)
{
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    const QString sql =
        QStringLiteral("SELECT *, _rowid_ FROM \"%1\" ORDER BY _rowid_").arg(quoted);
    std::unique_ptr<Recordset> rs(new Recordset(*this, table, sql, {}));
    // This must be set before load(), which reads it to decide whether the last column is the
    // rowid.
    rs->m_isTable = true;
    // The recordset's reason is copied into the database's error before the recordset is
    // destroyed.
    if (!rs->load()) {
        setError(rs->errorString());
        return nullptr;
    }
    return rs;
}

std::unique_ptr<Recordset> Database::openQuery(const QString &sql, const QVariantList &params)
{
    std::unique_ptr<Recordset> rs(new Recordset(*this, QString(), sql, params));
    if (!rs->load()) {
        setError(rs->errorString());
        return nullptr;
    }
    return rs;
}

// Only the first row is stepped. Having no row gives a null QVariant without setting an error.
QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement stmt(*this, sql, params);
    if (!stmt.isValid())
        return {};
    const int rc = stmt.step();
    if (rc == SQLITE_ROW)
        return stmt.column(0);
    if (rc != SQLITE_DONE)
        setError(engineError(m_db));
    return {};
}

// Nested transactions become savepoints, so a procedure that wants its own
// all-or-nothing unit can run inside a caller's transaction.
bool Database::beginTransaction()
{
    // Depth 0 starts the real transaction, and depth n opens savepoint n. For example, the second
    // begin makes savepoint 1 and the third makes savepoint 2.
    const QString sql = m_depth == 0 ? QStringLiteral("BEGIN")
                                     : QStringLiteral("SAVEPOINT kadrelo_%1").arg(m_depth);
    if (!execute(sql))
        return false;
    // The depth grows only after the statement succeeds, so a failed begin leaves the nesting
    // unchanged.
    ++m_depth;
    return true;
}

bool Database::commit()
{
    if (m_depth == 0) {
        setError(
            describe(ProgramFault, QStringLiteral("cannot commit - no transaction is active")));
        return false;
    }
    // The name must match the one beginTransaction used. At depth 3 the innermost savepoint was
    // made at depth 2, so its name uses m_depth - 1.
    const QString sql = m_depth == 1 ? QStringLiteral("COMMIT")
                                     : QStringLiteral("RELEASE kadrelo_%1").arg(m_depth - 1);
    if (!execute(sql))
        return false;
    --m_depth;
    return true;
}

bool Database::rollback()
{
    if (m_depth == 0) {
        setError(
            describe(ProgramFault, QStringLiteral("cannot rollback - no transaction is active")));
        return false;
    }
    bool ok;
    if (m_depth == 1) {
        ok = execute(QStringLiteral("ROLLBACK"));
        // A failed ROLLBACK after an automatic one still ends the transaction.
        if (!ok && sqlite3_get_autocommit(m_db))
            ok = true;
    } else {
        // ROLLBACK TO undoes the savepoint's work but leaves the savepoint open, so RELEASE
        // follows to remove it.
        const QString name = QStringLiteral("kadrelo_%1").arg(m_depth - 1);
        ok = execute(QStringLiteral("ROLLBACK TO ") + name) &&
             execute(QStringLiteral("RELEASE ") + name);
    }
    // The depth drops even when the statements failed, so each rollback closes exactly one level.
    --m_depth;
    return ok;
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

QString Database::errorString() const
{
    return m_error;
}

QString Database::path() const
{
    return m_path;
}

// The method is const and writes a mutable field, so const members can record a reason too.
void Database::setError(const QString &message) const
{
    m_error = message;
}

// m_active holds the result of beginTransaction. A failed begin leaves nothing for the destructor
// to roll back.
Transaction::Transaction(Database &db) : m_db(db), m_active(db.beginTransaction()) {}

Transaction::~Transaction()
{
    if (m_active)
        m_db.rollback();
}

// After a failed commit the transaction stays active, so the destructor still rolls it back.
bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (!m_db.commit())
        return false;
    m_active = false;
    return true;
}

} // namespace Db
