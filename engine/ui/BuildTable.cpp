/*
 * The build dialog lets the planner pick the participating groups and duties, a rule set and a
 * month, then lays out the roster grid and runs the generation. The constructor builds two list
 * frames indexed by ListIndex and ends with fillLists, which reads grupy, sluzby and wizardlist
 * into them. Toolbar actions go through toolbarClick either to the host's picker and addEntries,
 * or to deleting the selected rows. create checks the choices and takes the duty order from
 * Algorytmy. It saves the window through the host, shows the grid, runs GenerateSchedule and
 * restores the window when no roster is handed over.
 */
#include "engine/ui/BuildTable.h"

#include "controls/BlueCommand.h"
#include "controls/ToolBarIcons.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DialogParts.h"
#include "core/ui/FlexGrid.h"
#include "core/ui/Guard.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/MonthEdit.h"
#include "core/ui/ScheduleGridLayout.h"
#include "engine/Algorytmy.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

// The rule-set box: as wide as the layout makes it, whatever the names; a
// name too long for it is shown cut with "…", whole in the tooltip.
class BuildTable::RuleSetBox : public QComboBox
{
public:
    explicit RuleSetBox(QWidget *parent) : QComboBox(parent)
    {
        setObjectName(QStringLiteral("Combo1"));
        // The width comes from twelve characters plus the icon, not from the longest name, so a
        // long rule-set name cannot widen the dialog.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(12);
        view()->setTextElideMode(Qt::ElideRight);
        // The tooltip follows the current item, so a name cut in the box can still be read whole.
        connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
    }

    // The list opens as wide as the box, not as its longest name.
    void showPopup() override
    {
        QComboBox::showPopup();
        QWidget *popup = view()->window();
        // The popup is only ever narrowed: it keeps its vertical position and height and is moved
        // to the box's left edge in global coordinates.
        if (popup->width() > width())
            popup->setGeometry(mapToGlobal(QPoint(0, 0)).x(), popup->y(), width(), popup->height());
    }

    void addRuleSet(const QString &name, qint64 id)
    {
        addItem(name, id);
        // Each item carries its full name as its tooltip in the popup list; the id is the item
        // data that create() reads as the rule set.
        setItemData(count() - 1, name, Qt::ToolTipRole);
    }

    // The current name as the box shows it.
    QString shownText() const
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return shownText(option);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The style would draw currentText uncut; replacing it before both draw calls makes the
        // frame and the label use the cut text.
        option.currentText = shownText(option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    QString shownText(const QStyleOptionComboBox &option) const
    {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        // The text is cut to the edit field's width less 2 pixels. shownRuleSet and paintEvent
        // share this one computation, so the text returned is the text painted.
        return fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
    }
};

BuildTable::BuildTable(BuildTableHost &host, QWidget *parent) : FilledDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("BuildTable"));
    setWindowTitle(QStringLiteral("Stwórz grafik"));
    resize(520, 430);

    QTabWidget *tabs = nullptr;
    QWidget *page = DialogParts::generalPage(*this, &tabs);
    auto *pageLayout = new QGridLayout(page);

    const Draw::ImageList icons = ToolBarIcons::buttons();
    const auto icon = [&icons](const char *key) {
        return QIcon(QPixmap::fromImage(icons.picture(QString::fromLatin1(key))));
    };
    const QString captions[2] = {QStringLiteral("Uwzględnij grupy"),
                                 QStringLiteral("Uwzględnij służby")};
    // k 0 is groups and k 1 duties, matching ListIndex, the captions here and the table order in
    // readLists.
    for (int k = 0; k < 2; ++k) {
        auto *frame = new QGroupBox(captions[k], page);
        auto *frameLayout = new QVBoxLayout(frame);
        m_toolbars[k] = new QToolBar(frame);
        m_toolbars[k]->setObjectName(QStringLiteral("tbButtons_%1").arg(k));
        m_toolbars[k]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_toolbars[k]->setIconSize(QSize(16, 16));
        QAction *add = m_toolbars[k]->addAction(icon("new"), QStringLiteral("Dodaj"));
        QAction *del = m_toolbars[k]->addAction(icon("del"), QStringLiteral("Usuń"));
        connect(add, &QAction::triggered, this,
                [this, k] { Ui::guarded([this, k] { toolbarClick(k, QStringLiteral("add")); }); });
        connect(del, &QAction::triggered, this,
                [this, k] { Ui::guarded([this, k] { toolbarClick(k, QStringLiteral("del")); }); });
        m_lists[k] = new QListWidget(frame);
        m_lists[k]->setObjectName(QStringLiteral("List1_%1").arg(k));
        // Extended selection lets one "Usuń" remove several rows.
        m_lists[k]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        frameLayout->addWidget(m_toolbars[k]);
        frameLayout->addWidget(m_lists[k], 1);
        pageLayout->addWidget(frame, 0, k);
    }

    auto *options = new QGridLayout;
    options->addWidget(new QLabel(QStringLiteral("Zastosuj ustawienia:"), page), 0, 0);
    m_combo = new RuleSetBox(page);
    options->addWidget(m_combo, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("Miesiąc:"), page), 1, 0);
    m_month = new MonthEdit(page);
    m_month->setObjectName(QStringLiteral("poleData"));
    options->addWidget(m_month, 1, 1);
    options->setColumnStretch(1, 1);
    pageLayout->addLayout(options, 1, 0, 1, 2);

    BlueCommand *ok = DialogParts::command(*this, QStringLiteral("ButtonOK"),
                                           QStringLiteral("Stwórz"), [this] { create(); });
    ok->setDefault(true);
    QHBoxLayout *buttons =
        DialogParts::commandRow({ok, DialogParts::closeCommand(*this, QStringLiteral("Zamknij"))});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    Module1::FlatControlsOfType(this, QStringLiteral("ListBox"));
    Module1::FlatControlsOfType(this, QStringLiteral("DTPicker"));
    // Runs last, after every widget exists; on a read failure it calls keepClosed.
    fillLists();
}

void BuildTable::fillLists()
{
    m_lists[Groups]->clear();
    m_lists[Duties]->clear();
    m_combo->clear();
    // "(brak)" with id 0 is added before reading, so it stays the first entry even when reading
    // fails, and choosing it gives an empty rule document.
    m_combo->addRuleSet(QStringLiteral("(brak)"), 0);
    Db::Database *db = Globals::database();
    // Without a database the lists stay empty and no message is shown; create() then refuses the
    // empty lists.
    if (db && !readLists(*db)) {
        Messages::critical(Messages::readFailure(db->errorString()));
        keepClosed();
    }
    // Whatever was read, the box starts on "(brak)" and the month on today.
    m_combo->setCurrentIndex(0);
    m_month->setDate(Clock::today());
}

bool BuildTable::readLists(Db::Database &db)
{
    const QString tables[2] = {QStringLiteral("grupy"), QStringLiteral("sluzby")};
    for (int k = 0; k < 2; ++k) {
        // Rows arrive in the query's order, which becomes the list order and later the order of
        // ids().
        auto rs = db.openQuery(QStringLiteral("SELECT id, nazwa FROM ") + tables[k]);
        if (!rs)
            return false;
        for (; !rs->eof(); rs->moveNext()) {
            auto *item = new QListWidgetItem(rs->text(QStringLiteral("nazwa")), m_lists[k]);
            item->setData(Qt::UserRole, rs->integer(QStringLiteral("id")));
        }
        // The first row is made current and selected, so "Usuń" has a current item right away.
        if (m_lists[k]->count() > 0) {
            m_lists[k]->setCurrentRow(0);
            m_lists[k]->item(0)->setSelected(true);
        }
    }
    auto rs = db.openTable(QStringLiteral("wizardlist"));
    if (!rs)
        return false;
    for (; !rs->eof(); rs->moveNext())
        m_combo->addRuleSet(rs->text(QStringLiteral("nazwa")), rs->integer(QStringLiteral("id")));
    return true;
}

QList<qint64> BuildTable::ids(int index) const
{
    QList<qint64> result;
    for (int i = 0; i < m_lists[index]->count(); ++i)
        result.append(m_lists[index]->item(i)->data(Qt::UserRole).toLongLong());
    return result;
}

QComboBox *BuildTable::ruleSets() const
{
    return m_combo;
}

QString BuildTable::shownRuleSet() const
{
    return m_combo->shownText();
}

QDate BuildTable::month() const
{
    const QDate date = m_month->date();
    // Any day of the edited date folds to the first of its month, e.g. day 17 gives day 1.
    return QDate(date.year(), date.month(), 1);
}

void BuildTable::setMonth(const QDate &month)
{
    m_month->setDate(month);
}

void BuildTable::toolbarClick(int index, const QString &key)
{
    // Out-of-range indexes are ignored, and so is any key other than "add" or "del".
    if (index < 0 || index > 1)
        return;
    QListWidget *list = m_lists[index];
    if (key == QLatin1String("add")) {
        // The picker's Rodzaj: 0 groups, 3 duties.
        addEntries(index, m_host.pick(index == Groups ? 0 : 3));
    } else if (key == QLatin1String("del")) {
        // Nothing is removed without a current item, even if rows are selected.
        if (list->count() == 0 || !list->currentItem())
            return;
        // Walking from the end keeps the indexes of rows not yet visited valid as rows are taken
        // out; takeItem detaches the row and delete frees it.
        for (int i = list->count() - 1; i >= 0; --i) {
            if (list->item(i)->isSelected())
                delete list->takeItem(i);
        }
    }
}

void BuildTable::addEntries(int index, const QString &result)
{
    if (result.isEmpty() || index < 0 || index > 1)
        return;
    QListWidget *list = m_lists[index];
    const QList<qint64> present = ids(index);
    QList<qint64> added;
    for (const QString &entry : result.split(QChar(u'\0'))) {
        const qsizetype sep = entry.indexOf(u';');
        bool ok = false;
        const qint64 id = entry.left(sep).toLongLong(&ok);
        // Entries without ';', with a non-numeric id, or with an id already in the list or earlier
        // in the same result are skipped; "4;A", "4;A", "x;B" adds one row.
        if (sep < 0 || !ok || present.contains(id) || added.contains(id))
            continue;
        auto *item = new QListWidgetItem(entry.mid(sep + 1), list);
        item->setData(Qt::UserRole, id);
        // The added entry alone is selected, so "Usuń" right after removes only it.
        list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        added.append(id);
    }
}

QString BuildTable::headerText(const QString &name, const QString &start, const QString &hours)
{
    // E.g. "Warta", "08:00", "24" gives "Warta", CR LF, "od 08:00 przez 24 h".
    return name + QStringLiteral("\r\nod ") + start + QStringLiteral(" przez ") + hours +
           QStringLiteral(" h");
}

bool BuildTable::create()
{
    if (m_lists[Groups]->count() == 0) {
        Messages::exclamation(QStringLiteral("Proszę podać przynajmniej jedną grupę!"));
        return false;
    }
    if (m_lists[Duties]->count() == 0) {
        Messages::exclamation(QStringLiteral("Proszę podać przynajmniej jedną służbę!"));
        return false;
    }
    Db::Database *db = Globals::database();
    clsOptions *options = Globals::options();
    // Without a database or options the dialog stays open and shows no message.
    if (!db || !options)
        return false;

    // Headers, cells and Position all follow the run's duty order; duties
    // deleted while the dialog was open are left out.
    QString error;
    const std::optional<QList<Algorytmy::DutyRecord>> duties =
        Algorytmy::ChosenDuties(*db, ids(Duties), &error);
    if (!duties) {
        Messages::critical(error);
        return false;
    }
    // ChosenDuties drops ids that have no row, so a list made only of deleted duties ends here.
    if (duties->isEmpty()) {
        Messages::exclamation(QStringLiteral("Proszę podać przynajmniej jedną służbę!"));
        return false;
    }
    // Refused while the dialog is still open, before the grid shows the month.
    if (!Algorytmy::MonthFits(month(), *duties, &error)) {
        Messages::exclamation(error);
        return false;
    }
    Algorytmy::GenerationRequest request;
    request.month = month();
    request.groupIds = ids(Groups);
    request.ruleSetId = m_combo->currentData().toLongLong();
    QStringList headers;
    for (const Algorytmy::DutyRecord &duty : *duties) {
        // The request's duty ids come from the filtered list, not the dialog's list, so they match
        // the headers one for one.
        request.dutyIds.append(duty.id);
        // Each header is the duty id, a NUL, then the header text.
        headers.append(QString::number(duty.id) + QChar(u'\0') +
                       headerText(duty.name, duty.startText, duty.hoursText));
    }

    hide();
    m_host.refreshWindow();
    // Saved before the grid is laid out, so restoreWindowState can undo ShowScheduleGrid when the
    // run hands nothing over.
    m_host.saveWindowState();
    bool handedOver = false;
    // When the grid cannot be laid out, no generation runs and handedOver stays false;
    // GenerateSchedule shows its own failure message, so none is shown here.
    if (Module1::ShowScheduleGrid(m_host.scheduleGrid(), request.month, headers))
        handedOver =
            Algorytmy::GenerateSchedule(*db, *options, m_host.generationHost(), request, &error);
    if (handedOver) {
        m_host.setCalendarMonth(request.month);
        // The caption reads the host's currDate after setCalendarMonth and takes the form "Grafik
        // [yyyy-MM] - " followed by the program title.
        m_host.setWindowCaption(QStringLiteral("Grafik [") +
                                m_host.currDate().toString(QStringLiteral("yyyy-MM")) +
                                QStringLiteral("] - ") + Globals::ProgramTitle);
    } else {
        m_host.restoreWindowState();
    }
    // The dialog closes either way; its result and the return value tell whether a roster was
    // handed over.
    done(handedOver ? QDialog::Accepted : QDialog::Rejected);
    return handedOver;
}
