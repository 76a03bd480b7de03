#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

// Texts in the order Polish readers expect ("adamczyk" before "Zieliński",
// "Ćwik" between "Cygan" and "Dudek", "Łączność" before "Zwiad"), on every
// machine whatever its locale: Qt's Polish collation (QCollator); texts it
// finds equal fall back to their UTF-16 units, so only identical texts
// compare equal. The one comparison of names in lists, trees and the
// database's POLISH collation.
namespace PolishOrder {

// Below zero when a comes first, above zero when b does, zero for identical texts.
int compare(QStringView a, QStringView b);
// The same for UTF-8 texts (as SQLite keeps them), decoded as QString::fromUtf8
// decodes them.
int compareUtf8(QByteArrayView a, QByteArrayView b);
// The places 0..n-1 of texts in the order of compare(), or its reverse for
// descending; identical texts keep the order of their places. Each text is
// read once, into its collation sort key.
std::vector<qsizetype> sortedPlaces(const QList<QString> &texts, bool descending);
// The same for texts kept elsewhere, which the caller need not copy.
std::vector<qsizetype> sortedPlaces(const std::vector<QStringView> &texts, bool descending);

} // namespace PolishOrder
