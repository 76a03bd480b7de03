/*
 * A forward-only reader over the rows of one SQLite statement, which it creates and owns.
 * Construction prepares and binds the statement, and marks the cursor failed at once if that did
 * not succeed. next steps the statement and keeps any error in m_failed, which never goes back to
 * false. After that every call to next returns false without stepping again. The column readers
 * read the statement's current row. integer, flag and wholeNumber check the engine's storage type
 * first, so the common cases avoid building a QVariant.
 */
#include "platform/db/Cursor.h"

#include "platform/db/Statement.h"
#include "platform/db/Values.h"
#include "platform/text/WholeNumber.h"

#include <sqlite3.h>

namespace Db {

Cursor::Cursor(const Database &db, const QString &sql, const QVariantList &params)
    : m_statement(std::make_unique<Statement>(db, sql, params))
{
    m_failed = !m_statement->isValid();
}

Cursor::~Cursor() = default;

bool Cursor::next()
{
    if (m_failed)
        return false;
    const int rc = m_statement->step();
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE ends the walk without a failure. Any other code marks the cursor failed.
    m_failed = rc != SQLITE_DONE;
    return false;
}

QVariant Cursor::value(int column) const
{
    return variantOf(m_statement->value(column));
}

bool Cursor::isNull(int column) const
{
    // Tests the engine's own type, so NULL is told apart from an empty text or a zero that the
    // other readers would return.
    return sqlite3_value_type(m_statement->value(column)) == SQLITE_NULL;
}

QString Cursor::text(int column) const
{
    return Values::text(value(column));
}

// Integers and NULL are read straight from the engine; the rest converts as a
// Recordset converts it. Through a QVariant, the month's generation with two
// years of stored counts (470,000 rows) runs 16% more instructions.
qint64 Cursor::integer(int column) const
{
    sqlite3_value *const v = m_statement->value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v);
    case SQLITE_NULL:
        return 0;
    default:
        // REAL, TEXT and BLOB values, e.g. 3.0 or "12", go through the same conversion a Recordset
        // uses.
        return Values::integer(variantOf(v));
    }
}

bool Cursor::flag(int column) const
{
    sqlite3_value *const v = m_statement->value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) != 0;
    case SQLITE_NULL:
        return false;
    default:
        // Any non-integer, non-NULL value, e.g. the text "1", is judged by Values::flag.
        return Values::flag(variantOf(v));
    }
}

std::optional<qint64> Cursor::wholeNumber(int column) const
{
    sqlite3_value *const v = m_statement->value(column);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    if (type == SQLITE_TEXT)
        return WholeNumber::parseUtf8(bytesOf(v));
    // REAL, BLOB and NULL are judged from their text form.
    return WholeNumber::parse(text(column));
}

} // namespace Db
