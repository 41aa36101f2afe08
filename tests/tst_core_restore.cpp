#include "FileLinks.h"
#include "SpecialFiles.h"
#include "TestFiles.h"
#include "core/files/FileLimits.h"
#include "core/files/Restore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace bindex;

namespace {

const QByteArray Current("[Engine.Input]\r\nF=Fire\r\n[Engine.Other]\r\nX=1");
const QByteArray Backup("[Engine.Input]\r\nF=Jump\r\nG=\xe9\x00!\r\n", 28);

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool writeAt(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    if (!writeAll(path, bytes))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

class tst_core_restore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &name : entries(m_dir.path())) {
            const QString p = path(name);
            QVERIFY(QFileInfo(p).isDir() && !QFileInfo(p).isSymLink() ? QDir(p).removeRecursively()
                                                                      : QFile::remove(p));
        }
    }

    // Only ordinary, visible .bindex files, newest first and by name within the same time; safety
    // copies are listed but not offered first.
    void list_newestFirstOnlyBackups()
    {
        const QDateTime base(QDate(2026, 12, 22), QTime(14, 5, 30));
        QVERIFY(writeAt(path(QStringLiteral("old.bindex")), Backup, base.addDays(-3)));
        QVERIFY(writeAt(path(QStringLiteral("b-same.bindex")), Backup, base.addSecs(-60)));
        QVERIFY(writeAt(path(QStringLiteral("a-same.bindex")), Backup, base.addSecs(-60)));
        QVERIFY(writeAt(path(QStringLiteral("mybinds.bindex")), Backup, base.addSecs(-3600)));
        QVERIFY(writeAt(path(QStringLiteral("before-restore-20261222-140530.bindex")), Current, base));
        QVERIFY(writeAt(path(QStringLiteral("user.ini")), Current, base.addDays(1)));
        QVERIFY(writeAt(path(QStringLiteral("notes.txt")), Current, base.addDays(1)));
        QVERIFY(writeAt(path(QStringLiteral("mybinds.bindex.txt")), Current, base.addDays(1)));
        QVERIFY(writeAt(path(QStringLiteral(".hidden.bindex")), Current, base.addDays(1)));
        QVERIFY(QDir().mkpath(path(QStringLiteral("folder.bindex"))));

        const QList<BackupFile> backups = ListBackups(m_dir.path());
        QStringList texts;
        for (const BackupFile &backup : backups) {
            QCOMPARE(backup.path, QDir(m_dir.path()).filePath(backup.name));
            texts << BackupListText(backup);
        }
        QCOMPARE(texts,
            (QStringList { "before-restore-20261222-140530.bindex  2026-12-22 14:05",
                "a-same.bindex  2026-12-22 14:04", "b-same.bindex  2026-12-22 14:04",
                "mybinds.bindex  2026-12-22 13:05", "old.bindex  2026-12-19 14:05" }));
        QCOMPARE(PreselectedBackup(backups), 1);

        QCOMPARE(PreselectedBackup({ backups.first() }), -1);
        QVERIFY(ListBackups(path(QStringLiteral("missing"))).isEmpty());
    }

    void safetyCopy_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safetyCopy");
        QTest::newRow("first") << "before-restore-20261222-140530.bindex" << true;
        QTest::newRow("numbered") << "before-restore-20261222-140530-12.bindex" << true;
        QTest::newRow("player's backup") << "mybinds.bindex" << false;
        QTest::newRow("prefix alone") << "before-restore-.bindex" << false;
        QTest::newRow("short date") << "before-restore-2026122-140530.bindex" << false;
        QTest::newRow("other extension") << "before-restore-20261222-140530.ini" << false;
        QTest::newRow("something after") << "before-restore-20261222-140530.bindex.old" << false;
    }
    void safetyCopy_names()
    {
        QFETCH(QString, name);
        QFETCH(bool, safetyCopy);
        QCOMPARE(IsSafetyCopy(name), safetyCopy);
    }

    // A name already taken, by a file or even a link that points nowhere, gets the next number.
    void safetyCopy_nameCountsOnPastTakenOnes()
    {
        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
        QCOMPARE(SafetyCopyName(m_dir.path(), when), QStringLiteral("before-restore-20260102-030405.bindex"));
        QVERIFY(writeAll(path(QStringLiteral("before-restore-20260102-030405.bindex")), Current));
        QCOMPARE(
            SafetyCopyName(m_dir.path(), when), QStringLiteral("before-restore-20260102-030405-2.bindex"));
        QVERIFY(QFile::link(path(QStringLiteral("nowhere")),
            path(QStringLiteral("before-restore-20260102-030405-2.bindex"))));
        QVERIFY(IsSafetyCopy(SafetyCopyName(m_dir.path(), when)));
        QCOMPARE(
            SafetyCopyName(m_dir.path(), when), QStringLiteral("before-restore-20260102-030405-3.bindex"));
    }

    // A profile is what the reader finds an "Engine.Input" section in, whatever else it holds.
    void profile_check_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("profile");
        QTest::newRow("bindings") << Backup << true;
        QTest::newRow("empty section") << QByteArray("[Engine.Input]") << true;
        QTest::newRow("other letter case, blanks") << QByteArray("x=1\n  [engine.input]  \nF=Fire\n") << true;
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf[Engine.Input]\r\nF=Fire\r\n") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("other sections only") << QByteArray("[Engine.Other]\nF=Fire\n") << false;
        QTest::newRow("name only in a value") << QByteArray("[Engine.Other]\nF=[Engine.Input]\n") << false;
        QTest::newRow("text") << QByteArray("Dear diary, today I bound F to Fire.\n") << false;
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16) << false;
    }
    void profile_check()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, profile);
        QCOMPARE(IsProfile(bytes), profile);
        const QString file = path(QStringLiteral("candidate.bindex"));
        QVERIFY(writeAll(file, bytes));
        QCOMPARE(CheckBackup(file), profile ? BackupCheck::Profile : BackupCheck::NotAProfile);
    }

    // A file beyond the limit is refused without being read; what cannot be read is told apart
    // from what is no profile, and nothing waits on a pipe.
    void profile_check_largeOrUnreadable()
    {
        const QString huge = path(QStringLiteral("huge.bindex"));
        QVERIFY(writeAll(huge, "[Engine.Input]\n"));
        QVERIFY(QFile::resize(huge, MaxFileSize + 1));
        QCOMPARE(CheckBackup(huge), BackupCheck::NotAProfile);
        QCOMPARE(CheckBackup(path(QStringLiteral("missing.bindex"))), BackupCheck::Unreadable);
        QVERIFY(QDir().mkpath(path(QStringLiteral("folder.bindex"))));
        QCOMPARE(CheckBackup(path(QStringLiteral("folder.bindex"))), BackupCheck::Unreadable);
        const NamedPipe pipe(path(QStringLiteral("pipe.bindex")));
        QVERIFY(pipe.made());
        QCOMPARE(CheckBackup(pipe.path()), BackupCheck::Unreadable);
        QVERIFY(!RestoreUserIni(
            pipe.path(), path(QStringLiteral("user.ini")), path(QStringLiteral("safety.bindex"))));
        QCOMPARE(CheckBackup(readableDevice()), BackupCheck::Unreadable);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("user.ini"))));
    }

    void restore_replacesByteForByteAndKeepsTheOldFile()
    {
        const QString userIni = path(QStringLiteral("user.ini"));
        const QString backup = path(QStringLiteral("mybinds.bindex"));
        const QString safety = path(QStringLiteral("before-restore-20260102-030405.bindex"));
        QVERIFY(writeAll(userIni, Current));
        QVERIFY(writeAll(backup, Backup));
        QVERIFY(RestoreUserIni(backup, userIni, safety));
        QCOMPARE(readAll(userIni), Backup);
        QCOMPARE(readAll(safety), Current);
        QCOMPARE(readAll(backup), Backup);
        QCOMPARE(entries(m_dir.path()),
            (QStringList { "before-restore-20260102-030405.bindex", "mybinds.bindex", "user.ini" }));
    }

    void restore_withoutUserIniCreatesItAndNoSafetyCopy()
    {
        const QString userIni = path(QStringLiteral("user.ini"));
        const QString backup = path(QStringLiteral("mybinds.bindex"));
        QVERIFY(writeAll(backup, Backup));
        QVERIFY(RestoreUserIni(backup, userIni, path(QStringLiteral("safety.bindex"))));
        QCOMPARE(readAll(userIni), Backup);
        QCOMPARE(entries(m_dir.path()), (QStringList { "mybinds.bindex", "user.ini" }));
    }

    // Each of these stops before user.ini is touched, and leaves no file that was not there.
    void restore_refused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("backup gone") << "gone";
        QTest::newRow("backup no profile (changed since it was checked)") << "noProfile";
        QTest::newRow("safety copy name taken meanwhile") << "taken";
        QTest::newRow("safety copy directory gone") << "noDirectory";
    }
    void restore_refused()
    {
        QFETCH(QString, fault);
        const QString userIni = path(QStringLiteral("user.ini"));
        const QString backup = path(QStringLiteral("mybinds.bindex"));
        QString safety = path(QStringLiteral("safety.bindex"));
        QVERIFY(writeAll(userIni, Current));
        QVERIFY(writeAll(backup, fault == QLatin1String("noProfile") ? QByteArray("[Other]\n") : Backup));
        if (fault == QLatin1String("gone"))
            QVERIFY(QFile::remove(backup));
        if (fault == QLatin1String("taken"))
            QVERIFY(writeAll(safety, "someone else's"));
        if (fault == QLatin1String("noDirectory"))
            safety = path(QStringLiteral("gone/safety.bindex"));
        const QStringList before = entries(m_dir.path());
        QVERIFY(!RestoreUserIni(backup, userIni, safety));
        QCOMPARE(readAll(userIni), Current);
        QCOMPARE(entries(m_dir.path()), before);
        if (fault == QLatin1String("taken"))
            QCOMPARE(readAll(safety), QByteArray("someone else's"));
    }

    // user.ini stays the same file: its other names see the restored bytes, a link to it stays a
    // link, and its mode is kept (on Windows, its attributes); the safety copy gets its mode. Windows makes
    // symbolic links only for an administrator or in developer mode; the compatibility layer (wine) reports
    // one made and makes none. Where none can be made, the restore goes to user.ini by its own name.
    void restore_keepsLinksAndMode()
    {
        QVERIFY(QDir().mkpath(path(QStringLiteral("game"))));
        const QString real = path(QStringLiteral("game/user.ini"));
        const QString hardLinkName = path(QStringLiteral("game/user-copy.ini"));
        const QString symLink = path(QStringLiteral("user.ini"));
        QVERIFY(writeAll(real, Current));
#ifdef Q_OS_WIN
        const std::wstring realName = QDir::toNativeSeparators(real).toStdWString();
        constexpr DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
        QVERIFY(::SetFileAttributesW(realName.c_str(), attributes));
#else
        QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
#endif
        QVERIFY(hardLink(real, hardLinkName));
        const bool linked = makeSymbolicLink(real, symLink);
#ifdef Q_OS_UNIX
        QVERIFY(linked);
#endif
        const QString backup = path(QStringLiteral("mybinds.bindex"));
        QVERIFY(writeAll(backup, Backup));

        QVERIFY(RestoreUserIni(backup, linked ? symLink : real, path(QStringLiteral("safety.bindex"))));
        if (linked)
            QVERIFY(QFileInfo(symLink).isSymLink());
        QCOMPARE(readAll(real), Backup);
        QCOMPARE(readAll(hardLinkName), Backup);
        QCOMPARE(readAll(path(QStringLiteral("safety.bindex"))), Current);
        const std::optional<LinkedFile> realFile = linkedFile(real);
        QVERIFY(realFile);
        QCOMPARE(realFile->links, quint64(2));
#ifdef Q_OS_WIN
        QCOMPARE(::GetFileAttributesW(realName.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
            DWORD(FILE_ATTRIBUTE_HIDDEN));
#else
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        // The safety copy of a private profile is as private.
        QCOMPARE(::stat(QFile::encodeName(path(QStringLiteral("safety.bindex"))).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
#endif
        if (!linked)
            QSKIP("no symbolic link can be made here; the rest held for user.ini by its own name");
    }

    void restoreAvailable_needsOnlyTheDirectory()
    {
        QVERIFY(!RestoreAvailable(QString()));
        QVERIFY(RestoreAvailable(path(QStringLiteral("user.ini"))));
        QVERIFY(!RestoreAvailable(path(QStringLiteral("gone/user.ini"))));
        QVERIFY(!RestoreAvailable(m_dir.path()));
        QVERIFY(writeAll(path(QStringLiteral("user.ini")), Current));
        QVERIFY(RestoreAvailable(path(QStringLiteral("user.ini"))));
    }
};

QTEST_MAIN(tst_core_restore)
#include "tst_core_restore.moc"
