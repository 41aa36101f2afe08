#pragma once
// The one question before user.ini is written while the game may be running: the game writes
// user.ini back when it quits, and that would throw away what is written now. The editor's save
// and the restore ask it; No writes nothing.

#include "core/UserIni.h"

#include <QString>

namespace bindex {

// Looks for a program that holds the folder of `userIniPath` as the running game does
// (platform/GameProcess.h) and, when one does, asks whether to write all the same, No the default.
// True when nothing holds the folder or the player answers Yes.
bool ConfirmUserIniWrite(const QString &userIniPath, UserIniChange change);

} // namespace bindex
