/*
 * Edits one rule: a combo box picks its kind, and lists hold its arguments: a first list, an
 * optional second list and a list of day ranges. The Kinds table decides the frame captions,
 * whether the second list is used, and the number each list's "Dodaj" hands to the host's pick.
 * Choosing a kind clears every list. Each argument list keeps its ids in m_ids and the day list
 * keeps its raw ranges in m_dayRanges, both parallel to the list rows, so adds and deletes always
 * touch both at the same index. GetInfo fills the dialog from the rule given through setMyItem,
 * and confirm writes it back.
 */
#include "engine/ui/WizardItem.h"

#include "controls/BlueCommand.h"
#include "controls/ToolBarIcons.h"
#include "core/Messages.h"
#include "core/ui/DialogParts.h"
#include "core/ui/Guard.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/NameListDelegate.h"
#include "engine/WizItem.h"
#include "engine/ui/WizardHost.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One combo entry: its text, the WizItem kind stored as item data, and for each argument list a
// caption and the number passed to WizardHost::pick (-1 when there is none).
struct KindRow
{
    const char16_t *comboText;
    int kind;
    const char16_t *caption0;
    int picker0;
    const char16_t *caption1; // empty: the kind has no second list
    int picker1;
};

// In the combo box's order.
const KindRow Kinds[] = {
    {u"Ustawianie grup, aby wkonywały tylko konkretne służby", WizItem::GroupsTakeOnlyDuties,
     u"Grupy:", 0, u"wykonują tylko służby:", 3},
    {u"Ustawianie służb, aby były wykonywane przez konkretne grupy",
     WizItem::DutiesTakenOnlyByGroups, u"Służby:", 3, u"są wykonywane tylko przez grupy:", 0},
    {u"Ustawianie ludzi, aby wkonywali tylko konkretne służby", WizItem::PersonsTakeOnlyDuties,
     u"Ludzie:", 1, u"wykonują tylko służby:", 3},
    {u"Ustawianie służb, aby były wykonywane przez konkretnych ludzi",
     WizItem::DutiesTakenOnlyByPersons, u"Służby:", 3, u"są wykonywane tylko przez ludzi:", 1},
    {u"Ustawianie zwolnień grupowych", WizItem::GroupsAbsent, u"Zwolnienie dla grup:", 0, u"", -1},
    {u"Ustawianie zwolnień indywidualnych", WizItem::PersonsAbsent, u"Zwolnienie dla osób:", 1, u"",
     -1},
    {u"Całkowite zwalnianie służb z określonych dni", WizItem::DutiesNotNeeded,
     u"Zwolnienie służb:", 3, u"", -1},
};

// A linear search that returns null for a kind missing from Kinds; kindChosen then changes nothing
// and pickerKind returns -1.
const KindRow *rowOfKind(int kind)
{
    for (const KindRow &row : Kinds) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

// Separates the entries both in a rule's argument text and in the host's pick result.
const QChar Nul(u'\0');

// The height of a list that shows that many rows, with its frame.
int rowsHigh(const QListWidget &list, int rows)
{
    // One text row is measured as the list's style sizes an item, then multiplied by the row
    // count, plus the frame at top and bottom. Example: 4 rows of 20 with frame 1 give 82.
    QStyleOptionViewItem item;
    item.initFrom(list.viewport());
    item.text = QStringLiteral("x");
    item.features = QStyleOptionViewItem::HasDisplay;
    const int row =
        list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), &list).height();
    return rows * row + 2 * list.frameWidth();
}

// An added entry alone is selected, so "Usuń" right after removes only it.
void selectOnly(QListWidget *list, int row)
{
    // ClearAndSelect drops any earlier selection in the same call.
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

} // namespace

WizardItem::WizardItem(WizardHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("WizardItem"));
    setWindowTitle(QStringLiteral("Kreator ustawień - edycja zdarzenia"));

    QTabWidget *tabs = nullptr;
    QWidget *page = DialogParts::generalPage(*this, &tabs);
    // The two argument lists one below the other, the day ranges beside
    // them: three lists of four rows fit a small screen at a large scale.
    // A hidden second list leaves its room to the first.
    auto *pageLayout = new QGridLayout(page);

    m_combo = new QComboBox(page);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    for (const KindRow &row : Kinds)
        m_combo->addItem(QString::fromUtf16(row.comboText), row.kind);
    pageLayout->addWidget(m_combo, 0, 0, 1, 2);
    m_combo->setFocus();

    const Draw::ImageList icons = ToolBarIcons::buttons();
    const auto icon = [&icons](const char *key) {
        return QIcon(QPixmap::fromImage(icons.picture(QString::fromLatin1(key))));
    };
    // One frame, toolbar and list per index; they are addressed later as Subjects, Objects and
    // Days.
    for (int k = 0; k < 3; ++k) {
        m_frames[k] = new QGroupBox(page);
        m_frames[k]->setObjectName(QStringLiteral("lbl_%1").arg(k));
        auto *frameLayout = new QVBoxLayout(m_frames[k]);
        auto *toolbar = new QToolBar(m_frames[k]);
        toolbar->setObjectName(QStringLiteral("tbButtons_%1").arg(k));
        toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toolbar->setIconSize(QSize(16, 16));
        // Three buttons: "Dodaj", one without key or text between, "Usuń".
        m_add[k] = toolbar->addAction(icon("new"), QStringLiteral("Dodaj"));
        toolbar->addSeparator();
        m_del[k] = toolbar->addAction(icon("del"), QStringLiteral("Usuń"));
        connect(m_add[k], &QAction::triggered, this,
                [this, k] { Ui::guarded([this, k] { toolbarClick(k, QStringLiteral("add")); }); });
        connect(m_del[k], &QAction::triggered, this,
                [this, k] { Ui::guarded([this, k] { toolbarClick(k, QStringLiteral("del")); }); });
        m_lists[k] = new QListWidget(m_frames[k]);
        m_lists[k]->setObjectName(QStringLiteral("List1_%1").arg(k));
        // Extended selection lets a single "Usuń" remove several entries.
        m_lists[k]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        NameListDelegate::install(m_lists[k]);
        Module1::FlatBorder(m_lists[k]);
        frameLayout->addWidget(toolbar);
        frameLayout->addWidget(m_lists[k], 1);
        // At least four rows stay visible whatever the layout stretch gives.
        m_lists[k]->setMinimumHeight(rowsHigh(*m_lists[k], 4));
    }
    pageLayout->addWidget(m_frames[Subjects], 1, 0);
    pageLayout->addWidget(m_frames[Objects], 2, 0);
    pageLayout->addWidget(m_frames[Days], 1, 1, 2, 1);
    pageLayout->setColumnStretch(0, 3);
    pageLayout->setColumnStretch(1, 2);
    pageLayout->setRowStretch(1, 1);
    pageLayout->setRowStretch(2, 1);
    m_frames[Days]->setTitle(QStringLiteral("w dniach"));

    QHBoxLayout *buttons = DialogParts::commandRow(
        {DialogParts::command(*this, QStringLiteral("Command1"), QStringLiteral("Zapisz"),
                              [this] { confirm(); }),
         DialogParts::closeCommand(*this, QStringLiteral("Anuluj"))});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    // Connected after the combo is filled, so the index changes caused by addItem trigger nothing;
    // selectKindAt then sets the lists up once.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { kindChosen(); });
    selectKindAt(0);
}

QAction *WizardItem::toolbarAction(int index, const QString &key) const
{
    if (index < 0 || index > 2)
        return nullptr;
    if (key == QLatin1String("add"))
        return m_add[index];
    if (key == QLatin1String("del"))
        return m_del[index];
    return nullptr;
}

void WizardItem::SetNew()
{
    m_new = true;
    // Going back to the first kind also clears every list.
    selectKindAt(0);
}

void WizardItem::GetInfo()
{
    m_new = false;
    if (!m_item)
        return;
    // A stored kind missing from the combo falls back to the first kind.
    const int position = m_combo->findData(m_item->Kind());
    // This must come before filling, because choosing a kind clears every list.
    selectKindAt(position < 0 ? 0 : position);

    const QString arguments[2] = {m_item->Argument1(), m_item->Argument2()};
    for (int k = 0; k < 2; ++k) {
        QList<Argument> entries;
        if (!arguments[k].isEmpty()) {
            // Each Nul-separated entry gives an id and a name through WizItem's helpers.
            // addArguments then skips ids already listed.
            for (const QStringView entry : QStringView(arguments[k]).tokenize(Nul))
                entries.append(
                    {WizItem::entryId(entry).toLongLong(), WizItem::entryName(entry).toString()});
        }
        // This runs even with no entries; addArguments then returns at once.
        addArguments(k, entries);
    }
    // Each date entry is split at ';' and its first two fields become the range ends;
    // QStringList::value gives an empty string for a missing field.
    for (const QString &entry : WizItem::splitList(m_item->Dates())) {
        const QStringList fields = entry.split(u';');
        addRange(fields.value(0), fields.value(1));
    }
    // The additions above leave the last entry selected; this selects the first row of each filled
    // list instead.
    for (QListWidget *list : m_lists) {
        if (list->count() > 0)
            list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    }
}

void WizardItem::selectKindAt(int position)
{
    {
        // Signals are blocked so kindChosen runs exactly once, in the line below, even when the
        // index does not change and the combo would emit nothing.
        const QSignalBlocker blocker(m_combo);
        m_combo->setCurrentIndex(position);
    }
    kindChosen();
}

int WizardItem::kind() const
{
    return m_combo->currentData().toInt();
}

void WizardItem::kindChosen()
{
    const KindRow *row = rowOfKind(kind());
    if (!row)
        return;
    m_frames[Subjects]->setTitle(QString::fromUtf16(row->caption0));
    m_frames[Objects]->setTitle(QString::fromUtf16(row->caption1));
    // Lists, ids and ranges are cleared together, which keeps row i matched to entry i.
    for (QListWidget *list : m_lists)
        list->clear();
    for (QList<qint64> &ids : m_ids)
        ids.clear();
    m_dayRanges.clear();
    const bool two = row->picker1 >= 0;
    // toolbarClick and confirm test the list's enabled state.
    m_lists[Objects]->setEnabled(two);
    SetListEnabled(Objects, two);
}

void WizardItem::SetListEnabled(int index, bool enabled)
{
    m_add[index]->setEnabled(enabled);
    m_del[index]->setEnabled(enabled);
    // A hidden frame leaves its room to the first list.
    if (index == Objects) {
        m_frames[Objects]->setHidden(!enabled);
        // The frame's parent is the page carrying the grid layout built in the constructor; the
        // second frame sits in row 2 of that layout.
        if (auto *grid = qobject_cast<QGridLayout *>(m_frames[Objects]->parentWidget()->layout()))
            grid->setRowStretch(2, enabled ? 1 : 0);
    }
}

int WizardItem::pickerKind(int index) const
{
    // The day list uses picker 2 for every kind.
    if (index == Days)
        return 2;
    const KindRow *row = rowOfKind(kind());
    if (!row)
        return -1;
    return index == Subjects ? row->picker0 : row->picker1;
}

void WizardItem::toolbarClick(int index, const QString &key)
{
    // A disabled list ignores both of its buttons.
    if (index < 0 || index > 2 || !m_lists[index]->isEnabled())
        return;
    QListWidget *list = m_lists[index];
    if (key == QLatin1String("add")) {
        const int rodzaj = pickerKind(index);
        if (rodzaj >= 0)
            addEntries(index, m_host.pick(rodzaj));
    } else if (key == QLatin1String("del")) {
        if (list->count() == 0 || list->selectedItems().isEmpty())
            return;
        // Walking backwards means taking row i does not shift the rows still to be checked; the
        // parallel list loses the same index.
        for (int i = list->count() - 1; i >= 0; --i) {
            if (!list->item(i)->isSelected())
                continue;
            delete list->takeItem(i);
            if (index == Days)
                m_dayRanges.removeAt(i);
            else
                m_ids[index].removeAt(i);
        }
    }
}

void WizardItem::addEntries(int index, const QString &result)
{
    if (result.isEmpty() || index < 0 || index > 2)
        return;
    QList<Argument> arguments;
    // Entries without ';' are skipped. For the day list, "a;b;c" becomes the range a to b and
    // later fields are ignored. For other lists, "12;Name" becomes id 12 named Name, and an entry
    // whose id does not parse is dropped.
    for (const QString &entry : result.split(Nul)) {
        const qsizetype sep = entry.indexOf(u';');
        if (sep < 0)
            continue;
        if (index == Days) {
            addRange(entry.left(sep), entry.mid(sep + 1).section(u';', 0, 0));
            continue;
        }
        bool ok = false;
        const qint64 id = entry.left(sep).toLongLong(&ok);
        if (ok)
            arguments.append({id, entry.mid(sep + 1)});
    }
    if (index != Days)
        addArguments(index, arguments);
}

// Entries are told apart by id, so two people of one name can both be listed.
// They go in together, and the last one added is selected once all are in:
// a list told of each, and selecting each in turn, lays the whole list out
// again every time.
void WizardItem::addArguments(int index, const QList<Argument> &entries)
{
    QListWidget *list = m_lists[index];
    QList<qint64> &ids = m_ids[index];
    // Skips ids that are already listed as well as ids repeated within this batch.
    QSet<qint64> listed(ids.cbegin(), ids.cend());
    QStringList names;
    for (const Argument &entry : entries) {
        if (listed.contains(entry.id))
            continue;
        listed.insert(entry.id);
        names.append(entry.name);
        ids.append(entry.id);
    }
    if (names.isEmpty())
        return;
    // One addItems call and one selection for the whole batch.
    list->addItems(names);
    selectOnly(list, list->count() - 1);
}

void WizardItem::addRange(const QString &first, const QString &last)
{
    QListWidget *list = m_lists[Days];
    const QString display = rangeText(first, last);
    // Ranges are compared by their shown text, so a range already listed is not added again.
    if (Module1::ListBoxContains(list, display))
        return;
    // Stored as "first;last", at the same index as the list row.
    m_dayRanges.append(first + u';' + last);
    list->addItem(display);
    selectOnly(list, list->count() - 1);
}

QString WizardItem::rangeText(const QString &first, const QString &last)
{
    // (a, a) gives "a", and (a, b) gives "a-b".
    return first == last ? first : first + u'-' + last;
}

// Written straight into one text: a rule may name a whole unit.
QString WizardItem::argumentText(int index) const
{
    QString text;
    const QListWidget *list = m_lists[index];
    for (int i = 0; i < list->count(); ++i) {
        if (i > 0)
            text += Nul;
        // Ids come from m_ids at the same row and names from the list. Example: ids 3 and 7 named
        // A and B give "3;A", Nul, "7;B".
        text += QString::number(m_ids[index].at(i));
        text += u';';
        text += list->item(i)->text();
    }
    return text;
}

bool WizardItem::confirm()
{
    // Every enabled list, the day list included, needs at least one entry.
    for (const QListWidget *list : m_lists) {
        if (list->isEnabled() && list->count() == 0) {
            Messages::exclamation(QStringLiteral("Nie wszystkie dane zostały podane!"));
            return false;
        }
    }
    if (m_item) {
        QStringList dates;
        // Each dates entry is first;last followed by the shown text, e.g. "a;b;a-b".
        for (int i = 0; i < m_dayRanges.size(); ++i)
            dates << m_dayRanges.at(i) + u';' + m_lists[Days]->item(i)->text();
        m_item->setKind(kind());
        m_item->setArgument1(argumentText(Subjects));
        // Kinds of one list store an empty second list.
        m_item->setArgument2(m_lists[Objects]->isEnabled() ? argumentText(Objects) : QString());
        m_item->setDates(WizItem::joinList(dates));
    }
    // The dialog is accepted even when no rule was given through setMyItem.
    accept();
    return true;
}
