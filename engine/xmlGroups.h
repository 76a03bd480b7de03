#pragma once

#include "platform/xml/XmlDocument.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace XML {
class PersonCountSink;
}

// The generator's working document for one run: the groups with their
// persons in turn order, the persons' absences, the places each group could
// not fill (BadDays), which groups served on which day (DaysTable) and the
// persons and groups passed over for an absence (Exclusions). FindPerson
// decides who takes the next place.
//
// The document is held as this plain structure; xmlDocument() writes it as
// the XML document (root Doc) whenever it is asked for. Ids are numbers
// here; in the XML they are their decimal texts.
//
// Instants are whole seconds since 1970-01-01 00:00 of the wall clock
// (DateTimeText::seconds); their text form is yyyy-mm-dd hh:nn:ss, or
// yyyy-mm-dd alone at midnight. Failures: none of the operations fails; an
// unknown group or person is ignored.
class xmlGroups
{
public:
    using Instant = qint64;

    // The rules document of the run (root Root), read once. A SubItem is in
    // force on day d when Date1 <= d <= Date2, both read as numbers; Ids and
    // Arg2 are ids in their decimal text (any other text names nobody).
    class Rules
    {
    public:
        explicit Rules(const Xml::Document &document);

        struct SubItem
        {
            std::optional<qint64> arg2;
            double date1 = 0, date2 = 0; // NaN for a text that is no number
            // Date1 and Date2 as the days of the month the absence checks read.
            std::optional<qint64> firstDay, lastDay;
            bool inForce(int day) const { return date1 <= day && date2 >= day; }
        };
        using SubItems = std::vector<SubItem>;
        // The SubItems of every Item of the section with this Id, in
        // document order; null for none.
        static const SubItems *of(const QHash<qint64, SubItems> &section, qint64 id);

        QHash<qint64, SubItems> grupySluzby, sluzbyGrupy, ludzieSluzby, sluzbyLudzie, sluzbyIlosc;
        QHash<qint64, SubItems> groupAbsences, personAbsences; // Zwolnienia, Arg2 "G" and "P"
    };

    // The availability test of a person for a place (in place of the query
    // text "@Przywilej!='1' and @Date<'start'"): the person's Date text must
    // sort before the text of `freeBefore` (so before it in time, or at it when
    // Date is a midnight, which reads yyyy-mm-dd alone), Przywilej must not be
    // "1", and for a men-only duty Sex must be "0".
    struct PersonCondition
    {
        Instant freeBefore = 0;
        bool menOnly = false;
    };

    // Results of FindPerson besides a person id.
    static constexpr qint64 GroupHadNobody = -1;
    static constexpr qint64 NoGroup = -2;

    // Group/Item/Zwolnienia/Item.
    struct Absence
    {
        qint64 id = 0;
        QDate date1, date2;
        int kind = 0;
    };
    // Group/Item: a person.
    struct Person
    {
        qint64 id = 0;
        QString name;
        qint64 count = 0;
        qint64 countAtStar = 0;
        Instant date = 0; // from when the person is free
        QString sex, przywilej;
        std::vector<Absence> zwolnienia;

        int group = 0;   // the group's place in Groups
        qint64 turn = 0; // grows with each place in the group's order, see Group::persons
        // The duty-day of the person's last place: nobody takes two places of one.
        int bookedDay = 0;
        qint64 bookedService = 0;
    };
    // Group/BadDays/Item.
    struct BadDay
    {
        int day = 0;
        qint64 service = 0;
        int number = 0;
        bool operator==(const BadDay &other) const
        {
            return day == other.day && service == other.service && number == other.number;
        }
        friend size_t qHash(const BadDay &place, size_t seed = 0)
        {
            return qHashMulti(seed, place.day, place.service, place.number);
        }
    };
    struct Group
    {
        qint64 id = 0;
        QString name;
        qint64 count = 0;
        qint64 ilosc = 0;
        std::vector<BadDay> badDays; // in the order they were recorded
        QSet<BadDay> bad;            // the same, to look them up
        // The persons in the group's current order: those not chosen yet in the
        // order they were added, then the others in the order of their last place.
        std::list<Person> persons;
        int index = 0; // its place in Groups
    };

    xmlGroups();
    ~xmlGroups();
    xmlGroups(const xmlGroups &) = delete;
    xmlGroups &operator=(const xmlGroups &) = delete;

    // The option Priorytet: "1" balances the counts per person of the groups,
    // anything else prefers groups that have not served on the day yet.
    void setPriorytet(const QString &value) { m_balanceCounts = value == QLatin1String("1"); }

    void setLastGroup(qint64 groupId) { m_lastGroup = groupId; }
    qint64 lastGroup() const { return m_lastGroup; }

    // The document as XML, written from the structure when asked for.
    const Xml::Document &xmlDocument();

    // The returned group and person stay where they are while this object
    // lives; the caller may set their fields (Count, Ilosc, Sex, Przywilej).
    Group &AddGroup(qint64 id, const QString &name, qint64 count);
    Person &AddPerson(Group &group, qint64 id, const QString &name, qint64 count, Instant date);
    void AddZwolnienie(Person &person, qint64 id, const QDate &date1, const QDate &date2, int kind);
    void AddBadDay(Group &group, int day, qint64 serviceId, int number);

    // True when a group-duty rule keeps the group off this duty on this day.
    static bool RulesDone_Group(const Rules &rules, int day, qint64 serviceId, qint64 groupId);
    // True when the person (or group) is absent for the duty; the blocking
    // period is logged in Exclusions.
    bool FindZwolnienia_Person(const Rules &rules, qint64 personId, qint64 groupId, Instant start,
                               Instant endWithRest, Instant end);
    bool FindZwolnienia_Group(const Rules &rules, qint64 groupId, Instant start,
                              Instant endWithRest, Instant end);
    // Fills one place: a person id, GroupHadNobody (the chosen group is
    // recorded in its BadDays for this place; asking again chooses another
    // group) or NoGroup (asking again cannot help: no group is left, or the
    // place is bound to the whole-group duty's group of the day or to the
    // persons a duty-person rule lists). LastGroup becomes the group of the
    // person picked, not of a group merely chosen: a whole-group duty whose
    // first chosen group has nobody suitable moves on to another group rather
    // than leaving all the day's places empty. A duty-person rule in force
    // holds on every place and passes over the group-duty rules, but not a
    // group's absence. Nobody takes two places of one duty on one day.
    qint64 FindPerson(const Rules &rules, int day, qint64 serviceId, int number, Instant start,
                      Instant endWithRest, Instant end, bool wholeGroup,
                      const PersonCondition &personCondition);
    void UpdatePerson(qint64 groupId, qint64 personId, Instant freeFrom);

    // 0 apart, 1 A inside B, 2 A covers B, 3 A starts before B and ends in it,
    // 4 A starts in B and ends after it (closed intervals).
    static int CompareIntervals(qint64 a1, qint64 a2, qint64 b1, qint64 b2);
    // True when the absence from absenceStart to the day of absenceEnd (that
    // day counting until 23:59) leaves the duty and its rest free.
    static bool IntervalIsFree(Instant absenceStart, Instant absenceEnd, Instant start,
                               Instant endWithRest, Instant end);

    // Appends the Exclusions element to parent (the roster's root at the end of a run).
    void appendExclusions(Xml::Node parent) const;
    // Fills the main window's person list as XML::FillPersonCounts does from
    // the document: a row per person, groups and persons in document order.
    void FillPersonCounts(XML::PersonCountSink &sink) const;

private:
    using PersonAt = std::list<Person>::iterator;

    // Exclusions/Day/Item: a person (Id + "P") or a group (Id + "G").
    struct Excluded
    {
        qint64 id = 0;
        bool group = false;
        QDate date1, date2;
    };
    struct ExclusionDay
    {
        int day = 0;
        std::vector<Excluded> items;
        QSet<QPair<qint64, bool>> ids; // the same, to look them up
    };
    // DaysTable/Day.
    struct Day
    {
        int number = 0;
        std::vector<qint64> items; // the group of each place filled
        std::vector<bool> served;  // the same, by the group's place in Groups
    };

    Group *findGroup(qint64 id);
    PersonAt findPerson(Group &group, qint64 id);
    Day *findDay(int day);
    // True when a person-duty rule keeps the person off this duty on this day.
    static bool RulesDone_Person(const Rules &rules, int day, qint64 serviceId, qint64 personId);
    int ChooseGroup(const Rules &rules, int day, qint64 serviceId, int number, Instant start,
                    Instant endWithRest, Instant end);
    bool personAbsent(const Rules &rules, const Person *person, qint64 personId, Instant start,
                      Instant endWithRest, Instant end);
    void AddDayToTable(int day, const Group &group);
    void AddExclusion(int day, qint64 id, bool group, const QDate &date1, const QDate &date2);
    void book(Group &group, PersonAt person, Instant freeFrom);
    void writeExclusions(Xml::Node parent) const;

    std::deque<Group> m_groups;
    std::unordered_multimap<qint64, PersonAt> m_personsById;
    std::vector<Day> m_days;
    std::vector<ExclusionDay> m_exclusions;
    qint64 m_lastGroup = 0;
    qint64 m_turns = 0;
    bool m_balanceCounts = false;
    std::unique_ptr<Xml::Document> m_document;
};
