#include "platform/AppDirectory.h"

#include "core/UserIni.h"

#include <QCoreApplication>
#include <QDir>

namespace bindex {

namespace {
QString overrideDirectory;
}

QString ApplicationDirectory()
{
    if (!overrideDirectory.isEmpty())
        return overrideDirectory;
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

void SetApplicationDirectory(const QString &directory)
{
    overrideDirectory = directory.isEmpty() ? QString() : QDir::toNativeSeparators(directory);
}

QString SettingsFile()
{
    return SettingsFilePath(ApplicationDirectory());
}

bool RunUserIniCheck()
{
    return CheckUserIni(SettingsFile());
}

} // namespace bindex
