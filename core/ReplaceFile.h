#pragma once
// Replacing a file only by a complete new copy: the new bytes go to a temporary file beside it,
// which is renamed over the old one once everything has been written. A failure at any point,
// a full disk included, leaves the old file exactly as it was.

#include <QSaveFile>

namespace bindex {

// Opens `file` for such a replacement. Without a temporary file beside the target (a directory
// that does not allow one) it fails instead of writing into the target itself.
bool OpenReplacing(QSaveFile &file);

// Puts the new file in place, or cancels and gives false when any of it could not be written.
bool CommitReplacing(QSaveFile &file);

} // namespace bindex
