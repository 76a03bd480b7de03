// The readers of stored dates and whole numbers: the two entries of the
// whole-number reader read every text alike, and what either reader takes
// it writes back so that it reads the same again.
#include "core/DateTimeText.h"
#include "platform/text/WholeNumber.h"
#include "tests/fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = Fuzz::text(data, size);

    const std::optional<qint64> number = WholeNumber::parse(text);
    FUZZ_CHECK(WholeNumber::parseUtf8(bytes) == number);
    if (number)
        FUZZ_CHECK(WholeNumber::parse(QString::number(*number)) == number);

    const std::optional<DateTimeText::Value> value = DateTimeText::parse(text);
    FUZZ_CHECK(DateTimeText::dateOf(text) == (value ? value->date : QDate()));
    if (!value)
        return 0;
    FUZZ_CHECK(value->date.isValid() && value->time.isValid());
    const QString written = DateTimeText::format(*value);
    const std::optional<DateTimeText::Value> back = DateTimeText::parse(written);
    FUZZ_CHECK(back && back->date == value->date && back->time == value->time);
    const qint64 seconds = DateTimeText::seconds(*value);
    const DateTimeText::Value fromSeconds = DateTimeText::valueOf(seconds);
    FUZZ_CHECK(fromSeconds.date == value->date && fromSeconds.time == value->time);
    FUZZ_CHECK(DateTimeText::dateOf(seconds) == value->date);
    if (DateTimeText::writable(seconds))
        FUZZ_CHECK(DateTimeText::format(seconds) == written);
    return 0;
}
