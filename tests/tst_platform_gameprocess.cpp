#include "platform/GameProcess.h"

#include "ChildProcess.h"
#include "FileLinks.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace bindex;

namespace {

#ifdef Q_OS_WIN
constexpr bool OnWindows = true;
#else
constexpr bool OnWindows = false;
#endif

} // namespace

class tst_platform_gameprocess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The folder of user.ini, as the game lays it out.
    QString system() const { return m_dir.filePath(QStringLiteral("System")); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Under wine a child that has just ended holds its working directory a moment longer, and
        // the folder cannot go until it lets go.
        QTRY_VERIFY(QDir(m_dir.path()).removeRecursively());
        QVERIFY(QDir().mkpath(system() + QStringLiteral("/Logs")));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("System2"))));
        QVERIFY(writeAll(system() + QStringLiteral("/user.ini"), "[Engine.Input]\r\n"));
    }

    // A child process that stands in for the game, and what the scan of the folder finds of it.
    // On Linux what it holds open or mapped directly in the folder gives it away, on Windows
    // where its program lies; a working directory never does, nor does this process itself.
    void find_data()
    {
        // Where the child's program lies: "build" (where it was built), "folder", "parent"; ""
        // for no child, this process holding the file itself.
        QTest::addColumn<QString>("program");
        // The file held open: "" none, "folder", "subfolder", "sibling" (a folder whose name
        // begins as the folder's does).
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("worksInFolder");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<bool>("found");
        QTest::newRow("its program in the folder") << "folder"
                                                   << "" << false << false << true;
        QTest::newRow("program and log there, the folder through a link")
            << "folder"
            << "folder" << false << true << true;
        QTest::newRow("its log open in the folder") << "build"
                                                    << "folder" << false << false << !OnWindows;
        QTest::newRow("its log open in a subfolder") << "build"
                                                     << "subfolder" << false << false << false;
        QTest::newRow("its log open in a folder named alike") << "build"
                                                              << "sibling" << false << false << false;
        QTest::newRow("its program in the folder's parent") << "parent"
                                                            << "" << false << false << OnWindows;
        QTest::newRow("working in the folder, nothing open there") << "build"
                                                                   << "" << true << false << false;
        QTest::newRow("this process's own file open and mapped there") << ""
                                                                       << "folder" << false << false << false;
    }

    void find()
    {
        QFETCH(QString, program);
        QFETCH(QString, log);
        QFETCH(bool, worksInFolder);
        QFETCH(bool, throughLink);
        QFETCH(bool, found);

        QString asked = system();
        if (throughLink) {
            asked = m_dir.filePath(QStringLiteral("Game link"));
            if (!makeSymbolicLink(system(), asked))
                QSKIP(noSymbolicLinkReason());
        }
        const QHash<QString, QString> logs = {
            { QStringLiteral("folder"), system() + QStringLiteral("/ArmyOps.log") },
            { QStringLiteral("subfolder"), system() + QStringLiteral("/Logs/ArmyOps.log") },
            { QStringLiteral("sibling"), m_dir.filePath(QStringLiteral("System2/ArmyOps.log")) },
        };

        QFile own(logs.value(log));
        QProcess child;
        // The child ends when its input does, before the next case clears the folders.
        struct EndChild
        {
            QProcess &child;
            ~EndChild()
            {
                child.closeWriteChannel();
                child.waitForFinished();
            }
        } endChild { child };
        QString path = ChildProgramPath(QStringLiteral("helper_game"));
        if (program.isEmpty()) {
            QVERIFY(own.open(QIODevice::ReadWrite));
            QCOMPARE(own.write("log"), 3);
            QVERIFY(own.flush());
            QVERIFY(own.map(0, 3));
        } else {
            if (program != QLatin1String("build")) {
                const QString copy = (program == QLatin1String("folder") ? system() : m_dir.path())
                    + QLatin1Char('/') + QFileInfo(path).fileName();
                QVERIFY(QFile::copy(path, copy));
                path = copy;
            }
            if (worksInFolder)
                child.setWorkingDirectory(system());
            child.start(path, log.isEmpty() ? QStringList() : QStringList { native(logs.value(log)) });
            QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
            QVERIFY(child.waitForReadyRead());
            QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
        }

        const std::optional<GameProcess> game = FindGameProcess(asked);
        QCOMPARE(game.has_value(), found);
        if (found) {
            QCOMPARE(game->name, QFileInfo(path).fileName());
            QCOMPARE(game->pid, child.processId());
        }
    }
};

QTEST_GUILESS_MAIN(tst_platform_gameprocess)
#include "tst_platform_gameprocess.moc"
