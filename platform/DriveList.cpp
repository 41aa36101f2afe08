#include "platform/DriveList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace bindex {

namespace {

// File systems that hold no files of a user: the kernel's views of itself and mount helpers.
bool IsPseudoFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> pseudo = {
        "proc",
        "sysfs",
        "devtmpfs",
        "devpts",
        "cgroup",
        "cgroup2",
        "securityfs",
        "pstore",
        "debugfs",
        "tracefs",
        "configfs",
        "fusectl",
        "mqueue",
        "hugetlbfs",
        "bpf",
        "autofs",
        "binfmt_misc",
        "nsfs",
        "efivarfs",
        "rpc_pipefs",
        "selinuxfs",
        "rootfs",
        "ramfs",
        "devfs",
        "fdescfs",
        "procfs",
        "kernfs",
        "linprocfs",
        "linsysfs",
        "fuse.gvfsd-fuse",
        "fuse.portal",
        "fuse.lxcfs",
    };
    return pseudo.contains(type);
}

bool IsBelow(const QString &path, const QString &directory)
{
    return path == directory || path.startsWith(directory + QLatin1Char('/'));
}

// Mount points of the system's runtime state; removable media mounted under /run/media stay.
bool IsSystemTree(const QString &root)
{
    const QString path = QDir::fromNativeSeparators(root);
    if (IsBelow(path, QStringLiteral("/run/media")))
        return false;
    for (const char *tree : { "/proc", "/sys", "/dev", "/run", "/var/run", "/var/lock" }) {
        if (IsBelow(path, QLatin1String(tree)))
            return true;
    }
    return false;
}

Qt::CaseSensitivity PathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

QString Clean(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

} // namespace

QList<DriveEntry> BrowsableDrives(QList<DriveEntry> volumes)
{
    QList<DriveEntry> result;
    QSet<QString> seen;
    for (DriveEntry &volume : volumes) {
        if (volume.rootPath.isEmpty() || IsPseudoFileSystem(volume.fileSystemType)
            || IsSystemTree(volume.rootPath))
            continue;
        const QString key
            = PathCase() == Qt::CaseInsensitive ? Clean(volume.rootPath).toLower() : Clean(volume.rootPath);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(std::move(volume));
    }
    std::sort(result.begin(), result.end(), [](const DriveEntry &a, const DriveEntry &b) {
        const QString left = Clean(a.rootPath), right = Clean(b.rootPath);
        const bool leftRoot = left == QLatin1String("/"), rightRoot = right == QLatin1String("/");
        if (leftRoot != rightRoot)
            return leftRoot;
        return left.compare(right, PathCase()) < 0;
    });
    return result;
}

QList<DriveEntry> MountedDrives()
{
    QList<DriveEntry> drives;
#ifdef Q_OS_WIN
    // Every drive letter, ready or not: a drive without a medium is listed and fails when picked.
    for (const QFileInfo &drive : QDir::drives()) {
        DriveEntry entry { QDir::toNativeSeparators(drive.absoluteFilePath()), QString(), QByteArray() };
        const QStorageInfo volume(drive.absoluteFilePath());
        if (volume.isValid() && volume.isReady())
            entry.name = volume.name();
        drives.append(entry);
    }
#else
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        // Single files bind-mounted into place (containers do this for /etc/hosts) are no drives.
        if (!QFileInfo(volume.rootPath()).isDir())
            continue;
        drives.append(
            { QDir::toNativeSeparators(volume.rootPath()), volume.name(), volume.fileSystemType() });
    }
#endif
    return drives;
}

int DriveIndexForPath(const QList<DriveEntry> &drives, const QString &path)
{
    const QString target = Clean(path);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives.size(); ++i) {
        const QString root = Clean(drives[i].rootPath);
        const bool holds = root.endsWith(QLatin1Char('/'))
            ? target.startsWith(root, PathCase())
            : (target.compare(root, PathCase()) == 0
                || target.startsWith(root + QLatin1Char('/'), PathCase()));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

DriveList::DriveList(QWidget *parent)
    : QComboBox(parent)
{
    setDrives(BrowsableDrives(MountedDrives()));
    connect(this, &QComboBox::activated, this, [this] { emit Change(); });
}

QString DriveList::drive() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_entries.size() ? m_entries[index].rootPath : QString();
}

bool DriveList::setDrive(const QString &root)
{
    const QString wanted = Clean(root);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (Clean(m_entries[i].rootPath).compare(wanted, PathCase()) == 0) {
            setCurrentIndex(i);
            emit Change();
            return true;
        }
    }
    return false;
}

void DriveList::setDrives(const QList<DriveEntry> &drives)
{
    m_entries = drives;
    clear();
    for (const DriveEntry &entry : m_entries)
        addItem(displayText(entry));
    const int current = DriveIndexForPath(m_entries, QDir::currentPath());
    setCurrentIndex(current >= 0 ? current : (m_entries.isEmpty() ? -1 : 0));
}

QString DriveList::displayText(const DriveEntry &entry)
{
    if (entry.name.isEmpty())
        return entry.rootPath;
    return entry.rootPath + QStringLiteral(" [") + entry.name + QLatin1Char(']');
}

} // namespace bindex
