/*
 * Drives the dialog that locates user.ini with simulated clicks and keys, then checks three
 * outcomes: the dialog's own state, the messages it raised and the path left in the settings file.
 * Each test starts without a settings file in its application directory, and a DesktopRecorder has
 * to exist before the action whose messages it collects. A dialog that closes is destroyed by a
 * deferred delete, so tests deliver that event themselves and then look at a guarded pointer to
 * learn whether it closed or stayed open. The temporary directory tree is shared by the whole run,
 * while the application directory setting and the dialog are renewed around each test.
 */
#include "Screenshot.h"
#include "TestFiles.h"
#include "ui/frmFile.h"

#include "core/UserIni.h"
#include "core/files/mINIFile.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/DriveList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace bindex;

namespace {

// Hidden dialogs are left out, so one that has been closed but still awaits its deferred delete
// does not count as open.
QList<frmFile *> openLocateDialogs()
{
    QList<frmFile *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<frmFile *>(w); dialog && dialog->isVisible())
            open << dialog;
    }
    return open;
}

// Environment variables set (or, given a null value, unset) for as long as the object lives, in the
// system's encoding for them, as it encodes file names.
class ScopedVariables
{
public:
    // Each old value is read before it is overwritten, and qgetenv gives a null array for an unset
    // variable, which lets the destructor tell "unset" from "set but empty". Only the pointers to
    // the names are kept, so they must outlive the object, as string literals do. A name should be
    // listed once: a second entry would save the value the first one had just set.
    ScopedVariables(std::initializer_list<std::pair<const char *, QString>> values)
    {
        for (const auto &[name, value] : values) {
            saved.append({ name, qgetenv(name) });
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, QFile::encodeName(value));
        }
    }
    // Runs on an early return too, so a failed QVERIFY or QCOMPARE does not leak the changed
    // environment into the next test.
    ~ScopedVariables()
    {
        for (const auto &[name, value] : saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    // A copy would put the saved values back a second time, at whatever moment it happened to die.
    ScopedVariables(const ScopedVariables &) = delete;
    ScopedVariables &operator=(const ScopedVariables &) = delete;

private:
    QList<std::pair<const char *, QByteArray>> saved;
};

} // namespace

class tst_frmFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Passed to ShowModeless for each dialog and shown once for the whole run. As a widget that is
    // a member, it needs the QApplication to exist before the test object is constructed.
    QWidget m_owner;
    // Becomes null by itself once the dialog is destroyed. Tests read "null" as closed and
    // deleted, and check for non-null before asking isVisible() when the dialog should have stayed
    // open.
    QPointer<frmFile> m_dialog;

    // Lies inside the temporary directory, so settings written beside the "program" never touch a
    // real installation.
    QString appDir() const { return m_dir.filePath(QStringLiteral("app")); }
    QString settingsFile() const { return native(appDir() + QStringLiteral("/Bindex.ini")); }

    // A game directory holding user.ini, and one without it.
    QString gameDir() const
    {
        // Cleaned so that its native form can be compared as text with the paths the dialog shows
        // and stores.
        return QDir::cleanPath(m_dir.filePath(QStringLiteral("America's Army/System")));
    }
    QString emptyDir() const { return QDir::cleanPath(m_dir.filePath(QStringLiteral("elsewhere"))); }

    // Goes through m_dialog so that cleanup() can delete the dialog even when a test stops halfway
    // at a failed check.
    frmFile *open()
    {
        m_dialog = frmFile::ShowModeless(&m_owner);
        return m_dialog;
    }

    // The directory is opened as the program opens one, so that the drive list shows its drive
    // (on Windows the temporary directory's drive need not be the current directory's).
    frmFile *openAt(const QString &directory)
    {
        frmFile *dialog = open();
        // QVERIFY cannot be used here, because on failure it returns without a value and this
        // function returns a pointer. The warning puts the cause in the log ahead of the
        // comparison that then fails in the calling test.
        if (!dialog->openDirectory(directory))
            qWarning("cannot open %s", qPrintable(directory));
        return dialog;
    }

    // No event loop runs between the click and the checks, so a deferred delete posted by the
    // closing dialog would stay queued. Sending that event type explicitly delivers it at once and
    // clears m_dialog. If OK succeeds, the pointer passed in is dangling afterwards: look at
    // m_dialog instead, and use the old pointer only where the dialog is expected to stay open.
    void clickOK(frmFile *dialog)
    {
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    // Builds the two directories once, since the tests only read them: OK succeeds in the first
    // and fails in the second.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(gameDir()));
        QVERIFY(QDir().mkpath(emptyDir()));
        QVERIFY(writeAll(gameDir() + QStringLiteral("/user.ini"), "[Engine.Input]\r\nF=Fire\r\n"));
        m_owner.show();
    }

    // Runs before each data row as well. Removing Bindex.ini keeps a path stored by one test from
    // satisfying the next, and setting the application directory again undoes tests that pointed
    // it elsewhere.
    void init()
    {
        QDir().mkpath(appDir());
        QFile::remove(appDir() + QStringLiteral("/Bindex.ini"));
        SetApplicationDirectory(appDir());
    }

    // Runs after failed tests too. The dialog is deleted directly rather than by a deferred
    // delete, so none is left for the next ShowModeless call to find and bring back.
    void cleanup()
    {
        if (m_dialog)
            delete m_dialog.data();
        SetApplicationDirectory(QString());
    }

    // The frame, focus and tab order are the shared form's (tst_FileDialogForm).
    void opens_withItsTexts()
    {
        frmFile *dialog = open();
        // Keyboard focus exists only in an active window; without this wait focusWidget() could
        // still be null and the Tab keys below would have no target.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Locate user.ini"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblDirectoryNotice"))->text(),
            QStringLiteral(
                "Please select the Drive and Directory to where your user.ini file is located. For "
                "example: C:/Program Files/America's Army/System"));
        QCOMPARE(dialog->txtFileName->text(), QStringLiteral("user.ini"));
        QVERIFY(dialog->txtFileName->isReadOnly());
        QCOMPARE(dialog->cmdOK->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog->cmdCancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(dialog->cmdGameFolder->text(), QStringLiteral("&Game folder"));
        QCOMPARE(dialog->dir1->path(), native(QDir::currentPath()));
        QCOMPARE(QApplication::focusWidget(), dialog->drv1);
        QVERIFY(!dialog->isModal());

        // The order in which Tab should reach the controls, starting from drv1, which has the
        // focus at first. drv1 is also the last entry, so six presses prove that the cycle closes
        // as well as its order.
        const QList<QWidget *> expected = { dialog->dir1, dialog->cmdOK, dialog->cmdCancel,
            dialog->txtFileName, dialog->cmdGameFolder, dialog->drv1 };
        for (QWidget *next : expected) {
            // The key goes to whichever widget has the focus at that moment, so the first wrong
            // step ends the test at the place where the order breaks.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Every control lies inside the window, the buttons included.
        for (QWidget *control : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(dialog->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }

    // Two halves: while the dialog is open a second request must return the same object, and after
    // it has been closed and destroyed a request must yield a working dialog again, not a stale
    // pointer. The modal check confirms that the rest of the program stays usable meanwhile.
    void fileMenuPathTwice_bringsTheOneDialogToTheFront()
    {
        QPointer<frmFile> first = open();
        frmFile *second = frmFile::ShowModeless(&m_owner);
        QCOMPARE(second, first);
        QCOMPARE(openLocateDialogs().size(), 1);
        QVERIFY(!QApplication::activeModalWidget());

        first->close();
        // From here on both first and second refer to a destroyed dialog; first turns null, while
        // the plain pointer second must not be used again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        frmFile *fresh = open();
        QVERIFY(fresh->isVisible());
        QCOMPARE(openLocateDialogs().size(), 1);
    }

    void ok_withUserIni_storesPathAndCloses()
    {
        DesktopRecorder desktop;
        clickOK(openAt(gameDir()));
        QVERIFY(m_dialog.isNull());
        QVERIFY(desktop.messages.isEmpty());
        // Put together with the platform's separator, because the stored text is compared
        // character by character.
        const QString stored = native(gameDir()) + QDir::separator() + QStringLiteral("user.ini");
        QCOMPARE(
            ReadIniValue(QStringLiteral("Bindex.Path"), QStringLiteral("Path"), QString(), settingsFile()),
            stored);
        // The main window's next check finds it.
        LocatedUserIni located(SettingsFile);
        // check() reads the settings through the SettingsFile function it was given, so this
        // covers the way from the written file back to a usable path, beyond the raw value
        // compared above.
        QVERIFY(located.check());
        QCOMPARE(located.path(), stored);
    }

    // A stored path must read back whole: 254 characters (counted as characters, not as the bytes
    // of the file name) are stored, one more is refused with a message and the dialog stays open.
    void ok_pathLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("stored");
        QTest::newRow("254 characters") << 254 << true;
        QTest::newRow("255 characters") << 255 << false;
    }

    // Both rows build a real directory tree with a real user.ini, so the length alone decides
    // between storing and refusing.
    void ok_pathLength()
    {
        QFETCH(int, length);
        QFETCH(bool, stored);
        // Directories of "é" below the temporary one, as deep as needed to give the length. The
        // temporary path's length is the system's; one character left over would go to a separator
        // and leave an empty name, so the first name takes such a character, and a name that would
        // leave one leaves two.
        const QString tail = QDir::separator() + QStringLiteral("user.ini");
        // The tail is 9 characters, a separator and "user.ini". For a length of 254 the directory
        // must therefore come to 245 characters, and for 255 to 246.
        QString directory = native(m_dir.filePath(QStringLiteral("long")));
        if (length - tail.size() - directory.size() == 1)
            directory += QChar(0xE9);
        while (directory.size() + tail.size() < length) {
            // What is left for the name once its separator is counted. From a start of 20
            // characters towards 254: missing is 224, so a name of 100 makes 121; missing is 123,
            // so another 100 makes 222; missing is 22, which makes 245, and the tail completes
            // 254.
            const qsizetype missing = length - tail.size() - directory.size() - 1;
            // Names stop at 100 characters because "é" takes two bytes in UTF-8, and 200 bytes
            // still fit the usual 255-byte limit for one name. With 101 missing, a name of 100
            // would leave a single character for the next separator and nothing after it; 99
            // leaves two, a separator and a one-letter name.
            const qsizetype name = std::min<qsizetype>(missing, 100) - (missing == 101 ? 1 : 0);
            directory += QDir::separator() + QString(name, QChar(0xE9));
        }
        // Also catches a temporary path that is already too long, in which case the loop never
        // runs.
        QCOMPARE(directory.size() + tail.size(), length);
        QVERIFY(QDir().mkpath(directory));
        QVERIFY(writeAll(directory + tail, "[Engine.Input]\r\n"));

        DesktopRecorder desktop;
        clickOK(openAt(directory));
        if (stored) {
            QVERIFY(desktop.messages.isEmpty());
            QVERIFY(m_dialog.isNull());
            // The stored path is read back through the program's own lookup, which would expose a
            // value cut short on the way in or out.
            LocatedUserIni located(SettingsFile);
            QVERIFY(located.check());
            QCOMPARE(located.path(), directory + tail);
        } else {
            QCOMPARE(desktop.messages,
                (QList<ShownMessage> {
                    { QStringLiteral("The path of your user.ini file is too long to be stored."),
                        MessageStyle::Critical, QStringLiteral("Error") } }));
            // A refusal must leave no trace: the dialog is still there for another choice and no
            // settings file has been created.
            QVERIFY(m_dialog && m_dialog->isVisible());
            QVERIFY(!QFileInfo::exists(settingsFile()));
        }
    }

    // The first dialog is gone once clickOK returns, so the second openAt works with a new one, as
    // when the user locates the file again later.
    void ok_laterLocateReplacesStoredPath()
    {
        const QString other = QDir::cleanPath(m_dir.filePath(QStringLiteral("other")));
        QVERIFY(QDir().mkpath(other));
        QVERIFY(writeAll(other + QStringLiteral("/user.ini"), "[Engine.Input]\r\n"));
        clickOK(openAt(gameDir()));
        clickOK(openAt(other));
        QCOMPARE(
            ReadIniValue(QStringLiteral("Bindex.Path"), QStringLiteral("Path"), QString(), settingsFile()),
            native(other) + QDir::separator() + QStringLiteral("user.ini"));
        // Reading the value alone could miss a leftover line, so the raw text is searched too: the
        // key must be replaced, not added a second time.
        QCOMPARE(readAll(settingsFile()).count("Path="), 1);
    }

    // The message names the file looked for; the separator is added even after a root.
    void ok_withoutUserIni_saysSoAndWritesNothing_data()
    {
        // The rows cover a missing file, a path that already ends in a separator, and an entry of
        // the right name that is not a file.
        QTest::addColumn<QString>("directory");
        QTest::newRow("directory without user.ini") << emptyDir();
        QTest::newRow("root") << QDir::rootPath();
        QTest::newRow("user.ini that is a directory") << m_dir.filePath(QStringLiteral("odd"));
    }
    void ok_withoutUserIni_saysSoAndWritesNothing()
    {
        QFETCH(QString, directory);
        // Only the root row depends on the machine. A user.ini there would make OK succeed, and
        // the expected message would never come.
        if (QFileInfo::exists(QDir(directory).filePath(QStringLiteral("user.ini")))
            && directory == QDir::rootPath())
            QSKIP("this machine has a user.ini at its root");
        // Makes the directory named user.ini that the third row needs; mkpath succeeds when it
        // already exists, so repeating it for each row does no harm.
        QDir().mkpath(m_dir.filePath(QStringLiteral("odd/user.ini")));
        DesktopRecorder desktop;
        frmFile *dialog = openAt(directory);
        clickOK(dialog);
        // The dialog may still be used after clickOK because the failed OK keeps it open. The path
        // is taken from the directory list, so the root row on Linux, with "/", expects
        // "//user.ini does not exist.".
        const QString path = dialog->dir1->path();
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> { { path + QDir::separator() + QStringLiteral("user.ini does not exist."),
                MessageStyle::Critical, QStringLiteral("Error") } }));
        QVERIFY(m_dialog && m_dialog->isVisible());
        QVERIFY(!QFileInfo::exists(settingsFile()));

        // Cancel after the failed OK writes nothing either.
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_dialog.isNull());
        QVERIFY(!QFileInfo::exists(settingsFile()));
    }

    // A settings file that cannot be written must not pass for a stored path. As root, only a path
    // that cannot exist makes the write fail: a directory below a file, or a directory in its place.
    // An application directory that cannot be written sends the settings to the player's
    // configuration directory, so that one is blocked too.
    void ok_settingsFileNotWritable_saysSoAndStaysOpen_data()
    {
        QTest::addColumn<QString>("applicationDirectory");
        QTest::addColumn<bool>("directoryInPlace");
        // The file the message must name. It differs by row: the first falls back to the
        // configuration directory, while the second stays with the application directory and names
        // the Bindex.ini there.
        QTest::addColumn<QString>("settingsFile");
        QTest::newRow("application and configuration directories below a file")
            << m_dir.filePath(QStringLiteral("plain.txt/app")) << false
            << native(m_dir.filePath(QStringLiteral("plain.txt/config/Bindex/Bindex.ini")));
        QTest::newRow("directory named Bindex.ini")
            << m_dir.filePath(QStringLiteral("blocked")) << true
            << native(m_dir.filePath(QStringLiteral("blocked/Bindex.ini")));
    }
    void ok_settingsFileNotWritable_saysSoAndStaysOpen()
    {
        QFETCH(QString, applicationDirectory);
        QFETCH(bool, directoryInPlace);
        QFETCH(QString, settingsFile);
        // Has to be a regular file before the click, since that is what makes the directories
        // below it impossible to create.
        QVERIFY(writeAll(m_dir.filePath(QStringLiteral("plain.txt")), "x"));
        if (directoryInPlace)
            QVERIFY(QDir().mkpath(applicationDirectory + QStringLiteral("/Bindex.ini")));
        SetApplicationDirectory(applicationDirectory);
        // Kept so that the variable can be put back; it is pointed below the plain file to block
        // the fallback location as well.
        const QByteArray configDir = qgetenv("BINDEX_CONFIG_DIR");
        qputenv("BINDEX_CONFIG_DIR",
            QFile::encodeName(m_dir.filePath(QStringLiteral("plain.txt/config/Bindex"))));

        DesktopRecorder desktop;
        clickOK(openAt(gameDir()));
        // Restored before the comparisons, because a failed QCOMPARE returns at once and would
        // leave later tests with the blocked directory.
        qputenv("BINDEX_CONFIG_DIR", configDir);
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> { { QStringLiteral("The settings file ") + settingsFile
                    + QStringLiteral(" could not be written."),
                MessageStyle::Critical, QStringLiteral("Error") } }));
        QVERIFY(m_dialog && m_dialog->isVisible());
    }

    // An installed program cannot write beside itself; the choice lands in the player's
    // configuration directory, created for it, and the main window's next check finds it there.
    void ok_applicationDirectoryNotWritable_storesInConfigurationDirectory()
    {
        QVERIFY(writeAll(m_dir.filePath(QStringLiteral("plain.txt")), "x"));
        SetApplicationDirectory(m_dir.filePath(QStringLiteral("plain.txt/bin")));
        // Neither this directory nor the Bindex one below it is made here, so a successful OK
        // shows that the missing levels were created.
        const QString configHome = m_dir.filePath(QStringLiteral("home/.config"));
        const QByteArray savedConfigDir = qgetenv("BINDEX_CONFIG_DIR");
        qputenv("BINDEX_CONFIG_DIR", QFile::encodeName(configHome + QStringLiteral("/Bindex")));

        DesktopRecorder desktop;
        clickOK(openAt(gameDir()));
        QVERIFY(desktop.messages.isEmpty());
        QVERIFY(m_dialog.isNull());
        const QString settings = native(configHome + QStringLiteral("/Bindex/Bindex.ini"));
        // The program's own answer must have moved to the configuration directory, since later
        // reads go through this function and would otherwise miss what OK has just written.
        QCOMPARE(SettingsFile(), settings);
        QCOMPARE(ReadIniValue(QStringLiteral("Bindex.Path"), QStringLiteral("Path"), QString(), settings),
            native(gameDir()) + QDir::separator() + QStringLiteral("user.ini"));
        QVERIFY(LocatedUserIni(SettingsFile).check());
        // Put back after the checks above, since SettingsFile() and LocatedUserIni have to see the
        // same configuration directory that OK wrote to.
        qputenv("BINDEX_CONFIG_DIR", savedConfigDir);
    }

    // Directories are made below stand-ins for the places the system names: on Linux a home
    // directory ("~") and a Wine prefix ("prefix"), which may be unset; on Windows the program
    // folders ("pf" and "pf86", %ProgramFiles(x86)% unset on 32-bit Windows) and the player's
    // VirtualStore, where "store:pf" stands for the copy of "pf" (its path without the drive).
    // "" as the expected folder means none is found: the lists stay where they were, and a message
    // names every place looked in, in the order tried.
    void gameFolder_data()
    {
        QTest::addColumn<QStringList>("directories");
        // False unsets %ProgramFiles(x86)% on Windows or WINEPREFIX elsewhere. The directories of
        // the row are still made, so such a row shows that the variable, not the disk, decides
        // whether a place is searched.
        QTest::addColumn<bool>("optionalBaseSet");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("lookedIn");
#ifdef Q_OS_WIN
        const QString game = QStringLiteral("/America's Army/System");
        QTest::newRow("Program Files")
            << QStringList { "pf" + game } << true << "pf" + game << QStringList {};
        QTest::newRow("Program Files before Program Files (x86)")
            << QStringList { "pf86" + game, "pf" + game } << true << "pf" + game << QStringList {};
        // The first entry stops at "America's Army" without its System folder, and such a half
        // match must not end the search.
        QTest::newRow("Program Files (x86)")
            << QStringList { "pf/America's Army", "pf86" + game } << true << "pf86" + game << QStringList {};
        QTest::newRow("VirtualStore copy before the program folder")
            << QStringList { "pf" + game, "store:pf" + game } << true << "store:pf" + game << QStringList {};
        // Both VirtualStore copies come before both program folders: the order is store:pf,
        // store:pf86, pf, pf86. Here the second place wins although the third and fourth exist
        // too.
        QTest::newRow("VirtualStore copy of Program Files (x86) before Program Files")
            << QStringList { "pf" + game, "pf86" + game, "store:pf86" + game } << true << "store:pf86" + game
            << QStringList {};
        QTest::newRow("32-bit Windows: no Program Files (x86)") << QStringList { "pf86" + game,
            "store:pf86" + game } << false << "" << QStringList { "store:pf" + game, "pf" + game };
        QTest::newRow("game folder not installed")
            << QStringList { "pf/America's Army", "store:pf" } << true << ""
            << QStringList { "store:pf" + game, "store:pf86" + game, "pf" + game, "pf86" + game };
#else
        const QString wineGame = QStringLiteral("drive_c/Program Files/America's Army/System");
        const QString wineGame64 = QStringLiteral("drive_c/Program Files (x86)/America's Army/System");
        QTest::newRow("Linux port before Wine") << QStringList { "~/.armyops/System", "~/.wine/" + wineGame }
                                                << true << "~/.armyops/System" << QStringList {};
        QTest::newRow("WINEPREFIX before ~/.wine")
            << QStringList { "prefix/" + wineGame, "~/.wine/" + wineGame } << true << "prefix/" + wineGame
            << QStringList {};
        QTest::newRow("WINEPREFIX, 32-bit folder on a 64-bit prefix")
            << QStringList { "prefix/" + wineGame64 } << true << "prefix/" + wineGame64 << QStringList {};
        // The prefix exists but holds no game, so the search has to go on to ~/.wine and not stop
        // at the first prefix it finds.
        QTest::newRow("WINEPREFIX without the game, ~/.wine with it")
            << QStringList { "prefix/drive_c", "~/.wine/" + wineGame64 } << true << "~/.wine/" + wineGame64
            << QStringList {};
        QTest::newRow("WINEPREFIX not set") << QStringList { "prefix/" + wineGame, "~/.wine/" + wineGame }
                                            << false << "~/.wine/" + wineGame << QStringList {};
        // Parents of the searched folders exist, the folders themselves do not. Five places are
        // listed: the Linux port, then the two program folders of each prefix.
        QTest::newRow("game folder not installed")
            << QStringList { "~/.armyops", "~/.wine/drive_c/Program Files" } << true << ""
            << QStringList { "~/.armyops/System", "prefix/" + wineGame, "prefix/" + wineGame64,
                   "~/.wine/" + wineGame, "~/.wine/" + wineGame64 };
#endif
    }
    void gameFolder()
    {
        QFETCH(QStringList, directories);
        QFETCH(bool, optionalBaseSet);
        QFETCH(QString, expected);
        QFETCH(QStringList, lookedIn);
        // New for each row, so a folder made for one row cannot be found by another.
        QTemporaryDir fake;
        QVERIFY(fake.isValid());
#ifdef Q_OS_WIN
        const QString programFiles = QDir::cleanPath(fake.filePath(QStringLiteral("Program Files")));
        const QString programFilesX86 = QDir::cleanPath(fake.filePath(QStringLiteral("Program Files (x86)")));
        const QString localAppData = QDir::cleanPath(fake.filePath(QStringLiteral("AppData/Local")));
        // Turns a row's shorthand into a full path. With the temporary directory at C:/T,
        // "store:pf/America's Army/System" loses its first 6 characters, pf becomes C:/T/Program
        // Files, its drive is dropped, and the result is C:/T/AppData/Local/VirtualStore/T/Program
        // Files/America's Army/System.
        auto place = [&](QString path) {
            QString store;
            if (path.startsWith(QLatin1String("store:"))) {
                path.remove(0, 6);
                store = localAppData + QStringLiteral("/VirtualStore");
            }
            // Negative when the shorthand is a bare base such as "store:pf"; then the whole text
            // is the name and nothing is appended.
            const qsizetype base = path.indexOf(QLatin1Char('/'));
            const QString name = path.left(base < 0 ? path.size() : base);
            QString folder = name == QLatin1String("pf") ? programFiles : programFilesX86;
            if (!store.isEmpty())
                folder = store + folder.mid(2); // without the drive
            return QDir::cleanPath(folder + (base < 0 ? QString() : path.mid(base)));
        };
        // Must live until the button has been clicked, because the search takes its base folders
        // from these variables.
        const ScopedVariables variables { { "ProgramFiles", native(programFiles) },
            { "ProgramFiles(x86)", optionalBaseSet ? native(programFilesX86) : QString() },
            { "LOCALAPPDATA",
                native(localAppData) } };
#else
        // "~/.wine" becomes "home/.wine" below the temporary directory, and "prefix/..." is kept
        // as it is. The path is taken by value because replace() changes it in place.
        auto place = [&fake](QString path) {
            return QDir::cleanPath(fake.filePath(path.replace(QLatin1Char('~'), QLatin1String("home"))));
        };
        // Some rows name no directory below "~", and HOME should still point to one that exists.
        QVERIFY(QDir().mkpath(place(QStringLiteral("~"))));
        const ScopedVariables variables { { "HOME", place(QStringLiteral("~")) },
            { "WINEPREFIX", optionalBaseSet ? place(QStringLiteral("prefix")) : QString() } };
#endif
        for (const QString &directory : directories)
            QVERIFY(QDir().mkpath(place(directory)));

        // Starting in a directory without the game makes a move visible, and equally shows that
        // nothing moved when the search fails. The recorder comes after it, so only what the
        // button causes is counted.
        frmFile *dialog = openAt(emptyDir());
        DesktopRecorder desktop;
        QTest::mouseClick(dialog->cmdGameFolder, Qt::LeftButton);

        QCOMPARE(dialog->dir1->path(), native(expected.isEmpty() ? emptyDir() : place(expected)));
        // Which drive holds the temporary directory depends on the machine, so the expected index
        // is worked out from the dialog's own list of drives.
        QCOMPARE(
            dialog->drv1->currentIndex(), DriveIndexForPath(dialog->drv1->drives(), dialog->dir1->path()));
        // Stays empty when a folder is expected, so the comparison below also proves that a
        // successful search says nothing.
        QList<ShownMessage> messages;
        if (expected.isEmpty()) {
            QString text = QStringLiteral("America's Army was not found in any of its usual folders:");
            for (const QString &looked : lookedIn)
                text += QLatin1Char('\n') + native(place(looked));
            text
                += QStringLiteral("\n\nPlease select the folder that holds your user.ini file with the Drive "
                                  "and Directory lists.");
            messages.append({ text, MessageStyle::Information, QStringLiteral("Bindex") });
        }
        QCOMPARE(desktop.messages, messages);
        QCOMPARE(desktop.beeps, 0);
        QVERIFY(m_dialog && m_dialog->isVisible());
    }

    // The drive list's message and the directory list staying put are the shared form's.
    void driveNotThere_okStillGoesByTheDirectoryList()
    {
        // The directory list starts where OK can succeed, so the stored path shows which of the
        // two lists OK follows once they disagree.
        frmFile *dialog = openAt(gameDir());
        const QString gone = native(m_dir.filePath(QStringLiteral("unplugged")));
        QList<DriveEntry> drives = dialog->drv1->drives();
        // A drive whose directory was never created stands for one that has been unplugged. It is
        // appended last so that the End key below selects it.
        drives.append({ gone, QStringLiteral("USB"), "vfat" });
        dialog->drv1->setDrives(drives);

        DesktopRecorder desktop;
        dialog->drv1->setFocus();
        QTest::keyClick(dialog->drv1, Qt::Key_End);
        // Confirms that the selection really moved to the missing drive; otherwise the stored path
        // would prove nothing about the disagreement.
        QCOMPARE(dialog->drv1->drive(), gone);
        clickOK(dialog);
        QVERIFY(m_dialog.isNull());
        QCOMPARE(
            ReadIniValue(QStringLiteral("Bindex.Path"), QStringLiteral("Path"), QString(), settingsFile()),
            native(gameDir()) + QDir::separator() + QStringLiteral("user.ini"));
    }

    // The field is locked: keys the shared filter accepts change nothing, refused ones still beep
    // (the whole filter is tested on the shared form).
    void nameField_lockedButFiltered_data()
    {
        // Sent as a character, so "\b" and "\r" arrive as the Backspace and Enter keys.
        QTest::addColumn<char>("key");
        QTest::addColumn<int>("beeps");
        const struct
        {
            const char *name;
            char key;
            int beeps;
        } rows[] = { { "letter", 'q', 0 }, { "space", ' ', 0 }, { "backspace", '\b', 0 }, { ".", '.', 1 },
            { "Enter", '\r', 1 } };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.key << row.beeps;
    }
    void nameField_lockedButFiltered()
    {
        QFETCH(char, key);
        QFETCH(int, beeps);
        frmFile *dialog = open();
        DesktopRecorder desktop;
        dialog->txtFileName->setFocus();
        // For Enter the checks below matter beyond the beep: had it pressed OK, the dialog would
        // either have closed or shown a message, and each of these is tested.
        QTest::keyClick(dialog->txtFileName, key);
        QCOMPARE(desktop.beeps, beeps);
        QCOMPARE(dialog->txtFileName->text(), QStringLiteral("user.ini"));
        QVERIFY(m_dialog && m_dialog->isVisible());
        QVERIFY(desktop.messages.isEmpty());
    }

    void closeBox_writesNothing()
    {
        // Opened where OK would have stored a path, so the missing settings file shows that
        // closing the window does not count as accepting.
        frmFile *dialog = openAt(gameDir());
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_dialog.isNull());
        QVERIFY(!QFileInfo::exists(settingsFile()));
    }

    // Uses a picture folder with its own user.ini in place of the shared game directory. The
    // window must be exposed before it is captured, or there might be nothing drawn yet.
    void screenshot()
    {
        const QString game = PictureFolder(QStringLiteral("America's Army/System"));
        QVERIFY(writeAll(game + QStringLiteral("/user.ini"), "[Engine.Input]\r\n"));
        frmFile *dialog = openAt(game);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(saveScreenshot(dialog, QStringLiteral("frmFile")));
    }
};

QTEST_MAIN(tst_frmFile)
#include "tst_frmFile.moc"
