#include "core/UserIni.h"

#include "core/files/Restore.h"
#include "core/files/mINIFile.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include "core/files/FileHandle.h"

#include <windows.h>
#endif

namespace bindex {

namespace {

// Whether this process may make a new file in `directory`, as the system decides it. On Unix the
// mode does (QFileInfo asks access(2)). On Windows the access list does, which QFileInfo does not
// read: it takes a folder for read-only by the read-only attribute, which the system ignores on
// folders, and for writable when the access list refuses new files (as Program Files does for a
// player). There the folder is opened for the right to add a file, the same check the system makes
// when a file is created in it.
bool TakesNewFiles(const QString &directory)
{
    const QFileInfo info(directory);
    if (!info.isDir())
        return false;
#ifdef Q_OS_WIN
    const HANDLE folder = ::CreateFileW(Win32Path(directory).c_str(), FILE_ADD_FILE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(folder);
    return true;
#else
    return info.isWritable() && info.isExecutable();
#endif
}

} // namespace

QString JoinPath(const QString &directory, const QString &name)
{
    return directory + QDir::separator() + name;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
        // Wildcards would let one name stand for another; the test is for exactly this path.
#ifdef Q_OS_WIN
    if (path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?')))
        return false;
#endif
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

QString SettingsFilePath(const QString &directory)
{
    return JoinPath(directory, SettingsFileName);
}

QString ChooseSettingsFile(
    bool besideExecutable, const QString &applicationDirectory, const QString &perUserDirectory)
{
    if (besideExecutable) {
        // A new file needs a directory that takes new files; an existing one is replaced through a
        // temporary file beside it, which needs the same.
        if (TakesNewFiles(applicationDirectory))
            return SettingsFilePath(applicationDirectory);
    }
    // No per-user place at all: no settings file either, rather than one at the root.
    return perUserDirectory.isEmpty() ? QString() : SettingsFilePath(perUserDirectory);
}

namespace {

// The per-user directory does not exist before the first entry is stored.
bool StoreSetting(const QString &settingsFile, const QString &entry, const QString &value)
{
    if (settingsFile.isEmpty())
        return false;
    const QString directory = QFileInfo(settingsFile).absolutePath();
    if (!QDir().mkpath(directory))
        return false;
    // Our own file is UTF-8, so that a path of any characters comes back as it was stored.
    return WriteIniValue(SettingsSection, entry, value, settingsFile, IniFileText::Utf8);
}

} // namespace

bool StoreUserIniPath(const QString &settingsFile, const QString &userIniPath)
{
    return StoreSetting(settingsFile, SettingsEntry, userIniPath);
}

LocatedUserIni::LocatedUserIni(std::function<QString()> settingsFile)
    : m_settingsFile(std::move(settingsFile))
{
}

bool LocatedUserIni::check()
{
    const QString settingsFile = m_settingsFile ? m_settingsFile() : QString();
    if (!FileExists(settingsFile))
        return m_source == Source::CommandLine ? FileExists(m_path) : false;
    const QString stored = ReadIniValue(SettingsSection, SettingsEntry, QString(), settingsFile);
    if (m_source == Source::CommandLine && stored == m_storedWhenOpened)
        return FileExists(m_path);
    m_path = stored;
    m_source = Source::SettingsFile;
    return FileExists(m_path);
}

QString LocatedUserIni::openForThisRun(const QString &path)
{
    if (!FileExists(path))
        return path + QStringLiteral(" does not exist.");
    switch (CheckBackup(path)) {
    case BackupCheck::Profile:
        break;
    case BackupCheck::NotAProfile:
        return path + QStringLiteral(" is not a user.ini file.");
    case BackupCheck::Unreadable:
        return path + QStringLiteral(" could not be read.");
    }
    const QString settingsFile = m_settingsFile ? m_settingsFile() : QString();
    m_storedWhenOpened = FileExists(settingsFile)
        ? ReadIniValue(SettingsSection, SettingsEntry, QString(), settingsFile)
        : QString();
    m_path = path;
    m_source = Source::CommandLine;
    return QString();
}

StoredBindings::StoredBindings(IniSnapshot snapshot)
    : m_snapshot(std::move(snapshot))
    , m_section(m_snapshot.section(KeyBindsSection))
{
}

StoredBindings LocatedUserIni::bindings() const
{
    return StoredBindings(snapshot());
}

IniSnapshot LocatedUserIni::snapshot() const
{
    return IniSnapshot::read(m_path);
}

TextEncoding LocatedUserIni::encoding() const
{
    return IniFileEncoding(m_path);
}

bool LocatedUserIni::saveBinding(const QString &key, const QString &line, FailureReason *why) const
{
    return WriteIniValue(KeyBindsSection, key, line, m_path, IniFileText::AsFound, why);
}

QString LocatedUserIni::saveFailedMessage() const
{
    return QStringLiteral("Your key binds could not be saved to ") + m_path;
}

QString GameRunningQuestion(const QString &program, qint64 pid, UserIniChange change)
{
    const bool restore = change == UserIniChange::Restore;
    return QStringLiteral("The program \"") + program + QStringLiteral("\" (process ") + QString::number(pid)
        + QStringLiteral(") has the folder of your user.ini open, as the game does while it runs. The game "
                         "writes user.ini when it quits and would replace ")
        + (restore ? QStringLiteral("the restored file") : QStringLiteral("this change"))
        + (restore ? QStringLiteral(".\r\n\r\nRestore anyway?") : QStringLiteral(".\r\n\r\nSave anyway?"));
}

QString LocatedUserIni::backupFolder() const
{
    const QString settingsFile = m_settingsFile ? m_settingsFile() : QString();
    if (!FileExists(settingsFile))
        return QString();
    return ReadIniValue(SettingsSection, BackupFolderEntry, QString(), settingsFile);
}

bool LocatedUserIni::storeBackupFolder(const QString &folder) const
{
    // Read back cut, the folder would name another one, or none.
    const QString kept = CodePointCount(folder) > MaxIniValueLength ? QString() : folder;
    return StoreSetting(m_settingsFile ? m_settingsFile() : QString(), BackupFolderEntry, kept);
}

} // namespace bindex
