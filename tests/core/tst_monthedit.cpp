/*
 * Tests for MonthEdit, a picker that shows a date as a lower-case month name, a blank and the
 * year. The tests check the shown text, that a click selects the month or year field, what typed
 * keys, arrow keys, the wheel and the spin arrows do to the date, how a half-typed year is handled
 * on Enter or Tab, and the limits of the range. Most tests build a Window, show it active with
 * Keyboard::showActive, and then send real mouse and key events. The helpers clickField and
 * selected both work through the first QLineEdit found inside the picker, so the picker's text and
 * selection are read there.
 */
#include "core/Messages.h"
#include "core/ui/MonthEdit.h"
#include "tests/support/Keyboard.h"
#include "tests/support/TextPlace.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window holding the picker as a dialog does, with a second control to
// take the focus from it.
struct Window
{
    QWidget top;
    // top is declared before both controls, so it is already built when they are created with it
    // as their parent, and it deletes them when it goes.
    MonthEdit *edit = new MonthEdit(&top);
    QLineEdit *other = new QLineEdit(&top);

    explicit Window(int width)
    {
        // The layout stacks the picker above the other line edit, so the width given to the
        // constructor is the room the picker has for its text.
        auto *layout = new QVBoxLayout(&top);
        layout->addWidget(edit);
        layout->addWidget(other);
        top.resize(width, 120);
    }
};

// Clicks inside one field by working out a character position in the text. Half the name's length
// lands inside the month name, and the length plus two lands past the blank, inside the year. For
// "maj 2024" the name has 3 characters, so the month click goes to place 1 and the year click to
// place 5. For "grudzień" the places are 4 and 10. The position follows the picker's current date,
// so set the date before calling this.
void clickField(MonthEdit *edit, MonthEdit::Field field)
{
    QLineEdit *line = edit->findChild<QLineEdit *>();
    const qsizetype name = MonthEdit::monthName(edit->date().month()).size();
    const int pos = field == MonthEdit::MonthField ? int(name / 2) : int(name + 2);
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, TestSupport::placeOfText(line, pos));
}

// The selected text of the inner line edit is how the tests see which field the picker has
// highlighted.
QString selected(const MonthEdit *edit)
{
    return edit->findChild<QLineEdit *>()->selectedText();
}

} // namespace

// Registers Field so that data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(MonthEdit::Field)

class TestMonthEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The nominative, in lower case, whatever the machine's locale.
    void polishMonthNames()
    {
        // Keeps the default locale so it can be put back. The English default then shows that the
        // month names do not follow the locale.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        MonthEdit edit;
        edit.setDate(QDate(2026, 12, 9));
        QCOMPARE(edit.text(), QStringLiteral("grudzień 2026"));
        edit.setDate(QDate(2024, 5, 1));
        QCOMPARE(edit.text(), QStringLiteral("maj 2024"));
        // monthText and monthName give the same text without a widget; monthName takes the month
        // number, 1 to 12.
        QCOMPARE(MonthEdit::monthText(QDate(1999, 9, 30)), QStringLiteral("wrzesień 1999"));
        QCOMPARE(MonthEdit::monthName(2), QStringLiteral("luty"));
        QLocale::setDefault(before);
    }

    // A click selects the whole field it lands in, the month name or the year.
    void clickSelectsTheField_data()
    {
        // The width column sets the window width; 0 stands for a 10-pixel window, where a long
        // name does not fit in the box.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("width");
        QTest::addColumn<MonthEdit::Field>("field");
        QTest::addColumn<QString>("selection");
        QTest::newRow("grudzień") << QDate(2026, 12, 1) << 300 << MonthEdit::MonthField
                                  << "grudzień";
        QTest::newRow("its year") << QDate(2026, 12, 1) << 300 << MonthEdit::YearField << "2026";
        QTest::newRow("październik, narrow")
            << QDate(2025, 10, 31) << 0 << MonthEdit::MonthField << QString("październik");
        QTest::newRow("maj") << QDate(2024, 5, 1) << 500 << MonthEdit::MonthField << "maj";
        QTest::newRow("year after maj")
            << QDate(2024, 5, 1) << 500 << MonthEdit::YearField << "2024";
    }

    void clickSelectsTheField()
    {
        QFETCH(QDate, date);
        QFETCH(int, width);
        QFETCH(MonthEdit::Field, field);
        QFETCH(QString, selection);
        // A width of 0 becomes 10 pixels, not a zero-width window.
        Window window(width > 0 ? width : 10);
        window.edit->setDate(date);
        QVERIFY(Keyboard::showActive(window.top));
        window.other->setFocus();
        clickField(window.edit, field);
        QVERIFY(window.edit->hasFocus());
        QCOMPARE(selected(window.edit), selection);
        QCOMPARE(window.edit->currentField(), field);
        // Clicking the other field moves the selection there.
        const MonthEdit::Field other =
            field == MonthEdit::MonthField ? MonthEdit::YearField : MonthEdit::MonthField;
        // A second click only moves the selection; the date checked at the end must not change.
        clickField(window.edit, other);
        QCOMPARE(selected(window.edit), other == MonthEdit::YearField
                                            ? QString::number(date.year())
                                            : MonthEdit::monthName(date.month()));
        QCOMPARE(window.edit->date(), date);
    }

    // Typing into the clicked field: letters and numbers pick a month, digits
    // a year; the day stays, cut to a shorter month.
    void typing_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<MonthEdit::Field>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("selection");
        // Every row starts on 15 December 2026 unless it gives its own start, so a kept day of 15
        // shows the day was not touched.
        const QDate december(2026, 12, 15);
        const auto month = MonthEdit::MonthField;
        const auto year = MonthEdit::YearField;
        // "m" fits both marzec and maj; marzec, month 3, is the one expected.
        QTest::newRow("m") << december << month << "m" << QDate(2026, 3, 15) << "marzec";
        QTest::newRow("maj") << december << month << "maj" << QDate(2026, 5, 15) << "maj";
        // "li" fits lipiec and listopad and gives lipiec; the third letter in "lis" fits only
        // listopad.
        QTest::newRow("li") << december << month << "li" << QDate(2026, 7, 15) << "lipiec";
        QTest::newRow("lis") << december << month << "lis" << QDate(2026, 11, 15) << "listopad";
        QTest::newRow("capital") << december << month << "K" << QDate(2026, 4, 15) << "kwiecień";
        QTest::newRow("no month") << december << month << "x" << december << "grudzień";
        // No month starts with "lw", so the "w" starts a new search and gives wrzesień.
        QTest::newRow("a new start")
            << december << month << "lw" << QDate(2026, 9, 15) << "wrzesień";
        // After "1" the selection stays on the month, because 10 to 12 could still follow. After
        // "11", or after a "3" that no second digit can extend, it moves to the year.
        QTest::newRow("1, waits for 0-2")
            << december << month << "1" << QDate(2026, 1, 15) << "styczeń";
        QTest::newRow("11, then the year")
            << december << month << "11" << QDate(2026, 11, 15) << "2026";
        QTest::newRow("3, then the year")
            << december << month << "3" << QDate(2026, 3, 15) << "2026";
        // "15" is no month, so the "5" is taken alone: May, and then the year.
        QTest::newRow("15 is 5") << december << month << "15" << QDate(2026, 5, 15) << "2026";
        QTest::newRow("month and year")
            << december << month << "2 2030" << QDate(2030, 2, 15) << "2030";
        QTest::newRow("name, blank, year")
            << december << month << "lut 2028" << QDate(2028, 2, 15) << "2028";
        QTest::newRow("year") << december << year << "2025" << QDate(2025, 12, 15) << "2025";
        // After four digits the year is set; the next digits start a new year, so 2031 replaces
        // 2025.
        QTest::newRow("year twice")
            << december << year << "20252031" << QDate(2031, 12, 15) << "2031";
        QTest::newRow("letters in the year") << december << year << "ab" << december << "2026";
        // Letters and a year below 1900 leave the date and the selection unchanged.
        QTest::newRow("year out of range") << december << year << "1899" << december << "2026";
        // 31 January 2024 goes to 29 February, the last day of February in a leap year; 29
        // February 2024 moved to 2025 becomes the 28th.
        QTest::newRow("31 January to February")
            << QDate(2024, 1, 31) << month << "lu" << QDate(2024, 2, 29) << "luty";
        QTest::newRow("29 February, another year")
            << QDate(2024, 2, 29) << year << "2025" << QDate(2025, 2, 28) << "2025";
    }

    void typing()
    {
        QFETCH(QDate, start);
        QFETCH(MonthEdit::Field, field);
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        QFETCH(QString, selection);
        Window window(300);
        window.edit->setDate(start);
        QVERIFY(Keyboard::showActive(window.top));
        // The spy is set before the click, so a signal sent by the click itself would count too.
        QSignalSpy changed(window.edit, &MonthEdit::dateChanged);
        clickField(window.edit, field);
        Keyboard::type(keys);
        QCOMPARE(window.edit->date(), date);
        QCOMPARE(window.edit->text(), MonthEdit::monthText(date));
        QCOMPARE(selected(window.edit), selection);
        // dateChanged must come exactly when the date differs from the start, and its last
        // emission must carry the new date.
        QCOMPARE(changed.isEmpty(), date == start);
        if (!changed.isEmpty())
            QCOMPARE(changed.last().first().toDate(), date);
    }

    // A year begun is dropped when the focus leaves; Enter refuses it with a
    // message, for it is not a year the box can hold. Backspace takes back
    // a digit.
    void partYear_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("leave"); // Tab to the other box, else Enter
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("refused");
        // "203" is not a year: Enter shows the message and keeps 2026, Tab drops it with no
        // message.
        QTest::newRow("Enter") << "203" << false << 2026 << true;
        QTest::newRow("Tab") << "203" << true << 2026 << false;
        QTest::newRow("Backspace") << "2031\b" << false << 2031 << false;
        // Backspace takes back the 3, and 9 makes 209, still too short, so Enter refuses it.
        QTest::newRow("Backspace, Enter") << "203\b9" << false << 2026 << true;
    }

    void partYear()
    {
        QFETCH(QString, keys);
        QFETCH(bool, leave);
        QFETCH(int, year);
        QFETCH(bool, refused);
        Messages::clearShown();
        Window window(300);

        window.edit->setDate(QDate(2026, 12, 1));
        QVERIFY(Keyboard::showActive(window.top));
        clickField(window.edit, MonthEdit::YearField);
        for (const QChar c : keys) {
            if (c == u'\b')
                Keyboard::press(Qt::Key_Backspace);
            else
                Keyboard::type(QString(c));
        }
        // Only the rows that stop at "203" check the text before leaving: the part year is shown
        // in place of the old one.
        if (keys.startsWith(QStringLiteral("203")) && keys.size() == 3)
            QCOMPARE(window.edit->text(), QStringLiteral("grudzień 203"));
        if (leave)
            Keyboard::press(Qt::Key_Tab);
        else
            Keyboard::press(Qt::Key_Return);
        QCOMPARE(window.edit->date().year(), year);
        // Whether the part year is refused or dropped, the text goes back to the year the picker
        // holds.
        QCOMPARE(window.edit->text(), QStringLiteral("grudzień %1").arg(year));
        QCOMPARE(window.other->hasFocus(), leave);
        QCOMPARE(Messages::shown(), refused
                                        ? QStringList{QStringLiteral(
                                              "Błędna data! Rok musi być liczbą od 1900 do 9999.")}
                                        : QStringList());
    }

    // Arrow keys, the wheel and the box's arrows step the current field;
    // Left and Right choose it, the Tab keys come in on the first or last.
    void stepping()
    {
        Window window(300);
        window.edit->setDate(QDate(2026, 12, 31));
        QVERIFY(Keyboard::showActive(window.top));
        window.other->setFocus();
        // Tab from the other control enters the picker with the month field selected.
        Keyboard::press(Qt::Key_Tab);
        QVERIFY(window.edit->hasFocus());
        QCOMPARE(selected(window.edit), QStringLiteral("grudzień"));
        Keyboard::press(Qt::Key_Up);
        // Stepping the month up from December also moves the year on, and the day stays 31.
        QCOMPARE(window.edit->date(), QDate(2027, 1, 31));
        QCOMPARE(selected(window.edit), QStringLiteral("styczeń"));
        Keyboard::press(Qt::Key_Up);
        // February 2027 has 28 days, so the 31st is cut to the 28th.
        QCOMPARE(window.edit->date(), QDate(2027, 2, 28));
        Keyboard::press(Qt::Key_Right);
        QCOMPARE(selected(window.edit), QStringLiteral("2027"));
        Keyboard::press(Qt::Key_Down);
        QCOMPARE(window.edit->date(), QDate(2026, 2, 28));
        QCOMPARE(selected(window.edit), QStringLiteral("2026"));
        Keyboard::press(Qt::Key_Left);
        // Left goes back to the month field. PageUp then moves the date a whole year while the
        // month stays selected.
        Keyboard::press(Qt::Key_PageUp);
        QCOMPARE(window.edit->date(), QDate(2027, 2, 28));
        QCOMPARE(selected(window.edit), QStringLiteral("luty"));

        // The wheel over the box, and the box's own up arrow.
        QWheelEvent wheel(QPointF(10, 10), window.edit->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // A delta of -120 is one notch down, so the month steps down to January and the day stays
        // 28, not 31.
        QApplication::sendEvent(window.edit, &wheel);
        QCOMPARE(window.edit->date(), QDate(2027, 1, 28));
        // The option is filled in as for a spin box with both arrows on, so subControlRect gives
        // the up arrow's rectangle in the picker's own style.
        QStyleOptionSpinBox option;
        option.initFrom(window.edit);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect up = window.edit->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                              QStyle::SC_SpinBoxUp, window.edit);
        QTest::mouseClick(window.edit, Qt::LeftButton, Qt::NoModifier, up.center());
        QCOMPARE(window.edit->date(), QDate(2027, 2, 28));

        // Shift+Tab comes in on the year.
        window.other->setFocus();
        // Shift+Tab from the other control enters the picker on the year.
        QTest::keyClick(window.other, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(window.edit->hasFocus());
        QCOMPARE(selected(window.edit), QStringLiteral("2027"));
    }

    // The ends of the range: no step beyond them.
    void range()
    {
        Window window(300);
        QVERIFY(Keyboard::showActive(window.top));
        window.edit->setDate(QDate(9999, 12, 5));
        window.edit->setFocus();
        // The range ends at December 9999, so stepping up from there leaves the date unchanged.
        Keyboard::press(Qt::Key_Up);
        QCOMPARE(window.edit->date(), QDate(9999, 12, 5));
        window.edit->setDate(QDate(1900, 1, 5));
        Keyboard::press(Qt::Key_Down);
        QCOMPARE(window.edit->date(), QDate(1900, 1, 5));
        // A date before the range and an invalid date both become 1 January 1900; the day is not
        // kept.
        window.edit->setDate(QDate(1800, 1, 5));
        QCOMPARE(window.edit->date(), QDate(1900, 1, 1));
        window.edit->setDate(QDate());
        QCOMPARE(window.edit->date(), QDate(1900, 1, 1));
    }
};

QTEST_MAIN(TestMonthEdit)
#include "tst_monthedit.moc"
