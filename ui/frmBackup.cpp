#include "ui/frmBackup.h"

#include "core/FileDialogRules.h"
#include "core/UserIni.h"
#include "core/files/FailureReason.h"
#include "core/files/FileCopy.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"

#include <QLineEdit>

using namespace bindex;

frmBackup::frmBackup(const LocatedUserIni &userIni, QWidget *parent)
    : FileDialogForm(parent, QStringLiteral("frmBackup"), QStringLiteral("Backup user.ini"),
        QStringLiteral(
            "Please select the Drive and Directory to where you would like to backup your user.ini file, "
            "and enter your preferred name of the backup file."))
    , m_userIni(userIni)
{
    setModal(true);
}

void frmBackup::cmdOK_Click()
{
    const QString name = txtFileName->text();
    if (name.isEmpty()) {
        MsgBox(EmptyBackupNameMessage, MessageStyle::Critical, ErrorTitle);
        txtFileName->setFocus();
        return;
    }
    // "/" or ".." in the name would put the backup outside the chosen directory.
    if (const QString refused = RefusedBackupNameMessage(name); !refused.isEmpty()) {
        MsgBox(refused, MessageStyle::Critical, ErrorTitle);
        txtFileName->setFocus();
        return;
    }
    const QString target = BackupTargetPath(dir1->path(), name);
    // Claiming success, or closing, after a copy that failed would leave the user without the
    // backup they believe they have.
    FailureReason why;
    if (!FileCopy(m_userIni.path(), target, &why)) {
        MsgBox(WithReason(BackupFailedMessage(target), why), MessageStyle::Critical, ErrorTitle);
        return;
    }
    // The restore dialog opens where the backups went. A folder that cannot be remembered costs
    // only that convenience; the backup itself has been made.
    m_userIni.storeBackupFolder(dir1->path());
    MsgBox(BackupDoneMessage(target), MessageStyle::Information, BackupSuccessfulTitle);
    close();
}
