#include "platform/FileCopy.h"

#include "core/FileLimits.h"
#include "core/FileLock.h"
#include "core/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bindex {

namespace {

// The source, opened without waiting: opening a pipe plainly blocks until someone writes to it.
class Source
{
public:
    explicit Source(const QString &path)
    {
#ifdef Q_OS_UNIX
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxFileSize
            || !m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return;
        }
#else
        m_file.setFileName(path);
        if (!QFileInfo(path).isFile() || QFileInfo(path).size() > MaxFileSize
            || !m_file.open(QIODevice::ReadOnly))
            return;
#endif
        m_open = true;
    }

    bool isOpen() const
    {
        return m_open;
    }

    bool copyTo(const ByteSink &sink)
    {
        if (!m_file.seek(0))
            return false;
        char buffer[64 * 1024];
        qint64 total = 0;
        for (;;) {
            const qint64 got = m_file.read(buffer, sizeof buffer);
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            // A file that grows while it is copied is still held to the limit.
            total += got;
            if (total > MaxFileSize || !sink(buffer, got))
                return false;
        }
    }

private:
    QFile m_file;
    bool m_open = false;
};

} // namespace

bool FileCopy(const QString &source, const QString &target)
{
    if (source.isEmpty() || target.isEmpty())
        return false;
    // A directory in the target's place would only fail at the rename, after the whole copy.
    if (QFileInfo(target).isDir())
        return false;
    Source in(source);
    if (!in.isOpen())
        return false;
    // The target may be user.ini itself (a restore): no save of ours may run into the copy.
    const FileLock lock(target);
    if (!lock.isLocked())
        return false;
    return ReplaceFile(target, [&](const ByteSink &sink) { return in.copyTo(sink); }) == ReplaceResult::Done;
}

} // namespace bindex
