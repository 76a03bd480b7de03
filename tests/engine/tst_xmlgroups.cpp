/*
 * Tests xmlGroups, which picks a person for one place of a duty. Work sets the engine up as the
 * generation does: it reads rules from a rules XML document, adds groups whose persons are free
 * from the end of April 2024, and sets a priority. It then asks FindPerson with a day, duty id,
 * place number and the duty's start, end and end with rest. The tests cover interval relations and
 * absences, group choice by count per person and by variety across a day, bad days, the rotation
 * within a group, filters on persons, each rule section and whole-group duties. The log that
 * xmlGroups keeps in its own document (Groups, DaysTable, Exclusions) is read back through XPath.
 */
#include "core/DateTimeText.h"
#include "engine/xmlGroups.h"
#include "platform/xml/XmlDocument.h"

#include <QTest>

#include <memory>

namespace {

// All six rule sections, empty, so no rule restricts a choice.
const QString EmptyRules =
    QStringLiteral("<Root><GrupySluzby/><SluzbyGrupy/><LudzieSluzby/><SluzbyLudzie/>"
                   "<Zwolnienia/><SluzbyIlosc/></Root>");

using Instant = xmlGroups::Instant;

// Turns a date and a whole hour into an Instant; the second argument is seconds after midnight,
// e.g. hour 8 gives 28800.
Instant at(int year, int month, int day, int hour = 0)
{
    return DateTimeText::seconds(QDate(year, month, day), hour * 3600);
}

// One duty of 8 hours from 08:00 with the given rest, in May 2024 unless told.
struct Place
{
    // For Place(10, 24): start is 10 May 08:00, end is 16:00 the same day, and endWithRest is 11
    // May 16:00.
    Instant start, end, endWithRest;
    Place(int day, int restHours = 0, int month = 5, int year = 2024)
        : start(at(year, month, day, 8)), end(start + 8 * 3600),
          endWithRest(start + (8 + restHours) * 3600)
    {}
};

// A working document filled as the generation fills it.
struct Work
{
    // The engine under test; its working document is what select reads.
    xmlGroups groups;
    xmlGroups::Rules rules;
    // Maps person ids to the Person objects AddPerson returned, so tests can reach them by id.
    QHash<qint64, xmlGroups::Person *> persons;

    // Builds Rules from a parsed copy of the rules text; the result of loadXml is not checked.
    static xmlGroups::Rules read(const QString &text)
    {
        Xml::Document document;
        document.loadXml(text);
        return xmlGroups::Rules(document);
    }

    // Priority "0" is the default; balanceIgnoresDayTable uses "1", where the day table is not
    // consulted.
    explicit Work(const QString &rulesText = EmptyRules,
                  const QString &priorytet = QStringLiteral("0"))
        : rules(read(rulesText))
    {
        groups.setPriorytet(priorytet);
    }

    // A group whose persons are free from the start of the month.
    xmlGroups::Group &group(qint64 id, const QList<qint64> &ids, qint64 count = 0)
    {
        // count is the group's carried count that the ratio uses. Every person is free from 30
        // April 00:00, before any May duty.
        xmlGroups::Group &added = groups.AddGroup(id, QStringLiteral("G%1").arg(id), count);
        for (qint64 person : ids)
            add(added, person, at(2024, 4, 30));
        // ilosc is set to the number of persons after they are added; a group with ilosc 0 is
        // passed over in groupChoiceByRatio.
        added.ilosc = ids.size();
        return added;
    }

    xmlGroups::Person &add(xmlGroups::Group &group, qint64 id, Instant freeFrom,
                           const QString &sex = QStringLiteral("0"),
                           const QString &przywilej = QStringLiteral("0"))
    {
        xmlGroups::Person &person =
            groups.AddPerson(group, id, QStringLiteral("P%1").arg(id), 0, freeFrom);
        person.sex = sex;
        person.przywilej = przywilej;
        persons.insert(id, &person);
        return person;
    }

    xmlGroups::Person &person(qint64 id) { return *persons.value(id); }

    // One FindPerson call for an 8-hour duty from 08:00 on the given May 2024 day, with duty 5
    // unless told otherwise. The last argument carries the start together with the men-only flag.
    qint64 find(int day, int number, qint64 service = 5, bool wholeGroup = false, int restHours = 0,
                bool menOnly = false)
    {
        const Place place(day, restHours);
        return groups.FindPerson(rules, day, service, number, place.start, place.endWithRest,
                                 place.end, wholeGroup, {place.start, menOnly});
    }

    // Asks for one place as the generation does: again while the chosen group had nobody.
    qint64 fill(int day, int number, qint64 service = 5, bool wholeGroup = false)
    {
        // Only GroupHadNobody repeats the call, at most 50 times; a person id or NoGroup ends the
        // loop.
        qint64 result = xmlGroups::GroupHadNobody;
        for (int attempt = 0; attempt < 50 && result == xmlGroups::GroupHadNobody; ++attempt)
            result = find(day, number, service, wholeGroup);
        return result;
    }

    // Returns the attribute of each node the XPath matches, in document order, so tests compare
    // order as well as content.
    QStringList select(const QString &xpath, const QString &attribute)
    {
        QStringList values;
        for (const Xml::Node &node : groups.xmlDocument().selectNodes(xpath))
            values << node.attribute(attribute);
        return values;
    }
};

} // namespace

// Each *_data slot supplies rows for the slot of the same name.
class TestXmlGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compareIntervals_data();
    void compareIntervals();
    void absenceAgainstDuty_data();
    void absenceAgainstDuty();
    void groupChoiceByRatio_data();
    void groupChoiceByRatio();
    void groupAbsencesLoggedUpToTheChoice();
    void varietyFirstThenDayTableReset();
    void balanceIgnoresDayTable();
    void badDaySkipsOnlyThatPlace();
    void roundRobinMovesChosenToEnd();
    void availability_data();
    void availability();
    void exclusionsLoggedOncePerDay();
    void ruleChecks_data();
    void ruleChecks();
    void dutyPersonRuleSearchesAllGroups();
    void wholeGroupStaysWithFirstGroup();
    void rulePeriodsEndAtMonthEnd();
};

// ab holds a1, a2, b1, b2. Relation 0 means the intervals are apart, 1 means a lies inside b
// (equal counts as inside), 2 means a covers b, 3 means a starts before b and ends in it, and 4
// means a starts in b and ends after it. Touching counts as overlapping: {1,3,3,4} gives 3.
void TestXmlGroups::compareIntervals_data()
{
    QTest::addColumn<QList<qint64>>("ab");
    QTest::addColumn<int>("relation");
    QTest::newRow("apart before") << QList<qint64>{1, 2, 3, 4} << 0;
    QTest::newRow("apart after") << QList<qint64>{5, 6, 3, 4} << 0;
    QTest::newRow("touching end") << QList<qint64>{1, 3, 3, 4} << 3;
    QTest::newRow("touching start") << QList<qint64>{4, 6, 3, 4} << 4;
    QTest::newRow("inside") << QList<qint64>{3, 4, 2, 5} << 1;
    QTest::newRow("equal is inside") << QList<qint64>{2, 5, 2, 5} << 1;
    QTest::newRow("covers") << QList<qint64>{1, 6, 2, 5} << 2;
    QTest::newRow("covers, same start") << QList<qint64>{2, 6, 2, 5} << 2;
    QTest::newRow("covers, same end") << QList<qint64>{1, 5, 2, 5} << 2;
    QTest::newRow("starts before") << QList<qint64>{1, 3, 2, 5} << 3;
    QTest::newRow("ends after") << QList<qint64>{3, 7, 2, 5} << 4;
}

void TestXmlGroups::compareIntervals()
{
    QFETCH(QList<qint64>, ab);
    QFETCH(int, relation);
    QCOMPARE(xmlGroups::CompareIntervals(ab[0], ab[1], ab[2], ab[3]), relation);
}

// An absence covers the whole days firstDay to lastDay of May. It blocks when it meets the duty
// itself, or when it lies wholly inside the rest. With 24 hours of rest, the rest ends 11 May
// 16:00, so an absence of days 11 to 15 runs past it and leaves the person free. With 48 hours of
// rest, day 11 alone lies inside the rest and blocks.
void TestXmlGroups::absenceAgainstDuty_data()
{
    // The duty: 10 May 2024 08:00-16:00, then the rest.
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("restHours");
    QTest::addColumn<bool>("free");
    QTest::newRow("ends the day before") << 1 << 9 << 0 << true;
    QTest::newRow("ends on the day") << 1 << 10 << 0 << false;
    QTest::newRow("the day alone") << 10 << 10 << 0 << false;
    QTest::newRow("begins the day after, no rest") << 11 << 15 << 0 << true;
    QTest::newRow("begins in the rest, lasts beyond it") << 11 << 15 << 24 << true;
    QTest::newRow("wholly inside the rest") << 11 << 11 << 48 << false;
    QTest::newRow("spans the duty") << 1 << 31 << 0 << false;
}

void TestXmlGroups::absenceAgainstDuty()
{
    QFETCH(int, firstDay);
    QFETCH(int, lastDay);
    QFETCH(int, restHours);
    QFETCH(bool, free);
    const Place place(10, restHours);
    // Arguments: the absence's first and last day as midnight instants, then start, endWithRest
    // and end.
    QCOMPARE(xmlGroups::IntervalIsFree(at(2024, 5, firstDay), at(2024, 5, lastDay), place.start,
                                       place.endWithRest, place.end),
             free);

    // The same through a person's absence: blocked persons are logged.
    Work work;
    work.group(1, {10});
    work.groups.AddZwolnienie(work.person(10), 77, QDate(2024, 5, firstDay),
                              QDate(2024, 5, lastDay), 0);
    // FindZwolnienia_Person answers whether the person is blocked, the opposite of free. A blocked
    // person is logged as the id with "P" under the day's Exclusions node.
    QCOMPARE(work.groups.FindZwolnienia_Person(work.rules, 10, 1, place.start, place.endWithRest,
                                               place.end),
             !free);
    QCOMPARE(
        work.select(QStringLiteral("/Doc/Exclusions/Day[@Id='10']/Item"), QStringLiteral("Id")),
        free ? QStringList() : QStringList{QStringLiteral("10P")});
}

// Expected choices: the first group in order with count 0 and at least one person is taken at
// once. Otherwise the lowest count per person wins, and a tie keeps the earlier group. For counts
// {4,3} and sizes {4,2}, the ratios are 1 and 1.5, so group 1 wins with the higher count. For
// {-2,0,-5}, group 2 wins by its count of 0 over -5. For {0,4,0} with sizes {0,2,1}, empty group 1
// is skipped and group 3 is taken.
void TestXmlGroups::groupChoiceByRatio_data()
{
    QTest::addColumn<QList<qint64>>("counts");
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<qint64>("group");
    QTest::newRow("first group with count 0 at once")
        << QList<qint64>{3, 0, 0} << QList<qint64>{1, 1, 1} << qint64(2);
    QTest::newRow("lowest ratio") << QList<qint64>{4, 3, 5} << QList<qint64>{2, 2, 2} << qint64(2);
    QTest::newRow("per person, not in total")
        << QList<qint64>{4, 3} << QList<qint64>{4, 2} << qint64(1);
    QTest::newRow("tie keeps the earlier")
        << QList<qint64>{2, 1, 1} << QList<qint64>{2, 1, 1} << qint64(1);
    // Carried counts can be below 0: a count of 0 still goes first.
    QTest::newRow("count 0 before a lower ratio")
        << QList<qint64>{-2, 0, -5} << QList<qint64>{1, 1, 1} << qint64(2);
    QTest::newRow("lowest ratio below 0")
        << QList<qint64>{1, -3, -3, 2} << QList<qint64>{1, 1, 1, 1} << qint64(2);
    QTest::newRow("count 0 but nobody in it")
        << QList<qint64>{0, 4, 0} << QList<qint64>{0, 2, 1} << qint64(3);
}

void TestXmlGroups::groupChoiceByRatio()
{
    QFETCH(QList<qint64>, counts);
    QFETCH(QList<qint64>, sizes);
    QFETCH(qint64, group);
    // The first place of a day must go to the same group under both priorities.
    for (const QString &priorytet : {QStringLiteral("0"), QStringLiteral("1")}) {
        Work work(EmptyRules, priorytet);
        for (qsizetype g = 0; g < counts.size(); ++g) {
            QList<qint64> persons;
            // A person id is group*100 plus an index, so dividing it by 100 gives the group back.
            for (qint64 p = 0; p < sizes[g]; ++p)
                persons << (g + 1) * 100 + p;
            work.group(g + 1, persons, counts[g]);
        }
        const qint64 person = work.find(1, 1);
        QCOMPARE(person / 100, group);
    }
}

void TestXmlGroups::groupAbsencesLoggedUpToTheChoice()
{
    // Groups 1, 3 and 4 are absent on day 3. A group of count 0 is taken as
    // soon as it comes in group order: the absent groups before it are
    // logged, those after it are not asked. Any other choice asks them all.
    const QString rules = QStringLiteral(
        "<Root><GrupySluzby/><SluzbyGrupy/><LudzieSluzby/><SluzbyLudzie/><Zwolnienia>"
        "<Item Id='1'><SubItem Arg2='G' Date1='3' Date2='3'/></Item>"
        "<Item Id='3'><SubItem Arg2='G' Date1='3' Date2='3'/></Item>"
        "<Item Id='4'><SubItem Arg2='G' Date1='3' Date2='3'/></Item>"
        "</Zwolnienia><SluzbyIlosc/></Root>");
    // With group 2 at count 0, it is taken after absent group 1 has been tried, so only "1G" is
    // logged. With count 5 the ratios decide: groups 4, 3 and 1 are absent, and group 2 at 5 beats
    // group 5 at 9, so all three absences are logged and 21 is still chosen.
    for (const auto &[secondCount, logged] :
         {std::pair(qint64(0), QStringList{"1G"}),
          std::pair(qint64(5), QStringList{"1G", "3G", "4G"})}) {
        Work work(rules);
        work.group(1, {11}, 0);
        work.group(2, {21}, secondCount);
        work.group(3, {31}, 0);
        work.group(4, {41}, -1);
        work.group(5, {51}, 9);
        QCOMPARE(work.fill(3, 1), qint64(21));
        QCOMPARE(
            work.select(QStringLiteral("/Doc/Exclusions/Day[@Id='3']/Item"), QStringLiteral("Id")),
            logged);
    }
}

// Priority 0: on one day each group is used once before any repeats, whatever its count. Once all
// three have served, the day's record is dropped and rebuilt, so places 4 and 5 go to groups 1 and
// 2 again and the table then lists just those two.
void TestXmlGroups::varietyFirstThenDayTableReset()
{
    Work work;
    work.group(1, {101, 102, 103, 104}, 0);
    work.group(2, {201, 202, 203, 204}, 40);
    work.group(3, {301, 302, 303, 304}, 40);
    QList<qint64> groups;
    for (int place = 1; place <= 5; ++place)
        groups << work.fill(1, place) / 100;
    // Every group once, whatever its count; then the day's record is dropped
    // and is built again from the next place on.
    QCOMPARE(groups, (QList<qint64>{1, 2, 3, 1, 2}));
    QCOMPARE(
        work.select(QStringLiteral("/Doc/DaysTable/Day[@Number='1']/Item"), QStringLiteral("Id")),
        (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The rebuilt table has a single Day node, not a second node for day 1.
    QCOMPARE(work.groups.xmlDocument().selectNodes(QStringLiteral("/Doc/DaysTable/Day")).size(), 1);
    // Another day starts with every group free again (counts now 3, 42, 41).
    QCOMPARE(work.fill(2, 1) / 100, qint64(1));
    QCOMPARE(work.fill(2, 2) / 100, qint64(3));

    // Read between places, the table holds its days in the order they began:
    // day 1, forgotten once more after it was read, now follows day 2.
    QCOMPARE(work.fill(1, 6) / 100, qint64(3));
    QVERIFY(work.fill(1, 7) > 0);
    QCOMPARE(work.select(QStringLiteral("/Doc/DaysTable/Day"), QStringLiteral("Number")),
             (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    QCOMPARE(
        work.select(QStringLiteral("/Doc/DaysTable/Day[@Number='2']/Item"), QStringLiteral("Id")),
        (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    QCOMPARE(
        work.select(QStringLiteral("/Doc/DaysTable/Day[@Number='1']/Item"), QStringLiteral("Id"))
            .size(),
        1);
}

// Priority 1: group 1 keeps the lowest count per person and takes all three places, although the
// day table would have moved on. Each choice adds 1 to the group's Count, giving 3 against 40.
void TestXmlGroups::balanceIgnoresDayTable()
{
    Work work(EmptyRules, QStringLiteral("1"));
    work.group(1, {101, 102, 103, 104}, 0);
    work.group(2, {201, 202, 203, 204}, 40);
    QList<qint64> groups;
    for (int place = 1; place <= 3; ++place)
        groups << work.fill(1, place) / 100;
    QCOMPARE(groups, (QList<qint64>{1, 1, 1}));
    QCOMPARE(work.select(QStringLiteral("/Doc/Groups/Group"), QStringLiteral("Count")),
             (QStringList{QStringLiteral("3"), QStringLiteral("40")}));
}

// 101 is the only person of group 1 and is busy until 2 May 12:00. Group 1 is chosen first on day
// 1, has nobody, and its BadDays gets place 1. The retry skips it and takes 201. BadDays is kept
// per place number, so place 2 tries group 1 again before reaching 301.
void TestXmlGroups::badDaySkipsOnlyThatPlace()
{
    Work work;
    work.group(1, {101});
    work.group(2, {201}, 5);
    work.group(3, {301}, 9);
    // 101 is busy on day 1 until noon of day 2.
    work.groups.UpdatePerson(1, 101, at(2024, 5, 2, 12));
    QCOMPARE(work.find(1, 1), xmlGroups::GroupHadNobody);
    QCOMPARE(work.find(1, 1), qint64(201));
    QCOMPARE(work.select(QStringLiteral("/Doc/Groups/Group[@Id='1']/BadDays/Item"),
                         QStringLiteral("Number")),
             QStringList{QStringLiteral("1")});
    // Place 2 may choose group 1 again (and is told it had nobody again).
    QCOMPARE(work.find(1, 2), xmlGroups::GroupHadNobody);
    QCOMPARE(work.find(1, 2), qint64(301));
    // Nobody left at all: all groups are bad for place 3.
    QCOMPARE(work.fill(1, 3), xmlGroups::NoGroup);
    QCOMPARE(
        work.select(QStringLiteral("/Doc/Groups/Group/BadDays/Item"), QStringLiteral("Number")),
        (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                     QStringLiteral("3"), QStringLiteral("3")}));
    // The day after the person is free again.
    QCOMPARE(work.fill(3, 1), qint64(101));
}

// One group over four days: persons are taken in list order, and the chosen one moves to the end,
// so 11 comes back on day 4. The Item keeps a per-person Count, Date as the end of the last duty
// (4 May 16:00) and CountAtStar, which stays 0. The group Count rises by 1 per place.
void TestXmlGroups::roundRobinMovesChosenToEnd()
{
    Work work;
    work.group(1, {11, 12, 13});
    QList<qint64> order;
    for (int day = 1; day <= 4; ++day)
        order << work.fill(day, 1);
    QCOMPARE(order, (QList<qint64>{11, 12, 13, 11}));
    QCOMPARE(work.select(QStringLiteral("/Doc/Groups/Group/Item"), QStringLiteral("Id")),
             (QStringList{QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("11")}));
    QCOMPARE(
        work.select(QStringLiteral("/Doc/Groups/Group/Item[@Id='11']"), QStringLiteral("Count")),
        QStringList{QStringLiteral("2")});
    QCOMPARE(
        work.select(QStringLiteral("/Doc/Groups/Group/Item[@Id='11']"), QStringLiteral("Date")),
        QStringList{QStringLiteral("2024-05-04 16:00:00")});
    QCOMPARE(work.select(QStringLiteral("/Doc/Groups/Group/Item[@Id='13']"),
                         QStringLiteral("CountAtStar")),
             QStringList{QStringLiteral("0")});
    QCOMPARE(work.select(QStringLiteral("/Doc/Groups/Group"), QStringLiteral("Count")),
             QStringList{QStringLiteral("4")});
}

// Expected behaviour: przywilej "1" is never chosen, sex "1" is excluded only from men-only
// duties, and free-from must lie strictly before the start, so 08:00 against 08:00 fails and 07:00
// passes.
void TestXmlGroups::availability_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("przywilej");
    QTest::addColumn<int>("freeFromHour"); // on 1 May
    QTest::addColumn<int>("startHour");    // of the 8-hour duty on 1 May
    QTest::addColumn<bool>("menOnly");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("free man") << "0"
                              << "0" << 0 << 8 << false << true;
    QTest::newRow("privilege 1 never") << "0"
                                       << "1" << 0 << 8 << false << false;
    QTest::newRow("free exactly at the start is not free") << "0"
                                                           << "0" << 8 << 8 << false << false;
    QTest::newRow("free a minute before") << "0"
                                          << "0" << 7 << 8 << false << true;
    // A midnight free-from text reads yyyy-mm-dd alone and sorts before the start text.
    QTest::newRow("free from the midnight the duty starts") << "0"
                                                            << "0" << 0 << 0 << false << true;
    QTest::newRow("woman, duty for everybody") << "1"
                                               << "0" << 0 << 8 << false << true;
    QTest::newRow("woman, men-only duty") << "1"
                                          << "0" << 0 << 8 << true << false;
    QTest::newRow("man, men-only duty") << "0"
                                        << "0" << 0 << 8 << true << true;
}

void TestXmlGroups::availability()
{
    QFETCH(QString, sex);
    QFETCH(QString, przywilej);
    QFETCH(int, freeFromHour);
    QFETCH(int, startHour);
    QFETCH(bool, menOnly);
    QFETCH(bool, chosen);
    Work work;
    // Builds the group by hand so the person's sex, przywilej and free-from hour come from the
    // row.
    xmlGroups::Group &group = work.groups.AddGroup(1, QStringLiteral("G"), 0);
    work.add(group, 7, at(2024, 5, 1, freeFromHour), sex, przywilej);
    group.ilosc = 1;
    const Instant start = at(2024, 5, 1, startHour);
    const Instant end = start + 8 * 3600;
    // end is passed as both endWithRest and end, so the duty has no rest.
    QCOMPARE(
        work.groups.FindPerson(work.rules, 1, 5, 1, start, end, end, false, {start, menOnly}) == 7,
        chosen);
}

// Person 11 is blocked three ways on day 3: a person-duty rule allowing only duty 9 on days 1 to
// 5, and two absences. Only one Exclusions item is logged for 11 on day 3, taken from the first
// absence added (2 to 4 May, Kind "Zw"). Place 2 finds 12 busy with place 1 and 11 blocked, so it
// gets NoGroup. Day 4 gets its own Day node.
void TestXmlGroups::exclusionsLoggedOncePerDay()
{
    // Person 11 may take only duty 9 on day 3, and is absent then as well.
    Work work(QStringLiteral(
        "<Root><GrupySluzby/><SluzbyGrupy/><LudzieSluzby><Item Id='11'>"
        "<SubItem Arg2='9' Date1='1' Date2='5'/></Item></LudzieSluzby><SluzbyLudzie/>"
        "<Zwolnienia/><SluzbyIlosc/></Root>"));
    work.group(1, {11, 12});
    work.groups.AddZwolnienie(work.person(11), 5, QDate(2024, 5, 2), QDate(2024, 5, 4), 0);
    work.groups.AddZwolnienie(work.person(11), 6, QDate(2024, 5, 3), QDate(2024, 5, 3), 0);
    QCOMPARE(work.fill(3, 1), qint64(12));
    QCOMPARE(work.fill(3, 2), xmlGroups::NoGroup);
    const Xml::Node item = work.groups.xmlDocument().selectSingleNode(
        QStringLiteral("/Doc/Exclusions/Day[@Id='3']/Item"));
    QCOMPARE(item.attribute(QStringLiteral("Id")), QStringLiteral("11P"));
    QCOMPARE(item.attribute(QStringLiteral("Date1")), QStringLiteral("2024-05-02"));
    QCOMPARE(item.attribute(QStringLiteral("Date2")), QStringLiteral("2024-05-04"));
    QCOMPARE(item.attribute(QStringLiteral("Kind")), QStringLiteral("Zw"));
    QCOMPARE(
        work.groups.xmlDocument().selectNodes(QStringLiteral("/Doc/Exclusions/Day/Item")).size(),
        1);
    QCOMPARE(work.fill(4, 1), qint64(12));
    QCOMPARE(work.select(QStringLiteral("/Doc/Exclusions/Day"), QStringLiteral("Id")),
             (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
}

// Each row swaps one empty section for the given one. Group 1 (count 0) leads without rules, so
// every out-of-force row expects 11. Group rules send the place to group 2, giving 21. Person
// rules move it to 12 within group 1. A P item with Id 1 refers to person 1, not group 1, so group
// 1 stays available.
void TestXmlGroups::ruleChecks_data()
{
    QTest::addColumn<QString>("section"); // the rules document's sections in between
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("service");
    QTest::addColumn<qint64>("person");

    // Groups 1 (persons 11, 12) and 2 (21, 22), group 2 with the higher count.
    const QString groupOneOnlyNine =
        QStringLiteral("<GrupySluzby><Item Id='1'><SubItem Arg2='9' Date1='1' Date2='5'/>"
                       "</Item></GrupySluzby>");
    QTest::newRow("group-duty rule in force") << groupOneOnlyNine << 3 << "5" << qint64(21);
    QTest::newRow("group-duty rule, listed duty") << groupOneOnlyNine << 3 << "9" << qint64(11);
    QTest::newRow("group-duty rule out of force") << groupOneOnlyNine << 6 << "5" << qint64(11);
    const QString dutyOnlyGroupTwo =
        QStringLiteral("<SluzbyGrupy><Item Id='5'><SubItem Arg2='2' Date1='2' Date2='2'/>"
                       "</Item></SluzbyGrupy>");
    QTest::newRow("duty-group rule in force") << dutyOnlyGroupTwo << 2 << "5" << qint64(21);
    QTest::newRow("duty-group rule, other duty") << dutyOnlyGroupTwo << 2 << "6" << qint64(11);
    QTest::newRow("duty-group rule out of force") << dutyOnlyGroupTwo << 3 << "5" << qint64(11);
    const QString personOnlyNine =
        QStringLiteral("<LudzieSluzby><Item Id='11'><SubItem Arg2='9' Date1='1' Date2='31'/>"
                       "</Item></LudzieSluzby>");
    QTest::newRow("person-duty rule") << personOnlyNine << 3 << "5" << qint64(12);
    QTest::newRow("person-duty rule, listed duty") << personOnlyNine << 3 << "9" << qint64(11);
    const QString groupAbsent =
        QStringLiteral("<Zwolnienia><Item Id='1'><SubItem Arg2='G' Date1='3' Date2='4'/>"
                       "</Item></Zwolnienia>");
    QTest::newRow("group absence") << groupAbsent << 4 << "5" << qint64(21);
    QTest::newRow("group absence ended the day before") << groupAbsent << 5 << "5" << qint64(11);
    const QString personAbsent =
        QStringLiteral("<Zwolnienia><Item Id='11'><SubItem Arg2='P' Date1='3' Date2='3'/>"
                       "</Item><Item Id='1'><SubItem Arg2='P' Date1='3' Date2='3'/></Item>"
                       "</Zwolnienia>");
    QTest::newRow("person absence, not the group with that id")
        << personAbsent << 3 << "5" << qint64(12);
    const QString onlyPersons =
        QStringLiteral("<SluzbyLudzie><Item Id='5'><SubItem Arg2='22' Date1='1' Date2='9'/>"
                       "<SubItem Arg2='12' Date1='1' Date2='9'/></Item></SluzbyLudzie>");
    // Duty 5 allows only persons 22 and 12; group 1 comes first, so 12 wins over 22 although 22 is
    // listed first.
    QTest::newRow("duty-person rule, group order first") << onlyPersons << 3 << "5" << qint64(12);
    QTest::newRow("duty-person rule out of force") << onlyPersons << 10 << "5" << qint64(11);
}

void TestXmlGroups::ruleChecks()
{
    QFETCH(QString, section);
    QFETCH(int, day);
    QFETCH(QString, service);
    QFETCH(qint64, person);
    QString rules = EmptyRules;
    // Takes the text between the leading '<' and the first '>', e.g. "GrupySluzby", then replaces
    // that section's self-closing "<GrupySluzby/>" in EmptyRules with the row's section.
    const QString name = section.mid(1, section.indexOf(u'>') - 1);
    rules.replace(u'<' + name + QStringLiteral("/>"), section);
    Work work(rules);
    work.group(1, {11, 12}, 0);
    // Count 6 puts group 2 behind group 1, so any move to group 2 comes from a rule.
    work.group(2, {21, 22}, 6);
    QCOMPARE(work.fill(day, 1, service.toLongLong()), person);
}

// Duty 5 allows only 22, 21 and 22 again; group 1 has none of them, so the search goes on to group
// 2. The pick follows group 2's own rotation, not the rule's order. 21 is taken first although 22
// is listed first, and after it has served the order becomes 22, 21. Group 1's persons are never
// chosen, so their Counts stay 0.
void TestXmlGroups::dutyPersonRuleSearchesAllGroups()
{
    Work work(QStringLiteral(
        "<Root><GrupySluzby/><SluzbyGrupy/><LudzieSluzby/><SluzbyLudzie><Item Id='5'>"
        "<SubItem Arg2='22' Date1='1' Date2='9'/><SubItem Arg2='21' Date1='1' Date2='9'/>"
        "<SubItem Arg2='22' Date1='1' Date2='9'/></Item></SluzbyLudzie>"
        "<Zwolnienia/><SluzbyIlosc/></Root>"));
    work.group(1, {11, 12}, 0);
    work.group(2, {21, 22}, 6);
    // Group 2's current order: 21, 22; then 22, 21 once 21 has served.
    QCOMPARE(work.fill(1, 1), qint64(21));
    QCOMPARE(work.fill(2, 1), qint64(22));
    QCOMPARE(work.fill(3, 1), qint64(21));
    // Both listed persons busy: no group can take the place, nothing is asked again.
    QCOMPARE(work.fill(3, 2), qint64(22));
    // With 21 and 22 both serving on day 3, find returns NoGroup at once rather than
    // GroupHadNobody.
    QCOMPARE(work.find(3, 3), xmlGroups::NoGroup);
    QCOMPARE(
        work.select(QStringLiteral("/Doc/Groups/Group[@Id='1']/Item"), QStringLiteral("Count")),
        (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
}

// Whole-group duty: setLastGroup(-1) marks the duty's first place, and later places stay with the
// group that filled it. 11 is busy until 23:00 on day 1, so group 2 fills place 1 and then places
// 2 and 3. Place 4 has nobody left in group 2, and group 1 is not tried.
void TestXmlGroups::wholeGroupStaysWithFirstGroup()
{
    Work work;
    work.group(1, {11}, 0);
    work.group(2, {21, 22, 23}, 1);
    // Group 1 is chosen first, but 11 is busy: the place goes to group 2, and
    // the duty's later places stay there.
    work.groups.UpdatePerson(1, 11, at(2024, 5, 1, 23));
    work.groups.setLastGroup(-1);
    QList<qint64> persons;
    for (int place = 1; place <= 4; ++place)
        persons << work.fill(1, place, 5, true);
    QCOMPARE(persons, (QList<qint64>{21, 22, 23, xmlGroups::NoGroup}));
    QCOMPARE(work.groups.lastGroup(), qint64(2));
    // Groups 1 {11} and 2 {21, 22, 23} under a duty-person rule for duty 5
    // with the given periods.
    auto underRule = [](const char *periods) {
        // Each call builds a separate Work with the given periods for duty 5 and the same two
        // groups.
        auto ruled = std::make_unique<Work>(
            QStringLiteral("<Root><GrupySluzby/><SluzbyGrupy/><LudzieSluzby/><SluzbyLudzie>"
                           "<Item Id='5'>%1</Item></SluzbyLudzie><Zwolnienia/><SluzbyIlosc/>"
                           "</Root>")
                .arg(QLatin1String(periods)));
        ruled->group(1, {11}, 0);
        ruled->group(2, {21, 22, 23}, 1);
        return ruled;
    };
    // A duty-person rule still holds on the later places.
    const auto namedRule = underRule("<SubItem Arg2='22' Date1='1' Date2='9'/>"
                                     "<SubItem Arg2='11' Date1='1' Date2='9'/>");
    Work &rules = *namedRule;
    rules.groups.setLastGroup(-1);
    // 11 is listed and group 1 leads, so group 1 takes the first place. The second place stays
    // with group 1, which has no other person, so it gets NoGroup.
    QCOMPARE(rules.fill(1, 1, 5, true), qint64(11));
    QCOMPARE(rules.groups.lastGroup(), qint64(1));
    QCOMPARE(rules.fill(1, 2, 5, true), xmlGroups::NoGroup);
    // A period of the rule that names no person lets nobody in, on a later
    // place of the group as on a first place searched in all groups.
    const auto unnamedRule =
        underRule("<SubItem Arg2='22' Date1='1' Date2='9'/><SubItem Date1='1' Date2='9'/>");
    Work &unnamed = *unnamedRule;
    // Marks group 1 as already holding the duty, so the next place counts as a later place of that
    // group.
    unnamed.groups.setLastGroup(1);
    QCOMPARE(unnamed.fill(1, 1, 5, true), xmlGroups::NoGroup);
    // Without whole-group mode all groups are searched; the SubItem without Arg2 admits nobody,
    // leaving 22 as the only person let in.
    QCOMPARE(unnamed.fill(2, 1, 5), qint64(22));
}

void TestXmlGroups::rulePeriodsEndAtMonthEnd()
{
    // February 2023 has 28 days: 27-31 ends on the 28th, 29-31 covers nothing.
    Work work(QStringLiteral(
        "<Root><GrupySluzby/><SluzbyGrupy/><LudzieSluzby/><SluzbyLudzie/><Zwolnienia>"
        "<Item Id='1'><SubItem Arg2='G' Date1='27' Date2='31'/></Item>"
        "<Item Id='2'><SubItem Arg2='G' Date1='29' Date2='31'/></Item>"
        "</Zwolnienia><SluzbyIlosc/></Root>"));
    work.group(1, {11});
    work.group(2, {21});
    // The duty is 28 February 2023, 08:00 to 16:00, with no rest.
    const Place place(28, 0, 2, 2023);
    QVERIFY(
        work.groups.FindZwolnienia_Group(work.rules, 1, place.start, place.endWithRest, place.end));
    QVERIFY(!work.groups.FindZwolnienia_Group(work.rules, 2, place.start, place.endWithRest,
                                              place.end));
    // Only group 1's absence is logged, with Date2 cut to 2023-02-28, under Day 28.
    const Xml::Node item =
        work.groups.xmlDocument().selectSingleNode(QStringLiteral("/Doc/Exclusions/Day/Item"));
    QCOMPARE(item.attribute(QStringLiteral("Id")), QStringLiteral("1G"));
    QCOMPARE(item.attribute(QStringLiteral("Date1")), QStringLiteral("2023-02-27"));
    QCOMPARE(item.attribute(QStringLiteral("Date2")), QStringLiteral("2023-02-28"));
    QCOMPARE(item.parent().attribute(QStringLiteral("Id")), QStringLiteral("28"));
}

// Runs the tests without a GUI application object; the moc include is needed because Q_OBJECT sits
// in a .cpp file.
QTEST_GUILESS_MAIN(TestXmlGroups)
#include "tst_xmlgroups.moc"
