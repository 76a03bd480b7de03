/*
 * Decodes UTF-8 bytes into a QString, keeping a leading U+FEFF as a character instead of dropping
 * it.
 */
#include "platform/text/Utf8.h"

#include <QStringDecoder>

namespace Utf8 {

QString text(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace Utf8
