// A roster file opened as the main window opens it, then saved and opened
// again: what opens must save, and open again the same in everything the
// planner sees (month, title, duties, cells, the list of people, the gaps).
// Saving the reopened roster writes the same bytes.
//
// An input that begins as a roster file does ("DorvKadrelo") is the file;
// any other is the roster's text in windows-1250, which the target stores
// in a file as the program does, so that a change to it reaches the parse
// and not only zlib's check of its stream.
#include "mainwindow/RosterFile.h"
#include "platform/xml/XmlDocument.h"
#include "tests/fuzz/Fuzz.h"

#include <QDir>
#include <QFile>

#include <zlib.h>

namespace {

const QString CellShow = QStringLiteral("[stopien] [nazwisko] [imie] ([grupa])");

QList<RosterFile::PersonCount> counts(const RosterFile::OpenedRoster &roster)
{
    QList<RosterFile::PersonCount> people;
    for (const PeopleModel::Row &row : roster.people)
        people.append({row.id, row.texts[PeopleModel::CountColumn], row.tag});
    return people;
}

bool samePeople(const RosterFile::OpenedRoster &a, const RosterFile::OpenedRoster &b)
{
    if (a.people.size() != b.people.size())
        return false;
    for (size_t i = 0; i < a.people.size(); ++i) {
        const PeopleModel::Row &x = a.people[i];
        const PeopleModel::Row &y = b.people[i];
        if (x.id != y.id || x.tag != y.tag)
            return false;
        for (int c = 0; c < PeopleModel::ColumnCount; ++c) {
            if (x.texts[c] != y.texts[c])
                return false;
        }
    }
    return true;
}

// The file for the input, as described at the top.
QByteArray fileOf(const QByteArray &input)
{
    if (input.startsWith("DorvKadrelo"))
        return input;
    uLongf size = compressBound(uLong(input.size()));
    QByteArray body(qsizetype(size), Qt::Uninitialized);
    FUZZ_CHECK(compress(reinterpret_cast<Bytef *>(body.data()), &size,
                        reinterpret_cast<const Bytef *>(input.constData()),
                        uLong(input.size())) == Z_OK);
    return QByteArrayLiteral("DorvKadrelo") + '\0' + QByteArray::number(input.size()) + char(0xB3) +
           body.first(qsizetype(size));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Db::Database &db = Fuzz::database();
    const QDir dir(Fuzz::folder());
    const QString opened = dir.filePath(QStringLiteral("grafik.swx"));
    const QString saved = dir.filePath(QStringLiteral("zapisany.swx"));
    const QString again = dir.filePath(QStringLiteral("ponownie.swx"));
    {
        const QByteArray content =
            fileOf(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        QFile file(opened);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(content) == content.size());
    }
    std::optional<RosterFile::OpenedRoster> first = RosterFile::OpenRoster(opened, db, CellShow);
    if (!first)
        return 0;

    QString error;
    FUZZ_CHECK(RosterFile::SaveRoster(*first->document, counts(*first), saved, &error));
    std::optional<RosterFile::OpenedRoster> second = RosterFile::OpenRoster(saved, db, CellShow);
    FUZZ_CHECK(second);
    FUZZ_CHECK(second->month == first->month);
    FUZZ_CHECK(second->title == first->title);
    FUZZ_CHECK(second->duties == first->duties);
    FUZZ_CHECK(second->cells == first->cells);
    FUZZ_CHECK(samePeople(*second, *first));
    FUZZ_CHECK(second->gaps == first->gaps);
    FUZZ_CHECK(second->document->xml() == first->document->xml());

    FUZZ_CHECK(RosterFile::SaveRoster(*second->document, counts(*second), again, &error));
    FUZZ_CHECK(readAll(again) == readAll(saved));
    return 0;
}
