#pragma once
// Copying a file byte for byte.

#include <QString>

namespace bindex {

// Copies `source` to `target`, replacing a file that is already there. Only an ordinary file of at
// most MaxFileSize bytes is copied; anything else (a pipe, a device, a directory) fails at once,
// without waiting on it. The copy streams, and reaches the target by the rules of ReplaceFile: a
// failed copy (source unreadable, target directory gone or not writable, medium full) leaves an
// older target exactly as it was and no temporary file behind, and a target that is already there
// keeps its owner, mode, attributes and hard links. Returns false on any failure.
bool FileCopy(const QString &source, const QString &target);

} // namespace bindex
