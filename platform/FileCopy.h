#pragma once
// Copying a file byte for byte.

#include <QString>

namespace bindex {

// Copies `source` to `target`, replacing a file that is already there. The bytes go to a temporary
// file beside the target, which is renamed over it only once it is complete, so a failed copy
// (source unreadable, target directory gone or not writable, medium full) leaves an older target
// exactly as it was and no temporary file behind. Returns false on any failure.
bool FileCopy(const QString &source, const QString &target);

} // namespace bindex
