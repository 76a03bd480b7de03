#include "core/ui/FilledDialog.h"

int FilledDialog::exec()
{
    return m_unread ? QDialog::Rejected : QDialog::exec();
}
