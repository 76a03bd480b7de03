/*
 * Edits per-person monthly values stored in ludzie_last. For a chosen group, or all groups, and a
 * month, the grid lists people in Polish surname order with a date column and a count column.
 * chooseGroup reads the people and the month before changing the grid; LoadMonth rereads the month
 * alone. showMonth merges the stored rows into per-row RowState entries and m_dates. Two editors
 * laid over the current row, a QLineEdit for the count and a QDateTimeEdit for the date, write
 * into the grid as they change, with m_filling muting them while they are filled. SaveMonth builds
 * values through rowToStore and replaces the month's rows in one transaction.
 */
#include "masterdata/LastDane.h"

#include "controls/BlueCommand.h"
#include "core/DateTimeText.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ui/CutTextTips.h"
#include "core/ui/DateFields.h"
#include "core/ui/FlexGrid.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/MonthEdit.h"
#include "core/ui/ScheduleGridLayout.h"
#include "masterdata/MasterDataCommon.h"
#include "platform/clock/Clock.h"
#include "platform/db/Cursor.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/text/PolishOrder.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// Used both for the editor's validator and for readCount.
constexpr int MaxCount = 999;
const QString RangeText =
    QStringLiteral("Błędne dane numeryczne! Ilość służb musi być liczbą całkowitą od 0 do 999.");

// Whole numbers from 0 to MaxCount after trimming. Anything else returns false and leaves *value
// untouched.
bool readCount(const QString &text, int *value)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > MaxCount)
        return false;
    *value = n;
    return true;
}

// yyyy-mm-dd hh:nn:ss: the text of QDateTime's "yyyy-MM-dd HH:mm:ss"
// without a QDateTime, which asks the time-zone code.
QString fullForm(const DateTimeText::Value &value)
{
    // format() leaves a midnight time out; this form always has it.
    return value.time == QTime(0, 0)
               ? DateTimeText::dateText(value.date) + QStringLiteral(" 00:00:00")
               : DateTimeText::format(value);
}

// A readable stored date in its fixed form; anything else as it is.
QVariant fixedForm(const QVariant &data)
{
    // Used by rowToStore for dates the planner did not edit.
    const QString text = data.toString().trimmed();
    const std::optional<DateTimeText::Value> value = DateTimeText::parse(text);
    if (!value)
        return data;
    // A 10-character text is written back as a date only; any other readable text is written in
    // the full date-and-time form.
    const QString fixed =
        text.size() == 10 ? DateTimeText::dateText(value->date) : fullForm(*value);
    // When the text is already in its fixed form, the original variant comes back unchanged, type
    // included.
    return fixed == data.toString() ? data : QVariant(fixed);
}

// The miesiac key used to read, save and delete a month's rows.
QString monthKey(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM"));
}

// "05/03 14:30".
QString shownDate(const QDate &date, const QTime &time)
{
    return date.toString(QStringLiteral("dd/MM")) + u' ' + time.toString(QStringLiteral("HH:mm"));
}

} // namespace

// The background of the current cell.
QColor LastDane::highlightColor()
{
    return QColor(146, 198, 228);
}

// An invalid date-time gives an empty cell.
QString LastDane::dateText(const QDateTime &value)
{
    return value.isValid() ? shownDate(value.date(), value.time()) : QString();
}

LastDane::LastDane(QWidget *parent) : FilledDialog(parent)
{
    setObjectName(QStringLiteral("LastDane"));
    setWindowTitle(QStringLiteral("Dane zakończonych służb"));

    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    auto *pageLayout = new QGridLayout(page);
    m_groups = new QComboBox(page);
    m_groups->setObjectName(QStringLiteral("lGrupy"));
    m_poleData = new MonthEdit(page);
    m_poleData->setObjectName(QStringLiteral("poleData"));
    pageLayout->addWidget(new QLabel(QStringLiteral("Grupa:"), page), 0, 0);
    pageLayout->addWidget(new QLabel(QStringLiteral("Miesiąc:"), page), 0, 1);
    pageLayout->addWidget(m_groups, 1, 0);
    pageLayout->addWidget(m_poleData, 1, 1);

    m_lista = new FlexGrid(page);
    m_lista->setObjectName(QStringLiteral("Lista"));
    // One fixed header row and three columns: name, date, count.
    m_lista->setFixedCols(0);
    m_lista->setFixedRows(1);
    m_lista->setRows(1);
    m_lista->setCols(3);
    m_lista->setLeftCol(0);
    pageLayout->addWidget(m_lista, 2, 0, 1, 2);
    tabs->addTab(page, QStringLiteral("Ogólne"));
    layout->addWidget(tabs, 1);

    m_text1 = new QLineEdit(m_lista->viewport());
    m_text1->setObjectName(QStringLiteral("Text1"));
    // Typing in the count editor is limited to whole numbers from 0 to MaxCount.
    m_text1->setValidator(new QIntValidator(0, MaxCount, m_text1));
    m_text1->hide();
    // Like the count editor, it is a child of the viewport so cellRect geometry fits it.
    m_visData = new QDateTimeEdit(m_lista->viewport());
    m_visData->setObjectName(QStringLiteral("visData"));
    m_visData->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    m_visData->setButtonSymbols(QAbstractSpinBox::NoButtons);
    DateFields::selectOnClick(m_visData);
    m_visData->hide();

    auto *buttons = new QHBoxLayout;
    BlueCommand *save =
        MasterData::makeButton(this, QStringLiteral("ButtonSave"), QStringLiteral("Zapisz"));
    BlueCommand *del = MasterData::makeButton(this, QStringLiteral("ButtonDel"),
                                              QStringLiteral("Usuń dane z tego miesiąca"));
    BlueCommand *close =
        MasterData::makeButton(this, QStringLiteral("ButtonClose"), QStringLiteral("Zamknij"));
    close->setCancel(true);
    del->setMinimumWidth(190);
    buttons->addWidget(del);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    Module1::FlatBorder(m_lista);
    CutTextTips::install(m_lista);
    Module1::FlatControls(this, QStringLiteral("TextBox"));
    Module1::FlatControls(this, QStringLiteral("DTPicker"));

    const double dpiX = logicalDpiX();
    m_lista->setColWidth(0, Module1::TwipsToPixels(3590, dpiX));
    m_lista->setColWidth(1, Module1::TwipsToPixels(1800, dpiX));
    m_lista->setColWidth(2, Module1::TwipsToPixels(1200, dpiX));
    m_lista->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    m_lista->setColAlignment(1, Qt::AlignCenter);
    m_lista->setColAlignment(2, Qt::AlignCenter);
    m_lista->setText(0, 0, QStringLiteral("Nazwisko"));
    m_lista->setText(0, 1, QStringLiteral("Data świeżości"));
    m_lista->setText(0, 2, QStringLiteral("Ilość służb"));

    // The success message appears only when SaveMonth returns true.
    connect(save, &BlueCommand::Click, this, [this] {
        if (SaveMonth())
            Messages::information(QStringLiteral("Zapisano pomyślnie!"));
    });
    connect(del, &BlueCommand::Click, this, &LastDane::deleteMonth);
    connect(close, &BlueCommand::Click, this, &QDialog::reject);
    connect(m_groups, &QComboBox::activated, this, &LastDane::chooseGroup);
    // Reloads only when the chosen month differs from the loaded one.
    connect(m_poleData, &MonthEdit::dateChanged, this, [this](const QDate &date) {
        if (!MonthEdit::sameMonth(date, m_loadedMonth))
            LoadMonth();
    });
    // The cell being left gets its stripe back; the entered cell is highlighted and gets the
    // editors.
    connect(m_lista, &FlexGrid::currentCellChanged, this, [this](int row, int col) {
        leaveCell(m_prevRow, m_prevCol);
        m_prevRow = row;
        m_prevCol = col;
        enterCell(row, col);
    });
    // A double-click on the date column opens the date editor, and on the count column the count
    // editor.
    connect(m_lista, &FlexGrid::cellDoubleClicked, this, [this](int, int col) {
        if (col == 1)
            ShowDateEditor();
        else if (col == 2)
            ShowCountEditor(QString());
    });
    // Each keystroke marks the window as changed and commits at once, so the grid follows the
    // typing.
    connect(m_text1, &QLineEdit::textEdited, this, [this] {
        if (m_filling)
            return;
        m_changed = true;
        CommitCount();
    });
    // Each date change the planner makes is committed at once in the same way.
    connect(m_visData, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_filling)
            return;
        m_changed = true;
        CommitDate();
    });
    connect(m_lista->verticalScrollBar(), &QScrollBar::valueChanged, this, &LastDane::placeEditors);
    connect(m_lista->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &LastDane::placeEditors);
    m_lista->installEventFilter(this);
    m_text1->installEventFilter(this);
    m_visData->installEventFilter(this);

    resize(620, 480);
    {
        // Signals are blocked, so no month load runs yet; GetGrupy below reads the month for the
        // first group.
        const QSignalBlocker block(m_poleData);
        m_poleData->setDate(Clock::today());
    }
    // If the groups cannot be read, the window stays closed.
    if (!GetGrupy())
        keepClosed();
}

LastDane::~LastDane() = default;

qint64 LastDane::personOfRow(int row) const
{
    // Row r belongs to m_people[r-1]. The header row and rows outside the list give 0.
    return row >= 1 && row <= m_people.size() ? m_people.at(row - 1) : 0;
}

int LastDane::rowOfPerson(qint64 id) const
{
    // Returns -1 for a person who is not shown.
    return m_rowOf.value(id, -1);
}

QDateTime LastDane::rowDate(int row) const
{
    const std::optional<DateTimeText::Value> when =
        row >= 1 && row <= m_dates.size() ? m_dates.at(row - 1) : std::nullopt;
    // An invalid QDateTime when the row has no readable date.
    return when ? QDateTime(when->date, when->time) : QDateTime();
}

LastDane::RowState LastDane::rowState(int row) const
{
    // A default RowState for the header row and rows outside the list.
    return row >= 1 && row <= m_rows.size() ? m_rows.at(row - 1) : RowState();
}

bool LastDane::GetGrupy()
{
    Db::Database *db = Globals::database();
    // With no database, only the all-groups entry is listed.
    auto rs =
        db ? db->openQuery(QStringLiteral("SELECT * FROM grupy ORDER BY nazwa COLLATE POLISH"))
           : nullptr;
    if (db && !rs) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return false;
    }
    {
        const QSignalBlocker block(m_groups);
        m_groups->clear();
        // Index 0, with id 0, means every person; chooseGroup then reads without a group filter.
        m_groups->addItem(QStringLiteral("(Wszystkie)"), qint64(0));
        for (; rs && !rs->eof(); rs->moveNext())
            m_groups->addItem(rs->text(QStringLiteral("nazwa")), rs->integer(QStringLiteral("id")));
        m_groups->setCurrentIndex(0);
    }
    return chooseGroup(0);
}

bool LastDane::chooseGroup(int index)
{
    // Puts the combo box back on the loaded group, with signals blocked, when the change is
    // refused or fails.
    const auto keepShownGroup = [this] {
        const QSignalBlocker block(m_groups);
        m_groups->setCurrentIndex(m_loadedGroup);
    };
    // A refused or failed save of unsaved edits keeps the shown group.
    if (!AskSaveChanges()) {
        keepShownGroup();
        return false;
    }
    Db::Database *db = Globals::database();
    // Read as they are stored and sorted here once, as Polish readers order
    // surnames; people of one surname stay in the table's order. The grid
    // changes only once the group's people and the month are read.
    struct Person
    {
        qint64 id;
        QString nazwisko;
        QString shown; // nazwisko, " ", imie
    };
    std::vector<Person> people;
    std::optional<QList<MonthRow>> month = QList<MonthRow>();
    if (index >= 0 && db) {
        const QString sql = QStringLiteral("SELECT id, nazwisko, imie FROM ludzie");
        // The group id is passed as a text parameter.
        Db::Cursor rows(
            *db, index == 0 ? sql : sql + QStringLiteral(" WHERE id_grupa=?"),
            index == 0 ? QVariantList()
                       : QVariantList{QString::number(m_groups->itemData(index).toLongLong())});
        while (rows.next()) {
            QString nazwisko = rows.text(1);
            QString shown = nazwisko + u' ' + rows.text(2);
            people.push_back({rows.integer(0), std::move(nazwisko), std::move(shown)});
        }
        if (rows.failed()) {
            Messages::critical(Messages::readFailure(db->errorString()));
            keepShownGroup();
            return false;
        }
        // The month is read before any grid change, so a failure leaves the grid as it was.
        month = readMonth(*db, m_poleData->date());
        if (!month) {
            keepShownGroup();
            return false;
        }
    }
    // Needed when called from code such as GetGrupy rather than from the combo box itself.
    if (index != m_groups->currentIndex()) {
        const QSignalBlocker block(m_groups);
        m_groups->setCurrentIndex(index);
    }
    m_text1->hide();
    m_visData->hide();
    m_editedRow = 0;
    m_lista->hide();
    m_lista->setRows(1);
    m_people.clear();
    m_rowOf.clear();
    m_dates.clear();
    // A negative index, or no database, leaves an empty grid; m_loadedGroup is not updated then.
    if (index < 0 || !db) {
        m_lista->show();
        return true;
    }
    // While this is set, enterCell does not show the editors during the fill.
    m_loading = true;
    // By sort keys, people of one surname in the table's order.
    QList<QString> surnames;
    surnames.reserve(qsizetype(people.size()));
    for (const Person &person : people)
        surnames.append(person.nazwisko);
    // order gives, for each grid row, the index of the person it shows. For example, surnames [B,
    // A] give [1, 0], so row 1 shows the second person read.
    const std::vector<qsizetype> order = PolishOrder::sortedPlaces(surnames, false);
    // The grid takes its rows at once, then their texts and stripes.
    m_lista->setRows(1 + int(people.size()));
    m_people.reserve(qsizetype(people.size()));
    m_rowOf.reserve(qsizetype(people.size()));
    m_dates.reserve(qsizetype(people.size()));
    for (int row = 1; row <= int(people.size()); ++row) {
        const Person &person = people[size_t(order[size_t(row - 1)])];
        m_lista->setText(row, 0, person.shown);
        m_people.append(person.id);
        m_rowOf.insert(person.id, row);
        m_dates.append(std::nullopt);
        // Every cell of a row gets the same stripe.
        const QColor stripe = stripeColor(row);
        for (int c = 0; c < 3; ++c)
            m_lista->setCellBackColor(row, c, stripe);
    }
    m_loadedGroup = index;
    showMonth(m_poleData->date(), *month);
    m_loading = false;
    m_lista->show();
    return true;
}

void LastDane::setMonth(const QDate &date)
{
    m_poleData->setDate(date);
}

void LastDane::LoadMonth()
{
    const auto keepShownMonth = [this] {
        const QSignalBlocker block(m_poleData);
        m_poleData->setDate(m_loadedMonth);
    };
    if (!AskSaveChanges()) {
        keepShownMonth();
        return;
    }
    if (m_groups->currentIndex() < 0)
        return;
    const QDate shown = m_poleData->date();
    std::optional<QList<MonthRow>> rows = QList<MonthRow>();
    if (Db::Database *db = Globals::database())
        rows = readMonth(*db, shown);
    if (!rows) {
        keepShownMonth();
        return;
    }
    showMonth(shown, *rows);
}

std::optional<QList<LastDane::MonthRow>> LastDane::readMonth(Db::Database &db, const QDate &month)
{
    // Ordered by rowid, so a person's first row is the one with the lowest rowid.
    Db::Cursor rows(db,
                    QStringLiteral("SELECT rowid, id_osoba, ilosc, data FROM ludzie_last "
                                   "WHERE miesiac=? ORDER BY rowid"),
                    {monthKey(month)});
    QList<MonthRow> read;
    while (rows.next())
        read.append({rows.integer(0), rows.wholeNumber(1), rows.value(2), rows.value(3)});
    if (rows.failed()) {
        Messages::critical(Messages::readFailure(db.errorString()));
        return std::nullopt;
    }
    return read;
}

void LastDane::showMonth(const QDate &month, const QList<MonthRow> &rows)
{
    // The grid is drawn once the month is in, not asked to draw each cell it
    // gets: a month of 20,000 rows then takes 142 million instructions to
    // show instead of 193.
    m_lista->viewport()->setUpdatesEnabled(false);
    // Every row state, edited flags included, starts afresh for the month.
    m_rows = QList<RowState>(m_lista->rows() - 1);
    for (int r = 1; r < m_lista->rows(); ++r) {
        // The defaults are an empty date and a count of "0".
        m_lista->setText(r, 1, QString());
        m_lista->setText(r, 2, QStringLiteral("0"));
        m_dates[r - 1] = std::nullopt;
    }
    // The grid holds exactly the people of the chosen group: rows of others,
    // and of people no longer in the table, are not shown. Of a person's
    // several rows the generation takes the first one's date and the sum of
    // the counts: so does the grid.
    QList<qint64> sums(m_rows.size());
    for (const MonthRow &stored : rows) {
        // Rows whose person id does not read, or whose person is not in the grid, are skipped.
        const int row = stored.person ? rowOfPerson(*stored.person) : -1;
        if (row < 1)
            continue;
        RowState &state = m_rows[row - 1];
        // Null counts add nothing to the sum.
        if (!stored.ilosc.isNull())
            sums[row - 1] += Db::Values::integer(stored.ilosc);
        state.rowIds.append(stored.rowId);
        // For later rows only the sum changes. For example, counts 2 and 3 show as 5, with the
        // first row's date.
        if (state.rowIds.size() > 1) {
            state.shown.ilosc = sums[row - 1];
            m_lista->setText(row, 2, QString::number(sums[row - 1]));
            continue;
        }
        // Kept as read: a value the planner leaves alone is written back so.
        state.shown = {stored.ilosc, stored.data};
        const QString text = Db::Values::text(stored.data);
        const std::optional<DateTimeText::Value> when = DateTimeText::parse(text);
        // A text that is no date is shown as it stands.
        m_lista->setText(row, 1, when ? shownDate(when->date, when->time) : text);
        m_lista->setText(row, 2, Db::Values::text(stored.ilosc));
        m_dates[row - 1] = when;
    }
    // Stored as the first day, so comparisons with it are by month.
    m_loadedMonth = QDate(month.year(), month.month(), 1);
    m_changed = false;

    if (m_lista->rows() > 1) {
        // The old highlight is cleared. The current cell moves to (1,0) with signals blocked, so
        // the cell-change handler does not also run. m_loading is cleared first so enterCell shows
        // the editors.
        leaveCell(m_prevRow, m_prevCol);
        {
            const QSignalBlocker block(m_lista);
            m_lista->setCurrentCell(1, 0);
        }
        m_prevRow = 1;
        m_prevCol = 0;
        m_loading = false;
        enterCell(1, 0);
    } else {
        m_text1->hide();
        m_visData->hide();
    }
    m_lista->viewport()->setUpdatesEnabled(true);
}

std::optional<LastDane::StoredRow> LastDane::rowToStore(int row) const
{
    // Returns nullopt when nothing should be written for the row.
    if (row < 1 || row > m_rows.size() || row > m_dates.size())
        return std::nullopt;
    const RowState &state = m_rows.at(row - 1);
    // A row that was neither stored nor edited writes nothing.
    if (state.rowIds.isEmpty() && !state.countEdited && !state.dateEdited)
        return std::nullopt;
    // The values the planner did not change stay as they were read.
    StoredRow kept = state.rowIds.isEmpty() ? StoredRow{0, QVariant()} : state.shown;
    int count = 0;
    // An edited count is taken only if it reads as valid; SaveMonth has already refused invalid
    // ones.
    if (state.countEdited && readCount(m_lista->text(row, 2), &count))
        kept.ilosc = count;
    const std::optional<DateTimeText::Value> &when = m_dates.at(row - 1);
    // An edited date is written in the full form; an untouched one is normalised by fixedForm.
    if (state.dateEdited && when)
        kept.data = fullForm(*when);
    else
        kept.data = fixedForm(kept.data);
    // A row without a date moves the next month's free-from time back to the
    // year before: only a count above 0 is worth it.
    if (kept.data.toString().trimmed().isEmpty() && kept.ilosc.toDouble() <= 0)
        return std::nullopt;
    return kept;
}

bool LastDane::SaveMonth()
{
    Db::Database *db = Globals::database();
    // With nothing loaded, the call returns false without a message.
    if (!db || !m_loadedMonth.isValid() || m_loadedGroup < 0)
        return false;
    // A count the planner changed must be one; nothing is written otherwise.
    for (int r = 1; r < m_lista->rows(); ++r) {
        int count = 0;
        // The first invalid edited count gets the cursor and a message naming the person, and
        // nothing is written.
        if (rowState(r).countEdited && !readCount(m_lista->text(r, 2), &count)) {
            m_lista->setCurrentCell(r, 2);
            Messages::exclamation(RangeText + QStringLiteral("\r\n") + m_lista->text(r, 0));
            return false;
        }
    }
    const QString month = monthKey(m_loadedMonth);
    QList<RowState> stored(m_rows.size());
    QList<QVariantList> rows;
    QList<int> gridRows;
    for (int r = 1; r < m_lista->rows(); ++r) {
        const std::optional<StoredRow> kept = rowToStore(r);
        // Every row's new state is prepared with cleared flags; its row id is filled in after the
        // replace.
        stored[r - 1] = RowState{{}, kept.value_or(StoredRow{}), false, false};
        if (!kept)
            continue;
        // Person id as text, month key, count and date.
        rows.append({QString::number(personOfRow(r)), month, kept->ilosc, kept->data});
        gridRows.append(r);
    }
    const Db::RowReplacer replacer = MasterData::monthCountsReplacer(*db);
    bool ok = false;
    {
        // The group's rows of the month are replaced whole or not at all; only
        // the rows that differ are written.
        Db::Transaction transaction(*db);
        std::optional<QList<Db::RowReplacer::StoredRow>> old;
        // The month's rows are read only inside an active transaction; otherwise old stays empty
        // and ok stays false.
        if (transaction.isActive())
            old = replacer.read(QStringLiteral("miesiac=?"), {month});
        // For one group, rows not read for the grid's people are removed from the old set. With
        // all groups, every stored row of the month is passed as old.
        if (old && m_loadedGroup != 0) {
            // Only the rows read for the grid's people, however their ids are written.
            QSet<qint64> shown;
            shown.reserve(m_rows.size());
            for (const RowState &state : std::as_const(m_rows)) {
                for (qint64 id : state.rowIds)
                    shown.insert(id);
            }
            old->removeIf([&shown](const Db::RowReplacer::StoredRow &row) {
                return !shown.contains(row.rowId);
            });
        }
        QList<qint64> ids;
        // ids comes back in the order of rows, so ids.at(i) belongs to gridRows.at(i).
        ok = old && replacer.replace(*old, rows, &ids);
        for (qsizetype i = 0; ok && i < gridRows.size(); ++i)
            stored[gridRows.at(i) - 1].rowIds = {ids.at(i)};
        // Commit runs only when the replace succeeded.
        ok = ok && transaction.commit();
    }
    if (!ok) {
        Messages::critical(db->errorString());
        return false;
    }
    // What is stored now is what the next save replaces.
    m_rows = stored;
    // Cleared only after a successful commit.
    m_changed = false;
    return true;
}

// Answering yes saves, and a failed save keeps the edits and returns false. Answering no drops the
// edits and returns true.
bool LastDane::AskSaveChanges()
{
    if (m_changed && Messages::question(QStringLiteral("Czy chcesz zapisać zamiany?")) &&
        !SaveMonth())
        return false;
    m_changed = false;
    return true;
}

void LastDane::deleteMonth()
{
    Db::Database *db = Globals::database();
    if (!db)
        return;
    // Deletes the shown month's rows for every person, not only the shown group. LoadMonth then
    // rereads, asking first about any unsaved edits.
    if (!db->execute(QStringLiteral("DELETE FROM ludzie_last WHERE miesiac=?"),
                     {monthKey(m_poleData->date())}))
        Messages::critical(db->errorString());
    LoadMonth();
}

QColor LastDane::stripeColor(int row) const
{
    // Rows 1, 3, 5 and so on get the button colour; the others get the default.
    return (row - 1) % 2 == 0 ? palette().color(QPalette::Button) : QColor();
}

bool LastDane::rowVisible(int row) const
{
    // The header row and rows outside the grid are never visible.
    if (row < 1 || row >= m_lista->rows())
        return false;
    const QRect rect = m_lista->layout().cellRect(row, 2);
    // A row is visible when its count cell has a rectangle that starts above the viewport's bottom
    // edge.
    return !rect.isEmpty() && rect.top() < m_lista->viewport()->height();
}

void LastDane::enterCell(int row, int col)
{
    // Only rows below the header are highlighted.
    if (row >= 1 && row < m_lista->rows())
        m_lista->setCellBackColor(row, col, highlightColor());
    // Whatever the column, entering a visible row shows both editors on it.
    if (!m_loading && rowVisible(row)) {
        ShowCountEditor(QString());
        ShowDateEditor();
    } else {
        m_text1->hide();
        m_visData->hide();
    }
}

void LastDane::leaveCell(int row, int col)
{
    // Only the three grid columns get their stripe back.
    if (row >= 1 && row < m_lista->rows() && col >= 0 && col < 3)
        m_lista->setCellBackColor(row, col, stripeColor(row));
}

void LastDane::placeEditors()
{
    // Called on scrolling: the editors follow the edited row, or hide while it is out of view.
    if (m_editedRow >= 1 && rowVisible(m_editedRow)) {
        m_text1->setGeometry(m_lista->layout().cellRect(m_editedRow, 2));
        m_visData->setGeometry(m_lista->layout().cellRect(m_editedRow, 1));
        m_text1->show();
        m_visData->show();
    } else {
        m_text1->hide();
        m_visData->hide();
    }
}

void LastDane::ShowCountEditor(const QString &text)
{
    const int row = m_lista->row();
    if (row < 1 || row >= m_lista->rows())
        return;
    m_editedRow = row;
    m_text1->setGeometry(m_lista->layout().cellRect(row, 2));
    // Keeps the edit handler from treating this fill as the planner's edit.
    m_filling = true;
    m_text1->setText(text.isEmpty() ? m_lista->text(row, 2) : text);
    m_text1->setSelection(0, int(m_text1->text().size()));
    m_text1->show();
    m_filling = false;
    // A key typed on the grid becomes an edit at once: cursor after the text, window marked as
    // changed, value committed.
    if (!text.isEmpty()) {
        // A key typed on the grid is the start of a new count.
        m_text1->deselect();
        m_text1->setCursorPosition(int(text.size()));
        m_text1->setFocus();
        m_changed = true;
        CommitCount();
    }
}

void LastDane::ShowDateEditor()
{
    const int row = m_lista->row();
    if (row < 1 || row >= m_lista->rows())
        return;
    m_editedRow = row;
    m_visData->setGeometry(m_lista->layout().cellRect(row, 1));
    // setDateTime raises dateTimeChanged; m_filling keeps that from counting as an edit.
    m_filling = true;
    const QDateTime when = rowDate(row);
    // A row without a date shows the current time as a starting value; it is not written unless
    // the planner changes it.
    m_visData->setDateTime(when.isValid() ? when : Clock::now());
    m_visData->show();
    m_filling = false;
}

void LastDane::CommitCount()
{
    // The row is marked as edited even when its text is unreadable; the grid keeps its last valid
    // count until the text reads.
    if (m_editedRow >= 1 && m_editedRow <= m_rows.size())
        m_rows[m_editedRow - 1].countEdited = true;
    int count = 0;
    if (m_editedRow >= 1 && readCount(m_text1->text(), &count))
        m_lista->setText(m_editedRow, 2, m_text1->text().trimmed());
}

void LastDane::CommitDate()
{
    if (m_editedRow < 1 || m_editedRow > m_dates.size())
        return;
    QDateTime when = m_visData->dateTime();
    // Seconds and milliseconds are dropped to match the minute-level display.
    when.setTime(QTime(when.time().hour(), when.time().minute()));
    m_dates[m_editedRow - 1] = DateTimeText::Value{when.date(), when.time()};
    if (m_editedRow <= m_rows.size())
        m_rows[m_editedRow - 1].dateEdited = true;
    m_lista->setText(m_editedRow, 1, dateText(when));
}

void LastDane::nextRow()
{
    const int row = m_lista->row();
    // Moves down one row in the same column; nothing happens on the last row.
    if (row >= 1 && row < m_lista->rows() - 1)
        m_lista->setCurrentCell(row + 1, m_lista->col());
}

void LastDane::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grid is filled before the window has its size: put the editors on the current row now.
    if (!m_loading && m_lista->rows() > 1)
        enterCell(m_lista->row(), m_lista->col());
}

void LastDane::done(int result)
{
    // The window closes only when unsaved edits are saved or dropped.
    if (AskSaveChanges())
        QDialog::done(result);
}

bool LastDane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in the count editor: an invalid count gets a message and the editor is reset to the
    // grid's value; a valid one moves to the next row.
    if (enter && watched == m_text1) {
        int count = 0;
        if (!readCount(m_text1->text(), &count)) {
            Messages::exclamation(RangeText);
            m_filling = true;
            m_text1->setText(m_lista->text(m_editedRow, 2));
            m_filling = false;
            return true;
        }
        nextRow();
        m_text1->setFocus();
        return true;
    }
    // Enter in the date editor moves to the next row and keeps focus in the editor.
    if (enter && watched == m_visData) {
        nextRow();
        m_visData->setFocus();
        return true;
    }
    // A key on the count column opens the count editor (no starting text when the character's code
    // is below 46). A key on the date column opens the date editor. The name column passes the key
    // on.
    if (watched == m_lista && !key->text().isEmpty() && key->key() != Qt::Key_Escape) {
        const int col = m_lista->col();
        if (col == 2) {
            const QChar c = key->text().at(0);
            ShowCountEditor(c.unicode() < 46 ? QString() : QString(c));
            m_text1->setFocus();
            return true;
        }
        if (col == 1) {
            ShowDateEditor();
            m_visData->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
