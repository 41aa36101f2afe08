// The save lock: every saver of one file shares it, whatever name or home it came through, and the
// system gives it back when its holder dies. Told without timing: a lock taken elsewhere is tried
// once (no wait) and found held; once the holder is killed, one try takes it.
//
// And what the lock is for: two programs saving into one file through two names, or from two
// homes, lose no save of either and leave no stray bytes.

#include "ChildProcess.h"
#include "FileLinks.h"
#include "TestFiles.h"

#include "core/files/FileLock.h"
#include "core/files/mINIFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace bindex;

namespace {

// Saves of a helper in each of the two rows' ways; how many of each.
constexpr int SavesEach = 200;

} // namespace

class tst_core_filelock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The holder takes the lock through the first name; the test tries through the second.
    void heldLock_keepsOutEveryNameAndHome_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("the same name") << "same";
        QTest::newRow("a second name (hard link)") << "hard link";
        QTest::newRow("a symbolic link") << "symbolic link";
        QTest::newRow("another home") << "home";
        QTest::newRow("a file still to be made") << "missing";
    }

    void heldLock_keepsOutEveryNameAndHome()
    {
        QFETCH(QString, way);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("user.ini"));
        QString other = file;
        QString home;
        if (way != QLatin1String("missing"))
            QVERIFY(writeAll(file, "[Engine.Input]\r\nF=Fire\r\n"));
        if (way == QLatin1String("hard link")) {
            other = dir.filePath(QStringLiteral("linked.ini"));
            QVERIFY(hardLink(file, other));
        } else if (way == QLatin1String("symbolic link")) {
            other = dir.filePath(QStringLiteral("link.ini"));
            if (!makeSymbolicLink(QStringLiteral("user.ini"), other))
                QSKIP(noSymbolicLinkReason());
        } else if (way == QLatin1String("home")) {
            home = dir.filePath(QStringLiteral("another home"));
        }

        LockHolder holder(file, home);
        QVERIFY(holder.holds());
        const FileLock blocked(other, 0);
        QVERIFY(!blocked.isLocked());
        QVERIFY(blocked.heldElsewhere());

        holder.kill();
        const FileLock taken(other, 0);
        QVERIFY(taken.isLocked());
        // Nothing but the file itself: no lock file, here or anywhere the program keeps its own.
        QStringList expected;
        if (way != QLatin1String("missing"))
            expected << QStringLiteral("user.ini");
        if (way == QLatin1String("hard link"))
            expected << QStringLiteral("linked.ini");
        if (way == QLatin1String("symbolic link"))
            expected << QStringLiteral("link.ini");
        expected.sort();
        QStringList found = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        found.sort();
        QCOMPARE(found, expected);
    }

    // Two programs saving their own entries into one file at once, through two names of it (both
    // written in place) or through one name from two homes (both replacing it): every save of each
    // is in the file at the end, and no byte of a cut or torn write.
    void twoSavers_loseNothing_data()
    {
        QTest::addColumn<bool>("hardLinks");
        QTest::newRow("two names of one file") << true;
        QTest::newRow("one name from two homes") << false;
    }

    void twoSavers_loseNothing()
    {
        QFETCH(bool, hardLinks);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("user.ini"));
        QVERIFY(writeAll(file, "[Engine.Input]\r\nF=Fire\r\n"));
        QString second = file;
        if (hardLinks) {
            second = dir.filePath(QStringLiteral("second name.ini"));
            QVERIFY(hardLink(file, second));
        }
        QProcess first;
        QProcess other;
        const struct
        {
            QProcess *child;
            QString name;
            const char *prefix;
            const char *seed;
        } savers[] = { { &first, file, "A", "1" }, { &other, second, "B", "2" } };
        for (const auto &saver : savers) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("BINDEX_DATA_DIR"), dir.filePath(QLatin1String(saver.prefix)));
            saver.child->setProcessEnvironment(environment);
            saver.child->start(ChildProgramPath(QStringLiteral("helper_ini_write")),
                { saver.name, QLatin1String(saver.prefix), QString::number(SavesEach),
                    QLatin1String(saver.seed) });
        }
        for (const auto &saver : savers) {
            QVERIFY2(saver.child->waitForFinished(240000), qPrintable(saver.child->errorString()));
            QVERIFY2(saver.child->exitCode() == 0, saver.child->readAllStandardError().constData());
        }
        const QByteArray bytes = readAll(file);
        QVERIFY(!bytes.contains('\0'));
        const IniSnapshot snapshot = IniSnapshot::fromBytes(bytes);
        const IniSnapshot::Section input = snapshot.section(QStringLiteral("Engine.Input"));
        for (const char *prefix : { "A", "B" }) {
            for (int n = 1; n <= SavesEach; ++n) {
                const QString value = input.wholeValue(QLatin1String(prefix) + QString::number(n));
                QVERIFY2(value.startsWith(QString::number(n) + u'-')
                        && value.count(u'v') == value.size() - value.indexOf(u'-') - 1,
                    qPrintable(QStringLiteral("%1%2=%3").arg(QLatin1String(prefix)).arg(n).arg(value)));
            }
        }
        QCOMPARE(input.value(QStringLiteral("F")), QStringLiteral("Fire"));
        if (hardLinks)
            QCOMPARE(readAll(second), bytes);
    }
};

QTEST_GUILESS_MAIN(tst_core_filelock)
#include "tst_core_filelock.moc"
