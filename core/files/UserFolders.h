#pragma once
// The player's own folders for Bindex: the configuration folder (the settings file, when it does
// not live beside the executable) and the data folder (the copies that saves written in place
// keep). Both are the system's per-user places (QStandardPaths) followed by "Bindex", whatever the
// running program is called:
//
//   Linux    $XDG_CONFIG_HOME/Bindex (~/.config/Bindex)   $XDG_DATA_HOME/Bindex (~/.local/share/Bindex)
//   Windows  %LOCALAPPDATA%\Bindex                        %LOCALAPPDATA%\Bindex
//
// BINDEX_CONFIG_DIR and BINDEX_DATA_DIR, when set to an absolute path, name the folders
// themselves, on every system alike: Windows has no environment variable that moves its own
// per-user folders, and a test must never write the real player's. A base that is not absolute
// (a relative XDG_DATA_HOME) is no place at all: the folder is then "".

#include <QString>

namespace bindex {

// In native form; "" when the system names no such place. The folder may not exist yet.
QString UserConfigFolder();
QString UserDataFolder();

} // namespace bindex
