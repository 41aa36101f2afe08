#include "core/bindings/BindingList.h"

#include "core/bindings/KeyboardMap.h"
#include "core/bindings/KeyboardRefresh.h"
#include "core/files/mINIFile.h"

#include <QSet>
#include <QTest>

using namespace bindex;

namespace {

QStringList KeysAndLines(const std::vector<BindingRow> &rows)
{
    QStringList list;
    for (const BindingRow &row : rows)
        list << row.keyName + u'=' + row.line;
    return list;
}

const BindingRow *Row(const std::vector<BindingRow> &rows, const QString &keyName)
{
    for (const BindingRow &row : rows) {
        if (row.keyName == keyName)
            return &row;
    }
    return nullptr;
}

} // namespace

class tst_core_bindinglist : public QObject
{
    Q_OBJECT
private slots:
    void rows_boundKeysInListOrder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("list order, not file order, keys the keyboard does not draw")
            << QByteArray("[Engine.Input]\r\nZ=Zoom\r\nJoy3=Fire\r\nA=StrafeLeft\r\nF13=Talk\r\n"
                          "LeftMouse=Fire\r\nRShift=Walk\r\n")
            << QStringList { "LeftMouse=Fire", "A=StrafeLeft", "Z=Zoom", "F13=Talk", "RShift=Walk",
                   "Joy3=Fire" };
        QTest::newRow("not bound: empty, one space, absent, other section, not a key name") << QByteArray(
            "[Engine.Input]\nA=\nB=\" \"\nD=\"  \"\nAliases[0]=(Command=Fire)\n"
            "LeftWindow=Fire\n[Engine.Other]\nC=Fire\n") << QStringList { "D=  " };
        QTest::newRow("name in another case, first of two entries, quotes taken off")
            << QByteArray("[engine.input]\nmousewheelup=\"NextWeapon\"\nMOUSEWHEELUP=Second\n")
            << QStringList { "MouseWheelUp=NextWeapon" };
        QTest::newRow("cut at 254, markup kept as stored")
            << ("[Engine.Input]\nG=" + QByteArray(300, 'g') + "\nH=Say <b>hi</b>\n")
            << QStringList { "G=" + QString(254, u'g'), "H=Say <b>hi</b>" };
        QTest::newRow("no section") << QByteArray("[Engine.Other]\nA=Fire\n") << QStringList {};
        QTest::newRow("no file") << QByteArray() << QStringList {};
    }

    void rows_boundKeysInListOrder()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, rows);
        QCOMPARE(KeysAndLines(BindingRows(IniSnapshot::fromBytes(content))), rows);
    }

    // Every key the keyboard paints in the action colour has a row, and no other key it draws.
    void rows_agreeWithTheKeyboard()
    {
        const IniSnapshot userIni = IniSnapshot::fromBytes("[Engine.Input]\nA=Fire\nB=\nSpace=\" \"\n"
                                                           "Tab=\"  \"\nEnter=Jump\nLeftMouse=Fire\n");
        QSet<QString> painted;
        for (const KeyPaint &paint : KeyboardPaints(userIni)) {
            if (paint.colour == ActionColour)
                painted.insert(QString(paint.label->keyName));
        }
        QSet<QString> listed;
        for (const BindingRow &row : BindingRows(userIni)) {
            if (!LabelsForKeyName(QLatin1String(row.keyName.toLatin1())).empty())
                listed.insert(row.keyName);
        }
        QCOMPARE(listed, painted);
        QCOMPARE(painted, (QSet<QString> { "A", "Tab", "Enter" }));
    }

    void sameAs_namesTheOtherKeysWithTheSameLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sameAs");
        const QByteArray profile = "[Engine.Input]\n"
                                   "LeftMouse=Fire\n"
                                   "F=fire\n"
                                   "Joy1=\" Fire \"\n"
                                   "G=Fire|Reload\n"
                                   "H= fire | RELOAD \n"
                                   "I=Reload|Fire\n"
                                   "J=CommoSendMessage 2\n"
                                   "K=CommoSendMessage  2\n"
                                   "L=Fire|\n";
        QTest::newRow("letter case and blanks, in list order") << profile << "F"
                                                               << "LeftMouse, Joy1";
        QTest::newRow("first in the list") << profile << "LeftMouse"
                                           << "F, Joy1";
        QTest::newRow("blanks around every segment") << profile << "H"
                                                     << "G";
        QTest::newRow("other order is another line") << profile << "I"
                                                     << "";
        QTest::newRow("blanks inside a segment count") << profile << "K"
                                                       << "";
        QTest::newRow("an empty last segment counts") << profile << "L"
                                                      << "";
    }

    void sameAs_namesTheOtherKeysWithTheSameLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, sameAs);
        const std::vector<BindingRow> rows = BindingRows(IniSnapshot::fromBytes(content));
        const BindingRow *row = Row(rows, key);
        QVERIFY(row);
        QCOMPARE(SameAsText(*row), sameAs);
    }

    void filter_keepsRowsByNameLineOrLabel_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        const QString example = QStringLiteral(
            "Fire|Reload|CommoHand|CommoSendMessage 2|CommoSquad|CommoSendMessage 13|CommoShout|"
            "CommoSendMessage 3|CommoRadio|CommoSendMessage 99|Teamsay cover me");
        QTest::newRow("empty text") << "F" << example << "" << true;
        QTest::newRow("key name") << "MouseWheelUp"
                                  << "NextWeapon"
                                  << "wheel" << true;
        QTest::newRow("command text") << "F" << example << "sendmessage 13" << true;
        QTest::newRow("hand signal") << "F" << example << "Stop" << true;
        QTest::newRow("squad command") << "F" << example << "hit the dirt" << true;
        QTest::newRow("voice command") << "F" << example << "COVER ME" << true;
        QTest::newRow("label only, not in the line") << "G"
                                                     << "|commohand|commosendmessage 3"
                                                     << "get down" << true;
        QTest::newRow("voice command, label only") << "G"
                                                   << "|CommoWhisper|CommoSendMessage 22"
                                                   << "FLASH 'EM" << true;
        QTest::newRow("no match") << "F" << example << "grenade" << false;
        QTest::newRow("an unknown number gives no label") << "G"
                                                          << "|CommoHand|CommoSendMessage 7"
                                                          << "Stop" << false;
        QTest::newRow("spread over two fields") << "F" << example << "Stop Hit" << false;
    }

    void filter_keepsRowsByNameLineOrLabel()
    {
        QFETCH(QString, key);
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(bool, kept);
        const QByteArray content = "[Engine.Input]\n" + key.toLatin1() + '=' + line.toLatin1() + '\n';
        const std::vector<BindingRow> rows = BindingRows(IniSnapshot::fromBytes(content));
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(RowMatches(rows.front(), text), kept);
    }

    void countText()
    {
        QCOMPARE(BindingCountText(12, 57), QStringLiteral("12 of 57 keys"));
        QCOMPARE(BindingCountText(0, 0), QStringLiteral("0 of 0 keys"));
    }
};

QTEST_GUILESS_MAIN(tst_core_bindinglist)
#include "tst_core_bindinglist.moc"
