#pragma once
// Names that open like files but are none: a named pipe that nobody writes to, so that a plain
// open or read of it would wait for ever, and a device. On Unix the pipe is made at the path given;
// on Windows pipes live in their own namespace (\\.\pipe\), so it is made there under a name of its
// own, and the path given only names it. It goes when the object does.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUuid>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

class NamedPipe
{
public:
    explicit NamedPipe(const QString &path)
    {
#ifdef Q_OS_WIN
        m_path = QStringLiteral("\\\\.\\pipe\\bindex-") + QFileInfo(path).fileName() + QLatin1Char('-')
            + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The server's end writes, so that a reader may open the other; it never does write.
        m_handle = ::CreateNamedPipeW(reinterpret_cast<const wchar_t *>(m_path.utf16()), PIPE_ACCESS_OUTBOUND,
            PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
        m_made = m_handle != INVALID_HANDLE_VALUE;
#else
        m_path = path;
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
    }
    ~NamedPipe()
    {
#ifdef Q_OS_WIN
        if (m_made)
            ::CloseHandle(m_handle);
#else
        if (m_made)
            QFile::remove(m_path);
#endif
    }
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool made() const
    {
        return m_made;
    }
    QString path() const
    {
        return m_path;
    }

private:
    QString m_path;
    bool m_made = false;
#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#endif
};

// A device that any program may open for reading: on Unix one that never ends (/dev/zero), on
// Windows the null device, which ends at once and would leave an empty copy.
[[maybe_unused]] QString readableDevice()
{
#ifdef Q_OS_WIN
    return QStringLiteral("NUL");
#else
    return QStringLiteral("/dev/zero");
#endif
}

} // namespace
