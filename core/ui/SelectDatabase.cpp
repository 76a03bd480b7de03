/*
 * Builds the database-choice dialog and runs its four buttons, each click going through
 * Ui::guarded. The list holds the .mbd file names of Module1::DatabasePath(), sorted by name with
 * case ignored, and refresh() rebuilds it and selects the first row after every add or delete.
 * Adding asks for a name, checks it with isValidDatabaseName, refuses a file that already exists,
 * and copies the template from the program folder. Deleting and opening act on the one selected
 * item, whose text is the file name with its extension.
 */
#include "core/ui/SelectDatabase.h"

#include "controls/BlueCommand.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/ui/Guard.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/SelectName.h"
#include "core/ui/StartModule.h"
#include "platform/text/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Added to a typed name to make a new file, and used as the "*.mbd" listing filter, so list texts
// already end with it and deleteDatabase and openDatabase add nothing.
const QString Extension = QStringLiteral(".mbd");
// Taken relative to Module1::AppPath(), and copied whole for each new database.
const QString TemplatePath = QStringLiteral("Databases/Empty/baza.mbd");

} // namespace

SelectDatabase::SelectDatabase(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectDatabase"));
    setWindowTitle(QStringLiteral("Wybór bazy danych"));

    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Ogólne"));
    auto *label = new QLabel(QStringLiteral("Baza danych:"));
    label->setObjectName(QStringLiteral("Label1"));
    m_file1 = new QListWidget;
    m_file1->setObjectName(QStringLiteral("File1"));
    m_file1->setSelectionMode(QAbstractItemView::SingleSelection);
    label->setBuddy(m_file1);

    // Each button is parented to the dialog and given the object name that the BlueCommand1 to
    // BlueCommand4 accessors return it under.
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new BlueCommand(this);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        return b;
    };
    m_login = button("BlueCommand2", QStringLiteral("Zaloguj"));
    m_add = button("BlueCommand3", QStringLiteral("Dodaj"));
    m_delete = button("BlueCommand4", QStringLiteral("Usuń"));
    m_close = button("BlueCommand1", QStringLiteral("Zamknij"));

    auto *pageLayout = new QGridLayout(page);
    pageLayout->addWidget(label, 0, 0, 1, 2);
    pageLayout->addWidget(m_file1, 1, 0);
    auto *side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_delete);
    side->addStretch(1);
    pageLayout->addLayout(side, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_login);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    Module1::FlatControls(this, QStringLiteral("ListBox"));
    m_login->setDefault(true);
    m_close->setCancel(true);
    connect(m_login, &BlueCommand::Click, this,
            [this] { Ui::guarded([this] { openDatabase(); }); });
    connect(m_add, &BlueCommand::Click, this, [this] { Ui::guarded([this] { addDatabase(); }); });
    connect(m_delete, &BlueCommand::Click, this,
            [this] { Ui::guarded([this] { deleteDatabase(); }); });
    connect(m_close, &BlueCommand::Click, this, &QWidget::close);
    // The frame closes the window as "Zamknij" does.
    connect(this, &QDialog::rejected, this, &QWidget::close);

    resize(380, 300);
    // Fills the list at once, so the dialog opens with the first file selected when the folder
    // holds any.
    refresh();
}

void SelectDatabase::refresh()
{
    // Cleared first, so a refresh after an add or a delete lists no file twice.
    m_file1->clear();
    const QStringList files = QDir(Module1::DatabasePath())
                                  .entryList({QStringLiteral("*") + Extension}, QDir::Files,
                                             QDir::Name | QDir::IgnoreCase);
    m_file1->addItems(files);
    if (m_file1->count() > 0) {
        // Both the current row and the selection are set, because selectedFile() reads the
        // selection and not the current item.
        m_file1->setCurrentRow(0);
        m_file1->item(0)->setSelected(true);
    }
}

QString SelectDatabase::selectedFile() const
{
    const QList<QListWidgetItem *> selected = m_file1->selectedItems();
    // With single selection at most one item is selected; an empty result makes delete and open
    // return without doing anything.
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

bool SelectDatabase::isValidDatabaseName(const QString &name)
{
    // The name is taken as typed, blanks included; only what cannot be one
    // file of the program folder is refused.
    if (name.isEmpty() || name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('.')))
        return false;
    // Path separators and the characters Windows refuses in file names; with ".." and a leading
    // dot refused above, the name cannot leave the database folder.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        // Control characters below 32 and DEL are refused too, for example a pasted tab.
        if (c.unicode() < 32 || c.unicode() == 127 || forbidden.contains(c))
            return false;
    }
    return true;
}

void SelectDatabase::addDatabase()
{
    const QString chosen = SelectName::ask(this);
    if (chosen.isEmpty())
        return;
    if (!isValidDatabaseName(chosen)) {
        Messages::exclamation(QStringLiteral(
            "Podana nazwa nie może być nazwą pliku bazy danych. Proszę podać nazwę bez znaków "
            "\\ / : * ? \" < > | i bez \"..\"."));
        return;
    }
    // A name "kadry" gives DatabasePath() + "kadry.mbd"; the path is joined as it stands, with no
    // separator added.
    const QString target = Module1::DatabasePath() + chosen + Extension;
    // QFile::copy does not overwrite an existing file, so this check gives the case its own
    // message first.
    if (QFileInfo::exists(target)) {
        Messages::exclamation(QStringLiteral("Podany plik już istnieje. Proszę wybrać inną nazwę"));
        return;
    }
    const QString source = Module1::AppPath() + TemplatePath;
    if (!QFileInfo(source).isFile()) {
        Messages::critical(
            Messages::fileFailure(QStringLiteral("Nie znaleziono wzorca bazy danych"), source));
        return;
    }
    QFile templateFile(source);
    if (!templateFile.copy(target)) {
        Messages::critical(
            Messages::fileFailure(QStringLiteral("Nie udało się utworzyć pliku bazy danych"),
                                  target, FileErrors::reason(templateFile)));
        refresh();
        return;
    }
    // A template installed read-only must not make the new database read-only.
    QFile::setPermissions(target,
                          QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    // The new file shows up in the list, but the selection goes back to the first row.
    refresh();
}

void SelectDatabase::deleteDatabase()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    if (!Messages::question(QStringLiteral("Czy na pewno chcesz usunąć zaznaczoną bazę danych?")))
        return;
    // The list text already carries the extension.
    QFile file(Module1::DatabasePath() + name);
    if (!file.remove()) {
        Messages::critical(
            Messages::fileFailure(QStringLiteral("Nie udało się usunąć pliku bazy danych"), name,
                                  FileErrors::reason(file)));
    }
    // The list is read again even after a failed removal, so it matches the folder.
    refresh();
}

void SelectDatabase::openDatabase()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    // OpenDatabase shows its own failure messages; the dialog closes in either case, and with
    // WA_DeleteOnClose (set in StartModule::Main) closing also deletes it.
    StartModule::OpenDatabase(Module1::DatabasePath() + name);
    close();
}
