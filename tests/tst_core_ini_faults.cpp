// Saving a profile when things go wrong: the process killed in the middle of a save, a full disk,
// a read-only file system, and paths that are not what they should be. Whatever happens, the old
// file stays exactly as it was or the new one is complete.

#include "TestFiles.h"
#include "core/mINIFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

using namespace bindex;

namespace {

const QString Input = QStringLiteral("Engine.Input");
const QString F = QStringLiteral("F");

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

QString childProgramPath(const QString &name)
{
    const QString inTests = QStringLiteral(BINDEX_BINARY_DIR "/tests/") + name;
    return QFileInfo::exists(inTests) ? inTests : QStringLiteral(BINDEX_BINARY_DIR "/") + name;
}

#ifdef Q_OS_UNIX
// A small tmpfs of its own, where the machine lets us mount one (as root, in most containers).
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QString &where, const char *options)
        : m_path(where)
    {
        QDir().mkpath(where);
#ifdef Q_OS_LINUX
        m_mounted = ::mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", 0, options) == 0;
#else
        Q_UNUSED(options);
#endif
    }
    ~SmallFileSystem()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
#endif
    }
    bool mounted() const
    {
        return m_mounted;
    }
    bool makeReadOnly()
    {
#ifdef Q_OS_LINUX
        return ::mount(
                   nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
            == 0;
#else
        return false;
#endif
    }

private:
    QString m_path;
    bool m_mounted = false;
};
#endif

} // namespace

class tst_core_ini_faults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A child process saves a 4 MB profile again and again and is killed at random moments:
    // the file is always one complete version, and a leftover never stops the next save.
    void killedInTheMiddleOfSaves_leavesOldOrNewFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs SIGKILL");
#else
        const QString program = childProgramPath(QStringLiteral("helper_ini_save"));
        QVERIFY2(QFileInfo::exists(program), qPrintable(program));
        const QString dir = path(QStringLiteral("kill"));
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + QStringLiteral("/user.ini");
        const QByteArray shortValue = "Fire";
        const QByteArray longValue = QByteArray(200, 'x');
        const QByteArray original = profile(4 * 1024 * 1024, "Jump");
        QByteArray withShort = original;
        withShort.replace("\r\nF=Jump\r\n", QByteArray("\r\nF=" + shortValue + "\r\n"));
        QByteArray withLong = original;
        withLong.replace("\r\nF=Jump\r\n", QByteArray("\r\nF=" + longValue + "\r\n"));
        QVERIFY(writeAll(file, original));

        QElapsedTimer timer;
        timer.start();
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Jump"), file));
        const qint64 saveMs = std::max<qint64>(1, timer.elapsed());

        QRandomGenerator random(7);
        int killed = 0;
        for (int round = 0; round < 30; ++round) {
            QProcess child;
            child.start(program, { file, QString::fromLatin1(shortValue), QString::fromLatin1(longValue) });
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForReadyRead(20000));
            QThread::usleep(random.bounded(int(saveMs * 3000)));
            child.kill();
            QVERIFY(child.waitForFinished());
            if (child.exitStatus() == QProcess::CrashExit)
                ++killed;
            const QByteArray now = readAll(file);
            QVERIFY2(now == original || now == withShort || now == withLong,
                qPrintable(
                    QStringLiteral("round %1: %2 bytes of something else").arg(round).arg(now.size())));
        }
        QCOMPARE(killed, 30);
        // Leftovers of killed saves, if any, are never the file and never in the way.
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Reload"), file));
        QCOMPARE(ReadIniValue(Input, F, QString(), file), QStringLiteral("Reload"));
        const QStringList left = otherFiles(dir, QStringLiteral("user.ini"));
        if (!left.isEmpty())
            qInfo("temporary files left by killed saves: %lld", static_cast<long long>(left.size()));
        QVERIFY(left.size() <= 2);
#endif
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
        QFETCH(int, size);
#ifndef Q_OS_UNIX
        QSKIP("needs a small file system");
#else
        const QString dir = path(QStringLiteral("full%1").arg(size));
        SmallFileSystem fs(dir, "size=256k");
        if (!fs.mounted())
            QSKIP("no permission to mount a small file system here");
        const QString file = dir + QStringLiteral("/user.ini");
        const QByteArray original = profile(size, "Jump");
        QVERIFY(writeAll(file, original));
        // Fill what is left.
        {
            QFile filler(dir + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) { }
        }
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
        QFETCH(int, size);
#ifndef Q_OS_UNIX
        QSKIP("needs a file size limit");
#else
        const QString file = path(QStringLiteral("limited.ini"));
        const QByteArray original = profile(size, "Jump");
        QVERIFY(writeAll(file, original));
        rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = rlim_t(original.size());
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool saved = WriteIniValue(Input, F, QStringLiteral("Fire|CommoHand|CommoSendMessage 2"), file);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!saved);
        QCOMPARE(readAll(file), original);
        QCOMPARE(otherFiles(m_dir.path(), QStringLiteral("limited.ini")).filter(QStringLiteral("limited")),
            QStringList());
#endif
    }

    // Tests run as root, for whom file modes mean nothing; a read-only file system holds for
    // everyone.
    void readOnly_returnsFalseAndKeepsFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a read-only file system");
#else
        const QString dir = path(QStringLiteral("readonly"));
        const QByteArray original = profile(8 * 1024, "Jump");
        const QString file = dir + QStringLiteral("/user.ini");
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
        QVERIFY(!WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QCOMPARE(readAll(file), original);
        QCOMPARE(ReadIniValue(Input, F, QString(), file), QStringLiteral("Jump"));
        // A non-empty default cannot be stored either; the read still answers with it.
        QCOMPARE(ReadIniValue(Input, QStringLiteral("H"), QStringLiteral("Crouching"), file),
            QStringLiteral("Crouching"));
        QCOMPARE(readAll(file), original);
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
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone/user.ini")), file));
        } else if (setup == QLatin1String("link loop")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("other.ini")), file));
            QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("other.ini"))));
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
#ifndef Q_OS_UNIX
        QSKIP("needs a named pipe");
#else
        const QString pipe = path(QStringLiteral("pipe.ini"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (const QString &file : { pipe, QStringLiteral("/dev/zero") }) {
            QCOMPARE(ReadIniValue(Input, F, QString(), file), QString());
            QCOMPARE(IniSnapshot::read(file).section(Input).value(F), QString());
            QVERIFY(!WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        }
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
        QFile::remove(pipe);
#endif
    }

    void symbolicLink_staysAndItsTargetIsWritten()
    {
#ifdef Q_OS_WIN
        QSKIP("symbolic links need privileges on Windows");
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("game"))));
        const QString target = dir.filePath(QStringLiteral("game/user.ini"));
        const QString link = dir.filePath(QStringLiteral("user.ini"));
        QVERIFY(writeAll(target, "[Engine.Input]\r\nF=Jump\r\n"));
        QVERIFY(QFile::link(QStringLiteral("game/user.ini"), link)); // relative, as users make them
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
        QSKIP("no Unix permissions");
#endif
        const QString file = path(QStringLiteral("modes.ini"));
        QVERIFY(writeAll(file, "[Engine.Input]\r\nF=Jump\r\n"));
        const auto modes = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(file, modes));
        QVERIFY(WriteIniValue(Input, F, QStringLiteral("Fire"), file));
        QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), modes);
    }
};

QTEST_GUILESS_MAIN(tst_core_ini_faults)
#include "tst_core_ini_faults.moc"
