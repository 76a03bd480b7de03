/*
 * Lists the stored rule sets read from the wizardlist table and lets the user add, edit and delete
 * them. The constructor builds the page and fills the list. Each item carries its set's id under
 * SetIdRole, and editSet and deleteSet read that id back. New and edit open a WizardFile through
 * the runner given by setModalRunner, and the list changes only when that dialog is accepted.
 * Deleting runs two DELETE statements in one transaction and removes the item only once it is
 * committed. Double-click, Enter on the list and the toolbar all lead to the same methods.
 */
#include "engine/ui/Wizard.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ui/DialogParts.h"
#include "core/ui/Guard.h"
#include "core/ui/Module1Ui.h"
#include "engine/ui/WizardFile.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Item data role that holds the set's id from the table's id column; it is read back with
// toLongLong.
constexpr int SetIdRole = Qt::UserRole;

} // namespace

Wizard::Wizard(WizardHost &host, QWidget *parent) : FilledDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("Wizard"));
    setWindowTitle(QStringLiteral("Kreator ustawień"));

    m_toolbar = DialogParts::editBar(*this, [this](const QString &key) { toolbarClick(key); });

    QTabWidget *tabs = nullptr;
    QWidget *page = DialogParts::generalPage(*this, &tabs);
    auto *pageLayout = new QVBoxLayout(page);
    auto *label = new QLabel(QStringLiteral("Nazwa ustawień:"), page);
    label->setObjectName(QStringLiteral("lbl"));
    m_list = new QListWidget(page);
    m_list->setObjectName(QStringLiteral("List1"));
    label->setBuddy(m_list);
    Module1::FlatBorder(m_list);
    // The filter catches Enter on the list and opens the current set (see eventFilter).
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this] { Ui::guarded([this] { editSet(); }); });
    pageLayout->addWidget(label);
    pageLayout->addWidget(m_list, 1);

    QHBoxLayout *buttons =
        DialogParts::commandRow({DialogParts::closeCommand(*this, QStringLiteral("Zamknij"))});

    DialogParts::layOut(*this, m_toolbar, tabs, buttons);
    resize(420, 380);

    // fillList has already shown the read error by this point; keepClosed is the only reaction
    // here.
    if (!fillList())
        keepClosed();
}

QString Wizard::newSetName(const QDate &today)
{
    // dd and MM are zero-padded, so the fifth day of the third month gives "05.03." followed by
    // the four-digit year.
    return QStringLiteral("Nowe ustawienia z dnia ") + today.toString(QStringLiteral("dd.MM.yyyy"));
}

bool Wizard::fillList()
{
    m_list->clear();
    Db::Database *db = Globals::database();
    // With no database the list stays empty and the dialog still opens.
    if (!db)
        return true;
    auto rows = db->openTable(QStringLiteral("wizardlist"));
    if (!rows) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return false;
    }
    for (; !rows->eof(); rows->moveNext()) {
        auto *item = new QListWidgetItem(rows->text(QStringLiteral("nazwa")), m_list);
        item->setData(SetIdRole, rows->integer(QStringLiteral("id")));
    }
    // The first set becomes current whenever any were read, so edit and Enter have a target at
    // once.
    if (m_list->count() > 0 && m_list->currentRow() < 0)
        m_list->setCurrentRow(0);
    return true;
}

bool Wizard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && DialogParts::isEnterPress(event)) {
        Ui::guarded([this] { editSet(); });
        // Returning true stops the key from reaching the list.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Wizard::toolbarClick(const QString &key)
{
    if (key == QLatin1String("new"))
        newSet();
    else if (key == QLatin1String("edit"))
        editSet();
    else if (key == QLatin1String("del"))
        deleteSet();
}

void Wizard::newSet()
{
    // The editor's setId() and name() are read only after it is accepted, when they describe the
    // stored set.
    WizardFile editor(m_host, this);
    editor.setModalRunner(m_runner);
    editor.SetNew(newSetName(Clock::today()));
    if (WizardUi::runModal(m_runner, editor) != QDialog::Accepted)
        return;
    auto *item = new QListWidgetItem(editor.name(), m_list);
    item->setData(SetIdRole, editor.setId());
    m_list->setCurrentItem(item);
}

void Wizard::editSet()
{
    QListWidgetItem *item = m_list->currentItem();
    // A row must be both current and selected. After a delete the current row is reset and the
    // selection cleared, so edit and delete do nothing until a set is picked again.
    if (!item || !item->isSelected())
        return;
    WizardFile editor(m_host, this);
    editor.setModalRunner(m_runner);
    // GetList shows its own message on failure. It does not fill the name, so the name is taken
    // from the list item.
    if (!editor.GetList(item->data(SetIdRole).toLongLong()))
        return;
    editor.Text1()->setText(item->text());
    if (WizardUi::runModal(m_runner, editor) != QDialog::Accepted)
        return;
    // Only the name is copied back; the item keeps the id it was loaded with.
    item->setText(editor.name());
}

void Wizard::deleteSet()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!Messages::question(QStringLiteral("Czy na pewno chcesz usunąć te ustawienia?")))
        return;
    Db::Database *db = Globals::database();
    if (!db)
        return;
    const qint64 id = item->data(SetIdRole).toLongLong();
    // A set never loses its rules without going itself.
    Db::Transaction transaction(*db);
    // The && chain short-circuits: a failed step skips the remaining statements, and commit is
    // never reached.
    const bool done = transaction.isActive() &&
                      db->execute(QStringLiteral("DELETE FROM wizardlist_items WHERE id_parent=?"),
                                  {QString::number(id)}) &&
                      db->execute(QStringLiteral("DELETE FROM wizardlist WHERE id=?"), {id}) &&
                      transaction.commit();
    if (!done) {
        Messages::critical(db->errorString());
        return;
    }
    // takeItem hands the item over to the caller, so it is deleted here.
    delete m_list->takeItem(m_list->row(item));
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
}
