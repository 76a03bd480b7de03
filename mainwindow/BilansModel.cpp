/*
 * Holds the balance tree as one flat array of nodes for a Qt tree view. A Tree collects entries in
 * the order they are added, and setTree turns them into nodes so that each node's children sit
 * side by side from its `first` number. Every model index carries its node number as the internal
 * id, and node 0 is the root above the top level. setOpen, text and next work on that numbering,
 * and every new setTree replaces it in one model reset.
 */
#include "mainwindow/BilansModel.h"

#include "platform/text/PolishOrder.h"

#include <algorithm>
#include <utility>

// No deduplication: each call appends a new text, and nodes share a text only by being given the
// same number.
int BilansModel::Tree::text(const QString &text)
{
    m_texts.append(text);
    return int(m_texts.size() - 1);
}

// Entries are numbered in the order added; parent must be a number returned earlier, since setTree
// computes levels assuming parent < child.
int BilansModel::Tree::add(int parent, int text, Picture picture, Key key, quint8 flags)
{
    m_entries.push_back({parent, text, key, picture, flags});
    return int(m_entries.size() - 1);
}

void BilansModel::Tree::reserve(qsizetype nodes, qsizetype texts)
{
    m_entries.reserve(size_t(nodes));
    m_texts.reserve(texts);
}

BilansModel::BilansModel(QObject *parent) : QAbstractItemModel(parent)
{
    // Even an empty model has the root node; with count 0 it shows no rows.
    m_nodes.push_back({.parent = -1, .first = 1});
}

BilansModel::~BilansModel() = default;

void BilansModel::setPictures(const QIcon &folder, const QIcon &openFolder, const QIcon &person,
                              const QIcon &line)
{
    // The first three slots follow the Picture values, so data indexes them by the enum; slot 3 is
    // used only for an open folder.
    m_pictures[0] = folder;
    m_pictures[1] = person;
    m_pictures[2] = line;
    m_pictures[3] = openFolder;
}

void BilansModel::setTree(Tree tree)
{
    using Entry = Tree::Entry;
    const std::vector<Entry> &entries = tree.m_entries;
    const int n = int(entries.size());

    // The entries grouped by parent in the order added (a counting sort).
    std::vector<int> start(size_t(n) + 2, 0);
    // Example: parents -1, -1, 0 count into slots 1, 1, 2, giving start {0,2,3,3,3} after the
    // sums; placing moves entries 0 and 1 to positions 0 and 1 and entry 2 to position 2, leaving
    // start {2,3,3,3,3}.
    for (const Entry &entry : entries)
        ++start[size_t(entry.parent + 2)];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<int> order(entries.size());
    for (int e = 0; e < n; ++e)
        order[size_t(start[size_t(entries[size_t(e)].parent + 1)]++)] = e;
    // The children of entry p now stand in order from start[p] (the top
    // level's from 0) to before start[p + 1].

    if (tree.m_sortedLevel >= 0 && n > 0) {
        std::vector<int> level(entries.size());
        for (int e = 0; e < n; ++e) {
            const int parent = entries[size_t(e)].parent;
            // Relies on a parent being numbered before its children, so its level is already
            // known.
            level[size_t(e)] = parent < 0 ? 0 : level[size_t(parent)] + 1;
        }
        // Each text of the sorted level gets its place among them once;
        // equal texts share it, so the sort by place keeps their order.
        std::vector<int> rank(size_t(tree.m_texts.size()), -1);
        QList<QString> texts;
        std::vector<int> textOf;
        for (int e = 0; e < n; ++e) {
            const int text = entries[size_t(e)].text;
            // Each text number is taken once; 0 here only marks it as seen until the real place is
            // set below.
            if (level[size_t(e)] == tree.m_sortedLevel && rank[size_t(text)] < 0) {
                rank[size_t(text)] = 0;
                texts.append(tree.m_texts.at(text));
                textOf.push_back(text);
            }
        }
        const std::vector<qsizetype> places = PolishOrder::sortedPlaces(texts, false);
        int place = 0;
        for (size_t i = 0; i < places.size(); ++i) {
            // Distinct text numbers with equal strings get one place: "Nowak", "Adam", "Nowak"
            // rank 1, 0, 1, so stable_sort keeps the two Nowak entries in their added order.
            if (i > 0 && texts.at(places[i]) != texts.at(places[i - 1]))
                ++place;
            rank[size_t(textOf[size_t(places[i])])] = place;
        }
        const auto byRank = [&](int a, int b) {
            return rank[size_t(entries[size_t(a)].text)] < rank[size_t(entries[size_t(b)].text)];
        };
        for (int parent = -1; parent < n; ++parent) {
            const int begin = parent < 0 ? 0 : start[size_t(parent)];
            const int end = start[size_t(parent + 1)];
            // All siblings share a level, so checking the first child decides for the whole group.
            if (end - begin > 1 && level[size_t(order[size_t(begin)])] == tree.m_sortedLevel)
                std::stable_sort(order.begin() + begin, order.begin() + end, byRank);
        }
    }

    // Numbered level by level, so that the children of each node follow one
    // another: the root first, then each node's children as it comes.
    std::vector<Node> nodes(size_t(n) + 1);
    std::vector<int> entryOf(size_t(n) + 1, -1);
    int next = 1;
    // A breadth-first numbering whose bound grows as children are numbered; node 0 stands for
    // entry -1, whose children are the top level from 0 to start[0].
    for (int node = 0; node < next; ++node) {
        const int entry = entryOf[size_t(node)];
        const int begin = entry < 0 ? 0 : start[size_t(entry)];
        const int end = start[size_t(entry + 1)];
        Node &parent = nodes[size_t(node)];
        if (entry < 0)
            parent = {.parent = -1};
        parent.first = next;
        parent.count = end - begin;
        for (int i = begin; i < end; ++i) {
            const Entry &child = entries[size_t(order[size_t(i)])];
            // The child's own first and count are set later, when the loop reaches its number.
            nodes[size_t(next)] = {.parent = node,
                                   .row = i - begin,
                                   .text = child.text,
                                   .key = child.key,
                                   .picture = child.picture,
                                   .flags = child.flags};
            entryOf[size_t(next)] = order[size_t(i)];
            ++next;
        }
    }

    // Only the swap is inside the reset, so the view never sees a half-built tree.
    beginResetModel();
    m_nodes = std::move(nodes);
    m_texts = std::move(tree.m_texts);
    endResetModel();
}

void BilansModel::setOpen(const QModelIndex &index, bool open)
{
    const int node = nodeOf(index);
    // The root, foreign indexes and non-folder nodes are left as they are.
    if (node <= 0 || m_nodes[size_t(node)].picture != Picture::Folder)
        return;
    quint8 &flags = m_nodes[size_t(node)].flags;
    if (bool(flags & Open) == open)
        return;
    flags ^= Open;
    Q_EMIT dataChanged(index, index, {Qt::DecorationRole});
}

QString BilansModel::text(const QModelIndex &index) const
{
    const int node = nodeOf(index);
    return node > 0 ? textOf(node) : QString();
}

QModelIndex BilansModel::next(const QModelIndex &index) const
{
    int node = nodeOf(index);
    if (node <= 0)
        return {};
    // Children are contiguous, so node + 1 is the next sibling; without children the walk climbs
    // until some ancestor has one.
    if (m_nodes[size_t(node)].count > 0)
        return indexOf(m_nodes[size_t(node)].first);
    for (; node > 0; node = m_nodes[size_t(node)].parent) {
        const Node &at = m_nodes[size_t(node)];
        // For a top-level node the parent is the root, whose count is the number of top-level
        // rows.
        if (at.row + 1 < m_nodes[size_t(at.parent)].count)
            return indexOf(node + 1);
    }
    return {};
}

QModelIndex BilansModel::index(int row, int column, const QModelIndex &parent) const
{
    const int node = nodeOf(parent);
    // A negative node marks an index from another model or one out of range.
    if (node < 0 || column != 0 || row < 0 || row >= m_nodes[size_t(node)].count)
        return {};
    return createIndex(row, 0, quintptr(m_nodes[size_t(node)].first + row));
}

QModelIndex BilansModel::parent(const QModelIndex &child) const
{
    const int node = nodeOf(child);
    return node > 0 ? indexOf(m_nodes[size_t(node)].parent) : QModelIndex();
}

QModelIndex BilansModel::sibling(int row, int column, const QModelIndex &index) const
{
    const int node = nodeOf(index);
    if (node <= 0 || column != 0)
        return {};
    const Node &parent = m_nodes[size_t(m_nodes[size_t(node)].parent)];
    if (row < 0 || row >= parent.count)
        return {};
    return createIndex(row, 0, quintptr(parent.first + row));
}

int BilansModel::rowCount(const QModelIndex &parent) const
{
    const int node = nodeOf(parent);
    return node < 0 ? 0 : m_nodes[size_t(node)].count;
}

int BilansModel::columnCount(const QModelIndex &parent) const
{
    return nodeOf(parent) < 0 ? 0 : 1;
}

bool BilansModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant BilansModel::data(const QModelIndex &index, int role) const
{
    const int node = nodeOf(index);
    if (node <= 0)
        return {};
    const Node &at = m_nodes[size_t(node)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return textOf(node);
    case Qt::DecorationRole:
        // The Open flag wins over the node's own picture.
        return m_pictures[at.flags & Open ? 3 : int(at.picture)];
    case KeyRole:
        return at.key.text < 0 ? QVariant() : QVariant(keyOf(node));
    case FolderRole:
        return at.picture == Picture::Folder ? QVariant(true) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags BilansModel::flags(const QModelIndex &index) const
{
    const int node = nodeOf(index);
    if (node <= 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_nodes[size_t(node)].count == 0)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

int BilansModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return 0;
    // An index kept from before a reset can point past the new array; it maps to -1 and so gets no
    // rows and no data.
    if (index.model() != this || index.internalId() >= m_nodes.size())
        return -1;
    return int(index.internalId());
}

QModelIndex BilansModel::indexOf(int node) const
{
    return node > 0 ? createIndex(m_nodes[size_t(node)].row, 0, quintptr(node)) : QModelIndex();
}

QString BilansModel::textOf(int node) const
{
    const Node &at = m_nodes[size_t(node)];
    const QString &text = m_texts.at(at.text);
    if (!(at.flags & Counted))
        return text;
    // The count is the number of children, added when the text is asked for: a person with three
    // children shows "Nowak - 3".
    return text + QStringLiteral(" - ") + QString::number(at.count);
}

QString BilansModel::keyOf(int node) const
{
    const Node &at = m_nodes[size_t(node)];
    const QString own = QChar(at.key.letter) + m_texts.at(at.key.text);
    // Each KeyUnderParent node prefixes its parent's key: a parent keyed 'D' "5" and a child keyed
    // 'S' "12" give "D5.S12".
    return at.flags & KeyUnderParent ? keyOf(at.parent) + u'.' + own : own;
}
