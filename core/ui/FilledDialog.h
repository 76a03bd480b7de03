#pragma once

#include <QDialog>

// A window that shows what it reads from the database as it is made. When
// such a read fails, the planner has been told why and the window does not
// come up: it would show the unit as if it were empty, and a save from it
// would write that. exec() then returns Rejected at once, and show() leaves
// the window hidden.
class FilledDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    int exec() override;
    void setVisible(bool visible) override;

protected:
    // After a read of what the window shows failed, and the planner was told.
    void keepClosed() { m_unread = true; }

private:
    bool m_unread = false;
};
