#pragma once
// A user.ini that the program has located, as a window test needs it: user.ini in a folder of the
// test's own, the settings file naming it in an application directory of the test's own, and a
// LocatedUserIni checked against that settings file, as the main window's activation leaves it.
// Made without bytes, it is a first start: no user.ini, no settings file, nothing located.

#include "TestFiles.h"

#include "core/UserIni.h"
#include "platform/AppDirectory.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace {

struct LocatedProfile
{
    QTemporaryDir home; // the application directory
    QString userIni; // in native form
    bindex::LocatedUserIni located { bindex::SettingsFile };

    // user.ini with `bytes`, in `directory` or else in `home`.
    explicit LocatedProfile(const QByteArray &bytes = QByteArray(), const QString &directory = QString())
        : userIni(native((directory.isEmpty() ? home.path() : directory) + QStringLiteral("/user.ini")))
    {
        bindex::SetApplicationDirectory(home.path());
        if (!bytes.isNull())
            locate(bytes);
    }
    ~LocatedProfile() { bindex::SetApplicationDirectory(QString()); }
    LocatedProfile(const LocatedProfile &) = delete;
    LocatedProfile &operator=(const LocatedProfile &) = delete;

    QString settingsFile() const { return home.filePath(QStringLiteral("Bindex.ini")); }

    // Writes user.ini and the settings file that names it, and checks.
    void locate(const QByteArray &bytes)
    {
        writeAll(userIni, bytes);
        storePath(userIni);
        located.check();
    }

    // Makes the settings file name `path`; the next check finds it there.
    void storePath(const QString &path) const
    {
        writeSettings("[Bindex.Path]\r\nPath=" + path.toLocal8Bit() + "\r\n");
    }

    void writeSettings(const QByteArray &bytes) const { writeAll(settingsFile(), bytes); }

    QByteArray bytes() const { return readAll(userIni); }
};

} // namespace
