#include "platform/text/PolishOrder.h"

#include "platform/text/Utf8.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace PolishOrder {

namespace {

const QCollator &collator()
{
    static const QCollator polish{QLocale(QLocale::Polish)};
    return polish;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

int compare(QStringView a, QStringView b)
{
    const int order = sign(collator().compare(a, b));
    return order != 0 ? order : sign(a.compare(b));
}

int compareUtf8(QByteArrayView a, QByteArrayView b)
{
    return compare(Utf8::text(a), Utf8::text(b));
}

std::vector<qsizetype> sortedPlaces(const QList<QString> &texts, bool descending)
{
    return sortedPlaces(std::vector<QStringView>(texts.cbegin(), texts.cend()), descending);
}

std::vector<qsizetype> sortedPlaces(const std::vector<QStringView> &texts, bool descending)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (QStringView text : texts)
        keys.push_back(collator().sortKey(text.toString()));
    std::vector<qsizetype> places(texts.size());
    std::iota(places.begin(), places.end(), 0);
    std::stable_sort(places.begin(), places.end(), [&](qsizetype a, qsizetype b) {
        int order = keys[size_t(a)].compare(keys[size_t(b)]);
        if (order == 0)
            order = texts[size_t(a)].compare(texts[size_t(b)]);
        return descending ? order > 0 : order < 0;
    });
    return places;
}

} // namespace PolishOrder
