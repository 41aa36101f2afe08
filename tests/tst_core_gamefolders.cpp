#include "core/GameFolders.h"

#include <QDir>
#include <QTest>

using namespace bindex;

namespace {

QStringList withSlashes(const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths)
        result << QDir::fromNativeSeparators(path);
    return result;
}

} // namespace

class tst_core_gamefolders : public QObject
{
    Q_OBJECT

private slots:
    // The Windows bases, in native form as the system gives them; the candidates are compared with
    // forward slashes, so that the table holds on every system.
    void candidates_data()
    {
        QTest::addColumn<QString>("programFiles");
        QTest::addColumn<QString>("programFilesX86");
        QTest::addColumn<QString>("virtualStore");
        QTest::addColumn<QStringList>("expected");
        const QString store = QStringLiteral("C:/Users/me/AppData/Local/VirtualStore");
        const QString game = QStringLiteral("/America's Army/System");
        QTest::newRow("VirtualStore copies before the program folders")
            << "C:/Program Files"
            << "C:/Program Files (x86)" << store
            << QStringList { store + "/Program Files" + game, store + "/Program Files (x86)" + game,
                   "C:/Program Files" + game, "C:/Program Files (x86)" + game };
        QTest::newRow("program folder on another drive: the store leaves the drive out")
            << "D:/Apps"
            << "" << store << QStringList { store + "/Apps" + game, "D:/Apps" + game };
        QTest::newRow("no per-user folder: no VirtualStore")
            << "C:/Program Files"
            << "C:/Program Files (x86)"
            << "" << QStringList { "C:/Program Files" + game, "C:/Program Files (x86)" + game };
        QTest::newRow("32-bit Windows: one program folder")
            << "C:/Program Files"
            << "" << store << QStringList { store + "/Program Files" + game, "C:/Program Files" + game };
        QTest::newRow("no program folder: nothing in the store either") << ""
                                                                        << "" << store << QStringList {};
    }
    void candidates()
    {
        QFETCH(QString, programFiles);
        QFETCH(QString, programFilesX86);
        QFETCH(QString, virtualStore);
        QFETCH(QStringList, expected);
        GameFolderBases bases;
        bases.programFiles = QDir::toNativeSeparators(programFiles);
        bases.programFilesX86 = QDir::toNativeSeparators(programFilesX86);
        bases.virtualStore = QDir::toNativeSeparators(virtualStore);
        QCOMPARE(withSlashes(GameFolderCandidates(bases)), expected);
    }

    // A program folder on a share is not virtualised; only the folder itself is tried.
    void candidates_programFolderOnAShare_noVirtualStore()
    {
        GameFolderBases bases;
        bases.programFiles = QDir::toNativeSeparators(QStringLiteral("//server/apps"));
        bases.virtualStore
            = QDir::toNativeSeparators(QStringLiteral("C:/Users/me/AppData/Local/VirtualStore"));
        const QStringList candidates = GameFolderCandidates(bases);
        QCOMPARE(candidates.size(), 1);
        QVERIFY(!candidates.first().contains(QStringLiteral("VirtualStore")));
    }
};

QTEST_GUILESS_MAIN(tst_core_gamefolders)
#include "tst_core_gamefolders.moc"
