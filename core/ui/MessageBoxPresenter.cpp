/*
 * Shows a modal message box for the Messages layer and turns the button pressed into a
 * Messages::Answer. show builds a QMessageBox over the active window, maps the Messages icon and
 * button set onto Qt ones with Polish captions, and picks the default and escape buttons. It then
 * widens the box to fit its title, runs it with exec, and compares the clicked button against the
 * ones it added itself.
 */
#include "core/ui/MessageBoxPresenter.h"

#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

Messages::Answer MessageBoxPresenter::show(const QString &text, const QString &title,
                                           Messages::Icon icon, Messages::Buttons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    // Texts break their lines with CR LF; a path or reason is never markup.
    box.setTextFormat(Qt::PlainText);
    // Each CR LF pair becomes one LF, so a text such as "a\r\nb" shows as two lines with no stray
    // CR.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (icon) {
    case Messages::Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Messages::Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Messages::Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Messages::Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Messages::Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }

    QPushButton *yes = nullptr;
    QPushButton *no = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *ok = nullptr;
    switch (buttons) {
    case Messages::Buttons::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case Messages::Buttons::OkCancel:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
        break;
    case Messages::Buttons::YesNo:
        yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
        break;
    case Messages::Buttons::YesNoCancel:
        yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
        cancel = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
        break;
    }
    // Yes wins over OK as the default button, so Enter in a YesNoCancel box answers Yes.
    if (yes)
        box.setDefaultButton(yes);
    else if (ok)
        box.setDefaultButton(ok);
    // Closing the box by its frame answers like the most cautious button.
    if (cancel)
        box.setEscapeButton(cancel);
    else if (no)
        box.setEscapeButton(no);
    else if (ok)
        box.setEscapeButton(ok);

    // Wide enough for its title, which a short text leaves no room for.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(ScreenFit::titleWidth(&box) - grid->contentsMargins().left() -
                                          grid->contentsMargins().right(),
                                      0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // clickedButton can be null when the box closes without one of its buttons. Buttons that were
    // never added are null too, so the null check keeps an absent click from matching one of them.
    if (clicked && clicked == yes)
        return Messages::Answer::Yes;
    if (clicked && clicked == no)
        return Messages::Answer::No;
    if (clicked && clicked == ok)
        return Messages::Answer::Ok;
    // With no matching click, a box with Cancel answers Cancel, one with No answers No, and any
    // other answers Ok.
    if (cancel)
        return Messages::Answer::Cancel;
    return no ? Messages::Answer::No : Messages::Answer::Ok;
}
