/*
 * Shows a month of head counts as a grid with one row per day and one column per duty read from
 * the sluzby table. BuildGrid lays out the day rows and duty columns, then showCounts fills each
 * cell from the stored rows or, where none is stored, from the duty's standard count. A QLineEdit
 * laid over the grid viewport edits one cell at a time through StartEdit and CommitEdit. SaveGrid
 * deletes the month's stored counts and inserts only the cells that differ from the standard,
 * inside one transaction. m_changed tracks unsaved edits and is checked before the month changes
 * or the window closes. m_busy keeps cellChanged idle while the grid is rebuilt.
 */
#include "masterdata/Grafik.h"

#include "controls/ToolBarIcons.h"
#include "controls/ToolBarN.h"
#include "core/DateTimeText.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/ui/CutTextTips.h"
#include "core/ui/DialogParts.h"
#include "core/ui/FlexGrid.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/MonthEdit.h"
#include "core/ui/ScheduleGridLayout.h"
#include "masterdata/Copy.h"
#include "masterdata/MasterDataCommon.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"

#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// CommitEdit shows this text when the typed text is a number but not a whole number from 0 to
// MaxHeadCount.
const QString RangeText =
    QStringLiteral("Błędne dane numeryczne! Ilość osób musi być liczbą całkowitą od 0 do 999.");
constexpr int MaxHeadCount = 999;

// The three outcomes of readCount. Only Valid writes to *value.
enum class CountText { NotNumeric, OutOfRange, Valid };

// A head count as the planner may type it: a whole number from 0 to 999
// ("02" is 2). Any other number is refused with a message; text that is no
// number at all is dropped quietly.
CountText readCount(const QString &text, int *value)
{
    const QString t = text.trimmed();
    bool whole = false;
    // The text is trimmed first, so " 7 " reads as 7. A negative whole number such as "-1" also
    // parses here and is then refused by the range check.
    const int n = t.toInt(&whole);
    if (whole) {
        if (n < 0 || n > MaxHeadCount)
            return CountText::OutOfRange;
        *value = n;
        return CountText::Valid;
    }
    bool number = false;
    // The comma is turned into a point on a copy, so "2,5" and "2.5" are both seen as numbers and
    // refused with the message rather than dropped quietly.
    QString(t).replace(u',', u'.').toDouble(&number);
    // Examples: "1000" is whole but out of range, "2,5" is a number but not whole, and both give
    // OutOfRange. "abc" gives NotNumeric.
    return number ? CountText::OutOfRange : CountText::NotNumeric;
}

} // namespace

// Used for every cell filled from a stored row and for an edited cell whose text differs from the
// duty's standard.
QColor Grafik::changedColor()
{
    return QColor(192, 255, 192);
}

QColor Grafik::weekendColor()
{
    return QColor(255, 192, 192);
}

// Builds the toolbar, month edit, grid and hidden cell editor, then builds the grid for the
// current month. If that read fails, the window stays closed.
Grafik::Grafik(QWidget *parent) : FilledDialog(parent)
{
    setObjectName(QStringLiteral("Grafik"));
    setWindowTitle(QStringLiteral("Grafik"));
    // No cancel button: Escape leaves the calendar open.
    DialogParts::keepOpenOnEscape(*this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new ToolBarN(this);
    m_toolbar->setObjectName(QStringLiteral("ToolBar_main"));
    m_toolbar->setTitle(QStringLiteral("Grafik ilości osób"));
    m_toolbar->setImageList(ToolBarIcons::buttons());
    // Each key given here is matched in toolbarClick.
    TBNItems *items = m_toolbar->ListItems();
    items->Add(QStringLiteral("save"), QStringLiteral("Zapisz"), QStringLiteral("edit"));
    items->Add(QStringLiteral("default"), QStringLiteral("Domyślny"), QStringLiteral("del"));
    items->Add(QStringLiteral("copy"), QStringLiteral("Kopiuj"), QStringLiteral("raporty"));
    layout->addWidget(m_toolbar);

    m_poleData = new MonthEdit(this);
    m_poleData->setObjectName(QStringLiteral("poleData"));
    layout->addWidget(m_poleData);

    m_lista = new FlexGrid(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    layout->addWidget(m_lista, 1);

    // The editor is a child of the grid viewport, so the viewport-relative rectangles from
    // cellRect can be used as its geometry directly.
    m_text1 = new QLineEdit(m_lista->viewport());
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->hide();

    Module1::FlatBorder(m_lista);
    CutTextTips::install(m_lista);
    Module1::FlatBorder(m_poleData);

    connect(m_toolbar, &ToolBarN::ItemClick, this, &Grafik::toolbarClick);
    connect(m_poleData, &MonthEdit::dateChanged, this, &Grafik::setMonth);
    connect(m_lista, &FlexGrid::currentCellChanged, this, &Grafik::cellChanged);
    // A double-click opens the editor holding the cell's own text, all selected.
    connect(m_lista, &FlexGrid::cellDoubleClicked, this, [this] { StartEdit(QString()); });
    // Key presses on the grid and on the editor go through eventFilter.
    m_lista->installEventFilter(this);
    m_text1->installEventFilter(this);
    // The editor keeps to its cell while the grid scrolls.
    const auto follow = [this] {
        // Acts only while a cell is being edited. A cell scrolled out of view has an empty
        // rectangle, and the editor is hidden.
        if (m_editRow >= 0) {
            const QRect cell = m_lista->layout().cellRect(m_editRow, m_editCol);
            m_text1->setGeometry(cell);
            m_text1->setVisible(!cell.isEmpty());
        }
    };
    connect(m_lista->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(m_lista->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);

    resize(720, 560);
    const QDate today = Clock::today();
    // m_month is set before the month edit gets today's date, so any dateChanged this raises finds
    // the same month in setMonth and returns at once. The grid is then built only once, by
    // BuildGrid below.
    m_month = QDate(today.year(), today.month(), 1);
    m_poleData->setDate(today);
    if (!BuildGrid())
        keepClosed();
}

Grafik::~Grafik() = default;

void Grafik::setMonth(const QDate &date)
{
    // Any day of a month stands for that month: its first day is what m_month is compared to.
    const QDate first(date.year(), date.month(), 1);
    if (first == m_month)
        return;
    // Edits of the month shown so far are not dropped without asking.
    if (m_editRow >= 0)
        CommitEdit();
    // Yes/No only. Whatever the answer or the save result, the month change goes ahead.
    askSave(false);
    const QDate shown = m_month;
    m_month = first;
    // BuildGrid returns before touching the grid when a read fails, so restoring m_month keeps the
    // model and the grid matching the old month.
    if (!BuildGrid())
        m_month = shown;
    // The month edit is put back to the shown month when the read failed. Its signals are blocked
    // so setMonth is not entered again.
    if (!MonthEdit::sameMonth(m_poleData->date(), m_month)) {
        const QSignalBlocker block(m_poleData);
        m_poleData->setDate(m_month);
    }
}

bool Grafik::BuildGrid()
{
    // Both read before the grid changes.
    Db::Database *db = Globals::database();
    // rs stays null when there is no database.
    std::unique_ptr<Db::Recordset> rs = db ? db->openTable(QStringLiteral("sluzby")) : nullptr;
    // Starts as an empty list, so with no database, or an empty duties table, the grid is built
    // without stored counts.
    std::optional<QList<MasterData::HeadCountRow>> rows = QList<MasterData::HeadCountRow>();
    if (rs && rs->recordCount() > 0)
        rows = MasterData::headCountRows(*db, m_month);
    // Without a database no error is reported and a grid of days only is built. With one, a
    // missing table or failed read is reported and the grid stays as it was.
    if (db && (!rs || !rows)) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return false;
    }
    m_text1->hide();
    m_editRow = m_editCol = -1;
    // Set so that the current-cell changes raised while rows and columns are rebuilt do not run
    // the defaulting in cellChanged.
    m_busy = true;
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    m_lista->hide();
    // The grid shrinks to its header cell; the day rows are appended below it by addItem.
    m_lista->setRows(1);
    m_lista->setCols(1);
    m_lista->setText(0, 0, QStringLiteral("Dzień"));
    // Wide enough for the header: a duty's name is cut no more than the font needs.
    const auto fitHeader = [this](int col, int twips, double dpi) {
        // The header text width plus 8 pixels, capped at 200, but never narrower than the width
        // given in twips. For example, a header needing 300 pixels gets 200 unless the twips width
        // is wider.
        const int text = m_lista->fontMetrics().horizontalAdvance(m_lista->text(0, col)) + 8;
        m_lista->setColWidth(col,
                             std::max(Module1::TwipsToPixels(twips, dpi), std::min(text, 200)));
    };
    fitHeader(0, 500, dpiX);

    m_days = Module1::DaysInMonth(m_month.month(), m_month.year());
    for (int d = 1; d <= m_days; ++d) {
        m_lista->addItem(QString::number(d));
        // The header is row 0, so day d lands on row d; showCounts relies on this when it uses
        // row.day.day() as the row.
        const int row = m_lista->rows() - 1;
        // dayOfWeek values 6 and 7 are Saturday and Sunday.
        if (QDate(m_month.year(), m_month.month(), d).dayOfWeek() >= 6)
            m_lista->setCellBackColor(row, 0, weekendColor());
        m_lista->setRowHeight(row, Module1::TwipsToPixels(500, dpiY));
    }
    m_lista->show();

    m_duties.clear();
    if (rs) {
        // One column per duty record after the day column, so the n-th record gets column n.
        m_lista->setCols(rs->recordCount() + 1);
        int c = 1;
        for (; !rs->eof(); rs->moveNext(), ++c) {
            // The id and the standard count are kept as text; the standard is later compared as
            // text with the cell's text.
            m_duties.append({rs->text(QStringLiteral("id")), rs->text(QStringLiteral("nazwa")), c,
                             rs->text(QStringLiteral("ilosc_std"))});
            m_lista->setText(0, c, m_duties.last().nazwa);
            fitHeader(c, 1000, dpiX);
        }
    }
    m_busy = false;
    showCounts(*rows);
    return true;
}

// Rereads the stored counts into the existing columns without rebuilding the days or duties.
bool Grafik::FillGrid()
{
    Db::Database *db = Globals::database();
    std::optional<QList<MasterData::HeadCountRow>> rows = QList<MasterData::HeadCountRow>();
    // With no database or no duties, rows stays an empty list, so no read is attempted and no
    // error is shown.
    if (db && !m_duties.isEmpty())
        rows = MasterData::headCountRows(*db, m_month);
    if (!rows) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return false;
    }
    showCounts(*rows);
    return true;
}

void Grafik::showCounts(const QList<MasterData::HeadCountRow> &rows)
{
    m_text1->hide();
    m_editRow = m_editCol = -1;
    m_lista->hide();
    m_busy = true;
    // Clears every day row of every duty column before the stored counts and standards are
    // written.
    for (int r = 1; r <= m_days; ++r) {
        for (int c = 1; c < m_lista->cols(); ++c) {
            m_lista->setCellBackColor(r, c, QColor());
            m_lista->setText(r, c, QString());
        }
    }

    // The cell of each stored row is the generation's: the first row of a
    // duty and day counts, later ones are not shown.
    QHash<qint64, const Duty *> dutyOfId;
    // Duties whose id does not yield a stored id cannot match any stored row.
    for (const Duty &duty : std::as_const(m_duties)) {
        if (const std::optional<qint64> id = MasterData::storedId(duty.id))
            dutyOfId.insert(*id, &duty);
    }
    QSet<QPair<int, int>> taken;
    for (const MasterData::HeadCountRow &row : std::as_const(rows)) {
        // Rows and duties are matched by the parsed id, not by text, so differently written forms
        // of the same id meet.
        const std::optional<qint64> id = MasterData::storedId(row.duty);
        const Duty *duty = id ? dutyOfId.value(*id) : nullptr;
        // Rows of unknown duties, and any repeat of a day and column already filled, are skipped.
        if (!duty || taken.contains({row.day.day(), duty->column}))
            continue;
        taken.insert({row.day.day(), duty->column});
        // A stored count is coloured as changed even when it equals the duty's standard.
        m_lista->setText(row.day.day(), duty->column, Db::Values::text(row.ilosc));
        m_lista->setCellBackColor(row.day.day(), duty->column, changedColor());
    }
    // Every cell without a stored row shows the duty's standard count.
    for (const Duty &duty : std::as_const(m_duties)) {
        for (int r = 1; r <= m_days; ++r) {
            if (!taken.contains({r, duty.column})) {
                m_lista->setText(r, duty.column, duty.iloscStd);
                m_lista->setCellBackColor(r, duty.column, QColor());
            }
        }
    }
    // What is shown now is what is stored.
    m_changed = false;
    // The previous cell becomes the current one, so the next cellChanged does not default a cell
    // from before the rebuild.
    m_prevRow = m_lista->row();
    m_prevCol = m_lista->col();
    m_busy = false;
    m_lista->show();
}

// Linear search. Returns null for the day column and for any column that has no duty.
const Grafik::Duty *Grafik::dutyOfColumn(int col) const
{
    for (const Duty &duty : m_duties) {
        if (duty.column == col)
            return &duty;
    }
    return nullptr;
}

void Grafik::StartEdit(const QString &text)
{
    const int row = m_lista->row();
    const int col = m_lista->col();
    // Only day rows in duty columns can be edited.
    if (row < 1 || row > m_days || !dutyOfColumn(col))
        return;
    m_editRow = row;
    m_editCol = col;
    m_text1->setGeometry(m_lista->layout().cellRect(row, col));
    // When started by a typed key, that text starts a new value with the cursor after it;
    // otherwise the cell's text is shown, all selected.
    if (!text.isEmpty()) {
        m_text1->setText(text);
        m_text1->setCursorPosition(int(text.size()));
    } else {
        m_text1->setText(m_lista->text(row, col));
        m_text1->selectAll();
    }
    m_text1->show();
    m_text1->setFocus();
}

void Grafik::CommitEdit()
{
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    const int col = m_editCol;
    const QString text = m_text1->text();
    m_text1->hide();
    // The edit state is cleared before any message box, so a later call sees no edit in progress.
    m_editRow = m_editCol = -1;
    // Marked as changed even when the text is then refused or equals the old value.
    m_changed = true;
    m_lista->setFocus();

    int value = 0;
    switch (readCount(text, &value)) {
    // Text that is no number leaves the cell as it was.
    case CountText::NotNumeric:
        return;
    case CountText::OutOfRange:
        Messages::exclamation(RangeText);
        return;
    case CountText::Valid:
        break;
    }
    const Duty *duty = dutyOfColumn(col);
    // The text is stored exactly as typed and compared as text. For example, "02" against a
    // standard of "2" is coloured as changed, and SaveGrid later stores it as 2.
    m_lista->setText(row, col, text);
    m_lista->setCellBackColor(row, col, duty && text != duty->iloscStd ? changedColor() : QColor());
}

void Grafik::cellChanged(int row, int col)
{
    const int leftRow = m_prevRow;
    const int leftCol = m_prevCol;
    m_prevRow = row;
    m_prevCol = col;
    // The previous cell is tracked even during a rebuild, but nothing else happens then.
    if (m_busy)
        return;
    // A duty cell left empty is filled with "1" on a plain background.
    if (leftRow >= 1 && leftRow <= m_days && dutyOfColumn(leftCol) &&
        m_lista->text(leftRow, leftCol).isEmpty()) {
        m_lista->setText(leftRow, leftCol, QStringLiteral("1"));
        m_lista->setCellBackColor(leftRow, leftCol, QColor());
    }
    // The commit writes to m_editRow and m_editCol, the edited cell, not to the cell just entered.
    if (m_text1->isVisible() || m_editRow >= 0)
        CommitEdit();
}

// Shows every duty's standard count in every day and clears the colours. Stored rows stay until
// SaveGrid runs; m_changed is not touched here.
void Grafik::ResetToDefault()
{
    m_text1->hide();
    m_editRow = m_editCol = -1;
    m_lista->hide();
    for (const Duty &duty : std::as_const(m_duties)) {
        for (int r = 1; r <= m_days; ++r) {
            m_lista->setText(r, duty.column, duty.iloscStd);
            m_lista->setCellBackColor(r, duty.column, QColor());
        }
    }
    m_lista->show();
}

bool Grafik::SaveGrid()
{
    // A value still in the editor is part of what the planner saves.
    if (m_editRow >= 0)
        CommitEdit();
    Db::Database *db = Globals::database();
    if (!db)
        return false;
    // Keeps cellChanged idle while a commit or message box moves focus during the save.
    m_busy = true;
    bool ok = false;
    {
        // The month is replaced whole or not at all.
        Db::Transaction transaction(*db);
        // Every row of the month the generation would read, of any duty, in either form.
        ok = transaction.isActive() && MasterData::deleteHeadCounts(*db, m_month);
        QList<QVariantList> counts;
        for (const Duty &duty : std::as_const(m_duties)) {
            for (int r = 1; ok && r <= m_days; ++r) {
                const QString text = m_lista->text(r, duty.column);
                int value = 0;
                // Cells equal to the standard text, and cells that do not read as a valid count,
                // are left out, so a saved month holds only counts that differ from the standard.
                if (text == duty.iloscStd || readCount(text, &value) != CountText::Valid)
                    continue;
                // Each inserted row is the day's date text, the duty id text and the whole-number
                // count.
                counts.append({DateTimeText::dateText(QDate(m_month.year(), m_month.month(), r)),
                               duty.id, value});
            }
        }
        // Commit runs only after the insert succeeded; otherwise the transaction leaves scope
        // without a commit.
        ok = ok && MasterData::insertHeadCounts(*db, counts) && transaction.commit();
    }
    m_busy = false;
    if (!ok) {
        Messages::critical(db->errorString());
        return false;
    }
    m_changed = false;
    return true;
}

void Grafik::toolbarClick(const QString &key)
{
    // Keys other than the three toolbar items are ignored.
    if (key == QLatin1String("save"))
        SaveGrid();
    else if (key == QLatin1String("default"))
        ResetToDefault();
    else if (key == QLatin1String("copy"))
        openCopy();
}

void Grafik::openCopy()
{
    // The copy window gets the month edit's date and the month after it.
    Copy copy(this);
    copy.setRodzaj(m_rodzaj);
    copy.setMonths(m_poleData->date(), m_poleData->date().addMonths(1));
    showModal(copy);
    // The copy may have written the shown month: show it unless that would drop edits.
    if (!m_changed)
        FillGrid();
}

// Returns exec's result, which openCopy does not use.
int Grafik::showModal(QDialog &dialog)
{
    return dialog.exec();
}

// Returns true at once when nothing is unsaved.
bool Grafik::askSave(bool allowCancel)
{
    if (!m_changed)
        return true;
    const Messages::Answer answer =
        Messages::show(QStringLiteral("Czy chcesz zapisać zamiany?"), Messages::Icon::Question,
                       allowCancel ? Messages::Buttons::YesNoCancel : Messages::Buttons::YesNo);
    if (answer == Messages::Answer::Cancel)
        return false;
    // With cancel allowed, a failed save returns false and the window stays open. Without cancel,
    // the caller goes on regardless.
    if (answer == Messages::Answer::Yes)
        return SaveGrid() || !allowCancel;
    // Answering No drops the edits: they are treated as saved.
    m_changed = false;
    return true;
}

void Grafik::done(int result)
{
    // A value still in the editor counts as an unsaved edit.
    if (m_editRow >= 0)
        CommitEdit();
    if (!askSave(true))
        return;
    QDialog::done(result);
}

bool Grafik::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Return or Enter in the editor commits the value and is consumed.
        if (watched == m_text1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            CommitEdit();
            return true;
        }
        // Any key with text, other than Escape, pressed on the grid opens the editor.
        if (watched == m_lista && !key->text().isEmpty() && key->key() != Qt::Key_Escape) {
            const QChar c = key->text().at(0);
            // A first character whose code is below 46 opens the cell's own text selected; any
            // other character starts a new value with it.
            if (c.unicode() < 46)
                StartEdit(QString());
            else
                StartEdit(QString(c));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
