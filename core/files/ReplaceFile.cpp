#include "core/files/ReplaceFile.h"

#include "core/files/FailureReason.h"
#include "core/files/FileHandle.h"
#include "core/files/FileLimits.h"
#include "core/files/FileMetadata.h"
#include "core/files/KeptCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#ifdef Q_OS_WIN
#include <QDirIterator>
#include <windows.h>
// The system's ReplaceFile macro would rename ours; the system's function is called by its full
// name, ReplaceFileW.
#undef ReplaceFile
#else
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bindex {

namespace {

// A temporary file of ours that is older than this belongs to a save that was killed.
constexpr qint64 StaleTemporaryAgeSeconds = 60;

// The file a save writes: the one that links point to, however many hops away.
std::optional<QString> FollowLinks(QString path)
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

enum class Step { Done, Failed, Changed, InPlace, NoUnnamedFile };

// Where a source's bytes go: one after another into `file` (at `target`) from its start, `written`
// counting them; more than the size limit fails, and so does the write, saying why in `why`.
ByteSink SinkInto(FileHandle &file, qint64 &written, const QString &target, FailureReason *why)
{
    return [&file, &written, &target, why](const char *data, qint64 size) {
        if (written + size > MaxFileSize)
            return Fail(why, Failure::FileTooLarge, QDir::toNativeSeparators(target));
        if (!file.writeAt(data, size, written)) {
            NoteWriteFailure(file.error(), why);
            return false;
        }
        written += size;
        return true;
    };
}

// The file's last bytes on the disk; a failure says why in `why`.
bool Synced(FileHandle &file, FailureReason *why)
{
    if (file.sync())
        return true;
    NoteWriteFailure(file.error(), why);
    return false;
}

// A new file could not be made in the folder: the system's refusal, a folder that is gone, or a
// full disk says why.
Step NoNewFile(const FileHandle &file, const QString &directory, FailureReason *why)
{
    if (file.refused())
        Fail(why, Failure::FolderNotWritable, QDir::toNativeSeparators(directory));
    else if (file.notFound())
        Fail(why, Failure::FolderMissing, QDir::toNativeSeparators(directory));
    else
        NoteWriteFailure(file.error(), why);
    return Step::Failed;
}

// Our temporary files: "." + the target's name + ".bindex-" + 8 lower-case letters or digits +
// ".tmp".
bool IsOurTemporaryName(QByteArrayView name)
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

QString TemporaryName(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".bindex-") + RandomLetters(8)
        + QStringLiteral(".tmp");
}

#ifdef Q_OS_UNIX

QByteArray Encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Saves killed between naming their temporary file and renaming it leave it behind.
void RemoveStaleTemporaries(const QString &directory)
{
    DIR *dir = ::opendir(Encoded(directory).constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        if (!IsOurTemporaryName(QByteArrayView(entry->d_name, qsizetype(std::strlen(entry->d_name)))))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && now - st.st_mtime > StaleTemporaryAgeSeconds)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool Refused(int error)
{
    return error == EACCES || error == EPERM;
}

// Opens the file that the new bytes go to, beside the target in `directory`: unnamed where the
// system offers that and `unnamed` asks for it (else `unnamed` becomes false), or a new file of
// ours, whose name goes to `temporary`. Done when `out` is open; else what the save does instead.
Step OpenReplacement(const QString &directory, const QString &fileName, mode_t mode, bool exists,
    bool &unnamed, FileHandle &out, QByteArray &temporary, FailureReason *why)
{
#ifdef O_TMPFILE
    if (unnamed) {
        out = FileHandle::adopt(
            ::open(Encoded(directory).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (!out.isOpen())
            out = FileHandle::failed(errno);
        if (!out.isOpen() && Refused(out.error()) && exists)
            return Step::InPlace;
        if (!out.isOpen() && out.error() != EOPNOTSUPP && out.error() != EISDIR && out.error() != EINVAL)
            return NoNewFile(out, directory, why);
    }
#endif
    if (out.isOpen())
        return Step::Done;
    unnamed = false;
    for (int tries = 0; tries < 20; ++tries) {
        temporary = Encoded(directory + QLatin1Char('/') + TemporaryName(fileName));
        out = FileHandle(QFile::decodeName(temporary), FileHandle::Mode::CreateNew, int(mode));
        if (out.isOpen())
            return Step::Done;
        if (out.error() != EEXIST)
            return Refused(out.error()) && exists ? Step::InPlace : NoNewFile(out, directory, why);
    }
    return Step::Failed;
}

// The new bytes go to a file of our own beside the target, which is then renamed over it. Where
// the system offers unnamed temporary files (`unnamed`), the file gets its name only once it is
// complete, so that a save killed before leaves nothing behind.
Step ReplaceByRename(const QString &target, const std::optional<FileStatus> &status, const ByteSource &source,
    const std::function<bool()> &unchanged, bool unnamed, int newFileMode, FailureReason *why)
{
    const bool exists = status.has_value();
    const QFileInfo info(target);
    const QString directory = info.absolutePath();
    const QByteArray path = Encoded(target);
    struct stat oldStat;
    if (exists && ::stat(path.constData(), &oldStat) != 0)
        return Step::Failed;
    const struct stat *old = exists ? &oldStat : nullptr;
    RemoveStaleTemporaries(directory);

    // Readable by the owner alone until it has the target's mode; a new file gets the usual one,
    // or exactly the bits asked for.
    const mode_t mode = old || newFileMode >= 0 ? 0600 : 0666;
    FileHandle out;
    QByteArray temporary;
    if (const Step opened
        = OpenReplacement(directory, info.fileName(), mode, exists, unnamed, out, temporary, why);
        opened != Step::Done)
        return opened;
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

    if (old && !CarryMetadata(path, *old, out.native()))
        return Step::InPlace;
    if (!old && newFileMode >= 0 && ::fchmod(out.native(), mode_t(newFileMode) & 07777) != 0)
        return Step::Failed;
    qint64 written = 0;
    const ByteSink sink = SinkInto(out, written, target, why);
    if (!source(sink) || !Synced(out, why))
        return Step::Failed;
    if (unchanged && !unchanged())
        return Step::Changed;

    // An unnamed file gets its name only now, just before the rename: a save killed before leaves
    // nothing, one killed between the two a file of ours (which a later save clears away).
    if (unnamed) {
        temporary = Encoded(directory + QLatin1Char('/') + TemporaryName(info.fileName()));
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(out.native());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0) {
            temporary.clear();
            return Step::NoUnnamedFile;
        }
    }
    // A user.ini that is a mount point of its own (a single file mounted into a container or a
    // sandbox) cannot be renamed over, nor one whose name leads to another file system: both are
    // written in place.
    if (::rename(temporary.constData(), path.constData()) != 0)
        return (Refused(errno) || errno == EBUSY || errno == EXDEV) && old ? Step::InPlace : Step::Failed;
    // The directory is not synced: after a power cut the rename may be lost, but then the old
    // file is there, complete, and a save is not held up by a second wait for the disk.
    cleanup.armed = false;
    return Step::Done;
}

#else // Windows

// Saves killed between creating their temporary file and putting it in place leave it behind.
void RemoveStaleTemporaries(const QString &directory)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDirIterator entries(
        directory, { QStringLiteral(".*.bindex-*.tmp") }, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (IsOurTemporaryName(entry.fileName().toUtf8()) && !entry.isSymbolicLink()
            && entry.lastModified().toUTC().secsTo(now) > StaleTemporaryAgeSeconds)
            QFile::remove(entry.filePath());
    }
}

// The compatibility layer (wine) has its ReplaceFileW rename the old file out of the way, delete
// it, and only then rename the new one into place: a save killed in between leaves no file at the
// name, and the next save would start a new, empty profile. Its rename over an existing file is one
// rename of the host system, and its ReplaceFileW keeps nothing that this would lose.
bool ReplaceLeavesAGap()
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
Step ReplaceByRename(const QString &target, const std::optional<FileStatus> &old, const ByteSource &source,
    const std::function<bool()> &unchanged, bool, int, FailureReason *why)
{
    const bool exists = old.has_value();
    const QFileInfo info(target);
    const QString directory = info.absolutePath();
    RemoveStaleTemporaries(directory);

    FileHandle out;
    QString temporary;
    for (int tries = 0; tries < 20 && !out.isOpen(); ++tries) {
        temporary = directory + QLatin1Char('/') + TemporaryName(info.fileName());
        out = FileHandle(temporary, FileHandle::Mode::CreateNew);
        if (!out.isOpen() && out.error() != ERROR_FILE_EXISTS && out.error() != ERROR_ALREADY_EXISTS)
            return out.refused() && exists ? Step::InPlace : NoNewFile(out, directory, why);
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
    const ByteSink sink = SinkInto(out, written, target, why);
    if (!source(sink) || !Synced(out, why))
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
    const bool replaced = ReplaceLeavesAGap()
        ? ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        : ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, 0, nullptr, nullptr);
    if (replaced) {
        cleanup.armed = false;
        KeepAttributes(to, old->windowsAttributes);
        return Step::Done;
    }
    switch (::GetLastError()) {
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        // The old file is gone and the new one still has its temporary name: it is the only copy
        // there is, so it goes into place or stays where it is.
        cleanup.armed = false;
        if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
            return Step::Failed;
        KeepAttributes(to, old->windowsAttributes);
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

#endif

Step ReplaceInPlace(const QString &target, const FileStatus &old, const ByteSource &source,
    const std::function<bool()> &unchanged, FailureReason *why)
{
    if (old.size > MaxFileSize) {
        Fail(why, Failure::FileTooLarge, QDir::toNativeSeparators(target));
        return Step::Failed;
    }
    // Read and written through separate handles: while the file is compared with what was read,
    // this process must not hold it open for writing (see FileHandle::openForWritingElsewhere).
    const FileHandle in(target, FileHandle::Mode::Read);
    const std::optional<FileStatus> status = in.status();
    if (!status || !status->regular || status->identity != old.identity)
        return Step::Failed;
    KeptCopy kept;
    if (!kept.keep(target, in)) {
        Fail(why, Failure::KeptCopyFolder, QDir::toNativeSeparators(KeptCopy::folder()));
        return Step::Failed;
    }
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
    const ByteSink sink = SinkInto(out, written, target, why);
    if (source(sink) && out.truncate(written) && Synced(out, why)) {
        kept.discard();
        return Step::Done;
    }
    // The copy stays, and is reported at the next start, when even putting it back fails.
    if (kept.restore(out, status->size))
        kept.discard();
    return Step::Failed;
}

// Whether the program may write the existing file: what a player write-protects stays as it is
// (and Windows refuses such a file anyway). The system's own check, so root still may.
bool MayWrite([[maybe_unused]] const QString &path, [[maybe_unused]] const FileStatus &status)
{
#ifdef Q_OS_WIN
    return !status.readOnlyAttribute;
#else
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 || (errno != EACCES && errno != EROFS);
#endif
}

} // namespace

ReplaceResult ReplaceFile(const QString &target, const ByteSource &source,
    const std::function<bool()> &unchanged, const ReplaceOptions &options, FailureReason *why)
{
    if (target.isEmpty())
        return ReplaceResult::Failed;
    std::optional<QString> resolved = target;
    if (options.followLinks)
        resolved = FollowLinks(target);
    else if (QFileInfo(target).isSymbolicLink()) {
        Fail(why, Failure::NameIsALink, QDir::toNativeSeparators(target));
        return ReplaceResult::Failed;
    }
    if (!resolved)
        return ReplaceResult::Failed;
    bool missing = false;
    const std::optional<FileStatus> old = FileStatusOf(*resolved, &missing);
    if (old && !old->regular) {
        if (QFileInfo(*resolved).isDir())
            Fail(why, Failure::NameIsAFolder, QDir::toNativeSeparators(*resolved));
        return ReplaceResult::Failed;
    }
    if (!old && !missing)
        return ReplaceResult::Failed;
    if (old && !MayWrite(*resolved, *old)) {
        Fail(why, Failure::ReadOnly, QDir::toNativeSeparators(*resolved));
        return ReplaceResult::Failed;
    }

    Step step = Step::InPlace;
    // A rename would leave the other names of the file with the old contents.
    if (!old || old->links <= 1) {
        step = ReplaceByRename(*resolved, old, source, unchanged, true, options.newFileMode, why);
        if (step == Step::NoUnnamedFile)
            step = ReplaceByRename(*resolved, old, source, unchanged, false, options.newFileMode, why);
    }
    if (step == Step::InPlace && old)
        step = ReplaceInPlace(*resolved, *old, source, unchanged, why);
    switch (step) {
    case Step::Done:
        return ReplaceResult::Done;
    case Step::Changed:
        return ReplaceResult::Changed;
    default:
        return ReplaceResult::Failed;
    }
}

} // namespace bindex
