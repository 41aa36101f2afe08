#include "core/files/FileHandle.h"

#include "core/files/FailureReason.h"
#include "core/files/FileLimits.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bindex {

#ifdef Q_OS_WIN

namespace {

HANDLE Invalid()
{
    return INVALID_HANDLE_VALUE;
}

FileStatus StatusFrom(const BY_HANDLE_FILE_INFORMATION &info, bool regular)
{
    FileStatus status;
    status.identity
        = { info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow };
    status.size = qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    // 100-nanosecond steps since 1601; the stamp only has to change when the file does.
    const quint64 ticks
        = (quint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    status.modifiedSeconds = qint64(ticks / 10000000);
    status.modifiedNanoseconds = qint64(ticks % 10000000) * 100;
    status.links = quint32(info.nNumberOfLinks);
    status.regular = regular && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    status.readOnlyAttribute = info.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
    status.windowsAttributes = info.dwFileAttributes;
    return status;
}

OVERLAPPED At(qint64 offset)
{
    OVERLAPPED overlapped {};
    overlapped.Offset = DWORD(quint64(offset) & 0xffffffffu);
    overlapped.OffsetHigh = DWORD(quint64(offset) >> 32);
    return overlapped;
}

} // namespace

std::wstring Win32Path(const QString &path)
{
    QString native = QDir::toNativeSeparators(path);
    // Below MAX_PATH every function takes the plain form; above it only the long form, which
    // the system takes literally (no "." or "..", no forward slashes), hence the cleaning.
    if (native.size() >= MAX_PATH - 12 && !native.startsWith(QLatin1String("\\\\?\\"))) {
        const QString clean = QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
        if (clean.startsWith(QLatin1String("\\\\")))
            native = QStringLiteral("\\\\?\\UNC\\") + clean.mid(2);
        else
            native = QStringLiteral("\\\\?\\") + clean;
    }
    return native.toStdWString();
}

FileHandle::FileHandle(const QString &path, Mode mode, int)
{
    const std::wstring name = Win32Path(path);
    // Others may go on reading, writing, renaming and deleting while we hold the file open, as
    // they may on Unix: the game must never find its own file locked by us.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    if (mode == Mode::Write) {
        access = GENERIC_WRITE;
    } else if (mode == Mode::CreateNew) {
        access = GENERIC_READ | GENERIC_WRITE;
        disposition = CREATE_NEW;
    }
    m_handle
        = ::CreateFileW(name.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == Invalid())
        m_error = int(::GetLastError());
}

FileHandle::~FileHandle()
{
    close();
}

FileHandle::FileHandle(FileHandle &&other) noexcept
    : m_handle(other.m_handle)
    , m_error(other.m_error)
{
    other.m_handle = Invalid();
}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        m_error = other.m_error;
        other.m_handle = Invalid();
    }
    return *this;
}

bool FileHandle::isOpen() const
{
    return m_handle != Invalid();
}

bool FileHandle::notFound() const
{
    return m_error == ERROR_FILE_NOT_FOUND || m_error == ERROR_PATH_NOT_FOUND;
}

bool FileHandle::refused() const
{
    return m_error == ERROR_ACCESS_DENIED || m_error == ERROR_SHARING_VIOLATION
        || m_error == ERROR_LOCK_VIOLATION || m_error == ERROR_WRITE_PROTECT;
}

std::optional<FileStatus> FileHandle::status() const
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!isOpen() || !::GetFileInformationByHandle(m_handle, &info)) {
        m_error = int(::GetLastError());
        return std::nullopt;
    }
    return StatusFrom(info, ::GetFileType(m_handle) == FILE_TYPE_DISK);
}

qint64 FileHandle::readAt(char *data, qint64 size, qint64 offset) const
{
    qint64 got = 0;
    while (got < size) {
        OVERLAPPED overlapped = At(offset + got);
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<qint64>(size - got, 1 << 30));
        if (!::ReadFile(m_handle, data + got, chunk, &n, &overlapped)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            m_error = int(error);
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

qint64 FileHandle::readPartAt(char *data, qint64 size, qint64 offset) const
{
    OVERLAPPED overlapped = At(offset);
    DWORD n = 0;
    if (!::ReadFile(m_handle, data, DWORD(std::min<qint64>(size, 1 << 30)), &n, &overlapped)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_HANDLE_EOF)
            return 0;
        m_error = int(error);
        return -1;
    }
    return n;
}

bool FileHandle::writeAt(const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        OVERLAPPED overlapped = At(offset);
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<qint64>(size, 1 << 30));
        if (!::WriteFile(m_handle, data, chunk, &n, &overlapped)) {
            m_error = int(::GetLastError());
            return false;
        }
        if (n == 0) {
            m_error = ERROR_DISK_FULL;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool FileHandle::truncate(qint64 size)
{
    FILE_END_OF_FILE_INFO end {};
    end.EndOfFile.QuadPart = size;
    if (!::SetFileInformationByHandle(m_handle, FileEndOfFileInfo, &end, sizeof end)) {
        m_error = int(::GetLastError());
        return false;
    }
    return true;
}

bool FileHandle::sync()
{
    if (!::FlushFileBuffers(m_handle)) {
        m_error = int(::GetLastError());
        return false;
    }
    return true;
}

bool FileHandle::setPermissions(int)
{
    return true;
}

// Windows refuses an opening that lets no one else write while another handle may write, which
// tells. That opening is closed at once: a program that opens the file for writing in the same
// instant is refused for that instant only.
bool FileHandle::openForWritingElsewhere() const
{
    const HANDLE probe = ::ReOpenFile(m_handle, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, 0);
    if (probe == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(probe);
    return false;
}

void FileHandle::close()
{
    if (m_handle != Invalid())
        ::CloseHandle(m_handle);
    m_handle = Invalid();
}

std::optional<FileStatus> FileStatusOf(const QString &path, bool *missing)
{
    if (missing)
        *missing = false;
    // Opened for nothing but its attributes, which even a file that others hold open allows; a
    // folder opens only with backup semantics, and then shows as not regular.
    const std::wstring name = Win32Path(path);
    HANDLE handle = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (missing)
            *missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(handle, &info);
    const bool disk = ::GetFileType(handle) == FILE_TYPE_DISK;
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return StatusFrom(info, disk);
}

#else // Unix

namespace {

FileStatus StatusFrom(const struct stat &st)
{
    FileStatus status;
    status.identity = { quint64(st.st_dev), quint64(st.st_ino) };
    status.size = qint64(st.st_size);
#if defined(Q_OS_MACOS)
    status.modifiedSeconds = qint64(st.st_mtimespec.tv_sec);
    status.modifiedNanoseconds = qint64(st.st_mtimespec.tv_nsec);
#else
    status.modifiedSeconds = qint64(st.st_mtim.tv_sec);
    status.modifiedNanoseconds = qint64(st.st_mtim.tv_nsec);
#endif
    status.links = quint32(st.st_nlink);
    status.regular = S_ISREG(st.st_mode);
    status.unixPermissions = int(st.st_mode & 07777);
    return status;
}

} // namespace

FileHandle::FileHandle(const QString &path, Mode mode, int unixPermissions)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a pipe would wait until someone opened its other end.
    int flags = O_RDONLY | O_NONBLOCK;
    if (mode == Mode::Write)
        flags = O_WRONLY | O_NONBLOCK;
    else if (mode == Mode::CreateNew)
        flags = O_RDWR | O_CREAT | O_EXCL;
    m_fd = ::open(name.constData(), flags | O_CLOEXEC, mode_t(unixPermissions));
    if (m_fd < 0)
        m_error = errno;
}

FileHandle::~FileHandle()
{
    close();
}

FileHandle::FileHandle(FileHandle &&other) noexcept
    : m_fd(other.m_fd)
    , m_error(other.m_error)
{
    other.m_fd = -1;
}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_error = other.m_error;
        other.m_fd = -1;
    }
    return *this;
}

bool FileHandle::isOpen() const
{
    return m_fd >= 0;
}

bool FileHandle::notFound() const
{
    // ENOTDIR: a name on the way is a file, not a folder.
    return m_error == ENOENT || m_error == ENOTDIR;
}

bool FileHandle::refused() const
{
    return m_error == EACCES || m_error == EPERM || m_error == EROFS;
}

std::optional<FileStatus> FileHandle::status() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        m_error = errno;
        return std::nullopt;
    }
    return StatusFrom(st);
}

qint64 FileHandle::readAt(char *data, qint64 size, qint64 offset) const
{
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(m_fd, data + got, size_t(size - got), off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

qint64 FileHandle::readPartAt(char *data, qint64 size, qint64 offset) const
{
    for (;;) {
        const ssize_t n = ::pread(m_fd, data, size_t(size), off_t(offset));
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            m_error = errno;
            return -1;
        }
    }
}

bool FileHandle::writeAt(const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(m_fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool FileHandle::truncate(qint64 size)
{
    if (::ftruncate(m_fd, off_t(size)) != 0) {
        m_error = errno;
        return false;
    }
    return true;
}

bool FileHandle::sync()
{
    if (::fsync(m_fd) != 0) {
        m_error = errno;
        return false;
    }
    return true;
}

bool FileHandle::setPermissions(int unixPermissions)
{
    if (::fchmod(m_fd, mode_t(unixPermissions) & 07777) != 0) {
        m_error = errno;
        return false;
    }
    return true;
}

// The kernel refuses a read lease on a file that is open for writing anywhere, which tells. The
// lease is given back at once, so a program opening the file meanwhile waits no longer than that;
// the notice of its opening comes as SIGURG, which is ignored unless the program asks for it.
// Where leases are not to be had (another user's file, a network file system) nothing is told.
bool FileHandle::openForWritingElsewhere() const
{
#if defined(Q_OS_LINUX) && defined(F_SETLEASE) && defined(F_SETSIG)
    struct sigaction urgent
    {
    };
    if (::sigaction(SIGURG, nullptr, &urgent) != 0 || urgent.sa_handler != SIG_DFL
        || ::fcntl(m_fd, F_SETSIG, SIGURG) != 0)
        return false;
    if (::fcntl(m_fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(m_fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN;
#else
    return false;
#endif
}

void FileHandle::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::optional<FileStatus> FileStatusOf(const QString &path, bool *missing)
{
    struct stat st;
    const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (missing)
        *missing = !found && errno == ENOENT;
    if (!found)
        return std::nullopt;
    return StatusFrom(st);
}

#endif

QString RandomLetters(int count)
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return letters;
}

void SyncDirectory([[maybe_unused]] const QString &directory)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

void NoteWriteFailure(int error, FailureReason *why)
{
#ifdef Q_OS_WIN
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        Fail(why, Failure::DiskFull);
    else if (error == ERROR_FILE_TOO_LARGE)
        Fail(why, Failure::FileSizeLimit);
#else
    if (error == ENOSPC || error == EDQUOT)
        Fail(why, Failure::DiskFull);
    else if (error == EFBIG)
        Fail(why, Failure::FileSizeLimit);
#endif
}

int CopyPermissions(const std::optional<FileStatus> &status)
{
    if (!status || status->unixPermissions < 0)
        return -1;
    return (status->unixPermissions & 0666) | 0200;
}

bool CopyContents(const FileHandle &from, FileHandle &to)
{
    char buffer[64 * 1024];
    for (qint64 offset = 0;;) {
        const qint64 got = from.readAt(buffer, sizeof buffer, offset);
        if (got < 0 || offset + got > MaxFileSize)
            return false;
        if (got == 0)
            return true;
        if (!to.writeAt(buffer, got, offset))
            return false;
        offset += got;
    }
}

} // namespace bindex
