/*
 * Shared helpers for the fuzz targets. fail prints the condition that did not hold, with its file
 * and line, then aborts. database builds one test database on its first call and keeps it for the
 * rest of the process. folder makes one temporary directory in the same way. text turns raw input
 * bytes into a QString. Because database and folder use function-local statics, every run of a
 * target reuses the same rows and the same directory.
 */
#include "tests/fuzz/Fuzz.h"

#include "platform/db/Database.h"
#include "platform/text/Utf8.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Fuzz {

void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: %s does not hold\n", file, line, what);
    // Aborting ends the process abnormally, which the fuzzer treats as a crash, so it keeps the
    // input.
    std::abort();
}

Db::Database &database()
{
    static const std::unique_ptr<TestSupport::TestDatabase> unit = [] {
        // A schema path already set in the environment is kept; the built-in file is used only
        // when none is set.
        if (qEnvironmentVariableIsEmpty("KADRELO_SCHEMA"))
            qputenv("KADRELO_SCHEMA", KADRELO_SCHEMA_FILE);
        auto made = std::make_unique<TestSupport::TestDatabase>();
        FUZZ_CHECK(made->isValid());
        Db::Database &db = made->db();
        FUZZ_CHECK(db.execute(QStringLiteral("INSERT INTO grupy (id, nazwa) VALUES (1, 'Alfa'), "
                                             "(2, 'Beta')")));
        FUZZ_CHECK(db.execute(
            QStringLiteral("INSERT INTO ludzie (id, id_grupa, nazwisko, imie, stopien) VALUES "
                           "(1, '1', 'Kowalski', 'Jan', 'kpr.'), (2, '1', ?, 'Adam', ''), "
                           "(3, '2', 'Lis [dates]', 'Ewa', 'szer.'), (4, '7', 'Zając', 'Ewa', '')"),
            {QStringLiteral("\uFEFFNowak")}));
        return made;
    }();
    return unit->db();
}

QString folder()
{
    // QTemporaryDir removes the directory and what it holds when the static is destroyed at
    // process exit.
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/kadrelo-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/kadrelo-fuzz-XXXXXX"));
    FUZZ_CHECK(dir.isValid());
    return dir.path();
}

QString text(const uint8_t *data, size_t size)
{
    return Utf8::text(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
}

} // namespace Fuzz
