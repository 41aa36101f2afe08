#include "ui/frmBackup.h"

#include "core/FileDialogRules.h"
#include "core/UserIni.h"
#include "core/files/FileCopy.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"

#include <QLineEdit>

using namespace bindex;

namespace {

// The first character of `name` that the field would refuse as a key (a pasted or dropped name
// never passes the key filter), or nothing. The filter knows no character beyond 16 bits, which
// it refuses as any other character it does not know.
QString refusedCharacter(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            return name.mid(i, 2);
        if (!FileNameKeyAccepted(c.unicode()))
            return QString(c);
    }
    return QString();
}

} // namespace

frmBackup::frmBackup(const LocatedUserIni &userIni, QWidget *parent)
    : FileDialogForm(parent, QStringLiteral("frmBackup"), QStringLiteral("Backup user.ini"),
        QStringLiteral(
            "Please select the Drive and Directory to where you would like to backup your user.ini file, "
            "and enter your preferred name of the backup file."))
    , userIni(userIni)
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
    if (const QString refused = refusedCharacter(name); !refused.isEmpty()) {
        MsgBox(QStringLiteral("The name of your backup file cannot contain the character ") + refused
                + QLatin1Char('.'),
            MessageStyle::Critical, ErrorTitle);
        txtFileName->setFocus();
        return;
    }
    const QString target = BackupTargetPath(dir1->path(), name);
    // Claiming success, or closing, after a copy that failed would leave the user without the
    // backup they believe they have.
    if (!FileCopy(userIni.path(), target)) {
        MsgBox(BackupFailedMessage(target), MessageStyle::Critical, ErrorTitle);
        return;
    }
    MsgBox(BackupDoneMessage(target), MessageStyle::Information, BackupSuccessfulTitle);
    close();
}
