#include "core/FileDialogRules.h"

#include <QDir>
#include <QTest>

using namespace bindex;

class tst_core_filedialogrules : public QObject
{
    Q_OBJECT

private slots:
    // The boundaries of every accepted range, and the refusals users are likely to type.
    void fileNameKey_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");

        const struct
        {
            const char *name;
            int code;
            bool accepted;
        } rows[] = {
            { "NUL", 0, false },
            { "Ctrl+G", 7, false },
            { "backspace", 8, true },
            { "tab", 9, true },
            { "line feed", 10, false },
            { "Enter", 13, false },
            { "Ctrl+V", 22, false },
            { "Escape", 27, false },
            { "unit separator", 31, false },
            { "space", 32, true },
            { "!", 33, false },
            { "-", 45, false },
            { ".", 46, false },
            { "/", 47, false },
            { "0", 48, true },
            { "9", 57, true },
            { ":", 58, false },
            { "@", 64, false },
            { "A", 65, true },
            { "Z", 90, true },
            { "[", 91, false },
            { "backslash", 92, false },
            { "]", 93, true },
            { "^", 94, true },
            { "_", 95, true },
            { "`", 96, true },
            { "a", 97, true },
            { "z", 122, true },
            { "{", 123, false },
            { "~", 126, false },
            { "DEL", 127, false },
            { "e acute", 0xE9, false },
            { "CJK", 0x4E2D, false },
            { "negative", -1, false },
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.code << row.accepted;
    }
    void fileNameKey()
    {
        QFETCH(int, code);
        QFETCH(bool, accepted);
        QCOMPARE(FileNameKeyAccepted(code), accepted);
        QCOMPARE(FilterFileNameKey(code), accepted ? code : 0);
    }

    // The separator is added without looking at the directory's end, so a root doubles it.
    void paths_data()
    {
        const QString sep = QDir::separator();
        const QString root = QDir::toNativeSeparators(QDir::rootPath());
        const QString games = sep + QStringLiteral("Games") + sep + QStringLiteral("System");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("located");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("backup");

        QTest::newRow("directory") << games << QStringLiteral("mybinds") << games + sep + "user.ini"
                                   << games + sep + "mybinds does not exist."
                                   << games + sep + "mybinds.bindex";
        QTest::newRow("root") << root << QStringLiteral("mybinds") << root + sep + "user.ini"
                              << root + sep + "mybinds does not exist." << root + sep + "mybinds.bindex";
        QTest::newRow("blanks kept") << games << QStringLiteral("   ") << games + sep + "user.ini"
                                     << games + sep + "    does not exist." << games + sep + "   .bindex";
        QTest::newRow("twenty characters")
            << games << QStringLiteral("abcdefghij0123456789") << games + sep + "user.ini"
            << games + sep + "abcdefghij0123456789 does not exist."
            << games + sep + "abcdefghij0123456789.bindex";
    }
    void paths()
    {
        QFETCH(QString, directory);
        QFETCH(QString, name);
        QTEST(LocatedUserIniPath(directory), "located");
        QTEST(MissingFileMessage(directory, name), "missing");
        QTEST(BackupTargetPath(directory, name), "backup");
    }
};

QTEST_GUILESS_MAIN(tst_core_filedialogrules)
#include "tst_core_filedialogrules.moc"
