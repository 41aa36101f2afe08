#pragma once
// Arranging the failures a save must survive: a medium that fills up, a small file system of its
// own that can be filled or made read-only, and (on Windows) a named pipe where a file should be.

#include <QDir>
#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif
#ifdef Q_OS_WIN
#include <QByteArray>
#include <QRandomGenerator>
#include <QtGlobal>

#include <vector>
#include <windows.h>
// The system's macro would rename the program's own ReplaceFile in every header that follows.
#undef ReplaceFile
#endif

namespace {

// While it lives, writes beyond `limit` bytes fail as they do on a full medium, also for a test
// that runs as root. Windows has no limit of the kind: there it changes nothing.
class MediumFull
{
public:
    explicit MediumFull(qint64 limit = 64 * 1024)
    {
#ifdef Q_OS_UNIX
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &small);
#else
        Q_UNUSED(limit);
#endif
    }
    ~MediumFull()
    {
#ifdef Q_OS_UNIX
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
#endif
    }
    MediumFull(const MediumFull &) = delete;
    MediumFull &operator=(const MediumFull &) = delete;

private:
#ifdef Q_OS_UNIX
    rlimit saved {};
    void (*previousHandler)(int) = SIG_DFL;
#endif
};

// A small tmpfs of its own, where the machine lets us mount one (as root, in most containers).
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QString &where, const char *options = "size=256k")
        : m_path(where)
    {
        QDir().mkpath(where);
#ifdef Q_OS_LINUX
        m_mounted = ::mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", 0, options) == 0;
#else
        Q_UNUSED(options);
#endif
    }
    ~SmallFileSystem()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
#endif
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const
    {
        return m_mounted;
    }

    bool makeReadOnly()
    {
#ifdef Q_OS_LINUX
        return ::mount(
                   nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
            == 0;
#else
        return false;
#endif
    }

    // Fills what is left of it with the file "filler"; false when that cannot be made.
    bool fill() const
    {
        QFile filler(m_path + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) { }
        return true;
    }

private:
    QString m_path;
    bool m_mounted = false;
};

#ifdef Q_OS_WIN
// A named pipe of its own, \\.\pipe\<unique name>, which the file functions open as they open a
// file. It never sends a byte, so a reader that read from it would wait for ever. Each open takes
// one instance of the pipe, and a reader may open a path more than once (its lock, its status,
// its bytes): there are instances for all of them. Its end of each instance never waits, so that
// what clients did can be looked at afterwards.
class NamedPipe
{
public:
    explicit NamedPipe(int instances = 16)
        : m_path(QStringLiteral("\\\\.\\pipe\\bindex-test-%1-%2")
                     .arg(::GetCurrentProcessId())
                     .arg(QRandomGenerator::global()->generate()))
    {
        const std::wstring name = m_path.toStdWString();
        for (int i = 0; i < instances; ++i) {
            const HANDLE instance = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_NOWAIT, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0,
                nullptr);
            if (instance == INVALID_HANDLE_VALUE)
                break;
            m_instances.push_back(instance);
        }
    }
    ~NamedPipe()
    {
        for (const HANDLE instance : m_instances)
            ::CloseHandle(instance);
    }
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool isValid() const { return !m_instances.empty(); }
    QString path() const { return m_path; }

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
    int instances() const { return int(m_instances.size()); }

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

private:
    QString m_path;
    std::vector<HANDLE> m_instances;
};
#endif

} // namespace
