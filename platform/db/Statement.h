#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <optional>

namespace Db {

class Database;

// How a value the engine gives reads, as Values.h converts it: the same for a
// statement's columns and for the values a registered function is given.
QVariant variantOf(sqlite3_value *value);
inline QByteArrayView bytesOf(sqlite3_value *value)
{
    const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
    return QByteArrayView(data, sqlite3_value_bytes(value));
}

// Internal to the database layer: one prepared statement with its values
// bound, finalised on destruction. A failure to prepare or bind leaves the
// Polish reason in the database's errorString().
class Statement
{
public:
    Statement(const Database &db, const QString &sql, const QVariantList &params);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_valid; }
    // Runs the statement again from its start with other values, prepared
    // as it is; false (and not valid) when they cannot be bound.
    bool rebind(const QVariantList &params);
    // SQLITE_ROW, SQLITE_DONE or an error code; an empty statement is done.
    int step();
    int columnCount() const;
    QString columnName(int column) const;
    // The table and column a result column comes from, empty for expressions.
    QString columnTable(int column) const;
    QString columnOrigin(int column) const;
    QVariant column(int column) const;
    // The engine's value of a column of the current row.
    sqlite3_value *value(int column) const { return sqlite3_column_value(m_stmt, column); }

    // How a value is bound, before a column's affinity: SQLITE_NULL,
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB.
    static int boundType(const QVariant &value);
    // The text a value is bound as; nothing for a value bound otherwise.
    static std::optional<QString> boundText(const QVariant &value);

private:
    // A value stored as other than text (texts are bound by bindAll).
    static bool bindValue(sqlite3_stmt *stmt, int index, const QVariant &value);

    bool bindAll(const QVariantList &params);

    const Database &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_prepared = false; // one statement, prepared
    bool m_valid = false;    // prepared and its values bound
};

} // namespace Db
