#include "platform/FormEvents.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>

using namespace bindex;

class tst_platform_formevents : public QObject
{
    Q_OBJECT

    QStringList calls;

    FormEvents *watch(QWidget *form)
    {
        return new FormEvents(form,
            { [this] { calls << QStringLiteral("Activate"); },
                [this] { calls << QStringLiteral("GotFocus"); },
                [this] { calls << QStringLiteral("Unload"); } });
    }

private slots:
    void init() { calls.clear(); }

    void activation_runsActivateThenGotFocus()
    {
        QWidget form;
        watch(&form);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_COMPARE(
            calls.mid(0, 2), (QStringList { QStringLiteral("Activate"), QStringLiteral("GotFocus") }));
    }

    void close_runsUnloadOnce()
    {
        QWidget form;
        watch(&form);
        form.show();
        form.close();
        form.show();
        form.close();
        QCOMPARE(calls.count(QStringLiteral("Unload")), 1);
    }

    void childWindowGone_runsActivateAgain()
    {
        QWidget form;
        FormEvents *events = watch(&form);
        auto *child = new QDialog(&form);
        child->setAttribute(Qt::WA_DeleteOnClose);
        events->watchChildWindow(child);
        child->show();
        calls.clear();
        child->close();
        QTRY_VERIFY(calls.contains(QStringLiteral("Activate")));
        QCOMPARE(calls.indexOf(QStringLiteral("Activate")) + 1, calls.indexOf(QStringLiteral("GotFocus")));
    }

    void childWindowWatchedTwice_runsActivateOnce()
    {
        QWidget form;
        FormEvents *events = watch(&form);
        auto *child = new QDialog(&form);
        events->watchChildWindow(child);
        events->watchChildWindow(child);
        delete child;
        QTRY_COMPARE(calls.count(QStringLiteral("Activate")), 1);
        // A second run would have been queued beside the first.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(calls.count(QStringLiteral("Activate")), 1);
    }

    void childWindowGone_afterOwner_isHarmless()
    {
        auto *form = new QWidget;
        FormEvents *events = watch(form);
        auto *child = new QDialog;
        events->watchChildWindow(child);
        delete form;
        delete child;
        // What the child's going queued has run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!calls.contains(QStringLiteral("Activate")));
    }
};

QTEST_MAIN(tst_platform_formevents)
#include "tst_platform_formevents.moc"
