#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <vector>

// The rows of the main window's people list: name, group and the month's
// count of each person, with the person's id and the day of the last duty.
// A large unit lists tens of thousands of people, and every roster opened or
// made replaces them all: the rows are plain values, handed over and sorted
// at once, not an item object each.
class PeopleModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, GroupColumn, CountColumn, ColumnCount };
    // Column 0's key "ID=<id>" and tag (the day of the last duty).
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int TagRole = Qt::UserRole + 1;

    struct Row
    {
        qint64 id = 0;
        QString texts[ColumnCount];
        QString tag;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // The view asks for the index of every row whenever it lays the list out.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A row's text.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    // In Polish order of the column's texts (counts as texts, "10" before
    // "9"); rows of equal texts keep their order. The selection follows. The
    // list sorts by that column and order from now on (sortColumn()).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The column the list last sorted by, -1 before it ever did; its order.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    const std::vector<Row> &rows() const { return m_rows; }
    const Row &row(int row) const { return m_rows[size_t(row)]; }
    // All rows at once, in place of the ones there, in their order.
    void setRows(std::vector<Row> rows);
    // All rows, leaving the list empty.
    std::vector<Row> takeRows();
    // A row after the others; sort() puts it in its place.
    void appendRow(Row row);
    // Adds each person's change (by id) to the count in their row; a row
    // whose count falls to nothing goes. The changes of people without a row
    // come back. The counts are told to the views at once: a cell of a whole
    // unit changes tens of thousands.
    QHash<qint64, qint64> addToCounts(QHash<qint64, qint64> changes);

private:
    std::vector<Row> m_rows;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
