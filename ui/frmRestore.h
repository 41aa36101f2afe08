#pragma once
// The restore dialog: the user picks a drive, a directory and one of its backup files, and OK puts
// the backup's bytes in place of user.ini, after keeping the current user.ini in a safety copy
// beside the backup. Modal. user.ini is replaced under the same lock and by the same rules as
// every save of it; the main window shows the restored bindings when the dialog has gone.

#include "core/files/Restore.h"
#include "ui/FileDialogForm.h"

#include <QList>

class QListWidget;

namespace bindex {
class LocatedUserIni;
}

class frmRestore : public bindex::FileDialogForm
{
    Q_OBJECT
public:
    // Opens on the folder of the last backup, or where there is none on the directory of the
    // located user.ini, the newest backup there that is not a safety copy chosen. `userIni`
    // outlives the window.
    explicit frmRestore(const bindex::LocatedUserIni &userIni, QWidget *parent = nullptr);

    // Restores the chosen backup, after checking that it is a profile and asking.
    void cmdOK_Click() override;
    void lstBackups_DblClick();
    // Reads the backups of the directory list's directory again.
    void dir1_Change();

    QListWidget *lstBackups;

protected:
    // Enter in the list restores the chosen backup, as OK does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fills the list, choosing the backup called `keep` when it is still there, else the one
    // offered first.
    void fillBackups(const QString &keep = QString());
    // Widens the list, and the dialog with it, until its longest entry shows whole, as far as the
    // screen has room; it never narrows again while the dialog is open.
    void fitListToBackups();
    // The chosen row, -1 when nothing is chosen.
    int chosenRow() const;
    void updateOK();

    const bindex::LocatedUserIni &m_userIni;
    QList<bindex::BackupFile> m_backups;
};
