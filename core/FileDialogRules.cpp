#include "core/FileDialogRules.h"

#include "core/UserIni.h"

namespace bindex {

bool FileNameKeyAccepted(int code)
{
    // 91 "[" and 92 "\" are left out on purpose; the upper range starts at "]", not at "a".
    return code == 8 || code == 9 || code == 32 || (code >= 48 && code <= 57) || (code >= 65 && code <= 90)
        || (code >= 93 && code <= 122);
}

int FilterFileNameKey(int code)
{
    return FileNameKeyAccepted(code) ? code : 0;
}

QString LocatedUserIniPath(const QString &directory)
{
    return JoinPath(directory, UserIniFileName);
}

QString MissingFileMessage(const QString &directory, const QString &name)
{
    return JoinPath(directory, name) + QStringLiteral(" does not exist.");
}

QString SettingsNotWrittenMessage(const QString &settingsFile)
{
    return QStringLiteral("The settings file ") + settingsFile + QStringLiteral(" could not be written.");
}

QString BackupTargetPath(const QString &directory, const QString &name)
{
    return JoinPath(directory, name + BackupExtension);
}

QString BackupDoneMessage(const QString &target)
{
    return QStringLiteral("Your user.ini file has been backed up to ") + target;
}

QString BackupFailedMessage(const QString &target)
{
    return QStringLiteral("Your user.ini file could not be backed up to ") + target + QStringLiteral(".");
}

QString RefusedBackupNameCharacter(const QString &name)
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

QString RefusedCharacterMessage(const QString &character)
{
    const QChar quote = character == QLatin1String("\"") ? QLatin1Char('\'') : QLatin1Char('"');
    return QStringLiteral("The name of your backup file cannot contain the character ") + quote + character
        + quote + QLatin1Char('.');
}

QString RefusedBackupNameMessage(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return BackupNameFolderMessage;
    const QString refused = RefusedBackupNameCharacter(name);
    return refused.isEmpty() ? QString() : RefusedCharacterMessage(refused);
}

} // namespace bindex
