#include "core/ReplaceFile.h"

#include "core/ByteScan.h"
#include "core/FileLimits.h"
#include "core/FileLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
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

[[maybe_unused]] QString randomLetters(int count)
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return letters;
}

QString keptDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/kept");
}

// The file a save writes: the one that links point to, however many hops away.
std::optional<QString> followLinks(QString path)
{
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
        if (path.isEmpty())
            return std::nullopt;
    }
    return std::nullopt;
}

#ifdef Q_OS_UNIX

class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool writeAt(int fd, const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
// Where a source's bytes go: one after another into `fd` from its start, `written` counting
// them; more than the size limit fails.
ByteSink sinkInto(int fd, qint64 &written)
{
    return [fd, &written](const char *data, qint64 size) {
        if (written + size > MaxFileSize || !writeAt(fd, data, size, written))
            return false;
        written += size;
        return true;
    };
}

qint64 readAt(int fd, char *data, qint64 size, qint64 offset)
{
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data + got, size_t(size - got), off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// Streams the whole of `from` into `to` from the start, at most MaxFileSize bytes.
bool copyContents(int from, int to)
{
    char buffer[64 * 1024];
    for (qint64 offset = 0;;) {
        const qint64 got = readAt(from, buffer, sizeof buffer, offset);
        if (got < 0 || offset + got > MaxFileSize)
            return false;
        if (got == 0)
            return true;
        if (!writeAt(to, buffer, got, offset))
            return false;
        offset += got;
    }
}

void syncDirectory(const QByteArray &directory)
{
    const Fd fd(::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

bool isOurTemporaryName(const char *name)
{
    static constexpr char marker[] = ".bindex-";
    static constexpr char suffix[] = ".tmp";
    const size_t length = std::strlen(name);
    const size_t tail = sizeof marker - 1 + 8 + sizeof suffix - 1;
    if (name[0] != '.' || length < 2 + tail)
        return false;
    const char *at = name + length - tail;
    if (std::memcmp(at, marker, sizeof marker - 1) != 0)
        return false;
    for (const char *c = at + sizeof marker - 1; c != name + length - (sizeof suffix - 1); ++c) {
        if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')))
            return false;
    }
    return std::strcmp(name + length - (sizeof suffix - 1), suffix) == 0;
}

QByteArray temporaryName(const QString &fileName)
{
    return encoded(
        QLatin1Char('.') + fileName + QStringLiteral(".bindex-") + randomLetters(8) + QStringLiteral(".tmp"));
}

// Saves killed between naming their temporary file and renaming it leave it behind.
void removeStaleTemporaries(const QByteArray &directory)
{
    DIR *dir = ::opendir(directory.constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        if (!isOurTemporaryName(entry->d_name))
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

enum class Step { Done, Failed, Changed, InPlace, NoUnnamedFile };

bool refused(int error)
{
    return error == EACCES || error == EPERM;
}

Step replaceByRename(const QString &target, const struct stat *old, const ByteSource &source,
    const std::function<bool()> &unchanged, bool unnamed)
{
    const QFileInfo info(target);
    const QByteArray directory = encoded(info.absolutePath());
    const QByteArray path = encoded(target);
    removeStaleTemporaries(directory);

    // Readable by the owner alone until it has the target's mode; a new file gets the usual one.
    const mode_t mode = old ? 0600 : 0666;
    Fd fd;
    QByteArray temporary;
#ifdef O_TMPFILE
    if (unnamed) {
        fd.reset(::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (!fd.valid() && refused(errno))
            return old ? Step::InPlace : Step::Failed;
        if (!fd.valid() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Step::Failed;
    }
#else
    unnamed = false;
#endif
    if (!fd.valid()) {
        unnamed = false;
        for (int tries = 0; tries < 20 && !fd.valid(); ++tries) {
            temporary = directory + '/' + temporaryName(info.fileName());
            fd.reset(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (!fd.valid() && errno != EEXIST)
                return refused(errno) && old ? Step::InPlace : Step::Failed;
        }
        if (!fd.valid())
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

    if (old && !carryMetadata(path, *old, fd.get()))
        return Step::InPlace;
    qint64 written = 0;
    const ByteSink sink = sinkInto(fd.get(), written);
    if (!source(sink) || ::fsync(fd.get()) != 0)
        return Step::Failed;

    if (unnamed) {
        temporary = directory + '/' + temporaryName(info.fileName());
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd.get());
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

// The old contents of a file being written in place, kept until the new ones are safely written.
class KeptCopy
{
public:
    // Copies what `fd` holds into the data directory and records where it came from.
    bool keep(const QString &target, int fd)
    {
        const QString directory = keptDirectory();
        if (directory.isEmpty() || !QDir().mkpath(directory))
            return false;
        m_copy = encoded(directory + QLatin1Char('/') + QFileInfo(target).fileName() + QLatin1Char('-')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-")) + randomLetters(6));
        m_record = m_copy + encoded(KeptRecordSuffix);
        const Fd copy(::open(m_copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!copy.valid()) {
            m_copy.clear();
            return false;
        }
        const QByteArray origin = target.toUtf8();
        const Fd record(::open(m_record.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!copyContents(fd, copy.get()) || ::fsync(copy.get()) != 0 || !record.valid()
            || !writeAt(record.get(), origin.constData(), origin.size(), 0) || ::fsync(record.get()) != 0) {
            discard();
            return false;
        }
        syncDirectory(encoded(directory));
        return true;
    }

    // Puts the kept contents back into `fd`.
    bool restore(int fd, qint64 size) const
    {
        const Fd copy(::open(m_copy.constData(), O_RDONLY | O_CLOEXEC));
        return copy.valid() && copyContents(copy.get(), fd) && ::ftruncate(fd, off_t(size)) == 0
            && ::fsync(fd) == 0;
    }

    // The copy first: a record without its copy is dropped at the next start, a copy without its
    // record would stay unnoticed.
    void discard()
    {
        if (!m_copy.isEmpty())
            ::unlink(m_copy.constData());
        if (!m_record.isEmpty())
            ::unlink(m_record.constData());
        m_copy.clear();
        m_record.clear();
    }

private:
    QByteArray m_copy;
    QByteArray m_record;
};

Step replaceInPlace(const QString &target, const struct stat &old, const ByteSource &source,
    const std::function<bool()> &unchanged)
{
    const QByteArray path = encoded(target);
    if (old.st_size > MaxFileSize)
        return Step::Failed;
    // Read and written through separate descriptors: while the file is compared with what was
    // read, this process must not hold it open for writing (see openForWritingElsewhere).
    const Fd in(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!in.valid() || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != old.st_dev
        || st.st_ino != old.st_ino)
        return Step::Failed;
    KeptCopy kept;
    if (!kept.keep(target, in.get()))
        return Step::Failed;
    if (unchanged && !unchanged()) {
        kept.discard();
        return Step::Changed;
    }
    const Fd fd(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat now;
    if (!fd.valid() || ::fstat(fd.get(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
        kept.discard();
        return Step::Failed;
    }
    // New bytes over the old ones, then the end cut: the file is never shorter than both.
    qint64 written = 0;
    const ByteSink sink = sinkInto(fd.get(), written);
    if (source(sink) && ::ftruncate(fd.get(), off_t(written)) == 0 && ::fsync(fd.get()) == 0) {
        kept.discard();
        return Step::Done;
    }
    // The copy stays, and is reported at the next start, when even putting it back fails.
    if (kept.restore(fd.get(), st.st_size))
        kept.discard();
    return Step::Failed;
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

// The time stamp alone can miss a change: it moves in steps of milliseconds, so the bytes are
// compared too.
bool stillAsRead(const QString &file, const FileReading &reading)
{
    const bool existed = reading.outcome == FileReading::Outcome::Read;
    const Fd fd(::open(encoded(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return !existed && errno == ENOENT;
    struct stat st;
    if (!existed || ::fstat(fd.get(), &st) != 0
        || FileStamp { quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
               qint64(st.st_mtim.tv_nsec) }
            != reading.stamp
        || openForWritingElsewhere(fd.get()))
        return false;
    char buffer[64 * 1024];
    for (qint64 offset = 0;;) {
        const qint64 got = readAt(fd.get(), buffer, sizeof buffer, offset);
        if (got < 0 || offset + got > reading.bytes.size()
            || std::memcmp(buffer, reading.bytes.constData() + offset, size_t(got)) != 0)
            return false;
        if (got == 0)
            return offset == reading.bytes.size();
        offset += got;
    }
}

#else // not Q_OS_UNIX

bool stillAsRead(const QString &file, const FileReading &reading)
{
    const FileReading now = readFile(file);
    if (now.outcome == FileReading::Outcome::Missing)
        return reading.outcome == FileReading::Outcome::Missing;
    return now.outcome == FileReading::Outcome::Read && reading.outcome == FileReading::Outcome::Read
        && now.stamp == reading.stamp && now.bytes == reading.bytes;
}

#endif

bool sameContents(const QString &a, const QString &b)
{
    const std::optional<QByteArray> first = readFileBytes(a);
    const std::optional<QByteArray> second = first ? readFileBytes(b) : std::nullopt;
    return first && second && *first == *second;
}

} // namespace

#ifdef Q_OS_UNIX

ReplaceResult ReplaceFile(
    const QString &target, const ByteSource &source, const std::function<bool()> &unchanged)
{
    const std::optional<QString> resolved = followLinks(target);
    if (target.isEmpty() || !resolved)
        return ReplaceResult::Failed;
    struct stat st;
    const bool exists = ::stat(encoded(*resolved).constData(), &st) == 0;
    if ((!exists && errno != ENOENT) || (exists && !S_ISREG(st.st_mode)))
        return ReplaceResult::Failed;
    const struct stat *old = exists ? &st : nullptr;

    Step step = Step::InPlace;
    // A rename would leave the other names of the file with the old contents.
    if (!exists || st.st_nlink <= 1) {
        step = replaceByRename(*resolved, old, source, unchanged, true);
        if (step == Step::NoUnnamedFile)
            step = replaceByRename(*resolved, old, source, unchanged, false);
    }
    if (step == Step::InPlace)
        step = replaceInPlace(*resolved, st, source, unchanged);
    switch (step) {
    case Step::Done:
        return ReplaceResult::Done;
    case Step::Changed:
        return ReplaceResult::Changed;
    default:
        return ReplaceResult::Failed;
    }
}

#else

ReplaceResult ReplaceFile(
    const QString &target, const ByteSource &source, const std::function<bool()> &unchanged)
{
    const std::optional<QString> resolved = followLinks(target);
    if (target.isEmpty() || !resolved || QFileInfo(*resolved).isDir())
        return ReplaceResult::Failed;
    QSaveFile out(*resolved);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return ReplaceResult::Failed;
    qint64 written = 0;
    const ByteSink sink = [&](const char *data, qint64 size) {
        written += size;
        return written <= MaxFileSize && out.write(data, size) == size;
    };
    // commit() does not notice when flushing the last buffered bytes fails.
    if (!source(sink) || !out.flush()) {
        out.cancelWriting();
        return ReplaceResult::Failed;
    }
    if (unchanged && !unchanged()) {
        out.cancelWriting();
        return ReplaceResult::Changed;
    }
    return out.commit() ? ReplaceResult::Done : ReplaceResult::Failed;
}

#endif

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
