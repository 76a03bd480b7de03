/*
 * Runs the schedule generator on cases read from data files and on a few built in code, then
 * checks what it produced. readCase splits a case file into its SQL script, its request and its
 * expectations. Run builds a fresh test database, loads the options, calls GenerateSchedule with a
 * RecordingHost and keeps the messages shown during that one call. The data-driven test checks the
 * selected roster ids, the grid cells and the person rows, then compares a line-by-line transcript
 * with the golden file. The other tests check that generation repeats exactly, the order of host
 * calls, that failing input leaves no roster, and that rosters for seeded random units keep every
 * rule.
 */
#include "core/Messages.h"
#include "core/Options.h"
#include "engine/Algorytmy.h"
#include "platform/db/Database.h"
#include "platform/xml/XmlDocument.h"
#include "tests/engine/RandomUnit.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <utility>

// Each case is tests/data/engine/<name>.sql: the rows of a database built from
// the schema, with its request and its hand-derived expectations in comment
// lines:
//   -- include: <file>                 rows shared by several cases
//   -- request: month=2023-02 duties=1,2 groups=1 ruleset=0
//   -- answer: yes                     the answer to the gap question
//   -- expect: <xpath> => <ids>        @Id of the selected roster nodes, "," joined
//   -- cell: <column>.<row> => <text>  a grid cell, "|" for CR LF
//   -- person: <text>                  a row of the person list starts so
// and <name>.golden holds the whole transcript of the run (set
// KADRELO_UPDATE_GOLDEN=1 to write it anew after checking a change by hand).

namespace {

// One parsed case: the SQL to run, the generation request, whether the next question is answered
// Yes, and the expectations as (key, expected text) pairs in file order.
struct Case
{
    QString sql;
    Algorytmy::GenerationRequest request;
    bool answerYes = false;
    QList<QPair<QString, QString>> expects;
    QList<QPair<QString, QString>> cells;
    QStringList persons;
};

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Turns "1,2" into {1, 2}. Empty parts are skipped, so "" gives an empty list; a part that is not
// a number becomes 0.
QList<qint64> ids(const QString &text)
{
    QList<qint64> values;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        values << part.toLongLong();
    return values;
}

// Any line that is not a known directive goes into the script with its newline restored. An
// include's text is placed where the directive stands, so rows keep their order. Included text is
// not scanned for directives, so directives written there stay plain SQL comments. A missing case
// file reads as empty.
Case readCase(const QString &name)
{
    Case result;
    const QString text = readText(TestSupport::dataPath(QStringLiteral("engine/%1.sql").arg(name)));
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("-- include:"))) {
            // mid(11) skips the 11 characters of "-- include:"; the rest is a path under the
            // engine data directory.
            result.sql += readText(
                TestSupport::dataPath(QStringLiteral("engine/") + trimmed.mid(11).trimmed()));
        } else if (trimmed.startsWith(QLatin1String("-- request:"))) {
            // The fields are separated by spaces. The key is the text before the first '=' and the
            // value is everything after it. Unknown keys are ignored and leave the request's
            // defaults.
            for (const QString &field : trimmed.mid(11).split(u' ', Qt::SkipEmptyParts)) {
                const QString key = field.section(u'=', 0, 0);
                const QString value = field.section(u'=', 1);
                // "2023-02" becomes 2023-02-01. A value that does not parse leaves an invalid
                // QDate.
                if (key == QLatin1String("month"))
                    result.request.month = QDate::fromString(value + QStringLiteral("-01"),
                                                             QStringLiteral("yyyy-MM-dd"));
                else if (key == QLatin1String("duties"))
                    result.request.dutyIds = ids(value);
                else if (key == QLatin1String("groups"))
                    result.request.groupIds = ids(value);
                else if (key == QLatin1String("ruleset"))
                    result.request.ruleSetId = value.toLongLong();
            }
        } else if (trimmed == QLatin1String("-- answer: yes")) {
            result.answerYes = true;
        } else if (trimmed.startsWith(QLatin1String("-- expect:"))) {
            // mid(10) skips "-- expect:". The split is at the first "=>", so the xpath itself must
            // not contain "=>".
            const QString rest = trimmed.mid(10);
            result.expects.append({rest.section(QStringLiteral("=>"), 0, 0).trimmed(),
                                   rest.section(QStringLiteral("=>"), 1).trimmed()});
        } else if (trimmed.startsWith(QLatin1String("-- person:"))) {
            // This uses the untrimmed line and skips the prefix plus one space. Any trailing
            // spaces are kept and must match, because the test compares with startsWith.
            result.persons << line.mid(line.indexOf(QLatin1String("-- person:")) + 11);
        } else if (trimmed.startsWith(QLatin1String("-- cell:"))) {
            // mid(8) skips "-- cell:". The key is "<column>.<row>", split apart later in cases().
            const QString rest = trimmed.mid(8);
            result.cells.append({rest.section(QStringLiteral("=>"), 0, 0).trimmed(),
                                 rest.section(QStringLiteral("=>"), 1).trimmed()});
        } else {
            // Other comment lines, such as "-- answer: no", fall through here and reach the
            // database as SQL comments.
            result.sql += line + u'\n';
        }
    }
    return result;
}

// Each Run owns its own test database, so two runs never share rows.
struct Run
{
    TestSupport::TestDatabase database;
    RecordingHost host;
    bool ok = false;
    QString error;
    QStringList messages;

    // Returns false only when setup fails: an invalid database, a failing script or options that
    // do not load. The outcome of generation goes into ok and error. The shown messages are
    // cleared before the call, so only this run's messages are kept, and cleared again after it,
    // so later checks start empty.
    bool start(const Case &c)
    {
        if (!database.isValid() || !database.db().executeScript(c.sql))
            return false;
        std::unique_ptr<clsOptions> options = clsOptions::load(database.db());
        if (!options)
            return false;
        Messages::clearShown();
        // The Yes answer is queued before the call so the question asked during generation
        // receives it.
        if (c.answerYes)
            Messages::setNextAnswer(Messages::Answer::Yes);
        ok = Algorytmy::GenerateSchedule(database.db(), *options, host, c.request, &error);
        messages = Messages::shown();
        Messages::clearShown();
        return true;
    }

    QString transcript() const
    {
        // The host's transcript comes first, then a "-- messages" marker, then one line per
        // message. CR LF inside a message becomes "|" so each message stays on one line.
        QString text = host.transcript() + QStringLiteral("-- messages\n");
        // The loop takes each message by value, so replace changes the copy and not the stored
        // messages.
        for (QString message : messages)
            text += message.replace(QLatin1String("\r\n"), QLatin1String("|")) + u'\n';
        return text;
    }

    // This needs host.roster to be set; cases() checks that before calling it. The ids come in the
    // order selectNodes returns the nodes, and no match gives "".
    QString selectIds(const QString &xpath) const
    {
        QStringList values;
        for (const Xml::Node &node : host.roster->selectNodes(xpath))
            values << node.attribute(QStringLiteral("Id"));
        return values.join(u',');
    }
};

// Case names are sorted by file name. Files starting with '_' are left out and remain available to
// "-- include:". chopped(4) drops ".sql".
QStringList caseNames()
{
    QStringList names;
    const QDir dir(TestSupport::dataPath(QStringLiteral("engine")));
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        if (!file.startsWith(u'_'))
            names << file.chopped(4);
    }
    return names;
}

} // namespace

class TestGeneration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cases_data();
    void cases();
    void sameDatabaseSameDocument();
    void callsTheHostInOrder();
    void failures_data();
    void failures();
    void randomUnitsBreakNoRule();
};

void TestGeneration::cases_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : caseNames())
        QTest::newRow(qPrintable(name)) << name;
    // Without this check, an empty or misplaced data directory would give zero rows, and the test
    // would pass without running anything.
    QVERIFY(!caseNames().isEmpty());
}

void TestGeneration::cases()
{
    QFETCH(QString, name);
    const Case c = readCase(name);
    Run run;
    QVERIFY2(run.start(c),
             qPrintable(run.database.errorString() + run.database.db().errorString()));
    QVERIFY2(run.ok, qPrintable(run.error));
    QVERIFY(run.host.roster);

    for (const auto &[xpath, expected] : c.expects)
        QVERIFY2(run.selectIds(xpath) == expected,
                 qPrintable(QStringLiteral("%1 gave \"%2\", expected \"%3\"")
                                .arg(xpath, run.selectIds(xpath), expected)));
    for (const auto &[position, expected] : c.cells) {
        // A key of "3.5" means column 3, row 5. host.cell takes the row first, so this calls
        // cell(5, 3).
        QString actual =
            run.host.cell(position.section(u'.', 1).toInt(), position.section(u'.', 0, 0).toInt());
        actual.replace(QLatin1String("\r\n"), QLatin1String("|"));
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("cell %1 is \"%2\", expected \"%3\"")
                                                    .arg(position, actual, expected)));
    }

    for (const QString &expected : c.persons) {
        const bool found =
            std::any_of(run.host.persons.cbegin(), run.host.persons.cend(),
                        [&](const QString &row) { return row.startsWith(expected); });
        QVERIFY2(found, qPrintable(QStringLiteral("no person row \"%1\" in\n%2")
                                       .arg(expected, run.host.persons.join(u'\n'))));
    }

    const QString goldenPath = TestSupport::dataPath(QStringLiteral("engine/%1.golden").arg(name));
    const QString actual = run.transcript();
    // In update mode the transcript is written and the test returns before any comparison, so it
    // passes whatever the output is.
    if (qEnvironmentVariableIsSet("KADRELO_UPDATE_GOLDEN")) {
        QFile file(goldenPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.toUtf8());
        return;
    }
    const QStringList expectedLines = readText(goldenPath).split(u'\n');
    const QStringList actualLines = actual.split(u'\n');
    // The loop runs to the longer of the two line lists. A missing line reads as "(end)", so a
    // transcript that is shorter or longer fails at the first line the other lacks. The line
    // number in the report starts at 1.
    for (qsizetype i = 0; i < std::max(expectedLines.size(), actualLines.size()); ++i) {
        const QString expectedLine = expectedLines.value(i, QStringLiteral("(end)"));
        const QString actualLine = actualLines.value(i, QStringLiteral("(end)"));
        QVERIFY2(expectedLine == actualLine,
                 qPrintable(QStringLiteral("%1 line %2: \"%3\", golden \"%4\"")
                                .arg(name)
                                .arg(i + 1)
                                .arg(actualLine, expectedLine)));
    }
}

void TestGeneration::sameDatabaseSameDocument()
{
    // Each case runs in two separate databases built from the same script. Equal transcripts show
    // that generation depends only on the data.
    for (const QString &name : {QStringLiteral("priorytet0"), QStringLiteral("rules6")}) {
        const Case c = readCase(name);
        Run first;
        Run second;
        QVERIFY(first.start(c));
        QVERIFY(second.start(c));
        QVERIFY(first.ok && second.ok);
        QCOMPARE(second.transcript(), first.transcript());
    }
}

void TestGeneration::callsTheHostInOrder()
{
    const Case c = readCase(QStringLiteral("wholegroup"));
    Run run;
    QVERIFY(run.start(c));
    QVERIFY(run.ok);
    // The host calls come in this order: a "begin", "ready 0", "end" group, then the roster being
    // opened and filled, then a final "ready 1".
    QCOMPARE(run.host.calls, (QStringList{"begin", "ready 0", "end", "currdate", "title",
                                          "opened 1", "roster", "exclusions", "ready 1"}));
    QCOMPARE(run.host.currDate, QDate(2023, 2, 1));
    QCOMPARE(run.host.progressCalls, 28);
    QCOMPARE(run.host.lastProgress, QStringLiteral("28/28 Proszę czekać... ( 100% )"));
    const Xml::Node root = run.host.roster->documentElement();
    QCOMPARE(root.attribute(QStringLiteral("Name")), QStringLiteral("Grafik na luty 2023"));
    QCOMPARE(root.attribute(QStringLiteral("Date")), QStringLiteral("2023-02-01"));
    // The only message is the gap report; its text before "Możliwe" is checked, including the gap
    // count of 28.
    QCOMPARE(run.messages.size(), 1);
    QVERIFY(run.messages[0].startsWith(
        QStringLiteral("Istnieją luki w służbach! Ilość luk: 28.\r\nMożliwe")));
    QVERIFY(run.host.roster->documentElement().lastChild().name() == QLatin1String("Exclusions"));
}

void TestGeneration::failures_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("hostTouched");
    QTest::addColumn<QString>("message"); // empty: any description
    QTest::addColumn<QDate>("month");
    const QDate february(2023, 2, 1);
    QTest::newRow("start time that does not convert")
        << "INSERT INTO sluzby (nazwa, od, okres, ilosc_std, rest) VALUES ('W', 'rano', 8, 1, 0);"
        << false << "" << february;
    QTest::newRow("bad rule in the rule set")
        << "INSERT INTO sluzby (nazwa, od, okres, ilosc_std, rest) VALUES ('W', '08:00', 8, 1, 0);"
           "INSERT INTO wizardlist_items (id_parent, Kind, arg1, arg2, Dates) VALUES ('1', 9, "
           "'1;A', '', '1;2;1-2');"
        << false << "" << february;
    // One duty, one group and one person. Each is the first row of its table, which matches the
    // fixed duty 1 and group 1 in failures().
    const QString unit =
        "INSERT INTO sluzby (nazwa, od, okres, ilosc_std, rest) VALUES ('Warta', '08:00', 8, 1, 0);"
        "INSERT INTO grupy (nazwa) VALUES ('A');"
        "INSERT INTO ludzie (id_grupa, nazwisko, imie, random) VALUES ('1', 'N', 'I', 1);";
    QTest::newRow("last duty date that does not convert")
        << unit + "INSERT INTO ludzie_last (id_osoba, miesiac, ilosc, data) VALUES ('1', "
                  "'2023-01', 1, 'wczoraj');"
        << true << "Nieprawidłowa data ostatniej służby: \"wczoraj\"." << february;
    // The first row stored of each person's previous month in the run is
    // read; a person the run leaves out is not looked at.
    QTest::newRow("first unreadable last duty, of a person in the run")
        << unit + "INSERT INTO grupy (nazwa) VALUES ('B');"
                  "INSERT INTO ludzie (id_grupa, nazwisko, imie, random) VALUES ('2', 'M', 'I', 1);"
                  "INSERT INTO ludzie_last (id_osoba, miesiac, ilosc, data) VALUES "
                  "('2', '2023-01', 1, ' jutro '), ('1', '2023-01', 1, 'wczoraj'),"
                  "('1', '2023-01', 1, '2023-01-31');"
        << true << "Nieprawidłowa data ostatniej służby: \"wczoraj\"." << february;
    QTest::newRow("absence dates that do not convert, the first stored named")
        << unit + "INSERT INTO zwolnienia (od, \"do\", rodzaj, id_item, opis) VALUES "
                  "('2023-02-01', '2023-02-31', 0, '1', ''), ('jutro', '2023-02-02', 0, '1', '');"
        << true << "Nieprawidłowe daty zwolnienia nr 1." << february;
    // An empty text, NULL and a non-number for the head count must each give the same message.
    for (const auto &[name, count] :
         {std::pair{"head count left empty", "''"}, std::pair{"head count missing", "NULL"},
          std::pair{"head count that is no whole number", "'dwie'"}}) {
        QTest::newRow(name) << unit + QStringLiteral("INSERT INTO sluzby_ilosc (id_sluzba, data, "
                                                     "ilosc) VALUES ('1', '2023-02-14', %1);")
                                          .arg(QLatin1String(count))
                            << true
                            << "Nieprawidłowa ilość osób służby \"Warta\" na dzień 2023-02-14."
                            << february;
    }
    // Its last duty would end in the year 10000, which yyyy-mm-dd cannot hold.
    QTest::newRow("month whose last duty ends after 9999")
        << QString(unit).replace(QStringLiteral("'08:00', 8,"), QStringLiteral("'08:00', 24,"))
        << false
        << "Grafik na grudzień 9999 nie może zostać utworzony: służba \"Warta\" ostatniego dnia "
           "miesiąca kończy się (wraz z odpoczynkiem) po 31.12.9999, a program nie zapisuje "
           "późniejszych dat."
        << QDate(9999, 12, 1);
}

void TestGeneration::failures()
{
    QFETCH(QString, sql);
    QFETCH(bool, hostTouched);
    QFETCH(QString, message);
    QFETCH(QDate, month);
    // The case is built here, not read from a file. The request always names duty 1, group 1 and
    // rule set 1, and takes its month from the row.
    Case c;
    c.sql = sql;
    c.request.month = month;
    c.request.dutyIds = {1};
    c.request.groupIds = {1};
    c.request.ruleSetId = 1;
    Run run;
    QVERIFY(run.start(c));
    QVERIFY(!run.ok);
    QVERIFY(!run.error.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(run.error, message);
    // The error is also the one message shown, so it is reported exactly once.
    QCOMPARE(run.messages, QStringList{run.error});
    QVERIFY(!run.host.roster);
    // A failure that involved the host ends with "restore" after "begin" and "ready 0". Any other
    // failure must not call the host at all.
    QCOMPARE(run.host.calls,
             hostTouched ? (QStringList{"begin", "ready 0", "restore"}) : QStringList());
}

void TestGeneration::randomUnitsBreakNoRule()
{
    // Small units with everything a planner may enter, months of 28 to 31
    // days: no roster may put anybody where an absence, a rest, the previous
    // month's last duty or a rule forbids it.
    TestSupport::TestDatabase database;
    QVERIFY(database.isValid());
    // A scratch database: no need to wait for the disk at every unit.
    QVERIFY(database.db().execute(QStringLiteral("PRAGMA synchronous=OFF")));
    constexpr quint32 Units = 300;
    QStringList broken;
    QSet<quint32> brokenUnits;
    for (quint32 seed = 1; seed <= Units; ++seed) {
        RandomUnit::Shape shape;
        // The shape varies with the seed: 6 to 28 people, 1 to 4 groups and 1 to 5 duties. For
        // example, seed 7 gives 13 people, 4 groups and 3 duties.
        shape.people = 6 + int(seed % 23);
        shape.groups = 1 + int(seed % 4);
        shape.duties = 1 + int(seed % 5);
        shape.awkward = true;
        Algorytmy::GenerationRequest request;
        QString error;
        // Each seed refills the same database before generating, so a unit's data comes only from
        // its seed.
        QVERIFY2(RandomUnit::fill(database.db(), shape, seed, &request, &error), qPrintable(error));
        std::unique_ptr<clsOptions> options = clsOptions::load(database.db());
        QVERIFY(options);
        RecordingHost host;
        QStringList found;
        // A failed generation counts as a break and reports its error. Rosters that are produced
        // are checked against the unit's data by violations.
        if (Algorytmy::GenerateSchedule(database.db(), *options, host, request, &error))
            found = RandomUnit::violations(database.db(), request, *host.roster);
        else
            found << error;
        for (const QString &text : std::as_const(found))
            broken << QStringLiteral("unit %1, %2").arg(seed).arg(text);
        if (!found.isEmpty())
            brokenUnits.insert(seed);
    }
    // The messages shown during the 300 runs are cleared so they do not carry over to later tests.
    Messages::clearShown();
    // The report gives how many distinct units broke a rule out of all units, followed by at most
    // the first 20 findings.
    QVERIFY2(broken.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 rosters break a rule; first places:\n")
                            .arg(brokenUnits.size())
                            .arg(Units) +
                        broken.mid(0, 20).join(u'\n')));
}

QTEST_GUILESS_MAIN(TestGeneration)
#include "tst_generation.moc"
