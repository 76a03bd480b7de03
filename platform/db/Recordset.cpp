/*
 * Holds the whole result of a table or query in memory and lets callers walk it, seek in it, add,
 * edit and delete rows, each change written straight to the database. load() reads every row
 * together with one key per row: the rowid for a table, the id column for a query drawn from one
 * table, and otherwise 0. addNew() or edit() fills m_buffer, setValue() marks fields dirty, and
 * update() writes the dirty fields with INSERT or UPDATE, then rereads the row by its key through
 * refreshRow. remove() deletes by key but only marks the row, so row positions stay stable and
 * moveNext skips marked rows.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Statement.h"
#include "platform/db/Values.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace Db {

namespace {

// Quotes an identifier: double quotes around it, with inner quotes doubled.
QString quoteName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The column used as a query's key and as seek's PrimaryKey, always compared without regard to
// case.
const QString IdField = QStringLiteral("id");

} // namespace

Recordset::Recordset(Database &db, QString table, QString sql, QVariantList params)
    : m_db(db), m_table(std::move(table)), m_sql(std::move(sql)), m_params(std::move(params))
{}

Recordset::~Recordset() = default;

bool Recordset::load()
{
    // When the statement is invalid, the reason is taken from the database's errorString.
    Statement stmt(m_db, m_sql, m_params);
    if (!stmt.isValid()) {
        m_error = m_db.errorString();
        return false;
    }
    const int columns = stmt.columnCount();
    // A table recordset carries its rowid as a hidden last column.
    const int visible = m_isTable ? columns - 1 : columns;
    QString sourceTable;
    // A query counts as one table only when every column that has a source table names the same
    // one, ignoring case. Computed columns have no table and are skipped, but a join over two
    // tables is not one table.
    bool oneTable = !m_isTable && visible > 0;
    for (int c = 0; c < visible; ++c) {
        m_fields << stmt.columnName(c);
        m_origins << stmt.columnOrigin(c);
        if (m_isTable)
            continue;
        const QString table = stmt.columnTable(c);
        if (table.isEmpty())
            continue;
        if (sourceTable.isEmpty())
            sourceTable = table;
        else if (sourceTable.compare(table, Qt::CaseInsensitive) != 0)
            oneTable = false;
    }
    // The key is the first visible column whose source column is id in that table. A query without
    // one leaves m_keyField as it was, and canWrite refuses changes while it is negative.
    if (oneTable && !sourceTable.isEmpty()) {
        for (int c = 0; c < visible; ++c) {
            if (m_origins.at(c).compare(IdField, Qt::CaseInsensitive) == 0 &&
                stmt.columnTable(c).compare(sourceTable, Qt::CaseInsensitive) == 0) {
                m_keyField = c;
                break;
            }
        }
        // Later INSERT, UPDATE and DELETE statements target this source table.
        m_table = sourceTable;
    }
    // A table's columns come from SELECT *, so each name is its own source column.
    if (m_isTable)
        m_origins = m_fields;

    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(visible);
        for (int c = 0; c < visible; ++c)
            row << stmt.column(c);
        // Each row's key is fixed here: the hidden rowid for a table, the id value for a keyed
        // query, and 0 for a query with no key.
        if (m_isTable)
            m_keys.push_back(stmt.column(visible).toLongLong());
        else
            m_keys.push_back(m_keyField >= 0 ? row.at(m_keyField).toLongLong() : 0);
        m_rows.push_back(std::move(row));
        m_deleted.push_back(false);
    }
    // The count is set before the result check, so rows read before a failure remain.
    m_liveRows = int(m_rows.size());
    if (rc != SQLITE_DONE) {
        m_error = m_db.errorString();
        return false;
    }
    // Position 0 is set even when there are no rows; eof() is then already true.
    m_pos = 0;
    return true;
}

int Recordset::fieldIndex(const QString &field) const
{
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Recordset::hasCurrent() const
{
    return m_pos >= 0 && m_pos < int(m_rows.size()) && !m_deleted[size_t(m_pos)];
}

void Recordset::skipDeletedForward()
{
    while (m_pos >= 0 && m_pos < int(m_rows.size()) && m_deleted[size_t(m_pos)])
        ++m_pos;
}

bool Recordset::eof() const
{
    return m_pos >= int(m_rows.size());
}

// Moving cancels any edit in progress without writing it. At eof the position stays where it is.
void Recordset::moveNext()
{
    m_mode = EditMode::None;
    if (m_pos < int(m_rows.size()))
        ++m_pos;
    skipDeletedForward();
}

// Counts only live rows: the rows loaded, plus those added, minus those removed.
int Recordset::recordCount() const
{
    return m_liveRows;
}

QStringList Recordset::fieldNames() const
{
    return m_fields;
}

QVariant Recordset::value(const QString &field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        return {};
    // While a row is being written, the fields read what was set so far.
    if (m_mode != EditMode::None)
        return m_buffer.at(index);
    if (!hasCurrent())
        return {};
    return m_rows[size_t(m_pos)].at(index);
}

bool Recordset::isNull(const QString &field) const
{
    return value(field).isNull();
}

QString Recordset::text(const QString &field) const
{
    return Values::text(value(field));
}

qint64 Recordset::integer(const QString &field) const
{
    return Values::integer(value(field));
}

bool Recordset::flag(const QString &field) const
{
    return Values::flag(value(field));
}

// "PrimaryKey" searches the id column and compares as integers; any other name is a field compared
// as text, ignoring case. Deleted rows and NULL values are skipped, the first match wins, and a
// miss leaves the position at eof. For example, seek("PrimaryKey", "12") finds id 12, while a key
// that is not a number fails at once.
bool Recordset::seek(const QString &index, const QVariant &key)
{
    m_mode = EditMode::None;
    const bool primary = index.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0;
    const int column = fieldIndex(primary ? IdField : index);
    if (column < 0) {
        m_error =
            describe(ProgramFault, QStringLiteral("no index %1 on this recordset").arg(index));
        m_pos = int(m_rows.size());
        return false;
    }
    m_pos = int(m_rows.size());
    bool keyOk = false;
    const qint64 id = key.toLongLong(&keyOk);
    if (primary && !keyOk)
        return false;
    const QString keyText = key.toString();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_deleted[size_t(i)])
            continue;
        const QVariant &v = m_rows[size_t(i)].at(column);
        if (!v.isNull() && (primary ? v.toLongLong() == id
                                    : v.toString().compare(keyText, Qt::CaseInsensitive) == 0)) {
            m_pos = i;
            return true;
        }
    }
    return false;
}

// A table recordset updates by rowid; a query recordset uses its id column's source name.
QString Recordset::keyColumn() const
{
    return m_isTable ? QStringLiteral("_rowid_") : quoteName(m_origins.at(m_keyField));
}

bool Recordset::canWrite()
{
    // Writing needs a target table, and for a query also a key column.
    if (m_table.isEmpty() || (!m_isTable && m_keyField < 0)) {
        m_error = describe(ProgramFault, QStringLiteral("the recordset cannot be updated"));
        return false;
    }
    return true;
}

void Recordset::addNew()
{
    m_mode = EditMode::AddNew;
    m_editFailed = false;
    m_buffer = QVariantList(m_fields.size());
    m_dirty.assign(m_fields.size(), false);
    // The windows read a new row's id before they write the row: give it the
    // number the database would assign next and insert it explicitly.
    const int idField = fieldIndex(IdField);
    // An id is assigned only when it belongs to the target table: any id column for a table, only
    // the key column for a query. The next id is one above both the largest stored id and the
    // sequence counter. For example, max 40 and seq 45 give 46, and a missing seq reads as 0.
    if (!m_table.isEmpty() && idField >= 0 && (m_isTable || idField == m_keyField)) {
        const QString origin = m_origins.at(idField);
        qint64 next = m_db.scalar(QStringLiteral("SELECT max(%1) FROM %2")
                                      .arg(quoteName(origin), quoteName(m_table)))
                          .toLongLong();
        const QVariant seq = m_db.scalar(
            QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=? COLLATE NOCASE"),
            {m_table});
        next = std::max(next, seq.toLongLong()) + 1;
        m_buffer[idField] = next;
        // It is marked dirty so that update() inserts this id explicitly.
        m_dirty[size_t(idField)] = true;
    }
}

// Copies the current row into the buffer with nothing marked dirty, so an update() without
// setValue writes nothing.
void Recordset::edit()
{
    m_editFailed = false;
    if (!hasCurrent()) {
        m_mode = EditMode::None;
        m_error = QStringLiteral("Brak bieżącego rekordu");
        return;
    }
    m_mode = EditMode::Edit;
    m_buffer = m_rows[size_t(m_pos)];
    m_dirty.assign(m_fields.size(), false);
}

// Computed columns have an empty origin and cannot be written. A bad field sets m_editFailed,
// which makes the next update() fail without writing anything; a call made outside an edit only
// records the error.
void Recordset::setValue(const QString &field, const QVariant &value)
{
    if (m_mode == EditMode::None) {
        m_error = describe(ProgramFault, QStringLiteral("no AddNew or Edit in progress"));
        return;
    }
    const int index = fieldIndex(field);
    if (index < 0 || m_origins.at(index).isEmpty()) {
        m_error =
            describe(ProgramFault, QStringLiteral("no column %1 that can be written").arg(field));
        m_editFailed = true;
        return;
    }
    m_buffer[index] = value;
    m_dirty[size_t(index)] = true;
}

// Rereads the row by its key, selecting NULL for computed columns so the positions still match the
// fields; those columns keep the buffer's value. If the row cannot be read back, it returns false
// and leaves *row untouched.
bool Recordset::refreshRow(qint64 key, QVariantList *row)
{
    QStringList columns;
    for (const QString &origin : std::as_const(m_origins))
        columns << (origin.isEmpty() ? QStringLiteral("NULL") : quoteName(origin));
    Statement stmt(m_db,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                       .arg(columns.join(QLatin1Char(',')), quoteName(m_table), keyColumn()),
                   {key});
    if (!stmt.isValid() || stmt.step() != SQLITE_ROW)
        return false;
    row->clear();
    for (int c = 0; c < int(m_origins.size()); ++c)
        *row << (m_origins.at(c).isEmpty() ? m_buffer.value(c) : stmt.column(c));
    return true;
}

bool Recordset::update()
{
    if (m_mode == EditMode::None) {
        m_error = describe(ProgramFault, QStringLiteral("no AddNew or Edit in progress"));
        return false;
    }
    if (m_editFailed || !canWrite())
        return false;

    // Only dirty fields are written, in field order, each under its source column name.
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_dirty[size_t(i)]) {
            columns << quoteName(m_origins.at(i));
            values << m_buffer.at(i);
        }
    }

    if (m_mode == EditMode::AddNew) {
        QString sql = QStringLiteral("INSERT INTO ") + quoteName(m_table);
        // DEFAULT VALUES is used when nothing is dirty, for example after addNew on a query whose
        // id is not its key, with no setValue.
        if (columns.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (int i = 0; i < int(columns.size()); ++i)
                marks << QStringLiteral("?");
            sql += QStringLiteral(" (%1) VALUES (%2)")
                       .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        if (!m_db.execute(sql, values)) {
            m_error = m_db.errorString();
            return false;
        }
        const qint64 rowid = m_db.lastInsertId();
        QVariantList row = m_buffer;
        // For a table the key is the new rowid. For a query it is the id column, taken from the
        // buffer or from the rowid when the buffer left it NULL.
        qint64 key = rowid;
        if (!m_isTable) {
            // The query's key is the table's id; ours are the rowid.
            if (row.at(m_keyField).isNull())
                row[m_keyField] = rowid;
            key = row.at(m_keyField).toLongLong();
        }
        // The reread picks up values the database itself filled in. Its result is not checked, so
        // a row that cannot be reread is stored as it was buffered.
        refreshRow(key, &row);
        const int idField = fieldIndex(IdField);
        // lastId prefers the stored id value and falls back to the rowid.
        m_lastId = idField >= 0 && !row.at(idField).isNull() ? row.at(idField).toLongLong() : rowid;
        m_rows.push_back(row);
        m_keys.push_back(key);
        m_deleted.push_back(false);
        // The new row goes to the end and becomes current, whatever order the query used.
        m_pos = int(m_rows.size()) - 1;
        ++m_liveRows;
    } else {
        // An edit with no dirty fields writes nothing and still succeeds.
        const qint64 key = m_keys[size_t(m_pos)];
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString &column : std::as_const(columns))
                sets << column + QStringLiteral("=?");
            // The key is bound last, matching the ? in WHERE that follows the SET values.
            values << key;
            const QString sql =
                QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                    .arg(quoteName(m_table), sets.join(QLatin1Char(',')), keyColumn());
            if (!m_db.execute(sql, values)) {
                m_error = m_db.errorString();
                return false;
            }
            QVariantList row = m_buffer;
            refreshRow(key, &row);
            m_rows[size_t(m_pos)] = row;
            // A query's key is taken again from the reread row, since the update may have changed
            // the id column.
            if (!m_isTable)
                m_keys[size_t(m_pos)] = row.at(m_keyField).toLongLong();
        }
    }
    // This is reached only on success. A failed write returns earlier and leaves the edit open
    // with its buffer, so the caller can change values and call update() again.
    m_mode = EditMode::None;
    m_buffer.clear();
    m_dirty.clear();
    return true;
}

// Ends any edit first. The row stays in m_rows and is only marked deleted, so the other rows keep
// their indexes. The position stays on the removed row, so hasCurrent() is false until moveNext().
bool Recordset::remove()
{
    m_mode = EditMode::None;
    if (!hasCurrent()) {
        m_error = QStringLiteral("Brak bieżącego rekordu");
        return false;
    }
    if (!canWrite())
        return false;
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(quoteName(m_table), keyColumn());
    if (!m_db.execute(sql, {m_keys[size_t(m_pos)]})) {
        m_error = m_db.errorString();
        return false;
    }
    m_deleted[size_t(m_pos)] = true;
    --m_liveRows;
    return true;
}

} // namespace Db
