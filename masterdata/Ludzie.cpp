/*
 * Runs the people window: a group tree built from the grupy table beside a list of the ludzie rows
 * of the chosen group, with commands to add, rename and delete groups and to add, edit and delete
 * people. GetGrupy rebuilds the tree under a root node that stands for everyone, then lists the
 * root. A node becoming current, by click or by keys, goes through nodeClick to showPeople, which
 * reads the group's people before touching the list and records the listed key in m_currentKey.
 * m_rebuildingTree is raised whenever the window itself changes the tree's selection, so those
 * changes list no one. People are edited in Ludzie_item, which writes back to the list through
 * ListAddItem and ListEditItem.
 */
#include "masterdata/Ludzie.h"

#include "controls/Kat.h"
#include "controls/ToolBarN.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/ui/CutTextTips.h"
#include "masterdata/LastDane.h"
#include "masterdata/Ludzie_images.h"
#include "masterdata/Ludzie_item.h"
#include "masterdata/MasterDataCommon.h"
#include "platform/db/Cursor.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

namespace {

// The key of the tree's root, which lists every person rather than one group; deleteGroup refuses
// it and the "new" command will not add a person under it.
const QString RootKey = QStringLiteral("ALL");

// May return null: GetGrupy and showPeople then build a tree of the root alone and an empty list.
Db::Database *database()
{
    return Globals::database();
}

} // namespace

class Ludzie::Controls
{
public:
    Kat *tvKat = nullptr;
    // The tree is given this list's address in buildUi, so it lives here, as long as the tree.
    Draw::ImageList treeImages = LudzieImages::treeImages();
};

Ludzie::Ludzie(QWidget *parent)
    : ListWindow(QStringLiteral("ludzie"), LudzieImages::rowIcon(), SortStart::Unsorted, parent),
      m_ui(std::make_unique<Controls>())
{
    setObjectName(QStringLiteral("Ludzie"));
    setWindowTitle(QStringLiteral("Ludzie"));
    // load restores the list's column widths, so the list buildUi creates must already exist.
    buildUi();
    load();
}

bool Ludzie::refill()
{
    // With the listed key forgotten, if the group table cannot be read, the next node made current
    // lists its people even when it is the node listed before.
    m_currentKey.clear();
    return GetGrupy();
}

Ludzie::~Ludzie() = default;

void Ludzie::buildUi()
{
    ToolBarN *toolbar = buildFrame(QStringLiteral("Toolbar_main"), [this](QWidget *page) {
        auto *pageLayout = new QHBoxLayout(page);
        m_ui->tvKat = new Kat(page);
        m_ui->tvKat->setObjectName(QStringLiteral("tvKat"));
        m_ui->tvKat->setCaptionName(QStringLiteral("Grupy"));
        m_ui->tvKat->setImageList(&m_ui->treeImages);
        CutTextTips::install(m_ui->tvKat->tree());
        // The tree and the list share the page's width in the ratio 2:3.
        pageLayout->addWidget(m_ui->tvKat, 2);

        QTreeWidget *list = createList(
            page, {QStringLiteral("Nazwisko"), QStringLiteral("Imię"), QStringLiteral("Stopień")});
        // Three columns of 120 pixels each: surname, first name, rank.
        for (int c = 0; c < 3; ++c)
            list->setColumnWidth(c, 120);
        pageLayout->addWidget(list, 3);
    });
    TBNItems *items = toolbar->ListItems();
    // Each entry gives the key toolbarClick receives, the caption, then an image key; "lista"
    // opens the statistics.
    items->Add(QStringLiteral("new"), QStringLiteral("Dodaj"), QStringLiteral("new"));
    items->Add(QStringLiteral("edit"), QStringLiteral("Edytuj"), QStringLiteral("edit"));
    items->Add(QStringLiteral("del"), QStringLiteral("Usuń"), QStringLiteral("del"));
    items->Add(QStringLiteral("lista"), QStringLiteral("Statystyki"), QStringLiteral("szablony"));

    connect(toolbar, &ToolBarN::ItemClick, this, &Ludzie::toolbarClick);
    // A click on a node the tree could not show the people of leaves the
    // node of the people shown current.
    connect(m_ui->tvKat, &Kat::NodeClick, this, [this](QTreeWidgetItem *node) {
        // A click and currentItemChanged can both report the same node; the second finds its key
        // already listed and showPeople returns at once.
        if (node && node == m_ui->tvKat->SelectedItem())
            nodeClick(KatNodes::key(node));
    });
    // The list follows the current node however it became current: arrow
    // keys and type-ahead move it without a click.
    connect(m_ui->tvKat->tree(), &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) {
                // The flag keeps the window's own selection changes (rebuilding, reselecting after
                // a failed read, deleting a group) from listing people.
                if (node && !m_rebuildingTree)
                    nodeClick(KatNodes::key(node));
            });
    connect(m_ui->tvKat, &Kat::AddClick, this, [this](const QString &) { addGroup(); });
    connect(m_ui->tvKat, &Kat::DeleteClick, this, &Ludzie::deleteGroup);
    // The tree reports the group's id as text; toLongLong gives 0 for text that is not a number.
    connect(m_ui->tvKat, &Kat::AfterRename, this,
            [this](const QString &id, const QString &name) { renameGroup(id.toLongLong(), name); });

    resize(700, 480);
}

Kat *Ludzie::tvKat() const
{
    return m_ui->tvKat;
}

QString Ludzie::selectedNodeKey() const
{
    return KatNodes::key(m_ui->tvKat->SelectedItem());
}

bool Ludzie::GetGrupy()
{
    Db::Database *db = database();
    std::unique_ptr<Db::Recordset> rs =
        db ? db->openQuery(QStringLiteral("SELECT * FROM grupy ORDER BY nazwa COLLATE POLISH"))
           : nullptr;
    // A failed query returns here, before the tree is touched; without a database rs is null and
    // only the root is built.
    if (db && !rs) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return false;
    }
    Kat *tree = m_ui->tvKat;
    KatNodes &nodes = tree->Nodes();
    // Raised until the function returns, including during showPeople below, so clearing, adding
    // and selecting nodes does not fire nodeClick once per change.
    const QScopedValueRollback<bool> rebuilding(m_rebuildingTree, true);
    // Hidden while rebuilt, so the tree is not drawn half built.
    tree->setVisible(false);
    nodes.Clear();
    const QString one = QStringLiteral("1");
    const QString two = QStringLiteral("2");
    // The root has no parent key; each group becomes its child under a key built from its id, with
    // the same two image keys.
    QTreeWidgetItem *root =
        nodes.Add(QString(), tvwFirst, RootKey, QStringLiteral("Wszystkie"), one, two);
    tree->setSelectedItem(root);
    // rs is null when there is no database, and the loop then adds nothing.
    for (; rs && !rs->eof(); rs->moveNext())
        nodes.Add(RootKey, tvwChild, Module1::KeyFromId(rs->integer(QStringLiteral("id"))),
                  rs->text(QStringLiteral("nazwa")), one, two);
    root->setExpanded(true);
    tree->setVisible(true);
    // Forced, since m_currentKey may already be the root key while the list must follow the
    // rebuilt tables.
    return showPeople(RootKey, true);
}

void Ludzie::nodeClick(const QString &key)
{
    showPeople(key, false);
}

bool Ludzie::showPeople(const QString &key, bool force)
{
    // Re-reading the group already listed is skipped unless forced; GetGrupy and deleteGroup force
    // it because the rows changed.
    if (!force && key == m_currentKey)
        return true;
    struct Person
    {
        qint64 id;
        QString nazwisko, imie, stopien;
    };
    // The rows go into this vector first, so a read that fails part way leaves the list as it was.
    std::vector<Person> people;
    if (Db::Database *db = database()) {
        // The list sorts the rows once, as Polish readers order surnames.
        QString sql = QStringLiteral("SELECT id, nazwisko, imie, stopien FROM ludzie");
        QVariantList params;
        if (key != RootKey) {
            sql += QStringLiteral(" WHERE id_grupa=?");
            // The group id is bound as text, as the person editor writes id_grupa.
            params << QString::number(Module1::IdFromKey(key));
        }
        Db::Cursor rows(*db, sql, params);
        while (rows.next())
            people.push_back({rows.integer(0), rows.text(1), rows.text(2), rows.text(3)});
        if (rows.failed()) {
            Messages::critical(Messages::readFailure(db->errorString()));
            // Reselects the node of the people still listed; the raised flag keeps that selection
            // from calling showPeople again.
            if (QTreeWidgetItem *shown = m_ui->tvKat->Nodes().Item(m_currentKey)) {
                const QScopedValueRollback<bool> rebuilding(m_rebuildingTree, true);
                m_ui->tvKat->setSelectedItem(shown);
            }
            return false;
        }
    }
    QTreeWidget *list = lista();
    // endFill(0) sorts by surname unless the user chose another column; without a database the
    // fill leaves the list empty.
    beginFill();
    for (const Person &person : people)
        ListAddItem(person.id, person.nazwisko, person.imie, person.stopien);
    endFill(0);
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
    }
    // Recorded only after a successful fill, so after a failed read the next request for this key
    // reads again.
    m_currentKey = key;
    return true;
}

void Ludzie::ListAddItem(qint64 id, const QString &nazwisko, const QString &imie,
                         const QString &stopien, bool select)
{
    // Called by Ludzie_item after a save; the texts follow the list's column order.
    addRow(id, {nazwisko, imie, stopien}, select);
}

void Ludzie::ListEditItem(const QString &nazwisko, const QString &imie, const QString &stopien)
{
    rewriteSelectedRow({nazwisko, imie, stopien});
}

void Ludzie::addGroup()
{
    auto rs = MasterData::openTable(QStringLiteral("grupy"));
    if (!rs)
        return;
    // The group gets a fixed placeholder name, which the user replaces in the tree right after.
    const QString name = QStringLiteral("Nowa grupa");
    rs->addNew();
    rs->setValue(QStringLiteral("nazwa"), name);
    if (!rs->update()) {
        Messages::critical(rs->errorString());
        return;
    }
    // The node key is built from the id the table assigned.
    const QString key = Module1::KeyFromId(rs->lastId());
    QTreeWidgetItem *node = m_ui->tvKat->Nodes().Add(RootKey, tvwChild, key, name,
                                                     QStringLiteral("1"), QStringLiteral("2"));
    // With no node added, the group still exists in the table and appears on the next rebuild.
    if (!node)
        return;
    if (node->parent())
        node->parent()->setExpanded(true);
    m_ui->tvKat->setSelectedItem(node);
    m_ui->tvKat->tree()->scrollToItem(node);
    // If selecting the node already listed it through currentItemChanged, the key matches and this
    // call returns at once.
    showPeople(key, false);
    // The user types the name at once; the rename follows AfterRename.
    if (isVisible())
        m_ui->tvKat->StartLabelEdit();
}

void Ludzie::renameGroup(qint64 id, const QString &name)
{
    if (!MasterData::storableTexts({{QStringLiteral("Nazwa grupy"), name}})) {
        // The tree takes the typed name once the edit is over: the stored one goes back then.
        const QString key = Module1::KeyFromId(id);
        // Read now, before the edit ends, while the node still shows the name last stored.
        const QTreeWidgetItem *edited = m_ui->tvKat->Nodes().Item(key);
        const QString stored = edited ? edited->text(0) : QString();
        // The node is looked up again when the timer fires, as it may be gone by then; re-sorting
        // puts the restored name back in its place.
        QTimer::singleShot(0, this, [this, key, stored] {
            if (QTreeWidgetItem *node = m_ui->tvKat->Nodes().Item(key)) {
                node->setText(0, stored);
                m_ui->tvKat->tree()->sortItems(0, Qt::AscendingOrder);
            }
        });
        return;
    }
    Db::Database *db = database();
    if (!db)
        return;
    // The group's own id is bound as a number here, unlike id_grupa, which is bound as text.
    if (!db->execute(QStringLiteral("UPDATE grupy SET nazwa=? WHERE id=?"), {name, id})) {
        Messages::critical(db->errorString());
        // The tree already shows the new name: rebuild it from the table once the edit is over.
        QTimer::singleShot(0, this, &Ludzie::GetGrupy);
    }
}

// A key whose id reads as 0 is refused like the root.
void Ludzie::deleteGroup(const QString &key)
{
    // The root stands for every person, not a group: deleting it would wipe the tree.
    if (key == RootKey || Module1::IdFromKey(key) == 0) {
        Messages::show(QStringLiteral("Proszę wybrać grupę, która ma zostać usunięta."),
                       Messages::Icon::Exclamation, Messages::Buttons::Ok);
        return;
    }
    if (Messages::show(QStringLiteral("Czy chcesz kontynuować?"), Messages::Icon::Question,
                       Messages::Buttons::YesNo) != Messages::Answer::Yes)
        return;

    Db::Database *db = database();
    if (!db)
        return;
    const qint64 id = Module1::IdFromKey(key);
    {
        // Removing the people and the group share one transaction; if either statement or the
        // commit fails, the message shows and the tree and list stay as they were.
        Db::Transaction transaction(*db);
        if (!db->execute(QStringLiteral("DELETE FROM ludzie WHERE id_grupa=?"),
                         {QString::number(id)}) ||
            !db->execute(QStringLiteral("DELETE FROM grupy WHERE id=?"), {id}) ||
            !transaction.commit()) {
            Messages::critical(db->errorString());
            return;
        }
    }
    {
        // Raised while the node is removed and the root selected, so neither selection change
        // lists people before the forced listing below.
        const QScopedValueRollback<bool> rebuilding(m_rebuildingTree, true);
        m_ui->tvKat->Nodes().Remove(key);
        m_ui->tvKat->setSelectedItem(m_ui->tvKat->Nodes().Item(RootKey));
    }
    // The list may show the deleted people (the group itself or "Wszystkie"): show the root afresh.
    showPeople(RootKey, true);
}

void Ludzie::toolbarClick(const QString &key)
{
    if (key == QLatin1String("new")) {
        // A new person is stored with the selected group's id, so an empty key and the root are
        // refused.
        const QString nodeKey = selectedNodeKey();
        if (nodeKey.isEmpty() || nodeKey == RootKey) {
            Messages::show(QStringLiteral("Proszę wybrać grupę, do której ma zostać dodana osoba."),
                           Messages::Icon::Exclamation, Messages::Buttons::Ok);
            return;
        }
        // setPeopleWindow lets the editor's save append the new row to this list; SetNew is false
        // when ranks cannot be read, and no editor is shown then.
        Ludzie_item editor(this);
        editor.setPeopleWindow(this);
        if (editor.SetNew(Module1::IdFromKey(nodeKey)))
            showModal(editor);
        // Focus returns to the list whether or not the editor was shown or saved.
        lista()->setFocus();
    } else if (key == QLatin1String("edit")) {
        editSelected();
    } else if (key == QLatin1String("del")) {
        deletePeople();
    } else if (key == QLatin1String("lista")) {
        LastDane counts(this);
        showModal(counts);
    }
}

void Ludzie::editRow(qint64 id)
{
    Ludzie_item editor(this);
    editor.setPeopleWindow(this);
    // GetInfo is false when the ranks, the person or the absences cannot be read; the editor is
    // then not shown.
    if (editor.GetInfo(id))
        showModal(editor);
    lista()->setFocus();
}

void Ludzie::deletePeople()
{
    // ListWindow asks first, then deletes from the table and the list.
    deleteSelectedRows();
}

QStringList Ludzie::pickerColumns() const
{
    // For id 7 with surname A and first name B, the picker gets "7;A B".
    return {QStringLiteral("nazwisko"), QStringLiteral("imie")};
}
