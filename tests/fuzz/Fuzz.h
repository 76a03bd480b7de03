#pragma once

// What the fuzz targets share: a check that stops the run where a property
// does not hold (libFuzzer keeps the input that did it), a small unit in a
// database built from the schema, and a folder for files.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Db {
class Database;
}

namespace Fuzz {

[[noreturn]] void fail(const char *what, const char *file, int line);

// Groups 1 "Alfa" and 2 "Beta"; people 1 Kowalski Jan and 2 Nowak Adam
// (a U+FEFF before "Nowak") of group 1, 3 "Lis [dates]" Ewa of group 2, and
// 4 Zając Ewa of group 7, which does not exist.
Db::Database &database();

// A folder in memory where there is one (files are written and read at
// every run).
QString folder();

// The input as text: UTF-8, a leading U+FEFF kept.
QString text(const uint8_t *data, size_t size);

} // namespace Fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            Fuzz::fail(#condition, __FILE__, __LINE__);                                            \
    } while (false)
