#include "platform/ListCombo.h"

#include <QSignalSpy>
#include <QTest>

using namespace bindex;

class tst_platform_listcombo : public QObject
{
    Q_OBJECT

    static QStringList entries()
    {
        return { QStringLiteral("Fire"), QStringLiteral("FixJam"), QStringLiteral("Jump"),
            QStringLiteral("Reload") };
    }

private slots:
    void setEntries_putsEmptyEntryFirstAndChoosesNothing()
    {
        ListCombo box;
        QSignalSpy clicks(&box, &ListCombo::Click);
        box.setEntries(entries(), true);
        QCOMPARE(box.count(), 5);
        QCOMPARE(box.itemText(0), QString());
        QCOMPARE(box.listIndex(), -1);
        QCOMPARE(box.text(), QString());
        QVERIFY(!box.isEditable());
        QCOMPARE(clicks.count(), 0);
    }

    void setText_choosesRegardlessOfCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");

        QTest::newRow("exact") << QStringLiteral("Jump") << true << 3 << QStringLiteral("Jump");
        QTest::newRow("other case") << QStringLiteral("fIXjAM") << true << 2 << QStringLiteral("FixJam");
        QTest::newRow("empty entry") << QString() << true << 0 << QString();
        QTest::newRow("unknown") << QStringLiteral("Fir") << false << 1 << QStringLiteral("Fire");
    }

    void setText_choosesRegardlessOfCase()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(int, index);
        QFETCH(QString, shown);

        ListCombo box;
        box.setEntries(entries(), true);
        box.setListIndex(1);
        QSignalSpy clicks(&box, &ListCombo::Click);
        QCOMPARE(box.setText(text), found);
        QCOMPARE(box.listIndex(), index);
        QCOMPARE(box.text(), shown);
        QCOMPARE(clicks.count(), found ? 1 : 0);
    }

    void keyboard_choosesAndRaisesClick_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("chosen");

        QTest::newRow("first letters") << QStringLiteral("fix") << 0 << QStringLiteral("FixJam");
        QTest::newRow("one letter") << QStringLiteral("r") << 0 << QStringLiteral("Reload");
        QTest::newRow("arrow down") << QString() << int(Qt::Key_Down) << QStringLiteral("Jump");
    }

    void keyboard_choosesAndRaisesClick()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, chosen);

        ListCombo box;
        box.setEntries(entries(), true);
        box.setText(QStringLiteral("FixJam"));
        if (!typed.isEmpty())
            box.setListIndex(0);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy clicks(&box, &ListCombo::Click);
        if (typed.isEmpty())
            QTest::keyClick(&box, Qt::Key(key));
        else
            QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), chosen);
        QVERIFY(clicks.count() >= 1);
    }
};

QTEST_MAIN(tst_platform_listcombo)
#include "tst_platform_listcombo.moc"
