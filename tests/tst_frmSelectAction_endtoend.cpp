// The typical edit, from a click on the on-screen keyboard to the bytes of user.ini and back to the
// keyboard.

#include "platform/ListCombo.h"
#include "ui/frmMain.h"
#include "ui/frmSelectAction.h"

#include "LocatedProfile.h"
#include "TestFiles.h"

#include "core/UserIni.h"
#include "core/bindings/KeyboardMap.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/Twips.h"
#include "ui/WindowLook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace bindex;

namespace {

const QByteArray Before = "; America's Army user profile\r\n"
                          "[Engine.Engine]\r\n"
                          "RenderDevice=D3DDrv.D3DRenderDevice\r\n"
                          "\r\n"
                          "[Engine.Input]\r\n"
                          "Aliases[0]=(Command=\"Button bFire | Fire\",Alias=Fire)\r\n"
                          "F=\r\n"
                          "R=Reload\r\n"
                          "\r\n"
                          "[Engine.Player]\r\n"
                          "F=not this one\r\n";

} // namespace

class tst_frmSelectAction_endtoend : public QObject
{
    Q_OBJECT

private slots:
    void keyClick_composeAndOK_showsNewBindingOnKeyboard()
    {
        const LocatedProfile profile(Before);
        DesktopRecorder desktop;

        auto *window = new frmMain;
        QPointer<frmMain> main(window);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QLabel *keyF = window->keyLabel(QLatin1String("lblF"));
        QVERIFY(keyF);
        QTRY_COMPARE(keyF->palette().color(keyF->backgroundRole()), BgrColour(NoActionColour));

        QPointer<frmSelectAction> editor;
        QString presetKey;
        QTimer::singleShot(0, this, [&] {
            (void)QTest::qWaitFor([&] {
                editor = qobject_cast<frmSelectAction *>(QApplication::activeModalWidget());
                return editor && QApplication::activeWindow() == editor;
            });
            if (!editor)
                return;
            presetKey = editor->findChild<ListCombo *>(QStringLiteral("cboKey"))->text();
            auto *actions = editor->findChild<ListCombo *>(QStringLiteral("cboActions"));
            auto *hand = editor->findChild<ListCombo *>(QStringLiteral("cboHand"));
            actions->setFocus();
            QTest::keyClicks(actions, QStringLiteral("fire"));
            hand->setFocus();
            QTest::keyClicks(hand, QStringLiteral("stop"));
            auto *ok = editor->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
            if (editor && editor->isVisible())
                editor->close();
        });
        QTest::mouseClick(keyF, Qt::LeftButton, {}, keyF->rect().center());

        QCOMPARE(presetKey, QStringLiteral("F"));
        QTRY_VERIFY(editor.isNull());
        QCOMPARE(desktop.messages, QList<ShownMessage>());
        QByteArray after = Before;
        after.replace("\r\nF=\r\n", "\r\nF=Fire|CommoHand|CommoSendMessage 2\r\n");
        QCOMPARE(profile.bytes(), after);
        QTRY_COMPARE(keyF->palette().color(keyF->backgroundRole()), BgrColour(ActionColour));
        QCOMPARE(keyF->toolTip(), QStringLiteral("Fire|CommoHand|CommoSendMessage 2"));

        delete main;
    }
};

QTEST_MAIN(tst_frmSelectAction_endtoend)
#include "tst_frmSelectAction_endtoend.moc"
