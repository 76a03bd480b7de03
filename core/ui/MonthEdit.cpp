/*
 * Implements a spin box whose read-only line edit shows a Polish month name and a year, and turns
 * keys, clicks and steps into changes of the held date m_date. Every change of m_date after
 * construction goes through setDate, which clamps it, redraws the text and emits dateChanged only
 * when the date differs. m_field says which part is selected and m_typed collects what was typed
 * into it. A partial year is shown in the text only, and an application-wide filter lets
 * refuseClick swallow clicks elsewhere until that year is taken or dropped. takeYear runs before
 * each navigation and on focus loss, so a typed year is applied before anything else moves the
 * date.
 */
#include "core/ui/MonthEdit.h"

#include "core/Messages.h"
#include "core/ui/DateFields.h"
#include "platform/clock/Clock.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace {

// Bounds of the held year; stepEnabled and the message in refuseYear use the same numbers.
constexpr int FirstYear = 1900;
constexpr int LastYear = 9999;

// The day of the month, cut to the month's length.
QDate dateIn(int year, int month, int day)
{
    const QDate first(year, month, 1);
    // For day 31 in February 2024, first is 1 February and daysInMonth is 29, so addDays(28) gives
    // 29 February.
    return first.addDays(std::min(day, first.daysInMonth()) - 1);
}

int monthIndex(const QDate &date)
{
    // Counts months so that neighbours differ by one: December 2026 is 2026*12+11 = 24323, and
    // January 2027 is 24324.
    return date.year() * 12 + date.month() - 1;
}

} // namespace

MonthEdit::MonthEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    // The text is the box's own: keys and clicks are turned into months here.
    lineEdit()->setReadOnly(true);
    // Lets eventFilter take left clicks on the text and select a whole field instead of placing a
    // cursor.
    lineEdit()->installEventFilter(this);
    m_date = Clock::today();
    showDate();
}

QString MonthEdit::monthName(int month)
{
    // A fixed locale and lower case make each name and its length independent of the machine;
    // selectField and the click test in eventFilter rely on that length.
    return QLocale(QLocale::Polish).standaloneMonthName(month, QLocale::LongFormat).toLower();
}

QString MonthEdit::monthText(const QDate &date)
{
    return monthName(date.month()) + u' ' + QString::number(date.year());
}

bool MonthEdit::sameMonth(const QDate &a, const QDate &b)
{
    return a.year() == b.year() && a.month() == b.month();
}

void MonthEdit::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // Uses QDate ordering, so a date such as 1850-06-15 becomes 1900-01-01.
    const QDate held = std::clamp(date, QDate(FirstYear, 1, 1), QDate(LastYear, 12, 31));
    // An unchanged date is still redrawn, because typing may have left a partial year in the text.
    if (held == m_date) {
        showDate();
        return;
    }
    m_date = held;
    showDate();
    Q_EMIT dateChanged(m_date);
}

void MonthEdit::showDate()
{
    lineEdit()->setText(monthText(m_date));
    if (hasFocus())
        selectField(m_field);
}

void MonthEdit::selectField(Field field)
{
    m_field = field;
    // For "grudzień 2026" the name is 8 characters long, so the month selects 0..8 and the year
    // selects 4 characters starting at 9.
    const int name = int(monthName(m_date.month()).size());
    if (field == MonthField)
        lineEdit()->setSelection(0, name);
    else
        lineEdit()->setSelection(name + 1, int(lineEdit()->text().size()) - name - 1);
}

void MonthEdit::stepBy(int steps)
{
    takeYear();
    m_typed.clear();
    if (m_field == YearField) {
        // dateIn keeps the day where it can: 29 February 2024 one year up gives 28 February 2025.
        const int year = std::clamp(m_date.year() + steps, FirstYear, LastYear);
        setDate(dateIn(year, m_date.month(), m_date.day()));
    } else {
        setDate(m_date.addMonths(steps));
    }
    selectField(m_field);
}

QAbstractSpinBox::StepEnabled MonthEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    // Up stays enabled below December 9999 (9999*12+11), and Down above January 1900 (1900*12).
    if (monthIndex(m_date) < LastYear * 12 + 11)
        enabled |= StepUpEnabled;
    if (monthIndex(m_date) > FirstYear * 12)
        enabled |= StepDownEnabled;
    return enabled;
}

void MonthEdit::typeInMonth(QChar c)
{
    const auto pick = [this](int month) {
        setDate(dateIn(m_date.year(), month, m_date.day()));
        selectField(MonthField);
    };
    if (c.isDigit()) {
        if (!m_typed.isEmpty() && !m_typed.front().isDigit())
            m_typed.clear();
        m_typed += c;
        // "1" picks January and waits for a second digit; a following "2" makes 12 and moves on to
        // the year. "1" then "5" makes 15, which is over 12, so 5 alone picks May and, being above
        // 1, moves on.
        int month = m_typed.toInt();
        if (month > 12) {
            m_typed = c;
            month = c.digitValue();
        }
        if (month >= 1)
            pick(month);
        // A number that cannot grow into another month is whole: the year follows.
        if (m_typed.size() == 2 || month > 1) {
            m_typed.clear();
            selectField(YearField);
        }
        return;
    }
    if (c.isLetter()) {
        if (!m_typed.isEmpty() && m_typed.front().isDigit())
            m_typed.clear();
        // The letters typed so far and this one; else this one alone starts anew.
        for (const QString &start : {m_typed + c.toLower(), QString(c.toLower())}) {
            for (int month = 1; month <= 12; ++month) {
                // Names are tried in month order: "m" picks marzec, and "maj" then picks May. "l"
                // picks luty, "li" picks lipiec and "lis" picks listopad.
                if (monthName(month).startsWith(start)) {
                    m_typed = start;
                    pick(month);
                    return;
                }
            }
        }
        // No name fits either way, so the typed letters are dropped and the date stays.
        m_typed.clear();
        return;
    }
    if (c == u' ' || c == u'.' || c == u'/' || c == u'-') {
        m_typed.clear();
        selectField(YearField);
    }
}

void MonthEdit::typeInYear(QChar c)
{
    if (!c.isDigit())
        return;
    m_typed += c;
    // Below four digits the text shows, for example, "grudzień 20" while m_date is unchanged, so
    // clicks are watched from now on.
    if (m_typed.size() < 4) {
        lineEdit()->setText(monthName(m_date.month()) + u' ' + m_typed);
        lineEdit()->setCursorPosition(int(lineEdit()->text().size()));
        watchClicks();
        return;
    }
    // The fourth digit ends the year; "0123" is out of range, so takeYear only restores the held
    // year.
    takeYear();
    selectField(YearField);
}

void MonthEdit::refuseYear()
{
    m_typed.clear();
    showDate();
    selectField(YearField);
    Messages::exclamation(QStringLiteral("Błędna data! Rok musi być liczbą od %1 do %2.")
                              .arg(FirstYear)
                              .arg(LastYear));
}

void MonthEdit::watchClicks()
{
    if (m_watching)
        return;
    m_watching = true;
    // The filter is application-wide, so refuseClick sees presses aimed at any widget, not only
    // this box.
    qApp->installEventFilter(this);
}

// A click that moves the focus has taken or dropped the year already; one
// that leaves the focus here would run a command on the month held before.
bool MonthEdit::refuseClick(QObject *receiver, QEvent *event)
{
    bool refused = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Only the release belonging to a refused press is swallowed.
        refused = m_refusedClick && receiver == m_refusedClick;
        if (refused)
            m_refusedClick = nullptr;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        m_refusedClick = nullptr;
        auto *target = qobject_cast<QWidget *>(receiver);
        // A press is refused only while a year is being typed, and only when it lands on another
        // widget of this box's window.
        refused = typingYear() && target && target != this && !isAncestorOf(target) &&
                  target->window() == window();
        if (refused) {
            m_refusedClick = target;
            refuseYear();
        }
        break;
    }
    default:
        return false;
    }
    // The filter stays in place after a refusal until the refused click's release has been
    // swallowed.
    if (!typingYear() && !m_refusedClick) {
        m_watching = false;
        qApp->removeEventFilter(this);
    }
    return refused;
}

void MonthEdit::takeYear()
{
    // In the month field, or with nothing typed, there is no year to take.
    if (m_field != YearField || m_typed.isEmpty()) {
        m_typed.clear();
        return;
    }
    const int year = m_typed.toInt();
    m_typed.clear();
    if (year >= FirstYear && year <= LastYear)
        setDate(dateIn(year, m_date.month(), m_date.day()));
    else
        showDate();
}

void MonthEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Home:
        takeYear();
        selectField(MonthField);
        return;
    case Qt::Key_Right:
    case Qt::Key_End:
        takeYear();
        selectField(YearField);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        takeYear();
        // setDate clamps a step past either end of the range.
        setDate(m_date.addMonths(event->key() == Qt::Key_PageUp ? 12 : -12));
        selectField(m_field);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The event stays accepted here, so a half-typed year never reaches the window's default
        // button.
        if (typingYear()) {
            refuseYear();
            return;
        }
        takeYear();
        selectField(m_field);
        // The window's own Enter (its default button) still follows.
        event->ignore();
        return;
    case Qt::Key_Backspace:
        // Backspace only removes typed year digits; once none are left, the held year shows again.
        if (m_field == YearField && !m_typed.isEmpty()) {
            m_typed.chop(1);
            if (m_typed.isEmpty()) {
                showDate();
            } else {
                lineEdit()->setText(monthName(m_date.month()) + u' ' + m_typed);
                lineEdit()->setCursorPosition(int(lineEdit()->text().size()));
            }
        }
        return;
    case Qt::Key_Escape:
        // With nothing typed, Escape goes on to the parent widgets.
        if (m_typed.isEmpty()) {
            event->ignore();
            return;
        }
        m_typed.clear();
        showDate();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Printable keys without Ctrl, Alt or Meta are typed into the field. Everything else goes to
    // the spin box base, which steps on Up and Down.
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (m_field == MonthField)
            typeInMonth(text.at(0));
        else
            typeInYear(text.at(0));
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void MonthEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusInEvent(event);
    // Tab enters at the month and Backtab at the year; other reasons keep the last field.
    if (event->reason() == Qt::TabFocusReason)
        m_field = MonthField;
    else if (event->reason() == Qt::BacktabFocusReason)
        m_field = YearField;
    // A click picks its field where it lands.
    if (event->reason() != Qt::MouseFocusReason)
        selectField(m_field);
}

void MonthEdit::focusOutEvent(QFocusEvent *event)
{
    takeYear();
    QAbstractSpinBox::focusOutEvent(event);
}

bool MonthEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_watching && refuseClick(watched, event))
        return true;
    if (watched != lineEdit())
        return QAbstractSpinBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // The mouse reason makes focusInEvent leave the selection to the click handling below.
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        const int at = lineEdit()->cursorPositionAt(mouse->position().toPoint());
        takeYear();
        // In "grudzień 2026", positions 0 to 8 pick the month and 9 or more pick the year.
        const Field field = at <= monthName(m_date.month()).size() ? MonthField : YearField;
        selectField(field);
        // The click is consumed, so the line edit never moves its cursor or starts its own
        // selection.
        return true;
    }
    default:
        if (DateFields::dragOrRelease(event))
            return true;
        break;
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

QSize MonthEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    int width = 0;
    // The widest month name with " 0000" fits any name with a four-digit year.
    for (int month = 1; month <= 12; ++month)
        width =
            std::max(width, metrics.horizontalAdvance(monthName(month) + QStringLiteral(" 0000")));
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize contents(width + 4, lineEdit()->sizeHint().height());
    // sizeFromContents adds the style's frame and arrow buttons around the text width.
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, contents, this);
}

QSize MonthEdit::minimumSizeHint() const
{
    // The minimum equals the hint, so layouts never squeeze the box enough to cut a month name.
    return sizeHint();
}
