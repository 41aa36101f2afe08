#include "FileLinks.h"
#include "ReadOnlyFolder.h"
#include "TestFiles.h"
#include "core/UserIni.h"

#include "core/files/mINIFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace bindex;

namespace {

bool RunningAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

class tst_core_userini : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString settings() const { return SettingsFilePath(m_dir.path()); }
    // The settings file that the located user.ini is checked against, and the object itself.
    QString m_settings;
    std::optional<LocatedUserIni> m_located;
    QString game() const { return m_dir.filePath(QStringLiteral("game")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("game/System")));
        QVERIFY(writeAll(game() + QStringLiteral("/System/user.ini"), "[Engine.Input]\r\nF=Fire\r\n"));
    }

    void init()
    {
        QFile::remove(settings());
        m_settings = settings();
        m_located.emplace([this] { return m_settings; });
        // A path an earlier check found, which a check that finds no settings file keeps.
        QVERIFY(writeAll(settings(), "[Bindex.Path]\r\nPath=<before>\r\n"));
        QVERIFY(!m_located->check());
        QVERIFY(QFile::remove(settings()));
    }

    // "$GAME" in the settings file stands for the game's folder in the temporary directory.
    void check_data()
    {
        QTest::addColumn<QByteArray>("settingsBytes");
        QTest::addColumn<bool>("located");
        QTest::addColumn<QString>("userIniPath");

        QTest::newRow("path to an existing file")
            << QByteArray("[Bindex.Path]\r\nPath=$GAME/System/user.ini\r\n") << true
            << "$GAME/System/user.ini";
        QTest::newRow("names matched in any case")
            << QByteArray("[bindex.path]\npath=$GAME/System/user.ini\n") << true << "$GAME/System/user.ini";
        QTest::newRow("path missing") << QByteArray("[Bindex.Path]\r\nOther=1\r\n") << false << "";
        QTest::newRow("path empty") << QByteArray("[Bindex.Path]\r\nPath=\r\n") << false << "";
        QTest::newRow("empty settings file") << QByteArray() << false << "";
        QTest::newRow("stale path") << QByteArray("[Bindex.Path]\r\nPath=$GAME/System/gone.ini\r\n") << false
                                    << "$GAME/System/gone.ini";
        QTest::newRow("path to a directory")
            << QByteArray("[Bindex.Path]\r\nPath=$GAME/System\r\n") << false << "$GAME/System";
    }

    void check()
    {
        QFETCH(QByteArray, settingsBytes);
        QFETCH(bool, located);
        QFETCH(QString, userIniPath);
        settingsBytes.replace("$GAME", game().toLocal8Bit());
        QVERIFY(writeAll(settings(), settingsBytes));
        QCOMPARE(m_located->check(), located);
        QCOMPARE(m_located->path(), userIniPath.replace(QLatin1String("$GAME"), game()));
        QCOMPARE(m_located->source(), LocatedUserIni::Source::SettingsFile);
        // The check only reads.
        QCOMPARE(readAll(settings()), settingsBytes);
    }

    void check_noSettingsFile_leavesPathUnchanged()
    {
        QCOMPARE(m_located->check(), false);
        QCOMPARE(m_located->path(), QStringLiteral("<before>"));
        QVERIFY(!QFile::exists(settings()));
        // Before any check found a settings file, the path is empty and came from nowhere.
        LocatedUserIni fresh([this] { return settings(); });
        QCOMPARE(fresh.check(), false);
        QCOMPARE(fresh.path(), QString());
        QCOMPARE(fresh.source(), LocatedUserIni::Source::Nowhere);
    }

    void check_settingsFileIsADirectory_notLocated()
    {
        const QString folder = m_dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Bindex.ini")));
        m_settings = SettingsFilePath(folder);
        QCOMPARE(m_located->check(), false);
        QCOMPARE(m_located->path(), QStringLiteral("<before>"));
    }

    // "beside" is the application directory's settings file, "per-user" the one in the player's
    // configuration directory.
    void chooseSettingsFile_data()
    {
        QTest::addColumn<bool>("besideExecutable");
        QTest::addColumn<QString>("applicationDirectory");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside, writable directory") << true << "writable"
                                                    << "beside";
        // The system's access check lets root write into a read-only directory; on Windows a
        // folder's access list that refuses new files holds for administrators too.
        QTest::newRow("beside, read-only directory")
            << true << "read-only" << (RunningAsRoot() ? "beside" : "per-user");
        QTest::newRow("beside, directory gone") << true << "missing"
                                                << "per-user";
        QTest::newRow("beside, a file in the directory's place") << true << "file"
                                                                 << "per-user";
        QTest::newRow("per-user, writable directory") << false << "writable"
                                                      << "per-user";
        QTest::newRow("per-user, read-only directory") << false << "read-only"
                                                       << "per-user";
    }
    void chooseSettingsFile()
    {
        QFETCH(bool, besideExecutable);
        QFETCH(QString, applicationDirectory);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString application = root.filePath(applicationDirectory);
        if (applicationDirectory == QLatin1String("file"))
            QVERIFY(writeAll(application, "x"));
        else if (applicationDirectory != QLatin1String("missing"))
            QVERIFY(QDir().mkpath(application));
        std::optional<ReadOnlyFolder> readOnly;
        if (applicationDirectory == QLatin1String("read-only")) {
            readOnly.emplace(application);
            QVERIFY(readOnly->made());
            // The layer (wine) keeps the access list as it was given, but does not enforce it: it
            // turns the list into the folder's Unix mode (r-xr-xr-x), which root passes, opens the
            // folder for adding files and makes a new file in it all the same.
            if (besideExecutable && underCompatibilityLayer())
                QSKIP("the compatibility layer does not enforce access lists");
        }
        const QString perUser = root.filePath(QStringLiteral("config/Bindex"));

        const QString chosen = ChooseSettingsFile(besideExecutable, application, perUser);
        readOnly.reset();
        QCOMPARE(chosen, SettingsFilePath(expected == QLatin1String("beside") ? application : perUser));
        // Deciding creates nothing.
        QVERIFY(!QFileInfo::exists(perUser));
    }

    void storeUserIniPath_createsPerUserDirectory()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString settings = SettingsFilePath(root.filePath(QStringLiteral("config/Bindex")));
        QVERIFY(StoreUserIniPath(settings, QStringLiteral("/games/System/user.ini")));
        QCOMPARE(ReadIniValue(SettingsSection, SettingsEntry, QString(), settings),
            QStringLiteral("/games/System/user.ini"));

        QVERIFY(writeAll(root.filePath(QStringLiteral("plain")), "x"));
        const QString blocked = SettingsFilePath(root.filePath(QStringLiteral("plain/Bindex")));
        QVERIFY(!StoreUserIniPath(blocked, QStringLiteral("/games/System/user.ini")));
    }

    // The folder of the last backup stands beside the path of user.ini, which stays as it was; a
    // folder that would read back cut empties the entry rather than leave an older folder in it.
    void storeBackupFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("kept");
        const QString longest = QStringLiteral("/") + QString(253, QChar(0xE9));
        QTest::newRow("folder") << QStringLiteral("/backups/binds") << QStringLiteral("/backups/binds");
        QTest::newRow("254 characters") << longest << longest;
        QTest::newRow("255 characters") << longest + QLatin1Char('x') << QString();
    }
    void storeBackupFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, kept);
        QCOMPARE(m_located->backupFolder(), QString());
        QVERIFY(writeAll(settings(), "[Bindex.Path]\r\nPath=/games/System/user.ini\r\n"));
        QVERIFY(m_located->storeBackupFolder(QStringLiteral("/older")));
        QVERIFY(m_located->storeBackupFolder(folder));
        QCOMPARE(m_located->backupFolder(), kept);
        QCOMPARE(ReadIniValue(SettingsSection, SettingsEntry, QString(), settings()),
            QStringLiteral("/games/System/user.ini"));
    }

    // A file opened for this run stays in use while the settings file keeps the path it held then:
    // a backup's folder stored beside it changes nothing, nor a settings file gone. A locate of
    // another path takes over.
    void openForThisRun_givesWayOnlyToALocate()
    {
        const QString stored = game() + QStringLiteral("/System/user.ini");
        QVERIFY(writeAll(settings(), "[Bindex.Path]\r\nPath=" + stored.toLocal8Bit() + "\r\n"));
        const QString named = m_dir.filePath(QStringLiteral("named.ini"));
        QVERIFY(writeAll(named, "[Engine.Input]\r\nB=Jump\r\n"));
        QCOMPARE(m_located->openForThisRun(named), QString());
        QCOMPARE(m_located->source(), LocatedUserIni::Source::CommandLine);
        QVERIFY(m_located->check());
        QCOMPARE(m_located->path(), named);
        QVERIFY(m_located->storeBackupFolder(m_dir.path()));
        QVERIFY(m_located->check());
        QCOMPARE(m_located->path(), named);
        QVERIFY(QFile::remove(settings()));
        QVERIFY(m_located->check());
        QCOMPARE(m_located->path(), named);
        QCOMPARE(readAll(named), QByteArray("[Engine.Input]\r\nB=Jump\r\n"));

        const QString other = game() + QStringLiteral("/System/other.ini");
        QVERIFY(writeAll(other, "[Engine.Input]\r\n"));
        QVERIFY(StoreUserIniPath(settings(), other));
        QVERIFY(m_located->check());
        QCOMPARE(m_located->path(), other);
        QCOMPARE(m_located->source(), LocatedUserIni::Source::SettingsFile);
        QVERIFY(QFile::remove(other));
    }

    void check_settingsDeletedAfterSuccess_keepsOldPath()
    {
        const QString userIni = game() + QStringLiteral("/System/user.ini");
        QVERIFY(writeAll(settings(), "[Bindex.Path]\r\nPath=" + userIni.toLocal8Bit() + "\r\n"));
        QVERIFY(m_located->check());
        QCOMPARE(m_located->path(), userIni);
        QVERIFY(QFile::remove(settings()));
        QCOMPARE(m_located->check(), false);
        QCOMPARE(m_located->path(), userIni);
    }

    void check_userIniRemovedAfterSuccess_notLocated()
    {
        const QString userIni = game() + QStringLiteral("/System/other.ini");
        QVERIFY(writeAll(userIni, "[Engine.Input]\r\n"));
        QVERIFY(writeAll(settings(), "[Bindex.Path]\r\nPath=" + userIni.toLocal8Bit() + "\r\n"));
        QVERIFY(m_located->check());
        QVERIFY(QFile::remove(userIni));
        QCOMPARE(m_located->check(), false);
        QCOMPARE(m_located->path(), userIni);
    }
};

QTEST_GUILESS_MAIN(tst_core_userini)
#include "tst_core_userini.moc"
