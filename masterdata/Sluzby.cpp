/*
 * A list window over the sluzby table. The constructor builds the frame, with a four-column list
 * and a toolbar, then loads the rows. GetSluzby reads every row in id order and fills the list
 * between beginFill and endFill. Toolbar keys open the Sluzby_item editor for a new row, edit or
 * delete the selection, or open the Grafik calendar. The editor is given this window through
 * setDutiesWindow. After a save it calls back ListAddItem or ListEditItem, so the list shows the
 * change without another read of the table.
 */
#include "masterdata/Sluzby.h"

#include "controls/ToolBarN.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "masterdata/Grafik.h"
#include "masterdata/Ludzie_images.h"
#include "masterdata/Sluzby_item.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QTreeWidget>
#include <QVBoxLayout>

// The recorded order starts as the first column ascending: a first click there sorts descending.
Sluzby::Sluzby(QWidget *parent)
    : ListWindow(QStringLiteral("sluzby"), LudzieImages::dutyIcon(), SortStart::FirstColumnRecorded,
                 parent)
{
    setObjectName(QStringLiteral("Sluzby"));
    setWindowTitle(QStringLiteral("Slużby"));
    buildUi();
    load();
}

Sluzby::~Sluzby() = default;

bool Sluzby::refill()
{
    return GetSluzby();
}

void Sluzby::buildUi()
{
    ToolBarN *toolbar = buildFrame(QStringLiteral("ToolBar_main"), [this](QWidget *page) {
        auto *pageLayout = new QVBoxLayout(page);
        QTreeWidget *list =
            createList(page, {QStringLiteral("Nazwa"), QStringLiteral("Godzina"),
                              QStringLiteral("Czas trwania"), QStringLiteral("Ilość osób")});
        list->setColumnWidth(0, 200);
        for (int c = 1; c < 4; ++c)
            list->setColumnWidth(c, 100);
        pageLayout->addWidget(list);
    });
    TBNItems *items = toolbar->ListItems();
    items->Add(QStringLiteral("new"), QStringLiteral("Dodaj"), QString());
    items->Add(QStringLiteral("edit"), QStringLiteral("Edytuj"), QString());
    items->Add(QStringLiteral("del"), QStringLiteral("Usuń"), QString());
    items->Add(QStringLiteral("grafik"), QStringLiteral("Grafik"), QStringLiteral("szablony"));

    connect(toolbar, &ToolBarN::ItemClick, this, &Sluzby::toolbarClick);

    resize(560, 400);
}

bool Sluzby::GetSluzby()
{
    Db::Database *db = Globals::database();
    // With no database there is no query, and the fill below runs with no rows; it still returns
    // true.
    auto rs = db ? db->openQuery(QStringLiteral("SELECT * FROM sluzby ORDER BY id")) : nullptr;
    // Only a query that fails on an open database is reported. The method then returns before
    // beginFill, so the list is left as it was.
    if (db && !rs) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return false;
    }
    QTreeWidget *list = lista();
    beginFill();
    for (; rs && !rs->eof(); rs->moveNext())
        ListAddItem(rs->integer(QStringLiteral("id")), rs->text(QStringLiteral("nazwa")),
                    rs->text(QStringLiteral("od")), int(rs->integer(QStringLiteral("okres"))),
                    int(rs->integer(QStringLiteral("ilosc_std"))));
    endFill();
    // The first row becomes current after every fill, so an empty list is the only case with no
    // current row.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    return true;
}

void Sluzby::ListAddItem(qint64 id, const QString &nazwa, const QString &od, int okres, int ilosc,
                         bool select)
{
    // The numbers are shown as plain decimal text, e.g. okres 12 becomes "12", in the order of the
    // column headers.
    addRow(id, {nazwa, od, QString::number(okres), QString::number(ilosc)}, select);
}

void Sluzby::ListEditItem(const QString &nazwa, const QString &od, int okres, int ilosc)
{
    // Works on the selection, not on an id, so the row the user has selected at save time is the
    // one rewritten.
    rewriteSelectedRow({nazwa, od, QString::number(okres), QString::number(ilosc)});
}

void Sluzby::toolbarClick(const QString &key)
{
    if (key == QLatin1String("new")) {
        Sluzby_item editor(this);
        editor.setDutiesWindow(this);
        // SetNew marks the editor as adding a row, so its save appends a row to this list instead
        // of rewriting one.
        editor.SetNew();
        showModal(editor);
    } else if (key == QLatin1String("edit")) {
        editSelected();
    } else if (key == QLatin1String("del")) {
        deleteSelected();
    } else if (key == QLatin1String("grafik")) {
        Grafik calendar(this);
        calendar.setRodzaj(1);
        calendar.setWindowTitle(QStringLiteral("Grafik wymaganej ilości osób na danej służbie"));
        showModal(calendar);
    }
}

void Sluzby::editRow(qint64 id)
{
    Sluzby_item editor(this);
    editor.setDutiesWindow(this);
    // When the row cannot be opened, GetInfo returns false and the editor is never shown.
    if (editor.GetInfo(id))
        showModal(editor);
}

void Sluzby::deleteSelected()
{
    deleteSelectedRows();
}

QStringList Sluzby::pickerColumns() const
{
    // The picker is given the name column alone.
    return {QStringLiteral("nazwa")};
}
