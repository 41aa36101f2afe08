#include "ui/frmFile.h"

#include "core/FileDialogRules.h"
#include "core/UserIni.h"
#include "core/mINIFile.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "platform/KeyPress.h"
#include "platform/Twips.h"
#include "ui/FileDialogFrame.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace bindex;

namespace {
QPointer<frmFile> openDialog;
}

frmFile::frmFile(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmFile"));
    SetUpFileDialog(this, QStringLiteral("Locate user.ini"));

    lblDirectoryNotice = MakeDialogLabel(this, QStringLiteral("lblDirectoryNotice"),
        QStringLiteral("Please select the Drive and Directory to where your user.ini file is located. For "
                       "example: C:/Program Files/America's Army/System"),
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
    txtFileName = new QLineEdit(UserIniFileName, this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setGeometry(TwipsRect(1200, 3480, 3135, 285));
    txtFileName->setMaxLength(20);
    txtFileName->setReadOnly(true);
    cmdOK = MakeDialogButton(
        this, QStringLiteral("cmdOK"), QStringLiteral("&OK"), TwipsRect(2520, 3960, 855, 375));
    cmdCancel = MakeDialogButton(
        this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), TwipsRect(3480, 3960, 855, 375));

    setTabOrder(drv1, dir1);
    setTabOrder(dir1, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, txtFileName);
    drv1->setFocus();

    connect(drv1, &DriveList::Change, this, &frmFile::drv1_Change);
    ConnectKeyPress(txtFileName, [this](int &code) { txtFileName_KeyPress(code); });
    connect(cmdOK, &QPushButton::clicked, this, &frmFile::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFile::cmdCancel_Click);
}

frmFile *frmFile::ShowModeless(QWidget *owner)
{
    // A dialog that has just been closed is on its way out; the next File > Path starts afresh.
    if (!openDialog || !openDialog->isVisible()) {
        openDialog = new frmFile(owner);
        openDialog->show();
    } else {
        openDialog->raise();
    }
    openDialog->activateWindow();
    return openDialog;
}

void frmFile::drv1_Change()
{
    // The drive list keeps the drive just picked even when the directory list cannot follow.
    if (!dir1->setDrive(drv1->drive()))
        MsgBox(DeviceUnavailableMessage, Critical, ErrorTitle);
}

void frmFile::txtFileName_KeyPress(int &KeyAscii)
{
    if (FilterFileNameKey(KeyAscii) == 0) {
        KeyAscii = 0;
        Beep();
    }
}

void frmFile::cmdOK_Click()
{
    const QString directory = dir1->path();
    const QString name = txtFileName->text();
    if (!FileExists(JoinPath(directory, name))) {
        MsgBox(MissingFileMessage(directory, name), Critical, ErrorTitle);
        return;
    }
    // A write that fails would otherwise close the dialog as if the path were stored, and the main
    // window would stay "not located" without a word why.
    const QString settingsFile = SettingsFile();
    if (!WriteIniValue(SettingsSection, SettingsEntry, LocatedUserIniPath(directory), settingsFile)) {
        MsgBox(SettingsNotWrittenMessage(settingsFile), Critical, ErrorTitle);
        return;
    }
    close();
}

void frmFile::cmdCancel_Click()
{
    close();
}

void frmFile::keyPressEvent(QKeyEvent *event)
{
    if (!HandleDialogKey(event, focusWidget()))
        QDialog::keyPressEvent(event);
}
