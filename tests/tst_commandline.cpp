// The program's command line, through the built executable, with no display at all: --help and
// --version must answer without one, everything else must fail with a clear message and code, and
// a display or platform that cannot be opened is named in one line.

#include "ui/Version.h"

#include <QProcess>
#include <QTest>

class tst_commandline : public QObject
{
    Q_OBJECT

private slots:
    // An expected output ending in "..." only has to start with what comes before; one that also
    // starts with "..." only has to hold what stands between.
    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString version
            = QStringLiteral("Bindex ") + QString::fromLatin1(bindex::ProgramVersionText) + QLatin1Char('\n');
        QTest::newRow("--help") << QStringList { "--help" } << 0 << "Usage: bindex [options] [user.ini]\n..."
                                << "";
        QTest::newRow("-h") << QStringList { "-h" } << 0 << "Usage: bindex [options] [user.ini]\n..."
                            << "";
        QTest::newRow("--help names the file")
            << QStringList { "--help" } << 0
            << "...Arguments:\n  user.ini       A user.ini to edit in this run in place of the one located\n"
               "                 with File > Path; its path is not stored.\n..."
            << "";
        QTest::newRow("two files")
            << QStringList { "a.ini", "b.ini" } << 2 << ""
            << "bindex: Unexpected argument 'b.ini'.\nUsage: bindex [options] [user.ini]\n...";
        QTest::newRow("a file beside --version")
            << QStringList { "user.ini", "--version" } << 0 << version << "";
        QTest::newRow("--version") << QStringList { "--version" } << 0 << version << "";
        QTest::newRow("Qt's options beside --version")
            << QStringList { "-platform", "offscreen", "-style", "Fusion", "-reverse", "--version" } << 0
            << version << "";
        QTest::newRow("unknown option")
            << QStringList { "--bogus" } << 2 << ""
            << "bindex: Unknown option 'bogus'.\nUsage: bindex [options] [user.ini]\n...";
        QTest::newRow("Qt's option without its value")
            << QStringList { "-style" } << 2 << ""
            << "bindex: Missing value after '-style'.\nUsage: bindex...";
#ifndef Q_OS_WIN
        // Windows always has a desktop to show windows on, and Qt falls back to it from a platform
        // it does not have.
        QTest::newRow("platform that is not there") << QStringList { "-platform", "bogus" } << 1 << ""
                                                    << "bindex: the platform bogus could not be opened\n";
        QTest::newRow("no display")
            << QStringList {} << 1 << ""
            << "bindex: no display found; set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen\n";
        // A display number no X server answers on.
        QTest::newRow("display that does not answer")
            << QStringList { "-platform", "xcb", "-display", ":30517" } << 1 << ""
            << "bindex: the display :30517 could not be opened\n";
#endif
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
        QProcess bindex;
        bindex.setProcessEnvironment(environment);
        bindex.start(QStringLiteral(BINDEX_BINARY_DIR "/bindex"), arguments);
        QVERIFY2(bindex.waitForFinished(60000), qPrintable(bindex.errorString()));
        QCOMPARE(bindex.exitStatus(), QProcess::NormalExit);
        QCOMPARE(bindex.exitCode(), exitCode);
        auto matches = [](const QByteArray &output, const QString &expected) {
            QString text = QString::fromLocal8Bit(output);
#ifdef Q_OS_WIN
            // The program is called by its file's name there, and its text output ends lines
            // as Windows does.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QStringLiteral("bindex.exe"), QStringLiteral("bindex"));
#endif
            if (expected.size() > 6 && expected.startsWith(QLatin1String("..."))
                && expected.endsWith(QLatin1String("...")))
                return text.contains(expected.mid(3).chopped(3));
            if (expected.endsWith(QLatin1String("...")))
                return text.startsWith(expected.chopped(3));
            return text == expected;
        };
        QVERIFY2(matches(bindex.readAllStandardOutput(), out), qPrintable(out));
        QVERIFY2(matches(bindex.readAllStandardError(), err), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(tst_commandline)
#include "tst_commandline.moc"
