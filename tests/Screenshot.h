#pragma once
// The README's pictures: the window tests draw them into the build tree, and
// scripts/screenshots.sh copies them into docs/screenshots/.

#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

namespace {

// Draws `window` as it stands into <build>/screenshots/<name>.png; false when it cannot be saved.
// Drawn on Windows' own platform, in Windows' look, the picture is <name>-windows.png.
[[maybe_unused]] bool saveScreenshot(QWidget *window, const QString &name)
{
    const QDir directory(QStringLiteral(BINDEX_BINARY_DIR "/screenshots"));
    const QString suffix = QGuiApplication::platformName() == QLatin1String("windows")
        ? QStringLiteral("-windows")
        : QString();
    return directory.mkpath(QStringLiteral("."))
        && window->grab().save(directory.filePath(name + suffix + QStringLiteral(".png")));
}

// A folder of a fixed name for the files a picture shows (paths in a status line, folders in a
// directory list): the names of temporary folders would change every picture at every run.
// Emptied at each call; `name` may hold subfolders ("America's Army/System").
[[maybe_unused]] QString PictureFolder(const QString &name)
{
    QDir root(QDir::tempPath() + QStringLiteral("/bindex-pictures"));
    const QString first = name.section(QLatin1Char('/'), 0, 0);
    QDir(root.filePath(first)).removeRecursively();
    root.mkpath(name);
    return QDir::cleanPath(root.filePath(name));
}

} // namespace
