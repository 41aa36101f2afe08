#include "FileLinks.h"
#include "SpecialFiles.h"
#include "TestFiles.h"
#include "core/files/FailureReason.h"
#include "core/files/FileCopy.h"
#include "core/files/FileLimits.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#else
#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace bindex;

namespace {

// Every byte value, both line-break styles, NULs, and no line break at the end; larger than one
// read of the copy so that the pieces must join up.
QByteArray awkwardBytes()
{
    QByteArray bytes("[Engine.Input]\r\nF=Fire|CommoHand\nG=\r\n");
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    while (bytes.size() < 200 * 1024)
        bytes.append(bytes.left(4099));
    return bytes + QByteArray("\x00tail", 5);
}

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class tst_core_filecopy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir dir(m_dir.path());
        for (const QString &name : entries(m_dir.path()))
            QFileInfo(dir.filePath(name)).isDir() ? (void)QDir(dir.filePath(name)).removeRecursively()
                                                  : (void)dir.remove(name);
    }

    void copy_isByteForByteAndReplacesALongerTarget()
    {
        const QString source = m_dir.filePath(QStringLiteral("user.ini"));
        const QString target = m_dir.filePath(QStringLiteral("mybinds.bindex"));
        QVERIFY(writeAll(source, awkwardBytes()));
        QVERIFY(writeAll(target, QByteArray(300 * 1024, 'x')));
        QVERIFY(FileCopy(source, target));
        QCOMPARE(readAll(target), awkwardBytes());
        QCOMPARE(readAll(source), awkwardBytes());
        QCOMPARE(entries(m_dir.path()),
            (QStringList { QStringLiteral("mybinds.bindex"), QStringLiteral("user.ini") }));
    }

    void copy_ofEmptyFileGivesEmptyFile()
    {
        const QString source = m_dir.filePath(QStringLiteral("user.ini"));
        const QString target = m_dir.filePath(QStringLiteral("empty.bindex"));
        QVERIFY(writeAll(source, QByteArray()));
        QVERIFY(FileCopy(source, target));
        QVERIFY(QFileInfo(target).isFile());
        QCOMPARE(QFileInfo(target).size(), 0);
    }

    // Every failure gives false and leaves what was at the target as it was, with nothing beside it.
    void copy_failureLeavesOlderTarget_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("targetName");
        QTest::newRow("source gone") << QStringLiteral("missing.ini") << QStringLiteral("old.bindex");
        QTest::newRow("source is a directory") << QStringLiteral("sub") << QStringLiteral("old.bindex");
        QTest::newRow("target directory gone")
            << QStringLiteral("user.ini") << QStringLiteral("gone/new.bindex");
        QTest::newRow("target below a file")
            << QStringLiteral("user.ini") << QStringLiteral("user.ini/new.bindex");
        QTest::newRow("target is a directory") << QStringLiteral("user.ini") << QStringLiteral("sub");
        QTest::newRow("no source") << QString() << QStringLiteral("old.bindex");
        QTest::newRow("no target") << QStringLiteral("user.ini") << QString();
    }
    void copy_failureLeavesOlderTarget()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, targetName);
        const QByteArray older("[Engine.Input]\r\nF=Jump\r\n");
        QVERIFY(writeAll(m_dir.filePath(QStringLiteral("user.ini")), awkwardBytes()));
        QVERIFY(writeAll(m_dir.filePath(QStringLiteral("old.bindex")), older));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub/inside")));
        const QStringList before = entries(m_dir.path());

        const QString source = sourceName.isEmpty() ? QString() : m_dir.filePath(sourceName);
        const QString target = targetName.isEmpty() ? QString() : m_dir.filePath(targetName);
        QVERIFY(!FileCopy(source, target));

        QCOMPARE(entries(m_dir.path()), before);
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("old.bindex"))), older);
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("sub/inside"))).isDir());
    }

    // A medium that fills up during the copy: the file-size limit makes every write beyond it fail,
    // as a full disk does, also for a test that runs as root. A user.ini of a few kilobytes is
    // still in the write buffer when the copy ends, so only the last flush can fail.
    void copy_ontoFullMediumLeavesOlderTarget_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("room");
        QTest::newRow("large file") << awkwardBytes() << 64 * 1024;
        QTest::newRow("small file, failing at the last flush") << awkwardBytes().left(10000) << 4096;
    }
    void copy_ontoFullMediumLeavesOlderTarget()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows has no file-size limit for a process, and a small volume to fill takes an "
              "administrator to make");
#else
        QFETCH(QByteArray, bytes);
        QFETCH(int, room);
        const QString source = m_dir.filePath(QStringLiteral("user.ini"));
        const QString target = m_dir.filePath(QStringLiteral("mybinds.bindex"));
        const QByteArray older("[Engine.Input]\r\nF=Jump\r\n");
        QVERIFY(writeAll(source, bytes));
        QVERIFY(writeAll(target, older));

        rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = rlim_t(room);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool copied = FileCopy(source, target);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!copied);
        QCOMPARE(readAll(target), older);
        QCOMPARE(entries(m_dir.path()),
            (QStringList { QStringLiteral("mybinds.bindex"), QStringLiteral("user.ini") }));
#endif
    }
    // A source that is no ordinary file, or far beyond any profile, fails at once: a pipe would
    // block the copy for ever in its open or its first read, a device would never end (or, as
    // Windows' NUL, end at once and leave an empty copy), a huge file would fill memory or the medium.
    void copy_ofSourceThatIsNoProfileFailsAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
#ifdef Q_OS_WIN
        QTest::newRow("device NUL") << "device";
#else
        QTest::newRow("device without end") << "device";
#endif
        QTest::newRow("beyond the size limit") << "huge";
    }
    void copy_ofSourceThatIsNoProfileFailsAtOnce()
    {
        QFETCH(QString, kind);
        QString source = m_dir.filePath(QStringLiteral("user.ini"));
        std::optional<NamedPipe> pipe;
        if (kind == QLatin1String("pipe")) {
            pipe.emplace(source);
            QVERIFY(pipe->made());
            source = pipe->path();
        } else if (kind == QLatin1String("device")) {
            source = readableDevice();
        } else {
            QFile huge(source);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.write("[Engine.Input]\r\n") > 0);
            QVERIFY(huge.resize(MaxFileSize + 1)); // extended, not written: quick everywhere
        }
        const QString target = m_dir.filePath(QStringLiteral("mybinds.bindex"));
        const QByteArray older("[Engine.Input]\r\nF=Jump\r\n");
        QVERIFY(writeAll(target, older));
        const QStringList before = entries(m_dir.path());
        QVERIFY(!FileCopy(source, target));
        QCOMPARE(readAll(target), older);
        QCOMPARE(entries(m_dir.path()), before);
    }

    // A copy is a new file in the chosen folder: a symbolic link at its name, as another user may
    // plant one in a shared folder, is refused and stays, and what it points to is not touched.
    void copy_refusesALinkAtItsName_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("to a file") << false;
        QTest::newRow("to nothing") << true;
    }
    void copy_refusesALinkAtItsName()
    {
        QFETCH(bool, dangling);
        const QString source = m_dir.filePath(QStringLiteral("user.ini"));
        const QString victim = m_dir.filePath(QStringLiteral("bashrc"));
        const QString trap = m_dir.filePath(QStringLiteral("trap.bindex"));
        QVERIFY(writeAll(source, awkwardBytes()));
        if (!dangling)
            QVERIFY(writeAll(victim, "export PATH\n"));
        const bool linked = makeSymbolicLink(victim, trap);
#ifdef Q_OS_WIN
        if (!linked)
            QSKIP(noSymbolicLinkReason());
#else
        QVERIFY(linked);
#endif
        FailureReason why;
        QVERIFY(!FileCopy(source, trap, &why));
        QCOMPARE(why.kind, Failure::NameIsALink);
        QVERIFY(QFileInfo(trap).isSymLink());
        if (dangling)
            QVERIFY(!QFileInfo::exists(victim));
        else
            QCOMPARE(readAll(victim), QByteArray("export PATH\n"));
        QCOMPARE(entries(m_dir.path()),
            dangling ? (QStringList { QStringLiteral("trap.bindex"), QStringLiteral("user.ini") })
                     : (QStringList { QStringLiteral("bashrc"), QStringLiteral("trap.bindex"),
                         QStringLiteral("user.ini") }));
    }

    // A new copy of a private user.ini is as private; its owner may always write it again.
    void copy_newFileTakesTheSourcesPermissions_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("copy");
        QTest::newRow("private") << 0600 << 0600;
        QTest::newRow("group may read") << 0640 << 0640;
        QTest::newRow("write-protected") << 0444 << 0644;
        QTest::newRow("set-id bits") << 06755 << 0644;
    }
    void copy_newFileTakesTheSourcesPermissions()
    {
#ifndef Q_OS_UNIX
        QSKIP("Windows files have no permission bits");
#else
        QFETCH(int, source);
        QFETCH(int, copy);
        const QString from = m_dir.filePath(QStringLiteral("user.ini"));
        const QString to = m_dir.filePath(QStringLiteral("mybinds.bindex"));
        QVERIFY(writeAll(from, awkwardBytes()));
        QCOMPARE(::chmod(QFile::encodeName(from).constData(), mode_t(source)), 0);
        // Whatever the umask lets a new file have, the copy has no more than its source.
        const mode_t mask = ::umask(0);
        const auto restore = qScopeGuard([mask] { ::umask(mask); });
        QVERIFY(FileCopy(from, to));
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(to).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), copy);
#endif
    }

    // A target that is already there stays the same file to its owner and to its other names. On
    // Windows it keeps the attributes a player or the game gave it; one with the read-only
    // attribute is not written at all, as Windows itself writes none.
    void copy_keepsWhatTheTargetIs_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("sameInode");
#ifdef Q_OS_WIN
        QTest::newRow("hidden and system attributes") << "attributes" << false;
        QTest::newRow("read-only attribute") << "read-only" << true;
#else
        QTest::newRow("read-only, another user's") << "owner" << false;
#endif
        QTest::newRow("second name") << "hard link" << true;
    }
    void copy_keepsWhatTheTargetIs()
    {
#ifdef Q_OS_WIN
        QFETCH(QString, setup);
        QFETCH(bool, sameInode);
        const QString source = m_dir.filePath(QStringLiteral("user.ini"));
        const QString target = m_dir.filePath(QStringLiteral("mybinds.bindex"));
        const QString linked = m_dir.filePath(QStringLiteral("linked"));
        const std::wstring targetName = QDir::toNativeSeparators(target).toStdWString();
        const QByteArray older("[Engine.Input]\r\nF=Jump\r\n");
        QVERIFY(writeAll(source, awkwardBytes()));
        QVERIFY(writeAll(target, older));
        DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
        if (setup == QLatin1String("attributes"))
            attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
        else if (setup == QLatin1String("read-only"))
            attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;
        else
            QVERIFY(hardLink(target, linked));
        QVERIFY(::SetFileAttributesW(targetName.c_str(), attributes));
        const std::optional<LinkedFile> before = linkedFile(target);
        QVERIFY(before);

        const bool readOnly = setup == QLatin1String("read-only");
        QCOMPARE(FileCopy(source, target), !readOnly);
        QCOMPARE(readAll(target), readOnly ? older : awkwardBytes());
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
        QCOMPARE(::GetFileAttributesW(targetName.c_str()) & kept, attributes & kept);
        const std::optional<LinkedFile> after = linkedFile(target);
        QVERIFY(after);
        QCOMPARE(after->links, before->links);
        if (sameInode)
            QCOMPARE(after->identity, before->identity);
        if (setup == QLatin1String("hard link"))
            QCOMPARE(readAll(linked), awkwardBytes());
        // The temporary directory must be able to remove it.
        ::SetFileAttributesW(targetName.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
        QFETCH(QString, setup);
        QFETCH(bool, sameInode);
        const QString source = m_dir.filePath(QStringLiteral("user.ini"));
        const QString target = m_dir.filePath(QStringLiteral("mybinds.bindex"));
        const QByteArray targetName = QFile::encodeName(target);
        QVERIFY(writeAll(source, awkwardBytes()));
        QVERIFY(writeAll(target, "[Engine.Input]\r\nF=Jump\r\n"));
        if (setup == QLatin1String("owner")) {
            const passwd *user = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
            if (!user)
                QSKIP("only root may give a file to another user");
            QCOMPARE(::chown(targetName.constData(), user->pw_uid, user->pw_gid), 0);
            QCOMPARE(::chmod(targetName.constData(), 0444), 0);
        } else {
            QCOMPARE(::link(targetName.constData(),
                         QFile::encodeName(m_dir.filePath(QStringLiteral("linked"))).constData()),
                0);
        }
        struct stat before
        {
        };
        QCOMPARE(::stat(targetName.constData(), &before), 0);
        QVERIFY(FileCopy(source, target));
        QCOMPARE(readAll(target), awkwardBytes());
        struct stat after
        {
        };
        QCOMPARE(::stat(targetName.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_ino == before.st_ino, sameInode);
        if (sameInode)
            QCOMPARE(readAll(m_dir.filePath(QStringLiteral("linked"))), awkwardBytes());
#endif
    }
};

QTEST_GUILESS_MAIN(tst_core_filecopy)
#include "tst_core_filecopy.moc"
