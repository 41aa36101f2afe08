#pragma once
// Reading and writing the fixture files of the tests, without going through the code under test.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace {

// The file's bytes; a file that cannot be read gives a marker no fixture holds, so that a
// comparison with the expected bytes fails rather than matching an empty file.
[[maybe_unused]] QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

[[maybe_unused]] bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

[[maybe_unused]] QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace
