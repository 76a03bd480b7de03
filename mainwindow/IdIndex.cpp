/*
 * Maps record ids to their places, either as a dense table indexed from the smallest id or as a
 * hash, depending on how close together the ids lie; find reads whichever structure the
 * constructor filled, and repeats records whether any id was given twice.
 */
#include "mainwindow/IdIndex.h"

#include <algorithm>

IdIndex::IdIndex(const std::vector<qint64> &ids)
{
    if (ids.empty())
        return;
    const auto [low, high] = std::minmax_element(ids.cbegin(), ids.cend());
    m_first = *low;
    // The difference is taken in quint64 so ids far apart, even of opposite sign, do not overflow
    // signed arithmetic.
    const quint64 span = quint64(*high) - quint64(*low);
    // For example, 10 ids from 0 to 1000 give a span of 1000, below 4*10+1024 = 1064, so a table
    // of 1001 slots is used.
    if (span < quint64(4 * ids.size() + 1024)) {
        m_table.assign(size_t(span) + 1, 0);
        for (size_t i = 0; i < ids.size(); ++i) {
            int &place = m_table[size_t(quint64(ids[i]) - quint64(m_first))];
            m_repeats = m_repeats || place != 0;
            place = int(i) + 1;
        }
        return;
    }
    m_hash.reserve(qsizetype(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        m_repeats = m_repeats || m_hash.contains(ids[i]);
        m_hash.insert(ids[i], int(i));
    }
}

qsizetype IdIndex::find(qint64 id) const
{
    if (!m_table.empty()) {
        const quint64 at = quint64(id) - quint64(m_first);
        return id < m_first || at >= m_table.size() ? -1 : qsizetype(m_table[size_t(at)]) - 1;
    }
    const auto it = m_hash.constFind(id);
    return it == m_hash.constEnd() ? -1 : qsizetype(*it);
}
