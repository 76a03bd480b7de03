#include "mainwindow/CellList.h"

#include "engine/Algorytmy.h"

#include "controls/BlueCommand.h"
#include "controls/TBNItems.h"
#include "controls/ToolBarIcons.h"
#include "controls/ToolBarN.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/Options.h"
#include "core/XML.h"
#include "core/ui/FlexGrid.h"
#include "core/ui/Guard.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/NameListDelegate.h"
#include "mainwindow/PeopleModel.h"
#include "mainwindow/UnitPeople.h"
#include "masterdata/MasterDataCommon.h"
#include "masterdata/SelectItem.h"
#include "platform/text/WholeNumber.h"
#include "platform/xml/XmlDocument.h"

#include <QHBoxLayout>
#include <QHash>
#include <QListWidget>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int IdRole = Qt::UserRole;

bool isLineBreak(const Xml::Node &node)
{
    return node.type() == Xml::Node::Type::Text && node.text().trimmed().isEmpty();
}

} // namespace

CellList::CellList(Xml::Document *document, FlexGrid *grid, PeopleModel *people, const QDate &month,
                   QWidget *parent)
    : QDialog(parent), m_document(document), m_grid(grid), m_people(people), m_month(month)
{
    setObjectName(QStringLiteral("CellList"));
    setWindowTitle(QStringLiteral("Lista osób w komórce"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new ToolBarN(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setFixedHeight(ToolBarN::BarHeight);
    m_toolBar->setTitle(QStringLiteral("Wybór osób"));
    m_toolBar->setImageList(ToolBarIcons::buttons());
    TBNItems *items = m_toolBar->ListItems();
    items->Add(QStringLiteral("new"), QStringLiteral("Dodaj"), QString());
    items->Add(QStringLiteral("del"), QStringLiteral("Usuń"), QString());
    layout->addWidget(m_toolBar);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(9, 9, 9, 9);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto *page = new QWidget(tabs);
    auto *pageLayout = new QVBoxLayout(page);
    m_list = new QListWidget(page);
    m_list->setObjectName(QStringLiteral("List1"));
    NameListDelegate::install(m_list);
    Module1::FlatBorder(m_list);
    pageLayout->addWidget(m_list);
    tabs->addTab(page, QStringLiteral("Wybór osób"));
    body->addWidget(tabs, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_buttonSave =
        MasterData::makeButton(this, QStringLiteral("ButtonSave"), QStringLiteral("Zapisz"));
    m_buttonClose =
        MasterData::makeButton(this, QStringLiteral("ButtonClose"), QStringLiteral("Anuluj"));
    m_buttonClose->setCancel(true);
    buttons->addWidget(m_buttonSave);
    buttons->addWidget(m_buttonClose);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    connect(m_toolBar, &ToolBarN::ItemClick, this,
            [this](const QString &key) { Ui::guarded([&] { toolbarClick(key); }); });
    connect(m_buttonSave, &BlueCommand::Click, this, [this] { Ui::guarded([this] { save(); }); });
    connect(m_buttonClose, &BlueCommand::Click, this, &QDialog::reject);

    resize(420, 460);
}

CellList::~CellList() = default;

QString CellList::cellPath(int day, qint64 dutyId)
{
    return QStringLiteral("/Baza/Dzien[./@Id='") + QString::number(day) +
           QStringLiteral("']/Sluzba[./@Id='") + QString::number(dutyId) + QStringLiteral("']");
}

bool CellList::openCell(int row, int col)
{
    if (!m_document || !m_grid || row < m_grid->fixedRows() || col < m_grid->fixedCols() ||
        row >= m_grid->rows() || col >= m_grid->cols())
        return false;
    m_grid->setCurrentCell(row, col);
    return GetList(cellPath(row, m_grid->colData(col)));
}

bool CellList::GetList(const QString &path)
{
    m_path = path;
    m_changed = false;
    m_row = m_grid ? m_grid->row() : -1;
    m_col = m_grid ? m_grid->col() : -1;
    m_list->clear();
    m_added.clear();
    m_removed.clear();
    if (!m_document)
        return true;
    const std::optional<UnitPeople> unit = UnitPeople::readOrTell();
    if (!unit)
        return false;
    for (const Xml::Node &osoba : m_document->selectNodes(path + QStringLiteral("/Osoba"))) {
        const std::optional<qint64> id = WholeNumber::parse(osoba.attribute(QStringLiteral("Id")));
        const UnitPeople::Person *person = id ? unit->person(*id) : nullptr;
        if (!person)
            continue;
        auto *item = new QListWidgetItem(person->name(), m_list);
        item->setData(IdRole, *id);
    }
    return true;
}

QList<qint64> CellList::ids() const
{
    QList<qint64> result;
    for (int i = 0; i < m_list->count(); ++i)
        result << m_list->item(i)->data(IdRole).toLongLong();
    return result;
}

void CellList::toolbarClick(const QString &key)
{
    if (key == QLatin1String("new"))
        addPeople();
    else if (key == QLatin1String("del"))
        removeSelected();
}

QString CellList::pickPeople()
{
    SelectItem picker;
    picker.setRodzaj(SelectItem::People);
    picker.Show();
    return picker.Result();
}

void CellList::addPeople()
{
    addEntries(pickPeople());
}

void CellList::addEntries(const QString &result)
{
    if (result.isEmpty())
        return;
    const QList<qint64> shown = ids();
    QSet<qint64> listed(shown.begin(), shown.end());
    QListWidgetItem *last = nullptr;
    for (const QStringView entry : QStringView(result).split(SelectItem::Separator)) {
        // "id;name", the name up to a further ";" if any.
        const qsizetype first = entry.indexOf(u';');
        const std::optional<qint64> id = WholeNumber::parse(first < 0 ? entry : entry.left(first));
        // Compared by id: two people of one name may serve together.
        if (!id || listed.contains(*id))
            continue;
        listed.insert(*id);
        QStringView name = first < 0 ? QStringView() : entry.mid(first + 1);
        if (const qsizetype end = name.indexOf(u';'); end >= 0)
            name = name.left(end);
        last = new QListWidgetItem(name.isEmpty() ? QString() : name.toString());
        last->setData(IdRole, *id);
        m_list->addItem(last);
        m_added.append(*id);
    }
    // The last one added becomes the selected row once all are in: selecting
    // each in turn lays the whole list out again every time.
    if (last)
        m_list->setCurrentItem(last);
}

void CellList::removeSelected()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        const auto selected = m_list->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    if (item)
        m_removed.append(item->data(IdRole).toLongLong());
    delete item;
}

void CellList::save()
{
    Xml::Node cell = m_document ? m_document->selectSingleNode(m_path) : Xml::Node();
    if (!cell) {
        // No such cell in the roster: there is nothing to write the list into.
        accept();
        return;
    }
    // Nothing changes unless the people can be read: the list stays for
    // another try or "Anuluj".
    const std::optional<UnitPeople> unit = UnitPeople::readOrTell();
    if (!unit)
        return;

    // The cell emptied with the line breaks that followed each Osoba, so
    // repeated saves do not pile up blank lines.
    QList<QPair<QString, QString>> before;
    for (const Xml::Node &osoba : cell.childElements(QStringLiteral("Osoba"))) {
        before << qMakePair(osoba.attribute(QStringLiteral("Id")),
                            osoba.firstChildElement(QStringLiteral("Nazwisko")).text());
        const Xml::Node next = osoba.nextSibling();
        if (next && isLineBreak(next))
            cell.removeChild(next);
        cell.removeChild(osoba);
    }

    const QString cellShow =
        Globals::options() ? Globals::options()->GetOption(QStringLiteral("CellShow")) : QString();
    // Every place but the list's last row is followed by an empty line, also
    // when the last row is passed over, as an opened roster shows such a cell.
    const Algorytmy::CellPattern pattern(cellShow);
    QString cellText;
    QList<QPair<QString, QString>> after;
    QSet<qint64> written;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        const qint64 id = item->data(IdRole).toLongLong();
        const UnitPeople::Person *person = unit->person(id);
        const QString *group = person ? unit->groupOf(*person) : nullptr;
        if (!group)
            continue;
        cellText += pattern.text(person->nazwisko, person->imie, person->stopien, *group);
        if (i + 1 < m_list->count())
            cellText += Algorytmy::CellSeparator;
        XML::AddPersonNode(cell, item->text(), id);
        after << qMakePair(QString::number(id), item->text());
        written.insert(id);
    }
    m_changed = after != before;

    // The people list: each person added counts one duty more, each one
    // removed one less, so that removed and added again (or the other way
    // round) is as before. Someone added but passed over (gone from ludzie or
    // grupy) does not serve in the cell and gains nothing; nobody else's
    // count changes.
    if (m_people) {
        QHash<qint64, qint64> changes;
        for (const qint64 id : std::as_const(m_added))
            ++changes[id];
        for (const qint64 id : std::as_const(m_removed))
            --changes[id];
        changes.removeIf([&written](const QHash<qint64, qint64>::iterator change) {
            return change.value() == 0 || (change.value() > 0 && !written.contains(change.key()));
        });
        // Whoever has no row yet gets one, with the cell's day as the last duty.
        QHash<qint64, qint64> unlisted = m_people->addToCounts(changes);
        const QString day =
            QDate(m_month.year(), m_month.month(), m_row).toString(QStringLiteral("yyyy-MM-dd"));
        for (const qint64 id : std::as_const(m_added)) {
            const qint64 count = unlisted.take(id);
            if (count <= 0)
                continue;
            const UnitPeople::Person &person = *unit->person(id);
            m_people->appendRow(
                {id, {person.name(), *unit->groupOf(person), QString::number(count)}, day});
        }
        // The list keeps its order: new rows and changed counts take their places.
        if (!changes.isEmpty() && m_people->sortColumn() >= 0)
            m_people->sort(m_people->sortColumn(), m_people->sortOrder());
    }

    if (m_grid && m_row >= 0 && m_col >= 0) {
        m_grid->setText(m_row, m_col, cellText);
        m_grid->growRowsToText(m_row);
    }
    accept();
}
