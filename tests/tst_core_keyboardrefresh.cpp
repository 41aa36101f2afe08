#include "core/bindings/KeyboardMap.h"
#include "core/bindings/KeyboardRefresh.h"

#include "core/UserIni.h"
#include "core/files/mINIFile.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace bindex;

class tst_core_keyboardrefresh : public QObject
{
    Q_OBJECT
private slots:
    // The refresh reads the file once; each key must still show exactly what reading its entry
    // on its own gives, whatever the file's quirks.
    void paints_matchSingleReadsOfEachKey_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("boundLabels");
        QTest::newRow("no section") << QByteArray("[Engine.Other]\nA=Fire\n") << 0;
        QTest::newRow("mixed case, quotes, blanks, duplicates") << QByteArray("[engine.input]\r\n"
                                                                              "a=Fire\r\n"
                                                                              "A=Second\r\n"
                                                                              "  B  =  Jump  \r\n"
                                                                              "Space=\" \"\r\n"
                                                                              "NUMPAD0=\"  \"\r\n"
                                                                              "Enter='Say hi'\r\n"
                                                                              "Shift=\r\n"
                                                                              "; Ctrl=Comment\r\n"
                                                                              "Ctrl=Duck|Walk\r\n"
                                                                              "[Engine.Input]\r\n"
                                                                              "Alt=InSecondSection\r\n")
                                                                << 7;
        QTest::newRow("long values") << ("[Engine.Input]\nF=" + QByteArray(300, 'f')
            + "\nG=" + QByteArray(254, 'g') + "\nH=" + QByteArray(253, 'h') + "\n")
                                     << 3;
        QTest::newRow("lone CR line ends, byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Engine.Input]\rTilde=Console\rSingleQuote=Talk\r") << 2;
        QTest::newRow("8-bit text") << QByteArray("[Engine.Input]\nT=Say caf\xE9\n") << 1;
    }

    void paints_matchSingleReadsOfEachKey()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, boundLabels);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("user.ini"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const std::vector<KeyPaint> paints = KeyboardPaints(IniSnapshot::read(file));

        QSet<const KeyLabel *> painted;
        int bound = 0;
        for (const KeyPaint &paint : paints) {
            bound += paint.colour == ActionColour;
            QVERIFY2(!painted.contains(paint.label), paint.label->control.data());
            painted.insert(paint.label);
            const QString value = ReadIniValue(KeyBindsSection, paint.label->keyName, QString(), file);
            QCOMPARE(paint.toolTip, value);
            QCOMPARE(paint.colour, HasAction(value) ? ActionColour : NoActionColour);
        }
        for (const KeyLabel &key : KeyboardMap())
            QCOMPARE(painted.contains(&key), key.usable());
        QCOMPARE(bound, boundLabels);
    }

    void paints_followRefreshOrder()
    {
        const std::vector<KeyPaint> paints = KeyboardPaints(IniSnapshot());
        QStringList order;
        for (const KeyPaint &paint : paints) {
            if (order.isEmpty() || order.last() != paint.label->keyName)
                order << paint.label->keyName;
        }
        QStringList expected;
        for (QLatin1String name : RefreshOrder())
            expected << name;
        QCOMPARE(order, expected);
        const auto enter = std::find_if(paints.begin(), paints.end(),
            [](const KeyPaint &p) { return p.label->keyName == QLatin1String("Enter"); });
        QVERIFY(enter + 1 < paints.end());
        QCOMPARE(enter[0].label->control, QLatin1String("lblEnter"));
        QCOMPARE(enter[1].label->control, QLatin1String("lblNumpadEnter"));
    }

    void keyDescription_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("description");
        QTest::newRow("bound") << "Fire|Jump"
                               << "Fire|Jump";
        QTest::newRow("empty") << ""
                               << "no binding";
        QTest::newRow("one space") << " "
                                   << "no binding";
        QTest::newRow("two spaces") << "  "
                                    << "  ";
    }

    void keyDescription()
    {
        QFETCH(QString, value);
        QFETCH(QString, description);
        QCOMPARE(KeyDescription(value), description);
    }

    void accessibleNames_distinctForEveryKey()
    {
        QSet<QString> names;
        for (const KeyLabel &key : KeyboardMap()) {
            const QString name = KeyAccessibleName(key);
            QVERIFY2(
                name.endsWith(QLatin1String(" key")) || name.endsWith(QLatin1String(" key (not bindable)")),
                qPrintable(name));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            QCOMPARE(name.endsWith(QLatin1String("(not bindable)")), !key.usable());
        }
        QCOMPARE(names.size(), qsizetype(KeyboardMap().size()));
    }

    void accessibleNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("function key") << "lblF1"
                                      << "F1 key";
        QTest::newRow("numeric pad Enter") << "lblNumpadEnter"
                                           << "Numeric pad Enter key";
        QTest::newRow("numeric pad digit") << "lblNumpad7"
                                           << "Numeric pad 7 key";
        QTest::newRow("caption with a space") << "lblCapsLock"
                                              << "Caps Lock key";
        QTest::newRow("Windows key") << "lblLeftWindow"
                                     << "Left Windows key (not bindable)";
        QTest::newRow("menu key") << "lblRightClick"
                                  << "Menu key (not bindable)";
    }

    void accessibleNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        const auto map = KeyboardMap();
        const auto key
            = std::find_if(map.begin(), map.end(), [&](const KeyLabel &k) { return k.control == control; });
        QVERIFY(key != map.end());
        QCOMPARE(KeyAccessibleName(*key), name);
    }
};

QTEST_GUILESS_MAIN(tst_core_keyboardrefresh)
#include "tst_core_keyboardrefresh.moc"
