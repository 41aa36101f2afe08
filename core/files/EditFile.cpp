#include "core/files/EditFile.h"

#include "core/files/ByteScan.h"
#include "core/files/FailureReason.h"
#include "core/files/FileHandle.h"
#include "core/files/FileLimits.h"
#include "core/files/FileLock.h"
#include "core/files/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstring>

namespace bindex {

namespace {

// How often a save reads a file again that changed under it before it gives up.
constexpr int EditAttempts = 5;

// The time stamp alone can miss a change: it moves in steps of milliseconds, so the bytes are
// compared too. A program that has the file open for writing may be halfway through rewriting it,
// even when it has not written anything since we read it (a pause longer than a whole save is
// enough); such a file is not as read either. On Windows such a writer also keeps ReplaceFileW
// from removing the file, and the save would go on in place, over its half-written file.
bool StillAsRead(const QString &file, const FileReading &reading)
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
        || in.openForWritingElsewhere())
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

// Why a file could not be read whole: too large, not a file at all, or its folder gone.
bool UnreadableFile(const QString &file, FailureReason *why)
{
    const std::optional<FileStatus> status = FileStatusOf(file);
    if (const QString folder = QFileInfo(file).absolutePath(); !status && !QFileInfo(folder).isDir())
        return Fail(why, Failure::FolderMissing, QDir::toNativeSeparators(folder));
    if (status && !status->regular)
        return Fail(why, Failure::SourceNotAFile, QDir::toNativeSeparators(file));
    if (status && status->size > MaxFileSize)
        return Fail(why, Failure::FileTooLarge, QDir::toNativeSeparators(file));
    return false;
}

} // namespace

bool EditFile(const QString &target, const FileEdit &edit, FailureReason *why)
{
    if (target.isEmpty())
        return false;
    const FileLock lock(target);
    if (!lock.isLocked()) {
        if (lock.heldElsewhere())
            Fail(why, Failure::HeldElsewhere, QDir::toNativeSeparators(target));
        return UnreadableFile(target, why);
    }
    for (int attempt = 0; attempt < EditAttempts; ++attempt) {
        // The same reading as every lookup's, so a save sees the file as the reader does.
        const FileReading reading = ReadFile(target);
        if (reading.outcome == FileReading::Outcome::Failed)
            return UnreadableFile(target, why);
        const std::optional<QByteArray> bytes = edit(reading.bytes);
        if (!bytes)
            return false;
        const ReplaceResult result = ReplaceFile(
            target, [&](const ByteSink &sink) { return sink(bytes->constData(), bytes->size()); },
            [&] { return StillAsRead(target, reading); }, {}, why);
        if (result != ReplaceResult::Changed)
            return result == ReplaceResult::Done;
        // A writer that is still at it is given a moment to finish.
        QThread::msleep(10 << attempt);
    }
    return Fail(why, Failure::KeptChanging, QDir::toNativeSeparators(target));
}

} // namespace bindex
