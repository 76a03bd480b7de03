#include "platform/db/Cursor.h"

#include "platform/db/Statement.h"
#include "platform/db/Values.h"
#include "platform/text/WholeNumber.h"

#include <sqlite3.h>

#include <QStringDecoder>

namespace Db {

Cursor::Cursor(const Database &db, const QString &sql, const QVariantList &params)
    : m_statement(std::make_unique<Statement>(db, sql, params))
{
    m_failed = !m_statement->isValid();
}

Cursor::~Cursor() = default;

bool Cursor::next()
{
    if (m_failed)
        return false;
    const int rc = m_statement->step();
    if (rc == SQLITE_ROW)
        return true;
    m_failed = rc != SQLITE_DONE;
    return false;
}

bool Cursor::rerun(const QVariantList &params)
{
    m_failed = !m_statement->rebind(params);
    return !m_failed;
}

QVariant Cursor::value(int column) const
{
    return variantOf(m_statement->value(column));
}

// Integers and NULL are read straight from the engine; the rest converts as a
// Recordset converts it.
bool Cursor::isNull(int column) const
{
    return sqlite3_value_type(m_statement->value(column)) == SQLITE_NULL;
}

QString Cursor::text(int column) const
{
    return textOf(m_statement->value(column));
}

QString Cursor::joinedText(int first, int second, QChar separator, qsizetype *firstLength) const
{
    sqlite3_value *const headValue = m_statement->value(first);
    sqlite3_value *const tailValue = m_statement->value(second);
    auto bytes = [](sqlite3_value *value) {
        const int type = sqlite3_value_type(value);
        return type == SQLITE_TEXT || type == SQLITE_BLOB || type == SQLITE_NULL;
    };
    if (!bytes(headValue) || !bytes(tailValue)) {
        const QString head = text(first);
        if (firstLength)
            *firstLength = head.size();
        return head + separator + text(second);
    }
    const QByteArrayView head = bytesOf(headValue);
    const QByteArrayView tail = bytesOf(tailValue);
    // UTF-16 never takes more units than UTF-8 takes bytes. Stateless: each
    // part decodes on its own, as Utf8::text decodes it.
    QString joined(head.size() + 1 + tail.size(), Qt::Uninitialized);
    auto decode = [](QChar *out, QByteArrayView part) {
        // ASCII, as many names are, is copied as it is read; a part that
        // holds more goes through a decoder whole (as Utf8::text decodes
        // it, a U+FEFF at its start kept).
        const char *in = part.data();
        const char *const end = in + part.size();
        QChar *const start = out;
        for (; in < end; ++in) {
            if (uchar(*in) >= 0x80) {
                QStringDecoder decoder(QStringDecoder::Utf8,
                                       QStringDecoder::Flag::ConvertInitialBom |
                                           QStringDecoder::Flag::Stateless);
                return decoder.appendToBuffer(start, part);
            }
            *out++ = QChar(uchar(*in));
        }
        return out;
    };
    QChar *start = joined.data();
    QChar *end = decode(start, head);
    if (firstLength)
        *firstLength = end - start;
    *end++ = separator;
    end = decode(end, tail);
    joined.truncate(end - start);
    return joined;
}

std::optional<QByteArrayView> Cursor::textBytes(int column) const
{
    sqlite3_value *const v = m_statement->value(column);
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    return bytesOf(v);
}

qint64 Cursor::integer(int column) const
{
    sqlite3_value *const v = m_statement->value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v);
    case SQLITE_NULL:
        return 0;
    default:
        return Values::integer(variantOf(v));
    }
}

bool Cursor::flag(int column) const
{
    sqlite3_value *const v = m_statement->value(column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) != 0;
    case SQLITE_NULL:
        return false;
    default:
        return Values::flag(variantOf(v));
    }
}

std::optional<qint64> Cursor::wholeNumber(int column) const
{
    sqlite3_value *const v = m_statement->value(column);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    if (type == SQLITE_TEXT) {
        // Ids in text columns are mostly plain digits, too few to overflow:
        // read at once; anything else as WholeNumber reads it.
        const QByteArrayView bytes = bytesOf(v);
        if (bytes.isEmpty() || bytes.size() > 18)
            return WholeNumber::parseUtf8(bytes);
        qint64 value = 0;
        for (const char c : bytes) {
            if (c < '0' || c > '9')
                return WholeNumber::parseUtf8(bytes);
            value = value * 10 + (c - '0');
        }
        return value;
    }
    return WholeNumber::parse(textOf(v));
}

} // namespace Db
