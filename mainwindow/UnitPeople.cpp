/*
 * Loads the whole ludzie and grupy tables into two id-keyed hashes, one query each. person(),
 * groupName() and groupOf() then answer by lookup, returning pointers into those hashes that stay
 * valid while this UnitPeople lives.
 */
#include "mainwindow/UnitPeople.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "platform/db/Cursor.h"
#include "platform/db/Database.h"

std::optional<UnitPeople> UnitPeople::read(Db::Database &db, QString *error)
{
    const auto failed = [&] {
        if (error)
            *error = db.errorString();
        return std::nullopt;
    };
    UnitPeople unit;
    Db::Cursor people(db,
                      QStringLiteral("SELECT id, id_grupa, nazwisko, imie, stopien FROM ludzie"));
    while (people.next()) {
        const qint64 id = people.integer(0);
        // A repeated id replaces the earlier entry, so the last row read wins.
        unit.m_people.insert(
            id, {id, people.wholeNumber(1), people.text(2), people.text(3), people.text(4)});
    }
    if (people.failed())
        return failed();
    Db::Cursor groups(db, QStringLiteral("SELECT id, nazwa FROM grupy"));
    while (groups.next())
        unit.m_groups.insert(groups.integer(0), groups.text(1));
    if (groups.failed())
        return failed();
    return unit;
}

std::optional<UnitPeople> UnitPeople::readOrTell()
{
    // This text remains the reason only when there is no database; read() overwrites it with the
    // database's own error when a query fails.
    QString error = QStringLiteral("Brak otwartej bazy danych.");
    Db::Database *db = Globals::database();
    std::optional<UnitPeople> unit = db ? read(*db, &error) : std::nullopt;
    if (!unit)
        Messages::critical(Messages::readFailure(error));
    return unit;
}

const UnitPeople::Person *UnitPeople::person(qint64 id) const
{
    const auto it = m_people.constFind(id);
    return it == m_people.constEnd() ? nullptr : &*it;
}

const QString *UnitPeople::groupName(qint64 id) const
{
    const auto it = m_groups.constFind(id);
    return it == m_groups.constEnd() ? nullptr : &*it;
}

const QString *UnitPeople::groupOf(const Person &person) const
{
    // Null both when id_grupa held no whole number and when no group has that id.
    return person.group ? groupName(*person.group) : nullptr;
}
