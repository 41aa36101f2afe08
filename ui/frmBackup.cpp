#include "ui/frmBackup.h"

#include "core/FileDialogRules.h"
#include "core/UserIni.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "platform/FileCopy.h"
#include "platform/KeyPress.h"
#include "platform/Twips.h"
#include "ui/FileDialogFrame.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace bindex;

frmBackup::frmBackup(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBackup"));
    setModal(true);
    SetUpFileDialog(this, QStringLiteral("Backup user.ini"));

    lblDirectoryNotice = MakeDialogLabel(this, QStringLiteral("lblDirectoryNotice"),
        QStringLiteral(
            "Please select the Drive and Directory to where you would like to backup your user.ini file, "
            "and enter your preferred name of the backup file."),
        TwipsRect(120, 120, 4215, 615), true);
    Label1 = MakeDialogLabel(
        this, QStringLiteral("Label1"), QStringLiteral("Drive:"), TwipsRect(120, 840, 975, 255));
    drv1 = new DriveList(this);
    drv1->setObjectName(QStringLiteral("drv1"));
    drv1->setGeometry(TwipsRect(1200, 840, 3135, 315));
    Label2 = MakeDialogLabel(
        this, QStringLiteral("Label2"), QStringLiteral("Directory:"), TwipsRect(120, 1200, 975, 255));
    dir1 = new DirectoryList(this);
    dir1->setObjectName(QStringLiteral("dir1"));
    dir1->setGeometry(TwipsRect(1200, 1200, 3135, 2115));
    Label3 = MakeDialogLabel(
        this, QStringLiteral("Label3"), QStringLiteral("File name:"), TwipsRect(120, 3480, 975, 255));
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setGeometry(TwipsRect(1200, 3480, 3135, 285));
    txtFileName->setMaxLength(20);
    cmdOK = MakeDialogButton(
        this, QStringLiteral("cmdOK"), QStringLiteral("&OK"), TwipsRect(2520, 3960, 855, 375));
    cmdCancel = MakeDialogButton(
        this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), TwipsRect(3480, 3960, 855, 375));

    setTabOrder(drv1, dir1);
    setTabOrder(dir1, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, txtFileName);
    drv1->setFocus();

    connect(drv1, &DriveList::Change, this, &frmBackup::drv1_Change);
    ConnectKeyPress(txtFileName, [this](int &code) { txtFileName_KeyPress(code); });
    connect(cmdOK, &QPushButton::clicked, this, &frmBackup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBackup::cmdCancel_Click);
}

void frmBackup::drv1_Change()
{
    if (!dir1->setDrive(drv1->drive()))
        MsgBox(DeviceUnavailableMessage, Critical, ErrorTitle);
}

void frmBackup::txtFileName_KeyPress(int &KeyAscii)
{
    if (FilterFileNameKey(KeyAscii) == 0) {
        KeyAscii = 0;
        Beep();
    }
}

void frmBackup::cmdOK_Click()
{
    const QString name = txtFileName->text();
    if (name.isEmpty()) {
        MsgBox(EmptyBackupNameMessage, Critical, ErrorTitle);
        txtFileName->setFocus();
        return;
    }
    const QString target = BackupTargetPath(dir1->path(), name);
    // Claiming success, or closing, after a copy that failed would leave the user without the
    // backup they believe they have.
    if (!FileCopy(UserIniPath, target)) {
        MsgBox(BackupFailedMessage(target), Critical, ErrorTitle);
        return;
    }
    MsgBox(BackupDoneMessage(target), Information, BackupSuccessfulTitle);
    close();
}

void frmBackup::cmdCancel_Click()
{
    close();
}

void frmBackup::keyPressEvent(QKeyEvent *event)
{
    if (!HandleDialogKey(event, focusWidget()))
        QDialog::keyPressEvent(event);
}
