#pragma once
// The drive list: a drop-down list of the places a user can browse. On Windows these are the
// drives; elsewhere they are the mounted volumes, "/" first and then the others by path, with the
// kernel's pseudo file systems (proc, sysfs, cgroup, ...) left out.

#include <QByteArray>
#include <QComboBox>
#include <QList>
#include <QString>

namespace bindex {

struct DriveEntry
{
    QString rootPath; // native separators, "C:\" or "/" or "/media/usb"
    QString name; // the volume's label, "" where it has none
    QByteArray fileSystemType; // "ext4", "proc", ...; empty where unknown (Windows drives)
};

// The entries a user can browse, in the order the list shows them: pseudo file systems and the
// kernel's own trees (/proc, /sys, /dev, /run apart from /run/media) are dropped, a root mounted
// twice is listed once, "/" comes first and the others follow by path.
QList<DriveEntry> BrowsableDrives(QList<DriveEntry> volumes);

// What the system has mounted now, before filtering.
QList<DriveEntry> MountedDrives();

// The drive whose root holds `path`: the entry with the longest root that is a prefix of it; -1
// when none is.
int DriveIndexForPath(const QList<DriveEntry> &drives, const QString &path);

class DriveList : public QComboBox
{
    Q_OBJECT
public:
    // Filled from BrowsableDrives(MountedDrives()), showing the drive of the current directory.
    explicit DriveList(QWidget *parent = nullptr);

    // The chosen drive's root path, "" when the list is empty.
    QString drive() const;

    // Chooses the entry for `root` and raises Change as a pick of the user does. An unknown drive
    // changes nothing and gives false.
    bool setDrive(const QString &root);

    // Replaces the entries, choosing the drive of the current directory; raises no Change.
    void setDrives(const QList<DriveEntry> &drives);
    QList<DriveEntry> drives() const { return m_entries; }

    // The text an entry shows: its root, followed by its label in brackets where it has one.
    static QString displayText(const DriveEntry &entry);

signals:
    // The user picked a drive (mouse, arrow keys or typing).
    void Change();

private:
    QList<DriveEntry> m_entries;
};

} // namespace bindex
