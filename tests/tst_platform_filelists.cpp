#include "TestFiles.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCommonStyle>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace bindex;

namespace {

QStringList roots(const QList<DriveEntry> &drives)
{
    QStringList result;
    for (const DriveEntry &drive : drives)
        result << QDir::fromNativeSeparators(drive.rootPath);
    return result;
}

QStringList entryNames(const DirectoryList &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}

// The height `style` gives a row of a list that holds a name and no picture.
int textRowHeight(QStyle *style, const QFont &font)
{
    QListWidget list;
    list.setStyle(style);
    list.setFont(font);
    list.addItem(QStringLiteral("System"));
    return list.sizeHintForRow(0);
}

QListWidgetItem *entryNamed(const DirectoryList &list, const QString &name)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->text() == name)
            return list.item(i);
    }
    return nullptr;
}

} // namespace

class tst_platform_filelists : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_startDirectory;

    // tree/ with subdirectories in mixed case, a hidden one, one with a blank, and a file.
    QString makeTree()
    {
        const QString tree = m_dir.filePath(QStringLiteral("tree"));
        QDir dir;
        for (const char *sub : { "b", "A", ".hidden", "c d", "A/deeper" })
            dir.mkpath(tree + QLatin1Char('/') + QLatin1String(sub));
        QFile file(tree + QStringLiteral("/file.txt"));
        file.open(QIODevice::WriteOnly);
        return QDir::cleanPath(tree);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_startDirectory = QDir::currentPath();
    }
    void cleanup() { QDir::setCurrent(m_startDirectory); }

#ifdef Q_OS_WIN
    // The system gives each drive once, by its letter; a letter given again in the other case is the
    // same drive, and the letters come in order.
    void browsableDrives_listEachDriveLetterOnceInOrder()
    {
        const QList<DriveEntry> given = {
            { QStringLiteral("D:\\"), QStringLiteral("Data"), "NTFS" },
            { QStringLiteral("C:\\"), QString(), "NTFS" },
            { QString(), QString(), QByteArray() },
            { QStringLiteral("Z:\\"), QString(), QByteArray() },
            { QStringLiteral("c:\\"), QString(), "NTFS" },
            { QStringLiteral("A:\\"), QString(), QByteArray() },
        };
        const QStringList expected
            = { QStringLiteral("A:/"), QStringLiteral("C:/"), QStringLiteral("D:/"), QStringLiteral("Z:/") };
        QCOMPARE(roots(BrowsableDrives(given)), expected);
        QCOMPARE(BrowsableDrives(given).at(2).name, QStringLiteral("Data"));
    }
#else
    void browsableDrives_leaveOutPseudoFileSystemsAndSortRootFirst()
    {
        const QList<DriveEntry> mounted = {
            { QStringLiteral("/home"), QString(), "ext4" },
            { QStringLiteral("/proc"), QString(), "proc" },
            { QStringLiteral("/sys/fs/cgroup"), QString(), "cgroup2" },
            { QStringLiteral("/dev/shm"), QString(), "tmpfs" },
            { QStringLiteral("/run/user/1000"), QString(), "tmpfs" },
            { QStringLiteral("/run/media/me/USB"), QStringLiteral("USB"), "vfat" },
            { QStringLiteral("/"), QString(), "ext4" },
            { QStringLiteral("/tmp"), QString(), "tmpfs" },
            { QStringLiteral("/media/data"), QStringLiteral("Data"), "ntfs" },
            { QStringLiteral("/proc/sys/fs/binfmt_misc"), QString(), "binfmt_misc" },
            { QStringLiteral("/mnt/auto"), QString(), "autofs" },
            { QStringLiteral("/"), QString(), "overlay" },
        };
        const QStringList expected = { QStringLiteral("/"), QStringLiteral("/home"),
            QStringLiteral("/media/data"), QStringLiteral("/run/media/me/USB"), QStringLiteral("/tmp") };
        QCOMPARE(roots(BrowsableDrives(mounted)), expected);
    }
#endif

    // On Windows the drives are letters, with a volume mounted in a folder of D:.
    void driveIndexForPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("drive");
#ifdef Q_OS_WIN
        QTest::newRow("drive root itself") << QStringLiteral("C:\\") << QStringLiteral("C:\\");
        QTest::newRow("below a drive") << QStringLiteral("D:\\Games\\System") << QStringLiteral("D:\\");
        QTest::newRow("letter in the other case") << QStringLiteral("c:\\games") << QStringLiteral("C:\\");
        QTest::newRow("forward slashes") << QStringLiteral("C:/Games") << QStringLiteral("C:\\");
        QTest::newRow("folder a volume is mounted in")
            << QStringLiteral("D:\\Mounted\\x") << QStringLiteral("D:\\Mounted");
        QTest::newRow("name sharing a prefix") << QStringLiteral("D:\\Mountedx") << QStringLiteral("D:\\");
#else
        QTest::newRow("root itself") << QStringLiteral("/") << QStringLiteral("/");
        QTest::newRow("below a mount") << QStringLiteral("/home/me/games") << QStringLiteral("/home");
        QTest::newRow("mount point itself") << QStringLiteral("/home") << QStringLiteral("/home");
        QTest::newRow("name sharing a prefix") << QStringLiteral("/homework") << QStringLiteral("/");
        QTest::newRow("deepest mount wins")
            << QStringLiteral("/home/me/usb/x") << QStringLiteral("/home/me/usb");
#endif
    }
    void driveIndexForPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, drive);
#ifdef Q_OS_WIN
        const QList<DriveEntry> drives
            = { { QStringLiteral("C:\\"), QString(), "NTFS" }, { QStringLiteral("D:\\"), QString(), "NTFS" },
                  { QStringLiteral("D:\\Mounted"),
                      QString(),
                      "NTFS" } };
#else
        const QList<DriveEntry> drives
            = { { QStringLiteral("/"), QString(), "ext4" }, { QStringLiteral("/home"), QString(), "ext4" },
                  { QStringLiteral("/home/me/usb"), QString(), "vfat" } };
#endif
        const int index = DriveIndexForPath(drives, path);
        QVERIFY(index >= 0);
        QCOMPARE(drives[index].rootPath, drive);
    }

    void driveList_startsOnTheDriveOfTheCurrentDirectory()
    {
        DriveList list;
        QVERIFY(list.count() > 0);
        QCOMPARE(list.count(), list.drives().size());
#ifdef Q_OS_WIN
        // Every entry is a drive letter with its separator, as the list shows it.
        for (const DriveEntry &drive : list.drives()) {
            const QString root = drive.rootPath;
            QVERIFY2(root.size() == 3 && root[0].isUpper() && root.endsWith(QLatin1String(":\\")),
                qPrintable(root));
        }
#else
        QCOMPARE(list.drives().first().rootPath, QStringLiteral("/"));
#endif
        QCOMPARE(list.currentIndex(), DriveIndexForPath(list.drives(), QDir::currentPath()));
        QCOMPARE(list.drive(), list.drives().at(list.currentIndex()).rootPath);
    }

    void driveList_keyboardPickRaisesChange()
    {
#ifdef Q_OS_WIN
        const QString first = QStringLiteral("C:\\"), second = QStringLiteral("E:\\");
#else
        const QString first = QStringLiteral("/"), second = QStringLiteral("/media/usb");
#endif
        DriveList list;
        list.setDrives({ { first, QString(), "ext4" }, { second, QStringLiteral("USB"), "vfat" } });
        QSignalSpy change(&list, &DriveList::Change);
        list.setCurrentIndex(0);
        QCOMPARE(change.count(), 0);
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(change.count(), 1);
        QCOMPARE(list.drive(), native(second));
        QCOMPARE(list.currentText(), native(second) + QStringLiteral(" [USB]"));
    }

    void directoryList_showsChainThenSortedSubdirectoriesHiddenIncluded()
    {
        const QString tree = makeTree();
        DirectoryList list;
        QVERIFY(list.setPath(tree));
        QCOMPARE(list.path(), native(tree));

        QStringList chain;
        for (QDir dir(tree);;) {
            chain.prepend(dir.isRoot() ? native(dir.absolutePath()) : dir.dirName());
            if (!dir.cdUp())
                break;
        }
        const QStringList subdirectories
            = { QStringLiteral(".hidden"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c d") };
        QCOMPARE(entryNames(list), chain + subdirectories);
        // The open directory is the chosen entry, as the list opens.
        QCOMPARE(list.currentRow(), chain.size() - 1);
        QCOMPARE(DirectoryList::entryPath(list.item(0)), native(QDir::rootPath()));
    }

    // At the locate dialog's size and font, under each style: every icon is drawn at one size no
    // taller than the text, every row is as high as the text needs, and names that fit need no
    // horizontal scroll bar.
    void directoryList_rowsFitTheFont_data()
    {
        QTest::addColumn<QString>("styleName");
        for (const QString &key : QStyleFactory::keys())
            QTest::newRow(qPrintable(key)) << key;
    }
    void directoryList_rowsFitTheFont()
    {
        QFETCH(QString, styleName);
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        QTemporaryDir shallow(QDir::tempPath() + QStringLiteral("/dl-XXXXXX"));
        QVERIFY(shallow.isValid());
        for (const char *sub :
            { "System", "Maps", "Textures", "Sounds", "Music", "Help", "Logs", "Web", "Cache" })
            QVERIFY(QDir(shallow.path()).mkpath(QLatin1String(sub)));

        DirectoryList list;
        list.setStyle(style.get());
        list.setFont(WindowFont(QStringLiteral("MS Sans Serif"), 8.25));
        list.resize(TwipsSize(3135, 2115));
        QVERIFY(list.setPath(shallow.path()));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        const QFontMetrics metrics(list.font());
        QVERIFY2(list.iconSize().height() <= metrics.height(),
            qPrintable(QString::number(list.iconSize().height())));
        int rowHeight = -1, widest = 0;
        for (int i = 0; i < list.count(); ++i) {
            QListWidgetItem *entry = list.item(i);
            QCOMPARE(entry->icon().actualSize(list.iconSize()), list.iconSize());
            const QRect row = list.visualItemRect(entry);
            if (rowHeight < 0)
                rowHeight = row.height();
            QCOMPARE(row.height(), rowHeight);
            widest = qMax(widest, list.sizeHintForIndex(list.model()->index(i, 0)).width());
        }
        QVERIFY(rowHeight >= metrics.height());
        // What a style gives every row of text, pictures or not, is its own look: the style of
        // Windows Vista and later, which Windows programs get by default, pads each row for its
        // highlight. That is measured on a row of text alone, against Qt's common style.
        QCommonStyle common;
        const int stylePadding
            = textRowHeight(style.get(), list.font()) - textRowHeight(&common, list.font());
        QVERIFY2(rowHeight <= metrics.height() + 4 + stylePadding,
            qPrintable(QString::number(rowHeight) + QStringLiteral(", the style pads by ")
                + QString::number(stylePadding)));
        QVERIFY(widest <= list.viewport()->width());
        QVERIFY(!list.horizontalScrollBar()->isVisible());
    }

    void directoryList_pathEndsInSeparatorOnlyAtRoot_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        const QString tree = makeTree();
        QTest::newRow("root") << QDir::rootPath() << native(QDir::rootPath());
        QTest::newRow("trailing separator dropped") << tree + QLatin1Char('/') << native(tree);
        QTest::newRow("dots resolved")
            << tree + QStringLiteral("/A/../b/.") << native(tree + QStringLiteral("/b"));
        QTest::newRow("native separators")
            << native(tree + QStringLiteral("/c d")) << native(tree + QStringLiteral("/c d"));
    }
    void directoryList_pathEndsInSeparatorOnlyAtRoot()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        DirectoryList list;
        QVERIFY(list.setPath(given));
        QCOMPARE(list.path(), expected);
    }

    void directoryList_refusesWhatIsNoDirectory_data()
    {
        QTest::addColumn<QString>("target");
        const QString tree = makeTree();
        QTest::newRow("missing") << tree + QStringLiteral("/missing");
        QTest::newRow("file") << tree + QStringLiteral("/file.txt");
        QTest::newRow("below a file") << tree + QStringLiteral("/file.txt/sub");
        QTest::newRow("empty") << QString();
    }
    void directoryList_refusesWhatIsNoDirectory()
    {
        QFETCH(QString, target);
        const QString tree = makeTree();
        DirectoryList list;
        QVERIFY(list.setPath(tree));
        QSignalSpy change(&list, &DirectoryList::Change);
        QVERIFY(!list.setPath(target));
        QCOMPARE(list.path(), native(tree));
        QCOMPARE(change.count(), 0);
    }

    void directoryList_opensByDoubleClickEnterAndTyping()
    {
        const QString tree = makeTree();
        DirectoryList list;
        list.resize(300, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.setPath(tree));
        QSignalSpy change(&list, &DirectoryList::Change);

        QListWidgetItem *a = entryNamed(list, QStringLiteral("A"));
        QVERIFY(a);
        list.doItemsLayout();
        const QPoint centre = list.visualItemRect(a).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(list.path(), native(tree));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(list.path(), native(tree + QStringLiteral("/A")));
        QCOMPARE(change.count(), 1);
        QVERIFY(entryNamed(list, QStringLiteral("deeper")));

        // Up the chain with the keyboard: the entry above the open directory is its parent.
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Up);
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.path(), native(tree));

        // Typing the first letters of a name chooses it; Enter opens it, the keypad's too.
        QTest::keyClicks(&list, QStringLiteral("c"));
        QCOMPARE(list.currentItem()->text(), QStringLiteral("c d"));
        QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(list.path(), native(tree + QStringLiteral("/c d")));
    }

    void directoryList_entryRemovedSinceListedBeepsAndDrops()
    {
        const QString tree = makeTree();
        DirectoryList list;
        QVERIFY(list.setPath(tree));
        QVERIFY(QDir(tree + QStringLiteral("/b")).removeRecursively());
        DesktopRecorder desktop;
        list.setCurrentItem(entryNamed(list, QStringLiteral("b")));
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.path(), native(tree));
        QCOMPARE(desktop.beeps, 1);
        QVERIFY(!entryNamed(list, QStringLiteral("b")));
    }

    void setDrive_movesToCurrentDirectoryOnThatDrive()
    {
        const QString tree = makeTree();
        QVERIFY(QDir::setCurrent(tree + QStringLiteral("/c d")));
        const QString drive = QStorageInfo(tree).rootPath();
        DirectoryList list;
        QVERIFY(list.setPath(tree + QStringLiteral("/A")));
        QVERIFY(list.setDrive(native(drive)));
        QCOMPARE(list.path(), native(tree + QStringLiteral("/c d")));
    }

    void setDrive_movesToRootOfAnotherDrive()
    {
        const QString tree = makeTree();
        QVERIFY(QDir::setCurrent(tree));
        const QString here = QDir::cleanPath(QStorageInfo(tree).rootPath());
        QString other;
        for (const DriveEntry &drive : MountedDrives()) {
            const QString root = QDir::cleanPath(QDir::fromNativeSeparators(drive.rootPath));
            if (root != here && QFileInfo(root).isReadable()) {
                other = root;
                break;
            }
        }
        if (other.isEmpty())
            QSKIP("only one volume is mounted here");
        DirectoryList list;
        QVERIFY(list.setDrive(native(other)));
        QCOMPARE(list.path(), native(other));
    }

    // A drive that has gone (a medium taken out, a share unmounted) leaves the list where it was.
    void setDrive_failsForDriveThatIsNotThere_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::newRow("vanished mount point") << m_dir.filePath(QStringLiteral("gone"));
        QTest::newRow("directory that is no mount point") << makeTree() + QStringLiteral("/b");
        QTest::newRow("empty") << QString();
    }
    void setDrive_failsForDriveThatIsNotThere()
    {
        QFETCH(QString, drive);
        const QString tree = makeTree();
        DirectoryList list;
        QVERIFY(list.setPath(tree));
        QVERIFY(!list.setDrive(native(drive)));
        QCOMPARE(list.path(), native(tree));
    }
};

QTEST_MAIN(tst_platform_filelists)
#include "tst_platform_filelists.moc"
