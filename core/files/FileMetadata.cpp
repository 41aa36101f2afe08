#include "core/files/FileMetadata.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QByteArray>
#include <QList>

#include <cerrno>
#include <functional>
#include <optional>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace bindex {

#ifdef Q_OS_WIN

// The attributes a player or the game may have given the file. ReplaceFileW carries them over on
// Windows' own file systems; some others (file servers, the compatibility layer) drop them, so
// they are set again where they went missing.
void KeepAttributes(const std::wstring &path, quint32 old)
{
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD now = ::GetFileAttributesW(path.c_str());
    if (now != INVALID_FILE_ATTRIBUTES && (now & kept) != (old & kept))
        ::SetFileAttributesW(path.c_str(), (now & ~kept) | (old & kept));
}

#else

namespace {

#ifdef Q_OS_LINUX
std::optional<QList<QByteArray>> AttributeNames(const std::function<ssize_t(char *, size_t)> &list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional<QList<QByteArray>>(QList<QByteArray>()) : std::nullopt;
        QByteArray names(size, Qt::Uninitialized);
        const ssize_t got = list(names.data(), size_t(names.size()));
        if (got < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (got < 0)
            return std::nullopt;
        names.truncate(got);
        if (names.endsWith('\0'))
            names.chop(1);
        return names.isEmpty() ? QList<QByteArray>() : names.split('\0');
    }
}

// Gives the new file exactly the target's extended attributes (access control lists among them).
// Security labels are the system's to set: they are copied where the process may, and otherwise
// left as the system gave them.
bool CopyAttributes(const QByteArray &target, int fd)
{
    const std::optional<QList<QByteArray>> names = AttributeNames(
        [&](char *list, size_t size) { return ::listxattr(target.constData(), list, size); });
    if (!names)
        return false;
    for (const QByteArray &name : *names) {
        const bool label = name.startsWith("security.selinux");
        QByteArray value;
        for (;;) {
            const ssize_t size = ::getxattr(target.constData(), name.constData(), nullptr, 0);
            if (size < 0)
                return label;
            value.resize(size);
            const ssize_t got = ::getxattr(target.constData(), name.constData(), value.data(), size_t(size));
            if (got >= 0) {
                value.truncate(got);
                break;
            }
            if (errno != ERANGE)
                return label;
        }
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0 && !label)
            return false;
    }
    // What the new file got from its directory (a default access control list) and the target
    // lacks.
    const std::optional<QList<QByteArray>> own
        = AttributeNames([&](char *list, size_t size) { return ::flistxattr(fd, list, size); });
    if (!own)
        return false;
    for (const QByteArray &name : *own) {
        if (!names->contains(name) && !name.startsWith("security.")
            && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    }
    return true;
}
#endif

} // namespace

bool CarryMetadata(const QByteArray &target, const struct stat &old, int fd)
{
    // Only root may give a file away; anyone may set a group they belong to.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
#ifdef Q_OS_LINUX
    if (!CopyAttributes(target, fd))
        return false;
#else
    Q_UNUSED(target);
#endif
    // Last: a change of owner or of the access list clears set-id bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    struct stat now;
    return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid
        && (now.st_mode & 07777) == (old.st_mode & 07777);
}

#endif

} // namespace bindex
