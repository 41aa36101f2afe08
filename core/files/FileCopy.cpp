#include "core/files/FileCopy.h"

#include "core/files/FailureReason.h"
#include "core/files/FileHandle.h"
#include "core/files/FileLimits.h"
#include "core/files/FileLock.h"
#include "core/files/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>

namespace bindex {

namespace {

// The source, opened without waiting (opening a pipe plainly blocks until someone writes to it) and
// judged by what was opened, not by a lookup of its name: on Windows a name also reaches devices
// ("NUL") and pipes (\\.\pipe\...), which the lookup need not tell from files, and a read of a
// pipe that nobody writes to never returns.
class Source
{
public:
    explicit Source(const QString &path)
        : m_path(path)
        , m_file(path, FileHandle::Mode::Read)
    {
        m_status = m_file.isOpen() ? m_file.status() : std::nullopt;
        m_open = m_status && m_status->regular && m_status->size <= MaxFileSize;
    }

    bool isOpen() const { return m_open; }
    // Why it did not open, in `why`; false.
    bool refusal(const QString &path, FailureReason *why) const
    {
        const QString name = QDir::toNativeSeparators(path);
        if (!m_file.isOpen())
            return Fail(why, m_file.notFound() ? Failure::SourceMissing : Failure::Unknown, name);
        if (m_status && !m_status->regular)
            return Fail(why, Failure::SourceNotAFile, name);
        if (m_status && m_status->size > MaxFileSize)
            return Fail(why, Failure::FileTooLarge, name);
        return false;
    }
    int permissions() const { return CopyPermissions(m_status); }

    bool copyTo(const ByteSink &sink, FailureReason *why)
    {
        char buffer[64 * 1024];
        for (qint64 offset = 0;;) {
            const qint64 got = m_file.readAt(buffer, sizeof buffer, offset);
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            // A file that grows while it is copied is still held to the limit.
            offset += got;
            if (offset > MaxFileSize)
                return Fail(why, Failure::FileTooLarge, QDir::toNativeSeparators(m_path));
            if (!sink(buffer, got))
                return false;
        }
    }

private:
    QString m_path;
    FileHandle m_file;
    std::optional<FileStatus> m_status;
    bool m_open = false;
};

} // namespace

bool FileCopy(const QString &source, const QString &target, FailureReason *why)
{
    if (source.isEmpty() || target.isEmpty())
        return false;
    // A directory in the target's place would only fail at the rename, after the whole copy.
    if (QFileInfo(target).isDir())
        return Fail(why, Failure::NameIsAFolder, QDir::toNativeSeparators(target));
    // The source is user.ini: a save of it must not run into the copy, which is read whole under
    // its lock.
    const FileLock lock(source);
    if (!lock.isLocked()) {
        if (lock.heldElsewhere())
            Fail(why, Failure::HeldElsewhere, QDir::toNativeSeparators(source));
        else if (!QFileInfo::exists(source))
            Fail(why, Failure::SourceMissing, QDir::toNativeSeparators(source));
        return false;
    }
    Source in(source);
    if (!in.isOpen())
        return in.refusal(source, why);
    // The copy is a file of its own in the chosen folder, never written through a link at its name.
    const ReplaceOptions options { false, in.permissions() };
    return ReplaceFile(
               target, [&](const ByteSink &sink) { return in.copyTo(sink, why); }, {}, options, why)
        == ReplaceResult::Done;
}

} // namespace bindex
