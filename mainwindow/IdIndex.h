#pragma once

#include <QHash>
#include <QtGlobal>

#include <vector>

// The places of things by their record ids (the people of a unit): a table
// where the ids lie close together, as a unit numbers its people from one
// up, a hash where they do not. Tens of thousands of ids scattered in a
// hash cost a trip to memory each time one is looked up.
class IdIndex
{
public:
    // ids[i] stands at place i; the last place of an id stands for it.
    explicit IdIndex(const std::vector<qint64> &ids);

    // The place of the id, -1 for none.
    qsizetype find(qint64 id) const;
    // Some id stood at more than one place.
    bool repeats() const { return m_repeats; }

private:
    qint64 m_first = 0;
    std::vector<int> m_table; // 1 + the place of each id from m_first on; 0: none
    QHash<qint64, int> m_hash;
    bool m_repeats = false;
};
