#pragma once
// A folder that refuses new files to the user the test runs as, for as long as the object lives.
// On Unix its mode loses the write bits. On Windows that would only set the read-only attribute,
// which the system ignores on a folder; there an entry of the folder's access list denies the
// user the right to add files and folders, and the folder's own list comes back at the end.
//
// made() says whether the folder could be made read-only; nothing is undone that was not done.

#include <QDir>
#include <QFile>
#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>

#include <aclapi.h>

#include <string>
#include <vector>
#endif

namespace {

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : m_path(path)
    {
#ifdef Q_OS_WIN
        m_name = QDir::toNativeSeparators(path).toStdWString();
        PACL current = nullptr;
        if (::GetNamedSecurityInfoW(m_name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                nullptr, &current, nullptr, &m_saved)
            != ERROR_SUCCESS)
            return;
        m_savedList = current;
        std::vector<char> user;
        if (!currentUser(user))
            return;
        EXPLICIT_ACCESS_W deny {};
        deny.grfAccessPermissions = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD;
        deny.grfAccessMode = DENY_ACCESS;
        deny.grfInheritance = NO_INHERITANCE;
        ::BuildTrusteeWithSidW(&deny.Trustee, reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid);
        PACL denying = nullptr;
        if (::SetEntriesInAclW(1, &deny, current, &denying) != ERROR_SUCCESS)
            return;
        m_made = ::SetNamedSecurityInfoW(m_name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                     nullptr, denying, nullptr)
            == ERROR_SUCCESS;
        ::LocalFree(denying);
#else
        m_made = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
#endif
    }

    ~ReadOnlyFolder()
    {
#ifdef Q_OS_WIN
        if (m_made)
            ::SetNamedSecurityInfoW(m_name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                nullptr, m_savedList, nullptr);
        if (m_saved)
            ::LocalFree(m_saved);
#else
        if (m_made)
            QFile::setPermissions(
                m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    }

    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool made() const
    {
        return m_made;
    }

private:
#ifdef Q_OS_WIN
    // The TOKEN_USER of this process, which holds the user's security identifier.
    static bool currentUser(std::vector<char> &user)
    {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
            return false;
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user.resize(size);
        const bool known = size > 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
        ::CloseHandle(token);
        return known;
    }

    std::wstring m_name;
    PSECURITY_DESCRIPTOR m_saved = nullptr;
    PACL m_savedList = nullptr; // inside m_saved
#endif
    QString m_path;
    bool m_made = false;
};

} // namespace
