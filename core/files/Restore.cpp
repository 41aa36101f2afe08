#include "core/files/Restore.h"

#include "core/FileDialogRules.h"
#include "core/UserIni.h"
#include "core/files/ByteScan.h"
#include "core/files/EditFile.h"
#include "core/files/FailureReason.h"
#include "core/files/FileHandle.h"
#include "core/files/FileLimits.h"
#include "core/files/ReplaceFile.h"
#include "core/files/mINIFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace bindex {

namespace {

const QString SafetyCopyPrefix = QStringLiteral("before-restore-");

// The bytes of a backup, or nothing when it cannot be had whole; a file beyond the size limit is
// not read at all, and is handed back as too large.
struct BackupBytes
{
    std::optional<QByteArray> bytes;
    bool tooLarge = false;
};

BackupBytes ReadBackup(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() > MaxFileSize)
        return { std::nullopt, true };
    // The reading refuses a file that has grown beyond the limit since it was looked at.
    return { ReadFileBytes(path), false };
}

// Why a backup could not be read: gone, not a file, or too large.
bool BackupUnreadable(const QString &path, const BackupBytes &read, FailureReason *why)
{
    const QString name = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (read.tooLarge)
        return Fail(why, Failure::FileTooLarge, name);
    if (!info.exists())
        return Fail(why, Failure::SourceMissing, name);
    if (!info.isFile())
        return Fail(why, Failure::SourceNotAFile, name);
    return false;
}

bool NameTaken(const QString &path)
{
    const QFileInfo info(path);
    // A link that points nowhere still holds the name.
    return info.exists() || info.isSymLink();
}

} // namespace

QList<BackupFile> ListBackups(const QString &directory)
{
    QList<BackupFile> backups;
    if (directory.isEmpty())
        return backups;
    const QDir dir(directory);
    const QFileInfoList files = dir.entryInfoList({ QLatin1Char('*') + BackupExtension }, QDir::Files);
    for (const QFileInfo &file : files)
        backups.append({ file.fileName(), file.filePath(), file.lastModified() });
    std::stable_sort(backups.begin(), backups.end(), [](const BackupFile &a, const BackupFile &b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        if (const int byName = a.name.compare(b.name, Qt::CaseInsensitive); byName != 0)
            return byName < 0;
        return a.name < b.name;
    });
    return backups;
}

QString BackupListText(const BackupFile &backup)
{
    return backup.name + QStringLiteral("  ") + backup.modified.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

bool IsSafetyCopy(const QString &name)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(SafetyCopyPrefix)
            + QStringLiteral("\\d{8}-\\d{6}(-\\d+)?") + QRegularExpression::escape(BackupExtension)));
    return pattern.match(name).hasMatch();
}

qsizetype PreselectedBackup(const QList<BackupFile> &backups)
{
    for (qsizetype i = 0; i < backups.size(); ++i) {
        if (!IsSafetyCopy(backups[i].name))
            return i;
    }
    return -1;
}

QString SafetyCopyName(const QString &directory, const QDateTime &when)
{
    const QString stem = SafetyCopyPrefix + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir dir(directory);
    QString name = stem + BackupExtension;
    for (int n = 2; NameTaken(dir.filePath(name)); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + BackupExtension;
    return name;
}

bool RestoreAvailable(const QString &userIniPath)
{
    if (userIniPath.isEmpty())
        return false;
    const QFileInfo info(userIniPath);
    return !info.isDir() && info.absoluteDir().exists();
}

bool IsProfile(const QByteArray &bytes)
{
    return bytes.size() <= MaxFileSize && IniSnapshot::fromBytes(bytes).section(KeyBindsSection).found();
}

BackupCheck CheckBackup(const QString &path, FailureReason *why)
{
    const BackupBytes read = ReadBackup(path);
    if (read.tooLarge)
        return BackupCheck::NotAProfile;
    if (!read.bytes) {
        BackupUnreadable(path, read, why);
        return BackupCheck::Unreadable;
    }
    return IsProfile(*read.bytes) ? BackupCheck::Profile : BackupCheck::NotAProfile;
}

bool RestoreUserIni(
    const QString &backup, const QString &userIni, const QString &safetyCopy, FailureReason *why)
{
    if (userIni.isEmpty() || safetyCopy.isEmpty())
        return false;
    // Read again: the file may have changed since the dialog looked at it.
    const BackupBytes read = ReadBackup(backup);
    if (!read.bytes)
        return BackupUnreadable(backup, read, why);
    if (!IsProfile(*read.bytes))
        return false;
    const QByteArray restored = *read.bytes;

    bool claimed = false;
    bool written = false;
    return EditFile(
        userIni,
        [&](const QByteArray &current) -> std::optional<QByteArray> {
            if (!QFileInfo::exists(userIni))
                return restored;
            // The name is taken at once, so that no other file of that name is written over. When
            // another program changes user.ini meanwhile, the edit runs again and the copy is written
            // afresh from what it wrote.
            // It gets user.ini's permission bits, so that a private profile stays private.
            if (!claimed) {
                const int permissions = CopyPermissions(FileStatusOf(userIni));
                FileHandle placeholder(safetyCopy, FileHandle::Mode::CreateNew);
                if (!placeholder.isOpen()) {
                    if (placeholder.refused())
                        Fail(why, Failure::FolderNotWritable,
                            QDir::toNativeSeparators(QFileInfo(safetyCopy).absolutePath()));
                    else
                        NoteWriteFailure(placeholder.error(), why);
                    return std::nullopt;
                }
                if (permissions >= 0 && !placeholder.setPermissions(permissions)) {
                    placeholder.close();
                    QFile::remove(safetyCopy);
                    return std::nullopt;
                }
                claimed = true;
            }
            const ReplaceResult copied = ReplaceFile(
                safetyCopy, [&](const ByteSink &sink) { return sink(current.constData(), current.size()); },
                {}, ReplaceOptions { false, -1 }, why);
            if (copied != ReplaceResult::Done) {
                // An empty placeholder would only look like a safety copy; one made before stays.
                if (!written)
                    QFile::remove(safetyCopy);
                return std::nullopt;
            }
            written = true;
            return restored;
        },
        why);
}

QString NotABackupMessage(const QString &name)
{
    return QStringLiteral("The file ") + name + QStringLiteral(" is not a backup of user.ini.");
}

QString RestoreQuestion(const QString &name, const QString &safetyName)
{
    QString question = QStringLiteral("Replace your user.ini with ") + name + QLatin1Char('?');
    if (!safetyName.isEmpty())
        question += QStringLiteral("\r\nYour current user.ini is kept as ") + safetyName + QLatin1Char('.');
    return question;
}

QString RestoreDoneMessage(const QString &name)
{
    return QStringLiteral("user.ini was restored from ") + name + QLatin1Char('.');
}

QString RestoreFailedMessage(const QString &name)
{
    return QStringLiteral("Your user.ini file could not be restored from ") + name + QLatin1Char('.');
}

} // namespace bindex
