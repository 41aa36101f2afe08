#pragma once
// Starting the helper programs (tests/helper_*.cpp) as child processes: as another user, or under
// a file-size limit, with the system's default answer to exceeding it (ending the process) unless
// the program itself says otherwise.
//
// A child of another user must be able to reach its program: the build tree may lie where only
// its owner may enter (a clone in /root), so the program is first copied into a folder of its own
// that everyone may enter. Where even the temporary folder cannot be reached, the test is told why.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The helper program `name` of the build, in native form.
[[maybe_unused]] QString ChildProgramPath(const QString &name)
{
#ifdef Q_OS_WIN
    const QString program = name + QStringLiteral(".exe");
#else
    const QString program = name;
#endif
    const QString inTests = QStringLiteral(BINDEX_BINARY_DIR "/tests/") + program;
    return QFileInfo::exists(inTests) ? inTests : QStringLiteral(BINDEX_BINARY_DIR "/") + program;
}

#ifdef Q_OS_UNIX

// The unprivileged user that a test running as root lends its child processes; nothing when the
// test cannot switch users (it does not run as root, or the machine has no such user).
[[maybe_unused]] std::optional<passwd> OtherUser()
{
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd *user = ::getpwnam("nobody");
    if (!user)
        return std::nullopt;
    return *user;
}

struct ChildSetup
{
    std::optional<passwd> user;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

// Whether everyone may pass through every folder on the way to `path`.
[[maybe_unused]] bool ReachableByEveryone(const QString &path)
{
    for (QString folder = QFileInfo(path).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
        struct stat st;
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (QDir(folder).isRoot())
            return true;
    }
}

// `program` where a child of another user can reach it: a copy in a folder of this test's own that
// everyone may enter, kept while the test runs. "" with `why` set when there is no such place.
[[maybe_unused]] QString ReachableProgram(const QString &program, QString *why)
{
    static const auto world = [] {
        auto dir = std::make_unique<QTemporaryDir>();
        if (dir->isValid())
            QFile::setPermissions(dir->path(),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                    | QFileDevice::ExeOther);
        return dir;
    }();
    const QString copy = world->filePath(QFileInfo(program).fileName());
    if (!world->isValid() || !ReachableByEveryone(copy)) {
        *why = QStringLiteral("no folder that another user may enter: ") + world->path();
        return QString();
    }
    if (!QFileInfo::exists(copy)
        && (!QFile::copy(program, copy)
            || !QFile::setPermissions(copy,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                    | QFileDevice::ExeOther))) {
        *why = QStringLiteral("cannot copy ") + program + QStringLiteral(" where another user may reach it");
        return QString();
    }
    return copy;
}

// Starts `program` with `setup`; false, with `why` set, when it cannot be started (a child that
// could not become the other user ends at once with code 99).
[[maybe_unused]] bool StartChild(
    QProcess &child, QString program, const QStringList &arguments, const ChildSetup &setup, QString *why)
{
    if (setup.user) {
        program = ReachableProgram(program, why);
        if (program.isEmpty())
            return false;
    }
    child.setChildProcessModifier([setup] {
        std::signal(SIGXFSZ, SIG_DFL);
        if (setup.fileSizeLimit != RLIM_INFINITY) {
            rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = setup.fileSizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.user) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(setup.user->pw_gid) != 0
                || ::setuid(setup.user->pw_uid) != 0)
                ::_exit(99);
        }
    });
    child.start(program, arguments);
    if (!child.waitForStarted()) {
        *why = program + QStringLiteral(": ") + child.errorString();
        return false;
    }
    return true;
}

#endif

// A child process that holds the lock of `file` until it is killed.
class LockHolder
{
public:
    explicit LockHolder(const QString &file, const QString &dataDir = QString())
    {
        if (!dataDir.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("BINDEX_DATA_DIR"), dataDir);
            m_child.setProcessEnvironment(environment);
        }
        m_child.start(ChildProgramPath(QStringLiteral("helper_lock")), { file });
        m_holds = m_child.waitForReadyRead(20000) && m_child.readLine().trimmed() == "locked";
    }
    ~LockHolder() { kill(); }

    bool holds() const { return m_holds; }
    void kill()
    {
        if (m_child.state() == QProcess::NotRunning)
            return;
        m_child.kill();
        m_child.waitForFinished();
    }

private:
    QProcess m_child;
    bool m_holds = false;
};

} // namespace
