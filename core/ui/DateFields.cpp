/*
 * Turns a left click on a date or time box into the selection of the whole section under it. A
 * filter on the box's inner line edit places the caret at the click, lets the box pick the section
 * there, selects it and swallows the press. Drags and releases of the left button are swallowed
 * too, so the line edit cannot narrow the selection.
 */
#include "core/ui/DateFields.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Watches the text of one box; a child of the box, so it goes with it.
class FieldClick : public QObject
{
public:
    // Parented to the box, so it is deleted with the box, though it filters the line edit.
    explicit FieldClick(QDateTimeEdit *edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Other buttons reach the line edit unchanged.
            if (mouse->button() != Qt::LeftButton)
                return false;
            if (!m_edit->hasFocus())
                m_edit->setFocus(Qt::MouseFocusReason);
            // The box follows the caret to the field it stands in.
            QLineEdit *line = m_edit->findChild<QLineEdit *>();
            line->setCursorPosition(line->cursorPositionAt(mouse->position().toPoint()));
            m_edit->setSelectedSection(m_edit->currentSection());
            return true;
        }
        default:
            // Left-button drags and releases are eaten; every other event passes on.
            return DateFields::dragOrRelease(event);
        }
    }

private:
    QDateTimeEdit *m_edit;
};

} // namespace

namespace DateFields {

void selectOnClick(QDateTimeEdit *edit)
{
    if (QLineEdit *line = edit->findChild<QLineEdit *>())
        line->installEventFilter(new FieldClick(edit));
}

bool dragOrRelease(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent *>(event)->buttons() & Qt::LeftButton;
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
    default:
        return false;
    }
}

} // namespace DateFields
