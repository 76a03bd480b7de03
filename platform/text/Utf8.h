#pragma once

#include <QByteArrayView>
#include <QString>

// Texts read from UTF-8 as they were stored, for every layer that keeps
// texts in UTF-8 (SQLite, pugixml). QString::fromUtf8 takes a leading U+FEFF
// for a byte order mark and drops it; a stored name may begin with one.
namespace Utf8 {

// Bytes that are no UTF-8 become U+FFFD, as QString::fromUtf8 makes them.
QString text(QByteArrayView bytes);

} // namespace Utf8
