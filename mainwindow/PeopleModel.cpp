#include "mainwindow/PeopleModel.h"

#include "core/Module1.h"
#include "mainwindow/IdIndex.h"
#include "platform/text/PolishOrder.h"

#include <algorithm>
#include <utility>

QModelIndex PeopleModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= int(m_rows.size()) ||
        column >= ColumnCount)
        return {};
    return createIndex(row, column);
}

int PeopleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PeopleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeopleModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r.texts[index.column()];
    case KeyRole:
        return index.column() == 0 ? QVariant(Module1::KeyFromId(r.id)) : QVariant();
    case TagRole:
        return index.column() == 0 ? QVariant(r.tag) : QVariant();
    default:
        return {};
    }
}

bool PeopleModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_rows[size_t(index.row())].texts[index.column()] = value.toString();
    if (index.column() == m_order.column)
        m_order = {};
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant PeopleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return QStringLiteral("Nazwisko");
    case GroupColumn:
        return QStringLiteral("Grupa");
    case CountColumn:
        return QStringLiteral("Ilość");
    default:
        return {};
    }
}

Qt::ItemFlags PeopleModel::flags(const QModelIndex &index) const
{
    // Rows never have rows below them: the view need not ask.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

bool PeopleModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    forgetPlaces();
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

void PeopleModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // Rows in that order already (a roster file's keep the list's) need only
    // a look at each neighbour.
    if (!isSorted(column, order)) {
        std::vector<QStringView> texts;
        texts.reserve(m_rows.size());
        for (const Row &r : m_rows)
            texts.emplace_back(r.texts[column]);
        reorder(PolishOrder::sortedPlaces(texts, order == Qt::DescendingOrder));
    }
    m_order = {column, order};
}

bool PeopleModel::sortLike(const std::vector<Row> &sorted, Order order)
{
    const int column = order.column;
    if (column < 0 || column >= ColumnCount || sorted.size() != m_rows.size())
        return false;
    std::vector<qint64> ids;
    ids.reserve(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Alike texts keep the order they come in, which may not be theirs.
        if (i > 0 && sorted[i].texts[column] == sorted[i - 1].texts[column])
            return false;
        ids.push_back(sorted[i].id);
    }
    const IdIndex placeOf(ids);
    if (placeOf.repeats())
        return false;
    std::vector<qsizetype> places(m_rows.size(), -1);
    for (size_t j = 0; j < m_rows.size(); ++j) {
        const qsizetype at = placeOf.find(m_rows[j].id);
        if (at < 0 || places[size_t(at)] >= 0 ||
            m_rows[j].texts[column] != sorted[size_t(at)].texts[column])
            return false;
        places[size_t(at)] = qsizetype(j);
    }
    reorder(places);
    m_order = order;
    return true;
}

void PeopleModel::reorder(const std::vector<qsizetype> &places)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows move in place, cycle by cycle: a second vector of 20,000 rows
    // would be fresh memory to fault in.
    std::vector<int> placeOf(m_rows.size(), -1);
    for (size_t i = 0; i < places.size(); ++i)
        placeOf[size_t(places[i])] = int(i);
    std::vector<bool> placed(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (placed[i])
            continue;
        Row held = std::move(m_rows[i]);
        size_t to = i;
        for (size_t from = size_t(places[to]); from != i; from = size_t(places[to])) {
            m_rows[to] = std::move(m_rows[from]);
            placed[to] = true;
            to = from;
        }
        m_rows[to] = std::move(held);
        placed[to] = true;
    }
    forgetPlaces();
    // The selection and the current row stay with their people.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(placeOf[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool PeopleModel::isSorted(int column, Qt::SortOrder order) const
{
    if (column < 0 || column >= ColumnCount)
        return false;
    for (size_t i = 1; i < m_rows.size(); ++i) {
        const int byText =
            PolishOrder::compare(m_rows[i - 1].texts[column], m_rows[i].texts[column]);
        if (order == Qt::AscendingOrder ? byText > 0 : byText < 0)
            return false;
    }
    return true;
}

void PeopleModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    forgetPlaces();
    m_order = {};
    endResetModel();
}

std::vector<PeopleModel::Row> PeopleModel::takeRows()
{
    beginResetModel();
    std::vector<Row> rows = std::exchange(m_rows, {});
    forgetPlaces();
    m_order = {};
    endResetModel();
    return rows;
}

void PeopleModel::appendRow(Row row)
{
    const int at = rowCount();
    beginInsertRows({}, at, at);
    // A built index keeps the first row of an id, as a search from the top finds it.
    if (!m_placeOf.isEmpty() && !m_placeOf.contains(row.id))
        m_placeOf.insert(row.id, at);
    m_rows.push_back(std::move(row));
    m_order = {};
    endInsertRows();
}

int PeopleModel::rowOf(qint64 id) const
{
    if (m_placeOf.isEmpty() && !m_rows.empty()) {
        m_placeOf.reserve(qsizetype(m_rows.size()));
        // From the bottom up: the first row of an id is the one kept.
        for (size_t i = m_rows.size(); i-- > 0;)
            m_placeOf.insert(m_rows[i].id, int(i));
    }
    return m_placeOf.value(id, -1);
}

void PeopleModel::setTexts(int column, const std::vector<std::pair<int, QString>> &texts)
{
    if (column < 0 || column >= ColumnCount)
        return;
    int first = rowCount();
    int last = -1;
    for (const auto &[row, text] : texts) {
        if (row < 0 || row >= rowCount())
            continue;
        m_rows[size_t(row)].texts[column] = text;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last < 0)
        return;
    if (column == m_order.column)
        m_order = {};
    Q_EMIT dataChanged(index(first, column), index(last, column), {Qt::DisplayRole, Qt::EditRole});
}
