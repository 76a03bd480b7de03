#include "mainwindow/Compression.h"

#include "platform/text/Cp1250.h"
#include "platform/text/FileWriter.h"

#include <QFile>

#include <QtEndian>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace Compression {

namespace {

const QByteArray Magic = QByteArrayLiteral("DorvKadrelo");
constexpr char Separator = char(0xB3);
// The magic and its NUL are skipped unread; the length must end within the first 100 bytes.
constexpr qsizetype HeaderStart = 12;
constexpr qsizetype HeaderEnd = 100;

// The Adler-32 sum of the zlib stream's trailer, as zlib's adler32() makes
// it, sixteen bytes a step: zlib's own goes a byte at a time, and a roster
// of a large unit inflates to megabytes.
quint32 adler32Of(const uchar *data, size_t size)
{
#if defined(__SSE2__)
    constexpr quint32 Base = 65521;
    // zlib's NMAX in whole steps: no 32-bit sum below can overflow.
    constexpr size_t StepsAtOnce = 5552 / 16;
    quint64 a = 1;
    quint64 b = 0;
    const __m128i zero = _mm_setzero_si128();
    // Byte i of a step counts 16 - i times more in b than in a.
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    auto total = [](__m128i lanes) {
        const __m128i pairs = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, 0x4E));
        return quint64(
            quint32(_mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 0xB1)))));
    };
    while (size >= 16) {
        const size_t steps = std::min(size / 16, StepsAtOnce);
        __m128i sums = zero;     // the bytes so far
        __m128i earlier = zero;  // the bytes before each step, added up
        __m128i weighted = zero; // each byte times its weight
        for (size_t k = 0; k < steps; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data));
            earlier = _mm_add_epi32(earlier, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted,
                                     _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights));
            weighted = _mm_add_epi32(weighted,
                                     _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), lastWeights));
            data += 16;
        }
        size -= steps * 16;
        b = (b + 16 * steps * a + 16 * total(earlier) + total(weighted)) % Base;
        a = (a + total(sums)) % Base;
    }
    for (; size > 0; --size) {
        a += *data++;
        b += a;
    }
    return quint32((b % Base) << 16 | (a % Base));
#else
    return quint32(adler32(1, data, uInt(size)));
#endif
}

// What uncompress() makes of a zlib stream (header, deflate data, Adler-32
// sum; whatever follows ignored) into a buffer of that size: the bytes, or
// nothing where it fails. The sum is checked apart, as adler32Of makes it.
std::optional<QByteArray> inflateStream(const QByteArray &stream, qsizetype bufferSize)
{
    if (stream.size() < 2)
        return std::nullopt;
    const auto method = uchar(stream[0]);
    const auto flags = uchar(stream[1]);
    // Deflate, a window zlib knows, the check bits right, no preset dictionary.
    if ((method & 0x0F) != Z_DEFLATED || (method >> 4) > 7 || ((method << 8) | flags) % 31 != 0 ||
        (flags & 0x20) != 0)
        return std::nullopt;
    z_stream inflater{};
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    // zlib writes every byte that counts; a cleared buffer would cost a pass.
    QByteArray buffer(bufferSize, Qt::Uninitialized);
    inflater.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData() + 2));
    inflater.avail_in = uInt(stream.size() - 2);
    inflater.next_out = reinterpret_cast<Bytef *>(buffer.data());
    inflater.avail_out = uInt(buffer.size());
    const int code = inflate(&inflater, Z_FINISH);
    const qsizetype produced = qsizetype(inflater.total_out);
    const bool summed =
        code == Z_STREAM_END && inflater.avail_in >= 4 &&
        qFromBigEndian<quint32>(inflater.next_in) ==
            adler32Of(reinterpret_cast<const uchar *>(buffer.constData()), size_t(produced));
    inflateEnd(&inflater);
    if (!summed)
        return std::nullopt;
    // In place: a copy of a long text would double the memory opening it takes.
    buffer.truncate(produced);
    return buffer;
}

} // namespace

qint64 BufferSize(qint64 n)
{
    return qint64(std::nearbyint(double(n) + double(n) * 0.01 + 12.0));
}

QByteArray CompressText(const QString &text, int *result)
{
    const QByteArray bytes = Cp1250::encode(text, Cp1250::Unmappable::XmlCharRef);
    QByteArray buffer(qsizetype(BufferSize(bytes.size())), '\0');
    uLongf destLen = uLongf(buffer.size());
    const int code =
        compress(reinterpret_cast<Bytef *>(buffer.data()), &destLen,
                 reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()));
    if (result)
        *result = code;

    QByteArray content = Magic;
    content += '\0';
    content += QByteArray::number(bytes.size());
    content += Separator;
    content += buffer.left(qsizetype(destLen));
    return content;
}

bool SaveFile(const QString &path, const QString &text, QString *error)
{
    int code = Z_OK;
    const QByteArray content = CompressText(text, &code);
    if (code != Z_OK) {
        if (error)
            *error = QStringLiteral("Nie udało się skompresować grafiku (zlib %1)").arg(code);
        return false;
    }
    return FileWriter::write(path, content, error);
}

std::optional<QByteArray> InflateBytes(const QByteArray &content)
{
    if (content.size() < HeaderStart)
        return std::nullopt;
    const QByteArray window = content.mid(HeaderStart, HeaderEnd - HeaderStart);
    const qsizetype separator = window.indexOf(Separator);
    if (separator <= 0)
        return std::nullopt;

    // Plain decimal digits only, and a bound, so a hostile header cannot make us allocate
    // gigabytes.
    const QByteArray digits = window.left(separator);
    qint64 length = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        length = length * 10 + (c - '0');
        if (length > MaxTextLength)
            return std::nullopt;
    }

    const QByteArray body = content.mid(HeaderStart + separator + 1);
    // Deflate never expands more than 1032 to 1: a larger header length only
    // asks for a buffer the body could never fill.
    const qint64 reachable = BufferSize(qint64(body.size()) * 1032);
    return inflateStream(body, qsizetype(std::min(BufferSize(length), reachable)));
}

std::optional<QString> DecompressBytes(const QByteArray &content)
{
    const std::optional<QByteArray> bytes = InflateBytes(content);
    return bytes ? std::optional<QString>(Cp1250::decode(*bytes)) : std::nullopt;
}

std::optional<QByteArray> InflateFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A compressed body is never larger than the longest text it may hold.
    if (file.size() > MaxTextLength + HeaderEnd)
        return std::nullopt;
    return InflateBytes(file.readAll());
}

std::optional<QString> DecompressFile(const QString &path)
{
    const std::optional<QByteArray> bytes = InflateFile(path);
    return bytes ? std::optional<QString>(Cp1250::decode(*bytes)) : std::nullopt;
}

} // namespace Compression
