#include "core/ui/FilledDialog.h"

int FilledDialog::exec()
{
    // Its event loop would wait for a window that never comes up.
    return m_unread ? QDialog::Rejected : QDialog::exec();
}

void FilledDialog::setVisible(bool visible)
{
    if (visible && m_unread)
        return;
    QDialog::setVisible(visible);
}
