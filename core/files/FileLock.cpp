#include "core/files/FileLock.h"

#ifdef Q_OS_WIN
#include "core/files/FileHandle.h"
#endif

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h: it needs its types.
#include <sddl.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bindex {

namespace {

#ifdef Q_OS_WIN

// Which file, or which folder while the file is not there, a lock is for.
struct LockTarget
{
    FileIdentity identity;
    bool folder = false;
};

std::optional<FileIdentity> IdentityOf(const QString &path, bool *missing)
{
    const std::optional<FileStatus> status = FileStatusOf(path, missing);
    if (!status)
        return std::nullopt;
    return status->identity;
}

std::optional<LockTarget> TargetOf(const QString &path)
{
    bool missing = false;
    if (const std::optional<FileIdentity> file = IdentityOf(path, &missing))
        return LockTarget { *file, false };
    if (!missing)
        return std::nullopt;
    if (const std::optional<FileIdentity> folder = IdentityOf(QFileInfo(path).absolutePath(), &missing))
        return LockTarget { *folder, true };
    return std::nullopt;
}

// A mutex every user of the machine may open and take (Global\); where that namespace is closed to
// the program (a sandbox), one in the namespace of the user's logon (Local\).
HANDLE MutexFor(const FileIdentity &identity)
{
    const QString name
        = QStringLiteral("Bindex-save-%1-%2").arg(identity.device, 0, 16).arg(identity.index, 0, 16);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:(A;;GA;;;WD)", SDDL_REVISION_1, &descriptor, nullptr);
    SECURITY_ATTRIBUTES attributes { sizeof attributes, descriptor, FALSE };
    HANDLE mutex = nullptr;
    for (const QString &space : { QStringLiteral("Global\\"), QStringLiteral("Local\\") }) {
        const std::wstring full = QString(space + name).toStdWString();
        mutex = ::CreateMutexW(descriptor ? &attributes : nullptr, FALSE, full.c_str());
        if (!mutex && ::GetLastError() == ERROR_ACCESS_DENIED)
            mutex = ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, full.c_str());
        if (mutex)
            break;
    }
    if (descriptor)
        ::LocalFree(descriptor);
    return mutex;
}

#else

// Between two tries a holder is given a short, slightly varied moment: a save takes some
// milliseconds, and two busy savers take turns.
void Nap()
{
    QThread::msleep(1 + QRandomGenerator::global()->bounded(8));
}

// A descriptor of the file to lock, or of its folder while there is no file; -1 when neither can be
// opened. Never waits: a pipe opens at once.
int OpenForLock(const QString &path, bool *folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    *folder = false;
    if (fd >= 0 || errno != ENOENT)
        return fd;
    *folder = true;
    return ::open(
        QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

enum LockTry { Taken, Busy, NoLocksHere, Failed };

// Tries once to lock `fd`, which may be replaced. An NFS client emulates the lock with a lock on
// the file's bytes at the server, which takes a descriptor open for writing (opened without
// truncating; a file the program may not write cannot be saved anyway).
LockTry TakeLock(int &fd, const QString &path, bool folder)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Taken;
    if (errno == EWOULDBLOCK || errno == EINTR)
        return Busy;
    if (errno == EBADF && !folder) {
        const int writable
            = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (writable < 0)
            return Failed;
        ::close(fd);
        fd = writable;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Taken;
        if (errno == EWOULDBLOCK || errno == EINTR)
            return Busy;
    }
    return errno == EBADF || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL ? NoLocksHere : Failed;
}

// Whether the locked descriptor is still for what `path` names: the same file, or, for a folder, no
// file at the path yet.
bool StillNames(int fd, const QString &path, bool folder)
{
    struct stat now;
    const bool found = ::stat(QFile::encodeName(path).constData(), &now) == 0;
    if (folder)
        return !found && errno == ENOENT;
    struct stat locked;
    return found && ::fstat(fd, &locked) == 0 && locked.st_dev == now.st_dev && locked.st_ino == now.st_ino;
}

#endif

} // namespace

#ifdef Q_OS_WIN

FileLock::FileLock(const QString &path, int waitMs)
{
    if (path.isEmpty())
        return;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const std::optional<LockTarget> target = TargetOf(path);
        if (!target)
            return;
        HANDLE mutex = MutexFor(target->identity);
        if (!mutex)
            return;
        const DWORD waited
            = ::WaitForSingleObject(mutex, DWORD(std::max<qint64>(deadline.remainingTime(), 0)));
        // An owner that died gives the mutex up: it is ours, and nothing of it remains.
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            ::CloseHandle(mutex);
            m_heldElsewhere = waited == WAIT_TIMEOUT;
            return;
        }
        const std::optional<LockTarget> now = TargetOf(path);
        if (now && now->identity == target->identity && now->folder == target->folder) {
            m_mutex = mutex;
            return;
        }
        ::ReleaseMutex(mutex);
        ::CloseHandle(mutex);
        if (deadline.hasExpired()) {
            m_heldElsewhere = true;
            return;
        }
    }
}

bool FileLock::isLocked() const
{
    return m_mutex != nullptr;
}

void FileLock::release()
{
    if (!m_mutex)
        return;
    ::ReleaseMutex(m_mutex);
    ::CloseHandle(m_mutex);
    m_mutex = nullptr;
}

#else

FileLock::FileLock(const QString &path, int waitMs)
{
    if (path.isEmpty())
        return;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        bool folder = false;
        int fd = OpenForLock(path, &folder);
        if (fd < 0)
            return;
        const LockTry taken = TakeLock(fd, path, folder);
        if (taken == Taken) {
            if (StillNames(fd, path, folder)) {
                m_fd = fd;
                return;
            }
            // The path names another file now (a save renamed its new file into place, or one was
            // made): that one's lock is what keeps the savers apart.
            ::close(fd);
        } else if (taken == NoLocksHere) {
            // The file system keeps no locks: the save goes on with the check before its rename
            // alone, as it would refuse every save otherwise.
            ::close(fd);
            m_unguarded = true;
            return;
        } else {
            ::close(fd);
            if (taken != Busy)
                return;
        }
        if (deadline.hasExpired()) {
            m_heldElsewhere = true;
            return;
        }
        Nap();
    }
}

bool FileLock::isLocked() const
{
    return m_fd >= 0 || m_unguarded;
}

void FileLock::release()
{
    if (m_fd < 0)
        return;
    // Closing the descriptor gives the lock back; so does the holder's death.
    ::close(m_fd);
    m_fd = -1;
}

#endif

FileLock::~FileLock()
{
    release();
}

} // namespace bindex
