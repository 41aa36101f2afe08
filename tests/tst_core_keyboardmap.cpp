#include "core/bindings/KeyboardMap.h"

#include <QSet>
#include <QStringList>
#include <QTest>

using namespace bindex;

namespace {

QStringList ToStrings(std::span<const QLatin1String> names)
{
    QStringList result;
    for (QLatin1String name : names)
        result << QString(name);
    return result;
}

QStringList MapKeyNames()
{
    QStringList result;
    for (const KeyLabel &label : KeyboardMap()) {
        if (label.usable())
            result << QString(label.keyName);
    }
    return result;
}

const KeyLabel *FindLabel(const QString &control)
{
    for (const KeyLabel &label : KeyboardMap()) {
        if (label.control == control)
            return &label;
    }
    return nullptr;
}

} // namespace

class tst_core_keyboardmap : public QObject
{
    Q_OBJECT
private slots:
    void map_hasOneHundredAndFourUniqueLabels()
    {
        QCOMPARE(KeyboardMap().size(), 104u);
        QSet<QString> controls;
        for (const KeyLabel &label : KeyboardMap())
            controls.insert(QString(label.control));
        QCOMPARE(controls.size(), 104);
    }

    void map_threeUnusableKeysHaveNoCaptionAndNoName()
    {
        QStringList unusable;
        for (const KeyLabel &label : KeyboardMap()) {
            if (!label.usable()) {
                unusable << QString(label.control);
                QVERIFY(label.caption.isEmpty());
            } else {
                QVERIFY2(!label.caption.isEmpty(), label.control.data());
            }
        }
        QCOMPARE(unusable, QStringList({ "lblLeftWindow", "lblRightWindow", "lblRightClick" }));
    }

    void map_ninetySevenDistinctNamesAndFourSharedPairs()
    {
        const QStringList names = MapKeyNames();
        QCOMPARE(names.size(), 101);
        const QSet<QString> distinct(names.begin(), names.end());
        QCOMPARE(distinct.size(), 97);

        QStringList pairedNames;
        for (const QString &name : distinct) {
            if (names.count(name) > 1) {
                QCOMPARE(names.count(name), 2);
                pairedNames << name;
            }
        }
        QStringList sharedNames;
        for (const SharedKeyName &shared : SharedKeyNames())
            sharedNames << QString(shared.keyName);
        pairedNames.sort();
        QStringList sortedShared = sharedNames;
        sortedShared.sort();
        QCOMPARE(pairedNames, sortedShared);
        QCOMPARE(sharedNames, QStringList({ "Enter", "Shift", "Ctrl", "Alt" }));
    }

    // Neighbouring keys share their one-pixel border (15 twips); anything more means a misplaced key.
    void map_keysDoNotOverlap()
    {
        constexpr int border = 15;
        const auto keys = KeyboardMap();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            for (std::size_t j = i + 1; j < keys.size(); ++j) {
                const KeyLabel &a = keys[i];
                const KeyLabel &b = keys[j];
                const bool overlap = a.left < b.left + b.width - border && b.left < a.left + a.width - border
                    && a.top < b.top + b.height - border && b.top < a.top + a.height - border;
                QVERIFY2(!overlap, qPrintable(QString(a.control) + " overlaps " + QString(b.control)));
            }
        }
    }

    void map_onlyNumericPadPlusAndEnterAreTall()
    {
        QStringList tall;
        for (const KeyLabel &label : KeyboardMap()) {
            if (label.height != 495)
                tall << QString(label.control);
        }
        QCOMPARE(tall, QStringList({ "lblNumPadPlus", "lblNumpadEnter" }));
        QCOMPARE(FindLabel("lblNumpadEnter")->height, 975);
    }

    void map_keyNameOfLabel_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("keyName");
        QTest::newRow("numpad enter") << "lblNumpadEnter"
                                      << "Enter";
        QTest::newRow("main enter") << "lblEnter"
                                    << "Enter";
        QTest::newRow("numpad divide") << "lblDivide"
                                       << "GreySlash";
        QTest::newRow("main slash") << "lblQuestion"
                                    << "Slash";
        QTest::newRow("number row minus") << "lblDash"
                                          << "Minus";
        QTest::newRow("numpad minus") << "lblMinus"
                                      << "GreyMinus";
        QTest::newRow("numpad point") << "lblPeriod"
                                      << "NumPadPeriod";
        QTest::newRow("main point") << "lblRightArrow"
                                    << "Period";
        QTest::newRow("tilde") << "lblTilder"
                               << "Tilde";
        QTest::newRow("print screen") << "lblPrt"
                                      << "PrintScrn";
        QTest::newRow("backslash") << "lblBackSlash"
                                   << "Backslash";
    }

    void map_keyNameOfLabel()
    {
        QFETCH(QString, control);
        QFETCH(QString, keyName);
        const KeyLabel *label = FindLabel(control);
        QVERIFY(label);
        QCOMPARE(QString(label->keyName), keyName);
    }

    void keyNameList_emptyFirstThenDistinctNames()
    {
        const QStringList list = ToStrings(KeyNameList());
        QCOMPARE(list.size(), 147);
        QCOMPARE(list.first(), QString());
        const QSet<QString> distinct(list.begin(), list.end());
        QCOMPARE(distinct.size(), 147);
        // Names are stored exactly; two spellings of one name would be one user.ini entry.
        QSet<QString> lowered;
        for (const QString &name : list)
            lowered.insert(name.toLower());
        QCOMPARE(lowered.size(), 147);
    }

    void keyNameList_holdsEveryMapNameAndFortyNineMore()
    {
        const QStringList list = ToStrings(KeyNameList());
        const QStringList mapNames = MapKeyNames();
        for (const QString &name : mapNames)
            QVERIFY2(list.contains(name), qPrintable(name));

        QStringList editorOnly;
        for (const QString &name : list.mid(1)) {
            if (!mapNames.contains(name))
                editorOnly << name;
        }
        QStringList expected = { "LeftMouse", "MiddleMouse", "MouseWheelDown", "MouseWheelUp", "RightMouse" };
        for (int i = 4; i <= 8; ++i)
            expected << QStringLiteral("Mouse%1").arg(i);
        for (int i = 13; i <= 24; ++i)
            expected << QStringLiteral("F%1").arg(i);
        expected << QStringList({ "Cancel", "Execute", "Help", "LControl", "LShift", "None", "Print",
            "RControl", "RShift", "Select", "Seperator" });
        for (int i = 1; i <= 16; ++i)
            expected << QStringLiteral("Joy%1").arg(i);
        QCOMPARE(expected.size(), 49);
        editorOnly.sort();
        expected.sort();
        QCOMPARE(editorOnly, expected);
    }

    void refreshOrder_isEachMapNameOnce()
    {
        const QStringList order = ToStrings(RefreshOrder());
        QCOMPARE(order.size(), 97);
        const QSet<QString> distinct(order.begin(), order.end());
        QCOMPARE(distinct.size(), 97);
        const QStringList mapNames = MapKeyNames();
        QCOMPARE(distinct, QSet<QString>(mapNames.begin(), mapNames.end()));
        QCOMPARE(order.first(), QStringLiteral("A"));
        QCOMPARE(order.last(), QStringLiteral("SingleQuote"));
    }

    void labelsForKeyName_coversEveryUsableLabelOnce()
    {
        QSet<QString> seen;
        for (QLatin1String name : RefreshOrder()) {
            const auto labels = LabelsForKeyName(name);
            QVERIFY2(!labels.empty(), name.data());
            for (const KeyLabel *label : labels) {
                QCOMPARE(label->keyName, name);
                QVERIFY(!seen.contains(QString(label->control)));
                seen.insert(QString(label->control));
            }
        }
        QCOMPARE(seen.size(), 101);
    }

    void labelsForKeyName_sharedNamesInPaintOrder()
    {
        for (const SharedKeyName &shared : SharedKeyNames()) {
            const auto labels = LabelsForKeyName(shared.keyName);
            QCOMPARE(labels.size(), 2u);
            QCOMPARE(labels[0]->control, shared.firstLabel);
            QCOMPARE(labels[1]->control, shared.secondLabel);
        }
    }

    void labelsForKeyName_unknown_data()
    {
        QTest::addColumn<QString>("keyName");
        QTest::newRow("empty") << "";
        QTest::newRow("other letter case") << "numpad7";
        QTest::newRow("editor only") << "LeftMouse";
        QTest::newRow("caption, not name") << "ESC";
    }

    void labelsForKeyName_unknown()
    {
        QFETCH(QString, keyName);
        const QByteArray latin1 = keyName.toLatin1();
        QVERIFY(LabelsForKeyName(QLatin1String(latin1)).empty());
    }

    void hasAction_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one space") << " " << false;
        QTest::newRow("two spaces") << "  " << true;
        QTest::newRow("tab") << "\t" << true;
        QTest::newRow("binding") << "Fire" << true;
    }

    void hasAction()
    {
        QFETCH(QString, value);
        QFETCH(bool, expected);
        QCOMPARE(HasAction(value), expected);
    }
};

QTEST_GUILESS_MAIN(tst_core_keyboardmap)
#include "tst_core_keyboardmap.moc"
