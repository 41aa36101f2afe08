// What the locate and backup dialogs share, tested once on the shared form: the frame, focus and
// tab order, the drive change, the name field's key filter, and the keys that no button answers.
// Each dialog's own test covers only its texts and what its OK does.

#include "ui/FileDialogForm.h"

#include "TestFiles.h"

#include "core/FileDialogRules.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "platform/Twips.h"
#include "ui/WindowLook.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace bindex;

namespace {

const QString Notice
    = QStringLiteral("A notice long enough to need a second line in the dialog's notice label.");

// The shared form with an OK that only counts its runs, so a test sees whether the button or a
// key reached the dialog's own OK.
class CountingDialog : public FileDialogForm
{
public:
    explicit CountingDialog(QWidget *parent)
        : FileDialogForm(parent, QStringLiteral("frmCounting"), QStringLiteral("Counting"), Notice)
    {
    }
    void cmdOK_Click() override { ++okRuns; }
    int okRuns = 0;
};

} // namespace

class tst_FileDialogForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QWidget m_owner;
    QPointer<CountingDialog> m_dialog;

    QString folder() const { return QDir::cleanPath(m_dir.filePath(QStringLiteral("profiles"))); }

    CountingDialog *open()
    {
        m_dialog = new CountingDialog(&m_owner);
        m_dialog->show();
        m_dialog->activateWindow();
        return m_dialog;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(folder()));
        m_owner.show();
    }

    void cleanup()
    {
        if (m_dialog)
            delete m_dialog.data();
    }

    void opens_withFixedFrameFocusAndTabOrder()
    {
        CountingDialog *dialog = open();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(dialog->objectName(), QStringLiteral("frmCounting"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Counting"));
        QCOMPARE(dialog->lblDirectoryNotice->text(), Notice);
        QVERIFY(dialog->lblDirectoryNotice->wordWrap());
        QCOMPARE(dialog->Label1->text(), QStringLiteral("Drive:"));
        QCOMPARE(dialog->Label2->text(), QStringLiteral("Directory:"));
        QCOMPARE(dialog->Label3->text(), QStringLiteral("File name:"));
        QCOMPARE(dialog->cmdOK->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog->cmdCancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(dialog->palette().color(QPalette::Window), BgrColour(0x00808080));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        // Every opening starts on the process's current directory.
        QCOMPARE(dialog->dir1->path(), native(QDir::currentPath()));
        QCOMPARE(QApplication::focusWidget(), dialog->drv1);

        const QList<QWidget *> expected
            = { dialog->dir1, dialog->cmdOK, dialog->cmdCancel, dialog->txtFileName, dialog->drv1 };
        for (QWidget *next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Every control lies inside the window, the buttons included.
        for (QWidget *control : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(dialog->rect().contains(control->geometry()), qPrintable(control->objectName()));

        // A later opening does not start where an earlier one was left.
        QVERIFY(dialog->dir1->setPath(folder()));
        CountingDialog again(&m_owner);
        QCOMPARE(again.dir1->path(), native(QDir::currentPath()));
    }

    // A drive that is not there says so and leaves the directory list where it was, while the drive
    // list keeps the pick; a drive that is there takes the directory list along.
    void driveChange_followsOrSaysTheDriveIsNotThere()
    {
        CountingDialog *dialog = open();
        QVERIFY(dialog->dir1->setPath(folder()));
        const QString gone = native(m_dir.filePath(QStringLiteral("unplugged")));
        QList<DriveEntry> drives = dialog->drv1->drives();
        QVERIFY(!drives.isEmpty());
        const QString first = drives.first().rootPath;
        drives.append({ gone, QStringLiteral("USB"), "vfat" });
        dialog->drv1->setDrives(drives);

        DesktopRecorder desktop;
        dialog->drv1->setFocus();
        QTest::keyClick(dialog->drv1, Qt::Key_End);
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> {
                { DeviceUnavailableMessage, MessageStyle::Critical, QStringLiteral("Error") } }));
        QCOMPARE(dialog->drv1->drive(), gone);
        QCOMPARE(dialog->dir1->path(), native(folder()));

        QTest::keyClick(dialog->drv1, Qt::Key_Home);
        QCOMPARE(desktop.messages.size(), 1);
        QCOMPARE(dialog->drv1->drive(), first);
        DirectoryList onFirst;
        QVERIFY(onFirst.setDrive(first));
        QCOMPARE(dialog->dir1->path(), onFirst.path());
        QCOMPARE(dialog->okRuns, 0);
    }

    // The name field takes backspace, space, digits, capitals and "]" up to "z", twenty characters
    // at most; every other key is refused with a beep, Enter and Escape included, which close
    // nothing there either.
    void nameField_keys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("letters, digits and space") << QStringLiteral("qQ7 z") << QStringLiteral("qQ7 z") << 0;
        QTest::newRow("three spaces") << QStringLiteral("   ") << QStringLiteral("   ") << 0;
        QTest::newRow("] ^ _ `") << QStringLiteral("]^_`") << QStringLiteral("]^_`") << 0;
        QTest::newRow("backspace") << QStringLiteral("mybindz\b") + QStringLiteral("s")
                                   << QStringLiteral("mybinds") << 0;
        QTest::newRow("dot and dash refused")
            << QStringLiteral("my.binds-1") << QStringLiteral("mybinds1") << 2;
        QTest::newRow("path characters refused")
            << QStringLiteral("..\\up/[x]") << QStringLiteral("upx]") << 5;
        QTest::newRow("twenty characters at most")
            << QStringLiteral("abcdefghijklmnopqrstuvwxy") << QStringLiteral("abcdefghijklmnopqrst") << 0;
        QTest::newRow("Enter and Escape refused") << QStringLiteral("a\rb\x1b") << QStringLiteral("ab") << 2;
    }
    void nameField_keys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        CountingDialog *dialog = open();
        DesktopRecorder desktop;
        dialog->txtFileName->setFocus();
        QTest::keyClicks(dialog->txtFileName, typed);
        QCOMPARE(dialog->txtFileName->text(), text);
        QCOMPARE(desktop.beeps, beeps);
        QVERIFY(desktop.messages.isEmpty());
        QVERIFY(m_dialog && m_dialog->isVisible());
        QCOMPARE(dialog->okRuns, 0);
    }

    // Dead keys, compose sequences and input methods hand over whole characters, not key presses.
    void nameField_committedTextPassesTheFilter_data()
    {
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("accepted") << QStringLiteral("my_binds") << QStringLiteral("my_binds") << 0;
        QTest::newRow("accent and dot refused")
            << QString::fromUtf8("b\xc3\xa9.x") << QStringLiteral("bx") << 2;
        QTest::newRow("character beyond 16 bits")
            << QString::fromUtf8("a\xf0\x9f\x98\x80") << QStringLiteral("a") << 1;
    }
    void nameField_committedTextPassesTheFilter()
    {
        QFETCH(QString, committed);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        CountingDialog *dialog = open();
        DesktopRecorder desktop;
        dialog->txtFileName->setFocus();
        QInputMethodEvent event;
        event.setCommitString(committed);
        QApplication::sendEvent(dialog->txtFileName, &event);
        QCOMPARE(dialog->txtFileName->text(), text);
        QCOMPARE(desktop.beeps, beeps);
    }

    // Neither button is the default or the cancel button: Escape closes nothing, Enter on the lists
    // presses nothing, and Enter presses only the button that has the focus.
    void enterAndEscape_pressOnlyTheFocusedButton()
    {
        CountingDialog *dialog = open();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QVERIFY(!dialog->cmdOK->isDefault() && !dialog->cmdOK->autoDefault());
        QVERIFY(!dialog->cmdCancel->isDefault() && !dialog->cmdCancel->autoDefault());
        DesktopRecorder desktop;
        const QList<QWidget *> controls = { dialog->drv1, dialog->dir1, dialog->cmdOK, dialog->cmdCancel };
        for (QWidget *w : controls) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY2(m_dialog && m_dialog->isVisible(), qPrintable(w->objectName()));
        }
        for (QWidget *w : controls.mid(0, 2)) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Enter);
        }
        QCOMPARE(dialog->okRuns, 0);
        QVERIFY(m_dialog && m_dialog->isVisible());
        QVERIFY(desktop.messages.isEmpty());

        dialog->cmdOK->setFocus();
        QTest::keyClick(dialog->cmdOK, Qt::Key_Return);
        QCOMPARE(dialog->okRuns, 1);
        QVERIFY(m_dialog && m_dialog->isVisible());

        dialog->cmdCancel->setFocus();
        QTest::keyClick(dialog->cmdCancel, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_dialog.isNull());
    }

    // A click on OK runs the dialog's own OK and leaves closing to it; Cancel closes and the dialog
    // goes away.
    void buttons_okRunsTheDialogsOwnAndCancelCloses()
    {
        CountingDialog *dialog = open();
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        QCOMPARE(dialog->okRuns, 1);
        QVERIFY(m_dialog && m_dialog->isVisible());
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_dialog.isNull());
    }
};

QTEST_MAIN(tst_FileDialogForm)
#include "tst_FileDialogForm.moc"
