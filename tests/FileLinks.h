#pragma once
// The other names a file can have, made and told apart the same way on Unix and Windows: symbolic
// links, hard links, and which file a name stands for. Also whether the test runs under the
// compatibility layer (wine), whose differences from Windows a test names where it meets them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// True when this Windows program runs under wine rather than on Windows.
[[maybe_unused]] bool underCompatibilityLayer()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

// A symbolic link at `link` that points at `target` (a relative target stays relative). Windows
// makes one only for an administrator or in developer mode; the layer reports success and makes
// nothing. Either way the link is checked to be there.
[[maybe_unused]] bool makeSymbolicLink(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
    const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
        | (QFileInfo(QFileInfo(link).dir(), target).isDir() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    if (!::CreateSymbolicLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(link).utf16()),
            reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()), flags))
        return false;
#else
    if (!QFile::link(target, link))
        return false;
#endif
    return QFileInfo(link).isSymbolicLink();
}

// Why makeSymbolicLink() made no link here, for the test that needs one to say when it skips.
[[maybe_unused]] const char *noSymbolicLinkReason()
{
    return underCompatibilityLayer()
        ? "the compatibility layer makes no symbolic links: its CreateSymbolicLinkW reports success, and "
          "nothing is at the link's name afterwards"
        : "Windows makes symbolic links only in developer mode or for an administrator";
}

[[maybe_unused]] bool hardLink(const QString &file, const QString &name)
{
#ifdef Q_OS_WIN
    return ::CreateHardLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(name).utf16()),
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(file).utf16()), nullptr);
#else
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0;
#endif
}

struct LinkedFile
{
    std::pair<quint64, quint64> identity; // device and inode, or volume and file index
    quint64 links = 0;
};

// Which file `path` names and how many names it has; nothing when there is none.
[[maybe_unused]] std::optional<LinkedFile> linkedFile(const QString &path)
{
#ifdef Q_OS_WIN
    const HANDLE handle
        = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
            FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return LinkedFile { { info.dwVolumeSerialNumber,
                            (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow },
        info.nNumberOfLinks };
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return LinkedFile { { quint64(st.st_dev), quint64(st.st_ino) }, quint64(st.st_nlink) };
#endif
}

} // namespace
