#include "mainwindow/RosterFile.h"

#include "controls/ShownText.h"
#include "core/DateTimeText.h"
#include "core/XML.h"
#include "core/ui/FlexGrid.h"
#include "engine/Algorytmy.h"
#include "mainwindow/Compression.h"
#include "mainwindow/UnitPeople.h"
#include "masterdata/MasterDataCommon.h"
#include "platform/db/Database.h"
#include "platform/text/Cp1250.h"
#include "platform/text/FileWriter.h"
#include "platform/text/WholeNumber.h"
#include "platform/xml/XmlDocument.h"

#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace RosterFile {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString NotARoster =
    QStringLiteral("Plik jest uszkodzony albo nie jest grafikiem programu Dorvat Kadrelo.");

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A value read from a file, as far as a message needs to show it.
QString quoted(const QString &value)
{
    return ShownText::cut(value, 100);
}

// The last duty as ludzie_last keeps it: a date alone at midnight, else date and time.
std::optional<QString> storedDateTime(const QString &text)
{
    const std::optional<DateTimeText::Value> value = DateTimeText::parse(text);
    if (!value)
        return std::nullopt;
    return DateTimeText::format(*value);
}

// "3.12" -> column 3, row 12, read from the attribute's bytes in place:
// every place of the roster has one.
std::optional<QPair<int, int>> parsePosition(QByteArrayView text)
{
    const qsizetype dot = text.indexOf('.');
    if (dot < 0)
        return std::nullopt;
    const std::optional<qint64> col = WholeNumber::parseUtf8(text.first(dot));
    const std::optional<qint64> row = WholeNumber::parseUtf8(text.sliced(dot + 1));
    if (!col || !row || !std::in_range<int>(*col) || !std::in_range<int>(*row))
        return std::nullopt;
    return QPair<int, int>(int(*col), int(*row));
}

// What "/Baza/<child>/<grandchild>" selects below the root element.
QList<Xml::Node> grandchildren(const Xml::Node &root, const char *child, const char *grandchild)
{
    QList<Xml::Node> list;
    for (Xml::Node c = root.firstChild(); c; c = c.nextSibling()) {
        if (!c.isElement(child))
            continue;
        for (Xml::Node g = c.firstChild(); g; g = g.nextSibling()) {
            if (g.isElement(grandchild))
                list.append(g);
        }
    }
    return list;
}

// A roster file read and checked, with what the checks found on the way.
struct CheckedRoster
{
    struct Duty
    {
        Xml::Node node;
        int column = 0;
        int row = 0;
    };
    std::unique_ptr<Xml::Document> document;
    QDate month;
    QList<Xml::Node> services; // /Baza/Services/ServiceItem
    std::vector<Duty> duties;  // every Sluzba, in document order
};

// The file's text as the parser reads it, in UTF-8; the windows-1250 bytes
// go as soon as it is made.
std::optional<QByteArray> readText(const QString &path, QString *readError)
{
    const std::optional<QByteArray> bytes = Compression::InflateFile(path, readError);
    return bytes ? std::optional<QByteArray>(Cp1250::decodeToUtf8(*bytes)) : std::nullopt;
}

std::optional<CheckedRoster> readChecked(const QString &path, QString *error)
{
    QString readError;
    std::optional<QByteArray> text = readText(path, &readError);
    CheckedRoster roster;
    roster.document = std::make_unique<Xml::Document>();
    if (!text || !roster.document->loadOwnUtf8(std::move(*text))) {
        setError(error, readError.isEmpty() ? NotARoster : readError);
        return std::nullopt;
    }

    // What the main window reads must be there and make sense, or nothing is shown.
    const Xml::Node root = roster.document->documentElement();
    roster.month = ParseRosterDate(root.attribute(QStringLiteral("Date")));
    if (!root.isElement("Baza") || !roster.month.isValid()) {
        setError(error, NotARoster);
        return std::nullopt;
    }
    roster.services = grandchildren(root, "Services", "ServiceItem");
    for (const Xml::Node &service : std::as_const(roster.services)) {
        if (!WholeNumber::parseUtf8(service.attributeUtf8("Id"))) {
            setError(error, NotARoster);
            return std::nullopt;
        }
    }
    const int days = roster.month.daysInMonth();
    const QList<Xml::Node> duties = root.selectNodes(QStringLiteral("//Sluzba"));
    roster.duties.reserve(size_t(duties.size()));
    for (const Xml::Node &duty : duties) {
        const std::optional<QPair<int, int>> position =
            parsePosition(duty.attributeUtf8("Position"));
        // A duty belongs to a day: one elsewhere (in Counter, which saving
        // writes anew) would show in the grid and be gone from the file saved.
        if (!duty.parent().isElement("Dzien") || duty.parent().parent() != root || !position ||
            position->first < 1 || position->first > roster.services.size() ||
            position->second < 1 || position->second > days) {
            setError(error, NotARoster);
            return std::nullopt;
        }
        roster.duties.push_back({duty, position->first, position->second});
    }
    return roster;
}

} // namespace

QString DefaultFileName(const QString &currFile, const QDate &month)
{
    if (!currFile.isEmpty())
        return currFile;
    return QStringLiteral("Grafik [") + month.toString(QStringLiteral("yyyy-MM")) + u']';
}

void RebuildCounter(Xml::Document &document, const QList<PersonCount> &people)
{
    Xml::Node root = document.documentElement();
    // Every earlier Counter goes, so the document never holds two.
    for (const Xml::Node &old : root.childElements(QStringLiteral("Counter"))) {
        const Xml::Node after = old.nextSibling();
        // The line break that followed it goes with it.
        if (after && after.type() == Xml::Node::Type::Text && after.text().trimmed().isEmpty())
            root.removeChild(after);
        root.removeChild(old);
    }
    Xml::Node counter = XML::AddElement(root, QStringLiteral("Counter"));
    for (const PersonCount &person : people) {
        Xml::Node item = XML::AddElement(counter, QStringLiteral("Item"));
        XML::SetAttribute(item, QStringLiteral("Id"), QString::number(person.id));
        XML::SetAttribute(item, QStringLiteral("Count"), person.count);
        XML::SetAttribute(item, QStringLiteral("Date"), person.date);
    }
}

bool SaveRoster(Xml::Document &document, const QList<PersonCount> &people, const QString &path,
                QString *error)
{
    if (document.documentElement().isNull()) {
        setError(error, QStringLiteral("Brak grafiku do zapisania."));
        return false;
    }
    RebuildCounter(document, people);
    return Compression::SaveFile(path, document.documentElement().xml(), error);
}

QByteArray CsvContent(const FlexGrid &grid)
{
    QString text;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList fields;
        for (int c = 0; c < grid.cols(); ++c) {
            QString cell = grid.text(r, c);
            cell.replace(CrLf, QStringLiteral("\n"));
            // A quote inside a field is doubled, or the reader would end the field there.
            cell.replace(u'"', QStringLiteral("\"\""));
            fields.append(u'"' + cell + u'"');
        }
        text += fields.join(u';') + CrLf;
    }
    return Cp1250::encode(text, Cp1250::Unmappable::Question);
}

bool ExportCsv(const FlexGrid &grid, const QString &path, QString *error)
{
    return FileWriter::write(path, CsvContent(grid), error);
}

bool SaveCounts(Db::Database &db, const QDate &month, const QList<PersonCount> &people,
                QString *error)
{
    const QString miesiac = month.toString(QStringLiteral("yyyy-MM"));
    // Check every row first: a bad one must not cost the month its earlier figures.
    QList<QVariantList> rows;
    for (const PersonCount &person : people) {
        const std::optional<qint64> count = WholeNumber::parse(person.count);
        if (!count) {
            setError(
                error,
                QStringLiteral("Nieprawidłowa ilość służb: \"%1\".").arg(quoted(person.count)));
            return false;
        }
        const std::optional<QString> date = storedDateTime(person.date);
        if (!date) {
            setError(error, QStringLiteral("Nieprawidłowa data ostatniej służby: \"%1\".")
                                .arg(quoted(person.date)));
            return false;
        }
        rows.append(QVariantList{QString::number(person.id), miesiac, *count, *date});
    }

    // Most stores repeat the month's figures: only the rows that differ are written.
    const Db::RowReplacer replacer = MasterData::monthCountsReplacer(db);
    Db::Transaction transaction(db);
    std::optional<QList<Db::RowReplacer::StoredRow>> stored;
    if (transaction.isActive())
        stored = replacer.read(QStringLiteral("miesiac=?"), {miesiac});
    bool done = stored && replacer.replace(*stored, rows);
    if (done)
        done = transaction.commit();
    if (!done)
        setError(error, db.errorString());
    return done;
}

QDate ParseRosterDate(const QString &text)
{
    return DateTimeText::dateOf(text);
}

std::unique_ptr<Xml::Document> ReadRoster(const QString &path, QString *error)
{
    std::optional<CheckedRoster> roster = readChecked(path, error);
    return roster ? std::move(roster->document) : nullptr;
}

std::optional<OpenedRoster> OpenRoster(const QString &path, Db::Database &db,
                                       const QString &cellShow, QString *error)
{
    std::optional<CheckedRoster> checked = readChecked(path, error);
    if (!checked)
        return std::nullopt;
    // A unit that cannot be read is not an empty one: nothing is shown.
    const std::optional<UnitPeople> unit = UnitPeople::read(db, error);
    if (!unit)
        return std::nullopt;
    OpenedRoster roster;
    roster.document = std::move(checked->document);
    roster.month = checked->month;
    const Xml::Node root = roster.document->documentElement();
    roster.title = root.attributeStart(QStringLiteral("Name"), ShownText::Limit);
    roster.duties.reserve(checked->services.size());
    for (const Xml::Node &service : std::as_const(checked->services))
        roster.duties.append(service.attribute(QStringLiteral("Id")) + QChar(u'\0') +
                             service.attribute(QStringLiteral("Text")));
    const auto personOf = [&](const Xml::Node &element) {
        const std::optional<qint64> id = WholeNumber::parseUtf8(element.attributeUtf8("Id"));
        return id ? unit->person(*id) : nullptr;
    };

    // Cell texts come from today's names and template, not from the file's Nazwisko.
    const qsizetype columns = roster.duties.size();
    roster.cells.resize(qsizetype(roster.month.daysInMonth()) * columns);
    const Algorytmy::CellPattern pattern(cellShow);
    for (const CheckedRoster::Duty &duty : checked->duties) {
        QString &cell = roster.cells[(duty.row - 1) * columns + duty.column - 1];
        for (Xml::Node osoba = duty.node.firstChild(); osoba; osoba = osoba.nextSibling()) {
            if (!osoba.isElement("Osoba"))
                continue;
            const UnitPeople::Person *person = personOf(osoba);
            const QString *group = person ? unit->groupOf(*person) : nullptr;
            if (!group) {
                roster.gaps = true;
                continue;
            }
            cell += pattern.text(person->nazwisko, person->imie, person->stopien, *group);
            if (osoba.nextSiblingElement())
                cell += Algorytmy::CellSeparator;
        }
    }

    // One row per person, as the list's keys are unique: a repeated Item is left
    // out, so a file cannot fill the list (and the month's counts) with copies.
    const QList<Xml::Node> items = grandchildren(root, "Counter", "Item");
    QSet<qint64> listed;
    roster.people.reserve(size_t(items.size()));
    for (const Xml::Node &item : items) {
        const UnitPeople::Person *person = personOf(item);
        if (!person || listed.contains(person->id))
            continue;
        listed.insert(person->id);
        const QString *group = unit->groupOf(*person);
        roster.people.push_back(
            {person->id,
             {person->name(), group ? *group : QString(), item.attribute(QStringLiteral("Count"))},
             item.attribute(QStringLiteral("Date"))});
    }
    return roster;
}

} // namespace RosterFile
