#pragma once

#include "engine/GenerationHost.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace Db {
class Database;
}
class clsOptions;

namespace Algorytmy {

// One chosen duty as the run keeps it.
struct DutyRecord
{
    qint64 id = 0;
    QString name;             // nazwa
    QTime start;              // od
    QString startText;        // od as stored (ServiceItem/@Text)
    double hours = 0;         // okres
    QString hoursText;        // okres as stored
    bool menOnly = false;     // kobiety false: served by men only
    qint64 standardCount = 0; // ilosc_std
    double restHours = 0;     // rest
    bool wholeGroup = false;  // calagrupa
};

// The chosen duties in the run's order (the order of ids; ids without a row
// in sluzby and repeated ids left out). The build dialog lays the grid out
// from the same list, so headers, cells and Position agree. No value, and
// *error (the planner's message), when sluzby cannot be read or a start time
// does not convert.
std::optional<QList<DutyRecord>> ChosenDuties(Db::Database &db, const QList<qint64> &dutyIds,
                                              QString *error = nullptr);

// Whether a run of the month can write every time it reaches: the last
// day's duties end, with their rest, within what yyyy-mm-dd holds. Else
// false, and *error says so in Polish.
bool MonthFits(const QDate &month, const QList<DutyRecord> &duties, QString *error = nullptr);

// The places of one grid cell are joined by this text.
inline const QString CellSeparator = QStringLiteral("\r\n\r\n");

// The option CellShow: a person's text in a grid cell is the pattern with
// "[nazwisko]", "[imie]", "[stopien]" and "[grupa]" replaced, in this order,
// by the person's values.
class CellPattern
{
public:
    explicit CellPattern(const QString &cellShow);

    QString text(QStringView nazwisko, QStringView imie, const QString &stopien,
                 const QString &grupa) const;

private:
    QString m_show;
};

// Draws up the roster of request.month and hands it to the host.
//
// Reads the database and the options (CellShow, Priorytet); writes nothing to
// the database. Returns true when the roster was handed over (gaps are no
// failure). On failure the description has already been shown with the
// critical icon, *error holds it, nothing was handed over, and
// host.restoreAfterFailure() was called if beginGeneration() had been.
bool GenerateSchedule(Db::Database &db, clsOptions &options, GenerationHost &host,
                      const GenerationRequest &request, QString *error = nullptr);

} // namespace Algorytmy
