#pragma once
// Bringing a backup back: which files of a directory are backups, which of them the restore dialog
// offers first, whether a file is a profile at all, the name of the safety copy that keeps the
// user.ini a restore replaces, and the restore itself.
//
// The restore goes through the same lock and replace path as every save of user.ini (EditFile), so
// a save of another Bindex cannot run into it and a failure at any point leaves user.ini as it was.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace bindex {

struct FailureReason;

// A backup file of a directory.
struct BackupFile
{
    QString name; // the file name, ".bindex" included
    QString path; // the full path
    QDateTime modified; // local time
};

// The ordinary, not hidden files of `directory` whose names end in ".bindex", newest first; files
// of the same time by name. Nothing for a directory that cannot be read.
QList<BackupFile> ListBackups(const QString &directory);

// What the dialog's list shows for a backup: "mybinds.bindex  2026-12-22 14:05".
QString BackupListText(const BackupFile &backup);

// True for the names SafetyCopyName gives ("before-restore-20261222-140512.bindex", "...-2.bindex").
bool IsSafetyCopy(const QString &name);

// The entry offered first: the newest backup that is not a safety copy; -1 when there is none.
qsizetype PreselectedBackup(const QList<BackupFile> &backups);

// "before-restore-YYYYMMDD-HHMMSS.bindex" for `when`, with "-2", "-3" ... before ".bindex" where
// a file of that name is already in `directory`.
QString SafetyCopyName(const QString &directory, const QDateTime &when);

// Whether a restore can be offered for `userIniPath`: the path is set and its directory exists,
// also when user.ini itself is missing (that is when a restore is needed most). A path that names
// a directory cannot be replaced by a file and gives false.
bool RestoreAvailable(const QString &userIniPath);

// A profile as the program reads one: at most MaxFileSize bytes, and an "Engine.Input" section
// that the profile reader finds.
bool IsProfile(const QByteArray &bytes);

enum class BackupCheck {
    Profile,
    NotAProfile,
    // Gone, not an ordinary file, or not readable whole.
    Unreadable,
};

// Reads the file at `path` whole (a file larger than MaxFileSize is not read) and looks at it;
// `why`, when given, says why it is Unreadable.
BackupCheck CheckBackup(const QString &path, FailureReason *why = nullptr);

// Replaces `userIni` by the bytes of `backup`, which is read whole and checked as a profile once
// more. Under user.ini's lock, when user.ini exists, its current bytes are first copied to
// `safetyCopy`, a name that must not be taken yet; a safety copy that cannot be written stops the
// restore. False on any failure, with user.ini byte for byte as it was; a safety copy that was
// made stays.
bool RestoreUserIni(
    const QString &backup, const QString &userIni, const QString &safetyCopy, FailureReason *why = nullptr);

inline const QString RestoreSuccessfulTitle = QStringLiteral("Restore Successful");

// "The file <name> is not a backup of user.ini."
QString NotABackupMessage(const QString &name);

// "Replace your user.ini with <name>?" and, when there is a user.ini to keep (`safetyName` not
// empty), CR LF and "Your current user.ini is kept as <safetyName>."
QString RestoreQuestion(const QString &name, const QString &safetyName);

// "user.ini was restored from <name>."
QString RestoreDoneMessage(const QString &name);

// "Your user.ini file could not be restored from <name>."
QString RestoreFailedMessage(const QString &name);

} // namespace bindex
