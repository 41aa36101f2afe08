/*
 * Runs the restore dialog modally against a throwaway game folder, clicks and types in it, and
 * then compares the files on disk byte for byte. Before each test, init() rebuilds that folder
 * with one backup and a fresh profile, so a test begins with a known user.ini and leaves nothing
 * behind for the next. Steps passed to runRestore() act while the dialog's event loop runs, and
 * its result tells whether the dialog was still open after them. Questions and messages go to a
 * DesktopRecorder, which has to exist, with its answers filled in, before the dialog asks
 * anything. Fault helpers that limit, fill or lock the storage also have to be set up in a fixed
 * order around the writing of the test's own files.
 */
#include "FileFaults.h"
#include "FileLinks.h"
#include "LocatedProfile.h"
#include "ModalDialog.h"
#include "ReadOnlyFolder.h"
#include "Screenshot.h"
#include "TestFiles.h"
#include "ui/frmRestore.h"

#include "core/UserIni.h"
#include "core/files/FileLimits.h"
#include "core/files/mINIFile.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"
#include "platform/GameProcess.h"
#include "platform/Twips.h"
#include "ui/WindowLook.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace bindex;

namespace {

// user.ini with CRLF and LF lines, a NUL, bytes above 127 and no line break at the end.
const char CurrentRaw[]
    = "[Engine.Input]\r\nF=Fire|CommoHand|CommoSendMessage 2\r\nG=\nH=Say \xe9\xfc\x00!\r\n"
      "[Engine.Other]\r\nX=1";
// The explicit length keeps the NUL inside the text, where a constructor taking only the pointer
// would stop. The 1 taken off is the terminator that the literal adds.
const QByteArray Current(CurrentRaw, sizeof CurrentRaw - 1);
// Shares no whole content with Current, so one comparison of user.ini shows which of the two it
// holds.
const QByteArray Backup("[Engine.Input]\r\nF=Jump\r\nG=Duck\r\n");

// Counts hidden and system entries too, so a leftover temporary file shows up in a before and
// after comparison. QDir sorts by name by default, which makes two results comparable as lists.
QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Matches by name pattern because the middle part of a safety copy's name is not known beforehand;
// tests take the real name from the result.
QStringList safetyCopies(const QString &directory)
{
    return QDir(directory).entryList({ QStringLiteral("before-restore-*.bindex") }, QDir::Files);
}

QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Sets the time after the content, since writing would move the modification time to now. False if
// either step fails.
bool writeAt(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    if (!writeAll(path, bytes))
        return false;
    // Setting a file time needs an open file. ReadWrite keeps the bytes just written, where
    // WriteOnly alone would truncate them.
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

class tst_frmRestore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Parent of the dialogs; shown once in initTestCase() and kept for the whole run.
    QWidget m_owner;
    // Optional because it can only be built once the game folder exists. init() replaces it for
    // each test, and screenshot() swaps in another folder for its own run.
    std::optional<LocatedProfile> m_profile;

    // Cleaned and with forward slashes, so it compares equal to cleaned paths; a comparison with
    // what the dialog shows needs native() around it.
    QString gameDir() const { return QDir::cleanPath(m_dir.filePath(QStringLiteral("game"))); }
    QString userIni() const { return native(gameDir() + QStringLiteral("/user.ini")); }
    QString inGame(const QString &name) const { return gameDir() + QLatin1Char('/') + name; }

    // Opens the dialog as the main window does (modal, with exec()), runs `steps` inside its event
    // loop and closes it if they left it open. True when the steps left it open.
    bool runRestore(const std::function<void(frmRestore *)> &steps)
    {
        // A failing QVERIFY or QCOMPARE inside the steps returns from the lambda, not from the
        // test function, so the checks after this call still run.
        return runModalDialog(new frmRestore(m_profile->located, &m_owner), &m_owner,
            "the restore dialog is not the modal window", steps);
    }

    // Picks an entry by file name, for tests where the list holds several backups whose order by
    // time is not fixed. If the name is missing or found twice, the comparison fails and the
    // previous choice stays.
    static void choose(frmRestore *dialog, const QString &name)
    {
        // An entry reads as the name, two spaces and the time. The space added to the name makes
        // the match end at the full name, so a longer name with the same beginning is not taken.
        const QList<QListWidgetItem *> found
            = dialog->lstBackups->findItems(name + u' ', Qt::MatchStartsWith);
        QCOMPARE(found.size(), 1);
        dialog->lstBackups->setCurrentItem(found.first());
    }

private slots:
    // Runs once before all tests, while init() runs before each test and each of its data rows.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_owner.show();
    }

    void init()
    {
        // This removes the temporary folder itself, not just its content. mkpath() then makes it
        // again at the same path along with the game folder, so m_dir stays usable.
        QVERIFY(QDir(m_dir.path()).removeRecursively());
        QVERIFY(QDir().mkpath(gameDir()));

        // The one backup that tests find chosen when they open the dialog and click OK without
        // selecting anything.
        QVERIFY(writeAll(inGame(QStringLiteral("mybinds.bindex")), Backup));
        // Comes after mkpath(), as the profile is set up inside the game folder. Tests rely on
        // user.ini holding Current from here on.
        m_profile.emplace(Current, gameDir());
    }

    // The backup dialog's frame and lists, a list where its name field was, the list first in the
    // tab order and with the focus, on user.ini's own directory.
    void opens_onUserIniDirectoryWithTheListFirst()
    {
        QVERIFY(runRestore([this](frmRestore *dialog) {
            QVERIFY(dialog->isModal());
            // The focus checks further down need the active window: QApplication::focusWidget()
            // gives nothing useful before that.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Restore user.ini"));
            QCOMPARE(dialog->size(), TwipsSize(4455, 5400));
            // Equal minimum and maximum mean that the user cannot resize the dialog.
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
            QCOMPARE(dialog->palette().color(QPalette::Window), BgrColour(0x00808080));
            QCOMPARE(dialog->lblDirectoryNotice->text(),
                QStringLiteral("Please select the Drive and Directory that hold your backup files, then the "
                               "backup to restore."));
            QCOMPARE(dialog->Label3->text(), QStringLiteral("Backups:"));
            QCOMPARE(dialog->Label3->buddy(), dialog->lstBackups);
            // The name field has to be absent under its member name, and the next check finds no
            // line edit under any other name either.
            QVERIFY(!dialog->txtFileName);
            QVERIFY(!dialog->findChild<QLineEdit *>());
            // In twips the list ends at 1200 + 3135 = 4335, which is also where Cancel ends (3480
            // + 855), inside the dialog's width of 4455. OK ends at 3375, leaving a gap before
            // Cancel at 3480.
            QCOMPARE(dialog->lstBackups->geometry(), TwipsRect(1200, 3480, 3135, 1215));
            QCOMPARE(dialog->cmdOK->geometry(), TwipsRect(2520, 4920, 855, 375));
            QCOMPARE(dialog->cmdCancel->geometry(), TwipsRect(3480, 4920, 855, 375));
            QCOMPARE(dialog->dir1->path(), native(gameDir()));
            // Looks up which drive holds the game folder and compares root paths. If no drive
            // matched, value() would give a default entry instead of reading out of range.
            QCOMPARE(dialog->drv1->drive(),
                dialog->drv1->drives()
                    .value(DriveIndexForPath(dialog->drv1->drives(), native(gameDir())))
                    .rootPath);

            // Direct children only: parts nested in a control, such as a list's viewport, lie
            // within their parent and would count as overlaps.
            const QList<QWidget *> controls = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            for (QWidget *control : controls) {
                QVERIFY2(dialog->rect().contains(control->geometry()), qPrintable(control->objectName()));
                for (QWidget *other : controls) {
                    QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                        qPrintable(
                            control->objectName() + QStringLiteral(" overlaps ") + other->objectName()));
                }
            }

            QCOMPARE(QApplication::focusWidget(), dialog->lstBackups);
            // The list comes last because the walk starts there: five Tabs visit the other four
            // controls and end on the list again, which proves that the tab order is a closed
            // ring.
            const QList<QWidget *> order
                = { dialog->cmdOK, dialog->cmdCancel, dialog->drv1, dialog->dir1, dialog->lstBackups };
            for (QWidget *next : order) {
                // The key goes to whichever control has the focus now, so one wrong step makes the
                // following comparisons fail as well.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), next);
            }
        }));
    }

    // The dialog opens where the last backup went; where that folder is gone, or none is stored,
    // beside user.ini.
    void opens_whereTheLastBackupWent_data()
    {
        QTest::addColumn<QString>("stored"); // below the test's folder; null for no entry
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("folder of the last backup") << "backups"
                                                   << "backups"
                                                   << "elsewhere.bindex";
        QTest::newRow("that folder gone") << "gone"
                                          << "game"
                                          << "mybinds.bindex";
        // An empty string is not a null one: this row writes an entry without a value, while the
        // row below writes no entry at all.
        QTest::newRow("entry empty") << ""
                                     << "game"
                                     << "mybinds.bindex";
        QTest::newRow("no entry") << QString() << "game"
                                  << "mybinds.bindex";
    }
    void opens_whereTheLastBackupWent()
    {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        QFETCH(QString, chosen);
        const QString backups = QDir::cleanPath(m_dir.filePath(QStringLiteral("backups")));
        QVERIFY(QDir().mkpath(backups));
        // Each folder holds a backup that the other lacks, so the chosen name alone also tells
        // which folder was listed.
        QVERIFY(writeAll(backups + QStringLiteral("/elsewhere.bindex"), Backup));
        if (!stored.isNull()) {
            // An empty value is kept apart because filePath() of an empty name gives the temporary
            // folder itself, which exists and would test something else.
            const QString folder = stored.isEmpty() ? QString() : native(m_dir.filePath(stored));
            QVERIFY(WriteIniValue(QStringLiteral("Bindex.Path"), QStringLiteral("BackupFolder"), folder,
                m_profile->settingsFile()));
        }
        // The entry is stored before the dialog is made, so it is there when the dialog settles on
        // its first folder.
        QVERIFY(runRestore([&](frmRestore *dialog) {
            QCOMPARE(dialog->dir1->path(), native(QDir::cleanPath(m_dir.filePath(opened))));
            QVERIFY(dialog->lstBackups->currentItem());
            QVERIFY(dialog->lstBackups->currentItem()->text().startsWith(chosen + u' '));
        }));
    }

    // Newest first with their times, only .bindex files; the newest that is no safety copy chosen;
    // a directory change reads the list again, and an empty one leaves nothing for OK to do.
    void list_newestFirstOnlyBackupsSafetyCopiesNotChosen()
    {
        // A fixed time without seconds, so the expected list texts can be written out; 30 days
        // before it falls on the 22nd of the month before.
        const QDateTime base(QDate(2026, 12, 22), QTime(14, 5));
        QVERIFY(writeAt(inGame(QStringLiteral("mybinds.bindex")), Backup, base.addDays(-1)));
        QVERIFY(writeAt(inGame(QStringLiteral("older.bindex")), Backup, base.addDays(-30)));
        QVERIFY(writeAt(inGame(QStringLiteral("before-restore-20261222-140500.bindex")), Current, base));
        QVERIFY(writeAt(inGame(QStringLiteral("before-restore-20261222-140500-2.bindex")), Current, base));
        // Newer than every backup, so it would stand first if the list took files by age alone.
        // The folder below has the right suffix but is no file, and user.ini is made newer too.
        QVERIFY(writeAt(inGame(QStringLiteral("notes.txt")), Backup, base.addDays(1)));
        QVERIFY(QDir().mkpath(inGame(QStringLiteral("folder.bindex"))));
        QVERIFY(writeAt(userIni(), Current, base.addDays(1)));
        const QString empty = m_dir.filePath(QStringLiteral("empty"));
        const QString onlySafety = m_dir.filePath(QStringLiteral("only-safety"));
        QVERIFY(QDir().mkpath(empty));
        QVERIFY(QDir().mkpath(onlySafety));
        QVERIFY(writeAll(onlySafety + QStringLiteral("/before-restore-20261222-140500.bindex"), Current));

        QVERIFY(runRestore([&](frmRestore *dialog) {
            // The two safety copies have the same time, which makes their order a rule of its own:
            // the one numbered -2 stands before the one without a number.
            QCOMPARE(listTexts(dialog->lstBackups),
                (QStringList { "before-restore-20261222-140500-2.bindex  2026-12-22 14:05",
                    "before-restore-20261222-140500.bindex  2026-12-22 14:05",
                    "mybinds.bindex  2026-12-21 14:05", "older.bindex  2026-11-22 14:05" }));
            // Rows 0 and 1 are safety copies and are passed over. Row 2 is the newest of the rest,
            // a day old against 30 days for the last row.
            QCOMPARE(dialog->lstBackups->currentRow(), 2);
            // Current and selected are separate states in a Qt list, so both are checked.
            QVERIFY(dialog->lstBackups->currentItem()->isSelected());
            QVERIFY(dialog->cmdOK->isEnabled());

            // The list and the button are checked right after setPath() without waiting, so the
            // change has to take effect within the call.
            QVERIFY(dialog->dir1->setPath(empty));
            QCOMPARE(dialog->lstBackups->count(), 0);
            QVERIFY(!dialog->cmdOK->isEnabled());

            QVERIFY(dialog->dir1->setPath(onlySafety));
            QCOMPARE(dialog->lstBackups->count(), 1);
            QVERIFY(dialog->lstBackups->selectedItems().isEmpty());
            QVERIFY(!dialog->cmdOK->isEnabled());
            // A safety copy is not offered by itself, but the user may still pick it, and that has
            // to enable OK.
            dialog->lstBackups->setCurrentRow(0);
            QVERIFY(dialog->cmdOK->isEnabled());
        }));
    }

    // A safety copy's name takes the list's width: the list widens, the dialog with it, until the
    // longest entry shows whole with its date, no scroll bar across, also beside a scroll bar down
    // the list. A name wider than the screen widens it as far as the screen goes. The dialog stays
    // on the screen, its controls inside it and apart; a directory change widens it again.
    void list_widensToTheLongestEntry_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("whole");
        const QStringList many { "a.bindex", "b.bindex", "c.bindex", "d.bindex", "e.bindex", "f.bindex" };
        QTest::newRow("safety copy") << QStringList { "before-restore-20261222-140500-2.bindex" } << true;
        // Six short names join the long one, seven entries in all, to bring a vertical scroll bar
        // that takes width from the entries.
        QTest::newRow("safety copy among many")
            << QStringList { "before-restore-20261222-140500-2.bindex" } + many << true;
        // 180 letters and the 7 characters of the suffix make 187, still within the 255 that
        // common file systems allow for a name.
        QTest::newRow("name wider than the screen")
            << QStringList { QString(180, u'w') + ".bindex" } << false;
    }
    void list_widensToTheLongestEntry()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, whole);
        const QString other = QDir::cleanPath(m_dir.filePath(QStringLiteral("other")));
        QVERIFY(QDir().mkpath(other));
        for (const QString &name : names)
            QVERIFY(writeAll(other + QLatin1Char('/') + name, Backup));
        QVERIFY(runRestore([&](frmRestore *dialog) {
            // The window has to be on the screen before its frame and the screen it belongs to can
            // be measured.
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            const int designed = dialog->width();
            QCOMPARE(designed, TwipsSize(4455, 0).width());
            QVERIFY(dialog->dir1->setPath(other));
            QCOMPARE(dialog->lstBackups->count(), names.size());
            const QRect screen = dialog->screen()->availableGeometry();
            QVERIFY(dialog->width() > designed);
            // frameGeometry() includes the title bar and borders, which geometry() leaves out, so
            // the whole window has to fit.
            QVERIFY(screen.contains(dialog->frameGeometry()));
            // The widened dialog has to be fixed again at its new size, not left resizable.
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
            // The list lays its entries out a moment later, and sets its scroll bar then.
            QListWidget *list = dialog->lstBackups;
            QTRY_VERIFY(!list->visualRect(list->model()->index(0, 0)).isEmpty());
            // A maximum of 0 means there is nothing to scroll sideways. For the name that cannot
            // fit, the frame has to fill the screen's width instead, with one pixel allowed for
            // rounding.
            if (whole)
                QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
            else
                QVERIFY(dialog->frameGeometry().width() >= screen.width() - 1);
            const QList<QWidget *> controls = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            for (QWidget *control : controls) {
                QVERIFY2(dialog->rect().contains(control->geometry()), qPrintable(control->objectName()));
                for (QWidget *another : controls)
                    QVERIFY(control == another || !control->geometry().intersects(another->geometry()));
            }
            // Back where the names are short, the dialog keeps its width: it does not jump about.
            const int widened = dialog->width();
            QVERIFY(dialog->dir1->setPath(gameDir()));
            QCOMPARE(dialog->width(), widened);
        }));
    }

    // OK, Enter in the list and a double click each ask, keep the old user.ini as a safety copy
    // beside the backup, put the backup in its place byte for byte and close.
    void restore_byteForByteWithSafetyCopy_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Enter in the list") << "enter";
        QTest::newRow("double click") << "doubleClick";
    }
    void restore_byteForByteWithSafetyCopy()
    {
        QFETCH(QString, how);
        const QString backups = m_dir.filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(backups));
        QVERIFY(writeAll(backups + QStringLiteral("/old.bindex"), Backup));
        DesktopRecorder desktop;
        // One answer for one question: the comparison of the recorded questions below fails if the
        // dialog asks more than that.
        desktop.answers = { Answer::Yes };
        // The negation means that the dialog closed itself after the steps.
        QVERIFY(!runRestore([&](frmRestore *dialog) {
            QVERIFY(dialog->dir1->setPath(backups));
            QCOMPARE(dialog->lstBackups->currentRow(), 0);
            if (how == QLatin1String("ok")) {
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            } else if (how == QLatin1String("enter")) {
                // In use, Enter reaches the list only while it has the focus, so the focus is put
                // there first.
                dialog->lstBackups->setFocus();
                QTest::keyClick(dialog->lstBackups, Qt::Key_Return);
            } else {
                QWidget *viewport = dialog->lstBackups->viewport();
                // The item's rectangle is in the viewport's coordinates, but the click is sent to
                // the dialog's window, so its centre is mapped to the dialog first.
                const QPoint at = viewport->mapTo(
                    dialog, dialog->lstBackups->visualItemRect(dialog->lstBackups->item(0)).center());
                // As the window system delivers it: press, release, press, double click, release.
                QTest::mouseDClick(dialog->windowHandle(), Qt::LeftButton, {}, at);
            }
        }));
        QCOMPARE(readAll(userIni()), Backup);
        // The name is read from the disk and then expected in the question below. The question
        // comes before the copy is made, so this also proves that the name promised there is the
        // name used.
        const QStringList made = safetyCopies(backups);
        QCOMPARE(made.size(), 1);
        QCOMPARE(readAll(backups + QLatin1Char('/') + made.first()), Current);
        // The copy belongs beside the backup; none may appear beside user.ini when the two folders
        // differ.
        QVERIFY(safetyCopies(gameDir()).isEmpty());
        QCOMPARE(desktop.questions,
            (QList<AskedQuestion> { { QStringLiteral("Replace your user.ini with old.bindex?\r\nYour current "
                                                     "user.ini is kept as ")
                    + made.first() + QStringLiteral("."),
                QStringLiteral("Bindex"), QuestionButtons::YesNo, Answer::Yes } }));
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> { { QStringLiteral("user.ini was restored from old.bindex."),
                MessageStyle::Information, QStringLiteral("Restore Successful") } }));
    }

    // Where user.ini is missing there is nothing to keep: the question says nothing of a safety
    // copy, and none is made.
    void restore_withoutUserIni()
    {
        // init() has just provided the file, so a failure to remove it means that the set-up is
        // broken.
        QVERIFY(QFile::remove(userIni()));
        DesktopRecorder desktop;
        desktop.answers = { Answer::Yes };
        QVERIFY(!runRestore([](frmRestore *dialog) { QTest::mouseClick(dialog->cmdOK, Qt::LeftButton); }));
        QCOMPARE(desktop.questions.size(), 1);
        QCOMPARE(
            desktop.questions.first().text, QStringLiteral("Replace your user.ini with mybinds.bindex?"));
        QCOMPARE(readAll(userIni()), Backup);
        // An exact list of the folder, which rules out a safety copy and also any temporary file
        // left from the replacing.
        QCOMPARE(entries(gameDir()), (QStringList { "mybinds.bindex", "user.ini" }));
        QCOMPARE(desktop.messages.size(), 1);
        QCOMPARE(desktop.messages.first().title, QStringLiteral("Restore Successful"));
    }

    // No keeps the dialog open; Cancel and the close box close it; none of them changes a file.
    void noOrCancel_changeNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("No") << "no" << true;
        QTest::newRow("Escape in the question") << "escape" << true;
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("close box") << "close" << false;
    }
    void noOrCancel_changeNothing()
    {
        QFETCH(QString, how);
        QFETCH(bool, staysOpen);
        const QStringList before = entries(gameDir());
        DesktopRecorder desktop;
        // The Escape row leaves the answers empty, and a question without a prepared answer is
        // expected to work like No.
        if (how == QLatin1String("no"))
            desktop.answers = { Answer::No };
        QCOMPARE(runRestore([&](frmRestore *dialog) {
            if (how == QLatin1String("no") || how == QLatin1String("escape"))
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            else if (how == QLatin1String("cancel"))
                QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            else
                dialog->close();
        }),
            staysOpen);
        // The two rows that click OK stay open and ask once; the other two close without asking.
        QCOMPARE(desktop.questions.size(), staysOpen ? 1 : 0);
        QVERIFY(desktop.messages.isEmpty());
        QCOMPARE(readAll(userIni()), Current);
        QCOMPARE(entries(gameDir()), before);
    }

    // Once the restore is confirmed, a program that holds user.ini's folder, as the running game
    // does, is named in a second question; No leaves every file as it was and the dialog open.
    void restore_gameRunning_asksBeforeRestoring_data()
    {
        QTest::addColumn<bool>("gameFound");
        QTest::addColumn<Answer>("restoreAnswer");
        QTest::addColumn<Answer>("gameAnswer");
        QTest::addColumn<bool>("restored");
        QTest::newRow("game found, Yes") << true << Answer::Yes << Answer::Yes << true;
        QTest::newRow("game found, No") << true << Answer::Yes << Answer::No << false;
        // The second answer must go unused here. If the dialog asked about the game all the same,
        // this No would stop the restore and the row would fail.
        QTest::newRow("nothing found") << false << Answer::Yes << Answer::No << true;
        // Here too the second answer is the trap: a Yes carried over to a restore already declined
        // would change files.
        QTest::newRow("restore declined") << true << Answer::No << Answer::Yes << false;
    }

    void restore_gameRunning_asksBeforeRestoring()
    {
        QFETCH(bool, gameFound);
        QFETCH(Answer, restoreAnswer);
        QFETCH(Answer, gameAnswer);
        QFETCH(bool, restored);
        const QStringList before = entries(gameDir());
        DesktopRecorder desktop;
        desktop.answers = { restoreAnswer, gameAnswer };
        // Stands in for the search for a running program as long as it lives, and records in
        // `folders` where the search was made.
        GameProcessOverride game(
            gameFound ? std::optional(GameProcess { QStringLiteral("ArmyOps.exe"), 4242 }) : std::nullopt);
        QCOMPARE(runRestore([](frmRestore *dialog) { QTest::mouseClick(dialog->cmdOK, Qt::LeftButton); }),
            !restored);
        const bool confirmed = restoreAnswer == Answer::Yes;
        // The search runs once, in user.ini's folder, and only after the first Yes. A declined
        // restore must not search at all.
        QCOMPARE(game.folders, confirmed ? QStringList { gameDir() } : QStringList());
        QCOMPARE(desktop.questions.size(), gameFound && confirmed ? 2 : 1);
        // The last field expected is No even in the row answered with Yes, so it belongs to the
        // question as asked and is not the answer that was given.
        if (gameFound && confirmed)
            QCOMPARE(desktop.questions.last(),
                (AskedQuestion {
                    QStringLiteral("The program \"ArmyOps.exe\" (process 4242) has the folder of "
                                   "your user.ini open, as the game does while it runs. The game "
                                   "writes user.ini when it quits and would replace the restored "
                                   "file.\r\n\r\nRestore anyway?"),
                    QStringLiteral("Bindex"), QuestionButtons::YesNo, Answer::No }));
        QCOMPARE(readAll(userIni()), restored ? Backup : Current);
        QCOMPARE(safetyCopies(gameDir()).size(), restored ? 1 : 0);
        if (!restored) {
            QCOMPARE(entries(gameDir()), before);
            QVERIFY(desktop.messages.isEmpty());
        }
    }

    // What the reader finds no key bindings in is refused before anything is asked.
    void notAProfile_refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 0 leaves the file as written; any other value is the length it is stretched to.
        QTest::addColumn<qint64>("size");
        QTest::newRow("other sections only") << QByteArray("[Engine.Other]\r\nF=Fire\r\n") << qint64(0);
        QTest::newRow("text") << QByteArray("my binds: F is fire\n") << qint64(0);
        QTest::newRow("empty") << QByteArray() << qint64(0);
        // One byte over the limit, the smallest size that has to be refused as too large. The file
        // starts with the right section name, so its first line gives no hint.
        QTest::newRow("larger than any profile") << QByteArray("[Engine.Input]\r\n") << MaxFileSize + 1;
    }
    void notAProfile_refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        const QString file = inGame(QStringLiteral("photo.bindex"));
        QVERIFY(writeAll(file, bytes));
        if (size > 0)
            QVERIFY(QFile::resize(file, size));
        const QStringList before = entries(gameDir());
        DesktopRecorder desktop;
        // A Yes is ready although no question is expected: a dialog that asked by mistake would go
        // on to restore, and the checks on the files would show it.
        desktop.answers = { Answer::Yes };
        QVERIFY(runRestore([&](frmRestore *dialog) {
            choose(dialog, QStringLiteral("photo.bindex"));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        }));
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> { { QStringLiteral("The file photo.bindex is not a backup of user.ini."),
                MessageStyle::Critical, QStringLiteral("Error") } }));
        QVERIFY(desktop.questions.isEmpty());
        QCOMPARE(readAll(userIni()), Current);
        QCOMPARE(entries(gameDir()), before);
    }

    // Every failure says so, keeps the dialog open and leaves user.ini byte for byte as it was; a
    // safety copy made before the failure stays, and shows in the list.
    void failure_leavesUserIniAsItWas_data()
    {
        // The reason's %1: the backup, or the folder of the safety copy.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("safetyCopyStays");
        QTest::addColumn<QString>("reason");
        // Shared by two rows that reach the same limit at different writes, which is why they
        // differ in whether a safety copy stays.
        const QString sizeLimit = QStringLiteral(
            "The system's limit on the size of the files this program may write was reached.");
        QTest::newRow("backup vanished")
            << "vanished" << false << QStringLiteral("The file %1 is not there any more.");
        QTest::newRow("safety copy not writable")
            << "readOnly" << false << QStringLiteral("The folder %1 may not be written.");
        QTest::newRow("medium full for the safety copy") << "safetyFull" << false << sizeLimit;
        QTest::newRow("medium full for user.ini") << "userIniFull" << true << sizeLimit;
        QTest::newRow("small file system full")
            << "smallFull" << true
            << QStringLiteral("The disk is full, or you have used up your share of it (your quota).");
    }
    void failure_leavesUserIniAsItWas()
    {
        QFETCH(QString, fault);
        QFETCH(bool, safetyCopyStays);
        QFETCH(QString, reason);
        QString backups = m_dir.filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(backups));
        QByteArray backup = Backup;
        QByteArray current = Current;
        // Both helpers are declared at function level so that the mount and the folder's lock last
        // through the final checks. They are undone in reverse order, the lock first.
        std::unique_ptr<SmallFileSystem> small;
        std::optional<ReadOnlyFolder> readOnly;
        if (fault == QLatin1String("readOnly")) {
            backups = m_dir.filePath(QStringLiteral("readonly"));
            // A file system of its own can be made read-only even for root. Without permission to
            // mount, the folder's access rights have to do, and those do not hold root back.
            small = std::make_unique<SmallFileSystem>(backups);
#ifdef Q_OS_UNIX
            if (!small->mounted() && ::geteuid() == 0)
                QSKIP("root without permission to mount: nothing is read-only here");
#endif
            // The layer (wine) keeps a folder's access list but does not enforce it: it turns the
            // list into the folder's Unix mode (r-xr-xr-x), which root passes, and a new file is
            // made in a folder whose list refuses new files all the same.
            if (underCompatibilityLayer())
                QSKIP("the compatibility layer does not enforce access lists");
        }
        // With a limit of 64 KiB per file, over 200 KiB of user.ini make its safety copy fail, the
        // first write of the restore. The small backup would have fitted.
        if (fault == QLatin1String("safetyFull"))
            current = Current + QByteArray(200 * 1024, 'c');
        // The reverse case: the safety copy of the small user.ini fits, and the write of the large
        // backup to user.ini is the one that fails.
        if (fault == QLatin1String("userIniFull") || fault == QLatin1String("smallFull"))
            backup = Backup + QByteArray(200 * 1024, 'b');
#ifndef Q_OS_UNIX
        if (fault.endsWith(QLatin1String("Full")))
            QSKIP("Windows has no file-size limit for a process, and a small volume to fill takes an "
                  "administrator to make");
#endif
        if (fault == QLatin1String("smallFull")) {
            // user.ini on a small medium that is full; the safety copy goes elsewhere.
            const QString game = gameDir();
            QVERIFY(QDir(game).removeRecursively());
            // Mounted before any file is written, as a mount hides what its folder held. This is
            // also why user.ini is written again below.
            small = std::make_unique<SmallFileSystem>(game);
            if (!small->mounted())
                QSKIP("no permission to mount a small file system here");
        }
        QVERIFY(writeAll(userIni(), current));
        QVERIFY(writeAll(backups + QStringLiteral("/mybinds.bindex"), backup));
        // Filled only after user.ini is in place, or there would be no room for the test's own
        // file. The read-only step below waits for the backup in the same way.
        if (fault == QLatin1String("smallFull"))
            small->fill();
        if (fault == QLatin1String("readOnly")) {
            if (small->mounted()) {
                QVERIFY(small->makeReadOnly());
            } else {
                readOnly.emplace(backups);
                QVERIFY(readOnly->made());
            }
        }
        // Taken after the fault is set up, so anything that filling the medium put in the folder
        // counts as already there.
        const QStringList gameBefore = entries(gameDir());

        DesktopRecorder desktop;
        desktop.answers = { Answer::Yes };
        QVERIFY(runRestore([&](frmRestore *dialog) {
            QVERIFY(dialog->dir1->setPath(backups));
            // The backup is chosen while it still exists and removed afterwards, so the list
            // offers a file that is gone by the time OK is clicked.
            choose(dialog, QStringLiteral("mybinds.bindex"));
            if (fault == QLatin1String("vanished"))
                QVERIFY(QFile::remove(backups + QStringLiteral("/mybinds.bindex")));
            std::optional<MediumFull> full;
            // The limit holds just around the click: set earlier it would also hit the test's own
            // writes, and it is lifted before the results are looked at.
            if (fault == QLatin1String("safetyFull") || fault == QLatin1String("userIniFull"))
                full.emplace(64 * 1024);
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            full.reset();
            const QStringList listed = listTexts(dialog->lstBackups);
            QCOMPARE(listed.filter(QStringLiteral("before-restore-")).size(), safetyCopyStays ? 1 : 0);
            // The list is read again after a failure, and the user's choice has to survive it even
            // with a newer safety copy now in the list. section() cuts the entry at its first
            // space, leaving the file name. A vanished backup leaves no choice.
            QCOMPARE(dialog->lstBackups->currentItem()
                    ? dialog->lstBackups->currentItem()->text().section(u' ', 0, 0)
                    : QString(),
                fault == QLatin1String("vanished") ? QString() : QStringLiteral("mybinds.bindex"));
        }));
        // The vanished row names the file and the read-only row names the folder. The other
        // reasons have no %1, so the path does not appear in them.
        const QString named
            = fault == QLatin1String("vanished") ? backups + QStringLiteral("/mybinds.bindex") : backups;
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> {
                { QStringLiteral("Your user.ini file could not be restored from mybinds.bindex.\r\n")
                        + reason.arg(QDir::toNativeSeparators(QDir::cleanPath(named))),
                    MessageStyle::Critical, QStringLiteral("Error") } }));
        QCOMPARE(readAll(userIni()), current);
        // The same entries as before the click, so a half-written replacement may not stay beside
        // user.ini.
        QCOMPARE(entries(gameDir()), gameBefore);
        const QStringList made = safetyCopies(backups);
        QCOMPARE(made.size(), safetyCopyStays ? 1 : 0);
        if (safetyCopyStays)
            QCOMPARE(readAll(backups + QLatin1Char('/') + made.first()), current);
    }

    void screenshot()
    {
        // A folder of its own, so the path in the picture is not that of the random temporary
        // folder.
        const QString game = PictureFolder(QStringLiteral("America's Army/System"));
        // Points the dialog at the picture folder; init() sets the usual profile again before any
        // other test.
        m_profile.emplace(Current, game);
        const QDateTime base(QDate(2026, 12, 22), QTime(14, 5));
        QVERIFY(writeAt(game + QStringLiteral("/mybinds.bindex"), Backup, base));
        // 312 seconds are 5 minutes and 12 seconds, so the file's time of 14:10:12 agrees with the
        // 141012 in its name and the picture is consistent.
        QVERIFY(writeAt(
            game + QStringLiteral("/before-restore-20261222-141012.bindex"), Current, base.addSecs(312)));
        QVERIFY(writeAt(game + QStringLiteral("/sniper.bindex"), Backup, base.addDays(-2)));
        // The result is ignored, as only the saved picture matters here; runRestore() closes the
        // dialog.
        runRestore([](frmRestore *dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QVERIFY(saveScreenshot(dialog, QStringLiteral("frmRestore")));
        });
    }
};

// Creates the QApplication before the test object, which is needed because m_owner is a widget and
// is built along with it. The include below is there because a class with Q_OBJECT is defined in
// this source file.
QTEST_MAIN(tst_frmRestore)
#include "tst_frmRestore.moc"
