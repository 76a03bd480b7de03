// windows-1250 both ways. Every byte decodes and encodes back as it was,
// straight to UTF-8 as through a text; a text encodes, each character the
// code page lacks as "?" or "&#N;", and decodes back.
#include "platform/text/Cp1250.h"
#include "tests/fuzz/Fuzz.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = Cp1250::decode(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size());
    FUZZ_CHECK(Cp1250::encode(decoded, Cp1250::Unmappable::XmlCharRef) == bytes);
    FUZZ_CHECK(Cp1250::encode(decoded, Cp1250::Unmappable::Question) == bytes);
    FUZZ_CHECK(Cp1250::decodeToUtf8(bytes) == decoded.toUtf8());

    // The same bytes as UTF-16, lone surrogates and all.
    const QString text(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    QString question;
    QString reference;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        const QByteArray byte = Cp1250::encode(one, Cp1250::Unmappable::Question);
        const bool mapped = !pair && (byte != "?" || c == u'?');
        FUZZ_CHECK(mapped ? byte.size() == 1 : byte == "?");
        question += mapped ? one : QStringLiteral("?");
        if (mapped)
            reference += one;
        else if (c.isSurrogate() && !pair)
            reference += u'?';
        else
            reference += QStringLiteral("&#%1;").arg(one.toUcs4().first());
        i += pair ? 1 : 0;
    }
    FUZZ_CHECK(Cp1250::decode(Cp1250::encode(text, Cp1250::Unmappable::Question)) == question);
    FUZZ_CHECK(Cp1250::decode(Cp1250::encode(text, Cp1250::Unmappable::XmlCharRef)) == reference);
    Cp1250::encode(text, Cp1250::Unmappable::RtfEscape);
    return 0;
}
