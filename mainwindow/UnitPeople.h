#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace Db {
class Database;
}

// The people of the unit with the names of their groups, as the windows of
// the open roster show them (the roster opened from a file, the cell editor,
// the balance report, the exclusions view): ludzie and grupy read whole, one
// query each, and found by id. A roster names people by the thousand, so one
// pass over each table costs less than a search for each of them.
//
// Failure contract: read() gives nothing when a query fails (a database
// locked by another program, a damaged file), with the database's Polish
// reason in *error; empty tables are no failure.
class UnitPeople
{
public:
    struct Person
    {
        qint64 id = 0;
        std::optional<qint64> group; // id_grupa; none when it holds no whole number
        QString nazwisko;
        QString imie;
        QString stopien;

        QString name() const { return nazwisko + u' ' + imie; }
    };

    static std::optional<UnitPeople> read(Db::Database &db, QString *error = nullptr);
    // The program's open database read, or nothing once the planner has been
    // told why it cannot be.
    static std::optional<UnitPeople> readOrTell();

    // Null when no person has the id.
    const Person *person(qint64 id) const;
    // The group's name; null when no group has the id.
    const QString *groupName(qint64 id) const;
    const QString *groupOf(const Person &person) const;

private:
    QHash<qint64, Person> m_people;
    QHash<qint64, QString> m_groups;
};
