#pragma once
// Copying a file byte for byte.

#include <QString>

namespace bindex {

struct FailureReason;

// Copies `source` to `target`, replacing a file that is already there. Only an ordinary file of at
// most MaxFileSize bytes is copied; anything else (a pipe, a device, a directory) fails at once,
// without waiting on it. The copy streams, and reaches the target by the rules of ReplaceFile: a
// failed copy (source unreadable, target directory gone or not writable, medium full) leaves an
// older target exactly as it was and no temporary file behind, and a target that is already there
// keeps its owner, mode, attributes and hard links; a new one gets the source's permission bits. A
// symbolic link at the target's name is refused: the copy is a file of its own. The source is read
// under its lock (FileLock), so that a save of it does not run into the copy. Returns false on any
// failure, and `why`, when given, says why.
bool FileCopy(const QString &source, const QString &target, FailureReason *why = nullptr);

} // namespace bindex
