#pragma once

#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QString>

#include <memory>

namespace TestSupport {

// The database file at path failing every read of the program while the
// object lives: another program holds it locked (a second connection inside
// BEGIN EXCLUSIVE, let go with the object), or the file is cut to nothing
// (for good). reason() is the database's reason; readFailure() what the
// planner reads when a window cannot read what it shows.
class FailingDatabase
{
public:
    enum class Kind { Locked, Truncated };

    FailingDatabase(Kind kind, const QString &path)
    {
        if (kind == Kind::Locked) {
            m_holder = Db::Database::open(path, TestDatabase::key());
            m_active = m_holder && m_holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        } else {
            m_active = QFile::resize(path, 0);
        }
    }
    FailingDatabase(const FailingDatabase &) = delete;
    FailingDatabase &operator=(const FailingDatabase &) = delete;

    bool isActive() const { return m_active; }

    static QString reason(Kind kind)
    {
        return kind == Kind::Locked
                   ? QStringLiteral("Baza danych jest zablokowana przez inny program")
                   : QStringLiteral("Plik bazy danych jest uszkodzony");
    }
    static QString readFailure(Kind kind)
    {
        return QStringLiteral("Nie udało się odczytać danych z bazy danych.\r\n") + reason(kind);
    }

private:
    std::unique_ptr<Db::Database> m_holder;
    bool m_active = false;
};

} // namespace TestSupport
