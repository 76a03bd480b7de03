/*
 * Qt Test cases for the database layer: opening and refusing files, the shipped empty template,
 * recordset editing and seeking, how values round-trip through recordsets, bound statements and
 * cursors, the date and Polish-collation SQL functions, batch inserts and nested transactions.
 * Most cases build a fresh TestDatabase fixture and work through its Db::Database. They read
 * results back by a second path (another recordset, a Cursor or scalar()), so what one path wrote
 * is checked by another. Data-driven cases pair a _data method, which adds columns and rows, with
 * a test method that QFETCHes them by the same names.
 */
#include "platform/db/Cursor.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using TestSupport::TestDatabase;

namespace {

// The empty template database, found relative to the test binary's directory;
// templateQueriedByStockShell works on a copy of it, so the template itself stays unchanged for
// templateDatabase.
QString templatePath()
{
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/../bin/Databases/Empty/baza.mbd");
}

} // namespace

// Each private slot is a test case; a slot whose name ends in _data supplies the rows for the slot
// of the same name without it.
class TestDatabaseLayer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openRefused_data();
    void openRefused();
    void templateDatabase();
    void templateQueriedByStockShell();
    void recordsetEditing();
    void values_data();
    void values();
    void integersAsText();
    void dateFunctions_data();
    void dateFunctions();
    void namesSortAsPolish_data();
    void namesSortAsPolish();
    void queryRowsDeletedWhileWalked();
    void seekFollowsChanges();
    void preparedOnce();
    void transactions();
};

// content picks how the fixture's file is spoiled: "missing" deletes it, "damaged" scrambles its
// first 64 bytes, and any text other than "good" replaces the whole file. notADatabase asks for
// the exact refusal message; a missing file only needs some error text.
void TestDatabaseLayer::openRefused_data()
{
    QTest::addColumn<QString>("content"); // "good" = a real database file, altered below
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("notADatabase");

    // The right file opened with a wrong or empty key must be refused with the same message as a
    // file that is no database at all.
    QTest::newRow("wrong key") << "good"
                               << "kov584" << true;
    QTest::newRow("empty key") << "good"
                               << "" << true;
    QTest::newRow("text file") << "Imie;Nazwisko\r\nJan;Kowalski\r\n"
                               << TestDatabase::key() << true;
    QTest::newRow("damaged") << "damaged" << TestDatabase::key() << true;
    QTest::newRow("missing") << "missing" << TestDatabase::key() << false;
}

void TestDatabaseLayer::openRefused()
{
    QFETCH(QString, content);
    QFETCH(QString, key);
    QFETCH(bool, notADatabase);

    TestDatabase fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.errorString()));
    // The fixture's connection is closed first, so the file is deleted or rewritten only after the
    // fixture has let go of it.
    fixture.close();
    const QString path = fixture.path();
    if (content == QLatin1String("missing")) {
        QVERIFY(QFile::remove(path));
    } else if (content == QLatin1String("damaged")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Each of the first 64 bytes is XORed with 0x5a and written back in place, so the file
        // keeps its size but its start no longer matches; e.g. a byte 0x00 becomes 0x5a.
        for (int i = 0; i < 64; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        file.seek(0);
        file.write(bytes);
    } else if (content != QLatin1String("good")) {
        QFile file(path);
        // Truncate drops the old database bytes, leaving only the given text in the file.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
    }

    QString error;
    // Both results are checked: open must return no handle and must also say why.
    QVERIFY(!Db::Database::open(path, key, &error));
    QVERIFY(!error.isEmpty());
    if (notADatabase)
        QCOMPARE(error, QStringLiteral("Plik nie jest bazą danych programu albo jest uszkodzony"));
}

void TestDatabaseLayer::templateDatabase()
{
    const QString path = templatePath();
    // The path is the failure message, so a missing template shows where it was looked for.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QString error;
    auto db = Db::Database::open(path, TestDatabase::key(), &error);
    QVERIFY2(db, qPrintable(error));

    const QStringList tables = {"ludzie",           "grupy",        "sluzby",
                                "zwolnienia",       "stopnie",      "sluzby_ilosc",
                                "grupy_sluzby",     "sluzby_grupy", "wizardlist",
                                "wizardlist_items", "ludzie_last",  "opcje"};
    // Every table the program uses must open by name; the failing table's name becomes the failure
    // message.
    for (const QString &table : tables)
        QVERIFY2(db->openTable(table), qPrintable(table));

    // Seeded option rows and their stored values; "Pass" is present with an empty, not null,
    // value, which is why isNull is checked before the text.
    const QList<QPair<QString, QString>> seed = {{"CellShow", "[stopien] [nazwisko] [imie]"},
                                                 {"Priorytet", "0"},
                                                 {"CellWidth", "3"},
                                                 {"CellHeight", "1"},
                                                 {"Pass", ""}};
    auto rs = db->openTable("opcje");
    for (const auto &[name, value] : seed) {
        // Each option is looked up by the lower-cased form of its name in the "name" column.
        QVERIFY2(rs->seek("name", name.toLower()), qPrintable(name));
        QVERIFY(!rs->isNull("Value"));
        QCOMPARE(rs->text("Value"), value);
    }
    // A template holds no people yet.
    QCOMPARE(db->scalar("SELECT count(*) FROM ludzie").toInt(), 0);
}

// A planner's database answers SQLCipher's own shell: names compare and sort
// there without any collation of the program's.
void TestDatabaseLayer::templateQueriedByStockShell()
{
    // The sqlcipher command-line shell must be on PATH; when it is absent the case fails instead
    // of being skipped.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    QVERIFY2(!shell.isEmpty(), "the sqlcipher shell is missing (tools/kadrelo.sh installs it)");
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Kompania.mbd"));
    QVERIFY(QFile::copy(templatePath(), path));
    {
        QString error;
        auto db = Db::Database::open(path, TestDatabase::key(), &error);
        QVERIFY2(db, qPrintable(error));
        // At least one row goes into each table with a name column, so every query sent to the
        // shell below has data to compare and sort.
        for (const char *sql :
             {"INSERT INTO grupy (nazwa) VALUES ('Beta'), ('Alfa')",
              "INSERT INTO ludzie (id_grupa, nazwisko, imie) VALUES ('1', 'Nowak', 'Jan'), "
              "('2', 'Adamski', 'Piotr')",
              "INSERT INTO sluzby (nazwa) VALUES ('Patrol')",
              "INSERT INTO stopnie (nazwa) VALUES ('kpr.')",
              "INSERT INTO wizardlist (nazwa) VALUES ('Zasady')"})
            QVERIFY2(db->execute(QString::fromLatin1(sql)), qPrintable(db->errorString()));
        // No stored CREATE statement may mention the POLISH collation. SQLite refuses a statement
        // that uses a column whose declared collation is not registered on the connection, and the
        // stock shell registers none of the program's.
        QVERIFY(!db->scalar("SELECT group_concat(sql) FROM sqlite_master")
                     .toString()
                     .contains(QStringLiteral("POLISH"), Qt::CaseInsensitive));
    }

    QProcess process;
    // -bail stops at the first error and -batch keeps the shell non-interactive, reading
    // statements from standard input.
    process.start(shell, {QStringLiteral("-bail"), QStringLiteral("-batch"), path});
    QVERIFY(process.waitForStarted());
    process.write("PRAGMA key='" + QByteArray(TestDatabase::key().toLatin1()) +
                  "';\n"
                  "SELECT group_concat(nazwisko || ' ' || imie, ',') FROM "
                  "(SELECT nazwisko, imie FROM ludzie ORDER BY nazwisko, imie);\n"
                  "SELECT count(*) FROM ludzie WHERE nazwisko > 'M' AND imie = 'Jan';\n"
                  "SELECT nazwa FROM grupy ORDER BY nazwa LIMIT 1;\n"
                  "SELECT count(DISTINCT nazwa) FROM sluzby;\n"
                  "SELECT max(nazwa) FROM stopnie;\n"
                  "SELECT nazwa FROM wizardlist GROUP BY nazwa;\n");
    // Closing the write channel ends the shell's input, which lets it exit.
    process.closeWriteChannel();
    // Waits at most 30 seconds.
    QVERIFY(process.waitForFinished(30000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitCode() == 0 && errors.isEmpty(), qPrintable(errors));
    // Six output lines, one per SELECT in the order sent; SkipEmptyParts drops the empty piece
    // after the final newline.
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{"Adamski Piotr,Nowak Jan", "1", "Alfa", "1", "kpr.", "Zasady"}));
}

void TestDatabaseLayer::recordsetEditing()
{
    TestDatabase fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.errorString()));
    Db::Database &db = fixture.db();

    // The fixture's sluzby table starts empty, so the new recordset is already at eof.
    auto rs = db.openTable("sluzby");
    QVERIFY(rs && rs->eof());
    QList<qint64> ids;
    // Each row is added with addNew, setValue and update; after update the recordset stays on the
    // row just written, so its fields can be read back at once.
    for (const char *name : {"Dyżur", "Warta", "Patrol"}) {
        rs->addNew();
        // The id is known before the row is written, as the editors expect.
        const qint64 early = rs->integer("ID");
        QVERIFY(early > 0);
        rs->setValue("nazwa", QString::fromUtf8(name));
        rs->setValue("okres", "12"); // typed text; the column makes it a number
        QVERIFY2(rs->update(), qPrintable(rs->errorString()));
        // lastId after update equals the id that addNew handed out.
        QCOMPARE(rs->lastId(), early);
        QCOMPARE(rs->text("nazwa"), QString::fromUtf8(name));
        // Column affinity turned the text "12" into an integer, read back as LongLong.
        QCOMPARE(rs->value("okres").typeId(), QMetaType::LongLong);
        QVERIFY(!rs->flag("kobiety")); // the column's default
        ids << early;
    }
    QCOMPARE(rs->recordCount(), 3);

    // "PrimaryKey" as the seek field looks a row up by its id; ids.at(1) is the second row added.
    QVERIFY(rs->seek("PrimaryKey", ids.at(1)));
    rs->edit();
    rs->setValue("nazwa", "Warta nocna");
    QVERIFY(rs->update());
    // A seek for an absent id fails and leaves the recordset past its last row.
    QVERIFY(!rs->seek("PrimaryKey", 9999));
    QVERIFY(rs->eof());
    // Past the last row there is nothing to edit or delete, said in Polish alone.
    rs->edit();
    QCOMPARE(rs->errorString(), QStringLiteral("Brak bieżącego rekordu"));
    QVERIFY(!rs->remove());
    QCOMPARE(rs->errorString(), QStringLiteral("Brak bieżącego rekordu"));

    // update must fail when no edit or addNew came before it, even though a value was set.
    rs->setValue("nazwa", "x"); // no edit started
    QVERIFY(!rs->update());
    QVERIFY(rs->seek("PrimaryKey", ids.at(0)));
    rs->edit();
    // setValue accepts an unknown column, but update then fails.
    rs->setValue("no_such_column", 1);
    QVERIFY(!rs->update());

    // Deleting keeps the cursor: the next move reaches the following row.
    QVERIFY(rs->seek("PrimaryKey", ids.at(0)));
    QVERIFY(rs->remove());
    rs->moveNext();
    QCOMPARE(rs->integer("id"), ids.at(1));
    // Two rows remain: the renamed second one and the third.
    QCOMPARE(rs->recordCount(), 2);

    // Table and column names are matched whatever their letter case: SLUZBY, Nazwa and NAZWA all
    // resolve.
    auto again = db.openTable("SLUZBY");
    QVERIFY(again);
    QCOMPARE(again->recordCount(), 2);
    QCOMPARE(again->text("Nazwa"), QStringLiteral("Warta nocna"));
    again->moveNext();
    QCOMPARE(again->text("NAZWA"), QStringLiteral("Patrol"));
    again->moveNext();
    QVERIFY(again->eof());

    // A deleted id is not given again, whatever the letter case of the name.
    QVERIFY(again->seek("PrimaryKey", ids.at(2)));
    QVERIFY(again->remove());
    again->addNew();
    // The new row gets the removed highest id plus one; e.g. removing id 3 makes the next id 4.
    QCOMPARE(again->integer("id"), ids.at(2) + 1);

    // Opening an unknown table returns no recordset and leaves a message on the database.
    QVERIFY(!db.openTable("no_such_table"));
    QVERIFY(!db.errorString().isEmpty());
}

void TestDatabaseLayer::values_data()
{
    // Each row is one value to store in the text column arg1, whether it should read back as null,
    // and the text it should read back as.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("text");

    // Null and the empty string stay apart: only the first is null, although both read as empty
    // text.
    QTest::newRow("null") << QVariant() << true << QString();
    QTest::newRow("empty") << QVariant(QString("")) << false << QString();
    // Quotes and SQL inside a value are stored verbatim, which holds only because values are
    // bound, not spliced into the SQL text.
    QTest::newRow("apostrophe") << QVariant(QString("O'Brien'); DROP TABLE ludzie;--")) << false
                                << QString("O'Brien'); DROP TABLE ludzie;--");
    // Embedded NUL characters must survive, so the text is not cut at the first one.
    const QString withNul = QString("3;Alfa") + QChar(0) + QString("5;Beta") + QChar(0);
    QTest::newRow("NUL") << QVariant(withNul) << false << withNul;
    QTest::newRow("polish") << QVariant(QString::fromUtf8("Łódź żółć")) << false
                            << QString::fromUtf8("Łódź żółć");
    const QString emoji = QString::fromUtf8("kpr. \xF0\x9F\x98\x80");
    QTest::newRow("emoji") << QVariant(emoji) << false << emoji;
    // Half a pair is stored as "?", as QString::toUtf8() writes it.
    QTest::newRow("half a pair") << QVariant(QString("a") + QChar(0xD83D) + QString("b")) << false
                                 << QString("a?b");
    // A bool true is stored as 1 and reads back as the text "1".
    QTest::newRow("bool") << QVariant(true) << false << QString("1");
    // Texts come back as stored: QString::fromUtf8 would drop a leading U+FEFF.
    const QString marked = QStringLiteral("\uFEFF\uFEFFNowak");
    QTest::newRow("leading U+FEFF") << QVariant(marked) << false << marked;
    // Bytes that are no UTF-8 read as QString::fromUtf8 reads them, U+FEFF kept.
    const QByteArray broken =
        QByteArrayLiteral("\xEF\xBB\xBF\xC5\x82\xF0\x9F\x98\x80\xED\xA0\x80\xC5 \xF0\x9F");
    QTest::newRow("not UTF-8") << QVariant(broken) << false
                               << QStringLiteral("\uFEFF") + QString::fromUtf8(broken.sliced(3));
    // Dates are stored in ISO form; e.g. 7 May 2004 becomes 2004-05-07.
    QTest::newRow("date") << QVariant(QDate(2004, 5, 7)) << false << QString("2004-05-07");
    // 2 to the 40th, 1099511627776, needs more than 32 bits, so the 64-bit path is exercised.
    QTest::newRow("int64") << QVariant(qint64(1) << 40) << false << QString("1099511627776");
    QTest::newRow("real") << QVariant(2.5) << false << QString("2.5");
    // Texts that look like numbers or booleans keep their exact spelling, spaces and letter case
    // included.
    QTest::newRow("number as text") << QVariant(QString(" 7 ")) << false << QString(" 7 ");
    QTest::newRow("true as text") << QVariant(QString("True")) << false << QString("True");
}

void TestDatabaseLayer::values()
{
    QFETCH(QVariant, value);
    QFETCH(bool, null);
    QFETCH(QString, text);

    TestDatabase fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.errorString()));
    Db::Database &db = fixture.db();

    // Through a recordset and through a bound statement.
    auto rs = db.openTable("wizardlist_items");
    // The same value goes in twice, once through the recordset and once as a bound parameter, so
    // both write paths face the same read-back.
    rs->addNew();
    rs->setValue("arg1", value);
    QVERIFY(rs->update());
    QVERIFY(db.execute("INSERT INTO wizardlist_items (arg1) VALUES (?)", {value}));

    auto read = db.openTable("wizardlist_items");
    QCOMPARE(read->recordCount(), 2);
    // Both rows must read back the same null state and the same text.
    for (; !read->eof(); read->moveNext()) {
        QCOMPARE(read->isNull("arg1"), null);
        QCOMPARE(read->text("arg1"), text);
    }
    // A cursor reads every value as the recordset does.
    auto again = db.openTable("wizardlist_items");
    // The cursor and a fresh recordset walk the same two rows side by side in rowid order, so
    // their integer and flag conversions must agree.
    Db::Cursor cursor(db, "SELECT arg1 FROM wizardlist_items ORDER BY rowid");
    int rows = 0;
    for (; cursor.next(); again->moveNext()) {
        ++rows;
        QCOMPARE(cursor.isNull(0), null);
        QCOMPARE(cursor.text(0), text);
        QCOMPARE(cursor.integer(0), again->integer("arg1"));
        QCOMPARE(cursor.flag(0), again->flag("arg1"));
    }
    QCOMPARE(rows, 2);
    QVERIFY(!cursor.failed());
    // Skipped for null because NULL=NULL is not true in SQL, so a bound null matches no row.
    if (!null) {
        auto found = db.openQuery("SELECT id FROM wizardlist_items WHERE arg1=?", {value});
        QVERIFY(found);
        QCOMPARE(found->recordCount(), 2);
    }
    // Opening a table still works after the cursors above, so the connection is left usable.
    QVERIFY(db.openTable("ludzie"));

    // A query naming an unknown table fails: next returns false, failed reports it and the
    // database keeps the error text.
    Db::Cursor broken(db, "SELECT nothing FROM nowhere");
    QVERIFY(!broken.next());
    QVERIFY(broken.failed());
    QVERIFY(!db.errorString().isEmpty());
}

void TestDatabaseLayer::integersAsText()
{
    TestDatabase fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.errorString()));
    // Integer results must convert to their decimal text, including zero, a minus sign and a value
    // over 32 bits.
    Db::Cursor cursor(fixture.db(), "SELECT 0, 9, 10, -1, 1099511627776");
    QVERIFY(cursor.next());
    const qint64 values[] = {0, 9, 10, -1, qint64(1) << 40};
    for (int column = 0; column < 5; ++column)
        QCOMPARE(cursor.text(column), QString::number(values[column]));
}

void TestDatabaseLayer::dateFunctions_data()
{
    // stored is written to the data column. year, month and day are what YEAR, MONTH and DAY must
    // return; a null expected value means the function must give null.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("year");
    QTest::addColumn<QVariant>("month");
    QTest::addColumn<QVariant>("day");

    QTest::newRow("date") << QVariant("2024-05-07") << QVariant(2024) << QVariant(5) << QVariant(7);
    // A date-time gives the parts of its date; the time is ignored.
    QTest::newRow("date-time") << QVariant("2023-12-31 23:59:00") << QVariant(2023) << QVariant(12)
                               << QVariant(31);
    QTest::newRow("null") << QVariant() << QVariant() << QVariant() << QVariant();
    QTest::newRow("empty") << QVariant("") << QVariant() << QVariant() << QVariant();
    // Only the ISO form is read: a dd.mm.yyyy text, like an empty text or a null, gives null for
    // all three parts.
    QTest::newRow("locale form") << QVariant("07.05.2024") << QVariant() << QVariant()
                                 << QVariant();
    // 2023 is no leap year, so 29 February is not a date and gives null instead of rolling over
    // into March.
    QTest::newRow("no such day") << QVariant("2023-02-29") << QVariant() << QVariant()
                                 << QVariant();
}

void TestDatabaseLayer::dateFunctions()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, year);
    QFETCH(QVariant, month);
    QFETCH(QVariant, day);

    TestDatabase fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.errorString()));
    Db::Database &db = fixture.db();
    // The date is bound as a parameter, so each stored variant, null included, reaches the column
    // unchanged.
    QVERIFY(db.execute("INSERT INTO sluzby_ilosc (id_sluzba, data, ilosc) VALUES ('1', ?, 2)",
                       {stored}));
    // YEAR, MONTH and DAY are not SQLite built-ins, so this query works only if the database layer
    // registers them on the connection.
    auto rs = db.openQuery("SELECT YEAR(data) AS y, MONTH(data) AS m, DAY(data) AS d "
                           "FROM sluzby_ilosc");
    QVERIFY(rs && !rs->eof());
    // A null expectation requires a null result; otherwise both are compared as integers, so 5 and
    // "5" match.
    auto same = [](const QVariant &actual, const QVariant &expected) {
        return expected.isNull() ? actual.isNull() : actual.toInt() == expected.toInt();
    };
    QVERIFY(same(rs->value("y"), year));
    QVERIFY(same(rs->value("m"), month));
    QVERIFY(same(rs->value("d"), day));

    // The functions also work in WHERE with bound integers; e.g. month 5 and year 2024 must match
    // the one stored row.
    if (!month.isNull()) {
        const QVariant count =
            db.scalar("SELECT count(*) FROM sluzby_ilosc WHERE MONTH(data)=? AND YEAR(data)=?",
                      {month.toInt(), year.toInt()});
        QCOMPARE(count.toInt(), 1);
    }
}

// The program asks for Polish order in its queries; a database of an earlier
// build, whose name columns declare the collation themselves, works the same.
void TestDatabaseLayer::namesSortAsPolish_data()
{
    QTest::addColumn<bool>("earlierBuild");
    QTest::newRow("this build") << false;
    QTest::newRow("earlier build") << true;
}

void TestDatabaseLayer::namesSortAsPolish()
{
    QFETCH(bool, earlierBuild);
    // The database is created from the schema script in a temporary directory, not taken from the
    // fixture, so that the schema can be altered first.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("baza.mbd"));
    QFile schemaFile(TestSupport::schemaPath());
    QVERIFY(schemaFile.open(QIODevice::ReadOnly));
    QString schema = QString::fromUtf8(schemaFile.readAll());
    // For an earlier build, every nazwa, nazwisko and imie TEXT column gets COLLATE POLISH in its
    // declaration. The count of 6 checks that the pattern found all those columns, so a schema
    // change that moves them fails here.
    if (earlierBuild) {
        static const QRegularExpression names(QStringLiteral("\\b(nazwa|nazwisko|imie) TEXT\\b"));
        schema.replace(names, QStringLiteral("\\1 TEXT COLLATE POLISH"));
        QCOMPARE(schema.count(QStringLiteral(" TEXT COLLATE POLISH")), 6);
    }
    {
        QString error;
        auto created = Db::Database::create(path, TestDatabase::key(), &error);
        // The created handle is dropped at the end of this block, and the file is opened again
        // below, so the checks run on a reopened database.
        QVERIFY2(created && created->executeScript(schema), qPrintable(error));
    }
    QString error;
    auto db = Db::Database::open(path, TestDatabase::key(), &error);
    QVERIFY2(db, qPrintable(error));
    // Names in no sorted order, with Polish letters and one lower-case start, each inserted with a
    // bound value.
    const QStringList stored{"Żak", "de Wit", "Zieliński", "Łukasik", "Lis", "Ćwik", "Cebula"};
    for (const QString &name : stored)
        QVERIFY(db->execute("INSERT INTO ludzie (nazwisko) VALUES (?)", {name}));

    QStringList sorted;
    // The expected order puts each Polish letter right after its base letter (C then Ć, L then Ł,
    // Z then Ż), and sorts the lower-case name among the capitals as if case did not matter.
    for (auto rs = db->openQuery("SELECT nazwisko FROM ludzie ORDER BY nazwisko COLLATE POLISH");
         !rs->eof(); rs->moveNext())
        sorted << rs->text("nazwisko");
    QCOMPARE(sorted,
             (QStringList{"Cebula", "Ćwik", "de Wit", "Lis", "Łukasik", "Zieliński", "Żak"}));
    // Equality stays exact under either collation.
    QCOMPARE(db->scalar("SELECT count(*) FROM ludzie WHERE nazwisko=?", {"lis"}).toInt(), 0);
    QCOMPARE(db->scalar("SELECT count(*) FROM ludzie WHERE nazwisko=?", {"Lis"}).toInt(), 1);
}

void TestDatabaseLayer::queryRowsDeletedWhileWalked()
{
    TestDatabase fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.errorString()));
    Db::Database &db = fixture.db();
    // id_item alternates: i = 1 and 3 get "1", i = 2 and 4 get "0", so two rows match the query
    // below.
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(db.execute("INSERT INTO zwolnienia (od, \"do\", rodzaj, id_item) "
                           "VALUES ('2024-05-01', '2024-05-02', 0, ?)",
                           {QString::number(i % 2)}));
    }
    // Rows are removed while the query walks them, newest first; after each remove, moveNext must
    // still reach the next matching row, and eof must come only after both.
    auto rs = db.openQuery("SELECT id, od FROM zwolnienia WHERE id_item=? ORDER BY id DESC",
                           {QString("1")});
    QVERIFY(rs);
    int removed = 0;
    for (; !rs->eof(); rs->moveNext()) {
        QVERIFY2(rs->remove(), qPrintable(rs->errorString()));
        ++removed;
    }
    QCOMPARE(removed, 2);
    QCOMPARE(db.scalar("SELECT count(*) FROM zwolnienia").toInt(), 2);
    QCOMPARE(db.scalar("SELECT count(*) FROM zwolnienia WHERE id_item='1'").toInt(), 0);

    // An aggregate row stands for no stored row, so remove on it must be refused.
    auto joined = db.openQuery("SELECT count(*) AS n FROM zwolnienia");
    QVERIFY(joined);
    QVERIFY(!joined->remove());
}

// A seek on PrimaryKey finds the first row of an id as the recordset holds
// it now: after rows are added, deleted or given another id.
void TestDatabaseLayer::seekFollowsChanges()
{
    TestDatabase fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.errorString()));
    Db::Database &db = fixture.db();
    // The grupy table starts empty, so the three groups get ids 1, 2 and 3.
    for (const char *name : {"Alfa", "Beta", "Gamma"})
        QVERIFY(db.execute("INSERT INTO grupy (nazwa) VALUES (?)", {QString::fromUtf8(name)}));

    auto rs = db.openTable("grupy");
    QVERIFY(rs);
    // Seeks by id and returns that row's name, or "-" when no row has the id.
    auto nameOf = [&rs](const QVariant &id) {
        return rs->seek("PrimaryKey", id) ? rs->text("nazwa") : QStringLiteral("-");
    };
    QCOMPARE(nameOf(2), QStringLiteral("Beta"));
    QCOMPARE(nameOf(QStringLiteral(" 3")), QStringLiteral("Gamma")); // an id read from a text
    QCOMPARE(nameOf(4), QStringLiteral("-"));
    // A text that is no number matches no id.
    QCOMPARE(nameOf(QStringLiteral("x")), QStringLiteral("-"));

    // The new row gets id 4 and must be found by a seek at once, without reopening the recordset.
    rs->addNew();
    rs->setValue("nazwa", "Delta");
    QVERIFY(rs->update());
    QCOMPARE(nameOf(4), QStringLiteral("Delta"));
    QCOMPARE(rs->recordCount(), 4);

    QVERIFY(rs->seek("PrimaryKey", 2));
    // After id 2 is removed, that id is gone while id 1 is still found.
    QVERIFY(rs->remove());
    QCOMPARE(nameOf(2), QStringLiteral("-"));
    QCOMPARE(nameOf(1), QStringLiteral("Alfa"));
    QCOMPARE(rs->recordCount(), 3);

    QVERIFY(rs->seek("PrimaryKey", 3));
    rs->edit();
    // The id itself can be changed through edit and update; afterwards seeks find the row under 30
    // and no longer under 3.
    rs->setValue("id", 30);
    QVERIFY(rs->update());
    QCOMPARE(nameOf(3), QStringLiteral("-"));
    QCOMPARE(nameOf(30), QStringLiteral("Gamma"));

    // Two rows of one id: the first in the recordset's order, then the next.
    auto twice = db.openQuery("SELECT id, nazwa FROM grupy UNION ALL "
                              "SELECT id, nazwa || ' 2' FROM grupy ORDER BY 2");
    // Ordered by name, the rows run Alfa, Alfa 2, Delta, Delta 2, Gamma, Gamma 2, so each id
    // appears twice in a row and the first of each pair has no suffix.
    QVERIFY(twice);
    QVERIFY(twice->seek("PrimaryKey", 30));
    QCOMPARE(twice->text("nazwa"), QStringLiteral("Gamma"));
    twice->moveNext();
    QCOMPARE(twice->text("nazwa"), QStringLiteral("Gamma 2"));
    // A later seek for a smaller id still finds it, so a seek is not limited to the rows after the
    // current one.
    QVERIFY(twice->seek("PrimaryKey", 1));
    QCOMPARE(twice->text("nazwa"), QStringLiteral("Alfa"));
}

// Many rows added by few statements, in their order and with their types;
// one statement run for many lists of values; a lookup walked again for
// another key.
void TestDatabaseLayer::preparedOnce()
{
    TestDatabase fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.errorString()));
    Db::Database &db = fixture.db();
    // Reads three columns of each row as text/type name, joined by |. A null gives empty text and
    // an empty type name, hence the bare "/" at the end of the first row below.
    auto stored = [&db](const char *sql) {
        QStringList rows;
        Db::Cursor cursor(db, QString::fromLatin1(sql));
        while (cursor.next()) {
            QStringList fields;
            for (int c = 0; c < 3; ++c)
                fields << cursor.text(c) + u'/' + QString::fromLatin1(cursor.value(c).typeName());
            rows << fields.join(u'|');
        }
        return rows;
    };
    const QStringList columns{"id_osoba", "ilosc", "data", "miesiac"};
    // An empty list of rows succeeds and adds nothing.
    QVERIFY(db.insertRows("ludzie_last", columns, {}));
    QList<QVariantList> rows;
    // 600 rows: id_osoba is the text of 600 - i, ilosc is i, and data is null for every third row,
    // where i is divisible by 3.
    for (int i = 0; i < 600; ++i)
        rows.append({QString::number(600 - i), i,
                     i % 3 ? QVariant(QStringLiteral("2024-05-01")) : QVariant(),
                     QStringLiteral("2024-05")});
    // The ids go on from a row that is gone.
    QVERIFY(db.execute("INSERT INTO ludzie_last (miesiac) VALUES ('2024-04')"));
    QVERIFY(db.execute("DELETE FROM ludzie_last"));
    // added starts with one entry, and insertRows appends one id per row after it. The list
    // therefore ends with 601 entries, and added.at(i) is the id of row i - 1.
    QList<qint64> added{-1};
    QVERIFY2(db.insertRows("ludzie_last", columns, rows, &added), qPrintable(db.errorString()));
    // Each row's own id.
    QCOMPARE(added.size(), 601);
    // Row i - 1 holds id_osoba 600 - (i - 1) = 601 - i; e.g. added.at(1) is the first row with
    // id_osoba 600, and added.at(600) is the last with id_osoba 1.
    for (const qsizetype i : {1, 249, 250, 600})
        QCOMPARE(db.scalar("SELECT id_osoba FROM ludzie_last WHERE id=?", {added.at(i)}).toString(),
                 QString::number(601 - i));
    const QStringList all =
        stored("SELECT id_osoba, ilosc, data FROM ludzie_last WHERE miesiac='2024-05' ORDER BY id");
    QCOMPARE(all.size(), 600);
    // Row 0 has id_osoba 600, ilosc 0 and a null date, since 0 is divisible by 3. Row 301 has a
    // date, since 301 mod 3 is 1, and id_osoba 600 - 301 = 299.
    QCOMPARE(all.first(), QStringLiteral("600/QString|0/qlonglong|/"));
    QCOMPARE(all.at(301), QStringLiteral("299/QString|301/qlonglong|2024-05-01/QString"));
    QCOMPARE(all.last(), QStringLiteral("1/QString|599/qlonglong|2024-05-01/QString"));
    // The 600 ids are consecutive: largest minus smallest is 599.
    QCOMPARE(db.scalar("SELECT max(id) - min(id) FROM ludzie_last").toInt(), 599);

    // A row with 2 values for 4 columns is refused, and the message counts the values.
    QVERIFY(!db.insertRows("ludzie_last", columns, {{"1", 1, "", "2024-06"}, {"2", 2}}));
    QVERIFY(db.errorString().contains(QStringLiteral("2 values")));
    QVERIFY(!db.insertRows("no_such_table", columns, {{"1", 1, "", "2024-06"}}));
    QVERIFY(!db.errorString().isEmpty());
    // The trigger aborts the insert of any row with ilosc 7, so the second row of the next call
    // fails.
    QVERIFY(db.execute("CREATE TRIGGER stop BEFORE INSERT ON ludzie_last WHEN NEW.ilosc=7 "
                       "BEGIN SELECT RAISE(ABORT, 'zablokowane'); END"));
    QVERIFY(
        !db.insertRows("ludzie_last", columns, {{"1", 6, "", "2024-07"}, {"2", 7, "", "2024-07"}}));
    QVERIFY(db.errorString().contains(QStringLiteral("zablokowane")));
    // The rows before the failing one stay: the caller's transaction takes them back.
    QCOMPARE(db.scalar("SELECT count(*) FROM ludzie_last WHERE miesiac='2024-07'").toInt(), 1);

    // One statement run for each list, with the id each run added.
    const QString insert = QStringLiteral("INSERT INTO stopnie (nazwa) VALUES (?)");
    QList<qint64> ids;
    // executeEach appends the id each run added. The second call adds "mat" as id 3 and then fails
    // on a list of 2 values for one parameter, so ids ends with 1, 2, 3 and "mat" stays in the
    // table.
    QVERIFY(db.executeEach(insert, {{"kpr."}, {"szer."}}, &ids));
    QVERIFY(!db.executeEach(insert, {{"mat"}, {"plut.", "x"}}, &ids));
    QVERIFY(db.errorString().contains(QStringLiteral("2 values")));
    QCOMPARE(ids, (QList<qint64>{1, 2, 3}));
    QCOMPARE(db.scalar("SELECT nazwa FROM stopnie WHERE id=3").toString(), QStringLiteral("mat"));
    // A cursor with a bound parameter finds the one matching row, then ends without failing.
    Db::Cursor lookup(db, "SELECT id FROM stopnie WHERE nazwa=?", {QStringLiteral("szer.")});
    QVERIFY(lookup.next());
    QCOMPARE(lookup.integer(0), 2);
    QVERIFY(!lookup.next());
    QVERIFY(!lookup.failed());

    // A text with two statements is refused when the cursor is made, before any next.
    Db::Cursor twoStatements(db, "SELECT 1; SELECT 2");
    QVERIFY(twoStatements.failed());
    QVERIFY(!twoStatements.next());
}

void TestDatabaseLayer::transactions()
{
    TestDatabase fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.errorString()));
    Db::Database &db = fixture.db();
    // Counts the rows of stopnie, which starts empty in the fixture.
    auto count = [&db] { return db.scalar("SELECT count(*) FROM stopnie").toInt(); };

    {
        // Both the outer and the inner transaction report active, so a Transaction made inside
        // another also takes effect.
        Db::Transaction outer(db);
        QVERIFY(outer.isActive());
        QVERIFY(db.execute("INSERT INTO stopnie (nazwa) VALUES ('szeregowy')"));
        {
            Db::Transaction inner(db);
            QVERIFY(inner.isActive());
            QVERIFY(db.execute("INSERT INTO stopnie (nazwa) VALUES ('kapral')"));
        } // inner rolls back alone
        QCOMPARE(count(), 1);
        // Only the outer commit keeps the first insert; the count is 1 both before and after it.
        QVERIFY(outer.commit());
    }
    QCOMPARE(count(), 1);
    {
        // A transaction that goes out of scope without commit undoes its DELETE.
        Db::Transaction dropped(db);
        QVERIFY(db.execute("DELETE FROM stopnie"));
    }
    QCOMPARE(count(), 1);
    // Two statements in one execute are refused as a whole; the count shows the INSERT did not run
    // either.
    QVERIFY(!db.execute("INSERT INTO stopnie (nazwa) VALUES ('a'); DELETE FROM stopnie"));
    QCOMPARE(count(), 1);
    // Reopening shows the committed row reached the file.
    QVERIFY(fixture.reopen());
    QCOMPARE(fixture.db().scalar("SELECT nazwa FROM stopnie").toString(),
             QStringLiteral("szeregowy"));
}

// Runs without a GUI application object, because no case here needs one.
QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
