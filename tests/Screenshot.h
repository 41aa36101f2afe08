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

} // namespace
