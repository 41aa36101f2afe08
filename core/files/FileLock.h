#pragma once
// Keeping other saves of the same file out while one reads, changes and replaces it.
//
// The lock is a lock file in the per-user data directory, named from the file's canonical path:
// never beside the file, whose directory may not be writable, and never on the file itself, which
// a save replaces and which the game must be free to open. It holds among programs that use it
// (every Bindex of the same user); other programs are not kept out.

#include <QString>

#include <memory>

class QLockFile;

namespace bindex {

class FileLock
{
public:
    // How long a save waits for another one to finish before it gives up.
    static constexpr int DefaultWaitMs = 5000;

    // Tries to take the lock for `path` for up to `waitMs` milliseconds. A lock left by a process
    // that no longer runs is taken over.
    explicit FileLock(const QString &path, int waitMs = DefaultWaitMs);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const;

private:
    std::unique_ptr<QLockFile> m_lock;
};

// The form of `path` that every spelling of the same file shares: links and "." or ".." resolved
// as far as the file or its directory exists.
QString CanonicalFilePath(const QString &path);

} // namespace bindex
