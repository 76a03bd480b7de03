/*
 * An editor dialog for one row of sluzby. SetNew fills default values and marks the editor as new
 * with m_id -1. GetInfo loads a stored row and remembers its id. save validates the texts in two
 * stages: first that they are numbers at all, then that they are whole numbers within the class
 * limits. It then adds or edits the row, mirrors the result into the duties window when one was
 * set, and closes the dialog. The event filter on the three line edits selects their whole text
 * each time they take focus.
 */
#include "masterdata/Sluzby_item.h"

#include "controls/BlueCommand.h"
#include "core/Messages.h"
#include "core/ui/DateFields.h"
#include "core/ui/Module1Ui.h"
#include "masterdata/MasterDataCommon.h"
#include "masterdata/Sluzby.h"
#include "platform/db/Recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// Passed to openRow, both when loading and when saving a row that is no longer in the table.
const QString GoneText = QStringLiteral("Wybrana służba nie istnieje już w bazie danych.");
const QString EveryoneText = QStringLiteral("Wszystkich");
const QString MenOnlyText = QStringLiteral("Tylko meżczyzn");

// A number as the user may type it: sign, digits, "," or "." with decimals, blanks around.
bool isNumber(const QString &text)
{
    // Examples: " 12 ", "+3", "1,5", "12." and ".5" match, while "1e3", "12a" and an empty text do
    // not.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return re.match(text).hasMatch();
}

// The whole number within [min, max] the text holds, or nothing.
std::optional<int> wholeNumber(const QString &text, int min, int max)
{
    // No decimal part is allowed here, so "1,5" or "12.0" passes isNumber but fails this check and
    // gets the range message instead. A value too large for int makes toInt fail, which also gives
    // nothing.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

// A stored number as the user typed it: 12, not 12.0.
QString numberText(const QVariant &value)
{
    // Only doubles are rewritten: 12.0 becomes "12", while 12.5 keeps its decimals through
    // toString. The 1e15 bound keeps the qint64 cast in range, and NaN or infinity falls through
    // to toString.
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
    }
    // A NULL column gives an empty field. save then refuses an empty duration or count, and an
    // empty rest fails isNumber.
    return value.isNull() ? QString() : value.toString();
}

} // namespace

class Sluzby_item::Controls
{
public:
    // In form order: txt[0] is the name, txt[1] the duration in hours and txt[2] the standard
    // number of people.
    QLineEdit *txt[3] = {};
    QTimeEdit *poleData = nullptr;
    QComboBox *polePrzez = nullptr;
    QComboBox *poleRest = nullptr;
    QCheckBox *check1 = nullptr;
    BlueCommand *buttonOK = nullptr;
    BlueCommand *buttonClose = nullptr;
};

Sluzby_item::Sluzby_item(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Controls>())
{
    setObjectName(QStringLiteral("Sluzby_item"));
    setWindowTitle(QStringLiteral("Dane służby"));
    buildUi();
    Module1::FlatControls(this, QStringLiteral("TextBox"));
    Module1::FlatControls(this, QStringLiteral("DTPicker"));
    // Called here so that a newly built editor already holds the defaults and counts as new;
    // GetInfo overwrites them for an existing row.
    SetNew();
    // Typing starts in the name, not on the tab bar.
    m_ui->txt[0]->setFocus();
}

Sluzby_item::~Sluzby_item() = default;

void Sluzby_item::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    auto *form = new QFormLayout(page);
    for (int i = 0; i < 3; ++i) {
        m_ui->txt[i] = new QLineEdit(page);
        m_ui->txt[i]->setObjectName(QStringLiteral("txt%1").arg(i));
        // Routes their focus events to eventFilter, which selects the text on entry.
        m_ui->txt[i]->installEventFilter(this);
    }
    m_ui->poleData = new QTimeEdit(page);
    m_ui->poleData->setObjectName(QStringLiteral("poleData"));
    m_ui->poleData->setDisplayFormat(QStringLiteral("HH:mm"));
    DateFields::selectOnClick(m_ui->poleData);
    m_ui->polePrzez = new QComboBox(page);
    m_ui->polePrzez->setObjectName(QStringLiteral("polePrzez"));
    // Index 0 means everyone and index 1 men only. save stores index 0 as kobiety = 1, and GetInfo
    // maps it back.
    m_ui->polePrzez->addItems({EveryoneText, MenOnlyText});
    m_ui->poleRest = new QComboBox(page);
    m_ui->poleRest->setObjectName(QStringLiteral("poleRest"));
    m_ui->poleRest->setEditable(true);
    // With NoInsert a typed value is not added to the list. currentText still returns it, which is
    // what save reads.
    m_ui->poleRest->setInsertPolicy(QComboBox::NoInsert);
    m_ui->poleRest->addItems({QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("48")});
    m_ui->check1 =
        new QCheckBox(QStringLiteral("Pełniona przez jedną grupę w danych czasie"), page);
    m_ui->check1->setObjectName(QStringLiteral("Check1"));

    form->addRow(QStringLiteral("Nazwa:"), m_ui->txt[0]);
    form->addRow(QStringLiteral("Od godziny:"), m_ui->poleData);
    form->addRow(QStringLiteral("Czas trwania (godz.):"), m_ui->txt[1]);
    form->addRow(QStringLiteral("Standardowa ilość osób:"), m_ui->txt[2]);
    form->addRow(QStringLiteral("Wykonywana przez:"), m_ui->polePrzez);
    form->addRow(QStringLiteral("Opoczynek po służbie (godz.):"), m_ui->poleRest);
    form->addRow(m_ui->check1);
    // Tab follows the rows as drawn: the start time comes right after the name.
    QWidget::setTabOrder(m_ui->txt[0], m_ui->poleData);
    QWidget::setTabOrder(m_ui->poleData, m_ui->txt[1]);
    tabs->addTab(page, QStringLiteral("Ogólne"));
    layout->addWidget(tabs, 1);

    const MasterData::ButtonRow buttons =
        MasterData::addButtonRow(layout, this, QStringLiteral("Zapisz"));
    m_ui->buttonOK = buttons.ok;
    m_ui->buttonOK->setDefault(true);
    m_ui->buttonClose = buttons.close;
    // The bool that save returns is not used by the signal; a failed save simply leaves the dialog
    // open.
    connect(m_ui->buttonOK, &BlueCommand::Click, this, &Sluzby_item::save);
    connect(m_ui->buttonClose, &BlueCommand::Click, this, &QDialog::reject);
    resize(420, 300);
}

bool Sluzby_item::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // The event is never consumed; the base class still handles it.
    return QDialog::eventFilter(watched, event);
}

void Sluzby_item::SetNew()
{
    // -1 is the marker save tests to choose between adding a row and editing one.
    m_id = -1;
    m_ui->txt[0]->clear();
    // Defaults: start 12:00, duration 12 hours, 1 person, everyone, rest 12 hours, box unchecked.
    m_ui->poleData->setTime(QTime(12, 0));
    m_ui->txt[1]->setText(QStringLiteral("12"));
    m_ui->txt[2]->setText(QStringLiteral("1"));
    m_ui->polePrzez->setCurrentIndex(0);
    m_ui->poleRest->setEditText(QStringLiteral("12"));
    m_ui->check1->setChecked(false);
}

bool Sluzby_item::GetInfo(qint64 id)
{
    auto rs = MasterData::openRow(QStringLiteral("sluzby"), id, GoneText);
    // When the row cannot be opened, the form and m_id keep their previous values.
    if (!rs)
        return false;
    m_id = id;
    m_ui->txt[0]->setText(rs->text(QStringLiteral("nazwa")));
    m_ui->txt[1]->setText(numberText(rs->value(QStringLiteral("okres"))));
    m_ui->txt[2]->setText(numberText(rs->value(QStringLiteral("ilosc_std"))));
    m_ui->poleRest->setEditText(numberText(rs->value(QStringLiteral("rest"))));
    m_ui->check1->setChecked(rs->flag(QStringLiteral("calagrupa")));
    const QString od = rs->text(QStringLiteral("od")).trimmed();
    // Stored times are tried without and then with seconds, e.g. "8:30" or "8:30:00". Any other
    // text falls back to 12:00 rather than an invalid time.
    QTime start = QTime::fromString(od, QStringLiteral("H:mm"));
    if (!start.isValid())
        start = QTime::fromString(od, QStringLiteral("H:mm:ss"));
    m_ui->poleData->setTime(start.isValid() ? start : QTime(12, 0));
    // A true kobiety selects "everyone" (index 0), a false one "men only" (index 1).
    m_ui->polePrzez->setCurrentIndex(rs->flag(QStringLiteral("kobiety")) ? 0 : 1);
    return true;
}

bool Sluzby_item::save()
{
    const QString nazwa = m_ui->txt[0]->text();
    const QString okresText = m_ui->txt[1]->text();
    const QString iloscText = m_ui->txt[2]->text();
    const QString restText = m_ui->poleRest->currentText();
    // Only truly empty texts are caught here. A name made of blanks goes on to storableTexts, and
    // blank numbers fail isNumber.
    if (nazwa.isEmpty() || okresText.isEmpty() || iloscText.isEmpty()) {
        Messages::exclamation(QStringLiteral("Błędne lub niekompletne dane!"));
        return false;
    }
    // A false from storableTexts ends the save before anything is written.
    if (!MasterData::storableTexts({{QStringLiteral("Nazwa"), nazwa}}))
        return false;
    // This first stage only separates texts that are not numbers at all from those that are
    // numbers but fractional or out of range. The second kind is handled below with a message that
    // names the limits.
    if (!isNumber(okresText) || !isNumber(iloscText) || !isNumber(restText)) {
        Messages::exclamation(QStringLiteral(
            "Błędne dane numeryczne! Należy wstawić liczby tam, gdzie są one wymagane."));
        return false;
    }
    // Only whole numbers in sensible ranges: a fraction or a negative count would
    // reach the generator as a duty nobody can serve.
    const auto okres = wholeNumber(okresText, MinLength, MaxLength);
    const auto ilosc = wholeNumber(iloscText, MinCount, MaxCount);
    const auto rest = wholeNumber(restText, MinRest, MaxRest);
    if (!okres || !ilosc || !rest) {
        Messages::exclamation(
            QStringLiteral(
                "Błędne dane numeryczne! Czas trwania musi być liczbą całkowitą od %1 do %2, "
                "ilość osób od %3 do %4, a odpoczynek od %5 do %6 godzin.")
                .arg(MinLength)
                .arg(MaxLength)
                .arg(MinCount)
                .arg(MaxCount)
                .arg(MinRest)
                .arg(MaxRest));
        return false;
    }

    // Decided from m_id, which a successful save of a new row replaces with the new id.
    const bool isNew = m_id == -1;
    const QString table = QStringLiteral("sluzby");
    // For an existing row that has been deleted in the meantime, openRow fails and nothing is
    // stored.
    auto rs = isNew ? MasterData::openTable(table) : MasterData::openRow(table, m_id, GoneText);
    if (!rs)
        return false;
    if (isNew)
        rs->addNew();
    else
        rs->edit();
    // Stored zero-padded, e.g. 8:05 becomes "08:05". GetInfo reads this back with its "H:mm"
    // pattern.
    const QString od = m_ui->poleData->time().toString(QStringLiteral("HH:mm"));
    rs->setValue(QStringLiteral("nazwa"), nazwa);
    rs->setValue(QStringLiteral("okres"), *okres);
    rs->setValue(QStringLiteral("ilosc_std"), *ilosc);
    rs->setValue(QStringLiteral("kobiety"), m_ui->polePrzez->currentIndex() == 0 ? 1 : 0);
    rs->setValue(QStringLiteral("od"), od);
    rs->setValue(QStringLiteral("rest"), *rest);
    rs->setValue(QStringLiteral("calagrupa"), m_ui->check1->isChecked() ? 1 : 0);
    // On a failed update the dialog stays open with the user's values, and m_id is unchanged.
    if (!rs->update()) {
        Messages::critical(rs->errorString());
        return false;
    }
    if (isNew) {
        // Kept, so that a second "Zapisz" edits this row instead of adding another.
        m_id = rs->lastId();
        // Without a duties window the row is stored but no list is updated. With one, the new row
        // is appended and becomes the only selected row.
        if (m_dutiesWindow)
            m_dutiesWindow->ListAddItem(m_id, nazwa, od, *okres, *ilosc, true);
    } else if (m_dutiesWindow) {
        // The list's selected row is rewritten; it is not looked up by m_id.
        m_dutiesWindow->ListEditItem(nazwa, od, *okres, *ilosc);
    }
    // The dialog closes only after the row is stored and the list is updated.
    accept();
    return true;
}
