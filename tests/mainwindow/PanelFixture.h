/*
 * Base for main-window test classes. openDatabase, meant for init, makes a fresh TestDatabase and
 * hands its database to Globals. It then loads options and inserts the groups, people and duties,
 * and records the duty ids. closeDatabase, meant for cleanup, undoes this. exec and number run SQL
 * through the global database. writeMayRoster builds a compressed roster from the recorded ids, so
 * it must come after openDatabase.
 */
#pragma once

// What the main-window tests share: a fresh database as the program's, its
// options loaded, cells showing "[nazwisko] [imie]", groups Alfa and Beta,
// three people and the duties "Dyżur" and "Patrol".

#include "core/Globals.h"
#include "core/Options.h"
#include "mainwindow/Compression.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace PanelTest {

class DatabaseFixture
{
protected:
    // Both stay 0 until openDatabase looks them up; a roster written before then carries Id="0".
    qint64 m_duty = 0;   // "Dyżur"
    qint64 m_patrol = 0; // "Patrol"

    // On failure QVERIFY2 records it and returns from exec only, so the calling test goes on.
    static void exec(const QString &sql, const QVariantList &params = {})
    {
        QVERIFY2(Globals::database()->execute(sql, params),
                 qPrintable(Globals::database()->errorString()));
    }
    // A result that does not convert to a number gives 0.
    static qint64 number(const QString &sql, const QVariantList &params = {})
    {
        return Globals::database()->scalar(sql, params).toLongLong();
    }

    // A roster file of May 2024 at file, in place of any there: Kowalski and
    // Nowak on day 1's Dyżur, Wiśniewski on day 2's Patrol, Nowak kept out on
    // day 3 by an absence; the counts 1, 4 and 1.
    QString writeMayRoster(const QString &file) const
    {
        QFile::remove(file);
        // Each marker appears twice, and arg replaces every occurrence of the lowest marker. With
        // m_duty 1 and m_patrol 2, both ServiceItem and Sluzba get Id="1" for Dyżur and Id="2" for
        // Patrol.
        const QString text =
            QStringLiteral("<Baza Date=\"2024-05-01\" Name=\"Grafik na maj 2024\"><Services>"
                           "<ServiceItem Id=\"%1\" Text=\"Dyżur\"/>"
                           "<ServiceItem Id=\"%2\" Text=\"Patrol\"/></Services>"
                           "<Dzien Id=\"1\"><Sluzba Id=\"%1\" Position=\"1.1\">"
                           "<Osoba Id=\"1\"><Nazwisko>Kowalski Jan</Nazwisko></Osoba>"
                           "<Osoba Id=\"2\"><Nazwisko>Nowak Adam</Nazwisko></Osoba></Sluzba>"
                           "</Dzien><Dzien Id=\"2\"><Sluzba Id=\"%2\" Position=\"2.2\">"
                           "<Osoba Id=\"3\"><Nazwisko>Wiśniewski Piotr</Nazwisko></Osoba>"
                           "</Sluzba></Dzien><Exclusions><Day Id=\"3\">"
                           "<Item Id=\"2P\" Date1=\"2024-05-03\" Date2=\"2024-05-04\" Kind=\"Zw\"/>"
                           "</Day></Exclusions><Counter>"
                           "<Item Id=\"1\" Count=\"1\" Date=\"2024-05-01 08:00:00\"/>"
                           "<Item Id=\"2\" Count=\"4\" Date=\"2024-05-01 08:00:00\"/>"
                           "<Item Id=\"3\" Count=\"1\" Date=\"2024-05-02 20:00:00\"/>"
                           "</Counter></Baza>")
                .arg(m_duty)
                .arg(m_patrol);
        QString error;
        // A failed save is only warned about; the path is returned either way.
        if (!Compression::SaveFile(file, text, &error))
            qWarning() << error;
        return file;
    }

    // For init().
    void openDatabase()
    {
        m_file = std::make_unique<TestSupport::TestDatabase>();
        QVERIFY2(m_file->isValid(), qPrintable(m_file->errorString()));
        // m_file is kept until closeDatabase, after Globals has taken its database.
        Globals::setDatabase(m_file->take());
        QString error;
        auto options = clsOptions::load(*Globals::database(), &error);
        QVERIFY2(options, qPrintable(error));
        Globals::setOptions(std::move(options));
        Globals::options()->SetOption(QStringLiteral("CellShow"),
                                      QStringLiteral("[nazwisko] [imie]"));
        // The people's id_grupa '1' and '2' name these rows only if the fresh table numbers them
        // from 1.
        exec(QStringLiteral("INSERT INTO grupy (nazwa) VALUES ('Alfa'), ('Beta')"));
        exec(QStringLiteral(
            "INSERT INTO ludzie (id_grupa, nazwisko, imie, stopien, mezczyzna, random) VALUES "
            "('1', 'Kowalski', 'Jan', 'kpr.', 1, 10), ('1', 'Nowak', 'Adam', 'sierż.', 1, 20), "
            "('2', 'Wiśniewski', 'Piotr', 'szer.', 1, 30)"));
        exec(QStringLiteral(
            "INSERT INTO sluzby (nazwa, od, okres, ilosc_std, kobiety, rest, calagrupa) VALUES "
            "('Dyżur', '08:00', 24, 1, 1, 0, 0), ('Patrol', '20:00', 8, 1, 1, 0, 0)"));
        // The ids are looked up by name rather than assumed.
        m_duty = number(QStringLiteral("SELECT id FROM sluzby WHERE nazwa='Dyżur'"));
        m_patrol = number(QStringLiteral("SELECT id FROM sluzby WHERE nazwa='Patrol'"));
    }

    // For cleanup().
    void closeDatabase()
    {
        // The global database is closed before the object it came from is destroyed.
        Globals::closeDatabase();
        m_file.reset();
    }

private:
    std::unique_ptr<TestSupport::TestDatabase> m_file;
};

} // namespace PanelTest
