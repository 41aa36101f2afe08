#include "FileFaults.h"
#include "LocatedProfile.h"
#include "ModalDialog.h"
#include "Screenshot.h"
#include "TestFiles.h"
#include "ui/frmBackup.h"

#include "core/UserIni.h"
#include "core/files/mINIFile.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace bindex;

namespace {

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// user.ini with CRLF and LF lines, a NUL, bytes above 127 and no line break at the end.
const char UserIniRaw[]
    = "[Engine.Input]\r\nF=Fire|CommoHand|CommoSendMessage 2\r\nG=\nH=Say \xe9\xfc\x00!\r\n"
      "[Engine.Other]\r\nX=1";
const QByteArray UserIniBytes(UserIniRaw, sizeof UserIniRaw - 1);
const QByteArray OlderBackup("[Engine.Input]\r\nF=Jump\r\n");

} // namespace

class tst_frmBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QWidget m_owner;
    std::optional<LocatedProfile> m_profile;

    QString userIni() const { return native(m_dir.filePath(QStringLiteral("game/user.ini"))); }
    QString backupDir() const { return QDir::cleanPath(m_dir.filePath(QStringLiteral("backups"))); }
    QString backupPath(const QString &name) const
    {
        return native(backupDir()) + QDir::separator() + name + QStringLiteral(".bindex");
    }

    // Opens the dialog as the main window does (modal, with exec()), runs `steps` inside its event
    // loop and closes it if they left it open. True when the steps left it open.
    bool runBackup(const std::function<void(frmBackup *)> &steps)
    {
        auto *created = new frmBackup(m_profile->located, &m_owner);
        created->dir1->setPath(backupDir());
        return runModalDialog(created, &m_owner, "the backup dialog is not the modal window", steps);
    }

    // Where the restore dialog will open.
    QString storedBackupFolder() const
    {
        return ReadIniValue(QStringLiteral("Bindex.Path"), QStringLiteral("BackupFolder"), QString(),
            m_profile->settingsFile());
    }

    static void typeName(frmBackup *dialog, const QString &name)
    {
        dialog->txtFileName->setFocus();
        QTest::keyClicks(dialog->txtFileName, name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_owner.show();
    }

    void init()
    {
        QVERIFY(QDir(m_dir.path()).removeRecursively());
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("game"))));
        QVERIFY(QDir().mkpath(backupDir()));
        m_profile.emplace(UserIniBytes, m_dir.filePath(QStringLiteral("game")));
    }

    // The frame, focus and tab order are the shared form's (tst_FileDialogForm).
    void opens_modalWithItsTexts()
    {
        const bool stayedOpen = runBackup([](frmBackup *dialog) {
            QVERIFY(dialog->isModal());
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Backup user.ini"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblDirectoryNotice"))->text(),
                QStringLiteral("Please select the Drive and Directory to where you would like to backup your "
                               "user.ini file, and enter your preferred name of the backup file."));
            QCOMPARE(dialog->txtFileName->text(), QString());
            QVERIFY(!dialog->txtFileName->isReadOnly());
        });
        QVERIFY(stayedOpen);
    }

    void backup_copiesByteForByteSaysSoAndCloses()
    {
        DesktopRecorder desktop;
        QVERIFY(!runBackup([](frmBackup *dialog) {
            typeName(dialog, QStringLiteral("mybinds"));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        }));
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> { { QStringLiteral("Your user.ini file has been backed up to ")
                    + backupPath(QStringLiteral("mybinds")),
                MessageStyle::Information, QStringLiteral("Backup Successful") } }));
        QCOMPARE(readAll(backupPath(QStringLiteral("mybinds"))), UserIniBytes);
        QCOMPARE(readAll(userIni()), UserIniBytes);
        QCOMPARE(m_profile->located.path(), userIni());
        QCOMPARE(storedBackupFolder(), native(backupDir()));
        QCOMPARE(ReadIniValue(QStringLiteral("Bindex.Path"), QStringLiteral("Path"), QString(),
                     m_profile->settingsFile()),
            userIni());
    }

    void backup_sameNameAgainReplacesWithoutQuestion()
    {
        QVERIFY(writeAll(
            backupPath(QStringLiteral("mybinds")), OlderBackup + OlderBackup + OlderBackup + OlderBackup));
        DesktopRecorder desktop;
        QVERIFY(!runBackup([](frmBackup *dialog) {
            typeName(dialog, QStringLiteral("mybinds"));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        }));
        QCOMPARE(desktop.messages.size(), 1);
        QCOMPARE(desktop.messages.first().title, QStringLiteral("Backup Successful"));
        QCOMPARE(readAll(backupPath(QStringLiteral("mybinds"))), UserIniBytes);
        QCOMPARE(entries(backupDir()), QStringList { QStringLiteral("mybinds.bindex") });
    }

    // The backup takes the name as the field holds it after the shared filter (tested in full on
    // the shared form), blanks included.
    void backup_nameAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("beeps");
        QTest::newRow("three spaces") << QStringLiteral("   ") << QStringLiteral("   ") << 0;
        QTest::newRow("underscore and bracket")
            << QStringLiteral("my_binds]") << QStringLiteral("my_binds]") << 0;
        QTest::newRow("dot and dash refused")
            << QStringLiteral("my.binds-1") << QStringLiteral("mybinds1") << 2;
        QTest::newRow("twenty characters at most")
            << QStringLiteral("abcdefghijklmnopqrstuvwxy") << QStringLiteral("abcdefghijklmnopqrst") << 0;
    }
    void backup_nameAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(int, beeps);
        DesktopRecorder desktop;
        QVERIFY(!runBackup([&](frmBackup *dialog) {
            typeName(dialog, typed);
            QCOMPARE(desktop.beeps, beeps);
            QCOMPARE(dialog->txtFileName->text(), name);
            QVERIFY(desktop.messages.isEmpty());
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        }));
        QCOMPARE(entries(backupDir()), QStringList { name + QStringLiteral(".bindex") });
        QCOMPARE(readAll(backupPath(name)), UserIniBytes);
        QCOMPARE(desktop.messages.last().text,
            QStringLiteral("Your user.ini file has been backed up to ") + backupPath(name));
    }

    void backup_emptyName_asksForOneAndCopiesNothing()
    {
        DesktopRecorder desktop;
        QVERIFY(runBackup([&](frmBackup *dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), dialog->txtFileName);
        }));
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> { { QStringLiteral("Please enter the name of your backup file."),
                MessageStyle::Critical, QStringLiteral("Error") } }));
        QVERIFY(entries(backupDir()).isEmpty());
    }

    // A name pasted or dropped into the field never passed the key filter: at OK, a folder in it
    // (a path copied from elsewhere) is said as such, any other character the filter refuses is
    // named in quotation marks, and nothing is copied, inside the directory or outside it.
    void backup_pastedNameWithRefusedCharacter_saysSoAndCopiesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString folder = QStringLiteral(
            "The name of your backup file cannot hold a folder. Please select the folder with the Drive and "
            "Directory lists, and enter only the name of the file.");
        auto character = [](const QString &quoted) -> QString {
            return QStringLiteral("The name of your backup file cannot contain the character ") + quoted
                + QStringLiteral(".");
        };
        QTest::newRow("parent directory") << QStringLiteral("../escaped") << folder;
        QTest::newRow("subdirectory") << QStringLiteral("sub/inner") << folder;
        QTest::newRow("backslash") << QStringLiteral("sub\\inner") << folder;
        QTest::newRow("Windows path") << QStringLiteral("C:\\Backups\\my.binds") << folder;
        QTest::newRow("full stop") << QStringLiteral("my.binds") << character(QStringLiteral("\".\""));
        QTest::newRow("two full stops") << QStringLiteral("..") << character(QStringLiteral("\".\""));
        QTest::newRow("quotation mark") << QStringLiteral("my\"binds") << character(QStringLiteral("'\"'"));
        QTest::newRow("accented letter after good ones")
            << QString::fromUtf8("caf\xc3\xa9") << character(QString::fromUtf8("\"\xc3\xa9\""));
        QTest::newRow("character beyond 16 bits")
            << QString::fromUtf8("a\xf0\x9f\x98\x80") << character(QString::fromUtf8("\"\xf0\x9f\x98\x80\""));
    }
    void backup_pastedNameWithRefusedCharacter_saysSoAndCopiesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QVERIFY(QDir().mkpath(backupDir() + QStringLiteral("/sub")));
        const QStringList outside = entries(m_dir.path());
        DesktopRecorder desktop;
        QVERIFY(runBackup([&](frmBackup *dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QApplication::clipboard()->setText(name);
            dialog->txtFileName->setFocus();
            dialog->txtFileName->paste();
            QCOMPARE(dialog->txtFileName->text(), name);
            dialog->cmdOK->setFocus();
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), dialog->txtFileName);
        }));
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> { { message, MessageStyle::Critical, QStringLiteral("Error") } }));
        QCOMPARE(entries(backupDir()), QStringList { QStringLiteral("sub") });
        QVERIFY(entries(backupDir() + QStringLiteral("/sub")).isEmpty());
        QCOMPARE(entries(m_dir.path()), outside);
    }

    // A copy that fails says so and why, claims nothing, keeps the dialog open and leaves an older
    // backup exactly as it was, with no temporary file beside it. The reason names %1: the target,
    // its folder or user.ini, as the row says.
    void backup_failure_saysSoAndKeepsOlderBackup_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("target directory vanished")
            << QStringLiteral("vanished") << QStringLiteral("The folder %1 is not there any more.");
        QTest::newRow("directory in the target's place")
            << QStringLiteral("directory") << QStringLiteral("A folder has the name %1.");
        QTest::newRow("user.ini gone")
            << QStringLiteral("gone") << QStringLiteral("The file %1 is not there any more.");
        QTest::newRow("medium full")
            << QStringLiteral("full")
            << QStringLiteral(
                   "The system's limit on the size of the files this program may write was reached.");
    }
    void backup_failure_saysSoAndKeepsOlderBackup()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QVERIFY(writeAll(backupPath(QStringLiteral("older")), OlderBackup));
        QString target = backupPath(QStringLiteral("mybinds"));
        QString name = QStringLiteral("mybinds");
        if (fault == QLatin1String("directory"))
            QVERIFY(QDir().mkpath(backupPath(QStringLiteral("mybinds")) + QStringLiteral("/inside")));
        if (fault == QLatin1String("gone")) {
            QVERIFY(QFile::remove(userIni()));
            name = QStringLiteral("older");
            target = backupPath(name);
        }
        if (fault == QLatin1String("full")) {
            name = QStringLiteral("older");
            target = backupPath(name);
            QVERIFY(writeAll(userIni(), QByteArray(256 * 1024, 'k')));
        }
#ifndef Q_OS_UNIX
        if (fault == QLatin1String("full"))
            QSKIP("Windows has no file-size limit for a process, and a small volume to fill takes an "
                  "administrator to make");
#endif
        const QString vanished = QDir::cleanPath(m_dir.filePath(QStringLiteral("usb")));
        QVERIFY(QDir().mkpath(vanished));
        if (fault == QLatin1String("vanished"))
            target = native(vanished) + QDir::separator() + name + QStringLiteral(".bindex");
        const QStringList before = entries(backupDir());

        DesktopRecorder desktop;
        const bool stayedOpen = runBackup([&](frmBackup *dialog) {
            if (fault == QLatin1String("vanished")) {
                QVERIFY(dialog->dir1->setPath(vanished));
                QVERIFY(QDir(vanished).removeRecursively());
            }
            typeName(dialog, name);
            std::optional<MediumFull> full;
            if (fault == QLatin1String("full"))
                full.emplace();
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        QVERIFY(stayedOpen);
        const QString named = fault == QLatin1String("gone") ? userIni()
            : fault == QLatin1String("vanished")             ? vanished
                                                             : target;
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> { { QStringLiteral("Your user.ini file could not be backed up to ") + target
                    + QStringLiteral(".\r\n") + reason.arg(native(named)),
                MessageStyle::Critical, QStringLiteral("Error") } }));
        QCOMPARE(entries(backupDir()), before);
        QCOMPARE(readAll(backupPath(QStringLiteral("older"))), OlderBackup);
        QCOMPARE(storedBackupFolder(), QString());
    }

    void cancel_copiesNothing()
    {
        DesktopRecorder desktop;
        QVERIFY(!runBackup([](frmBackup *dialog) {
            typeName(dialog, QStringLiteral("mybinds"));
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        }));
        QVERIFY(entries(backupDir()).isEmpty());
        QVERIFY(desktop.messages.isEmpty());
    }

    void screenshot()
    {
        const QString backups = PictureFolder(QStringLiteral("Backups"));
        runBackup([&backups](frmBackup *dialog) {
            QVERIFY(dialog->dir1->setPath(backups));
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            typeName(dialog, QStringLiteral("mybinds"));
            QVERIFY(saveScreenshot(dialog, QStringLiteral("frmBackup")));
        });
    }
};

QTEST_MAIN(tst_frmBackup)
#include "tst_frmBackup.moc"
