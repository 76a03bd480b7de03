#include "masterdata/ListWindow.h"

#include "controls/BlueCommand.h"
#include "controls/PolishTreeItem.h"
#include "controls/ToolBarIcons.h"
#include "controls/ToolBarN.h"
#include "controls/cFlatHeader.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/ui/CutTextTips.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/NameListDelegate.h"
#include "masterdata/MasterDataCommon.h"
#include "masterdata/SelectItem.h"
#include "platform/db/Cursor.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QRawFont>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int KeyRole = Qt::UserRole;

// A row of the list: its texts, and its record's id and picture, which the
// row answers for itself rather than keeping a key text and a picture per row.
// While the list sorts, each row carries its place in the new order, worked
// out beforehand by sort keys: the list then moves its rows (and its
// selection, current row and scroll position with them) comparing places,
// not texts. Every row of the list is one of these.
class ListRow : public PolishTreeItem
{
public:
    ListRow(const QStringList &texts, qint64 rowId, const QVariant &icon)
        : PolishTreeItem(texts), id(rowId), m_icon(icon)
    {}

    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == Qt::DecorationRole)
            return m_icon;
        // "ID=" and the id, as every list and tree of the program keys its rows.
        if (column == 0 && role == KeyRole)
            return Module1::KeyFromId(id);
        return PolishTreeItem::data(column, role);
    }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const qsizetype otherPlace = static_cast<const ListRow &>(other).place;
        if (place >= 0 && otherPlace >= 0)
            return place < otherPlace;
        return PolishTreeItem::operator<(other);
    }

    const qint64 id;
    qsizetype place = -1;

private:
    const QVariant m_icon;
};

qint64 rowId(const QTreeWidgetItem *row)
{
    return static_cast<const ListRow *>(row)->id;
}

QStringList textsOf(const QTreeWidgetItem *row)
{
    QStringList texts;
    for (int c = 0; c < row->columnCount(); ++c)
        texts << row->text(c);
    return texts;
}

} // namespace

class ListWindow::Controls
{
public:
    BlueCommand *buttonOK = nullptr;
    cFlatHeader flatHeader;
};

ListWindow::ListWindow(const QString &table, const QIcon &rowIcon, SortStart sortStart,
                       QWidget *parent)
    : FilledDialog(parent), m_ui(std::make_unique<Controls>()), m_table(table),
      m_rowIcon(QVariant::fromValue(rowIcon)),
      m_sortRecorded(sortStart == SortStart::FirstColumnRecorded)
{}

ListWindow::~ListWindow()
{
    qDeleteAll(m_pending);
}

ToolBarN *ListWindow::buildFrame(const QString &toolbarName,
                                 const std::function<void(QWidget *page)> &fillPage)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *toolbar = new ToolBarN(this);
    toolbar->setObjectName(toolbarName);
    toolbar->setFixedHeight(ToolBarN::BarHeight);
    toolbar->setTitle(windowTitle());
    toolbar->setImageList(ToolBarIcons::buttons());
    layout->addWidget(toolbar);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(9, 9, 9, 9);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto *page = new QWidget(tabs);
    fillPage(page);
    tabs->addTab(page, QStringLiteral("Ogólne"));
    body->addWidget(tabs, 1);

    const MasterData::ButtonRow buttons =
        MasterData::addButtonRow(body, this, QStringLiteral("Wybierz"));
    m_ui->buttonOK = buttons.ok;
    m_ui->buttonOK->setVisible(false);
    layout->addLayout(body, 1);

    connect(buttons.ok, &BlueCommand::Click, this, &ListWindow::answerPicker);
    connect(buttons.close, &BlueCommand::Click, this, &QDialog::reject);
    return toolbar;
}

QTreeWidget *ListWindow::createList(QWidget *page, const QStringList &headers)
{
    m_lista = new QTreeWidget(page);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lista->setHeaderLabels(headers);
    m_lista->header()->setSectionsClickable(true);
    m_lista->header()->setStretchLastSection(false);
    m_lista->installEventFilter(this);
    CutTextTips::install(m_lista);
    connect(m_lista->header(), &QHeaderView::sectionClicked, this, &ListWindow::sortByColumn);
    connect(m_lista, &QTreeWidget::itemDoubleClicked, this, &ListWindow::listDoubleClicked);
    return m_lista;
}

void ListWindow::load()
{
    m_loaded = true;
    m_ui->flatHeader.Attach(m_lista);
    m_ui->flatHeader.ThinBorder(m_lista, true);
    Module1::LoadListViewColumns(this);
    if (!refill())
        keepClosed();
}

void ListWindow::showEvent(QShowEvent *event)
{
    // An instance shown again after closing starts from a fresh load.
    if (!m_loaded)
        load();
    QDialog::showEvent(event);
}

void ListWindow::done(int result)
{
    if (m_loaded) {
        m_loaded = false;
        Module1::SaveListViewColumns(this);
        m_ui->flatHeader.Detach();
    }
    setMyClass(nullptr);
    QDialog::done(result);
}

void ListWindow::setMyClass(SelectItem *picker)
{
    m_myClass = picker;
    m_ui->buttonOK->setVisible(picker != nullptr);
}

void ListWindow::addRow(qint64 id, const QStringList &texts, bool select)
{
    auto *row = new ListRow(texts, id, m_rowIcon);
    if (isOddRow(texts))
        ++m_oddRows;
    // A fill sorts once at its end; sorting after every row would be quadratic.
    if (m_filling && !select) {
        m_pending.append(row);
        return;
    }
    if (select)
        m_lista->clearSelection();
    m_lista->addTopLevelItem(row);
    updateUniformHeights();
    if (m_sorted)
        resort();
    if (select) {
        m_lista->setCurrentItem(row);
        m_lista->clearSelection();
        row->setSelected(true);
        m_lista->scrollToItem(row);
    }
}

void ListWindow::beginFill()
{
    m_lista->clear();
    qDeleteAll(m_pending);
    m_pending.clear();
    m_oddRows = 0;
    m_filling = true;
}

void ListWindow::endFill(int fallbackColumn)
{
    m_filling = false;
    QList<QTreeWidgetItem *> rows = std::exchange(m_pending, {});
    // Sorted once, apart from the list: by the user's column, rows of equal
    // texts there in the fallback column's order, as if sorted by that first.
    if (m_sorted) {
        PolishTreeItem::sortByText(rows, m_sortColumn, m_sortOrder, fallbackColumn);
        m_lista->header()->setSortIndicatorShown(true);
        m_lista->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    } else if (fallbackColumn >= 0) {
        PolishTreeItem::sortByText(rows, fallbackColumn);
        m_lista->header()->setSortIndicator(fallbackColumn, Qt::AscendingOrder);
    }
    m_lista->addTopLevelItems(rows);
    updateUniformHeights();
}

// While the texts of every row are drawn on one line of the list's font (and
// every row has the one picture), all rows are as high as the first, and the
// list need not lay out every row's texts to find its height: at 20,000
// people, End in the list takes 2 ms of processor time against 65.
bool ListWindow::isOddRow(const QStringList &texts)
{
    if (!m_face.isValid() || m_faceOf != m_lista->font()) {
        m_faceOf = m_lista->font();
        m_face = QRawFont::fromFont(m_faceOf);
    }
    return !std::all_of(texts.cbegin(), texts.cend(), [this](const QString &text) {
        return NameListDelegate::onOwnLine(m_face, text);
    });
}

void ListWindow::updateUniformHeights()
{
    const bool uniform = m_oddRows == 0;
    if (uniform == m_lista->uniformRowHeights())
        return;
    m_lista->setUniformRowHeights(uniform);
    // The list takes the common height from its first row when it lays its rows out.
    if (uniform)
        m_lista->doItemsLayout();
}

QList<QTreeWidgetItem *> ListWindow::selectedRows() const
{
    // By the selection's ranges: asking each row would go through every range.
    QList<int> places;
    const QItemSelection selection = m_lista->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        if (range.parent().isValid())
            continue;
        for (int r = range.top(); r <= range.bottom(); ++r)
            places.append(r);
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    QList<QTreeWidgetItem *> rows;
    rows.reserve(places.size());
    for (int r : std::as_const(places)) {
        if (QTreeWidgetItem *row = m_lista->topLevelItem(r))
            rows.append(row);
    }
    return rows;
}

QTreeWidgetItem *ListWindow::selectedRow() const
{
    QTreeWidgetItem *row = m_lista->currentItem();
    if (row && row->isSelected())
        return row;
    const auto selected = m_lista->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void ListWindow::rewriteSelectedRow(const QStringList &texts)
{
    QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    if (isOddRow(textsOf(row)))
        --m_oddRows;
    for (int c = 0; c < texts.size(); ++c)
        row->setText(c, texts.at(c));
    if (isOddRow(textsOf(row)))
        ++m_oddRows;
    updateUniformHeights();
    if (m_sorted)
        resort();
}

void ListWindow::editSelected()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    if (row != m_lista->currentItem())
        m_lista->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    editRow(rowId(row));
}

void ListWindow::deleteSelectedRows()
{
    const QList<QTreeWidgetItem *> doomed = selectedRows();
    if (doomed.isEmpty())
        return;
    if (Messages::show(QStringLiteral("Czy chcesz usunąć wybrane pozycje?"),
                       Messages::Icon::Question,
                       Messages::Buttons::YesNoCancel) != Messages::Answer::Yes)
        return;
    Db::Database *db = Globals::database();
    if (!db)
        return;
    // From the bottom up, in one piece: all of them go, or none.
    QList<QVariantList> ids;
    ids.reserve(doomed.size());
    for (auto it = doomed.crbegin(); it != doomed.crend(); ++it)
        ids.append(QVariantList{rowId(*it)});
    bool ok = false;
    {
        Db::Transaction transaction(*db);
        // The table is one of the program's own names, never user text.
        ok = transaction.isActive() &&
             db->executeEach(QStringLiteral("DELETE FROM %1 WHERE id=?").arg(m_table), ids) &&
             transaction.commit();
    }
    if (!ok) {
        Messages::critical(db->errorString());
        return;
    }
    removeRows(doomed);
}

void ListWindow::removeRows(const QList<QTreeWidgetItem *> &doomed)
{
    const QSet<const QTreeWidgetItem *> gone(doomed.cbegin(), doomed.cend());
    // The current row, when it goes, passes to the nearest row left above it,
    // else to the first row left: as when the rows go one by one from the bottom.
    QTreeWidgetItem *current = m_lista->currentItem();
    if (current && gone.contains(current)) {
        QTreeWidgetItem *next = nullptr;
        for (int i = m_lista->indexOfTopLevelItem(current); i >= 0 && !next; --i) {
            if (!gone.contains(m_lista->topLevelItem(i)))
                next = m_lista->topLevelItem(i);
        }
        for (int i = 0; i < m_lista->topLevelItemCount() && !next; ++i) {
            if (!gone.contains(m_lista->topLevelItem(i)))
                next = m_lista->topLevelItem(i);
        }
        current = next;
    }
    const int top = m_lista->verticalScrollBar()->value();
    // Every row out and the rest back in at once: with rows taken out one by
    // one, the list lays all its rows out again for each.
    QList<QTreeWidgetItem *> rows = m_lista->invisibleRootItem()->takeChildren();
    for (const QTreeWidgetItem *row : doomed) {
        if (isOddRow(textsOf(row)))
            --m_oddRows;
    }
    rows.removeIf([&gone](const QTreeWidgetItem *row) { return gone.contains(row); });
    qDeleteAll(doomed);
    m_lista->addTopLevelItems(rows);
    updateUniformHeights();
    // Laid out now, so that the list scrolls as far as before, as its rows allow.
    m_lista->doItemsLayout();
    m_lista->verticalScrollBar()->setValue(top);
    if (current)
        m_lista->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void ListWindow::answerPicker()
{
    QString answer;
    QList<qint64> chosen;
    for (const QTreeWidgetItem *row : selectedRows())
        chosen.append(rowId(row));
    Db::Database *db = Globals::database();
    if (db && !chosen.isEmpty()) {
        // The chosen rows' names as stored now, read in one walk over the
        // table; a row whose record is gone is left out.
        const QSet<qint64> wanted(chosen.cbegin(), chosen.cend());
        QHash<qint64, QString> names;
        names.reserve(wanted.size());
        const QStringList columns = pickerColumns();
        // The table and its columns are the program's own names, never user text.
        Db::Cursor rows(*db, QStringLiteral("SELECT id, %1 FROM %2 ORDER BY rowid")
                                 .arg(columns.join(u','), m_table));
        while (rows.next()) {
            const qint64 id = rows.integer(0);
            if (!wanted.contains(id) || names.contains(id))
                continue;
            QString name = rows.text(1);
            for (int c = 2; c <= columns.size(); ++c)
                name += u' ' + rows.text(c);
            names.insert(id, name);
        }
        if (rows.failed()) {
            Messages::critical(Messages::readFailure(db->errorString()));
            return;
        }
        for (qint64 id : std::as_const(chosen)) {
            const auto name = names.constFind(id);
            if (name == names.constEnd())
                continue;
            if (!answer.isEmpty())
                answer += SelectItem::Separator;
            answer += QString::number(id) + u';' + *name;
        }
    }
    if (m_myClass)
        m_myClass->setResult(answer);
    accept();
}

void ListWindow::sortByColumn(int column)
{
    if ((m_sorted || m_sortRecorded) && column == m_sortColumn) {
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    m_sorted = true;
    resort();
}

void ListWindow::resort()
{
    m_lista->header()->setSortIndicatorShown(true);
    m_lista->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(m_lista->topLevelItemCount());
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        rows.append(m_lista->topLevelItem(i));
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // The order by sort keys, rows of equal texts in their present order, as
    // the list's own stable sort would leave them.
    PolishTreeItem::sortByText(rows, m_sortColumn, m_sortOrder);
    // The list sorts by those places, in either direction.
    for (qsizetype i = 0; i < rows.size(); ++i)
        static_cast<ListRow *>(rows[i])->place = descending ? rows.size() - 1 - i : i;
    m_lista->sortItems(m_sortColumn, m_sortOrder);
    for (QTreeWidgetItem *row : std::as_const(rows))
        static_cast<ListRow *>(row)->place = -1;
}

void ListWindow::listDoubleClicked()
{
    if (m_myClass)
        answerPicker();
    else
        editSelected();
}

int ListWindow::showModal(QDialog &dialog)
{
    return dialog.exec();
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Another font may draw other texts on lines of other heights.
    if (watched == m_lista && event->type() == QEvent::FontChange && !m_filling) {
        m_oddRows = 0;
        for (int i = 0; i < m_lista->topLevelItemCount(); ++i) {
            if (isOddRow(textsOf(m_lista->topLevelItem(i))))
                ++m_oddRows;
        }
        updateUniformHeights();
    }
    if (watched == m_lista && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            editSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
