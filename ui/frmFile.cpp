#include "ui/frmFile.h"

#include "core/FileDialogRules.h"
#include "core/GameFolders.h"
#include "core/UserIni.h"
#include "core/files/mINIFile.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/Twips.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace bindex;

namespace {
QPointer<frmFile> openDialog;
}

frmFile::frmFile(QWidget *parent)
    : FileDialogForm(parent, QStringLiteral("frmFile"), QStringLiteral("Locate user.ini"),
        QStringLiteral("Please select the Drive and Directory to where your user.ini file is located. For "
                       "example: C:/Program Files/America's Army/System"))
{
    txtFileName->setText(UserIniFileName);
    txtFileName->setReadOnly(true);

    cmdGameFolder = new QPushButton(QStringLiteral("&Game folder"), this);
    cmdGameFolder->setObjectName(QStringLiteral("cmdGameFolder"));
    cmdGameFolder->setGeometry(TwipsRect(120, 3960, 1335, 375));
    // Like the other buttons, pressed by Enter only while it has the focus.
    cmdGameFolder->setAutoDefault(false);
    setTabOrder(txtFileName, cmdGameFolder);
    connect(cmdGameFolder, &QPushButton::clicked, this, &frmFile::cmdGameFolder_Click);
}

void frmFile::cmdGameFolder_Click()
{
    const GameFolderBases bases = GameFolderBasesOfThisSystem();
    const QString folder = FindGameFolder(bases);
    // A beep alone would leave a player whose game lives elsewhere guessing where it was looked for.
    if (folder.isEmpty() || !openDirectory(folder))
        MsgBox(
            GameFolderNotFoundMessage(GameFolderCandidates(bases)), MessageStyle::Information, ProgramTitle);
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

void frmFile::cmdOK_Click()
{
    const QString directory = dir1->path();
    const QString name = txtFileName->text();
    if (!FileExists(JoinPath(directory, name))) {
        MsgBox(MissingFileMessage(directory, name), MessageStyle::Critical, ErrorTitle);
        return;
    }
    // A longer path would be stored but read back cut, and the main window would stay "not
    // located" after a locate that seemed to succeed.
    const QString located = LocatedUserIniPath(directory);
    if (CodePointCount(located) > MaxIniValueLength) {
        MsgBox(PathTooLongMessage, MessageStyle::Critical, ErrorTitle);
        return;
    }
    // A write that fails would otherwise close the dialog as if the path were stored, and the main
    // window would stay "not located" without a word why.
    const QString settingsFile = SettingsFile();
    if (!StoreUserIniPath(settingsFile, located)) {
        MsgBox(SettingsNotWrittenMessage(settingsFile), MessageStyle::Critical, ErrorTitle);
        return;
    }
    close();
}
