#pragma once
// A user.ini that the program has located, as a window test needs it before it opens the window
// under test: user.ini in a folder of the test's own, the settings file naming it in an application
// directory of the test's own, and the program's one LocatedUserIni checked against that settings
// file, as the main window's activation leaves it.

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

    // user.ini with `bytes`, in `directory` or else in `home`; a null `bytes` makes no user.ini.
    explicit LocatedProfile(const QByteArray &bytes = QByteArray(""), const QString &directory = QString())
        : userIni(native((directory.isEmpty() ? home.path() : directory) + QStringLiteral("/user.ini")))
    {
        if (!bytes.isNull())
            writeAll(userIni, bytes);
        bindex::SetApplicationDirectory(home.path());
        storePath(userIni);
        located.check();
    }
    ~LocatedProfile() { bindex::SetApplicationDirectory(QString()); }
    LocatedProfile(const LocatedProfile &) = delete;
    LocatedProfile &operator=(const LocatedProfile &) = delete;

    QString settingsFile() const { return home.filePath(QStringLiteral("Bindex.ini")); }

    // Makes the settings file name `path`; the next check finds it there.
    void storePath(const QString &path) const
    {
        writeAll(settingsFile(), "[Bindex.Path]\r\nPath=" + path.toLocal8Bit() + "\r\n");
    }

    QByteArray bytes() const { return readAll(userIni); }
};

} // namespace
