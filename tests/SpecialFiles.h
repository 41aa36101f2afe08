#pragma once
// Names that open like files but are none: a named pipe that nobody writes to, so that a plain
// open or read of it would wait for ever, and a device. On Unix the pipe is made at the path given;
// on Windows pipes live in their own namespace (\\.\pipe\), so it is made there under a name of its
// own, and the path given only names it. It goes when the object does.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUuid>

#ifdef Q_OS_WIN
#include <vector>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

class NamedPipe
{
public:
    // On Windows each open takes one instance of the pipe, and a reader may open a path more than
    // once (its status, its bytes): there are `instances` of them. Our end of each never waits,
    // so that what clients did can be looked at afterwards.
    explicit NamedPipe(const QString &path, [[maybe_unused]] int instances = 16)
    {
#ifdef Q_OS_WIN
        m_path = QStringLiteral("\\\\.\\pipe\\bindex-") + QFileInfo(path).fileName() + QLatin1Char('-')
            + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const std::wstring name = m_path.toStdWString();
        for (int i = 0; i < instances; ++i) {
            const HANDLE instance = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_NOWAIT, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0,
                nullptr);
            if (instance == INVALID_HANDLE_VALUE)
                break;
            m_instances.push_back(instance);
        }
        m_made = !m_instances.empty();
#else
        m_path = path;
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
    }
    ~NamedPipe()
    {
#ifdef Q_OS_WIN
        for (const HANDLE instance : m_instances)
            ::CloseHandle(instance);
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

#ifdef Q_OS_WIN
    // How many instances a client opened, whether it still holds them or not. One left never
    // opened shows that the opens did not run out of instances.
    int opened() const
    {
        int count = 0;
        for (const HANDLE instance : m_instances) {
            // Without waiting, connecting tells the state: still listening, or a client came.
            if (!::ConnectNamedPipe(instance, nullptr) && ::GetLastError() != ERROR_PIPE_LISTENING)
                ++count;
        }
        return count;
    }
    int instances() const
    {
        return int(m_instances.size());
    }

    // What clients wrote into the pipe; it stays there after they close their end.
    QByteArray written() const
    {
        QByteArray bytes;
        for (const HANDLE instance : m_instances) {
            char buffer[4096];
            DWORD got = 0;
            while (::ReadFile(instance, buffer, sizeof buffer, &got, nullptr) && got > 0)
                bytes.append(buffer, qsizetype(got));
        }
        return bytes;
    }
#endif

private:
    QString m_path;
    bool m_made = false;
#ifdef Q_OS_WIN
    std::vector<HANDLE> m_instances;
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
