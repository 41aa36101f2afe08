#include "core/UserIni.h"

#include "core/mINIFile.h"

#include <QDir>
#include <QFileInfo>

namespace bindex {

QString UserIniPath;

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
        // A new file needs a directory that may be written and searched; an existing one is
        // replaced through a temporary file beside it, which needs the same.
        const QFileInfo directory(applicationDirectory);
        if (directory.isDir() && directory.isWritable() && directory.isExecutable())
            return SettingsFilePath(applicationDirectory);
    }
    // No per-user place at all: no settings file either, rather than one at the root.
    return perUserDirectory.isEmpty() ? QString() : SettingsFilePath(perUserDirectory);
}

bool StoreUserIniPath(const QString &settingsFile, const QString &userIniPath)
{
    const QString directory = QFileInfo(settingsFile).absolutePath();
    if (!QDir().mkpath(directory))
        return false;
    // Our own file is UTF-8, so that a path of any characters comes back as it was stored.
    return WriteIniValue(SettingsSection, SettingsEntry, userIniPath, settingsFile, IniFileText::Utf8);
}

bool CheckUserIni(const QString &settingsFile)
{
    if (!FileExists(settingsFile))
        return false;
    UserIniPath = ReadIniValue(SettingsSection, SettingsEntry, QString(), settingsFile);
    return FileExists(UserIniPath);
}

} // namespace bindex
