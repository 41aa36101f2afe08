#include "core/bindings/KeyCodes.h"
#include "core/bindings/KeyboardMap.h"

#include <QSet>
#include <QTest>

using namespace bindex;

class tst_core_keycodes : public QObject
{
    Q_OBJECT

private slots:
    void keyNameForKeyCode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("keyName");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
        QTest::newRow("letter") << int(Qt::Key_F) << none << "F";
        QTest::newRow("letter with Shift held")
            << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Q";
        QTest::newRow("digit") << int(Qt::Key_7) << none << "7";
        QTest::newRow("F12") << int(Qt::Key_F12) << none << "F12";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "Escape";
        QTest::newRow("Print Screen") << int(Qt::Key_Print) << none << "PrintScrn";
        QTest::newRow("back quote") << int(Qt::Key_QuoteLeft) << none << "Tilde";
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                   << "Tab";
        QTest::newRow("Space") << int(Qt::Key_Space) << none << "Space";
        QTest::newRow("main Enter") << int(Qt::Key_Return) << none << "Enter";
        QTest::newRow("pad Enter") << int(Qt::Key_Enter) << pad << "Enter";
        QTest::newRow("Shift") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Shift";
        QTest::newRow("Ctrl") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier) << "Ctrl";
        QTest::newRow("main slash") << int(Qt::Key_Slash) << none << "Slash";
        QTest::newRow("pad slash") << int(Qt::Key_Slash) << pad << "GreySlash";
        QTest::newRow("main minus") << int(Qt::Key_Minus) << none << "Minus";
        QTest::newRow("pad minus") << int(Qt::Key_Minus) << pad << "GreyMinus";
        QTest::newRow("main period") << int(Qt::Key_Period) << none << "Period";
        QTest::newRow("pad point, Num Lock on") << int(Qt::Key_Period) << pad << "NumPadPeriod";
        QTest::newRow("pad point, Num Lock off") << int(Qt::Key_Delete) << pad << "NumPadPeriod";
        QTest::newRow("main Delete") << int(Qt::Key_Delete) << none << "Delete";
        QTest::newRow("main Home") << int(Qt::Key_Home) << none << "Home";
        QTest::newRow("main Up") << int(Qt::Key_Up) << none << "Up";
        QTest::newRow("Num Lock counted on the pad") << int(Qt::Key_NumLock) << pad << "NumLock";
        // Keys the keyboard's pictures do not show.
        QTest::newRow("Alt belongs to the menus")
            << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << "";
        QTest::newRow("Windows key") << int(Qt::Key_Meta) << Qt::KeyboardModifiers(Qt::MetaModifier) << "";
        QTest::newRow("context-menu key") << int(Qt::Key_Menu) << none << "";
        QTest::newRow("F13") << int(Qt::Key_F13) << none << "";
        QTest::newRow("a character of another keyboard") << int(Qt::Key_Adiaeresis) << none << "";
        QTest::newRow("unknown") << int(Qt::Key_unknown) << none << "";

        // The pad's digits by their place, with Num Lock on and off.
        const struct
        {
            Qt::Key numLockOn;
            Qt::Key numLockOff;
        } digits[] = { { Qt::Key_0, Qt::Key_Insert }, { Qt::Key_1, Qt::Key_End }, { Qt::Key_2, Qt::Key_Down },
            { Qt::Key_3, Qt::Key_PageDown }, { Qt::Key_4, Qt::Key_Left }, { Qt::Key_5, Qt::Key_Clear },
            { Qt::Key_6, Qt::Key_Right }, { Qt::Key_7, Qt::Key_Home }, { Qt::Key_8, Qt::Key_Up },
            { Qt::Key_9, Qt::Key_PageUp } };
        for (int digit = 0; digit < 10; ++digit) {
            const QString name = QStringLiteral("NumPad%1").arg(digit);
            QTest::addRow("pad %d, Num Lock on", digit) << int(digits[digit].numLockOn) << pad << name;
            QTest::addRow("pad %d, Num Lock off", digit) << int(digits[digit].numLockOff) << pad << name;
        }
    }

    void keyNameForKeyCode()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, keyName);
        QCOMPARE(QString(KeyNameForKeyCode(key, modifiers)), keyName);
    }

    // A key press opens what a click opens, so the table can only name keys that have a picture,
    // and every picture but Alt's has a key that reaches it.
    void table_namesExactlyThePicturesKeyNames()
    {
        QSet<QString> pictures;
        for (const KeyLabel &label : KeyboardMap()) {
            if (label.usable())
                pictures << QString(label.keyName);
        }
        QSet<QString> reached;
        QSet<QPair<int, bool>> codes;
        for (const KeyCode &code : KeyCodes()) {
            QVERIFY2(pictures.contains(QString(code.keyName)), code.keyName.data());
            reached << QString(code.keyName);
            QVERIFY2(!codes.contains({ code.key, code.keypad }), code.keyName.data());
            codes << QPair<int, bool>(code.key, code.keypad);
        }
        pictures.remove(QStringLiteral("Alt"));
        QCOMPARE(reached, pictures);
    }
};

QTEST_APPLESS_MAIN(tst_core_keycodes)
#include "tst_core_keycodes.moc"
