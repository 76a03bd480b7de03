// Times GenerateSchedule end to end on units of a real unit's size, and on
// the largest with two years of stored counts. Run by hand on a Release build:
//   build/tests/bench [people|history]
// With a number, only that size is run, once (for a profiler); with
// "history", the unit with the long history. The first run of a process is
// shown apart: it pays for the memory a planner's only run takes fresh from
// the system.
//   build/tests/bench --rosters DIR
// writes what each unit's run hands over (roster, cells, person list) to
// DIR/roster-<people>.txt (roster-<people>-<months>.txt for the long
// history), to compare two builds byte for byte.
#include "core/Messages.h"
#include "core/Options.h"
#include "core/XML.h"
#include "engine/Algorytmy.h"
#include "platform/db/Database.h"
#include "platform/xml/XmlDocument.h"
#include "tests/engine/RandomUnit.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>

#include <sys/resource.h>

namespace {

// Receives every callback GenerateSchedule makes. Most do nothing, so the time measured is the
// engine's own work. The object is also its own person list. With recording on, it turns cells and
// rows into text lines for the roster files.
class NullHost : public Algorytmy::GenerationHost, public XML::PersonCountSink
{
public:
    void setScheduleReady(bool) override {}
    void beginGeneration() override {}
    void progress(int, int, const QString &) override {}
    // When recording, each cell becomes one line "cell row column text", in the order the engine
    // sends them. Two builds' files compare equal only if that order is the same.
    void setCellText(int row, int column, const QString &text) override
    {
        if (recording)
            dump << QStringLiteral("cell %1 %2 %3").arg(row).arg(column).arg(text);
    }
    void endGeneration() override {}
    void restoreAfterFailure() override {}
    void setCurrDate(const QDate &) override {}
    // The title is kept so that toolbarTitle returns whatever was last set.
    void setToolbarTitle(const QString &title) override { m_title = title; }
    QString toolbarTitle() const override { return m_title; }
    // Returns this same object, so the engine's addRow calls land in the same dump as the cells.
    XML::PersonCountSink &personList() override { return *this; }
    // Takes ownership of the generated roster. main reads it after each run to count places and to
    // write the roster file.
    void setRosterDocument(std::unique_ptr<Xml::Document> document) override
    {
        roster = std::move(document);
    }
    void showExclusions() override {}
    void clear() override {}
    // arg(name, group) fills %2 and %3 in one call, so a name that itself contains %3 is not
    // substituted a second time.
    void addRow(qint64 id, const QString &name, const QString &group, qint64 count,
                const QString &date) override
    {
        if (recording)
            dump << QStringLiteral("row %1 %2 %3 %4 %5")
                        .arg(id)
                        .arg(name, group)
                        .arg(count)
                        .arg(date);
    }
    void sortRows() override {}
    void makeOpened(bool) override {}

    std::unique_ptr<Xml::Document> roster;
    // Set only when --rosters names a folder. Otherwise nothing is formatted during the timed run.
    bool recording = false;
    QStringList dump;

private:
    QString m_title;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KADRELO_SCHEMA"))
        qputenv("KADRELO_SCHEMA", KADRELO_SCHEMA_FILE);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    // Index 0 is the program itself, so only an index above 0 means the flag was given.
    const qsizetype rostersAt = arguments.indexOf(QStringLiteral("--rosters"));
    // If --rosters is the last argument, value() returns an empty string, which the check below
    // rejects.
    const QString rosters = rostersAt > 0 ? arguments.value(rostersAt + 1) : QString();
    if (rostersAt > 0 && (rosters.isEmpty() || !QDir().mkpath(rosters))) {
        out << "--rosters needs a folder\n";
        return 1;
    }
    out << "people  groups  duties  months  places    gaps      ms  us/place  first ms  us/place  "
           "faults\n";
    // A slot left at zero, because its size was skipped or had no places, suppresses the ratio
    // line at the end.
    double perPlace[2][2] = {}; // best, first of the smallest and the largest unit
    // With --rosters anywhere on the line, argv[1] is not read as a size, so every shape runs
    // once.
    const QString choice = argc > 1 && rostersAt < 0 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool historyOnly = choice == QLatin1String("history");
    // toInt gives 0 for "history" or any other non-number, so only stays 0 and no size filter
    // applies; "bench 1000" gives only 1000.
    const int only = choice.toInt();
    // Three runs normally, so that a best time and a separate first time can be printed. A single
    // run when profiling, restricting or writing rosters.
    const int runs = only > 0 || historyOnly || !rosters.isEmpty() ? 1 : 3;
    QList<RandomUnit::Shape> shapes(std::begin(RandomUnit::BenchShapes),
                                    std::end(RandomUnit::BenchShapes));
    // The long-history shape is appended last, so its row prints after all the plain sizes.
    shapes << RandomUnit::LongHistoryShape;
    for (const RandomUnit::Shape &shape : std::as_const(shapes)) {
        // A shape counts as the long history exactly when it has earlier months of stored counts.
        const bool history = shape.earlierMonths > 0;
        // A numeric choice skips the history shape even when its people count matches. "history"
        // skips every other shape.
        if ((only > 0 && (shape.people != only || history)) || (historyOnly && !history))
            continue;
        // Each shape gets a fresh database, so no shape sees data left by another.
        TestSupport::TestDatabase database;
        Algorytmy::GenerationRequest request;
        QString error;
        if (!database.isValid() ||
            !RandomUnit::fill(database.db(), shape, 12345, &request, &error)) {
            out << "cannot build the database: " << database.errorString() << error << "\n";
            return 1;
        }
        // Options are loaded once per shape and shared by all of its runs.
        std::unique_ptr<clsOptions> options = clsOptions::load(database.db());

        // Pages the first run takes fresh from the system.
        long faults = 0;
        QList<qint64> times;
        qint64 places = 0;
        qint64 gaps = 0;
        for (int run = 0; run < runs; ++run) {
            // A new host per run, so roster and dump hold only that run's output.
            NullHost host;
            host.recording = !rosters.isEmpty();
            rusage before{};
            // Page faults are read around every run but kept only for run 0. That is the run that
            // takes its memory fresh from the system.
            getrusage(RUSAGE_SELF, &before);
            QElapsedTimer timer;
            timer.start();
            if (!Algorytmy::GenerateSchedule(database.db(), *options, host, request, &error)) {
                out << "generation failed: " << error << "\n";
                return 1;
            }
            // Stored in microseconds; the ms column divides by 1000 again.
            times << timer.nsecsElapsed() / 1000;
            if (run == 0) {
                rusage after{};
                getrusage(RUSAGE_SELF, &after);
                // Minor and major faults added together, as the difference from before the run.
                faults = after.ru_minflt + after.ru_majflt - before.ru_minflt - before.ru_majflt;
            }
            // Places are the Osoba elements under every /Baza/Dzien/Sluzba of the returned roster.
            places = 0;
            for (const Xml::Node &duty :
                 host.roster->selectNodes(QStringLiteral("/Baza/Dzien/Sluzba")))
                places += duty.childElements(QStringLiteral("Osoba")).size();
            // The gap count is the number after "luk: " in the last shown message, up to the first
            // '.'. With no message or no such text it is 0.
            const QStringList shown = Messages::shown();
            gaps = 0;
            if (!shown.isEmpty()) {
                const QString text = shown.last();
                const qsizetype at = text.indexOf(QLatin1String("luk: "));
                gaps = at < 0 ? 0 : text.mid(at + 5).section(u'.', 0, 0).toLongLong();
            }
            // Cleared, so the next run's last message is its own.
            Messages::clearShown();
            if (host.recording) {
                // The history file name carries earlierMonths + 2, the same value the months
                // column prints.
                QFile file(history
                               ? QStringLiteral("%1/roster-%2-%3.txt")
                                     .arg(rosters)
                                     .arg(shape.people)
                                     .arg(shape.earlierMonths + 2)
                               : QStringLiteral("%1/roster-%2.txt").arg(rosters).arg(shape.people));
                if (!file.open(QIODevice::WriteOnly)) {
                    out << "cannot write " << file.fileName() << "\n";
                    return 1;
                }
                // Roster bytes, the cell and row lines, then the shown messages, written one after
                // another into the one file.
                file.write(host.roster->toBytes());
                file.write(host.dump.join(u'\n').toUtf8());
                file.write(shown.join(u'\n').toUtf8());
            }
        }
        // The best is the smallest of the runs. With one run, best and first are the same figure.
        const qint64 best = *std::min_element(times.begin(), times.end());
        // Places plus gaps is the divisor of both us/place columns. When it is 0, those columns
        // print 0.
        const qint64 all = places + gaps;
        const double first = double(times.first());
        out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11\n")
                   .arg(shape.people, 6)
                   .arg(shape.groups, 6)
                   .arg(shape.duties, 6)
                   .arg(shape.earlierMonths + 2, 6)
                   .arg(all, 6)
                   .arg(gaps, 6)
                   .arg(double(best) / 1000, 6, 'f', 1)
                   .arg(all > 0 ? double(best) / double(all) : 0.0, 8, 'f', 2)
                   .arg(first / 1000, 8, 'f', 1)
                   .arg(all > 0 ? first / double(all) : 0.0, 8, 'f', 2)
                   .arg(faults, 6);
        out.flush();
        // Only the 1000 and 20000 shapes without history feed the ratio. Index 0 is for 1000,
        // index 1 for 20000.
        if (all > 0 && !history && (shape.people == 1000 || shape.people == 20000)) {
            perPlace[shape.people == 1000 ? 0 : 1][0] = double(best) / double(all);
            perPlace[shape.people == 1000 ? 0 : 1][1] = first / double(all);
        }
    }
    // Printed only when both sizes ran. For example, 3.0 us/place at 20000 against 1.5 at 1000
    // prints 2.00.
    if (perPlace[0][0] > 0 && perPlace[1][0] > 0)
        out << QStringLiteral("us/place 20000 / 1000: best %1, first %2\n")
                   .arg(perPlace[1][0] / perPlace[0][0], 0, 'f', 2)
                   .arg(perPlace[1][1] / perPlace[0][1], 0, 'f', 2);
    return 0;
}
