/*
 * An editor dialog for one existing row of zwolnienia, identified by a text id. The constructor
 * builds two date fields and a description, and proposes today to one month later. GetInfo loads
 * the stored row. Any stored day it cannot parse is remembered as its raw text in m_keptFirst or
 * m_keptLast, and the dateChanged connections clear that text as soon as its field changes. save
 * checks the order of the dates, writes the description and only the days that were readable or
 * picked, then rewrites the person editor's list line and closes.
 */
#include "masterdata/Zwolnienia_item.h"

#include "controls/BlueCommand.h"
#include "core/DateTimeText.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/ui/DateFields.h"
#include "masterdata/MasterDataCommon.h"
#include "platform/clock/Clock.h"
#include "platform/db/Recordset.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QTabWidget>
#include <QVBoxLayout>

QString absenceLine(const QDate &first, const QDate &last, const QString &opis)
{
    // The period text comes from Module1::FormatPeriod; the description follows after " - ".
    return Module1::FormatPeriod(first, last) + QStringLiteral(" - ") + opis;
}

namespace {

const QString GoneText = QStringLiteral("Wybrane zwolnienie nie istnieje już w bazie danych.");

// The stored row of the absence id; null after telling the user when it is not there.
std::unique_ptr<Db::Recordset> openAbsence(const QString &id)
{
    bool ok = false;
    // An id that is not a number, an empty one included, is treated like a row that no longer
    // exists.
    const qint64 value = id.toLongLong(&ok);
    if (!ok) {
        Messages::exclamation(GoneText);
        return nullptr;
    }
    return MasterData::openRow(QStringLiteral("zwolnienia"), value, GoneText);
}

// Tells which stored days cannot be read and that they stay as stored.
QString unreadableText(const std::optional<QString> &od, const std::optional<QString> &to)
{
    const auto line = [](const QString &label, const std::optional<QString> &text) {
        if (!text)
            return QString();
        // An empty stored text is shown as "(pusta)", any other in quotes. A field that was read
        // correctly gives an empty line.
        return label +
               (text->isEmpty() ? QStringLiteral("(pusta)") : QStringLiteral("„%1”").arg(*text));
    };
    // The wording is plural when both days are unreadable and singular when only one is.
    const bool both = od && to;
    return Messages::lines(
        {both ? QStringLiteral("Nie można odczytać zapisanych dat tego zwolnienia:")
              : QStringLiteral("Nie można odczytać zapisanej daty tego zwolnienia:"),
         line(QStringLiteral("Od: "), od), line(QStringLiteral("Do: "), to),
         both
             ? QStringLiteral("Dopóki nie wybierzesz nowych dat, pozostaną zapisane bez zmian.")
             : QStringLiteral("Dopóki nie wybierzesz nowej daty, pozostanie zapisana bez zmian.")});
}

QDateEdit *makeDateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    // A Polish locale, so the calendar popup shows Polish month and day names.
    edit->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    DateFields::selectOnClick(edit);
    return edit;
}

} // namespace

Zwolnienia_item::Zwolnienia_item(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Zwolnienia_item"));
    setWindowTitle(QStringLiteral("Dane zwolnienia"));

    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    auto *grid = new QGridLayout(page);
    m_first = makeDateEdit(page, QStringLiteral("poleData0"));
    m_last = makeDateEdit(page, QStringLiteral("poleData1"));
    m_opis = new QLineEdit(page);
    m_opis->setObjectName(QStringLiteral("txt0"));
    grid->addWidget(new QLabel(QStringLiteral("Od:"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Do:"), page), 0, 1);
    grid->addWidget(m_first, 1, 0);
    grid->addWidget(m_last, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Opis:"), page), 2, 0, 1, 2);
    grid->addWidget(m_opis, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    tabs->addTab(page, QStringLiteral("Ogólne"));
    layout->addWidget(tabs, 1);

    const MasterData::ButtonRow buttons =
        MasterData::addButtonRow(layout, this, QStringLiteral("Zapisz"));
    buttons.ok->setDefault(true);
    connect(buttons.ok, &BlueCommand::Click, this, &Zwolnienia_item::save);
    connect(buttons.close, &BlueCommand::Click, this, &QDialog::reject);

    // Opening: today to the same day of the next month, until GetInfo puts in the stored days.
    const QDate today = Clock::today();
    // addMonths clamps to the end of the month, e.g. 31 January gives 28 or 29 February. This runs
    // before the connections below, so it clears no kept text.
    setPeriod(today, today.addMonths(1));
    // Any change, including one made by a call to setDate, drops the kept stored text, so that the
    // picked day is saved instead.
    connect(m_first, &QDateEdit::dateChanged, this, [this] { m_keptFirst.reset(); });
    connect(m_last, &QDateEdit::dateChanged, this, [this] { m_keptLast.reset(); });
    m_first->setFocus();
    resize(320, 200);
}

QDate Zwolnienia_item::firstDay() const
{
    return m_first->date();
}

QDate Zwolnienia_item::lastDay() const
{
    return m_last->date();
}

QString Zwolnienia_item::description() const
{
    return m_opis->text();
}

void Zwolnienia_item::setPeriod(const QDate &first, const QDate &last)
{
    m_first->setDate(first);
    m_last->setDate(last);
}

void Zwolnienia_item::setDescription(const QString &text)
{
    m_opis->setText(text);
}

bool Zwolnienia_item::GetInfo()
{
    // With no id there is nothing to load, and the fields keep their opening values.
    if (m_id.isEmpty())
        return true;
    auto rs = openAbsence(m_id);
    if (!rs)
        return false;
    m_opis->setText(rs->text(QStringLiteral("opis")));
    const QString od = rs->text(QStringLiteral("od"));
    const QString to = rs->text(QStringLiteral("do"));
    const QDate first = DateTimeText::dateOf(od);
    const QDate last = DateTimeText::dateOf(to);
    // When a stored day is unreadable, its field keeps its previous date while the raw text is
    // kept below.
    if (first.isValid())
        m_first->setDate(first);
    if (last.isValid())
        m_last->setDate(last);
    // Set after the fields, whose change would drop them.
    m_keptFirst = first.isValid() ? std::nullopt : std::optional<QString>(od);
    m_keptLast = last.isValid() ? std::nullopt : std::optional<QString>(to);
    if (m_keptFirst || m_keptLast)
        Messages::exclamation(unreadableText(m_keptFirst, m_keptLast));
    return true;
}

bool Zwolnienia_item::save()
{
    const QDate first = m_first->date();
    const QDate last = m_last->date();
    // A kept day cannot be compared; the generation refuses such an absence itself.
    if (!m_keptFirst && !m_keptLast && first > last) {
        Messages::exclamation(QStringLiteral("Błędne daty!"));
        return false;
    }
    // Only the person editor adds absences; without an id there is no row to store into.
    auto rs = openAbsence(m_id);
    if (!rs)
        return false;
    rs->edit();
    rs->setValue(QStringLiteral("opis"), m_opis->text());
    // A kept day is not written, so its stored text stays exactly as it was.
    if (!m_keptFirst)
        rs->setValue(QStringLiteral("od"), DateTimeText::dateText(first));
    if (!m_keptLast)
        rs->setValue(QStringLiteral("do"), DateTimeText::dateText(last));
    // On a failed update the dialog stays open and the kept texts are unchanged.
    if (!rs->update()) {
        Messages::critical(rs->errorString());
        return false;
    }
    if (m_line) {
        // A kept day shows as stored, as the person editor lists it.
        m_line->setText(m_keptFirst || m_keptLast
                            ? m_keptFirst.value_or(DateTimeText::dateText(first)) +
                                  QStringLiteral(" do ") +
                                  m_keptLast.value_or(DateTimeText::dateText(last)) +
                                  QStringLiteral(" - ") + m_opis->text()
                            : absenceLine(first, last, m_opis->text()));
    }
    // Closes only after a successful update; every earlier return leaves the dialog open.
    accept();
    return true;
}
