#pragma once
// The executable's directory, which holds the settings file. Tests point it at a temporary
// directory so that nothing is ever written beside a real executable.

#include <QString>

namespace bindex {

// The executable's directory in native form, ending in a separator only at a root.
QString ApplicationDirectory();

// Replaces the application directory until called again with an empty string.
void SetApplicationDirectory(const QString &directory);

// The settings file inside the application directory.
QString SettingsFile();

// The user.ini check against the settings file of the application directory.
bool RunUserIniCheck();

} // namespace bindex
