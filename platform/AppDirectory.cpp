#include "platform/AppDirectory.h"

#include "core/UserIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace bindex {

namespace {

QString overrideDirectory;

#ifndef BINDEX_SETTINGS_BESIDE_EXECUTABLE
#define BINDEX_SETTINGS_BESIDE_EXECUTABLE 1
#endif
constexpr bool SettingsBesideExecutable = BINDEX_SETTINGS_BESIDE_EXECUTABLE;

// The program's name, not QCoreApplication::applicationName(): a test program has a name of its
// own, and the settings must be found in the same place whoever asks.
const QString ConfigDirectoryName = QStringLiteral("Bindex");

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
    // With no organisation name this is the same directory as AppConfigLocation.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir::toNativeSeparators(base + QLatin1Char('/') + ConfigDirectoryName);
}

QString SettingsFile()
{
    return ChooseSettingsFile(SettingsBesideExecutable, ApplicationDirectory(), PerUserDirectory());
}

bool RunUserIniCheck()
{
    return CheckUserIni(SettingsFile());
}

} // namespace bindex
