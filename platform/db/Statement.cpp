/*
 * Wraps one SQLite prepared statement. The constructor prepares the SQL, refuses any text after
 * the first statement other than semicolons and whitespace, then binds the values, and rebind()
 * binds new ones for another run. Each value is bound either as text through boundText(), which
 * gives dates and times fixed forms, or natively through bindValue(). Every failure goes to the
 * database's setError(). m_prepared and m_valid record how far construction got, and variantOf()
 * turns engine values back into QVariants.
 */
#include "platform/db/Statement.h"

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/text/Utf8.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

namespace Db {

Statement::Statement(const Database &db, const QString &sql, const QVariantList &params) : m_db(db)
{
    sqlite3 *handle = db.m_db;
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    // The explicit byte length means the text needs no terminating NUL, and tail is left pointing
    // just past the first statement.
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_stmt, &tail) !=
        SQLITE_OK) {
        db.setError(engineError(handle));
        return;
    }
    // One statement per call: a second one would silently not run.
    for (const char *p = tail; p && p < text.constData() + text.size(); ++p) {
        // Only separators and whitespace may follow the first statement: "SELECT 1; " passes,
        // while "SELECT 1; SELECT 2" is refused. m_prepared stays false, so rebind() refuses the
        // statement too.
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            db.setError(
                describe(ProgramFault, QStringLiteral("more than one statement in one call")));
            return;
        }
    }
    m_prepared = true;
    // m_valid is true only when the prepare, the single-statement check and every bind have
    // succeeded.
    m_valid = bindAll(params);
}

int Statement::boundType(const QVariant &value)
{
    // Checked before the type, so a null QVariant of any type binds NULL.
    if (value.isNull())
        return SQLITE_NULL;
    switch (value.typeId()) {
    // Bool counts as an integer. Strings, dates, times and any type not listed here fall to the
    // text default.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return SQLITE_INTEGER;
    case QMetaType::Double:
    case QMetaType::Float:
        return SQLITE_FLOAT;
    case QMetaType::QByteArray:
        return SQLITE_BLOB;
    default:
        return SQLITE_TEXT;
    }
}

std::optional<QString> Statement::boundText(const QVariant &value)
{
    // Null, integer, float and blob values get nothing here, which sends bindAll() to bindValue()
    // for them.
    if (boundType(value) != SQLITE_TEXT)
        return std::nullopt;
    switch (value.typeId()) {
    // Dates in the fixed stored forms, never the locale's.
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        // Seconds are dropped: a time of 14:05:59 is bound as "14:05".
        return value.toTime().toString(QStringLiteral("HH:mm"));
    default:
        return value.toString();
    }
}

bool Statement::bindAll(const QVariantList &params)
{
    // For SQL that holds only whitespace or comments the engine gives no statement. The count is
    // then 0, so only an empty value list binds.
    const int expected = m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0;
    // A mismatch is a program fault: two values for "WHERE id = ?" report "2 values bound to a
    // statement that takes 1".
    if (expected != int(params.size())) {
        m_db.setError(
            describe(ProgramFault, QStringLiteral("%1 values bound to a statement that takes %2")
                                       .arg(params.size())
                                       .arg(expected)));
        return false;
    }
    for (int i = 0; i < int(params.size()); ++i) {
        bool bound;
        if (const std::optional<QString> text = boundText(params.at(i))) {
            // Never a null pointer, which would bind NULL in place of the empty text.
            const QByteArray utf8 = text->toUtf8();
            // Parameters are numbered from 1. SQLITE_TRANSIENT makes the engine copy the bytes,
            // because utf8 is destroyed at the end of this block.
            bound = sqlite3_bind_text(m_stmt, i + 1, utf8.constData(), int(utf8.size()),
                                      SQLITE_TRANSIENT) == SQLITE_OK;
        } else {
            bound = bindValue(m_stmt, i + 1, params.at(i));
        }
        if (!bound) {
            m_db.setError(engineError(m_db.m_db));
            return false;
        }
    }
    return true;
}

bool Statement::rebind(const QVariantList &params)
{
    // A statement that failed to prepare, or held more than one statement, cannot be run again.
    if (!m_prepared)
        return false;
    if (m_stmt) {
        // A failed step is reported again by reset: it has been reported already.
        sqlite3_reset(m_stmt);
        // Clearing first sets every parameter to NULL, so no value from the previous run survives
        // a partial bind.
        sqlite3_clear_bindings(m_stmt);
    }
    m_valid = bindAll(params);
    return m_valid;
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

int Statement::step()
{
    // A statement without an engine handle reports done at once, so callers' row loops end
    // immediately.
    if (!m_stmt)
        return SQLITE_DONE;
    const int rc = sqlite3_step(m_stmt);
    // SQLITE_ROW and SQLITE_DONE are normal results; any other code is recorded as an error and
    // also returned.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        m_db.setError(engineError(m_db.m_db));
    return rc;
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::columnTable(int column) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, column));
}

QString Statement::columnOrigin(int column) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, column));
}

QVariant variantOf(sqlite3_value *v)
{
    // Integers always come back as qint64 (LongLong) and floats as double, the two numeric types
    // Values::integer() and Values::flag() test for. SQL NULL gives an invalid QVariant, whose
    // isNull() is true.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        // Explicit length: texts may hold NUL characters.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return QVariant(Utf8::text(QByteArrayView(text, sqlite3_value_bytes(v))));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_value_blob(v));
        // The blob bytes are copied into the QByteArray.
        return QVariant(QByteArray(data, sqlite3_value_bytes(v)));
    }
    default:
        return {};
    }
}

QVariant Statement::column(int column) const
{
    return variantOf(value(column));
}

bool Statement::bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    int rc;
    // Only non-text values reach this: null, bool (stored as 1 or 0), float and blob. Every other
    // integer type goes through toLongLong().
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else if (value.typeId() == QMetaType::Bool) {
        rc = sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else {
        rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
    }
    return rc == SQLITE_OK;
}

} // namespace Db
