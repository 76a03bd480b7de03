/*
 * Shared helpers for the master-data windows: command buttons and the closing button row, a check
 * that typed texts hold no character the XML roster can store, and ways to open a table, a single
 * row or an empty row set through the global database. It also reads the ranks, builds the
 * replacer for ludzie_last, parses ids kept as text, and reads, deletes and inserts one month's
 * rows of sluzby_ilosc. The opening helpers tell the user themselves when the database refuses.
 * The sluzby_ilosc helpers return quietly and leave the message to the caller, who reads
 * db.errorString(). deleteHeadCounts deletes by the rowids headCountRows lists, so both use one
 * rule for which rows belong to the month.
 */
#include "masterdata/MasterDataCommon.h"

#include "controls/BlueCommand.h"
#include "core/DateTimeText.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/XmlText.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/text/WholeNumber.h"

#include <QBoxLayout>

namespace MasterData {

BlueCommand *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new BlueCommand(parent);
    button->setObjectName(name);
    button->setCaption(caption);
    return button;
}

ButtonRow addButtonRow(QBoxLayout *layout, QWidget *owner, const QString &okCaption)
{
    ButtonRow row;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    row.ok = makeButton(owner, QStringLiteral("ButtonOK"), okCaption);
    row.close = makeButton(owner, QStringLiteral("ButtonClose"), QStringLiteral("Zamknij"));
    row.close->setCancel(true);
    buttons->addWidget(row.ok);
    buttons->addWidget(row.close);
    layout->addLayout(buttons);
    return row;
}

bool storableTexts(const QList<LabelledText> &texts)
{
    for (const LabelledText &field : texts) {
        // firstForbidden gives the index of the first character that cannot be stored, or a
        // negative value when there is none. The loop stops at the first bad field, so only that
        // field is named; its caption and the code of the character at that index go into the
        // message.
        const qsizetype at = XmlText::firstForbidden(field.text);
        if (at < 0)
            continue;
        Messages::show(
            Messages::lines(
                {QStringLiteral("Błędne dane"),
                 QStringLiteral("Pole „%1” zawiera niedozwolony znak (%2), którego nie można "
                                "zapisać w pliku grafiku. Proszę go usunąć.")
                     .arg(field.caption, XmlText::codeAt(field.text, at))}),
            Messages::Icon::Exclamation, Messages::Buttons::Ok);
        return false;
    }
    return true;
}

std::unique_ptr<Db::Recordset> openTable(const QString &table)
{
    Db::Database *db = Globals::database();
    // Without a database the result is null and no message is shown, unlike a table that fails to
    // open.
    if (!db)
        return nullptr;
    auto rs = db->openTable(table);
    if (!rs)
        Messages::critical(Messages::readFailure(db->errorString()));
    return rs;
}

namespace {

// The table's rows that the condition chooses; editable, as the table's own.
std::unique_ptr<Db::Recordset> openWhere(const QString &table, const QString &condition,
                                         const QVariantList &params)
{
    Db::Database *db = Globals::database();
    if (!db)
        return nullptr;
    // The table is one of the program's own names, never user text.
    auto rs =
        db->openQuery(QStringLiteral("SELECT * FROM \"%1\" WHERE ").arg(table) + condition, params);
    if (!rs)
        Messages::critical(Messages::readFailure(db->errorString()));
    return rs;
}

} // namespace

std::unique_ptr<Db::Recordset> openRow(const QString &table, qint64 id, const QString &goneText)
{
    // The row alone, found by its key: the rest of the table is not read.
    auto rs = openWhere(table, QStringLiteral("id=?"), {id});
    // eof() right after the open means no row has the id, for example because it was deleted after
    // the list was shown. The caller gets null either way and cannot tell this case from a failed
    // open except by the message already shown.
    if (rs && rs->eof()) {
        Messages::exclamation(goneText);
        return nullptr;
    }
    return rs;
}

std::optional<QStringList> ranks()
{
    Db::Database *db = Globals::database();
    if (!db)
        return QStringList();
    auto rs =
        db->openQuery(QStringLiteral("SELECT nazwa FROM stopnie ORDER BY nazwa COLLATE POLISH"));
    if (!rs) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return std::nullopt;
    }
    QStringList names;
    for (; !rs->eof(); rs->moveNext())
        names << rs->text(QStringLiteral("nazwa"));
    return names;
}

std::unique_ptr<Db::Recordset> openForNew(const QString &table)
{
    // The condition 0 is false for every row, so the set has the table's columns and no rows; an
    // added row is then written without reading the table.
    return openWhere(table, QStringLiteral("0"), {});
}

Db::RowReplacer monthCountsReplacer(Db::Database &db)
{
    return Db::RowReplacer(db, QStringLiteral("ludzie_last"),
                           {QStringLiteral("id_osoba"), QStringLiteral("miesiac"),
                            QStringLiteral("ilosc"), QStringLiteral("data")},
                           2);
}

std::optional<qint64> storedId(const QVariant &value)
{
    // A value already held as a 64-bit integer is used as is. Any other type is read through its
    // text, and whatever WholeNumber::parse refuses gives no value.
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    return WholeNumber::parse(Db::Values::text(value));
}

std::optional<QList<HeadCountRow>> headCountRows(Db::Database &db, const QDate &month)
{
    // The month's own rows, and every row not in the form the month functions
    // read: those are sorted out by their parsed day.
    auto rs = db.openQuery(
        QStringLiteral("SELECT rowid AS id, id_sluzba, data, ilosc FROM sluzby_ilosc "
                       "WHERE (YEAR(data)=? AND MONTH(data)=?) OR substr(data,5,1)<>'-' "
                       "ORDER BY rowid"),
        {month.year(), month.month()});
    // No message here; the caller reports the refusal.
    if (!rs)
        return std::nullopt;
    QList<HeadCountRow> rows;
    for (; !rs->eof(); rs->moveNext()) {
        const QDate day = DateTimeText::dateOf(rs->text(QStringLiteral("data")));
        // The check runs on every fetched row, including those SQL already chose. A data text that
        // DateTimeText::dateOf cannot read gives an invalid QDate, whose year and month never
        // match, so that row is skipped.
        if (day.year() != month.year() || day.month() != month.month())
            continue;
        // rowid is read through its alias id from the query.
        rows.append({rs->integer(QStringLiteral("id")), rs->value(QStringLiteral("id_sluzba")), day,
                     rs->value(QStringLiteral("ilosc"))});
    }
    return rows;
}

bool deleteHeadCounts(Db::Database &db, const QDate &month)
{
    const std::optional<QList<HeadCountRow>> rows = headCountRows(db, month);
    if (!rows)
        return false;
    QList<qint64> rowIds;
    for (const HeadCountRow &row : *rows)
        rowIds.append(row.rowId);
    return deleteRows(db, QStringLiteral("sluzby_ilosc"), rowIds);
}

bool insertHeadCounts(Db::Database &db, const QList<QVariantList> &rows)
{
    return db.insertRows(
        QStringLiteral("sluzby_ilosc"),
        {QStringLiteral("data"), QStringLiteral("id_sluzba"), QStringLiteral("ilosc")}, rows);
}

bool deleteRows(Db::Database &db, const QString &table, const QList<qint64> &rowIds)
{
    // One statement, prepared once, for every row.
    QList<QVariantList> ids;
    ids.reserve(rowIds.size());
    for (qint64 id : rowIds)
        ids.append(QVariantList{id});
    // Each inner list binds the one placeholder, so the statement runs once per id. The table name
    // goes into the text because a table cannot be a bound parameter.
    return db.executeEach(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(table), ids);
}

} // namespace MasterData
