/*
 * Tests Compression, which saves text as a header followed by a zlib stream of its windows-1250
 * bytes, and reads such files back. The header is a fixed magic, a NUL, the byte length in decimal
 * and the byte 0xB3; header() builds it, and the tests feed it malformed lengths on purpose.
 * Results are checked against Qt's own inflater and against streams made by zlib directly, so the
 * code under test is not its own judge. Other tests cover the exact bytes, round trips through a
 * file, which headers are accepted or refused, damaged bodies, and a save that fails or
 * overwrites.
 */
#include "mainwindow/Compression.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

namespace {

QByteArray header(const QByteArray &length)
{
    return QByteArrayLiteral("DorvKadrelo") + '\0' + length + char(0xB3);
}

// Qt's own inflater, for an opinion independent of the code under test.
QByteArray inflate(const QByteArray &zlibStream, quint32 length)
{
    // qUncompress expects a 4-byte big-endian length before the zlib stream, so that prefix is put
    // in front of the bare body.
    QByteArray prefixed(4, '\0');
    qToBigEndian(length, prefixed.data());
    return qUncompress(prefixed + zlibStream);
}

// text deflated by zlib with that level and window, optionally after a preset dictionary.
QByteArray deflated(const QByteArray &text, int level, int windowBits,
                    const QByteArray &dictionary = {})
{
    // Memory level 8 and the default strategy; with deflateBound as the output size, one Z_FINISH
    // call must end the stream, and any other outcome returns an empty array, which
    // streamsOfOtherWriters refuses up front.
    z_stream deflater{};
    if (deflateInit2(&deflater, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    if (!dictionary.isEmpty())
        deflateSetDictionary(&deflater, reinterpret_cast<const Bytef *>(dictionary.constData()),
                             uInt(dictionary.size()));
    QByteArray out(qsizetype(deflateBound(&deflater, uLong(text.size()))), '\0');
    deflater.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
    deflater.avail_in = uInt(text.size());
    deflater.next_out = reinterpret_cast<Bytef *>(out.data());
    deflater.avail_out = uInt(out.size());
    const int code = deflate(&deflater, Z_FINISH);
    out.truncate(qsizetype(deflater.total_out));
    deflateEnd(&deflater);
    return code == Z_STREAM_END ? out : QByteArray();
}

// Holds CRLF line ends, Polish letters and the reference "&#13;&#10;", so a round trip must keep
// all three.
const QString Roster = QStringLiteral(
    "<Baza Date=\"2024-05-01\" Name=\"Grafik na maj 2024\"><Services>\r\n"
    "<ServiceItem Id=\"1\" Text=\"Służba dyżurna&#13;&#10;od 08:00 przez 24 "
    "h\"/>\r\n</Services>\r\n"
    "<Dzien Id=\"1\"><Sluzba Id=\"1\" Name=\"Służba dyżurna\" Position=\"1.1\"><Osoba Id=\"7\">"
    "<Nazwisko>Żółkiewski Łukasz</Nazwisko>\r\n</Osoba>\r\n</Sluzba>\r\n</Dzien>\r\n</Baza>");

} // namespace

class TestCompression : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bufferSize_data();
    void bufferSize();
    void exactBytes_data();
    void exactBytes();
    void roundTrip_data();
    void roundTrip();
    void lenientHeader_data();
    void lenientHeader();
    void damaged_data();
    void damaged();
    void streamsOfOtherWriters_data();
    void streamsOfOtherWriters();
    void everyFlippedBodyByteRefused();
    void saveFailureKeepsNothingHalfWritten();
};

// Expected sizes are n + n/100 rounded half to even + 12: 150 gives 150 + 2 + 12 = 164, 250 gives
// 250 + 2 + 12 = 264.
void TestCompression::bufferSize_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<qint64>("size");
    QTest::newRow("0") << qint64(0) << qint64(12);
    QTest::newRow("50, half down to even") << qint64(50) << qint64(62);
    QTest::newRow("150, half up to even") << qint64(150) << qint64(164);
    QTest::newRow("250, half down to even") << qint64(250) << qint64(264);
    QTest::newRow("1000") << qint64(1000) << qint64(1022);
}

void TestCompression::bufferSize()
{
    QFETCH(qint64, n);
    QFETCH(qint64, size);
    QCOMPARE(Compression::BufferSize(n), size);
}

void TestCompression::exactBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expectedHeader");
    QTest::addColumn<QByteArray>("windows1250");
    // The header length counts bytes written, not characters: "Ж" is not in the code page and
    // becomes the 7 bytes "&#1046;", so its header reads 7.
    QTest::newRow("empty") << QString() << header("0") << QByteArray();
    QTest::newRow("polish") << QStringLiteral("Zażółć gęślą jaźń") << header("17")
                            << QByteArray("Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1");
    QTest::newRow("not in the code page")
        << QStringLiteral("Ж") << header("7") << QByteArray("&#1046;");
}

void TestCompression::exactBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expectedHeader);
    QFETCH(QByteArray, windows1250);
    int result = -1;
    const QByteArray content = Compression::CompressText(text, &result);
    QCOMPARE(result, 0);
    QCOMPARE(content.left(expectedHeader.size()), expectedHeader);
    const QByteArray body = content.mid(expectedHeader.size());
    if (text.isEmpty())
        QCOMPARE(body, QByteArray::fromHex("789c030000000001"));
    QCOMPARE(inflate(body, quint32(windows1250.size())), windows1250);
}

void TestCompression::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("roster") << Roster;
    QTest::newRow("every windows-1250 letter")
        << QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż €„”–—ŠšŤťŽžĹĺ");
    QTest::newRow("large") << Roster.repeated(2000);
    // Near deflate's best ratio: the buffer bound taken from the body must still fit.
    QTest::newRow("one letter repeated") << QString(3000000, QLatin1Char('a'));
    // The highest byte (0xFF) over and over: the stream's sum at its largest.
    QTest::newRow("highest byte repeated") << QString(200000, QChar(0x02D9));
    // Random letters of the code page, around the lengths the sum is taken in.
    QRandomGenerator dice(7);
    const QString letters = QStringLiteral("aZ09 ĄĆĘŁŃÓŚŹŻąćęłńóśźż€„”–—ŠšŤťŽžĹĺ˙");
    for (int length : {1, 15, 16, 17, 5551, 5552, 5553, 5569, 100003}) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += letters.at(dice.bounded(letters.size()));
        QTest::addRow("random, %d letters", length) << text;
    }
}

void TestCompression::roundTrip()
{
    QFETCH(QString, text);
    // The directory and the file in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grafik.swx"));
    QString error;
    QVERIFY2(Compression::SaveFile(path, text, &error), qPrintable(error));
    const std::optional<QString> back = Compression::DecompressFile(path);
    QVERIFY(back.has_value());
    QCOMPARE(*back, text);
}

void TestCompression::lenientHeader_data()
{
    QTest::addColumn<QByteArray>("content");
    // A valid body for "abc", reused below under altered headers.
    const QByteArray body =
        Compression::CompressText(QStringLiteral("abc")).mid(header("3").size());
    // The magic is not checked, and a length above the text's, zero-padded or very large is
    // accepted as long as the body inflates.
    QTest::newRow("other magic") << QByteArray("XXXXXXXXXXX") + '\0' + "3" + char(0xB3) + body;
    QTest::newRow("length larger than text") << header("500") + body;
    QTest::newRow("leading zeros") << header("0003") + body;
    QTest::newRow("length far beyond what the body holds") << header("200000000") + body;
}

void TestCompression::lenientHeader()
{
    QFETCH(QByteArray, content);
    QCOMPARE(Compression::DecompressBytes(content), std::optional<QString>(QStringLiteral("abc")));
}

void TestCompression::damaged_data()
{
    QTest::addColumn<QByteArray>("content");
    const QString text = QStringLiteral("x").repeated(5000);
    const QByteArray good = Compression::CompressText(text);
    const QByteArray body = good.mid(header("5000").size());
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("shorter than the magic") << QByteArray("DorvKadr");
    // Only the magic and its NUL, 12 bytes.
    QTest::newRow("magic only") << header("").left(12);
    QTest::newRow("truncated body") << good.left(good.size() - 6);
    QTest::newRow("body missing") << header("5000");
    // The first body bytes follow the digits directly, so there is no 0xB3 separator.
    QTest::newRow("no separator") << QByteArray("DorvKadrelo") + '\0' + "5000" + body.left(3);
    // The length must be plain decimal digits: empty, signed, blank-led, hex and exponent forms
    // are all refused.
    QTest::newRow("empty length") << header("") + body;
    QTest::newRow("sign") << header("+5000") + body;
    QTest::newRow("negative") << header("-5000") + body;
    QTest::newRow("blank") << header(" 5000") + body;
    QTest::newRow("hexadecimal") << header("0x1388") + body;
    QTest::newRow("exponent") << header("5e3") + body;
    // lenientHeader accepts 200000000 but this length is refused, so some upper limit lies between
    // the two.
    QTest::newRow("huge length") << header("999999999999") + body;
    // 11 + 1 + 87 = 99 bytes before the separator, so this case fails on the value, not on where
    // the separator is.
    QTest::newRow("past 64 bits") << header(QByteArray(87, '9')) + body;
    // 11 + 1 + 92 digits put the separator at offset 104, and this is refused even though the
    // value is 5000.
    QTest::newRow("separator past byte 100") << header(QByteArray(88, '0') + "5000") + body;
    // A length below the text's 5000 bytes is refused, unlike a larger one.
    QTest::newRow("length smaller than text") << header("100") + body;
    QTest::newRow("not zlib") << header("5000") + QByteArray(40, 'z');
}

void TestCompression::damaged()
{
    QFETCH(QByteArray, content);
    QCOMPARE(Compression::DecompressBytes(content), std::nullopt);
}

// Any zlib stream opens, whatever level and window its writer chose and
// whatever follows it; one that needs a preset dictionary does not.
void TestCompression::streamsOfOtherWriters_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("opens");
    const QByteArray text = Roster.repeated(40).toLatin1();
    // Windows of 9, 12 and 15 bits with levels 0, 1 and 9; level 0 stores the data without
    // compressing it.
    for (int window : {9, 12, 15}) {
        for (int level : {0, 1, 9})
            QTest::addRow("window %d, level %d", window, level)
                << deflated(text, level, window) << true;
    }
    // Bytes after the end of the stream are ignored.
    QTest::newRow("bytes after the stream") << deflated(text, 6, 15) + "DorvKadrelo" << true;
    QTest::newRow("preset dictionary")
        << deflated(text, 6, 15, QByteArrayLiteral("<Sluzba Id=")) << false;
}

void TestCompression::streamsOfOtherWriters()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, opens);
    QVERIFY(!body.isEmpty());
    const QByteArray text = Roster.repeated(40).toLatin1();
    // InflateBytes returns the raw bytes without turning them into text, so the Latin-1 bytes of
    // text can be compared directly.
    const std::optional<QByteArray> back =
        Compression::InflateBytes(header(QByteArray::number(text.size())) + body);
    QCOMPARE(back.has_value(), opens);
    if (opens)
        QCOMPARE(*back, text);
}

void TestCompression::everyFlippedBodyByteRefused()
{
    const QByteArray good = Compression::CompressText(Roster);
    // Valid because every Roster character is in the code page and takes one byte, so the
    // character count equals the byte count in the header.
    const qsizetype bodyStart = header(QByteArray::number(Roster.size())).size();
    QVERIFY(Compression::DecompressBytes(good).has_value());
    for (qsizetype i = bodyStart; i < good.size(); ++i) {
        QByteArray bad = good;
        // Each body byte in turn has all its bits flipped, up to and including the last bytes;
        // every such copy must be refused.
        bad[i] = char(bad.at(i) ^ 0xFF);
        QVERIFY2(!Compression::DecompressBytes(bad).has_value(), qPrintable(QString::number(i)));
    }
}

void TestCompression::saveFailureKeepsNothingHalfWritten()
{
    QTemporaryDir dir;
    QString error;
    // Saving into a directory that does not exist must fail and give an error text, and a file
    // that does not exist must read as nullopt.
    QVERIFY(
        !Compression::SaveFile(dir.filePath(QStringLiteral("missing/grafik.swx")), Roster, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(Compression::DecompressFile(dir.filePath(QStringLiteral("none.swx"))), std::nullopt);

    // Overwriting replaces the whole file.
    const QString path = dir.filePath(QStringLiteral("grafik.swx"));
    QVERIFY(Compression::SaveFile(path, Roster.repeated(50)));
    // A short text written over a much longer file must read back alone, so nothing of the old
    // file may remain after it.
    QVERIFY(Compression::SaveFile(path, QStringLiteral("<Baza/>")));
    QCOMPARE(Compression::DecompressFile(path), std::optional<QString>(QStringLiteral("<Baza/>")));
}

QTEST_GUILESS_MAIN(TestCompression)
#include "tst_compression.moc"
