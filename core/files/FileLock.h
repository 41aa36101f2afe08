#pragma once
// Keeping other saves of the same file out while one reads, changes and replaces it.
//
// Every saver of one file takes the same lock, whatever name (a hard link, a symbolic link), home
// or user it came through, and the system drops the lock when its holder dies, so nothing stale can
// remain and nothing is left on the disk:
//   - on Unix an advisory lock (flock) on the file itself, taken on a descriptor opened for reading
//     only; the game never asks for one and is not kept out;
//   - on Windows, where locks on a file's bytes are enforced against every reader (the game could
//     not read its own settings), a named mutex made from the file's identity (the volume's serial
//     number and the file's index), which every user of the machine may take.
// A file that does not exist yet is locked through its folder the same way. Once taken, the lock is
// checked against the path again: a save that renamed a new file into place meanwhile made the path
// name another file, whose lock is taken instead.
//
// A lock is taken once for one operation: a second lock on the same file from the same program
// waits on the first (Unix) or does not keep it out (Windows).

#include <QString>

namespace bindex {

class FileLock
{
public:
    // How long a save waits for another one to finish before it gives up.
    static constexpr int DefaultWaitMs = 5000;

    // Tries to take the lock of the file at `path` (links followed) for up to `waitMs`
    // milliseconds; 0 tries once.
    explicit FileLock(const QString &path, int waitMs = DefaultWaitMs);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // The lock is held, or the file lies on a file system that keeps no locks at all (some network
    // and user-space file systems), where a save goes on without it.
    bool isLocked() const;
    // Another holder kept the lock for the whole wait (rather than the file or its folder being
    // out of reach).
    bool heldElsewhere() const { return m_heldElsewhere; }

private:
    void release();

#ifdef Q_OS_WIN
    void *m_mutex = nullptr;
#else
    int m_fd = -1;
    bool m_unguarded = false;
#endif
    bool m_heldElsewhere = false;
};

} // namespace bindex
