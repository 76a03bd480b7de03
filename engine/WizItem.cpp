/*
 * Turns a rule's stored lists into its Polish sentence and moves rules to and from
 * wizardlist_items. Argument and date lists are NUL-separated texts: splitList, entryId and
 * entryName take them apart. namesOf and periodsOf turn them into readable lists, and MakeText
 * fills the kind's sentence template with them. LoadRuleSet reads a set's rows through fromRecord,
 * and store writes one rule back, adding a row when its ID names none.
 */
#include "engine/WizItem.h"

#include "core/Messages.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

const QChar Nul(u'\0');

QString sentenceTemplate(int kind)
{
    switch (kind) {
    case WizItem::GroupsTakeOnlyDuties:
        return QStringLiteral("Grupy: [arg1] wykonują tylko służby: [arg2] w dniach: [dates]");
    case WizItem::DutiesTakenOnlyByGroups:
        return QStringLiteral(
            "Służby: [arg1] są wykonywane tylko przez grupy: [arg2] w dniach: [dates]");
    case WizItem::GroupsAbsent:
        return QStringLiteral("Zwolnienie dla grup: [arg1] w dniach: [dates]");
    case WizItem::PersonsAbsent:
        return QStringLiteral("Zwolnienie dla osób: [arg1] w dniach: [dates]");
    case WizItem::DutiesNotNeeded:
        return QStringLiteral("Zwolnienie służb: [arg1] w dniach: [dates]");
    case WizItem::PersonsTakeOnlyDuties:
        return QStringLiteral("Ludzie: [arg1] wykonują tylko służby: [arg2] w dniach: [dates]");
    case WizItem::DutiesTakenOnlyByPersons:
        return QStringLiteral(
            "Służby: [arg1] są wykonywane tylko przez ludzi: [arg2] w dniach: [dates]");
    default:
        return {};
    }
}

// The names of an "id;name" list, ", " between them, written straight into
// one text: a rule may name a whole unit.
QString namesOf(const QString &list)
{
    QString names;
    if (list.isEmpty())
        return names;
    // Each one-character NUL becomes the two characters ", ", so this reserves the list's length
    // plus one per separator; dropping the ids only shortens the result. E.g. "5;Zmiana A" NUL
    // "7;Zmiana B" gives "Zmiana A, Zmiana B".
    names.reserve(list.size() + list.count(Nul));
    bool first = true;
    for (const QStringView entry : QStringView(list).tokenize(Nul)) {
        if (!first)
            names += QLatin1String(", ");
        first = false;
        names += WizItem::entryName(entry);
    }
    return names;
}

QString periodsOf(const QString &dates)
{
    QStringList texts;
    for (const QString &entry : WizItem::splitList(dates)) {
        const QStringList fields = entry.split(u';');
        const QString day1 = fields.value(0);
        const QString day2 = fields.value(1);
        // A one-day period is shown once: "5;5;x" gives "5", while "3;4;x" gives "3-4".
        texts << (day2 == day1 ? day1 : day1 + u'-' + day2);
    }
    return texts.join(QStringLiteral(", "));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString WizItem::MakeText() const
{
    // Each placeholder of the template is filled once: a name that holds
    // "[dates]" or "[arg2]" stays as it is.
    const QString pattern = sentenceTemplate(m_kind);
    // No placeholder is a prefix of another, so the search order of this table does not change
    // which one matches.
    const std::pair<QLatin1String, QString> fields[] = {
        {QLatin1String("[arg1]"), namesOf(m_argument1)},
        {QLatin1String("[arg2]"), namesOf(m_argument2)},
        {QLatin1String("[dates]"), periodsOf(m_dates)}};
    QString text;
    // Walks the template one position at a time. At a placeholder it appends the field's text and
    // jumps past the placeholder; otherwise it copies one character. E.g. "[arg1] w" gives the
    // names, then " w".
    for (qsizetype at = 0; at < pattern.size();) {
        const auto field =
            std::find_if(std::begin(fields), std::end(fields), [&](const auto &candidate) {
                return QStringView(pattern).mid(at).startsWith(candidate.first);
            });
        if (field == std::end(fields)) {
            text += pattern.at(at++);
        } else {
            text += field->second;
            at += field->first.size();
        }
    }
    return text;
}

QStringList WizItem::splitList(const QString &text)
{
    // QString::split on an empty text would return one empty entry, so the empty case is caught
    // first.
    if (text.isEmpty())
        return {};
    return text.split(Nul);
}

QString WizItem::joinList(const QStringList &entries)
{
    return entries.join(Nul);
}

QStringView WizItem::entryId(QStringView entry)
{
    const qsizetype at = entry.indexOf(u';');
    // With no ';' the whole entry is the id, and entryName then gives an empty view; "12;Zmiana A"
    // splits into "12" and "Zmiana A".
    return at < 0 ? entry : entry.left(at);
}

QStringView WizItem::entryName(QStringView entry)
{
    const qsizetype at = entry.indexOf(u';');
    return at < 0 ? QStringView() : entry.mid(at + 1);
}

WizItem WizItem::fromRecord(const Db::Recordset &row)
{
    WizItem item;
    // The id is kept as text, the form ID() returns and store() parses back.
    item.m_id = row.text(QStringLiteral("id"));
    item.m_kind = int(row.integer(QStringLiteral("Kind")));
    item.m_argument1 = row.text(QStringLiteral("arg1"));
    item.m_argument2 = row.text(QStringLiteral("arg2"));
    item.m_dates = row.text(QStringLiteral("Dates"));
    return item;
}

QList<WizItem> WizItem::LoadRuleSet(Db::Database &db, qint64 ruleSetId, QString *error, bool *ok)
{
    QList<WizItem> items;
    // Set false first so every early return reports failure; only a result read to the end sets it
    // true.
    if (ok)
        *ok = false;
    // Ordered by rowid, so the list keeps the database's row order for the set.
    auto rows = db.openQuery(
        QStringLiteral("SELECT * FROM wizardlist_items WHERE id_parent=? ORDER BY rowid"),
        {QString::number(ruleSetId)});
    if (!rows) {
        setError(error, Messages::readFailure(db.errorString()));
        return items;
    }
    for (; !rows->eof(); rows->moveNext())
        items << fromRecord(*rows);
    if (ok)
        *ok = true;
    return items;
}

bool WizItem::store(Db::Database &db, qint64 ruleSetId, QString *error)
{
    auto table = db.openTable(QStringLiteral("wizardlist_items"));
    if (!table) {
        setError(error, db.errorString());
        return false;
    }
    bool known = false;
    const qint64 id = m_id.toLongLong(&known);
    // An empty or non-numeric m_id, or a number with no row under PrimaryKey, counts as a new
    // rule.
    const bool added = !(known && table->seek(QStringLiteral("PrimaryKey"), id));
    if (!added) {
        table->edit();
    } else {
        table->addNew();
        // id_parent is written only for a new row; editing an existing row keeps its parent even
        // when ruleSetId differs.
        table->setValue(QStringLiteral("id_parent"), QString::number(ruleSetId));
    }
    table->setValue(QStringLiteral("Kind"), m_kind);
    table->setValue(QStringLiteral("arg1"), m_argument1);
    table->setValue(QStringLiteral("arg2"), m_argument2);
    table->setValue(QStringLiteral("Dates"), m_dates);
    if (!table->update()) {
        setError(error, table->errorString());
        return false;
    }
    // The new row's id is read only after update() succeeds; on failure m_id stays as it was, so a
    // retry still adds.
    if (added)
        m_id = QString::number(table->lastId());
    return true;
}
