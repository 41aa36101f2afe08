// Saving a profile when things go wrong: the process killed in the middle of a save, a full disk,
// a read-only file system, and paths that are not what they should be. Whatever happens, the old
// file stays exactly as it was or the new one is complete.

#include "ChildProcess.h"
#include "FileFaults.h"
#include "FileLinks.h"
#include "SpecialFiles.h"
#include "TestFiles.h"
#include "core/files/FailureReason.h"
#include "core/files/FileLimits.h"
#include "core/files/KeptCopy.h"
#include "core/files/mINIFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <sys/xattr.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#undef ReplaceFile
#endif

using namespace bindex;

namespace {

const QString Input = QStringLiteral("Engine.Input");
const QString F = QStringLiteral("F");

// How many saves the kill test kills, each at a random moment, so that kills land in every step of
// a save.
constexpr int KillRounds = 30;

// A profile of about `size` bytes with the entry "F" in "Engine.Input" holding `value`.
QByteArray profile(qsizetype size, const QByteArray &value)
{
    QByteArray bytes = "[Engine.Input]\r\nAliases[0]=(Command=\"Button bFire | Fire\",Alias=Fire)\r\nF="
        + value + "\r\nG=Jump\r\n";
    for (int section = 0; bytes.size() < size; ++section) {
        bytes += "[AGP_Interface.Settings" + QByteArray::number(section) + "]\r\n";
        for (int i = 0; i < 20; ++i)
            bytes += "Setting" + QByteArray::number(i) + "=" + QByteArray::number(section * i) + "\r\n";
    }
    return bytes;
}

QStringList otherFiles(const QString &dir, const QString &except)
{
    QStringList names
        = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    names.removeAll(except);
    return names;
}

#ifdef Q_OS_UNIX
struct stat statOf(const QString &file)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(file).constData(), &st);
    return st;
}

#endif

// The interrupted saves reported so far, each copy's bytes read at once.
QList<QPair<InterruptedSave, QByteArray>> takeInterruptedSaves()
{
    QList<QPair<InterruptedSave, QByteArray>> saves;
    for (const InterruptedSave &save : TakeInterruptedSaves())
        saves.append({ save, readAll(save.copy) });
    return saves;
}

} // namespace

class tst_core_ini_faults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Why the tests of symbolic links cannot run here; empty where links can be made.
    QByteArray m_noSymbolicLinks;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The child processes keep their copies where this test looks for them.
        qputenv("BINDEX_DATA_DIR", QFile::encodeName(path(QStringLiteral("data"))));

        const QString target = path(QStringLiteral("link-target.ini"));
        const QString link = path(QStringLiteral("link-probe.ini"));
        QVERIFY(writeAll(target, "[Engine.Input]\r\n"));
        const bool linked = makeSymbolicLink(target, link);
#ifdef Q_OS_WIN
        if (!linked)
            m_noSymbolicLinks = noSymbolicLinkReason();
#else
        QVERIFY(linked);
#endif
        QFile::remove(link);
        QVERIFY(QFile::remove(target));
    }

    // A child process saves a 4 MB profile again and again and is killed at random moments:
    // the file is always one complete version, and a leftover never stops the next save. A file
    // with a second name is written in place: the kill may then cut it, but the copy kept of it
    // holds the old version, and the next start names that copy once. QProcess::kill() is SIGKILL on
    // Unix and TerminateProcess on Windows, as abrupt.
    void killedInTheMiddleOfSaves_leavesOldOrNewFile_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("replaced") << false;
        QTest::newRow("written in place") << true;
    }

    void killedInTheMiddleOfSaves_leavesOldOrNewFile()
    {
        QFETCH(bool, inPlace);
        const QString program = ChildProgramPath(QStringLiteral("helper_ini_save"));
        QVERIFY2(QFileInfo::exists(program), qPrintable(program));
        const QString dir = path(inPlace ? QStringLiteral("kill-in-place") : QStringLiteral("kill"));
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + QStringLiteral("/user.ini");
        const QByteArray shortValue = "Fire";
        const QByteArray longValue = QByteArray(200, 'x');
        const QByteArray original = profile(4 * 1024 * 1024, "Jump");
        QByteArray withShort = original;
        withShort.replace("\r\nF=Jump\r\n", QByteArray("\r\nF=" + shortValue + "\r\n"));
        QByteArray withLong = original;
        withLong.replace("\r\nF=Jump\r\n", QByteArray("\r\nF=" + longValue + "\r\n"));
        const auto complete = [&](const QByteArray &bytes) {
            return bytes == original || bytes == withShort || bytes == withLong;
        };
        QVERIFY(writeAll(file, original));
        if (inPlace)
            QVERIFY(hardLink(file, dir + QStringLiteral("/second name.ini")));
        const std::optional<LinkedFile> before = linkedFile(file);
        QVERIFY(before);
        takeInterruptedSaves();

        QElapsedTimer timer;
        timer.start();
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Jump"), file));
        const qint64 saveMs = std::max<qint64>(1, timer.elapsed());

        QRandomGenerator random(7);
        int killed = 0;
        int cut = 0;
        for (int round = 0; round < KillRounds; ++round) {
            QProcess child;
            child.start(program, { file, QString::fromLatin1(shortValue), QString::fromLatin1(longValue) });
            QVERIFY(child.waitForStarted());
            QVERIFY2(child.waitForReadyRead(20000),
                qPrintable(QStringLiteral("round %1: the first save failed (%2) %3")
                               .arg(round)
                               .arg(child.exitCode())
                               .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
            QThread::usleep(random.bounded(int(saveMs * 3000)));
            child.kill();
            QVERIFY(child.waitForFinished());
            if (child.exitStatus() == QProcess::CrashExit)
                ++killed;
            QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAllStandardError().constData());
            const QByteArray now = readAll(file);
            // Cut off before or after writing in place: a copy that may be reported holds a
            // complete version too.
            const auto saves = takeInterruptedSaves();
            if (complete(now)) {
                for (const auto &save : saves)
                    QVERIFY(complete(save.second));
                continue;
            }
            QVERIFY2(inPlace,
                qPrintable(
                    QStringLiteral("round %1: %2 bytes of something else").arg(round).arg(now.size())));
            // Cut in the middle of writing in place: the copy has the version from before.
            QCOMPARE(saves.size(), 1);
            QCOMPARE(saves[0].first.path, file);
            QVERIFY2(complete(saves[0].second), qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY(writeAll(file, saves[0].second)); // what the player would do
            ++cut;
        }
        QCOMPARE(killed, KillRounds);
        if (inPlace) {
            qInfo("saves cut in the middle of writing in place: %d", cut);
            const std::optional<LinkedFile> after = linkedFile(file);
            QVERIFY(after);
            QCOMPARE(after->identity, before->identity);
            QCOMPARE(after->links, quint64(2));
            // Each is reported once; the copies stay where they were.
            QVERIFY(takeInterruptedSaves().isEmpty());
        }
        // Leftovers of killed saves, if any, are never the file and never in the way.
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Reload"), file));
        QCOMPARE(ReadIniValue(Input, F, QString(), file), QStringLiteral("Reload"));
        QStringList left = otherFiles(dir, QStringLiteral("user.ini"));
        left.removeAll(QStringLiteral("second name.ini"));
        if (!left.isEmpty())
            qInfo("temporary files left by killed saves: %lld", static_cast<long long>(left.size()));
        // How many kills land between naming a temporary file and renaming it depends on the
        // machine's load; what matters is that each is one of ours, which a later save clears
        // away once it is old (staleTemporaryFiles_onlyOursOlderThanAMinuteGo).
        static const QRegularExpression ours(QStringLiteral("^\\.user\\.ini\\.bindex-[a-z0-9]{8}\\.tmp$"));
        for (const QString &name : left)
            QVERIFY2(ours.match(name).hasMatch(), qPrintable(name));
    }

    // A small file sits in the write buffer until the save commits; a large one is written at once.
    void fullDisk_returnsFalseAndKeepsFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("small file") << 2 * 1024;
        QTest::newRow("large file") << 100 * 1024;
    }

    void fullDisk_returnsFalseAndKeepsFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a small file system of its own to fill; on Windows only an administrator can "
              "attach one (a virtual disk)");
#else
        QFETCH(int, size);
        const QString dir = path(QStringLiteral("full%1").arg(size));
        SmallFileSystem fs(dir, "size=256k");
        if (!fs.mounted())
            QSKIP("no permission to mount a small file system here");
        const QString file = dir + QStringLiteral("/user.ini");
        const QByteArray original = profile(size, "Jump");
        QVERIFY(writeAll(file, original));
        QVERIFY(fs.fill());
        QVERIFY(!WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QCOMPARE(readAll(file), original);
        QCOMPARE(otherFiles(dir, QStringLiteral("user.ini")), QStringList { QStringLiteral("filler") });
        // Room again: the save goes through.
        QVERIFY(QFile::remove(dir + QStringLiteral("/filler")));
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QCOMPARE(ReadIniValue(Input, F, QString(), file), QStringLiteral("Fire"));
#endif
    }

    // The same fault without a mount: a file size limit makes the write fail partway.
    void writeFailsPartway_returnsFalseAndKeepsFile_data()
    {
        fullDisk_returnsFalseAndKeepsFile_data();
    }

    void writeFailsPartway_returnsFalseAndKeepsFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a limit on the size of the files a process writes (RLIMIT_FSIZE), which "
              "Windows does not have");
#else
        QFETCH(int, size);
        const QString file = path(QStringLiteral("limited.ini"));
        const QByteArray original = profile(size, "Jump");
        QVERIFY(writeAll(file, original));
        bool saved = false;
        {
            const MediumFull full(original.size());
            saved = WriteIniValue(Input, F, QStringLiteral("Fire|CommoHand|CommoSendMessage 2"), file);
        }
        QVERIFY(!saved);
        QCOMPARE(readAll(file), original);
        QCOMPARE(otherFiles(m_dir.path(), QStringLiteral("limited.ini")).filter(QStringLiteral("limited")),
            QStringList());
#endif
    }

    // Tests run as root, for whom file modes mean nothing; a read-only file system holds for
    // everyone. On Windows the read-only attribute of the file, which a save refuses, as Windows
    // refuses to open such a file for writing (the layer lets root open it: the refusal is the
    // program's own).
    void readOnly_returnsFalseAndKeepsFile()
    {
        const QString dir = path(QStringLiteral("readonly"));
        const QByteArray original = profile(8 * 1024, "Jump");
        const QString file = dir + QStringLiteral("/user.ini");
#ifdef Q_OS_WIN
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(writeAll(file, original));
        // Without a write permission Qt gives the file the read-only attribute.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
        QVERIFY(::GetFileAttributesW(reinterpret_cast<const wchar_t *>(native(file).utf16()))
            & FILE_ATTRIBUTE_READONLY);
#elif defined(Q_OS_UNIX)
        SmallFileSystem fs(dir, "size=1m");
        if (fs.mounted()) {
            QVERIFY(writeAll(file, original));
            QVERIFY(fs.makeReadOnly());
        } else if (::geteuid() != 0) {
            QVERIFY(writeAll(file, original));
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
            QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            QSKIP("root without permission to mount: nothing is read-only here");
        }
#endif
        FailureReason why;
        QVERIFY(!WriteIniValue(Input, F, QStringLiteral("Fire"), file, IniFileText::AsFound, &why));
        QCOMPARE(why.kind, Failure::ReadOnly);
        QCOMPARE(readAll(file), original);
        QCOMPARE(ReadIniValue(Input, F, QString(), file), QStringLiteral("Jump"));
        // A non-empty default cannot be stored either; the read still answers with it.
        QCOMPARE(ReadIniValue(Input, QStringLiteral("H"), QStringLiteral("Crouching"), file),
            QStringLiteral("Crouching"));
        QCOMPARE(readAll(file), original);
        QCOMPARE(otherFiles(dir, QStringLiteral("user.ini")), QStringList());
#ifdef Q_OS_WIN
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
#else
        if (!fs.mounted())
            QFile::setPermissions(
                dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    }

    void badPath_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("file is a directory") << "directory";
        QTest::newRow("directory removed") << "no directory";
        QTest::newRow("path under a regular file") << "under file";
        QTest::newRow("link to a missing directory") << "dangling link, no directory";
        QTest::newRow("link loop") << "link loop";
    }

    void badPath()
    {
        QFETCH(QString, setup);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString file = dir.filePath(QStringLiteral("user.ini"));
        if (setup == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
        } else if (setup == QLatin1String("no directory")) {
            file = dir.filePath(QStringLiteral("gone/user.ini"));
        } else if (setup == QLatin1String("under file")) {
            QVERIFY(writeAll(dir.filePath(QStringLiteral("plain")), "[Engine.Input]\r\n"));
            file = dir.filePath(QStringLiteral("plain/user.ini"));
        } else if (setup == QLatin1String("dangling link, no directory")) {
            if (!m_noSymbolicLinks.isEmpty())
                QSKIP(m_noSymbolicLinks.constData());
            QVERIFY(makeSymbolicLink(dir.filePath(QStringLiteral("gone/user.ini")), file));
        } else if (setup == QLatin1String("link loop")) {
            if (!m_noSymbolicLinks.isEmpty())
                QSKIP(m_noSymbolicLinks.constData());
            QVERIFY(makeSymbolicLink(dir.filePath(QStringLiteral("other.ini")), file));
            QVERIFY(makeSymbolicLink(file, dir.filePath(QStringLiteral("other.ini"))));
        }
        const QStringList before
            = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        QVERIFY(!WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QCOMPARE(ReadIniValue(Input, F, QString(), file), QString());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("plain"))),
            setup == QLatin1String("under file") ? QByteArray("[Engine.Input]\r\n")
                                                 : QByteArray("<unreadable>"));
    }

    // Not ordinary files: a pipe would block a reader that opened it plainly, a device may never
    // end. Both read as nothing found at once, and neither is written.
    void notAnOrdinaryFile_nothingFoundAndNotWritten()
    {
        const NamedPipe pipe(path(QStringLiteral("pipe.ini")));
        QVERIFY(pipe.made());
        for (const QString &file : { pipe.path(), readableDevice() }) {
            QCOMPARE(ReadIniValue(Input, F, QString(), file), QString());
            QCOMPARE(IniSnapshot::read(file).section(Input).value(F), QString());
            QVERIFY(!WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        }
#ifdef Q_OS_WIN
        // The pipe itself was opened, and some of it was left: the reads met it, not a refusal.
        QVERIFY(pipe.opened() > 0);
        QVERIFY(pipe.opened() < pipe.instances());
        QCOMPARE(pipe.written(), QByteArray());
#else
        QVERIFY(QFileInfo(pipe.path()).exists() && !QFileInfo(pipe.path()).isFile());
#endif
    }

    void symbolicLink_staysAndItsTargetIsWritten()
    {
        if (!m_noSymbolicLinks.isEmpty())
            QSKIP(m_noSymbolicLinks.constData());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("game"))));
        const QString target = dir.filePath(QStringLiteral("game/user.ini"));
        const QString link = dir.filePath(QStringLiteral("user.ini"));
        QVERIFY(writeAll(target, "[Engine.Input]\r\nF=Jump\r\n"));
        QVERIFY(makeSymbolicLink(QStringLiteral("game/user.ini"), link)); // relative, as users make them
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Fire"), link));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(target), QByteArray("[Engine.Input]\r\nF=Fire\r\n"));
        QCOMPARE(otherFiles(dir.filePath(QStringLiteral("game")), QStringLiteral("user.ini")), QStringList());

        // A link whose file is gone: the save creates the file it points to, as any write through
        // the link would, and the link stays.
        QVERIFY(QFile::remove(target));
        QCOMPARE(ReadIniValue(Input, F, QString(), link), QString());
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Fire"), link));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadIniValue(Input, F, QString(), target), QStringLiteral("Fire"));
    }

    void permissions_areKept()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps no permissions for owner, group and others: QFile::setPermissions "
              "there only sets or clears the read-only attribute, which a save refuses "
              "(readOnly_returnsFalseAndKeepsFile)");
#endif
        const QString file = path(QStringLiteral("modes.ini"));
        QVERIFY(writeAll(file, "[Engine.Input]\r\nF=Jump\r\n"));
        const auto modes = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(file, modes));
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), modes);
    }
    // Two programs saving their own entries into the same file at the same moment: every save of
    // both is in the file at the end.
    void twoWriters_everySaveSurvives()
    {
        const QString program = ChildProgramPath(QStringLiteral("helper_ini_write"));
        const QString file = path(QStringLiteral("shared.ini"));
        QVERIFY(writeAll(file, profile(16 * 1024, "Jump")));
        constexpr int saves = 300;
        QProcess first;
        QProcess second;
        first.start(program, { file, QStringLiteral("A"), QString::number(saves) });
        second.start(program, { file, QStringLiteral("B"), QString::number(saves) });
        for (QProcess *child : { &first, &second }) {
            QVERIFY(child->waitForFinished(120000));
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QVERIFY2(child->exitCode() == 0, child->readAllStandardError().constData());
        }
        const IniSnapshot snapshot = IniSnapshot::read(file);
        const IniSnapshot::Section input = snapshot.section(Input);
        for (int n = 1; n <= saves; ++n) {
            QCOMPARE(input.value(QStringLiteral("A%1").arg(n)), QString::number(n));
            QCOMPARE(input.value(QStringLiteral("B%1").arg(n)), QString::number(n));
        }
        QCOMPARE(input.value(F), QStringLiteral("Jump"));
    }

    // Another program rewrites the file in place (cut, then written piece by piece) while we save:
    // the save never puts a half-written file in place, also when the writer stops halfway for
    // longer than a whole save (as a loaded machine makes it); such a file never settles, and the
    // save fails. Whatever order the two end in, the file is one complete version, with or without
    // our entry.
    void inPlaceWriterDuringASave_fileNeverCut_data()
    {
        QTest::addColumn<bool>("pause");
        QTest::addColumn<int>("rounds");
        QTest::newRow("writing on") << false << 20;
        QTest::newRow("stopped halfway") << true << 1;
    }

    void inPlaceWriterDuringASave_fileNeverCut()
    {
        QFETCH(bool, pause);
        QFETCH(int, rounds);
#if defined(Q_OS_LINUX)
        if (pause && readAll(QStringLiteral("/proc/sys/fs/leases-enable")).trimmed() != "1")
            QSKIP("without file leases a writer that stands still cannot be told");
#elif !defined(Q_OS_WIN)
        // Windows tells it by the sharing of the writer's open file.
        if (pause)
            QSKIP("a writer that stands still is told by a file lease, which only Linux offers");
#endif
        const QString program = ChildProgramPath(QStringLiteral("helper_overwrite"));
        const QString file = path(QStringLiteral("raced.ini"));
        const QString theirs = path(QStringLiteral("theirs.ini"));
        const QByteArray original = profile(256 * 1024, "Jump");
        QByteArray written = profile(256 * 1024, "Crouch");
        written.replace("Setting19=", "Setting19=their");
        QVERIFY(writeAll(theirs, written));
        const QList<QByteArray> complete {
            written,
            QByteArray(written).replace("\r\nF=Crouch\r\n", "\r\nF=Fire\r\n"),
            QByteArray(original).replace("\r\nF=Jump\r\n", "\r\nF=Fire\r\n"),
        };
        for (int round = 0; round < rounds; ++round) {
            QVERIFY(writeAll(file, original));
            QProcess writer;
            writer.start(program,
                pause ? QStringList { file, theirs, QStringLiteral("pause") } : QStringList { file, theirs });
            QVERIFY(writer.waitForReadyRead(20000));
            const bool saved = WriteIniValue(Input, F, QStringLiteral("Fire"), file);
            if (pause) {
                QVERIFY(!saved);
                // Untouched by the save: as far as the writer had got, in its pieces of 512 bytes.
                QCOMPARE(readAll(file), written.left((written.size() / 2 + 511) / 512 * 512));
                writer.write("go\n");
            }
            QVERIFY(writer.waitForFinished());
            QCOMPARE(writer.exitCode(), 0);
            const QByteArray now = readAll(file);
            QVERIFY2(complete.contains(now),
                qPrintable(
                    QStringLiteral("round %1: %2 bytes, saved: %3").arg(round).arg(now.size()).arg(saved)));
            // A writer slowed down past every retry makes the save fail, never claim success.
            if (!saved)
                QCOMPARE(now, written);
        }
    }

    // What makes the file the same file to its owner and to other programs survives a save: its
    // mode (read-only, set-id bits), its owner and group, its other names, its extended attributes,
    // and on Windows its hidden and system attributes.
    void save_keepsWhatTheFileIs_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("sameInode");
        QTest::newRow("read-only for everyone") << "mode 0444" << false;
        QTest::newRow("set-id bits") << "mode 6750" << false;
        QTest::newRow("another user's file") << "owner" << false;
        QTest::newRow("second name") << "hard link" << true;
        QTest::newRow("extended attributes") << "attributes" << false;
        QTest::newRow("hidden and system") << "hidden system" << false;
    }

    void save_keepsWhatTheFileIs()
    {
        QFETCH(QString, setup);
        QFETCH(bool, sameInode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("user.ini"));
        const QString second = dir.filePath(QStringLiteral("linked.ini"));
        QVERIFY(writeAll(file, "[Engine.Input]\r\nF=Jump\r\n"));
#ifdef Q_OS_WIN
        const std::wstring name = native(file).toStdWString();
        constexpr DWORD hiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        if (setup.startsWith(QLatin1String("mode")))
            QSKIP("Windows has no mode bits; its read-only attribute makes a save fail instead "
                  "(readOnly_returnsFalseAndKeepsFile)");
        else if (setup == QLatin1String("owner"))
            QSKIP("giving a file to another user needs a second account and an administrator on Windows");
        else if (setup == QLatin1String("hard link"))
            QVERIFY(hardLink(file, second));
        else if (setup == QLatin1String("attributes"))
            QSKIP("user extended attributes (setxattr) are Linux's");
        else if (setup == QLatin1String("hidden system"))
            QVERIFY(::SetFileAttributesW(name.c_str(), ::GetFileAttributesW(name.c_str()) | hiddenSystem));
#else
        const QByteArray name = QFile::encodeName(file);
        if (setup.startsWith(QLatin1String("mode"))) {
            if (::geteuid() != 0)
                QSKIP("only root may write a read-only file and set any set-id bit");
            QCOMPARE(::chmod(name.constData(), mode_t(setup.mid(5).toUInt(nullptr, 8))), 0);
        } else if (setup == QLatin1String("owner")) {
            const std::optional<passwd> user = OtherUser();
            if (!user)
                QSKIP("only root may give a file to another user");
            QCOMPARE(::chown(name.constData(), user->pw_uid, user->pw_gid), 0);
            QCOMPARE(::chmod(name.constData(), 0640), 0);
        } else if (setup == QLatin1String("hard link")) {
            QVERIFY(hardLink(file, second));
        } else if (setup == QLatin1String("attributes")) {
#ifdef Q_OS_LINUX
            if (::setxattr(name.constData(), "user.bindex.origin", "game", 4, 0) != 0)
                QSKIP("no extended attributes on this file system");
#else
            QSKIP("extended attributes are tested on Linux");
#endif
        } else if (setup == QLatin1String("hidden system")) {
            QSKIP("hidden and system are attributes of Windows' file systems");
        }
        const struct stat before = statOf(file);
#endif
        const std::optional<LinkedFile> linkedBefore = linkedFile(file);
        QVERIFY(linkedBefore);

        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Fire"), file));

        QCOMPARE(readAll(file), QByteArray("[Engine.Input]\r\nF=Fire\r\n"));
        const std::optional<LinkedFile> linkedAfter = linkedFile(file);
        QVERIFY(linkedAfter);
        QCOMPARE(linkedAfter->links, linkedBefore->links);
        QCOMPARE(linkedAfter->identity == linkedBefore->identity, sameInode);
#ifdef Q_OS_WIN
        if (setup == QLatin1String("hidden system"))
            QCOMPARE(quint32(::GetFileAttributesW(name.c_str()) & hiddenSystem), quint32(hiddenSystem));
#else
        const struct stat after = statOf(file);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
#endif
        if (setup == QLatin1String("hard link"))
            QCOMPARE(readAll(second), QByteArray("[Engine.Input]\r\nF=Fire\r\n"));
#ifdef Q_OS_LINUX
        if (setup == QLatin1String("attributes")) {
            char value[16] = {};
            QCOMPARE(::getxattr(name.constData(), "user.bindex.origin", value, sizeof value), ssize_t(4));
            QCOMPARE(QByteArray(value), QByteArray("game"));
        }
#endif
        QCOMPARE(otherFiles(dir.path(), QStringLiteral("user.ini")),
            sameInode ? QStringList { QStringLiteral("linked.ini") } : QStringList());
    }

    // The player runs Bindex as themselves: a game folder they may not write, but a user.ini they
    // may, is written in place; a file of another user in their own folder keeps its owner; a file
    // they may not write stays as it was, even where the folder would let a new file replace it
    // (players write-protect user.ini so that the game cannot reset it).
    void asAnotherUser_data()
    {
        QTest::addColumn<bool>("ownDirectory");
        QTest::addColumn<bool>("ownFile");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("saves");
        QTest::newRow("folder refuses new files") << false << true << 0644 << true;
        QTest::newRow("another user's file in own folder") << true << false << 0666 << true;
        QTest::newRow("file and folder read-only") << false << true << 0444 << false;
        QTest::newRow("own file write-protected in own folder") << true << true << 0444 << false;
    }

    void asAnotherUser()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a second user account to run the child process as, which this Windows has "
              "not");
#else
        QFETCH(bool, ownDirectory);
        QFETCH(bool, ownFile);
        QFETCH(int, mode);
        QFETCH(bool, saves);
        const std::optional<passwd> user = OtherUser();
        if (!user)
            QSKIP("needs root to run a child process as another user");
        // Everything the child touches lies in a folder it may enter.
        QTemporaryDir world;
        QVERIFY(world.isValid());
        QVERIFY(QFile::setPermissions(world.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        const QString data = world.filePath(QStringLiteral("data"));
        const QString game = world.filePath(QStringLiteral("game"));
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(game));
        QCOMPARE(::chown(QFile::encodeName(data).constData(), user->pw_uid, user->pw_gid), 0);
        if (ownDirectory)
            QCOMPARE(::chown(QFile::encodeName(game).constData(), user->pw_uid, user->pw_gid), 0);
        const QString file = game + QStringLiteral("/user.ini");
        const QByteArray original = profile(8 * 1024, "Jump");
        QVERIFY(writeAll(file, original));
        if (ownFile)
            QCOMPARE(::chown(QFile::encodeName(file).constData(), user->pw_uid, user->pw_gid), 0);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
        const struct stat before = statOf(file);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BINDEX_DATA_DIR"), data);
        environment.insert(QStringLiteral("HOME"), data);
        child.setProcessEnvironment(environment);
        QString why;
        if (!StartChild(child, ChildProgramPath(QStringLiteral("helper_ini_write")),
                { file, QStringLiteral("F"), QStringLiteral("1") }, { user, RLIM_INFINITY }, &why)) {
            if (why.startsWith(QLatin1String("no folder")))
                QSKIP(qPrintable(why));
            QFAIL(qPrintable(why));
        }
        QVERIFY2(child.waitForFinished(), qPrintable(child.errorString()));
        QVERIFY2(child.exitCode() != 99, "the child could not become the other user");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), saves ? 0 : 1);
        if (!saves)
            QVERIFY(child.readAllStandardError().contains("read-only"));

        const struct stat after = statOf(file);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_mode, before.st_mode);
        QByteArray expected = original;
        if (saves)
            expected.replace("\r\nG=Jump\r\n", "\r\nG=Jump\r\nF1=1\r\n");
        QCOMPARE(readAll(file), expected);
        QCOMPARE(otherFiles(game, QStringLiteral("user.ini")), QStringList());
        // The copy kept while writing in place is gone once the save is done.
        QCOMPARE(QDir(data + QStringLiteral("/kept")).entryList(QDir::Files | QDir::Hidden), QStringList());
#endif
    }

    // A user.ini that is a mount point of its own (a single-file bind mount, as containers give
    // it) cannot be renamed over: the save writes it in place.
    void mountedFile_isWrittenInPlace()
    {
#ifndef Q_OS_LINUX
        QSKIP("needs a bind mount of a single file, which only Linux makes");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("outside.ini"));
        const QString game = dir.filePath(QStringLiteral("game"));
        const QString file = game + QStringLiteral("/user.ini");
        QVERIFY(QDir().mkpath(game));
        const QByteArray original = profile(8 * 1024, "Jump");
        QVERIFY(writeAll(source, original));
        QVERIFY(writeAll(file, ""));
        if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(file).constData(), nullptr,
                MS_BIND, nullptr)
            != 0)
            QSKIP(qPrintable(QStringLiteral("this process may not mount (%1)").arg(qt_error_string(errno))));
        const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(file).constData(), MNT_DETACH); });
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QByteArray expected = original;
        expected.replace("\r\nF=Jump\r\n", "\r\nF=Fire\r\n");
        QCOMPARE(readAll(file), expected);
        QCOMPARE(readAll(source), expected);
        QCOMPARE(otherFiles(game, QStringLiteral("user.ini")), QStringList());
#endif
    }

    // A save by rename needs nothing but the file's folder; one that must write in place keeps the
    // old contents in the data folder first, and where that cannot be made it writes nothing and
    // says so.
    void dataFolderUnusable_onlyInPlaceSavesFail()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
        QVERIFY(writeAll(blocker, "a file where the data folder would go"));
        const QByteArray data = qgetenv("BINDEX_DATA_DIR");
        qputenv("BINDEX_DATA_DIR", QFile::encodeName(blocker + QStringLiteral("/data")));
        const auto restore = qScopeGuard([&] { qputenv("BINDEX_DATA_DIR", data); });

        const QString file = dir.filePath(QStringLiteral("user.ini"));
        const QByteArray original = profile(8 * 1024, "Jump");
        QVERIFY(writeAll(file, original));
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QCOMPARE(ReadIniValue(Input, F, QString(), file), QStringLiteral("Fire"));

        const QByteArray renamed = readAll(file);
        QVERIFY(hardLink(file, dir.filePath(QStringLiteral("linked.ini"))));
        FailureReason why;
        QVERIFY(!WriteIniValue(Input, F, QStringLiteral("Crouch"), file, IniFileText::AsFound, &why));
        QCOMPARE(why.kind, Failure::KeptCopyFolder);
        QVERIFY(FailureText(why).contains(QDir::toNativeSeparators(blocker)));
        QCOMPARE(readAll(file), renamed);
    }

    // A file-size limit below the file's size, or between the old size and the new one: the
    // write fails like a full disk, the program is not ended by the system, and the file stays as
    // it was, replaced or written in place (where the old bytes are first kept, then put back).
    void fileSizeLimit_saveFailsAndProgramGoesOn_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<int>("room");
        QTest::newRow("below the file, replaced") << false << -48 * 1024;
        QTest::newRow("below the file, in place") << true << -48 * 1024;
        QTest::newRow("below the new file, replaced") << false << 3;
        QTest::newRow("below the new file, in place") << true << 3;
    }

    void fileSizeLimit_saveFailsAndProgramGoesOn()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a limit on the size of the files a process writes (RLIMIT_FSIZE), which "
              "Windows does not have");
#else
        QFETCH(bool, inPlace);
        QFETCH(int, room);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("user.ini"));
        const QByteArray original = profile(64 * 1024, "Jump");
        QVERIFY(writeAll(file, original));
        if (inPlace)
            QVERIFY(hardLink(file, dir.filePath(QStringLiteral("linked.ini"))));
        QProcess child;
        QString why;
        QVERIFY2(StartChild(child, ChildProgramPath(QStringLiteral("helper_ini_write")),
                     { file, QStringLiteral("F"), QStringLiteral("1") },
                     { std::nullopt, rlim_t(original.size() + room) }, &why),
            qPrintable(why));
        QVERIFY2(child.waitForFinished(), qPrintable(child.errorString()));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        QCOMPARE(readAll(file), original);
        QCOMPARE(otherFiles(dir.path(), QStringLiteral("user.ini")),
            inPlace ? QStringList { QStringLiteral("linked.ini") } : QStringList());
        // Nothing was cut, so nothing is reported.
        QCOMPARE(TakeInterruptedSaves().size(), 0);
#endif
    }

    // Temporary files of killed saves are removed by a later save into the same folder, once they
    // are surely no save's that is still running; files of other programs are never touched.
    void staleTemporaryFiles_onlyOursOlderThanAMinuteGo()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("user.ini"));
        QVERIFY(writeAll(file, "[Engine.Input]\r\nF=Jump\r\n"));
        struct Leftover
        {
            QString name;
            bool old;
            bool stays;
        };
        const QList<Leftover> leftovers {
            { QStringLiteral(".user.ini.bindex-k3x9q0ab.tmp"), true, false },
            { QStringLiteral(".System.ini.bindex-00000000.tmp"), true, false },
            { QStringLiteral(".user.ini.bindex-z8y7x6w5.tmp"), false, true },
            { QStringLiteral("user.ini.Ab12Cd"), true, true },
            // Not a letter case of another name here: on Windows that would be the same file.
            { QStringLiteral(".user.ini.bindex-M4N5P6Q7.tmp"), true, true },
            { QStringLiteral(".user.ini.bindex-k3x9q0a.tmp"), true, true },
            { QStringLiteral("notes.bindex-k3x9q0ab.tmp"), true, true },
        };
        for (const Leftover &leftover : leftovers) {
            QVERIFY(writeAll(dir.filePath(leftover.name), "left"));
            if (leftover.old) {
                QFile file(dir.filePath(leftover.name));
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(
                    QDateTime::currentDateTimeUtc().addSecs(-120), QFileDevice::FileModificationTime));
            }
        }
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QStringList staying;
        for (const Leftover &leftover : leftovers) {
            if (leftover.stays)
                staying << leftover.name;
        }
        staying.sort();
        QStringList left = otherFiles(dir.path(), QStringLiteral("user.ini"));
        left.sort();
        QCOMPARE(left, staying);
    }

    // A save killed after it kept its copy but before it wrote a byte leaves the file as the copy
    // has it: that is no interrupted save, and the copy goes without a word. One killed while it
    // wrote is named, and its copy stays.
    void keptCopies_onlyOfChangedFilesReported()
    {
        takeInterruptedSaves();
        const QString kept = path(QStringLiteral("data/kept"));
        QVERIFY(QDir().mkpath(kept));
        const QByteArray bytes = profile(4 * 1024, "Jump");
        struct Left
        {
            QString file;
            QByteArray now;
            QString copy;
        };
        const Left unchanged { path(QStringLiteral("cut-before-writing.ini")), bytes,
            kept + QStringLiteral("/cut-before-writing.ini-20261225-101010-abcdef") };
        const Left cut { path(QStringLiteral("cut-while-writing.ini")), bytes.left(bytes.size() / 2),
            kept + QStringLiteral("/cut-while-writing.ini-20261225-101011-ghijkl") };
        for (const Left &left : { unchanged, cut }) {
            QVERIFY(writeAll(left.file, left.now));
            QVERIFY(writeAll(left.copy, bytes));
            QVERIFY(writeAll(left.copy + QStringLiteral(".origin"), left.file.toUtf8()));
        }

        const QList<InterruptedSave> saves = TakeInterruptedSaves();
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves[0].path, cut.file);
        QCOMPARE(readAll(saves[0].copy), bytes);
        QVERIFY(!QFileInfo::exists(unchanged.copy));
        QVERIFY(!QFileInfo::exists(unchanged.copy + QStringLiteral(".origin")));
        QCOMPARE(readAll(unchanged.file), bytes);
        // Each is named once.
        QVERIFY(TakeInterruptedSaves().isEmpty());
    }

    // All the saves a start finds interrupted are one notice; a copy goes a month after the notice
    // that named it, one not yet named stays whatever its age.
    void keptCopies_oneNoticeAndAMonthAfterIt()
    {
        takeInterruptedSaves();
        const QString kept = path(QStringLiteral("data/kept"));
        QVERIFY(QDir().mkpath(kept));
        const QByteArray bytes = profile(4 * 1024, "Jump");
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-31);
        const auto age = [](const QString &name, const QDateTime &when) {
            QFile file(name);
            return file.open(QIODevice::ReadWrite)
                && file.setFileTime(when, QFileDevice::FileModificationTime);
        };
        QStringList files;
        QStringList copies;
        for (const char *name : { "first.ini", "second.ini" }) {
            const QString file = path(QString::fromLatin1(name));
            const QString copy = kept + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral("-old");
            QVERIFY(writeAll(file, bytes.left(100)));
            QVERIFY(writeAll(copy, bytes));
            QVERIFY(writeAll(copy + QStringLiteral(".origin"), file.toUtf8()));
            // Not yet named, so its age does not count.
            QVERIFY(age(copy, old));
            files << file;
            copies << copy;
        }
        const QString namedOld = kept + QStringLiteral("/named-earlier.ini-old");
        const QString namedRecent = kept + QStringLiteral("/named-earlier.ini-recent");
        QVERIFY(writeAll(namedOld, bytes) && age(namedOld, old));
        QVERIFY(writeAll(namedRecent, bytes) && age(namedRecent, old.addDays(2)));

        const QList<InterruptedSave> saves = TakeInterruptedSaves();
        QCOMPARE(saves.size(), 2);
        const QString notice = InterruptedSavesMessage(saves);
        QCOMPARE(notice.count(QStringLiteral("\r\n")), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(notice.contains(files[i] + QStringLiteral(" in ") + copies[i]));
            QVERIFY(QFileInfo::exists(copies[i]));
        }
        QVERIFY(!QFileInfo::exists(namedOld));
        QVERIFY(QFileInfo::exists(namedRecent));
        // The month of the two just named starts now.
        QVERIFY(TakeInterruptedSaves().isEmpty());
        for (const QString &copy : copies)
            QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(InterruptedSavesMessage({ saves[0] }), InterruptedSaveMessage(saves[0]));
        for (const QString &name : copies + QStringList { namedRecent })
            QVERIFY(QFile::remove(name));
    }

    // A file far beyond any profile (sparse here, so it costs no disk) is not read into memory:
    // lookups find nothing, and the save fails at once and the file stays.
    void fileBeyondTheSizeLimit_readsAsNothingAndSaveFails()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("user.ini"));
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.write("[Engine.Input]\r\nF=Jump\r\n") > 0);
        QVERIFY(huge.resize(MaxFileSize + 1));
        huge.close();
        QCOMPARE(ReadIniValue(Input, F, QString(), file), QString());
        QCOMPARE(IniSnapshot::read(file).section(Input).value(F), QString());
        QVERIFY(!WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QCOMPARE(QFileInfo(file).size(), MaxFileSize + 1);
        QCOMPARE(otherFiles(dir.path(), QStringLiteral("user.ini")), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_core_ini_faults)
#include "tst_core_ini_faults.moc"
