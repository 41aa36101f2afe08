#include "ui/frmBindingList.h"

#include "core/UserIni.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/ListCombo.h"
#include "platform/Twips.h"
#include "ui/frmMain.h"
#include "ui/frmSelectAction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "LocatedProfile.h"
#include "Screenshot.h"
#include "TestFiles.h"

using namespace bindex;

namespace {

// Keys the keyboard draws and keys it does not (mouse, joystick), a line shared by three keys in
// different letter case and blanks, a line that reads as markup, and entries that are no rows.
const QByteArray Fixture = "[Engine.Input]\r\n"
                           "Z=Fire\r\n"
                           "A=StrafeLeft\r\n"
                           "LeftMouse=fire\r\n"
                           "Joy2=\" Fire \"\r\n"
                           "F=|CommoHand|CommoSendMessage 2\r\n"
                           "MouseWheelUp=NextWeapon\r\n"
                           "Enter=Say <b>go</b>\r\n"
                           "B=\r\n"
                           "Space=\" \"\r\n"
                           "Aliases[0]=(Command=\"Button bFire | Fire\",Alias=Fire)\r\n"
                           "[Engine.Player]\r\n"
                           "C=Jump\r\n";

// Each shown row as "Key | Binding | Same as".
QStringList ShownRows(const frmBindingList *window)
{
    QStringList shown;
    const QTreeWidget *list = window->lstBindings;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (!item->isHidden())
            shown << item->text(0) + QStringLiteral(" | ") + item->text(1) + QStringLiteral(" | ")
                    + item->text(2);
    }
    return shown;
}

QStringList ShownKeys(const frmBindingList *window)
{
    QStringList keys;
    for (const QString &row : ShownRows(window))
        keys << row.section(QStringLiteral(" | "), 0, 0);
    return keys;
}

QTreeWidgetItem *RowOfKey(const frmBindingList *window, const QString &key)
{
    const auto found = window->lstBindings->findItems(key, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.front();
}

} // namespace

class tst_frmBindingList : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocatedProfile> profile;
    std::unique_ptr<DesktopRecorder> desktop;
    QString userIni;
    QPointer<frmBindingList> window;
    QStringList opened;

    void locate(const QByteArray &content)
    {
        QVERIFY(writeAll(userIni, content));
        QVERIFY(profile->located.check());
    }

    // The window on its own; opening a key only takes note of it, then runs `afterOpen`.
    frmBindingList *showWindow(const std::function<void()> &afterOpen = {})
    {
        window = new frmBindingList(profile->located, [this, afterOpen](const QString &key) {
            opened << key;
            if (afterOpen)
                afterOpen();
        });
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

private slots:
    void init()
    {
        profile = std::make_unique<LocatedProfile>(QByteArray(""));
        QVERIFY(profile->home.isValid());
        userIni = profile->userIni;
        desktop = std::make_unique<DesktopRecorder>();
        opened.clear();
    }

    void cleanup()
    {
        delete window;
        desktop.reset();
        profile.reset();
    }

    void rows_boundKeysInKeyListOrderWithSharedLines()
    {
        locate(Fixture);
        QVERIFY(showWindow());
        QCOMPARE(window->windowTitle(), QStringLiteral("Binding List"));
        const QTreeWidgetItem *header = window->lstBindings->headerItem();
        QCOMPARE((QStringList { header->text(0), header->text(1), header->text(2) }),
            (QStringList { "Key", "Binding", "Same as" }));
        QCOMPARE(ShownRows(window),
            (QStringList {
                "LeftMouse | fire | Z, Joy2",
                "MouseWheelUp | NextWeapon | ",
                "A | StrafeLeft | ",
                "F | |CommoHand|CommoSendMessage 2 | ",
                "Z | Fire | LeftMouse, Joy2",
                "Enter | Say <b>go</b> | ",
                "Joy2 |  Fire  | LeftMouse, Z",
            }));
        QCOMPARE(window->lblCount->text(), QStringLiteral("7 of 7 keys"));
        // A line that reads as markup is shown, and offered as a tooltip, as the text it is.
        const QTreeWidgetItem *enter = RowOfKey(window, QStringLiteral("Enter"));
        QVERIFY(enter->toolTip(1).contains(QLatin1String("&lt;b&gt;go&lt;/b&gt;")));
    }

    void rows_longLineShownAsReadAndNothingBoundGivesEmptyList()
    {
        locate("[Engine.Input]\nG=" + QByteArray(300, 'g') + "\n");
        QVERIFY(showWindow());
        QCOMPARE(ShownRows(window), QStringList { "G | " + QString(254, u'g') + " | " });
        delete window;

        QVERIFY(QFile::remove(userIni));
        QVERIFY(showWindow());
        QCOMPARE(ShownRows(window), QStringList());
        QCOMPARE(window->lblCount->text(), QStringLiteral("0 of 0 keys"));
        QTest::keyClick(window->txtFind, Qt::Key_Return);
        QCOMPARE(opened, QStringList());
    }

    void filter_keepsRowsAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("nothing typed")
            << "" << QStringList { "LeftMouse", "MouseWheelUp", "A", "F", "Z", "Enter", "Joy2" };
        QTest::newRow("key name") << "mouse" << QStringList { "LeftMouse", "MouseWheelUp" };
        QTest::newRow("command text") << "sendmessage 2" << QStringList { "F" };
        QTest::newRow("label the editor shows") << "stop" << QStringList { "F" };
        QTest::newRow("letter case") << "FIRE" << QStringList { "LeftMouse", "Z", "Joy2" };
        QTest::newRow("markup as text") << "<b>" << QStringList { "Enter" };
        QTest::newRow("no match") << "grenade" << QStringList {};
    }

    void filter_keepsRowsAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        locate(Fixture);
        QVERIFY(showWindow());
        QCOMPARE(QApplication::focusWidget(), window->txtFind);
        QTest::keyClicks(window->txtFind, text);
        QCOMPARE(ShownKeys(window), keys);
        QCOMPARE(window->lblCount->text(), QStringLiteral("%1 of 7 keys").arg(keys.size()));
        // Taking the text away again shows every row.
        window->txtFind->clear();
        QCOMPARE(ShownKeys(window).size(), 7);
    }

    void keyboard_findThenOpen()
    {
        locate(Fixture);
        QVERIFY(showWindow());
        QCOMPARE(window->txtFind->accessibleName(), QStringLiteral("Find"));
        QCOMPARE(window->lstBindings->accessibleName(), QStringLiteral("Bindings"));
        QTest::keyClick(window->txtFind, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->lstBindings);
        window->txtFind->setFocus();

        // Enter in the text box opens the first row shown.
        QTest::keyClicks(window->txtFind, QStringLiteral("fire"));
        QTest::keyClick(window->txtFind, Qt::Key_Return);
        QCOMPARE(opened, QStringList { "LeftMouse" });

        // Down goes into the list at the first row shown; Enter there opens the current row.
        QTest::keyClick(window->txtFind, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), window->lstBindings);
        QCOMPARE(window->lstBindings->currentItem()->text(0), QStringLiteral("LeftMouse"));
        QTest::keyClick(window->lstBindings, Qt::Key_Down);
        QTest::keyClick(window->lstBindings, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(opened, (QStringList { "LeftMouse", "Z" }));
        QCOMPARE(window->txtFind->text(), QStringLiteral("fire"));

        // Typing a key name in the list goes to its row.
        window->txtFind->clear();
        window->lstBindings->setFocus();
        QTest::keyClicks(window->lstBindings, QStringLiteral("mo"));
        QCOMPARE(window->lstBindings->currentItem()->text(0), QStringLiteral("MouseWheelUp"));

        QTest::keyClick(window->lstBindings, Qt::Key_Escape);
        QTRY_VERIFY(!window);
    }

    void doubleClick_opensRowAndCloseBoxCloses()
    {
        locate(Fixture);
        QVERIFY(showWindow());
        QTreeWidgetItem *row = RowOfKey(window, QStringLiteral("Joy2"));
        QWidget *viewport = window->lstBindings->viewport();
        const QPoint centre
            = viewport->mapTo(window.data(), window->lstBindings->visualItemRect(row).center());
        // As the window system delivers it: press, release, press, double click, release.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, centre);
        QCOMPARE(opened, QStringList { "Joy2" });
        QTest::keyClick(window->txtFind, Qt::Key_Escape);
        QTRY_VERIFY(!window);

        QVERIFY(showWindow());
        window->close();
        QTRY_VERIFY(!window);
    }

    // What the editor saved shows as soon as it returns, with the search text kept.
    void afterOpening_listReadAgainAndFilterKept()
    {
        locate(Fixture);
        QVERIFY(showWindow([this] {
            QByteArray changed = Fixture;
            changed.replace("A=StrafeLeft", "A=Fire|Reload").replace("Z=Fire", "Z=Jump");
            QVERIFY(writeAll(userIni, changed));
        }));
        QTest::keyClicks(window->txtFind, QStringLiteral("fire"));
        window->lstBindings->setCurrentItem(RowOfKey(window, QStringLiteral("Joy2")));
        QTest::keyClick(window->lstBindings, Qt::Key_Return);
        QCOMPARE(opened, QStringList { "Joy2" });
        QCOMPARE(window->txtFind->text(), QStringLiteral("fire"));
        QCOMPARE(ShownRows(window),
            (QStringList { "LeftMouse | fire | Joy2", "A | Fire|Reload | ", "Joy2 |  Fire  | LeftMouse" }));
        QCOMPARE(window->lblCount->text(), QStringLiteral("3 of 7 keys"));
        QCOMPARE(window->lstBindings->currentItem()->text(0), QStringLiteral("Joy2"));
    }

    void window_resizableGreyAndOpensAboutMainWindowSize()
    {
        locate(Fixture);
        QVERIFY(showWindow());
        QCOMPARE(window->size(), TwipsSize(11040, 5295));
        QVERIFY(window->minimumSize() != window->maximumSize());
        const QRect area = window->screen()->availableGeometry();
        QVERIFY(qAbs(window->frameGeometry().center().x() - area.center().x()) <= 2);
        QCOMPARE(window->palette().color(QPalette::Window), QColor(128, 128, 128));
        QVERIFY(window->autoFillBackground());

        const QSize listBefore = window->lstBindings->size();
        window->resize(window->size() + QSize(200, 150));
        QTRY_COMPARE(window->lstBindings->size(), listBefore + QSize(200, 150));
        // Every control stays inside the window, the count below the list.
        const QWidget *controls[] = { window->txtFind, window->lstBindings, window->lblCount };
        for (const QWidget *control : controls)
            QVERIFY(window->rect().contains(control->geometry()));
        QVERIFY(window->lblCount->geometry().top() >= window->lstBindings->geometry().bottom());
    }

    // From the main window's menu to the editor and back: the player finds the key of a command,
    // changes it, and the list shows the saved binding.
    void mainWindow_menuOpensListAndEditorSavesThroughIt()
    {
        locate(Fixture);
        auto *main = new frmMain;
        const std::unique_ptr<frmMain> owner(main);
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QVERIFY(main->mnuFileBindingList->isEnabled());
        QCOMPARE(main->mnuFile->actions().indexOf(main->mnuFileBindingList),
            main->mnuFile->actions().indexOf(main->mnuFileKeyBinds) + 1);

        QString editorKey;
        QStringList rowsAfter;
        QString findAfter;
        QString listClass;
        QTimer::singleShot(0, main, [&] {
            QPointer<frmBindingList> list = qobject_cast<frmBindingList *>(QApplication::activeModalWidget());
            if (!list)
                return;
            listClass = QStringLiteral("frmBindingList");
            QTest::keyClicks(list->txtFind, QStringLiteral("stop"));
            QTimer::singleShot(0, main, [&] {
                QPointer<QWidget> editor;
                (void)QTest::qWaitFor([&] {
                    editor = qobject_cast<frmSelectAction *>(QApplication::activeModalWidget());
                    return editor && QApplication::activeWindow() == editor;
                });
                if (!editor)
                    return;
                editorKey = editor->findChild<ListCombo *>(QStringLiteral("cboKey"))->text();
                editor->findChild<ListCombo *>(QStringLiteral("cboSquad"))
                    ->setText(QStringLiteral("Hit the dirt!"));
                editor->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
                if (editor)
                    editor->close();
            });
            QTest::keyClick(list->txtFind, Qt::Key_Return);
            if (!list)
                return;
            rowsAfter = ShownRows(list);
            findAfter = list->txtFind->text();
            list->close();
        });
        main->mnuFileBindingList->trigger();

        QCOMPARE(listClass, QStringLiteral("frmBindingList"));
        QCOMPARE(editorKey, QStringLiteral("F"));
        QCOMPARE(findAfter, QStringLiteral("stop"));
        QCOMPARE(
            rowsAfter, QStringList { "F | |CommoHand|CommoSendMessage 2|CommoSquad|CommoSendMessage 13 | " });
        QCOMPARE(desktop->messages.size(), 0);
        QTRY_COMPARE(main->keyLabel(QLatin1String("lblF"))->toolTip(),
            QStringLiteral("|CommoHand|CommoSendMessage 2|CommoSquad|CommoSendMessage 13"));
    }

    // Renders the list of a small profile, for the README's picture.
    void screenshot()
    {
        locate("[Engine.Input]\r\n"
               "LeftMouse=Fire\r\nRightMouse=Zoom\r\nMouseWheelUp=NextWeapon\r\nMouseWheelDown=PrevWeapon\r\n"
               "1=SwitchWeapon 1\r\n2=SwitchWeapon 2\r\nA=StrafeLeft\r\nD=StrafeRight\r\nE=Use\r\n"
               "F=Fire|CommoHand|CommoSendMessage 2\r\nR=Reload\r\nS=MoveBackward\r\nW=MoveForward\r\n"
               "F1=CommoRadio|CommoSendMessage 8|CommoRadio|CommoSendMessage 99\r\n"
               "Ctrl=Duck\r\nEnter=Talk\r\nShift=Walk\r\nSpace=Jump\r\nTab=ShowScores\r\n"
               "Joy1=Fire\r\nJoy2=Jump\r\n");
        QVERIFY(showWindow());
        QVERIFY(saveScreenshot(window, QStringLiteral("frmBindingList")));
    }
};

QTEST_MAIN(tst_frmBindingList)
#include "tst_frmBindingList.moc"
