#include "platform/AppDirectory.h"

#include "core/UserIni.h"
#include "core/files/UserFolders.h"

#include <QCoreApplication>
#include <QDir>

namespace bindex {

namespace {

QString overrideDirectory;

#ifndef BINDEX_SETTINGS_BESIDE_EXECUTABLE
#define BINDEX_SETTINGS_BESIDE_EXECUTABLE 1
#endif
constexpr bool SettingsBesideExecutable = BINDEX_SETTINGS_BESIDE_EXECUTABLE;

} // namespace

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

QString PerUserDirectory()
{
    return UserConfigFolder();
}

QString SettingsFile()
{
    return ChooseSettingsFile(SettingsBesideExecutable, ApplicationDirectory(), PerUserDirectory());
}

} // namespace bindex
