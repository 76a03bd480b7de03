/*
 * Reads and writes the stored date and date-time texts and converts them to and from whole seconds
 * since 1970-01-01 of the wall clock. parse() checks the date's fixed positions and hands any rest
 * after the separator to parseTime(). format() writes through putDigits() and putDate() into a
 * string sized in advance. The seconds conversions count days through Julian day numbers, with
 * floorDiv() so that instants before 1970 fall on the earlier day.
 */
#include "core/DateTimeText.h"

namespace DateTimeText {

namespace {

constexpr qint64 SecondsPerDay = 86400;
// Julian day number of 1970-01-01; subtracting it turns a QDate into days since the epoch.
constexpr qint64 EpochJulianDay = 2440588; // 1970-01-01

// The number written in count digits at pos, or -1.
int digits(QStringView text, qsizetype pos, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// hh:nn or hh:nn:ss filling the whole text; the hour may have one digit
// (0:00, 8:30:00), as some writers leave out its leading zero.
std::optional<QTime> parseTime(QStringView text)
{
    // Only a length of 4 (h:nn) or 7 (h:nn:ss) means a one-digit hour. For "8:30:00" the colons
    // are then expected at 1 and 4; for "08:30" at 2.
    const qsizetype hourDigits = text.size() == 4 || text.size() == 7 ? 1 : 2;
    const qsizetype length = text.size() - hourDigits;
    // A wrong length fails here before any character is indexed, so empty or very short texts are
    // refused safely.
    if ((length != 3 && length != 6) || text[hourDigits] != u':' ||
        (length == 6 && text[hourDigits + 3] != u':'))
        return std::nullopt;
    const int hour = digits(text, 0, int(hourDigits));
    const int minute = digits(text, hourDigits + 1, 2);
    const int second = length == 6 ? digits(text, hourDigits + 4, 2) : 0;
    // QTime::isValid refuses values such as 24:00 or 12:60 that parse as digits.
    if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return QTime(hour, minute, second);
}

void putDigits(QChar *out, int value, int count)
{
    // Fills from the right, keeping the lowest count digits: 7 with count 2 gives "07".
    for (int i = count - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Rounds toward minus infinity: floorDiv(-1, 86400) is -1, so one second before the epoch
    // lands on 1969-12-31 at 23:59:59.
    return a / b - (a % b < 0 ? 1 : 0);
}

// yyyy-mm-dd at out; the calendar is asked once.
void putDate(QChar *out, const QDate &date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    putDigits(out, year, 4);
    out[4] = u'-';
    putDigits(out + 5, month, 2);
    out[7] = u'-';
    putDigits(out + 8, day, 2);
}

} // namespace

std::optional<Value> parse(QStringView text)
{
    text = text.trimmed();
    // Ten characters is the shortest accepted text, and every date index used below is under 10.
    if (text.size() < 10)
        return std::nullopt;
    int year, month, day;
    bool isoDate = text[4] == u'-' && text[7] == u'-';
    if (isoDate) {
        year = digits(text, 0, 4);
        month = digits(text, 5, 2);
        day = digits(text, 8, 2);
    } else if (text[2] == u'.' && text[5] == u'.') {
        day = digits(text, 0, 2);
        month = digits(text, 3, 2);
        year = digits(text, 6, 4);
    } else {
        return std::nullopt;
    }
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return std::nullopt;
    Value value{QDate(year, month, day), QTime(0, 0)};
    if (text.size() == 10)
        return value;
    const QChar separator = text[10];
    // "T" is accepted only after an ISO date; a dotted date allows only a blank.
    if (separator != u' ' && !(isoDate && separator == u'T'))
        return std::nullopt;
    // A text ending right after the separator leaves an empty rest, which parseTime refuses.
    const std::optional<QTime> time = parseTime(text.mid(11));
    if (!time)
        return std::nullopt;
    value.time = *time;
    return value;
}

QDate dateOf(QStringView text)
{
    const std::optional<Value> value = parse(text);
    return value ? value->date : QDate();
}

std::optional<QTime> timeOf(QStringView text)
{
    text = text.trimmed();
    // A bare time is tried first; only texts longer than a date are then read as date-times.
    if (const std::optional<QTime> time = parseTime(text))
        return time;
    const std::optional<Value> value = text.size() > 10 ? parse(text) : std::nullopt;
    return value ? std::optional<QTime>(value->time) : std::nullopt;
}

QString dateText(const QDate &date)
{
    QString text(10, Qt::Uninitialized);
    putDate(text.data(), date);
    return text;
}

QString format(const Value &value)
{
    // Midnight is written as the date alone, so a date parsed alone comes back unchanged.
    if (value.time == QTime(0, 0))
        return dateText(value.date);
    QString text(19, Qt::Uninitialized);
    QChar *out = text.data();
    putDate(out, value.date);
    out[10] = u' ';
    putDigits(out + 11, value.time.hour(), 2);
    out[13] = u':';
    putDigits(out + 14, value.time.minute(), 2);
    out[16] = u':';
    putDigits(out + 17, value.time.second(), 2);
    return text;
}

QString format(qint64 seconds)
{
    const qint64 days = floorDiv(seconds, SecondsPerDay);
    const int secondsOfDay = int(seconds - days * SecondsPerDay);
    // Years 1 to 9999 by plain arithmetic (the working document writes one
    // per booking); the calendar for the rest.
    const qint64 z = days + 719468; // days since 0000-03-01
    const qint64 era = floorDiv(z, 146097);
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 m = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * m + 2) / 5 + 1);
    const int month = int(m < 10 ? m + 3 : m - 9);
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // Years outside four digits go through QDate instead.
    if (year < 1 || year > 9999)
        return format(valueOf(seconds));
    QString text(secondsOfDay == 0 ? 10 : 19, Qt::Uninitialized);
    QChar *out = text.data();
    putDigits(out, int(year), 4);
    out[4] = u'-';
    putDigits(out + 5, month, 2);
    out[7] = u'-';
    putDigits(out + 8, day, 2);
    if (secondsOfDay != 0) {
        out[10] = u' ';
        putDigits(out + 11, secondsOfDay / 3600, 2);
        out[13] = u':';
        putDigits(out + 14, secondsOfDay / 60 % 60, 2);
        out[16] = u':';
        putDigits(out + 17, secondsOfDay % 60, 2);
    }
    return text;
}

bool writable(qint64 seconds)
{
    // Both bounds are computed once. The end bound, 10000-01-01, is excluded.
    static const qint64 first = DateTimeText::seconds(QDate(1, 1, 1));
    static const qint64 end = DateTimeText::seconds(QDate(10000, 1, 1));
    return seconds >= first && seconds < end;
}

qint64 seconds(const QDate &date, int secondsOfDay)
{
    return (date.toJulianDay() - EpochJulianDay) * SecondsPerDay + secondsOfDay;
}

qint64 seconds(const Value &value)
{
    // Milliseconds are dropped; only whole seconds are counted.
    return seconds(value.date, value.time.msecsSinceStartOfDay() / 1000);
}

QDate dateOf(qint64 seconds)
{
    return QDate::fromJulianDay(floorDiv(seconds, SecondsPerDay) + EpochJulianDay);
}

Value valueOf(qint64 seconds)
{
    const qint64 days = floorDiv(seconds, SecondsPerDay);
    return {QDate::fromJulianDay(days + EpochJulianDay),
            QTime::fromMSecsSinceStartOfDay(int(seconds - days * SecondsPerDay) * 1000)};
}

} // namespace DateTimeText
