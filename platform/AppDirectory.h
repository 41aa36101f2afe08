#pragma once
// The executable's directory and the player's own configuration directory, one of which holds the
// settings file. Tests point the first at a temporary directory so that nothing is ever written
// beside a real executable, and the second through BINDEX_CONFIG_DIR (core/UserFolders.h).

#include <QString>

namespace bindex {

// The executable's directory in native form, ending in a separator only at a root.
QString ApplicationDirectory();

// Replaces the application directory until called again with an empty string.
void SetApplicationDirectory(const QString &directory);

// Bindex's directory among the player's configuration directories ($XDG_CONFIG_HOME/Bindex or
// ~/.config/Bindex, %LOCALAPPDATA%\Bindex on Windows: UserConfigFolder), in native form. It may
// not exist yet; "" where the system has no such place.
QString PerUserDirectory();

// The settings file, as ChooseSettingsFile decides with this build's choice.
QString SettingsFile();

} // namespace bindex
