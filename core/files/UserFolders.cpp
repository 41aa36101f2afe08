#include "core/files/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace bindex {

namespace {

QString Folder(const char *variable, QStandardPaths::StandardLocation base)
{
    const QString chosen = qEnvironmentVariable(variable);
    if (!chosen.isEmpty())
        return QDir::isAbsolutePath(chosen) ? QDir::toNativeSeparators(QDir::cleanPath(chosen)) : QString();
    const QString system = QStandardPaths::writableLocation(base);
    if (system.isEmpty() || !QDir::isAbsolutePath(system))
        return QString();
    return QDir::toNativeSeparators(system + QStringLiteral("/Bindex"));
}

} // namespace

QString UserConfigFolder()
{
    return Folder("BINDEX_CONFIG_DIR", QStandardPaths::GenericConfigLocation);
}

QString UserDataFolder()
{
    return Folder("BINDEX_DATA_DIR", QStandardPaths::GenericDataLocation);
}

} // namespace bindex
