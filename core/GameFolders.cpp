#include "core/GameFolders.h"

#include <QDir>
#include <QFileInfo>

namespace bindex {

namespace {

enum class Base { Home, WinePrefix, ProgramFiles, ProgramFilesX86 };

struct GameFolderRow
{
    Base base;
    const char *path;
};

// The game's Linux port first; then the Windows game under Wine, in the prefix the player chose
// before the default one; then the Windows program folders.
// clang-format off
constexpr GameFolderRow GameFolderRows[] = {
    {Base::Home,            ".armyops/System"},
    {Base::WinePrefix,      "drive_c/Program Files/America's Army/System"},
    {Base::WinePrefix,      "drive_c/Program Files (x86)/America's Army/System"},
    {Base::Home,            ".wine/drive_c/Program Files/America's Army/System"},
    {Base::Home,            ".wine/drive_c/Program Files (x86)/America's Army/System"},
    {Base::ProgramFiles,    "America's Army/System"},
    {Base::ProgramFilesX86, "America's Army/System"},
};
// clang-format on

const QString &BaseOf(const GameFolderBases &bases, Base base)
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
        const QString &base = BaseOf(bases, row.base);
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

} // namespace bindex
