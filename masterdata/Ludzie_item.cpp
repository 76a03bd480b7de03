/*
 * Edits one person of the ludzie table and, on a second tab, that person's absences from the
 * zwolnienia table. A caller first calls GetInfo for a stored person or SetNew for a new one in a
 * group, and shows the dialog only when that returns true. m_personId, -1 for a new person,
 * decides whether save inserts or updates and whether absences can be listed. The absence list
 * covers one month, or every absence when the month box is unticked; FillAbsences reads it, and
 * m_listedMonth keeps the month last listed so the month fields go back to it when a read fails.
 * After saving, the people window set by setPeopleWindow gets the new or rewritten row.
 */
#include "masterdata/Ludzie_item.h"

#include "controls/BlueCommand.h"
#include "core/DateTimeText.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/MonthEdit.h"
#include "core/ui/NameListDelegate.h"
#include "masterdata/Ludzie.h"
#include "masterdata/MasterDataCommon.h"
#include "masterdata/Zwolnienia_item.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each absence line keeps its zwolnienia row id under this role; editing and deleting read it
// back.
constexpr int IdRole = Qt::UserRole;

// Combo indexes 0 and 1 for these texts are the przywilej values 0 and 1 that GetInfo reads and
// save writes.
const QString PrivilegeNone = QStringLiteral("Brak");
const QString PrivilegeFull = QStringLiteral("Całkowite zwolnienie ze służby");
// Shown by openRow when the person's row is no longer in the table, on load or on save.
const QString GoneText = QStringLiteral("Wybrana osoba nie istnieje już w bazie danych.");

} // namespace

class Ludzie_item::Controls
{
public:
    QTabWidget *tabs = nullptr;
    QLineEdit *txt0 = nullptr;
    QLineEdit *txt1 = nullptr;
    QComboBox *poleStopien = nullptr;
    QComboBox *polePlec = nullptr;
    QComboBox *polePrzywilej = nullptr;
    // The month whose absences are listed; the box unticked holds no month.
    QCheckBox *monthOn = nullptr;
    MonthEdit *poleMonth = nullptr;
    // The absences of the listed month, latest first, each carrying its row id.
    QListWidget *lZw = nullptr;
    BlueCommand *buttonOK = nullptr;
    BlueCommand *buttonClose = nullptr;
};

Ludzie_item::Ludzie_item(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Controls>())
{
    setObjectName(QStringLiteral("Ludzie_item"));
    setWindowTitle(QStringLiteral("Dane osoby"));
    buildUi();
    Module1::FlatControls(this, QStringLiteral("TextBox"));
    Module1::FlatControls(this, QStringLiteral("ListBox"));

    m_ui->polePrzywilej->addItems({PrivilegeNone, PrivilegeFull});
    // A valid day ticks the month box, so the absence list starts on the current month once a
    // person is loaded.
    setMonth(Clock::today());
    // Typing starts in the surname, not on the tab bar.
    m_ui->txt0->setFocus();
}

Ludzie_item::~Ludzie_item() = default;

void Ludzie_item::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    m_ui->tabs = new QTabWidget(this);

    auto *general = new QWidget(m_ui->tabs);
    auto *form = new QFormLayout(general);
    m_ui->txt0 = new QLineEdit(general);
    m_ui->txt0->setObjectName(QStringLiteral("txt0"));
    m_ui->txt1 = new QLineEdit(general);
    m_ui->txt1->setObjectName(QStringLiteral("txt1"));
    m_ui->poleStopien = new QComboBox(general);
    m_ui->poleStopien->setObjectName(QStringLiteral("poleStopien"));
    // Ranks come from the list, but any text may be typed; NoInsert keeps typed ranks out of the
    // list, and save stores whatever text is shown.
    m_ui->poleStopien->setEditable(true);
    m_ui->poleStopien->setInsertPolicy(QComboBox::NoInsert);
    m_ui->polePlec = new QComboBox(general);
    m_ui->polePlec->setObjectName(QStringLiteral("polePlec"));
    // Index 0 is man and 1 woman; save writes mezczyzna 1 for index 0.
    m_ui->polePlec->addItems({QStringLiteral("mężczyzna"), QStringLiteral("kobieta")});
    m_ui->polePrzywilej = new QComboBox(general);
    m_ui->polePrzywilej->setObjectName(QStringLiteral("polePrzywilej"));
    form->addRow(QStringLiteral("Nazwisko:"), m_ui->txt0);
    form->addRow(QStringLiteral("Imię:"), m_ui->txt1);
    form->addRow(QStringLiteral("Stopień:"), m_ui->poleStopien);
    form->addRow(QStringLiteral("Płeć:"), m_ui->polePlec);
    form->addRow(QStringLiteral("Przywilej:"), m_ui->polePrzywilej);
    m_ui->tabs->addTab(general, QStringLiteral("Ogólne"));

    auto *absences = new QWidget(m_ui->tabs);
    auto *absLayout = new QVBoxLayout(absences);
    auto *monthRow = new QHBoxLayout;
    m_ui->monthOn = new QCheckBox(absences);
    m_ui->monthOn->setObjectName(QStringLiteral("chkMonth"));
    m_ui->monthOn->setToolTip(QStringLiteral("Zwolnienia z wybranego miesiąca"));
    m_ui->poleMonth = new MonthEdit(absences);
    m_ui->poleMonth->setObjectName(QStringLiteral("poleMonth"));
    monthRow->addWidget(m_ui->monthOn);
    monthRow->addWidget(m_ui->poleMonth, 1);
    absLayout->addLayout(monthRow);
    auto *zwButtons = new QToolBar(absences);
    zwButtons->setObjectName(QStringLiteral("ZwButtons"));
    zwButtons->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action passes its key to zwButtonClick, which dispatches on it.
    const std::pair<const char *, QString> actions[] = {{"add", QStringLiteral("Dodaj")},
                                                        {"edit", QStringLiteral("Edytuj")},
                                                        {"del", QStringLiteral("Usuń")}};
    for (const auto &[key, text] : actions) {
        const QString k = QString::fromLatin1(key);
        zwButtons->addAction(text, this, [this, k] { zwButtonClick(k); });
    }
    absLayout->addWidget(zwButtons);
    m_ui->lZw = new QListWidget(absences);
    m_ui->lZw->setObjectName(QStringLiteral("lZw"));
    // Several lines may be selected at once for deleteAbsences.
    m_ui->lZw->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A person may hold years of absences: a line rewritten after its editor
    // lays the list out again, which must not measure every line's text.
    NameListDelegate::install(m_ui->lZw);
    absLayout->addWidget(m_ui->lZw, 1);
    m_ui->tabs->addTab(absences, QStringLiteral("Zwolnienia"));
    layout->addWidget(m_ui->tabs, 1);

    const MasterData::ButtonRow buttons =
        MasterData::addButtonRow(layout, this, QStringLiteral("Zapisz"));
    m_ui->buttonOK = buttons.ok;
    // Enter in a field saves.
    m_ui->buttonOK->setDefault(true);
    m_ui->buttonClose = buttons.close;

    connect(m_ui->buttonOK, &BlueCommand::Click, this, &Ludzie_item::save);
    connect(m_ui->buttonClose, &BlueCommand::Click, this, &QDialog::reject);
    connect(m_ui->lZw, &QListWidget::itemDoubleClicked, this, &Ludzie_item::editAbsence);
    // Any change of the box or the month lists the absences again; a new person has none to list.
    // If the read fails, the fields go back to the month still listed, and since showMonthFields
    // blocks their signals, going back does not call this again.
    const auto monthChanged = [this] {
        m_ui->poleMonth->setEnabled(m_ui->monthOn->isChecked());
        if (m_personId != -1 && !FillAbsences())
            showMonthFields(m_listedMonth);
    };
    connect(m_ui->monthOn, &QCheckBox::toggled, this, monthChanged);
    connect(m_ui->poleMonth, &MonthEdit::dateChanged, this, monthChanged);

    resize(400, 320);
}

QListWidget *Ludzie_item::absenceList() const
{
    return m_ui->lZw;
}

void Ludzie_item::setMonth(const QDate &month)
{
    // One refill at the end, not one per field.
    showMonthFields(month);
    // If the read fails, the fields show the month still listed again.
    if (m_personId != -1 && !FillAbsences())
        showMonthFields(m_listedMonth);
}

void Ludzie_item::showMonthFields(const QDate &month)
{
    // Blocked so that setting the date and the box fires neither toggled nor dateChanged, each of
    // which would start a fill.
    const QSignalBlocker blockBox(m_ui->monthOn);
    const QSignalBlocker blockMonth(m_ui->poleMonth);
    // An invalid month unticks the box but keeps the last date in the editor for when it is ticked
    // again.
    if (month.isValid())
        m_ui->poleMonth->setDate(month);
    m_ui->monthOn->setChecked(month.isValid());
    m_ui->poleMonth->setEnabled(month.isValid());
}

bool Ludzie_item::loadRanks()
{
    // An empty optional means the ranks could not be read; the combo is left untouched and the
    // caller shows no editor.
    const std::optional<QStringList> names = MasterData::ranks();
    if (!names)
        return false;
    m_ui->poleStopien->clear();
    m_ui->poleStopien->addItems(*names);
    // No rank is chosen, so a new person starts blank; GetInfo then sets the stored text.
    m_ui->poleStopien->setCurrentIndex(-1);
    m_ui->poleStopien->setEditText(QString());
    return true;
}

QDate Ludzie_item::month() const
{
    // An invalid date stands for every month, and FillAbsences then lists all of the person's
    // absences.
    return m_ui->monthOn->isChecked() ? m_ui->poleMonth->date() : QDate();
}

bool Ludzie_item::GetInfo(qint64 id)
{
    // Ranks first, so that loadRanks cannot clear the stored rank text set below.
    if (!loadRanks())
        return false;
    auto rs = MasterData::openRow(QStringLiteral("ludzie"), id, GoneText);
    if (!rs)
        return false;
    m_ui->txt0->setText(rs->text(QStringLiteral("nazwisko")));
    m_ui->txt1->setText(rs->text(QStringLiteral("imie")));
    m_ui->poleStopien->setEditText(rs->text(QStringLiteral("stopien")));
    // A true mezczyzna shows man (index 0); anything else shows woman.
    m_ui->polePlec->setCurrentIndex(rs->flag(QStringLiteral("mezczyzna")) ? 0 : 1);
    // An empty or unknown privilege reads as none.
    m_ui->polePrzywilej->setCurrentIndex(rs->integer(QStringLiteral("przywilej")) == 1 ? 1 : 0);
    m_groupId = rs->integer(QStringLiteral("id_grupa"));
    // Set before FillAbsences, which lists nothing while the id is -1.
    m_personId = id;
    // Absences belong to a stored person, so their tab opens only here.
    m_ui->tabs->setTabEnabled(1, true);
    return FillAbsences();
}

bool Ludzie_item::SetNew(qint64 groupId)
{
    if (!loadRanks())
        return false;
    // -1 marks a new person: save inserts a row, and the absences tab stays shut.
    m_personId = -1;
    m_groupId = groupId;
    m_ui->polePlec->setCurrentIndex(0);
    m_ui->polePrzywilej->setCurrentIndex(0);
    m_ui->tabs->setTabEnabled(1, false);
    m_ui->lZw->clear();
    return true;
}

bool Ludzie_item::save()
{
    const QString nazwisko = m_ui->txt0->text();
    const QString imie = m_ui->txt1->text();
    // Surname and first name are required; this and every later failure return without accept, so
    // the dialog stays open.
    if (nazwisko.isEmpty() || imie.isEmpty()) {
        Messages::show(QStringLiteral("Błędne dane"), Messages::Icon::Exclamation,
                       Messages::Buttons::Ok);
        return false;
    }
    const QString stopien = m_ui->poleStopien->currentText();
    // storableTexts checks each text under its caption; a refusal also keeps the dialog open.
    if (!MasterData::storableTexts({{QStringLiteral("Nazwisko"), nazwisko},
                                    {QStringLiteral("Imię"), imie},
                                    {QStringLiteral("Stopień"), stopien}}))
        return false;
    const bool isNew = m_personId == -1;
    const QString table = QStringLiteral("ludzie");
    auto rs =
        isNew ? MasterData::openForNew(table) : MasterData::openRow(table, m_personId, GoneText);
    if (!rs)
        return false;
    if (isNew) {
        // Only a new person gets a group, written as text as showPeople binds it, and a random
        // number from 0 to 9999; an edit leaves both as stored.
        rs->addNew();
        rs->setValue(QStringLiteral("id_grupa"), QString::number(m_groupId));
        // Drawn once: it fixes the person's place in the group's order for good.
        rs->setValue(QStringLiteral("random"), QRandomGenerator::global()->bounded(10000));
    } else {
        rs->edit();
    }
    rs->setValue(QStringLiteral("nazwisko"), nazwisko);
    rs->setValue(QStringLiteral("imie"), imie);
    rs->setValue(QStringLiteral("stopien"), stopien);
    // Index 0 (man) stores 1.
    rs->setValue(QStringLiteral("mezczyzna"), m_ui->polePlec->currentIndex() == 0 ? 1 : 0);
    rs->setValue(QStringLiteral("przywilej"), m_ui->polePrzywilej->currentIndex() == 1 ? 1 : 0);
    if (!rs->update()) {
        Messages::critical(rs->errorString());
        return false;
    }
    if (isNew) {
        // The id the table assigned; the people window appends the new row and selects it.
        m_personId = rs->lastId();
        if (m_peopleWindow)
            m_peopleWindow->ListAddItem(m_personId, nazwisko, imie, stopien, true);
    } else if (m_peopleWindow) {
        // ListEditItem rewrites whichever row is selected in the people window.
        m_peopleWindow->ListEditItem(nazwisko, imie, stopien);
    }
    accept();
    return true;
}

bool Ludzie_item::FillAbsences()
{
    Db::Database *db = Globals::database();
    // With no database or a new person nothing can be listed, so the list is emptied and this
    // counts as success.
    if (!db || m_personId == -1) {
        m_ui->lZw->clear();
        return true;
    }
    // Only rows of rodzaj 0, the kind this dialog adds and edits.
    QString sql = QStringLiteral("SELECT id, od, \"do\", opis FROM zwolnienia "
                                 "WHERE id_item=? AND rodzaj=0");
    QVariantList params{QString::number(m_personId)};
    const QDate shown = month();
    QDate first, last;
    if (shown.isValid()) {
        // Every absence that overlaps the month, also one that spans it, as the
        // generation takes them; a day in the older form is compared below.
        first = QDate(shown.year(), shown.month(), 1);
        // Last day: one month on, then one day back; for a 30-day month, day 1 gives day 30.
        last = first.addMonths(1).addDays(-1);
        // Days are compared as their first ten characters; a row whose fifth character is not '-'
        // is let through for the check in the loop.
        sql += QStringLiteral(" AND ((substr(od,1,10)<=? AND substr(\"do\",1,10)>=?) "
                              "OR substr(od,5,1)<>'-' OR substr(\"do\",5,1)<>'-')");
        // Bound in placeholder order: the start must be on or before the last day, the end on or
        // after the first.
        params << DateTimeText::dateText(last) << DateTimeText::dateText(first);
    }
    // rowid order is the order the rows were added; the stable sort below keeps it among equal
    // starts.
    sql += QStringLiteral(" ORDER BY rowid");
    auto rs = db->openQuery(sql, params);
    if (!rs) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return false;
    }
    struct Line
    {
        QDate from, to;
        QString text;
        qint64 id;
    };
    QList<Line> lines;
    for (; !rs->eof(); rs->moveNext()) {
        const QString od = rs->text(QStringLiteral("od"));
        const QString to = rs->text(QStringLiteral("do"));
        Line line{DateTimeText::dateOf(od), DateTimeText::dateOf(to), QString(),
                  rs->integer(QStringLiteral("id"))};
        // Readable rows are checked against the month here, which drops rows the query let through
        // for their form but that lie outside it.
        const bool readable = line.from.isValid() && line.to.isValid();
        if (readable && first.isValid() && (line.from > last || line.to < first))
            continue;
        // A day no reader understands is shown as stored, in every month, so
        // that the planner can put it right.
        line.text = readable ? absenceLine(line.from, line.to, rs->text(QStringLiteral("opis")))
                             : od + QStringLiteral(" do ") + to + QStringLiteral(" - ") +
                                   rs->text(QStringLiteral("opis"));
        lines.append(line);
    }
    // Latest first; the unreadable ones last.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        // A readable line goes first when the other is unreadable or starts earlier; an unreadable
        // one never goes first, so ties and unreadable lines keep rowid order.
        return a.from.isValid() && a.to.isValid() &&
               (!b.from.isValid() || !b.to.isValid() || a.from > b.from);
    });
    m_ui->lZw->clear();
    for (const Line &line : std::as_const(lines)) {
        auto *entry = new QListWidgetItem(line.text, m_ui->lZw);
        entry->setData(IdRole, line.id);
    }
    // Recorded only after a successful read, so monthChanged and setMonth can put the fields back
    // to it.
    m_listedMonth = shown;
    return true;
}

void Ludzie_item::zwButtonClick(const QString &key)
{
    if (key == QLatin1String("add")) {
        // A new person has no id to tie the absence to.
        if (m_personId == -1)
            return;
        // Only the new line ends up selected, and it is made current for editAbsence.
        m_ui->lZw->clearSelection();
        QDate d = month();
        // With the box unticked the absence falls on today; otherwise on the date in the month
        // editor.
        if (!d.isValid())
            d = Clock::today();
        auto rs = MasterData::openForNew(QStringLiteral("zwolnienia"));
        if (!rs)
            return;
        // A one-day absence is stored at once with this default text, then opened in its editor
        // for the user to change.
        const QString opis = QStringLiteral("L4");
        rs->addNew();
        rs->setValue(QStringLiteral("opis"), opis);
        rs->setValue(QStringLiteral("od"), DateTimeText::dateText(d));
        rs->setValue(QStringLiteral("do"), DateTimeText::dateText(d));
        rs->setValue(QStringLiteral("rodzaj"), 0);
        rs->setValue(QStringLiteral("id_item"), QString::number(m_personId));
        if (!rs->update()) {
            Messages::critical(rs->errorString());
            return;
        }
        // Appended at the end rather than at its sorted place; the next fill puts it in order.
        auto *entry = new QListWidgetItem(absenceLine(d, d, opis), m_ui->lZw);
        entry->setData(IdRole, rs->lastId());
        m_ui->lZw->setCurrentItem(entry);
        entry->setSelected(true);
        editAbsence();
    } else if (key == QLatin1String("edit")) {
        editAbsence();
    } else if (key == QLatin1String("del")) {
        deleteAbsences();
    }
}

void Ludzie_item::editAbsence()
{
    // Only the current line is edited, even when several are selected.
    QListWidgetItem *entry = m_ui->lZw->currentItem();
    if (!entry)
        return;
    Zwolnienia_item editor(this);
    // The editor gets the row id as text, rodzaj 0 and the list line itself.
    editor.setID(QString::number(entry->data(IdRole).toLongLong()));
    editor.setRodzaj(0);
    editor.setListLine(entry);
    // No editor is shown when the absence cannot be read.
    if (editor.GetInfo())
        showModal(editor);
}

void Ludzie_item::deleteAbsences()
{
    // With nothing selected there is no database access; no confirmation is asked.
    if (m_ui->lZw->selectedItems().isEmpty())
        return;
    Db::Database *db = Globals::database();
    if (!db)
        return;
    // Walks backwards, so deleting a line does not shift the lines not yet visited.
    for (int i = m_ui->lZw->count() - 1; i >= 0; --i) {
        QListWidgetItem *entry = m_ui->lZw->item(i);
        if (!entry->isSelected())
            continue;
        // Each row is deleted on its own; a failure stops here, leaving the earlier deletions done
        // and the remaining selected lines in place.
        if (!db->execute(QStringLiteral("DELETE FROM zwolnienia WHERE id=?"),
                         {entry->data(IdRole).toLongLong()})) {
            Messages::critical(db->errorString());
            return;
        }
        // Deleting the item also takes it out of the list widget.
        delete entry;
    }
}

int Ludzie_item::showModal(QDialog &dialog)
{
    // Runs the dialog's own event loop and returns its result code.
    return dialog.exec();
}
