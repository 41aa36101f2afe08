#include "platform/ListCombo.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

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
    // Under every style a long list opens 16 rows high, not as high as the screen.
    void longList_opensSixteenRowsHigh_data()
    {
        QTest::addColumn<QString>("styleName");
        for (const QString &key : QStyleFactory::keys())
            QTest::newRow(qPrintable(key)) << key;
    }
    void longList_opensSixteenRowsHigh()
    {
        QFETCH(QString, styleName);
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        ListCombo box;
        box.setStyle(style.get());
        QStringList many;
        for (int i = 0; i < 146; ++i)
            many << QStringLiteral("Key%1").arg(i, 3, 10, QLatin1Char('0'));
        box.setEntries(many, true);
        box.setListIndex(70);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        QAbstractItemView *list = box.view();
        QTRY_VERIFY(list->isVisible());
        int shown = 0;
        for (int row = 0; row < box.count(); ++row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            if (rect.isValid() && list->viewport()->rect().intersects(rect))
                ++shown;
        }
        box.hidePopup();
        QVERIFY2(shown <= 16, qPrintable(QString::number(shown)));
        QVERIFY2(shown >= 15, qPrintable(QString::number(shown)));
    }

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
