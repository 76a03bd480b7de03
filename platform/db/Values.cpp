/*
 * Reads the QVariants the database layer produces as text, whole numbers and truth values, with a
 * fixed answer for NULL and for text that does not parse. Each function switches on the variant's
 * type and falls back to parsing its trimmed text.
 */
#include "platform/db/Values.h"

#include "platform/text/Utf8.h"

#include <QLocale>

#include <cmath>

namespace Db::Values {

QString text(const QVariant &v)
{
    if (v.isNull())
        return QString();
    // Shortest round-trip form: 0.1 gives "0.1" and 3.0 gives "3".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (v.typeId() == QMetaType::QByteArray)
        return Utf8::text(v.toByteArray());
    return v.toString();
}

qint64 integer(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        // nearbyint uses the current rounding mode; under the default it rounds halves to even, so
        // 2.5 gives 2.
        return qint64(std::nearbyint(v.toDouble()));
    case QMetaType::QString: {
        // " 42 " gives 42, "2.6" falls through to the double parse and gives 3, and "abc" gives 0.
        const QString t = v.toString().trimmed();
        bool ok = false;
        const qint64 whole = t.toLongLong(&ok);
        if (ok)
            return whole;
        const double number = t.toDouble(&ok);
        return ok && std::isfinite(number) ? qint64(std::nearbyint(number)) : 0;
    }
    default:
        return v.isNull() ? 0 : v.toLongLong();
    }
}

bool flag(const QVariant &v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return v.toDouble() != 0.0;
    // Text that parses as a number is true unless it is zero: "-1" and "0.5" are true, while "0"
    // and "0.0" are false. Other text is true only if it is "true" in any letter case, so "yes" is
    // false.
    const QString t = v.toString().trimmed();
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        return number != 0.0;
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace Db::Values
