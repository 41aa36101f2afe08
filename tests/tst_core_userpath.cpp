#include "core/UserIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace bindex;

class tst_core_userpath : public QObject
{
    Q_OBJECT
private slots:
    void joinPath_keepsDoubledSeparatorAtRoot()
    {
        const QString sep = QDir::separator();
        QCOMPARE(JoinPath(QStringLiteral("games"), QStringLiteral("user.ini")),
            QStringLiteral("games") + sep + "user.ini");
        QCOMPARE(JoinPath(sep, QStringLiteral("user.ini")), sep + sep + "user.ini");
    }

    void fileExists_onlyForOrdinaryVisibleFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("user.ini"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(FileExists(file));
        QVERIFY(!FileExists(QString()));
        QVERIFY(!FileExists(dir.path()));
        QVERIFY(!FileExists(dir.filePath(QStringLiteral("missing.ini"))));
#ifndef Q_OS_WIN
        const QString hidden = dir.filePath(QStringLiteral(".hidden.ini"));
        QVERIFY(QFile::copy(file, hidden));
        QVERIFY(!FileExists(hidden));
#endif
    }
};

QTEST_GUILESS_MAIN(tst_core_userpath)
#include "tst_core_userpath.moc"
