#include "core/GameFolders.h"

#include <QDir>
#include <QFileInfo>

namespace bindex {

namespace {

enum class Base {
    Home,
    WinePrefix,
    ProgramFiles,
    ProgramFilesX86,
    ProgramFilesInVirtualStore,
    ProgramFilesX86InVirtualStore,
};

struct GameFolderRow
{
    Base base;
    const char *path;
};

// The game's Linux port first; then the Windows game under Wine, in the prefix the player chose
// before the default one; then the Windows program folders, the player's own copies of their files
// first: the game reads its user.ini from there once Windows has kept one for the player.
// clang-format off
constexpr GameFolderRow GameFolderRows[] = {
    {Base::Home,                          ".armyops/System"},
    {Base::WinePrefix,                    "drive_c/Program Files/America's Army/System"},
    {Base::WinePrefix,                    "drive_c/Program Files (x86)/America's Army/System"},
    {Base::Home,                          ".wine/drive_c/Program Files/America's Army/System"},
    {Base::Home,                          ".wine/drive_c/Program Files (x86)/America's Army/System"},
    {Base::ProgramFilesInVirtualStore,    "America's Army/System"},
    {Base::ProgramFilesX86InVirtualStore, "America's Army/System"},
    {Base::ProgramFiles,                  "America's Army/System"},
    {Base::ProgramFilesX86,               "America's Army/System"},
};
// clang-format on

// The VirtualStore's copy of `folder`: the folder's path without its drive, below the store. A
// folder that is not on a drive letter (a share) has none.
QString InVirtualStore(const QString &virtualStore, const QString &folder)
{
    const QString path = QDir::fromNativeSeparators(folder);
    const bool onDrive = path.size() >= 3 && path[0].isLetter() && path[1] == QLatin1Char(':')
        && path[2] == QLatin1Char('/');
    if (virtualStore.isEmpty() || !onDrive)
        return QString();
    return QDir::fromNativeSeparators(virtualStore) + path.mid(2);
}

QString BaseOf(const GameFolderBases &bases, Base base)
{
    switch (base) {
    case Base::Home:
        return bases.home;
    case Base::WinePrefix:
        return bases.winePrefix;
    case Base::ProgramFiles:
        return bases.programFiles;
    case Base::ProgramFilesX86:
        return bases.programFilesX86;
    case Base::ProgramFilesInVirtualStore:
        return InVirtualStore(bases.virtualStore, bases.programFiles);
    case Base::ProgramFilesX86InVirtualStore:
        return InVirtualStore(bases.virtualStore, bases.programFilesX86);
    }
    Q_UNREACHABLE();
}

} // namespace

GameFolderBases GameFolderBasesOfThisSystem()
{
    GameFolderBases bases;
#ifdef Q_OS_WIN
    bases.programFiles = qEnvironmentVariable("ProgramFiles");
    bases.programFilesX86 = qEnvironmentVariable("ProgramFiles(x86)");
    const QString localAppData = qEnvironmentVariable("LOCALAPPDATA");
    if (!localAppData.isEmpty())
        bases.virtualStore = localAppData + QStringLiteral("\\VirtualStore");
#else
    bases.home = QDir::homePath();
    bases.winePrefix = qEnvironmentVariable("WINEPREFIX");
#endif
    return bases;
}

QStringList GameFolderCandidates(const GameFolderBases &bases)
{
    QStringList candidates;
    for (const GameFolderRow &row : GameFolderRows) {
        const QString base = BaseOf(bases, row.base);
        if (base.isEmpty())
            continue;
        candidates.append(QDir::toNativeSeparators(QDir::cleanPath(
            QDir::fromNativeSeparators(base) + QLatin1Char('/') + QString::fromUtf8(row.path))));
    }
    return candidates;
}

QString FindGameFolder(const GameFolderBases &bases)
{
    for (const QString &candidate : GameFolderCandidates(bases)) {
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return QString();
}

QString GameFolderNotFoundMessage(const QStringList &candidates)
{
    QString text = QStringLiteral("America's Army was not found in any of its usual folders:");
    for (const QString &candidate : candidates)
        text += QLatin1Char('\n') + candidate;
    return text
        + QStringLiteral("\n\nPlease select the folder that holds your user.ini file with the Drive and "
                         "Directory lists.");
}

} // namespace bindex
