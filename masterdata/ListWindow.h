#pragma once

#include "core/ui/FilledDialog.h"

#include <QFont>
#include <QIcon>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class SelectItem;
class ToolBarN;

// What the people and duties windows share: a toolbar over one "Ogólne" tab
// with the list of one table's rows, "Wybierz"/"Zamknij" below, sorting by a
// header click, Enter or a double click to edit, and the picker's answer.
// When its rows cannot be read as it is made, it does not come up.
class ListWindow : public FilledDialog
{
    Q_OBJECT

public:
    ~ListWindow() override;

    // Picking mode when set; call before showing. Not owned.
    void setMyClass(SelectItem *picker);
    SelectItem *MyClass() const { return m_myClass; }

    // Hands the selected rows still in the table to the picker, then closes;
    // when their names cannot be read, tells the user why and stays open.
    void answerPicker();
    // A click on the column's header: the same column again flips the order.
    void sortByColumn(int column);

    QTreeWidget *lista() const { return m_lista; }

    void done(int result) override;

protected:
    // How the first header click on the first column sorts: ascending, or
    // (FirstColumnRecorded) as if the list were already sorted by it.
    enum class SortStart { Unsorted, FirstColumnRecorded };

    ListWindow(const QString &table, const QIcon &rowIcon, SortStart sortStart, QWidget *parent);

    // Shows an editor modally; tests override it to drive the editor in place.
    virtual int showModal(QDialog &dialog);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The toolbar, the tab with the page fillPage lays out, the button row.
    ToolBarN *buildFrame(const QString &toolbarName,
                         const std::function<void(QWidget *page)> &fillPage);
    // The list on the page; the caller sizes its columns and places it.
    QTreeWidget *createList(QWidget *page, const QStringList &headers);

    // Restores the column widths and fills the window.
    void load();
    // False, after telling the user why, when a read failed.
    virtual bool refill() = 0;
    // Opens the editor of the row with the id.
    virtual void editRow(qint64 id) = 0;
    // The table's columns whose texts, joined by blanks, follow "<id>;" in
    // the picker's answer.
    virtual QStringList pickerColumns() const = 0;

    bool isSorted() const { return m_sorted; }
    // A fill of the list: beginFill empties it, the rows added until endFill
    // are sorted once there, by the user's column when the user sorted, else
    // by fallbackColumn (-1: left in the order added), and handed to the
    // list at once.
    void beginFill();
    void endFill(int fallbackColumn = -1);
    void addRow(qint64 id, const QStringList &texts, bool select);
    void rewriteSelectedRow(const QStringList &texts);
    void editSelected();
    // Asks, then deletes the selected rows from the table and the list.
    void deleteSelectedRows();

private:
    QTreeWidgetItem *selectedRow() const;
    // The selected rows in list order.
    QList<QTreeWidgetItem *> selectedRows() const;
    void listDoubleClicked();
    // Sorts the list by the user's column.
    void resort();
    // Takes the rows out of the list and deletes them.
    void removeRows(const QList<QTreeWidgetItem *> &rows);
    // Whether a row of these texts needs a height of its own.
    bool isOddRow(const QStringList &texts);
    void updateUniformHeights();

    class Controls;
    std::unique_ptr<Controls> m_ui;
    const QString m_table;
    const QVariant m_rowIcon; // the picture of every row
    QTreeWidget *m_lista = nullptr;
    SelectItem *m_myClass = nullptr;
    bool m_loaded = false;
    bool m_sortRecorded = false;
    bool m_sorted = false;
    bool m_filling = false;
    QList<QTreeWidgetItem *> m_pending; // the rows of a fill, not yet in the list
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // Rows whose texts are not drawn on one line of the font's own height.
    int m_oddRows = 0;
    QFont m_faceOf;  // the list's font, as m_face was made of it
    QRawFont m_face; // its own glyphs, without the fonts standing in for it
};
