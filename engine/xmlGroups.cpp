/*
 * Assigns persons from groups to duty places one place at a time, under rules parsed from an XML
 * document and under personal and rule-based absences, then writes the resulting state back out as
 * XML. Rules holds each rule section as a hash from an item id to its SubItems. AddGroup and
 * AddPerson build the groups, and m_personsById keeps list iterators to persons so that
 * rule-listed persons can be found directly. FindPerson is the main entry. It picks a scope (the
 * last group, all groups, or the group ChooseGroup finds by lowest count-to-ilosc ratio), then
 * books the first candidate in turn order who is not kept off or absent. Each absence found is
 * logged per day in m_exclusions, and a place nobody took becomes a bad day of that group.
 */
#include "engine/xmlGroups.h"

#include "core/DateTimeText.h"
#include "core/XML.h"
#include "platform/text/WholeNumber.h"

#include <algorithm>
#include <limits>

namespace {

// 23 hours and 59 minutes; IntervalIsFree multiplies it by 60 so that an absence runs to 23:59 of
// its last day.
constexpr qint64 LastDayMinutes = 1439;

// An id written as its decimal text; no other text names an id.
std::optional<qint64> idOf(const QString &text)
{
    const std::optional<qint64> id = WholeNumber::parse(text);
    // The parsed number must print back as the very same text. Any text that parse accepts but
    // that prints differently (a leading zero or sign, for instance) yields no id.
    return id && QString::number(*id) == text ? id : std::nullopt;
}

// A number as the document's queries compare it: NaN for a text that is no number.
double queryNumber(const QString &text)
{
    bool ok = false;
    // The text is trimmed before conversion, so surrounding spaces still give a number.
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

// The Arg2 of the SubItems in force on the day: the groups or persons a
// duty's rule lists; nothing when no SubItem is in force.
std::vector<std::optional<qint64>> listedOn(const xmlGroups::Rules::SubItems *subItems, int day)
{
    std::vector<std::optional<qint64>> listed;
    if (subItems) {
        // Each distinct Arg2 is kept once, in the order first met. An Arg2 that was no id is kept
        // as an empty entry, which still makes the result non-empty.
        for (const xmlGroups::Rules::SubItem &subItem : *subItems) {
            if (subItem.inForce(day) &&
                std::find(listed.cbegin(), listed.cend(), subItem.arg2) == listed.cend())
                listed.push_back(subItem.arg2);
        }
    }
    return listed;
}

bool lists(const std::vector<std::optional<qint64>> &listed, qint64 id)
{
    return std::find(listed.cbegin(), listed.cend(), std::optional<qint64>(id)) != listed.cend();
}

// True when a rule of these SubItems is in force on the day and none in
// force names the duty: its subject takes only other duties then.
bool boundToOthers(const xmlGroups::Rules::SubItems *subItems, int day, qint64 serviceId)
{
    bool inForce = false;
    if (subItems) {
        for (const xmlGroups::Rules::SubItem &subItem : *subItems) {
            // The loop returns false as soon as any in-force SubItem names the duty, whatever was
            // seen before it. For example, a SubItem for duty 7 and one for duty 9, both in force,
            // give false for duty 9 and true for duty 5.
            if (!subItem.inForce(day))
                continue;
            if (subItem.arg2 == serviceId)
                return false;
            inForce = true;
        }
    }
    return inForce;
}

// The rules' absence periods are days of the month of start: the first
// period that does not leave the duty free, its days in *date1 and *date2.
// Days the month lacks end a period at its last day; a period wholly past it
// covers nothing.
bool blockedByRule(const xmlGroups::Rules::SubItems *subItems, qint64 start, qint64 endWithRest,
                   qint64 end, QDate *date1, QDate *date2)
{
    // With no SubItems for the id, nothing blocks.
    if (!subItems)
        return false;
    const QDate startDay = DateTimeText::dateOf(start);
    const QDate firstDay(startDay.year(), startDay.month(), 1);
    const int days = firstDay.daysInMonth();
    for (const xmlGroups::Rules::SubItem &subItem : *subItems) {
        const std::optional<qint64> day1 = subItem.firstDay;
        const std::optional<qint64> day2 = subItem.lastDay;
        // For example, in a 30-day month the period 28..31 becomes 28..30, and 31..31 is skipped.
        if (!day1 || !day2 || *day1 < 1 || *day2 < 1 || *day1 > days)
            continue;
        const QDate from = firstDay.addDays(*day1 - 1);
        const QDate to = firstDay.addDays(std::min<qint64>(*day2, days) - 1);
        // The first period that overlaps wins. Its clipped days go to the caller for the exclusion
        // log.
        if (!xmlGroups::IntervalIsFree(DateTimeText::seconds(from), DateTimeText::seconds(to),
                                       start, endWithRest, end)) {
            *date1 = from;
            *date2 = to;
            return true;
        }
    }
    return false;
}

bool available(const xmlGroups::Person &person, const xmlGroups::PersonCondition &condition,
               int day, qint64 serviceId)
{
    // The free-from text must sort before the start text. At midnight it reads
    // yyyy-mm-dd alone and so sorts before a start at that very midnight, so a
    // duty of no length from midnight would be free again for its own next
    // place: a person's places of one duty on one day are told apart here.
    const bool free = person.date < condition.freeBefore ||
                      (person.date == condition.freeBefore && person.date % 86400 == 0);
    // A przywilej of "1" always excludes the person. A person already booked on this day for this
    // same duty is not taken for a second place of it.
    return person.przywilej != QLatin1String("1") && free &&
           (!condition.menOnly || person.sex == QLatin1String("0")) &&
           !(person.bookedDay == day && person.bookedService == serviceId);
}

} // namespace

// --- the rules document -----------------------------------------------------

xmlGroups::Rules::Rules(const Xml::Document &document)
{
    const Xml::Node root = document.documentElement();
    // Without a "Root" element, every section stays empty and no rule applies.
    if (!root || root.name() != QLatin1String("Root"))
        return;
    // Zwolnienia has no hash of its own; its SubItems are routed by Arg2 below.
    const std::pair<const char *, QHash<qint64, SubItems> *> sections[] = {
        {"GrupySluzby", &grupySluzby},   {"SluzbyGrupy", &sluzbyGrupy},
        {"LudzieSluzby", &ludzieSluzby}, {"SluzbyLudzie", &sluzbyLudzie},
        {"SluzbyIlosc", &sluzbyIlosc},   {"Zwolnienia", nullptr}};
    for (const auto &[name, section] : sections) {
        // Several section elements of the same name add to the same hash.
        for (const Xml::Node &sectionNode : root.childElements(QLatin1String(name))) {
            for (const Xml::Node &item : sectionNode.childElements(QStringLiteral("Item"))) {
                const std::optional<qint64> id = idOf(item.attribute(QStringLiteral("Id")));
                // An Item whose Id is not an id contributes nothing.
                if (!id)
                    continue;
                for (const Xml::Node &sub : item.childElements(QStringLiteral("SubItem"))) {
                    SubItem subItem;
                    const QString date1 = sub.attribute(QStringLiteral("Date1"));
                    const QString date2 = sub.attribute(QStringLiteral("Date2"));
                    // Both forms are kept: the doubles (NaN for text that is not a number) and the
                    // whole days that blockedByRule reads.
                    subItem.date1 = queryNumber(date1);
                    subItem.date2 = queryNumber(date2);
                    subItem.firstDay = WholeNumber::parse(date1);
                    subItem.lastDay = WholeNumber::parse(date2);
                    const QString arg2 = sub.attribute(QStringLiteral("Arg2"));
                    QHash<qint64, SubItems> *target = section;
                    if (!section) {
                        // Absences of groups and of persons share the
                        // section, told apart by Arg2.
                        if (arg2 == QLatin1String("G"))
                            target = &groupAbsences;
                        else if (arg2 == QLatin1String("P"))
                            target = &personAbsences;
                        else
                            continue;
                    } else {
                        // An Arg2 that is no id is stored as empty. listedOn then still counts it,
                        // and boundToOthers never matches it to a duty.
                        subItem.arg2 = idOf(arg2);
                    }
                    (*target)[*id].push_back(subItem);
                }
            }
        }
    }
}

const xmlGroups::Rules::SubItems *xmlGroups::Rules::of(const QHash<qint64, SubItems> &section,
                                                       qint64 id)
{
    const auto it = section.constFind(id);
    // The pointer is only valid until the section hash is changed.
    return it == section.constEnd() ? nullptr : &*it;
}

// --- building ----------------------------------------------------------------

xmlGroups::xmlGroups() = default;

xmlGroups::~xmlGroups() = default;

xmlGroups::Group &xmlGroups::AddGroup(qint64 id, const QString &name, qint64 count)
{
    Group &group = m_groups.emplace_back();
    group.id = id;
    group.name = name;
    group.count = count;
    // The index is the group's position in m_groups. Person::group, Day::served and ChooseGroup's
    // return value all rely on it.
    group.index = int(m_groups.size()) - 1;
    return group;
}

xmlGroups::Person &xmlGroups::AddPerson(Group &group, qint64 id, const QString &name, qint64 count,
                                        Instant date)
{
    Person &person = group.persons.emplace_back();
    person.id = id;
    person.name = name;
    person.count = count;
    // countAtStar is never changed afterwards, so FillPersonCounts can report the bookings made
    // since the person was added.
    person.countAtStar = count;
    person.date = date;
    person.group = group.index;
    // turn takes a new highest value on each add and each booking, so the order of persons in a
    // group always matches ascending turn.
    person.turn = ++m_turns;
    // This is a multimap keyed by person id: the same id in two groups gives two entries. Splicing
    // inside a list leaves the stored iterators valid.
    m_personsById.emplace(id, std::prev(group.persons.end()));
    return person;
}

void xmlGroups::AddZwolnienie(Person &person, qint64 id, const QDate &date1, const QDate &date2,
                              int kind)
{
    person.zwolnienia.push_back({id, date1, date2, kind});
}

void xmlGroups::AddBadDay(Group &group, int day, qint64 serviceId, int number)
{
    // badDays keeps the insertion order for output, while the set bad answers ChooseGroup's
    // lookups.
    const BadDay place{day, serviceId, number};
    group.badDays.push_back(place);
    group.bad.insert(place);
}

void xmlGroups::AddDayToTable(int day, const Group &group)
{
    Day *table = findDay(day);
    if (!table)
        table = &m_days.emplace_back(Day{day, {}, {}});
    table->items.push_back(group.id);
    // served is resized on every add, so groups added later may lie past its end. ChooseGroup
    // checks that before indexing it.
    table->served.resize(m_groups.size());
    table->served[size_t(group.index)] = true;
}

void xmlGroups::UpdatePerson(qint64 groupId, qint64 personId, Instant freeFrom)
{
    Group *group = findGroup(groupId);
    // An unknown group or person is ignored without any message.
    if (!group)
        return;
    const PersonAt person = findPerson(*group, personId);
    if (person != group->persons.end())
        book(*group, person, freeFrom);
}

void xmlGroups::book(Group &group, PersonAt person, Instant freeFrom)
{
    ++person->count;
    person->date = freeFrom;
    // The group's count feeds ChooseGroup's ratio, so every booking makes that group a less likely
    // choice.
    ++group.count;
    // The person goes to the end of the group.
    person->turn = ++m_turns;
    // The person is moved to the end of their own group's list, after everyone else.
    group.persons.splice(group.persons.end(), group.persons, person);
}

xmlGroups::Group *xmlGroups::findGroup(qint64 id)
{
    const auto it = std::find_if(m_groups.begin(), m_groups.end(),
                                 [id](const Group &group) { return group.id == id; });
    return it == m_groups.end() ? nullptr : &*it;
}

xmlGroups::PersonAt xmlGroups::findPerson(Group &group, qint64 id)
{
    return std::find_if(group.persons.begin(), group.persons.end(),
                        [id](const Person &person) { return person.id == id; });
}

xmlGroups::Day *xmlGroups::findDay(int day)
{
    const auto it = std::find_if(m_days.begin(), m_days.end(),
                                 [day](const Day &table) { return table.number == day; });
    return it == m_days.end() ? nullptr : &*it;
}

// --- absences ----------------------------------------------------------------

int xmlGroups::CompareIntervals(qint64 a1, qint64 a2, qint64 b1, qint64 b2)
{
    // Intervals that only touch count as overlapping, since the test is strict. With b = [1,10]: a
    // = [11,12] gives 0, [5,8] gives 1, [0,12] gives 2, [0,5] gives 3 and [5,12] gives 4.
    if (a2 < b1 || a1 > b2)
        return 0;
    if (b1 <= a1 && a2 <= b2)
        return 1;
    if ((a1 < b1 && a2 >= b2) || (a1 <= b1 && a2 > b2))
        return 2;
    if (a1 < b1)
        return 3;
    // Remaining case: a starts inside b and ends after it.
    return 4;
}

bool xmlGroups::IntervalIsFree(Instant absenceStart, Instant absenceEnd, Instant start,
                               Instant endWithRest, Instant end)
{
    // An absence end at 00:00 is pushed to 23:59 of that day.
    const Instant absenceLast = absenceEnd + LastDayMinutes * 60;
    int relation = CompareIntervals(absenceStart, absenceLast, start, endWithRest);
    // The absence starts inside the duty-plus-rest span and ends after it. If it also starts after
    // the duty itself has ended, the second compare gives 0, so an absence that falls only within
    // the rest does not block.
    if (relation == 4)
        relation = CompareIntervals(absenceStart, absenceLast, start, end);
    return relation == 0;
}

bool xmlGroups::personAbsent(const Rules &rules, const Person *person, qint64 personId,
                             Instant start, Instant endWithRest, Instant end)
{
    QDate date1, date2;
    bool blocked = false;
    if (person) {
        // The person's own absences are checked first, and the first that overlaps supplies the
        // logged dates.
        for (const Absence &absence : person->zwolnienia) {
            if (!IntervalIsFree(DateTimeText::seconds(absence.date1),
                                DateTimeText::seconds(absence.date2), start, endWithRest, end)) {
                blocked = true;
                date1 = absence.date1;
                date2 = absence.date2;
                break;
            }
        }
    }
    // Rule periods are consulted only when no personal absence blocks.
    if (!blocked)
        blocked = blockedByRule(Rules::of(rules.personAbsences, personId), start, endWithRest, end,
                                &date1, &date2);
    if (blocked)
        AddExclusion(DateTimeText::dateOf(start).day(), personId, false, date1, date2);
    return blocked;
}

bool xmlGroups::FindZwolnienia_Person(const Rules &rules, qint64 personId, qint64 groupId,
                                      Instant start, Instant endWithRest, Instant end)
{
    Group *group = findGroup(groupId);
    const Person *person = nullptr;
    if (group) {
        const PersonAt found = findPerson(*group, personId);
        if (found != group->persons.end())
            person = &*found;
    }
    // An unknown person is still checked against rule periods, with a null person.
    return personAbsent(rules, person, personId, start, endWithRest, end);
}

bool xmlGroups::FindZwolnienia_Group(const Rules &rules, qint64 groupId, Instant start,
                                     Instant endWithRest, Instant end)
{
    QDate date1, date2;
    const bool blocked = blockedByRule(Rules::of(rules.groupAbsences, groupId), start, endWithRest,
                                       end, &date1, &date2);
    if (blocked)
        AddExclusion(DateTimeText::dateOf(start).day(), groupId, true, date1, date2);
    return blocked;
}

void xmlGroups::AddExclusion(int day, qint64 id, bool group, const QDate &date1, const QDate &date2)
{
    auto it = std::find_if(m_exclusions.begin(), m_exclusions.end(),
                           [day](const ExclusionDay &logged) { return logged.day == day; });
    // A day not yet logged is appended at the end, so days appear in the order they were first
    // logged.
    if (it == m_exclusions.end())
        it = m_exclusions.insert(it, ExclusionDay{day, {}, {}});
    // An id logged on the day keeps its first period.
    if (!it->ids.contains({id, group})) {
        it->ids.insert({id, group});
        it->items.push_back({id, group, date1, date2});
    }
}

// --- choosing ----------------------------------------------------------------

bool xmlGroups::RulesDone_Group(const Rules &rules, int day, qint64 serviceId, qint64 groupId)
{
    // True means the group is kept off this duty: a rule of its own is in force that names only
    // other duties.
    return boundToOthers(Rules::of(rules.grupySluzby, groupId), day, serviceId);
}

bool xmlGroups::RulesDone_Person(const Rules &rules, int day, qint64 serviceId, qint64 personId)
{
    return boundToOthers(Rules::of(rules.ludzieSluzby, personId), day, serviceId);
}

int xmlGroups::ChooseGroup(const Rules &rules, int day, qint64 serviceId, int number, Instant start,
                           Instant endWithRest, Instant end)
{
    // A place is identified by day, duty and number. A group that failed a place is never chosen
    // for it again.
    const BadDay place{day, serviceId, number};
    // RulesFilter_Groups: a duty-group rule in force lets only its groups in.
    const std::vector<std::optional<qint64>> allowed =
        listedOn(Rules::of(rules.sluzbyGrupy, serviceId), day);
    // The loop makes at most two passes: a normal one, then one after today's served record is
    // dropped.
    for (bool cleared = false;; cleared = true) {
        // The day is looked up again on each pass, because the first pass may erase it.
        const Day *today = findDay(day);
        Group *chosen = nullptr;
        double best = 0;
        for (Group &group : m_groups) {
            // A candidate has not served today (unless counts are balanced), has
            // not failed this place, and no rule keeps it off; then its absence is asked.
            if (!allowed.empty() && !lists(allowed, group.id))
                continue;
            // When m_balanceCounts is set, having served today does not keep a group out.
            if (!m_balanceCounts && today && size_t(group.index) < today->served.size() &&
                today->served[size_t(group.index)])
                continue;
            if (group.bad.contains(place) || RulesDone_Group(rules, day, serviceId, group.id))
                continue;
            if (FindZwolnienia_Group(rules, group.id, start, endWithRest, end))
                continue;
            // This check also keeps the ratio below from dividing by zero.
            if (group.ilosc <= 0)
                continue; // nobody to take the place
            const double ratio = double(group.count) / double(group.ilosc);
            // A group with no bookings is taken at once, without comparing the rest.
            if (ratio == 0)
                return group.index;
            // The lowest ratio wins, and the strict comparison gives ties to the earlier group.
            // For example, counts 3 out of 4 (0.75) beat 2 out of 2 (1.0).
            if (!chosen || ratio < best) {
                best = ratio;
                chosen = &group;
            }
        }
        if (chosen)
            return chosen->index;
        // The second pass found nobody either, so no group can take the place.
        if (cleared)
            return -1;
        // Every group served today: forget the day and let all compete again.
        m_days.erase(std::remove_if(m_days.begin(), m_days.end(),
                                    [day](const Day &table) { return table.number == day; }),
                     m_days.end());
    }
}

qint64 xmlGroups::FindPerson(const Rules &rules, int day, qint64 serviceId, int number,
                             Instant start, Instant endWithRest, Instant end, bool wholeGroup,
                             const PersonCondition &personCondition)
{
    // RulesFilter_Persons: a duty-person rule in force lets only its persons
    // in, on every place (also those of a whole-group duty that stay with the
    // group of the first place).
    const std::vector<std::optional<qint64>> listed =
        listedOn(Rules::of(rules.sluzbyLudzie, serviceId), day);

    // 1. The scope.
    enum class Scope { LastGroup, AllGroups, Chosen } scope;
    Group *group = nullptr;
    // m_lastGroup holds a group id. If it is no longer found, group stays null and nobody is
    // tried. This scope does not ask the group for rules or absences again.
    if (wholeGroup && m_lastGroup != -1) {
        scope = Scope::LastGroup;
        group = findGroup(m_lastGroup);
    } else if (!listed.empty()) {
        scope = Scope::AllGroups;
    } else {
        const int chosen = ChooseGroup(rules, day, serviceId, number, start, endWithRest, end);
        // The failed lookup has already been logged through the exclusions ChooseGroup made.
        if (chosen < 0)
            return NoGroup;
        scope = Scope::Chosen;
        group = &m_groups[size_t(chosen)];
    }

    // 3. and 4. The candidates in turn: the first that is neither kept off
    // the duty nor absent takes the place. Every candidate examined is asked
    // for absences, so that they are logged.
    auto isCandidate = [&](const Person &person) {
        // A person must pass the availability test and, when a rule lists persons, be one of them.
        return available(person, personCondition, day, serviceId) &&
               (listed.empty() || lists(listed, person.id));
    };
    auto takes = [&](Group &of, PersonAt person) {
        const bool excluded = RulesDone_Person(rules, day, serviceId, person->id);
        // Both checks run before deciding, so an absence is logged even for a person the rules
        // already keep off.
        const bool absent = personAbsent(rules, &*person, person->id, start, endWithRest, end);
        if (excluded || absent)
            return false;
        person->bookedDay = day;
        person->bookedService = serviceId;
        // The person becomes free again only after the duty plus its rest.
        book(of, person, endWithRest);
        AddDayToTable(day, of);
        // A later place of a whole-group duty stays with this group.
        m_lastGroup = of.id;
        return true;
    };
    if (scope == Scope::AllGroups) {
        // The listed persons of all groups, in group order, then each group's order.
        std::vector<PersonAt> candidates;
        for (const std::optional<qint64> &id : listed) {
            // Each listed id may match persons in several groups.
            if (!id)
                continue; // a period naming nobody lists nobody
            const auto [first, last] = m_personsById.equal_range(*id);
            for (auto it = first; it != last; ++it) {
                if (isCandidate(*it->second))
                    candidates.push_back(it->second);
            }
        }
        // This sort reproduces the in-group order, since that order always matches ascending turn.
        std::sort(candidates.begin(), candidates.end(), [](PersonAt a, PersonAt b) {
            return a->group != b->group ? a->group < b->group : a->turn < b->turn;
        });
        for (const PersonAt person : candidates) {
            group = &m_groups[size_t(person->group)];
            // No group is chosen here, but a group's absence holds for each of its persons.
            if (FindZwolnienia_Group(rules, group->id, start, endWithRest, end))
                continue;
            if (takes(*group, person))
                return person->id;
        }
    } else if (group) {
        // The booking moves the person to the end, so the walk ends there.
        for (auto person = group->persons.begin(); person != group->persons.end(); ++person) {
            // takes returns right after its splice, so the moved iterator is never advanced.
            if (isCandidate(*person) && takes(*group, person))
                return person->id;
        }
    }

    // 5. Nobody took the place.
    if (group)
        AddBadDay(*group, day, serviceId, number);
    // Asking again only helps when another group may be chosen.
    return scope == Scope::Chosen ? GroupHadNobody : NoGroup;
}

// --- the document as XML -----------------------------------------------------

void xmlGroups::writeExclusions(Xml::Node parent) const
{
    Xml::Node exclusions = parent.appendElement(QStringLiteral("Exclusions"));
    for (const ExclusionDay &logged : m_exclusions) {
        Xml::Node day = XML::AddElement(exclusions, QStringLiteral("Day"));
        day.setAttribute("Id", logged.day);
        for (const Excluded &excluded : logged.items) {
            Xml::Node item = XML::AddElement(day, QStringLiteral("Item"));
            // The Id carries a suffix: G for a group and P for a person, such as "42G".
            item.setAttribute("Id", QString::number(excluded.id) + (excluded.group ? u'G' : u'P'));
            item.setAttribute("Date1", DateTimeText::dateText(excluded.date1));
            item.setAttribute("Date2", DateTimeText::dateText(excluded.date2));
            // Every logged exclusion is written with the kind "Zw".
            item.setAttribute("Kind", QStringLiteral("Zw"));
        }
    }
}

void xmlGroups::appendExclusions(Xml::Node parent) const
{
    // The same Exclusions element as in xmlDocument, placed under a node the caller chooses.
    writeExclusions(parent);
}

const Xml::Document &xmlGroups::xmlDocument()
{
    // A new document is built on every call. The returned reference stays valid only until the
    // next call.
    m_document = std::make_unique<Xml::Document>();
    m_document->loadXml(QStringLiteral("<Doc><Groups/><DaysTable/></Doc>"));
    const Xml::Node root = m_document->documentElement();
    const Xml::Node groups = root.firstChildElement(QStringLiteral("Groups"));
    for (const Group &group : m_groups) {
        Xml::Node groupNode = XML::AddElement(groups, QStringLiteral("Group"));
        groupNode.setAttribute("Id", group.id);
        groupNode.setAttribute("Name", group.name);
        groupNode.setAttribute("Count", group.count);
        // RulesBroken is written as 0 for every group.
        groupNode.setAttribute("RulesBroken", 0);
        groupNode.setAttribute("Ilosc", group.ilosc);
        const Xml::Node badDays = XML::AddElement(groupNode, QStringLiteral("BadDays"));
        for (const BadDay &bad : group.badDays) {
            Xml::Node item = XML::AddElement(badDays, QStringLiteral("Item"));
            item.setAttribute("Day", bad.day);
            item.setAttribute("Service", bad.service);
            item.setAttribute("Number", bad.number);
        }
        for (const Person &person : group.persons) {
            Xml::Node item = XML::AddElement(groupNode, QStringLiteral("Item"));
            item.setAttribute("Id", person.id);
            item.setAttribute("Name", person.name);
            item.setAttribute("Count", person.count);
            item.setAttribute("CountAtStar", person.countAtStar);
            item.setAttribute("Date", DateTimeText::format(person.date));
            item.setAttribute("Sex", person.sex);
            item.setAttribute("Przywilej", person.przywilej);
            const Xml::Node zwolnienia = XML::AddElement(item, QStringLiteral("Zwolnienia"));
            for (const Absence &absence : person.zwolnienia) {
                Xml::Node absenceNode = XML::AddElement(zwolnienia, QStringLiteral("Item"));
                absenceNode.setAttribute("Id", absence.id);
                absenceNode.setAttribute("Date1", DateTimeText::dateText(absence.date1));
                absenceNode.setAttribute("Date2", DateTimeText::dateText(absence.date2));
                absenceNode.setAttribute("Kind", absence.kind);
            }
        }
    }
    const Xml::Node daysTable = root.firstChildElement(QStringLiteral("DaysTable"));
    // These are the groups that served each day, in booking order. A day erased by ChooseGroup is
    // not written.
    for (const Day &table : m_days) {
        Xml::Node day = XML::AddElement(daysTable, QStringLiteral("Day"));
        day.setAttribute("Number", table.number);
        for (qint64 groupId : table.items) {
            Xml::Node item = XML::AddElement(day, QStringLiteral("Item"));
            item.setAttribute("Id", groupId);
        }
    }
    // The Exclusions element goes under the root, after DaysTable.
    writeExclusions(root);
    return *m_document;
}

void xmlGroups::FillPersonCounts(XML::PersonCountSink &sink) const
{
    sink.clear();
    for (const Group &group : m_groups) {
        for (const Person &person : group.persons)
            sink.addRow(person.id, person.name, group.name, person.count - person.countAtStar,
                        DateTimeText::format(person.date));
    }
    // The rows are cleared before filling and sorted only once all groups have been added.
    sink.sortRows();
    sink.makeOpened(true);
}
