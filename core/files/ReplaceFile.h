#pragma once
// Replacing a file's contents so that a failure at any point (a full disk, a file-size limit, the
// program killed) leaves the old contents or the new ones, and the file stays the same file to
// its owner: owner, group, mode bits (set-id bits included) and extended attributes are kept.
//
// Normally the new bytes go to a temporary file of our own beside the target, which is flushed,
// synced, given the target's metadata and renamed over it. Where a rename cannot serve, the target
// is written in place: a file with other hard links (a rename would split them), a directory that
// refuses a new file while the file itself may be written, or metadata that the process may not
// give a new file. Before writing in place the old bytes are kept in a copy in the per-user data
// directory; the copy goes once the new bytes are safely written, and is put back on a failure. A
// copy left by an interrupted save is found at the next start (KeptCopy.h).
//
// Temporary files are named ".<name>.bindex-<8 letters or digits>.tmp"; a save removes those of
// that pattern in its directory that are older than a minute (left by a killed save), and nothing
// else. Where the system offers unnamed temporary files, a killed save leaves nothing at all.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace bindex {

struct FailureReason;

// Takes one piece of the new contents; false stops the writing.
using ByteSink = std::function<bool(const char *data, qint64 size)>;

// Hands the whole new contents, from their start, to the sink; false when they could not all be
// had. It may be called more than once (a save that falls back to writing in place starts over).
using ByteSource = std::function<bool(const ByteSink &sink)>;

enum class ReplaceResult {
    Done,
    Failed,
    // `unchanged` said no: the target was left as it was, for the caller to look at it afresh.
    Changed,
};

struct ReplaceOptions
{
    // Symbolic links at the target stay and the file they point to is written, as for user.ini. A
    // copy (a backup, a safety copy) is a file of its own in the chosen folder instead: a link at
    // its name is refused, whoever planted it.
    bool followLinks = true;
    // The permission bits (Unix) a file made new gets, such as the copied file's own, so that a
    // private profile stays private; -1 for the usual ones.
    int newFileMode = -1;
};

// Replaces the contents of `target` (a missing file is created) by what `source` gives, at most
// MaxFileSize bytes. `unchanged`, when given, is asked right before the target itself is touched
// (the rename, or the first write in place). A file that the program may not write (its mode, on
// Windows its read-only attribute) is not written. On a failure `why`, when given, says why.
ReplaceResult ReplaceFile(const QString &target, const ByteSource &source,
    const std::function<bool()> &unchanged = {}, const ReplaceOptions &options = {},
    FailureReason *why = nullptr);

} // namespace bindex
