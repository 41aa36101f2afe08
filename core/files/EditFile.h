#pragma once
// Changing a file from what it holds now: its bytes are read, edited and put back with
// ReplaceFile, under the lock that keeps other saves of the same file out (FileLock), and again
// from a fresh reading when another program changed the file meanwhile.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace bindex {

struct FailureReason;

// The new contents of a file from its current ones, or nothing to give up the save.
using FileEdit = std::function<std::optional<QByteArray>(const QByteArray &current)>;

// Reads `target` (empty when it does not exist), applies `edit` and replaces the file by the
// result, holding the file's lock (FileLock) throughout. A file that another program changes
// meanwhile is read again and edited afresh, a few times at most. False, with the file as it was,
// when the lock cannot be had, the file is not an ordinary file or is larger than MaxFileSize,
// cannot be read or written, never holds still, or `edit` gives nothing; `why`, when given, then
// says why. `edit` may say why itself, through the same `why`.
bool EditFile(const QString &target, const FileEdit &edit, FailureReason *why = nullptr);

} // namespace bindex
