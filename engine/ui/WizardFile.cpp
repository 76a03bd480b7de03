/*
 * Edits one rule set: a name field, plus a one-column grid with one row per rule, where row i
 * mirrors m_rules entry i. SetNew or GetList fills both. NewRule, EditRule and DeleteRule change
 * them in memory only, and deletions of stored rules wait in m_pendingDeletions. save checks the
 * name, the rules and that the name is unique; write then stores everything in one transaction and
 * takes the new ids only after the commit. Row heights come from the SentenceDelegate and are
 * refitted when a row changes, when the dialog shows, and whenever the column is resized.
 */
#include "engine/ui/WizardFile.h"

#include "controls/ToolBarN.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ui/DialogParts.h"
#include "core/ui/Guard.h"
#include "core/ui/Module1Ui.h"
#include "engine/ui/SentenceDelegate.h"
#include "engine/ui/WizardItem.h"
#include "platform/db/Database.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Grid cell data role that holds the rule's id; write rewrites it after every successful save.
constexpr int RuleIdRole = Qt::UserRole;

} // namespace

WizardFile::WizardFile(WizardHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("WizardFile"));
    setWindowTitle(QStringLiteral("Kreator ustawień - edycja"));

    m_toolbar = DialogParts::editBar(*this, [this](const QString &key) { toolbarClick(key); });
    m_toolbar->setTitle(QStringLiteral("Kreator ustawień"));

    QTabWidget *tabs = nullptr;
    QWidget *page = DialogParts::generalPage(*this, &tabs);
    auto *pageLayout = new QVBoxLayout(page);
    auto *label = new QLabel(QStringLiteral("Nazwa ustawień:"), page);
    label->setObjectName(QStringLiteral("lbl_0"));
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("Text1"));
    label->setBuddy(m_name);
    Module1::FlatBorder(m_name);
    m_name->installEventFilter(this);
    m_name->setFocus();

    m_grid = new QTableWidget(0, 1, page);
    m_grid->setObjectName(QStringLiteral("Lista"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Lista zdarzeń")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(true);
    // The same delegate paints the cells and measures them in rowHeightAt, so the heights are
    // computed the way the text is drawn.
    m_sentences = new SentenceDelegate(m_grid);
    m_grid->setItemDelegate(m_sentences);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With no horizontal scrolling, the stretched column always fits the viewport and sentences
    // wrap instead.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A rule of many people may be taller than the grid: scroll through it, not past it.
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    Module1::FlatBorder(m_grid);
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this] { Ui::guarded([this] { EditRule(); }); });

    pageLayout->addWidget(label);
    pageLayout->addWidget(m_name);
    pageLayout->addWidget(m_grid, 1);

    QHBoxLayout *buttons =
        DialogParts::commandRow({DialogParts::command(*this, QStringLiteral("ButtonSave"),
                                                      QStringLiteral("Zapisz"), [this] { save(); }),
                                 DialogParts::closeCommand(*this, QStringLiteral("Anuluj"))});

    DialogParts::layOut(*this, m_toolbar, tabs, buttons);
    resize(520, 460);
}

QString WizardFile::name() const
{
    return m_name->text();
}

void WizardFile::SetNew(const QString &name)
{
    // -1 marks an unsaved set; write then inserts a new wizardlist row instead of updating one.
    m_setId = -1;
    m_rules.clear();
    m_pendingDeletions.clear();
    m_grid->setRowCount(0);
    m_name->setText(name);
}

bool WizardFile::GetList(qint64 id)
{
    m_rules.clear();
    m_pendingDeletions.clear();
    m_grid->setRowCount(0);
    Db::Database *db = Globals::database();
    if (!db)
        return false;
    QString error;
    bool ok = false;
    // ok tells a read failure apart from a set that has no rules.
    const QList<WizItem> rules = WizItem::LoadRuleSet(*db, id, &error, &ok);
    if (!ok) {
        Messages::critical(error);
        return false;
    }
    for (const WizItem &rule : rules) {
        m_rules.append(rule);
        appendRow(rule);
    }
    // This is set only after a successful read, so a failed GetList leaves the previous id in
    // place.
    m_setId = id;
    return true;
}

void WizardFile::appendRow(const WizItem &rule)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    auto *cell = new QTableWidgetItem(rule.MakeText());
    cell->setData(RuleIdRole, rule.ID().toLongLong());
    m_grid->setItem(row, 0, cell);
    if (isVisible()) // else fitted as the window comes up
        fitRows(row, row);
}

// The sentence wrapped where the grid wraps it (inside the grid line and the
// cell's text margins), with 120 twips to spare.
int WizardFile::rowHeightAt(int row, int columnWidth) const
{
    // This is the same margin that SentenceDelegate::paintKept takes off the text rectangle on
    // each side.
    const int margin =
        m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1;
    // A shown grid line takes one pixel. Example: column 300, grid on, margin 3 gives 300 - 1 - 6
    // = 293. std::max keeps the width at least 1 for a very narrow column.
    const int width = std::max(1, columnWidth - (m_grid->showGrid() ? 1 : 0) - 2 * margin);
    const int height =
        m_sentences->wrappedHeight(m_grid->item(row, 0)->text(), m_grid->font(), width,
                                   m_grid->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter);
    // 120 twips converted to pixels as 120/1440 inch times the logical DPI; at 96 DPI that is 120
    // * 96 / 1440 = 8 pixels.
    return height + int(std::nearbyint(120.0 * logicalDpiY() / 1440.0));
}

// At the column's width (-1: as the grid has it now).
void WizardFile::fitRows(int first, int last, int columnWidth)
{
    if (columnWidth < 0)
        columnWidth = m_grid->columnWidth(0);
    for (int row = first; row <= last; ++row)
        m_grid->setRowHeight(row, rowHeightAt(row, columnWidth));
}

// The header tells the new width before columnWidth() returns it.
void WizardFile::columnResized(int column, int, int width)
{
    // Only column 0 exists. An empty grid gives last = -1, so fitRows runs no iteration.
    if (column == 0)
        fitRows(0, m_grid->rowCount() - 1, width);
}

// Rows are fitted once the window is up: the column has its width.
void WizardFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // From now on sentences wrap anew whenever the column changes its width;
    // before, the column took the widths of a page not laid out yet.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            &WizardFile::columnResized, Qt::UniqueConnection);
    fitRows(0, m_grid->rowCount() - 1);
}

bool WizardFile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, m_name, &QLineEdit::selectAll);
    } else if (watched == m_grid && DialogParts::isEnterPress(event)) {
        Ui::guarded([this] { EditRule(); });
        return true;
    } else if (watched == m_grid && event->type() == QEvent::KeyPress &&
               scrollWithinCurrentRule(static_cast<QKeyEvent *>(event)->key())) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A rule taller than the grid is read to its end before the arrow and page
// keys move on to the next one.
bool WizardFile::scrollWithinCurrentRule(int key)
{
    const bool down = key == Qt::Key_Down || key == Qt::Key_PageDown;
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    const QModelIndex current = m_grid->currentIndex();
    if ((!down && !up) || !current.isValid())
        return false;
    const QRect rule = m_grid->visualRect(current);
    const int height = m_grid->viewport()->height();
    // Only a rule taller than the viewport and at least partly in view scrolls within itself; in
    // every other case the grid handles the key.
    if (rule.height() <= height || rule.bottom() < 0 || rule.top() >= height)
        return false;
    QScrollBar *bar = m_grid->verticalScrollBar();
    const int step =
        key == Qt::Key_PageDown || key == Qt::Key_PageUp ? bar->pageStep() : bar->singleStep();
    // hidden is the number of pixels of the rule beyond the edge being moved toward. Example:
    // viewport 400, rule top -50 and bottom 899: Down gives 899 + 1 - 400 = 500, Up gives 50.
    const int hidden = down ? rule.bottom() + 1 - height : -rule.top();
    if (hidden <= 0)
        return false;
    // The scroll stops at the rule's edge, so the key press after that moves on to the next row.
    // Example: singleStep 20 with 500 hidden moves 20; with 10 hidden it moves 10.
    bar->setValue(bar->value() + (down ? 1 : -1) * std::min(step, hidden));
    return true;
}

void WizardFile::toolbarClick(const QString &key)
{
    if (key == QLatin1String("new"))
        NewRule();
    else if (key == QLatin1String("edit"))
        EditRule();
    else if (key == QLatin1String("del"))
        DeleteRule();
}

void WizardFile::NewRule()
{
    WizItem rule;
    WizardItem editor(m_host, this);
    editor.setMyItem(&rule);
    editor.SetNew();
    if (WizardUi::runModal(m_runner, editor) != QDialog::Accepted)
        return;
    m_rules.append(rule);
    appendRow(rule);
    // The new rule becomes current so that edit and delete act on it.
    m_grid->setCurrentCell(m_grid->rowCount() - 1, 0);
}

void WizardFile::EditRule()
{
    const int row = m_grid->currentRow();
    // Comparing against m_rules also rejects -1, which the grid returns when no row is current.
    if (row < 0 || row >= m_rules.size())
        return;
    // Worked on a copy: only a confirmed edit changes the rule.
    WizItem rule = m_rules.at(row);
    WizardItem editor(m_host, this);
    editor.setMyItem(&rule);
    editor.GetInfo();
    if (WizardUi::runModal(m_runner, editor) != QDialog::Accepted)
        return;
    m_rules[row] = rule;
    m_grid->item(row, 0)->setText(rule.MakeText());
    // The new sentence may wrap to a different number of lines.
    fitRows(row, row);
}

void WizardFile::DeleteRule()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_rules.size())
        return;
    const QString id = m_rules.at(row).ID();
    // A rule with an empty id is dropped from memory only; nothing is queued for it.
    if (!id.isEmpty())
        m_pendingDeletions.append(id);
    m_rules.removeAt(row);
    // Removing the same index from both keeps grid row i matched to entry i.
    m_grid->removeRow(row);
}

bool WizardFile::save()
{
    const QString text = name();
    if (text.isEmpty()) {
        Messages::exclamation(QStringLiteral("Proszę podać nazwę!"));
        return false;
    }
    if (m_rules.isEmpty()) {
        Messages::exclamation(QStringLiteral("Proszę podać zdarzenia!"));
        return false;
    }
    Db::Database *db = Globals::database();
    if (!db)
        return false;
    // Counts the other sets that carry this name; the set being edited is excluded by its id.
    const QVariant same =
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM wizardlist WHERE nazwa=? AND NOT id=?"),
                   {text, m_setId});
    // A null result is treated as a failed query, not as a count of zero.
    if (same.isNull()) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return false;
    }
    if (same.toLongLong() > 0) {
        Messages::exclamation(QStringLiteral(
            "Podnana nazwa ustawień już istnieje w bazie danych! Proszę wybrać inną."));
        m_name->setFocus();
        m_name->selectAll();
        return false;
    }
    QString error;
    if (!write(&error)) {
        Messages::critical(error);
        return false;
    }
    // accept ends the modal run with QDialog::Accepted, which the callers test.
    accept();
    return true;
}

// The name, the deletions and every rule in grid order, all or nothing.
bool WizardFile::write(QString *error)
{
    // Precondition: save has already checked that the database exists.
    Db::Database &db = *Globals::database();
    Db::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = db.errorString();
        return false;
    }
    qint64 id = m_setId;
    // A new set is inserted first, so its rules get stored under the id it receives.
    if (id < 0) {
        if (!db.execute(QStringLiteral("INSERT INTO wizardlist (nazwa) VALUES (?)"), {name()})) {
            *error = db.errorString();
            return false;
        }
        id = db.lastInsertId();
    } else {
        // Each queued deletion is limited by id_parent to rules of this set.
        for (const QString &ruleId : std::as_const(m_pendingDeletions)) {
            if (!db.execute(
                    QStringLiteral("DELETE FROM wizardlist_items WHERE id=? AND id_parent=?"),
                    {ruleId.toLongLong(), QString::number(id)})) {
                *error = db.errorString();
                return false;
            }
        }
        if (!db.execute(QStringLiteral("UPDATE wizardlist SET nazwa=? WHERE id=?"), {name(), id})) {
            *error = db.errorString();
            return false;
        }
    }
    // Ids given to added rules count only once the whole set is stored.
    QList<WizItem> stored = m_rules;
    for (WizItem &rule : stored) {
        // store fills in error itself when it fails.
        if (!rule.store(db, id, error))
            return false;
    }
    if (!transaction.commit()) {
        *error = db.errorString();
        return false;
    }
    // These are updated only after the commit, so a second save updates this set instead of
    // inserting it again, and already-deleted rules are not deleted twice.
    m_setId = id;
    m_rules = stored;
    m_pendingDeletions.clear();
    // Rows are re-tagged, in grid order, with the ids the stores assigned.
    for (int row = 0; row < m_rules.size(); ++row)
        m_grid->item(row, 0)->setData(RuleIdRole, m_rules.at(row).ID().toLongLong());
    return true;
}
