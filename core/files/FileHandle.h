#pragma once
// The system's own open files, for the file machinery that QFile cannot serve: reading and
// writing at an offset, the identity of an open file (which a path may stop naming at any moment),
// its size and time, syncing and cutting it. One class with one branch per system, a descriptor
// on Unix and a handle on Windows; nothing outside the file machinery sees either.
//
// Nothing here throws or reports through messages: a handle that did not open is not open, and
// error() tells why in the system's own numbers (errno, GetLastError()).

#include <QString>

#include <optional>
#ifdef Q_OS_WIN
#include <string>
#endif

namespace bindex {

struct FailureReason;

// Which file an open file is, whatever names it has: the device and inode on Unix, the volume
// serial number and file index on Windows.
struct FileIdentity
{
    quint64 device = 0;
    quint64 index = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

struct FileStatus
{
    FileIdentity identity;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    quint32 links = 1;
    // An ordinary file: not a directory, pipe, device or socket.
    bool regular = false;
    // Windows' read-only attribute; on Unix the mode decides, which the file machinery reads itself.
    bool readOnlyAttribute = false;
    // Windows' file attributes (FILE_ATTRIBUTE_*); 0 on Unix.
    quint32 windowsAttributes = 0;
    // The Unix permission bits, set-id bits included; -1 on Windows.
    int unixPermissions = -1;
};

class FileHandle
{
public:
    enum class Mode {
        // An existing file, for reading. Opening never waits: a pipe or a device opens at once and
        // shows as not regular.
        Read,
        // An existing file, for writing in place.
        Write,
        // A new file that must not exist yet; on Unix with the permission bits given.
        CreateNew,
    };

    FileHandle() = default;
    FileHandle(const QString &path, Mode mode, int unixPermissions = 0600);
    ~FileHandle();
    FileHandle(FileHandle &&other) noexcept;
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    bool isOpen() const;
    // Why the file did not open, or why the last operation failed, in the system's numbers.
    int error() const { return m_error; }
    // Nothing is at the path (or a folder on the way is missing).
    bool notFound() const;
    // The system refused access (permissions, a read-only attribute, a file in use).
    bool refused() const;

    std::optional<FileStatus> status() const;
    // Up to `size` bytes at `offset`; fewer only at the end of the file; -1 on failure.
    qint64 readAt(char *data, qint64 size, qint64 offset) const;
    // One read of the system at `offset`: fewer bytes than asked for need not mean the end.
    qint64 readPartAt(char *data, qint64 size, qint64 offset) const;
    bool writeAt(const char *data, qint64 size, qint64 offset);
    bool truncate(qint64 size);
    // Waits until what was written is on the disk.
    bool sync();
    // Gives the file exactly these Unix permission bits; nothing to do on Windows.
    bool setPermissions(int unixPermissions);
    // Whether another program holds this file open for writing, and so may be halfway through
    // rewriting it even when it has written nothing for a while. False where that cannot be told.
    bool openForWritingElsewhere() const;
    void close();

#ifdef Q_OS_WIN
    void *native() const
    {
        return m_handle;
    }
#else
    int native() const
    {
        return m_fd;
    }
    // Takes over a descriptor opened elsewhere.
    static FileHandle adopt(int fd)
    {
        FileHandle handle;
        handle.m_fd = fd;
        return handle;
    }
    // A handle that did not open, for the system's error number `error`.
    static FileHandle failed(int error)
    {
        FileHandle handle;
        handle.m_error = error;
        return handle;
    }
#endif

private:
#ifdef Q_OS_WIN
    void *m_handle = reinterpret_cast<void *>(qintptr(-1));
#else
    int m_fd = -1;
#endif
    mutable int m_error = 0;
};

// The status of what `path` names, links followed; nothing when it cannot be had, and then
// `missing`, when given, tells whether that is because nothing is there.
std::optional<FileStatus> FileStatusOf(const QString &path, bool *missing = nullptr);

// The permission bits a new copy of a file with `status` gets: its read and write bits, so that a
// private file stays private, with its owner's write bit always (the owner writes the next copy
// over it) and no set-id bits; -1 where the system has no such bits.
int CopyPermissions(const std::optional<FileStatus> &status);

// Copies the whole of `from` into `to` from their starts, at most MaxFileSize bytes.
bool CopyContents(const FileHandle &from, FileHandle &to);

// Waits until the entries of `directory` (a file made or renamed in it) are on the disk; nothing
// to do on Windows, where a folder's entries reach the disk with the files' own.
void SyncDirectory(const QString &directory);

// Records in `why` what a system error number (errno, GetLastError()) of a failed write says that
// the player can act on: a full disk or quota, the file-size limit. Other numbers record nothing.
void NoteWriteFailure(int error, FailureReason *why);

// `count` lower-case letters and digits at random, for the names of new files of our own.
QString RandomLetters(int count);

#ifdef Q_OS_WIN
// The path as Win32's wide functions take it: native separators, and the long form (\\?\) for an
// absolute path that is too long for the classic limit.
std::wstring Win32Path(const QString &path);
#endif

} // namespace bindex
