#include "engine/Algorytmy.h"

#include "core/DateTimeText.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/XML.h"
#include "engine/RuleSetDocument.h"
#include "engine/xmlGroups.h"
#include "platform/db/Cursor.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/text/WholeNumber.h"
#include "platform/xml/XmlDocument.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace Algorytmy {

namespace {

const QString GapText = QStringLiteral("{luka}");

struct PersonInfo
{
    qint64 id = 0;
    qint64 groupId = 0;
    QString nazwisko;
    QString imie;
    QString fullName; // nazwisko, " ", imie: their text in the roster
    QString stopien;
    QString przywilej;
    bool man = false;
    std::vector<xmlGroups::Absence> absences;
};

// What the months before the generated one say of a person in the run.
struct EarlierMonths
{
    qint64 carried = 0; // the counts stored for them
    // The previous month's first row: none, one without a date, or one with freeFrom.
    enum class LastDuty : quint8 { None, Undated, Dated } lastDuty = LastDuty::None;
    xmlGroups::Instant freeFrom = 0;
};

// A run failure carries its description up to GenerateSchedule.
struct Failure
{
    QString text;
};

QString fieldText(const Db::Recordset &row, const char *field)
{
    return row.text(QLatin1String(field));
}

// A duty's length or rest in hours: a number as stored, nothing for NULL, a
// text only as a whole number.
std::optional<double> hoursOf(const Db::Recordset &row, const char *field)
{
    const QVariant value = row.value(QLatin1String(field));
    if (value.isNull())
        return 0.0;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double)
        return value.toDouble();
    const std::optional<qint64> whole = WholeNumber::parse(value.toString());
    return whole ? std::optional<double>(double(*whole)) : std::nullopt;
}

QString monthTitle(const QDate &firstDay)
{
    const QString name =
        QLocale(QLocale::Polish).standaloneMonthName(firstDay.month(), QLocale::LongFormat);
    return QStringLiteral("Grafik na ") + name.toLower() + u' ' + QString::number(firstDay.year());
}

// Everything the run reads from the database, read in a few queries.
struct MonthData
{
    QHash<qint64, QString> groupNames;
    struct GroupRows
    {
        qint64 id = 0;
        QString name;
        std::vector<int> persons; // indexes into persons, in the order of random
    };
    std::vector<GroupRows> groups;      // chosen groups with persons, stored order
    std::vector<PersonInfo> persons;    // in the order of random
    std::vector<EarlierMonths> earlier; // by the index into persons
    QHash<qint64, int> personIndex;     // id -> index into persons
    // (duty, day) -> the first row's ilosc, none where it is no whole number
    QHash<QPair<qint64, int>, std::optional<qint64>> headCounts;
};

// True when a SluzbyIlosc rule releases the duty on the day: it needs nobody then.
bool released(const xmlGroups::Rules &rules, qint64 dutyId, int day)
{
    const xmlGroups::Rules::SubItems *subItems = xmlGroups::Rules::of(rules.sluzbyIlosc, dutyId);
    return subItems && std::any_of(subItems->cbegin(), subItems->cend(),
                                   [day](const xmlGroups::Rules::SubItem &subItem) {
                                       return subItem.inForce(day);
                                   });
}

// Walks the rows of a query; a failing query ends the run.
template <typename Visit>
void forEachRow(Db::Database &db, const QString &sql, const QVariantList &params, Visit visit)
{
    Db::Cursor rows(db, sql, params);
    while (rows.next())
        visit(rows);
    if (rows.failed())
        throw Failure{Messages::readFailure(db.errorString())};
}

// A duty's start, end and end of rest on a day; hours are rounded to whole ones.
struct DutyTimes
{
    xmlGroups::Instant start, end, endWithRest;
};

DutyTimes timesOn(const QDate &day, const DutyRecord &duty)
{
    const xmlGroups::Instant start =
        DateTimeText::seconds(day, duty.start.msecsSinceStartOfDay() / 1000);
    return {start, start + qint64(std::nearbyint(duty.hours)) * 3600,
            start + qint64(std::nearbyint(duty.hours + duty.restHours)) * 3600};
}

MonthData readMonth(Db::Database &db, const GenerationRequest &request, const QDate &firstDay,
                    const QList<DutyRecord> &duties)
{
    MonthData data;
    const QDate lastDay = firstDay.addDays(firstDay.daysInMonth() - 1);
    // Duties of the last day, with their rest, reach into the next month: an
    // absence that begins there bars them as well.
    xmlGroups::Instant reach = DateTimeText::seconds(lastDay);
    for (const DutyRecord &duty : duties) {
        const DutyTimes times = timesOn(lastDay, duty);
        reach = std::max({reach, times.end, times.endWithRest});
    }
    const QDate lastDayReached = DateTimeText::dateOf(reach);
    const QString month = firstDay.toString(QStringLiteral("yyyy-MM"));
    const QString previousMonth = firstDay.addMonths(-1).toString(QStringLiteral("yyyy-MM"));

    // The group names, and the chosen groups in grupy's stored order.
    QSet<qint64> wanted(request.groupIds.cbegin(), request.groupIds.cend());
    QHash<qint64, size_t> chosen; // group id -> its place in data.groups
    forEachRow(db, QStringLiteral("SELECT id, nazwa FROM grupy ORDER BY rowid"), {},
               [&](const Db::Cursor &row) {
                   const qint64 groupId = row.integer(0);
                   data.groupNames.insert(groupId, row.text(1));
                   if (wanted.remove(groupId)) {
                       chosen.insert(groupId, data.groups.size());
                       data.groups.push_back({groupId, row.text(1), {}});
                   }
               });

    // The persons of the chosen groups in the order of random, equal numbers in stored order.
    forEachRow(db,
               QStringLiteral("SELECT id, id_grupa, nazwisko, imie, stopien, mezczyzna, przywilej "
                              "FROM ludzie ORDER BY random, rowid"),
               {}, [&](const Db::Cursor &row) {
                   const std::optional<qint64> groupId = row.wholeNumber(1);
                   const auto group = groupId ? chosen.constFind(*groupId) : chosen.constEnd();
                   if (group == chosen.constEnd())
                       return;
                   PersonInfo person;
                   person.id = row.integer(0);
                   person.groupId = *groupId;
                   person.nazwisko = row.text(2);
                   person.imie = row.text(3);
                   person.fullName = person.nazwisko + u' ' + person.imie;
                   person.stopien = row.text(4);
                   person.man = row.flag(5);
                   person.przywilej = row.text(6);
                   const int index = int(data.persons.size());
                   data.personIndex.insert(person.id, index);
                   data.groups[*group].persons.push_back(index);
                   data.persons.push_back(std::move(person));
               });
    data.earlier.resize(data.persons.size());
    // A group without persons takes no part.
    data.groups.erase(
        std::remove_if(data.groups.begin(), data.groups.end(),
                       [](const MonthData::GroupRows &group) { return group.persons.empty(); }),
        data.groups.end());
    // The index into persons of a person in the run; -1 for anybody else.
    auto indexOf = [&data](const std::optional<qint64> &id) {
        return id ? data.personIndex.value(*id, -1) : -1;
    };

    // The counts of the months before the generated one make the carried
    // total of a person in the run (the month's own stored counts, and later
    // ones, must not count twice when a month is generated again); the
    // previous month's first row, the free-from time. Rows of anybody else
    // are not looked at.
    forEachRow(
        db,
        QStringLiteral("SELECT id_osoba, ilosc, miesiac=?, data FROM ludzie_last "
                       "WHERE miesiac<? ORDER BY rowid"),
        {previousMonth, month}, [&](const Db::Cursor &row) {
            const int index = indexOf(row.wholeNumber(0));
            if (index < 0)
                return;
            EarlierMonths &person = data.earlier[size_t(index)];
            person.carried += row.integer(1);
            if (!row.flag(2) || person.lastDuty != EarlierMonths::LastDuty::None)
                return;
            const QString stored = row.text(3).trimmed();
            const std::optional<DateTimeText::Value> time = DateTimeText::parse(stored);
            if (!stored.isEmpty() && !time)
                throw Failure{
                    QStringLiteral("Nieprawidłowa data ostatniej służby: \"%1\".").arg(stored)};
            person.lastDuty =
                time ? EarlierMonths::LastDuty::Dated : EarlierMonths::LastDuty::Undated;
            person.freeFrom = time ? DateTimeText::seconds(*time) : 0;
        });

    // Every absence that overlaps the days the month's duties take, also one
    // spanning them whole; dates in the older form are compared here. Of
    // those whose dates cannot be read, the first stored is named.
    forEachRow(
        db,
        QStringLiteral("SELECT id, od, \"do\", id_item FROM zwolnienia WHERE rodzaj=0 "
                       "AND ((substr(od,1,10)<=? AND substr(\"do\",1,10)>=?) "
                       "OR substr(od,5,1)<>'-' OR substr(\"do\",5,1)<>'-') ORDER BY rowid"),
        {DateTimeText::dateText(lastDayReached), DateTimeText::dateText(firstDay)},
        [&](const Db::Cursor &row) {
            const int index = indexOf(row.wholeNumber(3));
            if (index < 0)
                return;
            const QDate from = DateTimeText::dateOf(row.text(1));
            const QDate to = DateTimeText::dateOf(row.text(2));
            if (!from.isValid() || !to.isValid())
                throw Failure{
                    QStringLiteral("Nieprawidłowe daty zwolnienia nr %1.").arg(row.text(0))};
            if (from <= lastDayReached && to >= firstDay)
                data.persons[size_t(index)].absences.push_back({row.integer(0), from, to, 0});
        });

    // The head counts of the month's days: the first row of a duty-day counts;
    // it is read where the run uses it.
    QSet<qint64> dutyIds;
    for (const DutyRecord &duty : duties)
        dutyIds.insert(duty.id);
    forEachRow(
        db,
        QStringLiteral(
            "SELECT id_sluzba, data, ilosc FROM sluzby_ilosc "
            "WHERE (YEAR(data)=? AND MONTH(data)=?) OR substr(data,5,1)<>'-' ORDER BY rowid"),
        {firstDay.year(), firstDay.month()}, [&](const Db::Cursor &row) {
            const std::optional<qint64> duty = row.wholeNumber(0);
            const QDate day = DateTimeText::dateOf(row.text(1));
            if (!duty || !dutyIds.contains(*duty) || !day.isValid() ||
                day.year() != firstDay.year() || day.month() != firstDay.month())
                return;
            const QPair<qint64, int> key(*duty, day.day());
            if (!data.headCounts.contains(key))
                data.headCounts.insert(key, row.wholeNumber(2));
        });
    return data;
}

} // namespace

CellPattern::CellPattern(const QString &cellShow) : m_show(cellShow) {}

QString CellPattern::text(QStringView nazwisko, QStringView imie, const QString &stopien,
                          const QString &grupa) const
{
    static const QString fields[] = {QStringLiteral("[nazwisko]"), QStringLiteral("[imie]"),
                                     QStringLiteral("[stopien]"), QStringLiteral("[grupa]")};
    const QStringView values[] = {nazwisko, imie, stopien, grupa};
    QString piece = m_show;
    for (int i = 0; i < 4; ++i)
        piece.replace(fields[i].constData(), fields[i].size(), values[i].data(), values[i].size());
    return piece;
}

std::optional<QList<DutyRecord>> ChosenDuties(Db::Database &db, const QList<qint64> &dutyIds,
                                              QString *error)
{
    QHash<qint64, DutyRecord> byId;
    auto rows = db.openQuery(QStringLiteral("SELECT * FROM sluzby ORDER BY rowid"));
    if (!rows) {
        if (error)
            *error = Messages::readFailure(db.errorString());
        return std::nullopt;
    }
    const QSet<qint64> wanted(dutyIds.cbegin(), dutyIds.cend());
    for (; !rows->eof(); rows->moveNext()) {
        DutyRecord duty;
        duty.id = rows->integer(QStringLiteral("id"));
        if (!wanted.contains(duty.id) || byId.contains(duty.id))
            continue;
        duty.name = fieldText(*rows, "nazwa");
        duty.startText = fieldText(*rows, "od");
        const std::optional<QTime> start = DateTimeText::timeOf(duty.startText);
        const std::optional<double> hours = hoursOf(*rows, "okres");
        const std::optional<double> rest = hoursOf(*rows, "rest");
        if (!start || !hours || !rest) {
            if (error)
                *error = QStringLiteral("Nieprawidłowe dane służby \"%1\".").arg(duty.name);
            return std::nullopt;
        }
        duty.start = *start;
        duty.hours = *hours;
        duty.hoursText = fieldText(*rows, "okres");
        duty.restHours = *rest;
        duty.menOnly = !rows->flag(QStringLiteral("kobiety"));
        duty.standardCount = rows->integer(QStringLiteral("ilosc_std"));
        duty.wholeGroup = rows->flag(QStringLiteral("calagrupa"));
        byId.insert(duty.id, duty);
    }
    QList<DutyRecord> duties;
    QSet<qint64> taken;
    for (qint64 id : dutyIds) {
        if (byId.contains(id) && !taken.contains(id)) {
            duties << byId.value(id);
            taken.insert(id);
        }
    }
    return duties;
}

bool MonthFits(const QDate &month, const QList<DutyRecord> &duties, QString *error)
{
    const QDate firstDay(month.year(), month.month(), 1);
    const QDate lastDay = firstDay.addDays(firstDay.daysInMonth() - 1);
    for (const DutyRecord &duty : duties) {
        const DutyTimes times = timesOn(lastDay, duty);
        if (!DateTimeText::writable(times.end) || !DateTimeText::writable(times.endWithRest)) {
            if (error)
                *error = monthTitle(firstDay) +
                         QStringLiteral(" nie może zostać utworzony: służba \"%1\" ostatniego "
                                        "dnia miesiąca kończy się (wraz z odpoczynkiem) po "
                                        "31.12.9999, a program nie zapisuje późniejszych dat.")
                             .arg(duty.name);
            return false;
        }
    }
    return true;
}

bool GenerateSchedule(Db::Database &db, clsOptions &options, GenerationHost &host,
                      const GenerationRequest &request, QString *error)
{
    bool hostChanged = false;
    auto fail = [&](const QString &text) {
        Messages::critical(text);
        if (error)
            *error = text;
        if (hostChanged)
            host.restoreAfterFailure();
        return false;
    };

    if (!request.month.isValid())
        return fail(QStringLiteral("Nieprawidłowy miesiąc grafiku."));
    const QDate firstDay(request.month.year(), request.month.month(), 1);
    const int dayCount = firstDay.daysInMonth();

    QString text;
    const std::unique_ptr<Xml::Document> rulesDocument =
        XML::BuildRuleSetDocument(db, request.ruleSetId, &text);
    if (!rulesDocument)
        return fail(text);

    // Phase 1: the roster document and the duties.
    std::unique_ptr<Xml::Document> roster = XML::CreateScheduleDocument(firstDay);
    if (!roster) {
        if (error)
            *error = QStringLiteral("Wystąpił błąd przy tworzeniu bazy XML!");
        return false; // the message has been shown
    }
    const std::optional<QList<DutyRecord>> chosenDuties = ChosenDuties(db, request.dutyIds, &text);
    if (!chosenDuties)
        return fail(text);
    const QList<DutyRecord> &duties = *chosenDuties;
    if (!MonthFits(firstDay, duties, &text))
        return fail(text);
    Xml::Node rosterRoot = roster->documentElement();
    const Xml::Node services = rosterRoot.childElements(QStringLiteral("Services")).value(0);
    for (const DutyRecord &duty : duties) {
        Xml::Node item = XML::AddElement(services, QStringLiteral("ServiceItem"));
        XML::SetAttribute(item, QStringLiteral("Id"), QString::number(duty.id));
        XML::SetAttribute(item, QStringLiteral("Text"),
                          duty.name + QStringLiteral("\r\nod ") + duty.startText +
                              QStringLiteral(" przez ") + duty.hoursText + QStringLiteral(" h"));
    }

    // Phase 3, with ScheduleReady of phase 2: the main window shows the run's
    // progress in place of the roster, remembering how it looked for a failure.
    host.beginGeneration();
    hostChanged = true;
    host.setScheduleReady(false);

    try {
        // Phase 2: the working document.
        const MonthData data = readMonth(db, request, firstDay, duties);
        const xmlGroups::Rules rules(*rulesDocument);
        xmlGroups groups;
        groups.setPriorytet(options.GetOption(QStringLiteral("Priorytet")));
        const xmlGroups::Instant dayBefore = DateTimeText::seconds(firstDay.addDays(-1));
        const xmlGroups::Instant yearBefore =
            DateTimeText::seconds(QDate(firstDay.year() - 1, 1, 1));
        qint64 totalPersons = 0;
        for (const MonthData::GroupRows &group : data.groups) {
            xmlGroups::Group &groupNode = groups.AddGroup(group.id, group.name, 0);
            for (int index : group.persons) {
                const PersonInfo &person = data.persons[size_t(index)];
                const EarlierMonths &earlier = data.earlier[size_t(index)];
                const xmlGroups::Instant freeFrom =
                    earlier.lastDuty == EarlierMonths::LastDuty::Dated     ? earlier.freeFrom
                    : earlier.lastDuty == EarlierMonths::LastDuty::Undated ? yearBefore
                                                                           : dayBefore;
                xmlGroups::Person &item = groups.AddPerson(groupNode, person.id, person.fullName,
                                                           earlier.carried, freeFrom);
                item.sex = person.man ? QStringLiteral("0") : QStringLiteral("1");
                item.przywilej = person.przywilej;
                for (const xmlGroups::Absence &absence : person.absences)
                    groups.AddZwolnienie(item, absence.id, absence.date1, absence.date2,
                                         absence.kind);
                groupNode.count += earlier.carried;
            }
            groupNode.ilosc = qint64(group.persons.size());
            totalPersons += groupNode.ilosc;
        }

        // Phase 4: the month, day by day, duty by duty, place by place.
        const CellPattern cellShow(options.GetOption(QStringLiteral("CellShow")));
        qint64 gaps = 0;
        for (int day = 1; day <= dayCount; ++day) {
            const Xml::Node dayNode = XML::AddDayNode(*roster, day);
            const QDate date = firstDay.addDays(day - 1);
            for (qsizetype i = 0; i < duties.size(); ++i) {
                const DutyRecord &duty = duties.at(i);
                const Xml::Node dutyNode =
                    XML::AddDutyNode(dayNode, duty.name, duty.id,
                                     QString::number(i + 1) + u'.' + QString::number(day));
                qint64 headCount = duty.standardCount;
                if (released(rules, duty.id, day)) {
                    headCount = 0;
                } else if (const auto it = data.headCounts.constFind({duty.id, day});
                           it != data.headCounts.constEnd()) {
                    if (!*it)
                        throw Failure{
                            QStringLiteral("Nieprawidłowa ilość osób służby \"%1\" na dzień %2.")
                                .arg(duty.name, DateTimeText::dateText(date))};
                    headCount = **it;
                }
                if (headCount <= 0)
                    continue;

                const auto [start, end, endWithRest] = timesOn(date, duty);
                const xmlGroups::PersonCondition condition{start, duty.menOnly};

                groups.setLastGroup(-1);
                QStringList cell;
                for (qint64 place = 1; place <= headCount; ++place) {
                    qint64 result = xmlGroups::GroupHadNobody;
                    for (qint64 attempts = 0;
                         result == xmlGroups::GroupHadNobody && attempts <= totalPersons;
                         ++attempts)
                        result = groups.FindPerson(rules, day, duty.id, int(place), start,
                                                   endWithRest, end, duty.wholeGroup, condition);
                    if (result >= 0) {
                        const PersonInfo &person =
                            data.persons[size_t(data.personIndex.value(result))];
                        cell << cellShow.text(person.nazwisko, person.imie, person.stopien,
                                              data.groupNames.value(person.groupId));
                        XML::AddPersonNode(dutyNode, person.fullName, result);
                    } else {
                        // The gap stands where the place stands; the others stay visible.
                        cell << GapText;
                        ++gaps;
                    }
                }
                host.setCellText(day, int(i + 1), cell.join(CellSeparator));
            }
            const int percent = int(std::nearbyint(double(day) / dayCount * 100));
            host.progress(day, dayCount,
                          QStringLiteral("Proszę czekać... ( ") + QString::number(percent) +
                              QStringLiteral("% )"));
        }

        // Phase 5: the hand-over.
        host.endGeneration();
        host.setCurrDate(firstDay);
        host.setToolbarTitle(monthTitle(firstDay));
        XML::SetAttribute(rosterRoot, QStringLiteral("Name"), host.toolbarTitle());
        groups.FillPersonCounts(host.personList());
        // The working document goes with the run: its exclusions go into the roster.
        groups.appendExclusions(rosterRoot);
        host.setRosterDocument(std::move(roster));
        if (gaps > 0) {
            const QString question = QStringLiteral("Istnieją luki w służbach! Ilość luk: ") +
                                     QString::number(gaps) +
                                     QStringLiteral(".\r\nMożliwe, że zwolnienia są przyczyną tych "
                                                    "luk. Czy chcesz sprawdzić istnienie "
                                                    "zwolnień?");
            if (Messages::question(question))
                host.showExclusions();
        }
        host.setScheduleReady(true);
        return true;
    } catch (const Failure &failure) {
        return fail(failure.text);
    }
}

} // namespace Algorytmy
