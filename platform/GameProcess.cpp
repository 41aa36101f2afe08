#include "platform/GameProcess.h"

#include <QFileInfo>

#include <utility>

#ifdef Q_OS_WIN
#include "core/files/FileHandle.h"

#include <QHash>

#include <vector>

#include <windows.h>
// After windows.h: it needs its types.
#include <tlhelp32.h>
#elif defined(Q_OS_LINUX)
#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bindex {

namespace {

GameProcessOverride *standIn = nullptr;

#ifdef Q_OS_LINUX

struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whether a path as the kernel names it (resolved, absolute) names something directly in the
// folder whose path and final slash are `prefix`. What is no file (a pipe, a socket) never does.
bool IsDirectlyIn(QByteArrayView path, QByteArrayView prefix)
{
    return path.size() > prefix.size() && path.startsWith(prefix)
        && !path.sliced(prefix.size()).contains('/');
}

// The whole of one of the kernel's files about a process; these tell no size in advance.
QByteArray ReadProcessFile(int process, const char *name)
{
    QByteArray bytes;
    const Descriptor file { ::openat(process, name, O_RDONLY | O_CLOEXEC) };
    if (file.fd < 0)
        return bytes;
    constexpr qsizetype chunk = 64 * 1024;
    for (;;) {
        const qsizetype had = bytes.size();
        bytes.resize(had + chunk);
        const ssize_t got = ::read(file.fd, bytes.data() + had, chunk);
        bytes.resize(had + std::max<ssize_t>(got, 0));
        if (got <= 0)
            return bytes;
    }
}

bool HasFileOpenIn(int process, QByteArrayView prefix)
{
    const int fds = ::openat(process, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fds < 0)
        return false;
    DIR *entries = ::fdopendir(fds);
    if (!entries) {
        ::close(fds);
        return false;
    }
    bool found = false;
    char target[PATH_MAX];
    while (!found) {
        const dirent *entry = ::readdir(entries);
        if (!entry)
            break;
        const ssize_t length = ::readlinkat(fds, entry->d_name, target, sizeof target);
        found = length > 0 && IsDirectlyIn(QByteArrayView(target, length), prefix);
    }
    ::closedir(entries);
    return found;
}

bool HasFileMappedIn(int process, QByteArrayView prefix)
{
    // Only the lines that hold the folder's path are looked at: a large program maps thousands
    // of files.
    const QByteArray maps = ReadProcessFile(process, "maps");
    for (qsizetype at = maps.indexOf(prefix); at >= 0; at = maps.indexOf(prefix, at + 1)) {
        qsizetype end = maps.indexOf('\n', at);
        if (end < 0)
            end = maps.size();
        // The path is the line's last field, after the spaces that align it.
        if (at > 0 && maps[at - 1] == ' ' && IsDirectlyIn(QByteArrayView(maps).sliced(at, end - at), prefix))
            return true;
        at = end;
    }
    return false;
}

QString CommandName(int process)
{
    QByteArray name = ReadProcessFile(process, "comm");
    if (name.endsWith('\n'))
        name.chop(1);
    return QString::fromUtf8(name);
}

std::optional<GameProcess> ScanProcesses(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    QByteArray prefix = QFile::encodeName(canonical);
    if (!prefix.endsWith('/'))
        prefix += '/';

    DIR *processes = ::opendir("/proc");
    if (!processes)
        return std::nullopt;
    const pid_t self = ::getpid();
    const uid_t user = ::geteuid();
    std::optional<GameProcess> found;
    while (!found) {
        const dirent *entry = ::readdir(processes);
        if (!entry)
            break;
        bool isProcess = false;
        const qint64 pid = QByteArrayView(entry->d_name).toLongLong(&isProcess);
        if (!isProcess || pid <= 0 || pid == self)
            continue;
        // Another user's processes are not ours to look into, and reading them would only be refused.
        const Descriptor process { ::openat(
            ::dirfd(processes), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
        struct stat status;
        if (process.fd < 0 || ::fstat(process.fd, &status) != 0 || status.st_uid != user)
            continue;
        if (HasFileOpenIn(process.fd, prefix) || HasFileMappedIn(process.fd, prefix))
            found = GameProcess { CommandName(process.fd), pid };
    }
    ::closedir(processes);
    return found;
}

#elif defined(Q_OS_WIN)

// The path the system resolves `path` to, links, junctions and short names followed; "" when it
// cannot be opened.
QString FinalPath(const QString &path)
{
    const HANDLE handle = ::CreateFileW(Win32Path(path).c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return QString();
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = 0;
    for (;;) {
        length = ::GetFinalPathNameByHandleW(
            handle, buffer.data(), DWORD(buffer.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length < buffer.size())
            break;
        buffer.resize(length + 1);
    }
    ::CloseHandle(handle);
    return QString::fromWCharArray(buffer.data(), length);
}

// The folder that holds the final path `path`; a root holds itself.
QString ParentOf(const QString &path)
{
    const qsizetype last = path.lastIndexOf(u'\\');
    if (last < 0 || last == path.size() - 1)
        return path;
    const QString parent = path.left(last);
    return parent.endsWith(u':') ? parent + u'\\' : parent;
}

// The full path of the process's program; "" when the process may not be asked.
QString ProgramPath(DWORD pid)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return QString();
    std::vector<wchar_t> buffer(32768);
    DWORD length = DWORD(buffer.size());
    const bool known = ::QueryFullProcessImageNameW(process, 0, buffer.data(), &length);
    ::CloseHandle(process);
    return known ? QString::fromWCharArray(buffer.data(), length) : QString();
}

std::optional<GameProcess> ScanProcesses(const QString &folder)
{
    const QString canonical = FinalPath(folder);
    if (canonical.isEmpty())
        return std::nullopt;
    const QString parent = ParentOf(canonical);
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const DWORD self = ::GetCurrentProcessId();
    // Most programs share a few folders (the system's own, a browser's); each is resolved once.
    QHash<QString, QString> resolved;
    std::optional<GameProcess> found;
    PROCESSENTRY32W entry {};
    entry.dwSize = sizeof entry;
    for (bool more = ::Process32FirstW(snapshot, &entry); more && !found;
         more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == self || entry.th32ProcessID == 0)
            continue;
        const QString program = ProgramPath(entry.th32ProcessID);
        const qsizetype cut = program.lastIndexOf(u'\\');
        if (cut <= 0)
            continue;
        const QString programFolder = program.left(cut);
        auto known = resolved.find(programFolder);
        if (known == resolved.end())
            known = resolved.insert(programFolder, FinalPath(programFolder));
        if (!known->isEmpty()
            && (known->compare(canonical, Qt::CaseInsensitive) == 0
                || known->compare(parent, Qt::CaseInsensitive) == 0))
            found = GameProcess { QString::fromWCharArray(entry.szExeFile), qint64(entry.th32ProcessID) };
    }
    ::CloseHandle(snapshot);
    return found;
}

#else

std::optional<GameProcess> ScanProcesses(const QString &)
{
    return std::nullopt;
}

#endif

} // namespace

GameProcessOverride::GameProcessOverride(std::optional<GameProcess> found)
    : found(std::move(found))
    , m_previous(standIn)
{
    standIn = this;
}

GameProcessOverride::~GameProcessOverride()
{
    standIn = m_previous;
}

std::optional<GameProcess> FindGameProcess(const QString &folder)
{
    if (standIn) {
        standIn->folders.append(folder);
        return standIn->found;
    }
    return ScanProcesses(folder);
}

} // namespace bindex
