#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The roster file container (.swx): the magic "DorvKadrelo", a NUL, the
// length of the text in decimal digits, the byte 0xB3, then the zlib stream
// of the text in windows-1250.
//
// Failure contract: nothing here shows a message. Reading gives back nothing
// (std::nullopt) for a file that cannot be read, a header without a plain
// decimal length, a length beyond MaxTextLength, a file larger than a
// container of that length, or a body zlib refuses.
namespace Compression {

// Longest text a container may declare; protects against hostile headers.
inline constexpr qint64 MaxTextLength = 256 * 1024 * 1024;

// zlib's output buffer for a text of n bytes: n + 1% + 12, halves to even.
qint64 BufferSize(qint64 n);

// The container for text (XML: characters windows-1250 lacks become &#N;).
// *result receives compress's code, 0 (Z_OK) on success; the content is only
// meaningful then.
QByteArray CompressText(const QString &text, int *result = nullptr);

// CompressText written through FileWriter: a failure keeps the old file.
bool SaveFile(const QString &path, const QString &text, QString *error = nullptr);

// The stored text's windows-1250 bytes, or nothing when the container is damaged.
std::optional<QByteArray> InflateBytes(const QByteArray &content);
// The same from a file, opened and read once. A file that cannot be opened
// or read gives nothing with the Polish reason in *readError; a damaged
// container gives nothing and leaves *readError as it was.
std::optional<QByteArray> InflateFile(const QString &path, QString *readError = nullptr);
// The same decoded.
std::optional<QString> DecompressBytes(const QByteArray &content);
std::optional<QString> DecompressFile(const QString &path);

} // namespace Compression
