/*
 * Implements the people list as a flat table over a vector of plain rows. No index has a parent,
 * and only column 0 carries the key and tag roles. Each change to the rows is wrapped in its
 * matching begin/end or layout signals, so views and persistent indexes stay in step. sort()
 * remembers its column and order and reorders the rows by PolishOrder. addToCounts edits the
 * counts in place and drops any row whose count reaches zero or below.
 */
#include "mainwindow/PeopleModel.h"

#include "core/Module1.h"
#include "platform/text/PolishOrder.h"

#include <algorithm>
#include <utility>

QModelIndex PeopleModel::index(int row, int column, const QModelIndex &parent) const
{
    // A request for a child or an out-of-range cell gets an invalid index, so data() and setData()
    // never reach outside m_rows.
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
    // checkIndex turns away indexes that are invalid, belong to another model or have a parent,
    // which keeps the row lookup below in range.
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
    // Any text is accepted, even in the count column; addToCounts later reads a non-numeric count
    // as 0.
    m_rows[size_t(index.row())].texts[index.column()] = value.toString();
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
    // An empty or overrunning span is refused before beginRemoveRows, which must be given a real
    // range.
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

void PeopleModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column leaves the rows and the remembered sort column as they were.
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    std::vector<QStringView> texts;
    texts.reserve(m_rows.size());
    for (const Row &r : m_rows)
        texts.emplace_back(r.texts[column]);
    // places holds old row numbers in their new order; for texts "b","a","c" sorted ascending,
    // places is 1,0,2.
    const std::vector<qsizetype> places =
        PolishOrder::sortedPlaces(texts, order == Qt::DescendingOrder);

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> placeOf(m_rows.size());
    for (const qsizetype place : places) {
        // placeOf is the inverse map, old row to new row; in the example it becomes 1,0,2, so old
        // row 0 moves to row 1.
        placeOf[size_t(place)] = int(sorted.size());
        sorted.push_back(std::move(m_rows[size_t(place)]));
    }
    m_rows = std::move(sorted);
    // The selection and the current row stay with their people.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(placeOf[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void PeopleModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::vector<PeopleModel::Row> PeopleModel::takeRows()
{
    beginResetModel();
    std::vector<Row> rows = std::exchange(m_rows, {});
    endResetModel();
    return rows;
}

void PeopleModel::appendRow(Row row)
{
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
}

QHash<qint64, qint64> PeopleModel::addToCounts(QHash<qint64, qint64> changes)
{
    // first and last bound the rows whose text changed, so a single dataChanged covers them all;
    // when no count changes, last stays -1 and nothing is emitted.
    int first = rowCount();
    int last = -1;
    std::vector<int> emptied;
    for (int r = 0; r < rowCount(); ++r) {
        Row &row = m_rows[size_t(r)];
        // take() removes the id from changes, so only the ids without a row remain to be returned;
        // a missing id yields 0 and the row is skipped.
        const qint64 change = changes.take(row.id);
        if (change == 0)
            continue;
        // For example, a count of "3" with a change of -3 gives 0, so the row is marked for
        // removal rather than shown as 0.
        const qint64 count = row.texts[CountColumn].toLongLong() + change;
        if (count <= 0) {
            emptied.push_back(r);
            continue;
        }
        row.texts[CountColumn] = QString::number(count);
        first = std::min(first, r);
        last = std::max(last, r);
    }
    if (last >= 0)
        Q_EMIT dataChanged(index(first, CountColumn), index(last, CountColumn),
                           {Qt::DisplayRole, Qt::EditRole});
    // Rows are removed from the back so the lower numbers in emptied stay valid; dataChanged has
    // already gone out before any removal shifts the rows.
    for (auto r = emptied.crbegin(); r != emptied.crend(); ++r)
        removeRows(*r, 1);
    return changes;
}
