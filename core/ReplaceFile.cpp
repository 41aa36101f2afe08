#include "core/ReplaceFile.h"

#include "core/ByteScan.h"
#include "core/FileHandle.h"
#include "core/FileLimits.h"
#include "core/FileLock.h"
#include "core/UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cstring>

#ifdef Q_OS_WIN
#include <QDirIterator>
#include <windows.h>
// The system's ReplaceFile macro would rename ours; the system's function is called by its full
// name, ReplaceFileW.
#undef ReplaceFile
#else
#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace bindex {

namespace {

// How often a save reads a file again that changed under it before it gives up.
constexpr int EditAttempts = 5;

// A temporary file of ours that is older than this belongs to a save that was killed.
constexpr qint64 StaleTemporaryAgeSeconds = 60;

const QString KeptRecordSuffix = QStringLiteral(".origin");

QString randomLetters(int count)
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return letters;
}

QString keptDirectory()
{
    const QString base = UserDataFolder();
    return base.isEmpty() ? QString() : QDir::fromNativeSeparators(base) + QStringLiteral("/kept");
}

// The file a save writes: the one that links point to, however many hops away.
std::optional<QString> followLinks(QString path)
{
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymbolicLink())
            return path;
        path = info.symLinkTarget();
        if (path.isEmpty())
            return std::nullopt;
    }
    return std::nullopt;
}

// Where a source's bytes go: one after another into `file` from its start, `written` counting
// them; more than the size limit fails.
ByteSink sinkInto(FileHandle &file, qint64 &written)
{
    return [&file, &written](const char *data, qint64 size) {
        if (written + size > MaxFileSize || !file.writeAt(data, size, written))
            return false;
        written += size;
        return true;
    };
}

// Our temporary files: "." + the target's name + ".bindex-" + 8 lower-case letters or digits +
// ".tmp".
bool isOurTemporaryName(QByteArrayView name)
{
    static constexpr char marker[] = ".bindex-";
    static constexpr char suffix[] = ".tmp";
    const qsizetype tail = qsizetype(sizeof marker - 1 + 8 + sizeof suffix - 1);
    if (name.size() < 2 + tail || name[0] != '.')
        return false;
    const QByteArrayView end = name.last(tail);
    if (!end.startsWith(QByteArrayView(marker)) || !end.endsWith(QByteArrayView(suffix)))
        return false;
    for (const char c : end.sliced(sizeof marker - 1, 8)) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

QString temporaryName(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".bindex-") + randomLetters(8)
        + QStringLiteral(".tmp");
}

enum class Step { Done, Failed, Changed, InPlace, NoUnnamedFile };

#ifdef Q_OS_UNIX

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

void syncDirectory(const QString &directory)
{
    const int fd = ::open(encoded(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Saves killed between naming their temporary file and renaming it leave it behind.
void removeStaleTemporaries(const QString &directory)
{
    DIR *dir = ::opendir(encoded(directory).constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        if (!isOurTemporaryName(QByteArrayView(entry->d_name, qsizetype(std::strlen(entry->d_name)))))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && now - st.st_mtime > StaleTemporaryAgeSeconds)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

#ifdef Q_OS_LINUX
std::optional<QList<QByteArray>> attributeNames(const std::function<ssize_t(char *, size_t)> &list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional<QList<QByteArray>>(QList<QByteArray>()) : std::nullopt;
        QByteArray names(size, Qt::Uninitialized);
        const ssize_t got = list(names.data(), size_t(names.size()));
        if (got < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (got < 0)
            return std::nullopt;
        names.truncate(got);
        if (names.endsWith('\0'))
            names.chop(1);
        return names.isEmpty() ? QList<QByteArray>() : names.split('\0');
    }
}

// Gives the new file exactly the target's extended attributes (access control lists among them).
// Security labels are the system's to set: they are copied where the process may, and otherwise
// left as the system gave them.
bool copyAttributes(const QByteArray &target, int fd)
{
    const std::optional<QList<QByteArray>> names = attributeNames(
        [&](char *list, size_t size) { return ::listxattr(target.constData(), list, size); });
    if (!names)
        return false;
    for (const QByteArray &name : *names) {
        const bool label = name.startsWith("security.selinux");
        QByteArray value;
        for (;;) {
            const ssize_t size = ::getxattr(target.constData(), name.constData(), nullptr, 0);
            if (size < 0)
                return label;
            value.resize(size);
            const ssize_t got = ::getxattr(target.constData(), name.constData(), value.data(), size_t(size));
            if (got >= 0) {
                value.truncate(got);
                break;
            }
            if (errno != ERANGE)
                return label;
        }
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0 && !label)
            return false;
    }
    // What the new file got from its directory (a default access control list) and the target
    // lacks.
    const std::optional<QList<QByteArray>> own
        = attributeNames([&](char *list, size_t size) { return ::flistxattr(fd, list, size); });
    if (!own)
        return false;
    for (const QByteArray &name : *own) {
        if (!names->contains(name) && !name.startsWith("security.")
            && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    }
    return true;
}
#endif

// False when the new file cannot be made the same as the old one to its owner: then the old
// file is written in place.
bool carryMetadata(const QByteArray &target, const struct stat &old, int fd)
{
    // Only root may give a file away; anyone may set a group they belong to.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
#ifdef Q_OS_LINUX
    if (!copyAttributes(target, fd))
        return false;
#else
    Q_UNUSED(target);
#endif
    // Last: a change of owner or of the access list clears set-id bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    struct stat now;
    return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid
        && (now.st_mode & 07777) == (old.st_mode & 07777);
}

bool refused(int error)
{
    return error == EACCES || error == EPERM;
}

// The new bytes go to a file of our own beside the target, which is then renamed over it. Where
// the system offers unnamed temporary files (`unnamed`), the file gets its name only once it is
// complete, so that a save killed before leaves nothing behind.
Step replaceByRename(const QString &target, const std::optional<FileStatus> &status, const ByteSource &source,
    const std::function<bool()> &unchanged, bool unnamed)
{
    const bool exists = status.has_value();
    const QFileInfo info(target);
    const QString directory = info.absolutePath();
    const QByteArray path = encoded(target);
    struct stat oldStat;
    if (exists && ::stat(path.constData(), &oldStat) != 0)
        return Step::Failed;
    const struct stat *old = exists ? &oldStat : nullptr;
    removeStaleTemporaries(directory);

    // Readable by the owner alone until it has the target's mode; a new file gets the usual one.
    const mode_t mode = old ? 0600 : 0666;
    FileHandle out;
    QByteArray temporary;
#ifdef O_TMPFILE
    if (unnamed) {
        out = FileHandle::adopt(
            ::open(encoded(directory).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (!out.isOpen() && refused(errno))
            return old ? Step::InPlace : Step::Failed;
        if (!out.isOpen() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Step::Failed;
    }
#else
    unnamed = false;
#endif
    if (!out.isOpen()) {
        unnamed = false;
        for (int tries = 0; tries < 20 && !out.isOpen(); ++tries) {
            temporary = encoded(directory + QLatin1Char('/') + temporaryName(info.fileName()));
            out = FileHandle(QFile::decodeName(temporary), FileHandle::Mode::CreateNew, int(mode));
            if (!out.isOpen() && out.error() != EEXIST)
                return refused(out.error()) && old ? Step::InPlace : Step::Failed;
        }
        if (!out.isOpen())
            return Step::Failed;
    }
    struct Cleanup
    {
        const QByteArray &name;
        bool armed = true;
        ~Cleanup()
        {
            if (armed && !name.isEmpty())
                ::unlink(name.constData());
        }
    } cleanup { temporary };

    if (old && !carryMetadata(path, *old, out.native()))
        return Step::InPlace;
    qint64 written = 0;
    const ByteSink sink = sinkInto(out, written);
    if (!source(sink) || !out.sync())
        return Step::Failed;

    if (unnamed) {
        temporary = encoded(directory + QLatin1Char('/') + temporaryName(info.fileName()));
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(out.native());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0) {
            temporary.clear();
            return Step::NoUnnamedFile;
        }
    }
    if (unchanged && !unchanged())
        return Step::Changed;
    if (::rename(temporary.constData(), path.constData()) != 0)
        return refused(errno) && old ? Step::InPlace : Step::Failed;
    // The directory is not synced: after a power cut the rename may be lost, but then the old
    // file is there, complete, and a save is not held up by a second wait for the disk.
    cleanup.armed = false;
    return Step::Done;
}

// A program that has the file open for writing may be halfway through rewriting it, even when it
// has not written anything since we read it: a pause longer than a whole save is enough. The
// kernel refuses a read lease on a file that is open for writing anywhere, which tells. The lease
// is given back at once, so a program opening the file meanwhile waits no longer than that; the
// notice of its opening comes as SIGURG, which is ignored unless the program asks for it. Where
// leases are not to be had (another user's file, a network file system) the bytes alone decide.
bool openForWritingElsewhere([[maybe_unused]] int fd)
{
#if defined(Q_OS_LINUX) && defined(F_SETLEASE) && defined(F_SETSIG)
    struct sigaction urgent
    {
    };
    if (::sigaction(SIGURG, nullptr, &urgent) != 0 || urgent.sa_handler != SIG_DFL
        || ::fcntl(fd, F_SETSIG, SIGURG) != 0)
        return false;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN;
#else
    return false;
#endif
}

bool openForWritingElsewhere(const FileHandle &file)
{
    return openForWritingElsewhere(file.native());
}

#else // Windows

void syncDirectory(const QString &)
{
    // A folder is no file there: its entries reach the disk with the files' own.
}

// Saves killed between creating their temporary file and putting it in place leave it behind.
void removeStaleTemporaries(const QString &directory)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDirIterator entries(
        directory, { QStringLiteral(".*.bindex-*.tmp") }, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (isOurTemporaryName(entry.fileName().toUtf8()) && !entry.isSymbolicLink()
            && entry.lastModified().toUTC().secsTo(now) > StaleTemporaryAgeSeconds)
            QFile::remove(entry.filePath());
    }
}

// The attributes a player or the game may have given the file. ReplaceFileW carries them over on
// Windows' own file systems; some others (file servers, the compatibility layer) drop them, so
// they are set again where they went missing.
void keepAttributes(const std::wstring &path, quint32 old)
{
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD now = ::GetFileAttributesW(path.c_str());
    if (now != INVALID_FILE_ATTRIBUTES && (now & kept) != (old & kept))
        ::SetFileAttributesW(path.c_str(), (now & ~kept) | (old & kept));
}

// The compatibility layer (wine) has its ReplaceFileW rename the old file out of the way, delete
// it, and only then rename the new one into place: a save killed in between leaves no file at the
// name, and the next save would start a new, empty profile. Its rename over an existing file is one
// rename of the host system, and its ReplaceFileW keeps nothing that this would lose.
bool replaceLeavesAGap()
{
    static const bool layer = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
    }();
    return layer;
}

// The new bytes go to a file of our own beside the target, which then takes the target's place.
// ReplaceFileW gives it the target's identity: its attributes, its access list, its creation time
// and its short name, as a file replaced in place would keep them.
Step replaceByRename(const QString &target, const std::optional<FileStatus> &old, const ByteSource &source,
    const std::function<bool()> &unchanged, bool)
{
    const bool exists = old.has_value();
    const QFileInfo info(target);
    const QString directory = info.absolutePath();
    removeStaleTemporaries(directory);

    FileHandle out;
    QString temporary;
    for (int tries = 0; tries < 20 && !out.isOpen(); ++tries) {
        temporary = directory + QLatin1Char('/') + temporaryName(info.fileName());
        out = FileHandle(temporary, FileHandle::Mode::CreateNew);
        if (!out.isOpen() && out.error() != ERROR_FILE_EXISTS && out.error() != ERROR_ALREADY_EXISTS)
            return out.refused() && exists ? Step::InPlace : Step::Failed;
    }
    if (!out.isOpen())
        return Step::Failed;
    struct Cleanup
    {
        const QString &name;
        bool armed = true;
        ~Cleanup()
        {
            if (armed)
                ::DeleteFileW(Win32Path(name).c_str());
        }
    } cleanup { temporary };

    qint64 written = 0;
    const ByteSink sink = sinkInto(out, written);
    if (!source(sink) || !out.sync())
        return Step::Failed;
    // The replacement must be closed: ReplaceFileW opens it for deletion.
    out.close();
    if (unchanged && !unchanged())
        return Step::Changed;

    const std::wstring from = Win32Path(temporary);
    const std::wstring to = Win32Path(target);
    if (!exists) {
        // Not over a file that appeared meanwhile: that one is looked at afresh.
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
            cleanup.armed = false;
            return Step::Done;
        }
        const DWORD error = ::GetLastError();
        return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Step::Changed : Step::Failed;
    }
    const bool replaced = replaceLeavesAGap()
        ? ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        : ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, 0, nullptr, nullptr);
    if (replaced) {
        cleanup.armed = false;
        keepAttributes(to, old->windowsAttributes);
        return Step::Done;
    }
    switch (::GetLastError()) {
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        // The old file is gone and the new one still has its temporary name: it is the only copy
        // there is, so it goes into place or stays where it is.
        cleanup.armed = false;
        if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
            return Step::Failed;
        keepAttributes(to, old->windowsAttributes);
        return Step::Done;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        // The file may be written, but not replaced (no right to delete it, or a program holds
        // it open without letting others do so).
        return Step::InPlace;
    default:
        return Step::Failed;
    }
}

// A program that has the file open for writing may be halfway through rewriting it (see the Unix
// branch); such a writer also keeps ReplaceFileW from removing the file, so the save would go on in
// place, over its half-written file. Windows refuses an opening that lets no one else write while
// such a handle exists, which tells. That opening is closed at once: a program that opens the file
// for writing in the same instant is refused for that instant only.
bool openForWritingElsewhere(const FileHandle &file)
{
    const HANDLE probe = ::ReOpenFile(file.native(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, 0);
    if (probe == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(probe);
    return false;
}

#endif

// The old contents of a file being written in place, kept until the new ones are safely written.
class KeptCopy
{
public:
    // Copies what `file` holds into the data directory and records where it came from.
    bool keep(const QString &target, const FileHandle &file)
    {
        const QString directory = keptDirectory();
        if (directory.isEmpty() || !QDir().mkpath(directory))
            return false;
        m_copy = directory + QLatin1Char('/') + QFileInfo(target).fileName() + QLatin1Char('-')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-")) + randomLetters(6);
        m_record = m_copy + KeptRecordSuffix;
        FileHandle copy(m_copy, FileHandle::Mode::CreateNew, 0600);
        if (!copy.isOpen()) {
            m_copy.clear();
            m_record.clear();
            return false;
        }
        const QByteArray origin = target.toUtf8();
        FileHandle record(m_record, FileHandle::Mode::CreateNew, 0600);
        const bool kept = CopyContents(file, copy) && copy.sync() && record.isOpen()
            && record.writeAt(origin.constData(), origin.size(), 0) && record.sync();
        copy.close();
        record.close();
        if (!kept) {
            discard();
            return false;
        }
        syncDirectory(directory);
        return true;
    }

    // Puts the kept contents back into `file`.
    bool restore(FileHandle &file, qint64 size) const
    {
        const FileHandle copy(m_copy, FileHandle::Mode::Read);
        return copy.isOpen() && CopyContents(copy, file) && file.truncate(size) && file.sync();
    }

    // The copy first: a record without its copy is dropped at the next start, a copy without its
    // record would stay unnoticed.
    void discard()
    {
        if (!m_copy.isEmpty())
            QFile::remove(m_copy);
        if (!m_record.isEmpty())
            QFile::remove(m_record);
        m_copy.clear();
        m_record.clear();
    }

private:
    QString m_copy;
    QString m_record;
};

Step replaceInPlace(const QString &target, const FileStatus &old, const ByteSource &source,
    const std::function<bool()> &unchanged)
{
    if (old.size > MaxFileSize)
        return Step::Failed;
    // Read and written through separate handles: while the file is compared with what was read,
    // this process must not hold it open for writing (see openForWritingElsewhere).
    const FileHandle in(target, FileHandle::Mode::Read);
    const std::optional<FileStatus> status = in.status();
    if (!status || !status->regular || status->identity != old.identity)
        return Step::Failed;
    KeptCopy kept;
    if (!kept.keep(target, in))
        return Step::Failed;
    if (unchanged && !unchanged()) {
        kept.discard();
        return Step::Changed;
    }
    FileHandle out(target, FileHandle::Mode::Write);
    const std::optional<FileStatus> now = out.status();
    if (!now || now->identity != status->identity) {
        kept.discard();
        return Step::Failed;
    }
    // New bytes over the old ones, then the end cut: the file is never shorter than both.
    qint64 written = 0;
    const ByteSink sink = sinkInto(out, written);
    if (source(sink) && out.truncate(written) && out.sync()) {
        kept.discard();
        return Step::Done;
    }
    // The copy stays, and is reported at the next start, when even putting it back fails.
    if (kept.restore(out, status->size))
        kept.discard();
    return Step::Failed;
}

// The time stamp alone can miss a change: it moves in steps of milliseconds, so the bytes are
// compared too.
bool stillAsRead(const QString &file, const FileReading &reading)
{
    const bool existed = reading.outcome == FileReading::Outcome::Read;
    const FileHandle in(file, FileHandle::Mode::Read);
    if (!in.isOpen())
        return !existed && in.notFound();
    const std::optional<FileStatus> status = in.status();
    if (!existed || !status
        || FileStamp { status->identity.device, status->identity.index, status->size, status->modifiedSeconds,
               status->modifiedNanoseconds }
            != reading.stamp
        || openForWritingElsewhere(in))
        return false;
    char buffer[64 * 1024];
    for (qint64 offset = 0;;) {
        const qint64 got = in.readAt(buffer, sizeof buffer, offset);
        if (got < 0 || offset + got > reading.bytes.size()
            || std::memcmp(buffer, reading.bytes.constData() + offset, size_t(got)) != 0)
            return false;
        if (got == 0)
            return offset == reading.bytes.size();
        offset += got;
    }
}

bool sameContents(const QString &a, const QString &b)
{
    const std::optional<QByteArray> first = readFileBytes(a);
    const std::optional<QByteArray> second = first ? readFileBytes(b) : std::nullopt;
    return first && second && *first == *second;
}

} // namespace

ReplaceResult ReplaceFile(
    const QString &target, const ByteSource &source, const std::function<bool()> &unchanged)
{
    const std::optional<QString> resolved = followLinks(target);
    if (target.isEmpty() || !resolved)
        return ReplaceResult::Failed;
    bool missing = false;
    const std::optional<FileStatus> old = FileStatusOf(*resolved, &missing);
    if ((!old && !missing) || (old && !old->regular))
        return ReplaceResult::Failed;
    // Windows refuses to write a file that carries the read-only attribute; so do we, rather than
    // replace it with a file that does not.
    if (old && old->readOnlyAttribute)
        return ReplaceResult::Failed;

    Step step = Step::InPlace;
    // A rename would leave the other names of the file with the old contents.
    if (!old || old->links <= 1) {
        step = replaceByRename(*resolved, old, source, unchanged, true);
        if (step == Step::NoUnnamedFile)
            step = replaceByRename(*resolved, old, source, unchanged, false);
    }
    if (step == Step::InPlace && old)
        step = replaceInPlace(*resolved, *old, source, unchanged);
    switch (step) {
    case Step::Done:
        return ReplaceResult::Done;
    case Step::Changed:
        return ReplaceResult::Changed;
    default:
        return ReplaceResult::Failed;
    }
}

bool EditFile(const QString &target, const FileEdit &edit)
{
    if (target.isEmpty())
        return false;
    const FileLock lock(target);
    if (!lock.isLocked())
        return false;
    for (int attempt = 0; attempt < EditAttempts; ++attempt) {
        // The same reading as every lookup's, so a save sees the file as the reader does.
        const FileReading reading = readFile(target);
        if (reading.outcome == FileReading::Outcome::Failed)
            return false;
        const std::optional<QByteArray> bytes = edit(reading.bytes);
        if (!bytes)
            return false;
        const ReplaceResult result = ReplaceFile(
            target, [&](const ByteSink &sink) { return sink(bytes->constData(), bytes->size()); },
            [&] { return stillAsRead(target, reading); });
        if (result != ReplaceResult::Changed)
            return result == ReplaceResult::Done;
        // A writer that is still at it is given a moment to finish.
        QThread::msleep(10 << attempt);
    }
    return false;
}

QList<InterruptedSave> TakeInterruptedSaves()
{
    QList<InterruptedSave> saves;
    const QString directory = keptDirectory();
    if (directory.isEmpty())
        return saves;
    const QDir dir(directory);
    const QStringList records
        = dir.entryList({ QLatin1Char('*') + KeptRecordSuffix }, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : records) {
        const QString record = dir.filePath(name);
        const QString copy = record.chopped(KeptRecordSuffix.size());
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString path = QString::fromUtf8(file.read(64 * 1024));
        file.close();
        if (path.isEmpty())
            continue;
        // A save that is under way right now, in another Bindex, was not interrupted.
        const FileLock lock(path, 0);
        if (!lock.isLocked())
            continue;
        const bool kept = QFileInfo(copy).isFile();
        // Cut off before it wrote anything: the file still holds what the copy holds.
        const bool unchangedFile = kept && sameContents(copy, path);
        if (!QFile::remove(record) || !kept)
            continue;
        if (unchangedFile)
            QFile::remove(copy);
        else
            saves.append({ path, copy });
    }
    return saves;
}

QString InterruptedSaveMessage(const InterruptedSave &save)
{
    return QStringLiteral("An earlier save of ") + save.path
        + QStringLiteral(" was interrupted. Its previous contents are kept in ") + save.copy
        + QLatin1Char('.');
}

} // namespace bindex
