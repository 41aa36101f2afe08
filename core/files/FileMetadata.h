#pragma once
// What makes a file the same file to its owner besides its bytes, carried over to the new file
// that replaces it: on Unix its owner, group, mode bits (set-id bits included) and extended
// attributes (access control lists among them); on Windows the attributes a player or the game
// may have given it. Part of the file machinery (ReplaceFile); nothing else uses it.

#include <QString>

#ifdef Q_OS_WIN
#include <string>
#else
#include <sys/stat.h>
#endif

namespace bindex {

#ifdef Q_OS_WIN
// Sets the hidden, system and not-indexed attributes of `path` again as `old` had them, where the
// replacement lost them.
void KeepAttributes(const std::wstring &path, quint32 old);
#else
// Gives the open new file `fd` the metadata of `target` (`old` its status); false when it cannot
// be made the same as the old one to its owner: then the old file is written in place.
bool CarryMetadata(const QByteArray &target, const struct stat &old, int fd);
#endif

} // namespace bindex
