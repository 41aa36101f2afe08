#include "platform/Desktop.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace bindex;

class tst_platform_desktop : public QObject
{
    Q_OBJECT

private slots:
    void msgBox_showsItsTextAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        // Paths come from the user's directories and names; whatever they hold is text, never
        // markup.
        QTest::newRow("missing file") << QStringLiteral("/home/a/<h1>Games</h1>/user.ini does not exist.");
        QTest::newRow("not saved") << QStringLiteral(
            "Your key binds could not be saved to /home/a/<b>x</b>/user.ini");
    }

    void msgBox_showsItsTextAsWritten()
    {
        QFETCH(QString, text);
        QString shown;
        QString title;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                if (QAccessibleInterface *read = QAccessible::queryAccessibleInterface(label))
                    shown = read->text(QAccessible::Name);
            }
            box->accept();
        });
        MsgBox(text, MessageStyle::Critical, QStringLiteral("Error"));
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(shown, text);
    }
};

QTEST_MAIN(tst_platform_desktop)
#include "tst_platform_desktop.moc"
