#pragma once
// Where the game's user.ini lives: the settings file (beside the executable or in the player's own
// configuration directory), the one shared path `UserIniPath`, and the check with which a window
// decides whether user.ini has been located.

#include <QString>

namespace bindex {

inline const QString SettingsFileName = QStringLiteral("Bindex.ini");
inline const QString SettingsSection = QStringLiteral("Bindex.Path");
inline const QString SettingsEntry = QStringLiteral("Path");
inline const QString KeyBindsSection = QStringLiteral("Engine.Input");
inline const QString UserIniFileName = QStringLiteral("user.ini");

// Full path of user.ini as the settings file names it, shared by every window. Empty at start and
// written only by CheckUserIni: each check that finds the settings file sets it to the stored
// path, which is empty when the file holds no Path entry, and may name a file that no longer
// exists (the check then fails). A check that finds no settings file leaves it as it was.
extern QString UserIniPath;

// The directory followed by the platform's separator and the name, without looking at the end of
// the directory: a directory at a root gives a doubled separator, which is kept as it is.
QString JoinPath(const QString &directory, const QString &name);

// True when an ordinary file (not a directory, not hidden) exists at exactly this path. An empty
// path names no file.
bool FileExists(const QString &path);

// The settings file inside the given directory.
QString SettingsFilePath(const QString &directory);

// The one decision where the settings file lives. With `besideExecutable` (a build run from its
// tree, a portable copy) it is beside the executable as long as that directory can be written;
// otherwise, and always without `besideExecutable` (an installed package), it is in
// `perUserDirectory`, which need not exist yet ("" when that is "" too). Whether a directory can be written
// is the system's own access check: the mode on Unix, so that for root every directory on a
// writable file system can; the access list on Windows, so that a program folder under Program
// Files, which a player's programs may not change without being raised to administrator, cannot.
QString ChooseSettingsFile(
    bool besideExecutable, const QString &applicationDirectory, const QString &perUserDirectory);

// Stores the path of user.ini in the settings file, creating the file's directory first: the
// per-user directory does not exist before the first locate. The file is written as UTF-8. False
// when nothing could be stored.
bool StoreUserIniPath(const QString &settingsFile, const QString &userIniPath);

// The user.ini check: the settings file must exist; UserIniPath is then set to its Path entry;
// the file that names must exist. Every failure counts as "not located" and is not reported.
bool CheckUserIni(const QString &settingsFile);

} // namespace bindex
