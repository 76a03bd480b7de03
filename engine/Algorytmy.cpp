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
#include "platform/xml/Fragment.h"
#include "platform/xml/XmlDocument.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Algorytmy {

namespace {

const QString GapText = QStringLiteral("{luka}");

struct PersonInfo
{
    qint64 id = 0;
    qint64 groupId = 0;
    int slot = -1;    // the group's place among the chosen that grupy holds
    QString fullName; // nazwisko imie
    qsizetype nazwiskoLength = 0;
    QString stopien;
    QString przywilej;
    bool man = false;
    // The previous month's row: none, one without a date, or one with freeFrom.
    enum class LastDuty : quint8 { None, Undated, Dated } lastDuty = LastDuty::None;
    xmlGroups::Instant freeFrom = 0;
    qint64 carried = 0;
    std::vector<xmlGroups::NewAbsence> absences;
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

std::optional<double> numberOf(const Db::Recordset &row, const char *field)
{
    const QVariant value = row.value(QLatin1String(field));
    if (value.isNull())
        return 0.0;
    bool ok = false;
    const double result = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return result;
}

// Times of day as stored ("hh:nn", "hh:nn:ss", also behind a date).
QTime parseTime(const QString &text)
{
    QString trimmed = text.trimmed();
    if (const qsizetype space = trimmed.lastIndexOf(u' '); space >= 0)
        trimmed = trimmed.mid(space + 1);
    for (const char *format : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime time = QTime::fromString(trimmed, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

QString monthTitle(const QDate &firstDay)
{
    const QString name =
        QLocale(QLocale::Polish).standaloneMonthName(firstDay.month(), QLocale::LongFormat);
    return QStringLiteral("Grafik na ") + name.toLower() + u' ' + QString::number(firstDay.year());
}

// Indexes of persons by id: a table where the ids are small, as rowids are,
// else a hash.
class PersonIndex
{
public:
    void reserve(qint64 smallest, qint64 largest, size_t count)
    {
        m_table.clear();
        m_hash.clear();
        m_dense = smallest >= 0 && largest < qint64(count) * 4 + 65536;
        if (m_dense)
            m_table.assign(size_t(largest) + 1, -1);
        else
            m_hash.reserve(qsizetype(count));
    }
    void insert(qint64 id, int index)
    {
        if (m_dense)
            m_table[size_t(id)] = index;
        else
            m_hash.insert(id, index);
    }
    // -1 for an id nobody has.
    int value(qint64 id) const
    {
        if (m_dense)
            return id >= 0 && id < qint64(m_table.size()) ? m_table[size_t(id)] : -1;
        return m_hash.value(id, -1);
    }

private:
    bool m_dense = false;
    std::vector<int> m_table;
    QHash<qint64, int> m_hash;
};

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
    std::vector<GroupRows> groups;                // chosen groups with persons, stored order
    std::vector<PersonInfo> persons;              // stored order
    PersonIndex personIndex;                      // id -> index into persons
    QHash<QPair<qint64, int>, qint64> headCounts; // (duty, day) -> ilosc
};

// A value's place in the database's ORDER BY: NULL first, then numbers by
// value, then texts, then blobs, both by their bytes.
struct RandomKey
{
    enum Storage { Null, Number, Text, Blob } storage = Null;
    bool whole = true;
    qint64 integer = 0;
    long double real = 0;
    QByteArray bytes;

    static RandomKey of(const Db::RowValues &row, int column)
    {
        if (!row.holdsInteger(column))
            return of(row.value(column));
        RandomKey key;
        key.storage = Number;
        key.integer = row.integer(column);
        return key;
    }
    static RandomKey of(const QVariant &value)
    {
        RandomKey key;
        switch (value.typeId()) {
        case QMetaType::LongLong:
            key.storage = Number;
            key.integer = value.toLongLong();
            break;
        case QMetaType::Double:
            key.storage = Number;
            key.whole = false;
            key.real = value.toDouble();
            break;
        case QMetaType::QString:
            key.storage = Text;
            key.bytes = value.toString().toUtf8();
            break;
        case QMetaType::QByteArray:
            key.storage = Blob;
            key.bytes = value.toByteArray();
            break;
        default:
            break;
        }
        return key;
    }
    bool operator<(const RandomKey &other) const
    {
        if (storage != other.storage)
            return storage < other.storage;
        if (storage == Number) {
            if (whole && other.whole)
                return integer < other.integer;
            return (whole ? (long double)integer : real) <
                   (other.whole ? (long double)other.integer : other.real);
        }
        return bytes < other.bytes;
    }
};

// Ranks and privileges repeat over thousands of persons: each text stored
// as text is made once and shared.
class SharedTexts
{
public:
    QString text(const Db::RowValues &row, int column)
    {
        if (row.holdsInteger(column)) // a flag, as przywilej is stored
            return WholeNumber::text(row.integer(column));
        const std::optional<QByteArrayView> bytes = row.textBytes(column);
        if (!bytes)
            return row.text(column);
        for (const auto &[stored, text] : m_texts) {
            if (stored == *bytes)
                return text;
        }
        QString text = QString::fromUtf8(*bytes);
        if (m_texts.size() < Room)
            m_texts.emplace_back(bytes->toByteArray(), text);
        return text;
    }

private:
    static constexpr size_t Room = 16; // beyond it texts are made each time
    std::vector<std::pair<QByteArray, QString>> m_texts;
};

// A text column read without a QString where it is short and ASCII, as
// stored dates are; the same text as Cursor::text otherwise.
class ColumnText
{
public:
    ColumnText(const Db::RowValues &row, int column)
    {
        if (const std::optional<QByteArrayView> bytes = row.textBytes(column);
            bytes && bytes->size() <= qsizetype(std::size(m_short))) {
            qsizetype i = 0;
            for (; i < bytes->size() && uchar(bytes->at(i)) < 0x80; ++i)
                m_short[i] = QChar(uchar(bytes->at(i)));
            if (i == bytes->size()) {
                m_view = QStringView(m_short, i);
                return;
            }
        }
        m_text = row.text(column);
        m_view = m_text;
    }
    ColumnText(const ColumnText &) = delete;
    ColumnText &operator=(const ColumnText &) = delete;
    QStringView view() const { return m_view; }

private:
    QChar m_short[40];
    QString m_text;
    QStringView m_view;
};

// The stored times of the previous month's last duties: its duties end at a
// few moments, so each text is read once.
class LastDutyTimes
{
public:
    struct Time
    {
        enum { Blank, Dated, Unreadable } kind = Blank;
        xmlGroups::Instant moment = 0; // Dated
        QString text;                  // Unreadable: the text, blanks around left out
    };
    // What the column holds, kept as long as this object.
    const Time &of(const Db::RowValues &row, int column)
    {
        const std::optional<QByteArrayView> bytes = row.textBytes(column);
        if (!bytes)
            return row.isNull(column) ? m_blank : m_others.emplace_back(read(row, column));
        const std::string_view key(bytes->data(), size_t(bytes->size()));
        auto it = m_known.find(key);
        if (it == m_known.end())
            it = m_known.emplace(key, read(row, column)).first;
        return it->second;
    }

private:
    static Time read(const Db::RowValues &row, int column)
    {
        const ColumnText stored(row, column);
        const QStringView text = stored.view().trimmed();
        Time time;
        if (text.isEmpty())
            return time;
        if (const std::optional<DateTimeText::Value> value = DateTimeText::parse(text)) {
            time.kind = Time::Dated;
            time.moment = DateTimeText::seconds(*value);
        } else {
            time.kind = Time::Unreadable;
            time.text = text.toString();
        }
        return time;
    }

    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>()(text);
        }
    };
    std::unordered_map<std::string, Time, Hash, std::equal_to<>> m_known; // nodes stay put
    const Time m_blank{};                                                 // of NULL
    std::deque<Time> m_others; // of values stored otherwise, but as text
};

// The previous month's first row of a person (the one of the lowest id).
struct LastRow
{
    qint64 id = std::numeric_limits<qint64>::max();
    const LastDutyTimes::Time *time = nullptr;
};

// A day of the roster in one piece, as AddDayNode, AddDutyNode and
// AddPersonNode would add it: what repeats from day to day (a duty's Id and
// Name) is written once, the rest around the escaped names as it stands.
class DayPiece
{
public:
    explicit DayPiece(const QList<DutyRecord> &duties)
    {
        for (qsizetype i = 0; i < duties.size(); ++i) {
            // The start tag up to the day: <Sluzba Id="…" Name="…" Position="i.
            Xml::Fragment head;
            head.open("Sluzba");
            head.attribute("Id", duties[i].id);
            head.attribute("Name", duties[i].name);
            m_dutyHeads.push_back(head.utf8().toByteArray() + " Position=\"" +
                                  QByteArray::number(i + 1) + '.');
        }
    }

    void beginDay(int day)
    {
        m_piece = std::make_unique<Xml::Fragment>();
        // Days are much alike: room for as much as the last one took.
        m_piece->reserve(m_lastSize + m_lastSize / 8);
        m_piece->open("Dzien");
        m_piece->attribute("Id", day);
        m_day = day;
    }
    // Duty i; its start tag is written with its first person, or as an
    // empty element at its end.
    void beginDuty(qsizetype i)
    {
        m_duty = i;
        m_dutyOpen = false;
    }
    void person(qint64 id, const QString &name)
    {
        if (!m_dutyOpen) {
            writeDutyHead("\">");
            m_dutyOpen = true;
        }
        m_piece->markup("<Osoba Id=\"");
        m_piece->markup(id);
        m_piece->markup("\"><Nazwisko>");
        m_piece->text(name);
        m_piece->markup("</Nazwisko>\r\n</Osoba>\r\n");
    }
    void endDuty()
    {
        if (m_dutyOpen)
            m_piece->markup("</Sluzba>\r\n");
        else
            writeDutyHead("\"/>\r\n");
    }
    // Appends the day to the roster's root.
    void endDay(Xml::Node root)
    {
        m_piece->close();
        m_piece->text(LineBreak);
        root.appendFragment(*m_piece);
        m_lastSize = m_piece->utf8().size();
        m_piece.reset();
    }

private:
    void writeDutyHead(const char *end)
    {
        m_piece->markup(m_dutyHeads[size_t(m_duty)]);
        m_piece->markup(m_day);
        m_piece->markup(end);
    }

    static inline const QString LineBreak = QStringLiteral("\r\n");
    std::vector<QByteArray> m_dutyHeads;
    std::unique_ptr<Xml::Fragment> m_piece;
    qsizetype m_lastSize = 0;
    int m_day = 0;
    qsizetype m_duty = 0;
    bool m_dutyOpen = false;
};

// Walks the rows of a query; a failing query ends the run.
template <typename Visit>
void forEachRow(Db::Database &db, const QString &sql, const QVariantList &params, Visit visit)
{
    Db::Cursor rows(db, sql, params);
    while (rows.next())
        visit(rows);
    if (rows.failed())
        throw Failure{db.errorString()};
}

// A whole number as stored; no value for NULL, an empty text, a fraction or
// a text that is no number.
std::optional<qint64> wholeNumberOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (const std::optional<qint64> whole = WholeNumber::parse(text))
        return whole;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::floor(number) != number)
        return std::nullopt;
    return qint64(number);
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

    // The chosen groups by id: their place among those that grupy holds, in
    // its order, or -1 for one it lacks.
    QHash<qint64, int> chosen;
    for (qint64 groupId : request.groupIds)
        chosen.insert(groupId, -1);
    std::vector<qint64> groupOrder;
    forEachRow(db, QStringLiteral("SELECT id, nazwa FROM grupy ORDER BY rowid"), {},
               [&](const Db::Cursor &row) {
                   const qint64 groupId = row.integer(0);
                   data.groupNames.insert(groupId, row.text(1));
                   const auto it = chosen.find(groupId);
                   if (it != chosen.end() && *it < 0) {
                       *it = int(groupOrder.size());
                       groupOrder.push_back(groupId);
                   }
               });

    // The persons in the order of random, equal numbers in stored order. The
    // rows are sorted here, not by the query: sorting whole rows costs the
    // database more than the run spends on everything else of a person.
    std::vector<PersonInfo> &rows = data.persons;
    std::vector<RandomKey> keys;
    // Room for every row at once: growing would touch twice the memory, all
    // of it fresh from the system in a planner's one run. Ids are rowids, so
    // the largest bounds the count (room beyond the rows is never touched).
    forEachRow(db, QStringLiteral("SELECT max(rowid) FROM ludzie"), {}, [&](const Db::Cursor &row) {
        const size_t bound = size_t(std::clamp<qint64>(row.integer(0), 0, 1 << 18));
        rows.reserve(bound);
        keys.reserve(bound);
    });
    SharedTexts ranks;
    SharedTexts privileges;
    const bool persons = db.visitRows(
        QStringLiteral("id, id_grupa, nazwisko, imie, stopien, mezczyzna, przywilej, random"),
        QStringLiteral("ludzie"), {}, [&](const Db::RowValues &row) {
            const std::optional<qint64> group = row.wholeNumber(1);
            if (!group)
                return;
            const auto slot = chosen.constFind(*group);
            if (slot == chosen.constEnd())
                return;
            PersonInfo &info = rows.emplace_back();
            info.id = row.integer(0);
            info.groupId = *group;
            info.slot = *slot;
            info.fullName = row.joinedText(2, 3, u' ', &info.nazwiskoLength);
            info.stopien = ranks.text(row, 4);
            info.man = row.flag(5);
            info.przywilej = privileges.text(row, 6);
            keys.push_back(RandomKey::of(row, 7));
        });
    if (!persons)
        throw Failure{db.errorString()};
    std::vector<int> order(rows.size());
    const bool allWhole = std::all_of(keys.cbegin(), keys.cend(), [](const RandomKey &key) {
        return key.storage == RandomKey::Number && key.whole;
    });
    // Equal numbers in stored order: by id, which is the row's place.
    if (allWhole) {
        // Whole numbers alone, as random mostly holds: sorted as plain numbers.
        struct Entry
        {
            qint64 key, id;
            int index;
            bool operator<(const Entry &other) const
            {
                return key != other.key ? key < other.key : id < other.id;
            }
        };
        std::vector<Entry> entries(rows.size());
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = {keys[i].integer, rows[i].id, int(i)};
        std::sort(entries.begin(), entries.end());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = entries[i].index;
    } else {
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const RandomKey &ka = keys[size_t(a)];
            const RandomKey &kb = keys[size_t(b)];
            return ka < kb || (!(kb < ka) && rows[size_t(a)].id < rows[size_t(b)].id);
        });
    }
    std::vector<RandomKey>().swap(keys);
    qint64 smallestId = 0;
    qint64 largestId = 0;
    for (const PersonInfo &info : rows) {
        smallestId = std::min(smallestId, info.id);
        largestId = std::max(largestId, info.id);
    }
    data.personIndex.reserve(smallestId, largestId, rows.size());
    for (qint64 groupId : groupOrder)
        data.groups.push_back({groupId, data.groupNames.value(groupId), {}});
    for (int i : order) {
        const PersonInfo &info = rows[size_t(i)];
        data.personIndex.insert(info.id, i);
        if (info.slot >= 0)
            data.groups[size_t(info.slot)].persons.push_back(i);
    }
    // A group without persons takes no part.
    data.groups.erase(
        std::remove_if(data.groups.begin(), data.groups.end(),
                       [](const MonthData::GroupRows &group) { return group.persons.empty(); }),
        data.groups.end());

    // One walk over the months before the generated one: their counts make the
    // carried total (the month's own stored counts, and later ones, must not
    // count twice when a month is generated again), the previous month's row
    // the free-from time. Only its first row counts, also for somebody
    // outside the run: its date must still be readable.
    auto personAt = [&data](qint64 id) -> PersonInfo * {
        const int index = data.personIndex.value(id);
        return index < 0 ? nullptr : &data.persons[size_t(index)];
    };
    const QByteArray previousMonthBytes = previousMonth.toUtf8();
    LastDutyTimes lastDuties;
    std::vector<LastRow> lastRows(data.persons.size()); // by index into persons
    QHash<qint64, LastRow> othersLast;                  // of persons outside the run
    const bool read = db.visitRows(
        QStringLiteral("id, id_osoba, ilosc, miesiac, data"),
        QStringLiteral("ludzie_last WHERE miesiac<?"), {month}, [&](const Db::RowValues &row) {
            const std::optional<qint64> personId = row.wholeNumber(1);
            if (!personId)
                return;
            const int index = data.personIndex.value(*personId);
            if (index >= 0)
                data.persons[size_t(index)].carried += row.integer(2);
            // miesiac is a text column: only a text can equal the month.
            const std::optional<QByteArrayView> rowMonth = row.textBytes(3);
            if (!rowMonth || *rowMonth != previousMonthBytes)
                return;
            LastRow &last = index >= 0 ? lastRows[size_t(index)] : othersLast[*personId];
            const qint64 id = row.integer(0);
            if (id < last.id)
                last = {id, &lastDuties.of(row, 4)};
        });
    if (!read)
        throw Failure{db.errorString()};
    // A first row whose date cannot be read ends the run, as the first such
    // row of the table would.
    const LastRow *unreadable = nullptr;
    auto check = [&unreadable](const LastRow &last) {
        if (last.time && last.time->kind == LastDutyTimes::Time::Unreadable &&
            (!unreadable || last.id < unreadable->id))
            unreadable = &last;
    };
    std::for_each(lastRows.cbegin(), lastRows.cend(), check);
    std::for_each(othersLast.cbegin(), othersLast.cend(), check);
    if (unreadable)
        throw Failure{QStringLiteral("Nieprawidłowa data ostatniej służby: \"%1\".")
                          .arg(unreadable->time->text)};
    for (size_t i = 0; i < lastRows.size(); ++i) {
        const LastDutyTimes::Time *time = lastRows[i].time;
        if (!time)
            continue;
        PersonInfo &person = data.persons[i];
        person.lastDuty = time->kind == LastDutyTimes::Time::Dated ? PersonInfo::LastDuty::Dated
                                                                   : PersonInfo::LastDuty::Undated;
        person.freeFrom = time->moment;
    }

    // Every absence that overlaps the days the month's duties take, also one
    // spanning them whole; dates in the older form are compared here. Each
    // person's stay in the order of their ids, as they were stored; of those
    // whose dates cannot be read, the one of the lowest id is named.
    qint64 unreadableId = std::numeric_limits<qint64>::max();
    QString unreadableText;
    const bool absences =
        db.visitRows(QStringLiteral("id, od, \"do\", id_item"),
                     QStringLiteral("zwolnienia WHERE rodzaj=0 "
                                    "AND ((substr(od,1,10)<=? AND substr(\"do\",1,10)>=?) "
                                    "OR substr(od,5,1)<>'-' OR substr(\"do\",5,1)<>'-')"),
                     {DateTimeText::dateText(lastDayReached), DateTimeText::dateText(firstDay)},
                     [&](const Db::RowValues &row) {
                         const std::optional<qint64> personId = row.wholeNumber(3);
                         PersonInfo *person = personId ? personAt(*personId) : nullptr;
                         if (!person)
                             return;
                         const qint64 id = row.integer(0);
                         const QDate from = DateTimeText::dateOf(ColumnText(row, 1).view());
                         const QDate to = DateTimeText::dateOf(ColumnText(row, 2).view());
                         if (!from.isValid() || !to.isValid()) {
                             if (id < unreadableId) {
                                 unreadableId = id;
                                 unreadableText = row.text(0);
                             }
                         } else if (from <= lastDayReached && to >= firstDay) {
                             person->absences.push_back({id, from, to, 0});
                         }
                     });
    if (!absences)
        throw Failure{db.errorString()};
    if (unreadableId != std::numeric_limits<qint64>::max())
        throw Failure{QStringLiteral("Nieprawidłowe daty zwolnienia nr %1.").arg(unreadableText)};
    for (PersonInfo &person : data.persons) {
        std::sort(person.absences.begin(), person.absences.end(),
                  [](const xmlGroups::NewAbsence &a, const xmlGroups::NewAbsence &b) {
                      return a.id < b.id;
                  });
    }

    // The head counts of the month's days: the first row of a duty-day counts.
    QHash<qint64, QString> dutyNames;
    for (const DutyRecord &duty : duties)
        dutyNames.insert(duty.id, duty.name);
    forEachRow(
        db,
        QStringLiteral(
            "SELECT id_sluzba, data, ilosc FROM sluzby_ilosc "
            "WHERE (YEAR(data)=? AND MONTH(data)=?) OR substr(data,5,1)<>'-' ORDER BY rowid"),
        {firstDay.year(), firstDay.month()}, [&](const Db::Cursor &row) {
            const std::optional<qint64> duty = row.wholeNumber(0);
            const QDate day = DateTimeText::dateOf(row.text(1));
            if (!duty || !dutyNames.contains(*duty) || !day.isValid() ||
                day.year() != firstDay.year() || day.month() != firstDay.month())
                return;
            const QPair<qint64, int> key(*duty, day.day());
            if (data.headCounts.contains(key))
                return;
            const std::optional<qint64> count = wholeNumberOf(row.value(2));
            if (!count)
                throw Failure{QStringLiteral("Nieprawidłowa ilość osób służby \"%1\" na dzień %2.")
                                  .arg(dutyNames.value(*duty), DateTimeText::dateText(day))};
            data.headCounts.insert(key, *count);
        });
    return data;
}

} // namespace

CellPattern::CellPattern(const QString &cellShow) : m_show(cellShow)
{
    static const QLatin1String fields[] = {QLatin1String("[nazwisko]"), QLatin1String("[imie]"),
                                           QLatin1String("[stopien]"), QLatin1String("[grupa]")};
    m_plain = true;
    qsizetype literal = 0;
    for (qsizetype at = 0; at < m_show.size();) {
        const QChar c = m_show.at(at);
        if (c == u']') {
            m_plain = false;
            return;
        }
        if (c != u'[') {
            ++at;
            continue;
        }
        int field = 0;
        while (field < 4 && !QStringView(m_show).mid(at).startsWith(fields[field]))
            ++field;
        if (field == 4) {
            m_plain = false;
            return;
        }
        m_pieces.push_back({literal, at - literal, -1});
        m_pieces.push_back({0, 0, field});
        at += fields[field].size();
        literal = at;
    }
    m_pieces.push_back({literal, m_show.size() - literal, -1});
}

qsizetype CellPattern::plainSize(QStringView nazwisko, QStringView imie, QStringView stopien,
                                 QStringView grupa) const
{
    const QStringView values[] = {nazwisko, imie, stopien, grupa};
    // Values are short: a plain walk costs less than a search for each bracket.
    const bool plain =
        m_plain && std::none_of(std::begin(values), std::end(values), [](QStringView value) {
            return std::any_of(value.begin(), value.end(),
                               [](QChar c) { return c == u'[' || c == u']'; });
        });
    if (!plain)
        return -1;
    qsizetype size = 0;
    for (const Piece &piece : m_pieces)
        size += piece.field < 0 ? piece.length : values[piece.field].size();
    return size;
}

QChar *CellPattern::writePlain(QChar *out, QStringView nazwisko, QStringView imie,
                               QStringView stopien, QStringView grupa) const
{
    const QStringView values[] = {nazwisko, imie, stopien, grupa};
    for (const Piece &piece : m_pieces) {
        const QStringView part = piece.field < 0 ? QStringView(m_show).mid(piece.from, piece.length)
                                                 : values[piece.field];
        out = std::copy(part.begin(), part.end(), out);
    }
    return out;
}

QString CellPattern::text(QStringView nazwisko, QStringView imie, const QString &stopien,
                          const QString &grupa) const
{
    const qsizetype size = plainSize(nazwisko, imie, stopien, grupa);
    if (size < 0)
        return CellText(m_show, nazwisko.toString(), imie.toString(), stopien, grupa);
    // Written in place: an append a piece costs more than the copying.
    QString result(size, Qt::Uninitialized);
    writePlain(result.data(), nazwisko, imie, stopien, grupa);
    return result;
}

QString CellText(const QString &cellShow, const QString &nazwisko, const QString &imie,
                 const QString &stopien, const QString &grupa)
{
    QString piece = cellShow;
    piece.replace(QLatin1String("[nazwisko]"), nazwisko);
    piece.replace(QLatin1String("[imie]"), imie);
    piece.replace(QLatin1String("[stopien]"), stopien);
    piece.replace(QLatin1String("[grupa]"), grupa);
    return piece;
}

std::optional<QList<DutyRecord>> ChosenDuties(Db::Database &db, const QList<qint64> &dutyIds,
                                              QString *error)
{
    QHash<qint64, DutyRecord> byId;
    auto rows = db.openQuery(QStringLiteral("SELECT * FROM sluzby ORDER BY rowid"));
    if (!rows) {
        if (error)
            *error = db.errorString();
        return std::nullopt;
    }
    const QSet<qint64> wanted(dutyIds.cbegin(), dutyIds.cend());
    // Duties mostly share a few starting times: each text is parsed once.
    QHash<QString, QTime> times;
    for (; !rows->eof(); rows->moveNext()) {
        DutyRecord duty;
        duty.id = rows->integer(QStringLiteral("id"));
        if (!wanted.contains(duty.id) || byId.contains(duty.id))
            continue;
        duty.name = fieldText(*rows, "nazwa");
        duty.startText = fieldText(*rows, "od");
        auto time = times.constFind(duty.startText);
        if (time == times.constEnd())
            time = times.insert(duty.startText, parseTime(duty.startText));
        duty.start = *time;
        const std::optional<double> hours = numberOf(*rows, "okres");
        const std::optional<double> rest = numberOf(*rows, "rest");
        if (!duty.start.isValid() || !hours || !rest) {
            if (error)
                *error = QStringLiteral("Nieprawidłowe dane służby \"%1\".").arg(duty.name);
            return std::nullopt;
        }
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
    std::unique_ptr<Xml::Document> rules = XML::BuildRuleSetDocument(db, request.ruleSetId, &text);
    if (!rules)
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
    QStringList dutyIds;
    for (const DutyRecord &duty : duties)
        dutyIds << QString::number(duty.id);
    Xml::Node rosterRoot = roster->documentElement();
    const Xml::Node services = rosterRoot.childElements(QStringLiteral("Services")).value(0);
    for (const DutyRecord &duty : duties) {
        Xml::Node item = XML::AddElement(services, QStringLiteral("ServiceItem"));
        XML::SetAttribute(item, QStringLiteral("Id"), QString::number(duty.id));
        XML::SetAttribute(item, QStringLiteral("Text"),
                          duty.name + QStringLiteral("\r\nod ") + duty.startText +
                              QStringLiteral(" przez ") + duty.hoursText + QStringLiteral(" h"));
    }

    host.beginGeneration();
    hostChanged = true;
    host.setScheduleReady(false);

    try {
        // Phase 2: the working document.
        const MonthData data = readMonth(db, request, firstDay, duties);
        xmlGroups groups;
        groups.setPriorytet(options.GetOption(QStringLiteral("Priorytet")));
        groups.reserve(qsizetype(data.groups.size()), qsizetype(data.persons.size()));
        const xmlGroups::Instant dayBefore = DateTimeText::seconds(firstDay.addDays(-1));
        const xmlGroups::Instant yearBefore =
            DateTimeText::seconds(QDate(firstDay.year() - 1, 1, 1));
        const QString man = QStringLiteral("0");
        const QString woman = QStringLiteral("1");
        qint64 totalPersons = 0;
        std::vector<xmlGroups::NewPerson> added;
        for (const MonthData::GroupRows &group : data.groups) {
            const Xml::Node groupNode = groups.AddGroup(group.id, group.name, 0);
            added.clear();
            qint64 carriedTotal = 0;
            for (int index : group.persons) {
                const PersonInfo &person = data.persons[size_t(index)];
                const xmlGroups::Instant freeFrom =
                    person.lastDuty == PersonInfo::LastDuty::Dated     ? person.freeFrom
                    : person.lastDuty == PersonInfo::LastDuty::Undated ? yearBefore
                                                                       : dayBefore;
                added.push_back({person.id, person.fullName, person.carried, freeFrom,
                                 person.man ? man : woman, person.przywilej, person.absences});
                carriedTotal += person.carried;
            }
            groups.AddPersons(groupNode, added);
            if (carriedTotal != 0)
                groups.setGroupCount(groupNode, carriedTotal);
            const qint64 loaded = qint64(added.size());
            groups.setGroupIlosc(groupNode, loaded);
            totalPersons += loaded;
        }

        // Phase 4: the month, day by day, duty by duty, place by place.
        const CellPattern cellShow(options.GetOption(QStringLiteral("CellShow")));
        // Each person's cell text, made once, where the pattern cannot take the
        // values in one pass.
        std::vector<QString> pieces(data.persons.size());
        auto pieceOf = [&](int index) -> const QString & {
            QString &piece = pieces[size_t(index)];
            if (piece.isNull()) {
                const PersonInfo &person = data.persons[size_t(index)];
                const QStringView name(person.fullName);
                piece = cellShow.text(name.left(person.nazwiskoLength),
                                      name.mid(person.nazwiskoLength + 1), person.stopien,
                                      data.groupNames.value(person.groupId));
            }
            return piece;
        };
        // A day goes into the roster in one piece, as AddDayNode, AddDutyNode
        // and AddPersonNode would add it. A name the piece cannot hold as such
        // (empty, or cut off at once by a NUL) sends every day node by node.
        const bool daysInOnePiece =
            std::none_of(data.persons.cbegin(), data.persons.cend(), [](const PersonInfo &person) {
                return person.fullName.isEmpty() || person.fullName.front() == QChar(0);
            });
        // A cell's places, joined by CellSeparator and written in one piece,
        // each person's text straight into it where the pattern allows.
        struct Place
        {
            int index = -1; // into persons; -1 for a gap
            QStringView values[4];
            qsizetype size = 0; // of the plain text; -1: pieceOf(index)
        };
        std::vector<Place> cell;
        auto placeOf = [&](int index) {
            Place place;
            place.index = index;
            const PersonInfo &person = data.persons[size_t(index)];
            const QStringView name(person.fullName);
            const auto group = data.groupNames.constFind(person.groupId);
            place.values[0] = name.left(person.nazwiskoLength);
            place.values[1] = name.mid(person.nazwiskoLength + 1);
            place.values[2] = person.stopien;
            place.values[3] = group == data.groupNames.constEnd() ? QStringView() : *group;
            place.size = cellShow.plainSize(place.values[0], place.values[1], place.values[2],
                                            place.values[3]);
            return place;
        };
        auto cellText = [&](const std::vector<Place> &places) {
            qsizetype size = 0;
            for (const Place &place : places) {
                size += CellSeparator.size();
                if (place.index < 0)
                    size += GapText.size();
                else
                    size += place.size >= 0 ? place.size : pieceOf(place.index).size();
            }
            size -= CellSeparator.size();
            if (size <= 0)
                return QString(); // as QStringList::join gives it
            QString whole(size, Qt::Uninitialized);
            QChar *out = whole.data();
            for (size_t i = 0; i < places.size(); ++i) {
                const Place &place = places[i];
                if (i > 0)
                    out = std::copy(CellSeparator.begin(), CellSeparator.end(), out);
                if (place.index < 0) {
                    out = std::copy(GapText.begin(), GapText.end(), out);
                } else if (place.size >= 0) {
                    out = cellShow.writePlain(out, place.values[0], place.values[1],
                                              place.values[2], place.values[3]);
                } else {
                    const QString &piece = pieceOf(place.index);
                    out = std::copy(piece.begin(), piece.end(), out);
                }
            }
            return whole;
        };
        qint64 gaps = 0;
        DayPiece dayPiece(duties);
        for (int day = 1; day <= dayCount; ++day) {
            Xml::Node dayNode;
            if (daysInOnePiece)
                dayPiece.beginDay(day);
            else
                dayNode = XML::AddDayNode(*roster, day);
            const QDate date = firstDay.addDays(day - 1);
            for (qsizetype i = 0; i < duties.size(); ++i) {
                const DutyRecord &duty = duties.at(i);
                const QString &dutyIdText = dutyIds.at(i);
                Xml::Node dutyNode;
                if (daysInOnePiece)
                    dayPiece.beginDuty(i);
                else
                    dutyNode =
                        XML::AddDutyNode(dayNode, duty.name, duty.id,
                                         QString::number(i + 1) + u'.' + QString::number(day));
                auto endDuty = [&] {
                    if (daysInOnePiece)
                        dayPiece.endDuty();
                };
                qint64 headCount = duty.standardCount;
                if (groups.ServiceReleased(*rules, day, dutyIdText))
                    headCount = 0;
                else if (const auto it = data.headCounts.constFind({duty.id, day});
                         it != data.headCounts.constEnd())
                    headCount = *it;
                if (headCount <= 0) {
                    endDuty();
                    continue;
                }

                const auto [start, end, endWithRest] = timesOn(date, duty);
                const xmlGroups::PersonCondition condition{start, duty.menOnly};

                groups.setLastGroup(-1);
                cell.clear();
                for (qint64 place = 1; place <= headCount; ++place) {
                    qint64 result = xmlGroups::GroupHadNobody;
                    for (qint64 attempts = 0;
                         result == xmlGroups::GroupHadNobody && attempts <= totalPersons;
                         ++attempts)
                        result = groups.FindPerson(*rules, day, dutyIdText, int(place), start,
                                                   endWithRest, end, duty.wholeGroup, condition);
                    if (result >= 0) {
                        const int index = data.personIndex.value(result);
                        cell.push_back(placeOf(index));
                        const QString &name = data.persons[size_t(index)].fullName;
                        if (daysInOnePiece)
                            dayPiece.person(result, name);
                        else
                            XML::AddPersonNode(dutyNode, name, result);
                    } else {
                        // The gap stands where the place stands; the others stay visible.
                        cell.push_back(Place());
                        ++gaps;
                    }
                }
                endDuty();
                host.setCellText(day, int(i + 1), cellText(cell));
            }
            if (daysInOnePiece)
                dayPiece.endDay(rosterRoot);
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
