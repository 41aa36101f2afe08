#pragma once
// Where the game's user.ini lives: the settings file (beside the executable or in the player's own
// configuration directory), the located user.ini that the windows share, and the check with which
// a window decides whether user.ini has been located.

#include "core/files/TextEncoding.h"
#include "core/files/mINIFile.h"

#include <QString>

#include <functional>

namespace bindex {

inline const QString SettingsFileName = QStringLiteral("Bindex.ini");
inline const QString SettingsSection = QStringLiteral("Bindex.Path");
inline const QString SettingsEntry = QStringLiteral("Path");
// The folder the last backup that succeeded went to, where the restore dialog opens.
inline const QString BackupFolderEntry = QStringLiteral("BackupFolder");
inline const QString KeyBindsSection = QStringLiteral("Engine.Input");
inline const QString UserIniFileName = QStringLiteral("user.ini");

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

// One reading of the key bindings of user.ini (section "Engine.Input").
class StoredBindings
{
public:
    explicit StoredBindings(IniSnapshot snapshot);

    // The binding line of `key`, cut as ReadIniValue cuts it; "" when none is stored.
    QString line(QAnyStringView key) const { return m_section.value(key); }
    // The whole stored value, without the cut.
    QString wholeLine(QAnyStringView key) const { return m_section.wholeValue(key); }

private:
    IniSnapshot m_snapshot;
    IniSnapshot::Section m_section;
};

// The game's user.ini as the program has found it. One object lives as long as the main window,
// which makes it and hands it to every window that reads or writes user.ini (the editor, the
// binding list, backup and restore); none of them keeps the path or the file's contents. Every
// reading and saving goes to the file afresh.
class LocatedUserIni
{
public:
    // Where the path came from: nowhere yet, the settings file's Path entry, or the command line
    // (openForThisRun).
    enum class Source { Nowhere, SettingsFile, CommandLine };

    // `settingsFile` names the settings file at the moment of each check: where it lives may change
    // while the program runs (the folder beside the executable may stop taking new files).
    explicit LocatedUserIni(std::function<QString()> settingsFile);

    // The user.ini check: the settings file must exist; the path is then set to its Path entry,
    // which is empty when the file holds none and may name a file that no longer exists (the check
    // then fails). A check that finds no settings file leaves the path as it was. Every failure
    // counts as "not located" and is not reported. While a file opened for this run is in use, the
    // check only tests that it still exists.
    bool check();

    // Uses `path` (a file named on the command line) for the rest of this run in place of the
    // settings file's, without storing it, when it is a profile the program can edit: an ordinary
    // file, readable, with a key bindings section. Then "" comes back, and the next check locates
    // it. Otherwise the message that says why ("<path> does not exist.", "<path> could not be
    // read.", "<path> is not a user.ini file.") comes back, and the settings file stays in use. A
    // locate during the run, which stores another path in the settings file, takes over from it.
    QString openForThisRun(const QString &path);

    // The full path as the last check that found the settings file left it; empty before.
    const QString &path() const { return m_path; }
    Source source() const { return m_source; }

    // One reading of the file as it stands now; nothing is found in a file that is not there.
    IniSnapshot snapshot() const;
    // One reading of its key bindings.
    StoredBindings bindings() const;
    // The encoding of the file's text as it stands now.
    TextEncoding encoding() const;
    // Writes `line` as the binding of `key` ("Engine.Input"); false, with the file as it was, when
    // it could not be saved, and `why`, when given, says why.
    bool saveBinding(const QString &key, const QString &line, FailureReason *why = nullptr) const;
    // "Your key binds could not be saved to <path>"
    QString saveFailedMessage() const;

    // The folder of the last backup that succeeded, as the settings file holds it; "" when it holds
    // none (or there is no settings file).
    QString backupFolder() const;
    // Stores `folder` as the folder of the last backup in the settings file, creating it as the
    // locate does. A folder too long to be read back whole is not kept; the entry is emptied
    // instead, so that no older folder stands for it. False when nothing could be stored.
    bool storeBackupFolder(const QString &folder) const;

private:
    std::function<QString()> m_settingsFile;
    QString m_path;
    Source m_source = Source::Nowhere;
    // The settings file's Path when a file was opened for this run; another one is a locate's.
    QString m_storedWhenOpened;
};

// What is about to be written into user.ini: a binding the editor saves, or a backup restored.
enum class UserIniChange { Binding, Restore };

// The question before writing user.ini while a program that may be the game holds its folder:
// "The program "<program>" (process <pid>) has the folder of your user.ini open, as the game does
// while it runs. The game writes user.ini when it quits and would replace this change." (for a
// restore: "... would replace the restored file."), an empty line, and "Save anyway?" ("Restore
// anyway?").
QString GameRunningQuestion(const QString &program, qint64 pid, UserIniChange change);

} // namespace bindex
