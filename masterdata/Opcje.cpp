/*
 * An options dialog with four tabs: a cell text template with placeholders plus the scheduling
 * priority, an in-place list of ranks, a password, and minimal cell sizes. load() fills the
 * controls from Globals::options() and the stopnie table; the constructor calls keepClosed when
 * the ranks cannot be read. done() clears m_loaded, so showEvent reloads a reused instance from
 * the stored values. save() runs a fixed sequence: it commits a rank edit still open, checks the
 * texts and sizes, writes the options, the password and then the ranks. Any failing step except
 * the password leaves the dialog open. The rank delegate remembers its open editor so that save()
 * can commit it.
 */
#include "masterdata/Opcje.h"

#include "controls/BlueCommand.h"
#include "controls/ToolBarIcons.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/Tools.h"
#include "core/ui/CutTextTips.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/ScheduleGridLayout.h"
#include "masterdata/MasterDataCommon.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The option holding the MD5 of the password; an empty value means no password is set, as
// storePassword and showPasswordState read it.
const QString PassOption = QStringLiteral("Pass");
const QString PassSetText = QStringLiteral("Hasło już istnieje. Jeżeli chcesz ustawić hasło, to "
                                           "wpisz poniżej najpierw stare hasło, a później nowe "
                                           "(puste pole oznacza usunięcie hasła).");
const QString PassUnsetText = QStringLiteral(
    "Hasło nie zostało ustawione. Jeżeli chcesz ustawić hasło, to wpisz je poniżej.");

// Ends an in-place edit of a rank only with a name; an empty one keeps the
// former text. Remembers the open editor so that "Zapisz" can take it over.
class OpcjeRankDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // createEditor is const, so the editor is kept in a mutable QPointer. The pointer clears
    // itself when Qt destroys the editor, so finishEdit never touches a deleted widget.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = editor;
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // A blank or whitespace-only name is not written to the model, and the row keeps its
        // former text. An edit therefore never leaves a rank without a name.
        if (auto *line = qobject_cast<QLineEdit *>(editor);
            line && line->text().trimmed().isEmpty())
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // Commits and closes an edit still open.
    void finishEdit()
    {
        if (QWidget *editor = m_editor.data()) {
            // The pointer is cleared before emitting, so a second call does nothing. commitData
            // goes through setModelData, so the blank-name rule holds here too.
            m_editor.clear();
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor);
        }
    }

private:
    mutable QPointer<QWidget> m_editor;
};

QIcon toolbarIcon(const Draw::ImageList &images, const QString &key)
{
    return QIcon(QPixmap::fromImage(images.picture(key)));
}

// The template's line breaks are stored as CR LF, as the grid shows them.
QString storedTemplate(const QString &typed)
{
    // CR LF is first collapsed to LF so that existing pairs do not become CR CR LF. Then every LF
    // becomes CR LF; for example "a\r\nb\nc" gives "a\r\nb\r\nc".
    QString text = typed;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString shownTemplate(const QString &stored)
{
    QString text = stored;
    // This reverses storedTemplate for the editor; a lone CR is left as it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString databaseError()
{
    Db::Database *db = Globals::database();
    // Without a database the detail line is empty, and the messages show only their first line.
    return db ? db->errorString() : QString();
}

} // namespace

class Opcje::Controls
{
public:
    QTabWidget *tabs = nullptr;
    QPlainTextEdit *txtCellShow = nullptr;
    QListWidget *lstCellShow = nullptr;
    BlueCommand *buttonWstaw = nullptr;
    QComboBox *polePriorytet = nullptr;
    QToolBar *tbStopnie = nullptr;
    QTreeWidget *lvStopnie = nullptr;
    OpcjeRankDelegate *rankDelegate = nullptr;
    QLabel *lblPass = nullptr;
    QLabel *label2 = nullptr;
    // txtPass holds the old, the new and the repeated password; txtSize holds the width and then
    // the height, matching the CellWidth and CellHeight options.
    QLineEdit *txtPass[3] = {};
    QLineEdit *txtSize[2] = {};
    BlueCommand *buttonSave = nullptr;
    BlueCommand *buttonClose = nullptr;
};

// load() runs in the constructor so that a failure to read the ranks, already reported, can keep
// the dialog from showing.
Opcje::Opcje(QWidget *parent) : FilledDialog(parent), m_ui(std::make_unique<Controls>())
{
    setObjectName(QStringLiteral("Opcje"));
    setWindowTitle(QStringLiteral("Opcje"));
    buildUi();
    Module1::FlatControls(this, QStringLiteral("TextBox"));
    Module1::FlatControls(this, QStringLiteral("ListBox"));
    Module1::FlatControls(this, QStringLiteral("ListView"));
    if (!load())
        keepClosed();
}

Opcje::~Opcje() = default;

void Opcje::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    m_ui->tabs = new QTabWidget(this);
    m_ui->tabs->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(m_ui->tabs, 1);

    // "Ogólne"
    auto *general = new QWidget(m_ui->tabs);
    auto *generalLayout = new QVBoxLayout(general);
    auto *frame1 = new QGroupBox(QStringLiteral("Tekst na pojedynczej komórce"), general);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *frame1Layout = new QHBoxLayout(frame1);
    m_ui->txtCellShow = new QPlainTextEdit(frame1);
    m_ui->txtCellShow->setObjectName(QStringLiteral("txtCellShow"));
    // The dialog watches the template's focus to switch the default button; see eventFilter.
    m_ui->txtCellShow->installEventFilter(this);
    m_ui->buttonWstaw =
        MasterData::makeButton(frame1, QStringLiteral("ButtonWstaw"), QStringLiteral("\u25C4"));
    m_ui->buttonWstaw->setFixedWidth(32);
    m_ui->lstCellShow = new QListWidget(frame1);
    m_ui->lstCellShow->setObjectName(QStringLiteral("lstCellShow"));
    // These names are the placeholders that insertPlaceholder wraps in brackets.
    m_ui->lstCellShow->addItems({QStringLiteral("nazwisko"), QStringLiteral("imie"),
                                 QStringLiteral("stopien"), QStringLiteral("grupa")});
    frame1Layout->addWidget(m_ui->txtCellShow, 3);
    frame1Layout->addWidget(m_ui->buttonWstaw, 0, Qt::AlignVCenter);
    frame1Layout->addWidget(m_ui->lstCellShow, 1);
    generalLayout->addWidget(frame1, 1);
    auto *label1 = new QLabel(QStringLiteral("Priorytet w tworzeniu grafików:"), general);
    label1->setObjectName(QStringLiteral("Label1"));
    m_ui->polePriorytet = new QComboBox(general);
    m_ui->polePriorytet->setObjectName(QStringLiteral("polePriorytet"));
    // The order matters: the index of the chosen entry is stored as Priorytet, so these two
    // entries map to 0 and 1.
    m_ui->polePriorytet->addItems(
        {QStringLiteral(
             "Najważniejsza jest różnorodność grup, niezależnie od ilości pełnionych służb"),
         QStringLiteral("Najważniejsze, by grupy dążyły do wyrównania ilości pełnionych służb")});
    generalLayout->addWidget(label1);
    generalLayout->addWidget(m_ui->polePriorytet);
    m_ui->tabs->addTab(general, QStringLiteral("Ogólne"));

    // "Stopnie"
    auto *ranks = new QWidget(m_ui->tabs);
    auto *ranksLayout = new QVBoxLayout(ranks);
    auto *frame2 = new QGroupBox(QStringLiteral("Stopnie"), ranks);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *frame2Layout = new QVBoxLayout(frame2);
    m_ui->tbStopnie = new QToolBar(frame2);
    m_ui->tbStopnie->setObjectName(QStringLiteral("tbStopnie"));
    m_ui->tbStopnie->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const Draw::ImageList images = ToolBarIcons::buttons();
    const struct
    {
        const char *key;
        const char *caption;
        const char *picture;
    } buttons[] = {{"add", "Dodaj", "new"}, {"edit", "Edytuj", "edit"}, {"del", "Usuń", "del"}};
    // Each action carries its key as object name and data, and the lambda passes the same key to
    // toolbarClick.
    for (const auto &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *action = m_ui->tbStopnie->addAction(
            toolbarIcon(images, QString::fromLatin1(b.picture)), QString::fromUtf8(b.caption));
        action->setObjectName(key);
        action->setData(key);
        connect(action, &QAction::triggered, this, [this, key] { toolbarClick(key); });
    }
    m_ui->lvStopnie = new QTreeWidget(frame2);
    m_ui->lvStopnie->setObjectName(QStringLiteral("lvStopnie"));
    m_ui->lvStopnie->setRootIsDecorated(false);
    m_ui->lvStopnie->setHeaderLabels({QStringLiteral("Nazwa")});
    m_ui->lvStopnie->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts with the edit key or a click on a row that is already selected, or through
    // editItem from the toolbar; a double-click does not start it.
    m_ui->lvStopnie->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::SelectedClicked);
    // The delegate is parented to the list, so the list deletes it.
    m_ui->rankDelegate = new OpcjeRankDelegate(m_ui->lvStopnie);
    m_ui->lvStopnie->setItemDelegate(m_ui->rankDelegate);
    CutTextTips::install(m_ui->lvStopnie);
    frame2Layout->addWidget(m_ui->tbStopnie);
    frame2Layout->addWidget(m_ui->lvStopnie, 1);
    ranksLayout->addWidget(frame2);
    m_ui->tabs->addTab(ranks, QStringLiteral("Stopnie"));

    // "Zabezpieczenia"
    auto *security = new QWidget(m_ui->tabs);
    auto *securityLayout = new QVBoxLayout(security);
    auto *frame3 = new QGroupBox(QStringLiteral("Hasło"), security);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *frame3Layout = new QVBoxLayout(frame3);
    m_ui->lblPass = new QLabel(frame3);
    m_ui->lblPass->setObjectName(QStringLiteral("lblPass"));
    m_ui->lblPass->setWordWrap(true);
    frame3Layout->addWidget(m_ui->lblPass);
    auto *passForm = new QFormLayout;
    const char *passLabels[] = {"Stare hasło:", "Nowe hasło:", "Nowe hasło ponownie:"};
    for (int i = 0; i < 3; ++i) {
        m_ui->txtPass[i] = new QLineEdit(frame3);
        m_ui->txtPass[i]->setObjectName(QStringLiteral("txtPass%1").arg(i));
        m_ui->txtPass[i]->setEchoMode(QLineEdit::Password);
        auto *label = new QLabel(QString::fromUtf8(passLabels[i]), frame3);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        if (i == 0)
            m_ui->label2 = label;
        passForm->addRow(label, m_ui->txtPass[i]);
    }
    frame3Layout->addLayout(passForm);
    frame3Layout->addStretch();
    securityLayout->addWidget(frame3);
    m_ui->tabs->addTab(security, QStringLiteral("Zabezpieczenia"));

    // "Inne"
    auto *other = new QWidget(m_ui->tabs);
    auto *otherLayout = new QVBoxLayout(other);
    auto *frame4 =
        new QGroupBox(QStringLiteral("Minimalne wymary poszczególnych komórek w grafiku"), other);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto *sizeForm = new QFormLayout(frame4);
    const struct
    {
        const char *label;
        const char *caption;
    } sizes[] = {{"Label7", "Szerokość (cm):"}, {"Label6", "Wysokość (cm):"}};
    for (int i = 0; i < 2; ++i) {
        m_ui->txtSize[i] = new QLineEdit(frame4);
        m_ui->txtSize[i]->setObjectName(QStringLiteral("txtSize%1").arg(i));
        auto *label = new QLabel(QString::fromUtf8(sizes[i].caption), frame4);
        label->setObjectName(QString::fromLatin1(sizes[i].label));
        sizeForm->addRow(label, m_ui->txtSize[i]);
    }
    otherLayout->addWidget(frame4);
    otherLayout->addStretch();
    m_ui->tabs->addTab(other, QStringLiteral("Inne"));

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_ui->buttonSave =
        MasterData::makeButton(this, QStringLiteral("ButtonSave"), QStringLiteral("Zapisz"));
    // Enter saves by default; eventFilter turns this off while the template has focus.
    m_ui->buttonSave->setDefault(true);
    m_ui->buttonClose =
        MasterData::makeButton(this, QStringLiteral("ButtonClose"), QStringLiteral("Zamknij"));
    m_ui->buttonClose->setCancel(true);
    buttonRow->addWidget(m_ui->buttonSave);
    buttonRow->addWidget(m_ui->buttonClose);
    layout->addLayout(buttonRow);

    connect(m_ui->buttonSave, &BlueCommand::Click, this, &Opcje::save);
    connect(m_ui->buttonClose, &BlueCommand::Click, this, &QDialog::reject);
    connect(m_ui->buttonWstaw, &BlueCommand::Click, this, &Opcje::insertPlaceholder);
    connect(m_ui->lstCellShow, &QListWidget::itemDoubleClicked, this, &Opcje::insertPlaceholder);
    resize(520, 360);
}

bool Opcje::load()
{
    // The flag is set before reading, so showEvent does not retry a failed load until done()
    // clears it.
    m_loaded = true;
    if (!loadRanks())
        return false;
    // The first placeholder is selected so that the insert button works at once.
    m_ui->lstCellShow->setCurrentRow(0);

    const clsOptions *options = Globals::options();
    // Without options, every value reads as empty.
    const auto option = [options](const QString &name) {
        return options ? options->GetOption(name) : QString();
    };
    m_ui->txtCellShow->setPlainText(shownTemplate(option(QStringLiteral("CellShow"))));
    // Only "0" and "1" are ever stored; anything else shows the first mode.
    bool ok = false;
    // For example " 1 " trims to 1 and selects the second mode, while "2" or "x" select index 0.
    const int priority = option(QStringLiteral("Priorytet")).trimmed().toInt(&ok);
    m_ui->polePriorytet->setCurrentIndex(
        ok && priority >= 0 && priority < m_ui->polePriorytet->count() ? priority : 0);
    m_ui->txtSize[0]->setText(option(QStringLiteral("CellWidth")));
    m_ui->txtSize[1]->setText(option(QStringLiteral("CellHeight")));
    // The password boxes always start empty; they never show anything stored.
    for (QLineEdit *box : m_ui->txtPass)
        box->clear();
    showPasswordState();
    return true;
}

bool Opcje::loadRanks()
{
    const std::optional<QStringList> names = MasterData::ranks();
    // On failure the method returns before clearing, so the list keeps its rows.
    if (!names)
        return false;
    QTreeWidget *list = m_ui->lvStopnie;
    list->clear();
    for (const QString &name : *names) {
        auto *row = new QTreeWidgetItem(list, {name});
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    // The first rank is made current so that edit and delete have a target.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    return true;
}

void Opcje::showPasswordState()
{
    // Only when a password is stored are the old-password box and its label enabled, because
    // changing or removing it needs the old one.
    const bool exists = Globals::options() && !Globals::options()->GetOption(PassOption).isEmpty();
    m_ui->lblPass->setText(exists ? PassSetText : PassUnsetText);
    m_ui->txtPass[0]->setEnabled(exists);
    m_ui->label2->setEnabled(exists);
}

void Opcje::showEvent(QShowEvent *event)
{
    // The one instance shown again after closing starts from the stored values.
    if (!m_loaded)
        load();
    QDialog::showEvent(event);
}

void Opcje::done(int result)
{
    // done() covers both accept and reject, so the next show reloads.
    m_loaded = false;
    QDialog::done(result);
}

bool Opcje::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the template is a line break, not "Zapisz".
    if (watched == m_ui->txtCellShow) {
        if (event->type() == QEvent::FocusIn)
            m_ui->buttonSave->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            m_ui->buttonSave->setDefault(true);
    }
    // The event is passed on unchanged, so the editor still receives its focus.
    return QDialog::eventFilter(watched, event);
}

void Opcje::insertPlaceholder()
{
    const QListWidgetItem *entry = m_ui->lstCellShow->currentItem();
    if (!entry)
        return;
    // The text goes in at the template's cursor and replaces any selection, for example
    // "[nazwisko]".
    m_ui->txtCellShow->textCursor().insertText(QLatin1Char('[') + entry->text() + QLatin1Char(']'));
}

void Opcje::toolbarClick(const QString &key)
{
    QTreeWidget *list = m_ui->lvStopnie;
    QTreeWidgetItem *row = list->currentItem();
    // A current row that is not selected counts as none, so edit and delete act only on a visible
    // selection.
    if (row && !row->isSelected())
        row = nullptr;
    if (key == QLatin1String("add")) {
        // The new rank is appended and its editor opened at once; clearing the text keeps "Nowy",
        // because blank names are ignored.
        row = new QTreeWidgetItem(list, {QStringLiteral("Nowy")});
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        list->setCurrentItem(row);
        list->scrollToItem(row);
        list->setFocus();
        list->editItem(row, 0);
    } else if (key == QLatin1String("edit")) {
        if (row) {
            list->setFocus();
            list->editItem(row, 0);
        }
    } else if (key == QLatin1String("del")) {
        // Deleting a null row does nothing. The rank disappears from the list only; stopnie
        // changes when storeRanks runs.
        delete row;
    }
}

bool Opcje::save()
{
    // storeOptions and storePassword use the options without testing them, and storeRanks
    // dereferences the database, so both must exist.
    if (!Globals::options() || !Globals::database()) {
        Messages::critical(QStringLiteral("Brak otwartej bazy danych."));
        return false;
    }
    // A rank still being typed counts as confirmed.
    m_ui->rankDelegate->finishEdit();
    // The template and the ranks reach every cell of the roster file.
    QList<MasterData::LabelledText> texts{
        {QStringLiteral("Tekst na pojedynczej komórce"), m_ui->txtCellShow->toPlainText()}};
    for (int i = 0; i < m_ui->lvStopnie->topLevelItemCount(); ++i)
        texts.append({QStringLiteral("Stopnie"), m_ui->lvStopnie->topLevelItem(i)->text(0)});
    if (!MasterData::storableTexts(texts))
        return false;
    // A refused size stops before anything is written. The options are written before the password
    // and the ranks, so a later failure leaves them stored.
    if (!checkSizes() || !storeOptions())
        return false;
    // The result is not tested: a wrong or mismatched password is reported, yet the ranks are
    // still stored and the dialog closes.
    storePassword();
    if (!storeRanks())
        return false;
    accept();
    return true;
}

bool Opcje::checkSizes()
{
    double sizes[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Stored as typed, so it must read back as the grid reads it; a size
        // of zero or less would hide the roster's cells.
        if (!Module1::ParseCellSize(m_ui->txtSize[i]->text(), &sizes[i]) || sizes[i] <= 0) {
            Messages::exclamation(
                QStringLiteral("Proszę wpisać ponownie wymiary minimalne komórek!"));
            return false;
        }
    }
    for (double size : sizes) {
        // Each size is rounded to the nearest whole number before comparing, so a value just under
        // SizeLimit that rounds up to it is refused too.
        if (std::nearbyint(size) >= SizeLimit) {
            Messages::exclamation(QStringLiteral("Wymiary komórki są zbyt duże!"));
            return false;
        }
    }
    return true;
}

bool Opcje::storeOptions()
{
    clsOptions *options = Globals::options();
    // The && chain stops at the first option that fails, and the ones written before it stay set.
    // Width and height are stored as typed text, not as parsed numbers.
    const bool stored = options->SetOption(QStringLiteral("CellShow"),
                                           storedTemplate(m_ui->txtCellShow->toPlainText())) &&
                        options->SetOption(QStringLiteral("Priorytet"),
                                           QString::number(m_ui->polePriorytet->currentIndex())) &&
                        options->SetOption(QStringLiteral("CellWidth"), m_ui->txtSize[0]->text()) &&
                        options->SetOption(QStringLiteral("CellHeight"), m_ui->txtSize[1]->text());
    if (!stored)
        Messages::critical(Messages::lines(
            {QStringLiteral("Nie udało się zapisać opcji w bazie danych."), databaseError()}));
    return stored;
}

void Opcje::storePassword()
{
    const QString old = m_ui->txtPass[0]->text();
    const QString fresh = m_ui->txtPass[1]->text();
    // With both boxes empty nothing changes; text in the repeat box alone is ignored.
    if (old.isEmpty() && fresh.isEmpty())
        return;
    // Empty new and repeat boxes match here, which leads to removing the password.
    if (fresh != m_ui->txtPass[2]->text()) {
        Messages::exclamation(QStringLiteral("Ponownie podane hasło nie jest takie samo!"));
        return;
    }
    clsOptions *options = Globals::options();
    const QString current = options->GetOption(PassOption);
    // The typed old password is hashed and compared with the stored hash. When no password is
    // stored, the old box is disabled and its text is not checked.
    if (!current.isEmpty() && Tools::GetMD5(old) != current) {
        Messages::exclamation(QStringLiteral("Podane obecne hasło jest nieprawidłowe!"));
        return;
    }
    // An empty new password stores an empty value, which showPasswordState reads as no password.
    if (!options->SetOption(PassOption, fresh.isEmpty() ? QString() : Tools::GetMD5(fresh))) {
        const QString error = databaseError();
        // The store keeps a failed value in memory; the file still holds the old one.
        options->SetOption(PassOption, current);
        Messages::critical(Messages::lines(
            {QStringLiteral(
                 "Nie udało się zapisać hasła w bazie danych. Hasło nie zostało zmienione."),
             error}));
        return;
    }
    if (fresh.isEmpty())
        Messages::information(QStringLiteral("Hasło zostało usunięte."));
    // A second "Zapisz" (after a failed ranks write) must not test the old password again.
    for (QLineEdit *box : m_ui->txtPass)
        box->clear();
    showPasswordState();
}

bool Opcje::storeRanks()
{
    // save() has already checked that the database exists.
    Db::Database &db = *Globals::database();
    Db::Transaction transaction(db);
    // The whole table is replaced: every row is deleted, then each listed name is inserted in list
    // order. Nothing runs when the transaction did not start.
    bool stored = transaction.isActive() && db.execute(QStringLiteral("DELETE FROM stopnie"));
    // The loop stops at the first insert that fails, and commit is then skipped.
    for (int i = 0; stored && i < m_ui->lvStopnie->topLevelItemCount(); ++i)
        stored = db.execute(QStringLiteral("INSERT INTO stopnie (nazwa) VALUES (?)"),
                            {m_ui->lvStopnie->topLevelItem(i)->text(0)});
    if (stored)
        stored = transaction.commit();
    if (!stored)
        Messages::critical(Messages::lines(
            {QStringLiteral("Nie udało się zapisać stopni w bazie danych."), db.errorString()}));
    return stored;
}
