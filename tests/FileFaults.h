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

} // namespace
