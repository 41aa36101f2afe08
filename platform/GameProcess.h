#pragma once
// Whether the game may be running beside a user.ini: the game reads user.ini when it starts and
// writes its own settings back when it quits, so whatever is written into the file meanwhile is
// lost. What gives the game away is another program that holds user.ini's folder:
//
//   - on Linux, a process of the same user that has a file directly in the folder open or mapped:
//     the game's log, which it keeps open beside user.ini, or its program and libraries where they
//     lie there. Files in subfolders do not count: the game keeps nothing open below its System
//     folder, and an editor or file manager busy with a backup folder kept below it is no game.
//     Nor does a working directory alone: a shell opened in the folder is no game either.
//     Processes whose descriptors and mappings cannot be read are passed over.
//   - on Windows, a process whose program lies in the folder or in its parent: the game's program
//     sits in its System folder beside user.ini. Windows tells which files another process has
//     open to no ordinary program.
//
// Bindex's own process never counts. Paths are compared as the system resolves them, so a folder
// reached through a symbolic link is the folder it leads to. Tests put their own answer in place
// with a GameProcessOverride; without one the system is looked at.

#include <QString>
#include <QStringList>

#include <optional>

namespace bindex {

struct GameProcess
{
    QString name; // the process's own name: its command name on Linux, its program's file name on Windows
    qint64 pid = 0;

    friend bool operator==(const GameProcess &, const GameProcess &) = default;
};

// The first process found that holds `folder` as described above; nothing when none does, when
// the folder does not exist, or where the system gives no way to tell.
std::optional<GameProcess> FindGameProcess(const QString &folder);

// While one exists, FindGameProcess answers every folder with `found` instead of looking, and
// notes the folders it was asked about.
class GameProcessOverride
{
public:
    explicit GameProcessOverride(std::optional<GameProcess> found);
    ~GameProcessOverride();
    GameProcessOverride(const GameProcessOverride &) = delete;
    GameProcessOverride &operator=(const GameProcessOverride &) = delete;

    std::optional<GameProcess> found;
    QStringList folders;

private:
    GameProcessOverride *m_previous;
};

} // namespace bindex
