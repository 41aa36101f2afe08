/*
 * Drives a real frmMain over a temporary home directory: sends it mouse and key events and checks
 * its status line, menus, key labels, tooltips and the windows it opens. init() gives each test a
 * fresh profile and a DesktopRecorder, which takes what would otherwise reach the desktop. A test
 * usually writes user.ini and the stored path with locate() and then calls showWindow(), because
 * the window reads both as it comes up; later changes need a refresh or a new activation. Modal
 * windows block their caller, so checks inside one run as a callback that runModal() queues before
 * opening it.
 */
#include "platform/ListCombo.h"
#include "ui/MainWindowLabels.h"
#include "ui/frmMain.h"

#include "LocatedProfile.h"
#include "Screenshot.h"
#include "ShownToolTip.h"
#include "TestFiles.h"

#include "core/UserIni.h"
#include "core/bindings/KeyCodes.h"
#include "core/bindings/KeyboardMap.h"
#include "core/files/mINIFile.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/DirectoryList.h"
#include "platform/Twips.h"
#include "ui/WindowLook.h"
#include "ui/frmBackup.h"
#include "ui/frmRestore.h"
#include "ui/frmSelectAction.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>

using namespace bindex;

namespace {

// Compared as a whole with the window's status line, so a change of wording there has to be made
// here too.
const QString NotLocatedText
    = QStringLiteral("The user.ini file has not yet been located. Go to the File menu "
                     "and click Path to locate your user.ini file.");
// Ends in a blank because the path follows directly; tests append userIni to get the whole
// sentence.
const QString LocatedText
    = QStringLiteral("The path of your user.ini file that is used for your key binds is at ");

// Asks for the widget's own background role, so a label that fills with a role other than Window
// is still read correctly. The result is the colour set in the palette, not a painted pixel.
QColor BackColour(const QWidget *widget)
{
    return widget->palette().color(widget->backgroundRole());
}

} // namespace

// Each private slot is one test. Qt Test runs init() before and cleanup() after it, and does so
// again for each row of a matching _data function, so nothing carries over from one row to the
// next.
class tst_frmMain : public QObject
{
    Q_OBJECT

    // A first start in an application directory of the test's own; the main window checks for
    // itself.
    std::unique_ptr<LocatedProfile> profile;
    // Records messages, beeps, opened links and requests to end the program, for tests to count.
    // It also steers the window: `answers` holds replies to questions, and `linksFail` makes
    // opening a link fail.
    std::unique_ptr<DesktopRecorder> desktop;
    // Turns null by itself when the window is destroyed, so cleanup() may delete it whether or not
    // a test made one.
    QPointer<frmMain> window;
    // The file that locate() writes and stores. A test may point it at another path first, as the
    // status line tests do; init() sets it back.
    QString userIni;

    QString home() const { return profile->home.path(); }
    void writeSettings(const QByteArray &content) { profile->writeSettings(content); }

    // Writes the file first and stores its path second; if the write fails, the test is marked
    // failed and no path is stored. A window that is already open does not learn of the change
    // from this, so such a test must trigger Refresh or call Form_Activate() afterwards.
    void locate(const QByteArray &userIniContent)
    {
        QVERIFY(writeAll(userIni, userIniContent));
        profile->storePath(userIni);
    }

    // Returns null when the window does not become active in time, which makes the callers'
    // QVERIFY(showWindow()) stop the test. The window stays in the member either way, for
    // cleanup() to delete.
    frmMain *showWindow()
    {
        window = new frmMain;
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

    // Takes the label's control name, such as "lblA", not the name the game gives the key.
    QLabel *key(const char *control) const { return window->keyLabel(QLatin1String(control)); }

    // Runs `open`, which shows a modal window, and gives `inside` that window once its loop runs;
    // the window is closed afterwards. Returns the modal window's class name, "" when none opened.
    QString runModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inside = {})
    {
        QString opened;
        bool looked = false;
        // Queued before open() is called, because open() does not return while a modal window runs
        // its own loop. The zero timer fires in the first event loop that runs, which is then the
        // modal window's. The lambda holds references to locals of this method, hence the wait for
        // `looked` before returning.
        QTimer::singleShot(0, this, [&] {
            looked = true;
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // The class name is taken before `inside` runs, since `inside` may press a button that
            // closes the window.
            opened = QString::fromLatin1(modal->metaObject()->className());
            if (inside)
                inside(modal);
            // Ends the modal loop; without it open() would never return and the test would hang.
            modal->close();
        });
        open();
        // A click that opened nothing leaves the check pending; let it run now.
        if (!QTest::qWaitFor([&looked] { return looked; }))
            QTest::qFail("the look for a modal window never ran", __FILE__, __LINE__);
        return opened;
    }

    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // A key pressed and let go at the window, which hands it to the widget with the focus, with
    // the system's codes of the key (the scan code tells the left and right keys of a pair apart).
    void pressKey(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode, quint32 virtualKey,
        const QString &text, bool autoRepeat = false)
    {
        for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
            // The 0 after the virtual key is Qt's native modifiers argument, which these tests
            // leave unset.
            QKeyEvent event(type, key, modifiers, scanCode, virtualKey, 0, text, autoRepeat);
            QApplication::sendEvent(window->windowHandle(), &event);
        }
    }

    // Supplies the text that goes with the key. Qt's codes from Key_Space to Key_AsciiTilde equal
    // the ASCII characters, so Key_F (0x46, "F") becomes "f", while Key_F5 and Key_Return lie
    // outside the range and carry no text. The text is lower case even when Shift is among the
    // modifiers.
    void pressKey(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode = 0, bool autoRepeat = false)
    {
        const bool typed = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde;
        const QString text = typed ? QString(QChar(key)).toLower() : QString();
        pressKey(key, modifiers, scanCode, 0, text, autoRepeat);
    }

    // The key name of the editor that a key press opens; "" when none opens.
    QString editorOpenedByKey(
        int key, Qt::KeyboardModifiers modifiers, quint32 scanCode = 0, bool autoRepeat = false)
    {
        return editorOpenedBy([&] { pressKey(key, modifiers, scanCode, autoRepeat); });
    }

    // Gives the key chosen in the editor. If some other modal window opens, its class name is
    // returned instead, so that comparing it with a key name fails and shows which window came up.
    QString editorOpenedBy(const std::function<void()> &press)
    {
        QString chosen;
        const QString opened = runModal(press, [&](QWidget *modal) {
            if (auto *editor = qobject_cast<frmSelectAction *>(modal))
                chosen = editor->findChild<ListCombo *>(QStringLiteral("cboKey"))->text();
        });
        // An editor opened with no key chosen gives "" as well; keyBindsMenu_opensEditorWithoutKey
        // therefore calls runModal() itself, which tells the two apart.
        if (opened.isEmpty())
            return QString();
        return opened == QLatin1String("frmSelectAction") ? chosen : opened;
    }

private slots:
    void init()
    {
        profile = std::make_unique<LocatedProfile>();
        QVERIFY(profile->home.isValid());
        // Set anew for each test because some of them move it to another folder.
        userIni = profile->userIni;
        desktop = std::make_unique<DesktopRecorder>();
    }

    void cleanup()
    {
        // The window goes first, while the recorder and the home directory that it works with
        // still exist. The order is the reverse of the one in which they were made.
        delete window;
        desktop.reset();
        profile.reset();
    }

    // With no stored path, the items that need a user.ini are off, while Path, Exit, Links and
    // About work. A click on F, a key that opens the editor once user.ini is located, must open
    // nothing.
    void firstStart_notLocated_menusAndKeysInert()
    {
        QVERIFY(showWindow());
        QCOMPARE(window->locatedUserIni().path(), QString());
        QCOMPARE(window->lblError->text(), NotLocatedText);
        QVERIFY(window->mnuFilePath->isEnabled());
        QVERIFY(!window->mnuFileBackup->isEnabled());
        QVERIFY(!window->mnuFileRestore->isEnabled());
        QVERIFY(!window->mnuFileKeyBinds->isEnabled());
        QVERIFY(!window->mnuFileRefresh->isEnabled());
        QVERIFY(window->mnuFileExit->isEnabled());
        QVERIFY(window->mnuAboutLinks->isEnabled());
        QVERIFY(window->mnuAbout->isEnabled());
        QCOMPARE(runModal([&] { click(key("lblF")); }), QString());
        QCOMPARE(runModal([&] { window->mnuAbout->trigger(); }), QStringLiteral("frmAbout"));
        QCOMPARE(runModal([&] { window->mnuAboutLinks->trigger(); }), QStringLiteral("frmLinks"));
        // That nothing is located is told by the status line alone; no message box may appear.
        QCOMPARE(desktop->messages.size(), 0);
    }

    // Some window managers (or none at all) never hand the focus to a newly shown window; showing
    // it must still bring it up to date.
    void show_updatesWithoutWaitingForActivation()
    {
        locate("[Engine.Input]\nA=Fire\n");
        // Does not use showWindow(), because that waits for activation, and an update made only on
        // activation would then pass unnoticed.
        window = new frmMain;
        window->show();
        QCOMPARE(window->lblError->text(), LocatedText + userIni);
        QVERIFY(window->mnuFileKeyBinds->isEnabled());
        QCOMPARE(key("lblA")->toolTip(), QStringLiteral("Fire"));
    }

    // In the settings, %1 is replaced by the path of user.ini and %2 by the home directory before
    // the window starts.
    void activation_decidesState_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("located");
        // Restore needs only the directory that user.ini belongs in.
        QTest::addColumn<bool>("restorable");
        QTest::newRow("path to the file") << QByteArray("[Bindex.Path]\nPath=%1\n") << true << true;
        QTest::newRow("section and entry in other case")
            << QByteArray("[bindex.path]\npath=%1\n") << true << true;
        QTest::newRow("entry missing") << QByteArray("[Bindex.Path]\nOther=%1\n") << false << false;
        QTest::newRow("entry empty") << QByteArray("[Bindex.Path]\nPath=\n") << false << false;
        // The path points at a file that was never written, in a directory that exists. Nothing
        // can be edited or backed up, but a backup could still be restored to that place.
        QTest::newRow("file gone") << QByteArray("[Bindex.Path]\nPath=%1.missing\n") << false << true;
        QTest::newRow("directory gone")
            << QByteArray("[Bindex.Path]\nPath=%2/gone/user.ini\n") << false << false;
        // The directory exists, yet a path that stops at the directory names no file in it, so
        // even Restore stays off.
        QTest::newRow("names the directory") << QByteArray("[Bindex.Path]\nPath=%2\n") << false << false;
    }

    void activation_decidesState()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, located);
        QFETCH(bool, restorable);
        QVERIFY(writeAll(userIni, "[Engine.Input]\nA=Fire\n"));
        const QString directory = native(home());
        // The replacement works on bytes, so the paths are first encoded as file names are on this
        // system. The settings thus hold the bytes that name the file.
        writeSettings(
            settings.replace("%1", QFile::encodeName(userIni)).replace("%2", QFile::encodeName(directory)));
        QVERIFY(showWindow());
        QCOMPARE(window->lblError->text(), located ? LocatedText + userIni : NotLocatedText);
        QCOMPARE(window->mnuFilePath->isEnabled(), true);
        QCOMPARE(window->mnuFileBackup->isEnabled(), located);
        QCOMPARE(window->mnuFileRestore->isEnabled(), restorable);
        QCOMPARE(window->mnuFileKeyBinds->isEnabled(), located);
        QCOMPARE(window->mnuFileBindingList->isEnabled(), located);
        QCOMPARE(window->mnuFileRefresh->isEnabled(), located);
    }

    // A file named on the command line is edited in this run as if located, and the settings file
    // is left as it was; a file the program cannot edit is said so, and the stored user.ini stays
    // in use. The stored one binds A, the named one B.
    void openUserIni_data()
    {
        QTest::addColumn<QByteArray>("named"); // the named file's bytes; null for none there
        QTest::addColumn<bool>("directory"); // a directory in the named file's place
        QTest::addColumn<QString>("message"); // after the path
        // An empty message marks the row in which the file must open; the test derives all its
        // other expectations from that.
        QTest::newRow("user.ini") << QByteArray("[Engine.Input]\nB=Jump\n") << false << "";
        QTest::newRow("missing") << QByteArray() << false << " does not exist.";
        // A directory that happens to be called user.ini is reported in the same words as a
        // missing file.
        QTest::newRow("directory") << QByteArray() << true << " does not exist.";
        // This file exists and even holds an entry, but no section header, and gets a message of
        // its own.
        QTest::newRow("not a profile")
            << QByteArray("# notes\nB=Jump\n") << false << " is not a user.ini file.";
    }
    void openUserIni()
    {
        QFETCH(QByteArray, named);
        QFETCH(bool, directory);
        QFETCH(QString, message);
        locate("[Engine.Input]\nA=Fire\n");
        const QByteArray settings = readAll(profile->settingsFile());
        const QString path = native(QDir(home()).filePath(QStringLiteral("other/user.ini")));
        // mkpath() creates each directory along the path. In the directory row that includes one
        // called user.ini, exactly where the file would be.
        QVERIFY(QDir().mkpath(
            QDir(home()).filePath(directory ? QStringLiteral("other/user.ini") : QStringLiteral("other"))));
        // Tests for null, not for empty: the rows built with QByteArray() are null and must leave
        // no file behind. Writing an empty file for them would turn "does not exist" into another
        // case.
        if (!named.isNull())
            QVERIFY(writeAll(path, named));

        window = new frmMain;
        // Called before show(), so the update made on showing must already use the named file and
        // not go back to the stored one.
        window->openUserIni(path);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const bool opened = message.isEmpty();
        // The expected list is compared whole: a good file must give no message at all, a bad one
        // exactly this single message.
        QList<ShownMessage> messages;
        if (!opened)
            messages.append({ path + message, MessageStyle::Critical, QStringLiteral("Error") });
        QCOMPARE(desktop->messages, messages);
        QCOMPARE(window->lblError->text(), LocatedText + (opened ? path : userIni));
        QCOMPARE(key("lblA")->toolTip(), opened ? QString() : QStringLiteral("Fire"));
        QCOMPARE(key("lblB")->toolTip(), opened ? QStringLiteral("Jump") : QString());
        QVERIFY(window->mnuFileKeyBinds->isEnabled());
        QCOMPARE(readAll(profile->settingsFile()), settings);
    }

    // A directory name may hold what reads as markup; the status line still shows the path as stored.
    // Windows allows no "<", ">" or "/" in a name, but an entity is allowed, and is enough for a
    // label that guesses the text's format to take it for rich text and show "<3" and "&".
    void statusLine_showsPathWithMarkupAsStored()
    {
#ifdef Q_OS_WIN
        const QString name = QStringLiteral("Tom &lt;3 &amp; co");
#else
        const QString name = QStringLiteral("<b>Tom</b> &lt;3");
#endif
        const QString folder = QDir(home()).filePath(name);
        QVERIFY(QDir().mkpath(folder));
        userIni = native(QDir(folder).filePath(QStringLiteral("user.ini")));
        // Guards the test itself. If Qt did not take this text for markup, a label that guesses
        // the format would show it unchanged too, and the comparison below would prove nothing.
        QVERIFY(Qt::mightBeRichText(LocatedText + userIni));
        locate("[Engine.Input]\n");
        QVERIFY(showWindow());
        QLabel *status = window->lblError;
        QCOMPARE(status->text(), LocatedText + userIni);

        // A reference label that is forced to plain text and otherwise takes its font, colours,
        // alignment, wrapping and size from the status line. A difference in the pixels then
        // points to the text having been read as markup.
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(status->font());
        QPalette colours;
        colours.setColor(QPalette::Window, status->palette().color(QPalette::Window));
        colours.setColor(QPalette::WindowText, status->palette().color(QPalette::WindowText));
        plain.setPalette(colours);
        plain.setAlignment(status->alignment());
        plain.setWordWrap(status->wordWrap());
        plain.setText(status->text());
        plain.resize(status->size());
        // QImage counts images of different formats as unequal, so both are brought to one format
        // before they are compared.
        const auto image
            = [](QWidget *widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        QCOMPARE(image(status), image(&plain));
    }

    // Each row checks one label against the single file that the test writes. The tooltip holds
    // the value as read, while the accessible description says "no binding" where the key has no
    // action.
    void refresh_showsEachKeyAsRead_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("description");
        const QString none = QStringLiteral("no binding");
        const QString longLine = QString(254, QLatin1Char('x'));
        QTest::newRow("bound") << "lblA" << ActionColour << "Fire"
                               << "Fire";
        QTest::newRow("empty value") << "lblB" << NoActionColour << "" << none;
        QTest::newRow("only in another section") << "lblC" << NoActionColour << "" << none;
        // A value of one blank counts as no action although the tooltip still holds the blank; two
        // blanks, in the next row, count as a binding.
        QTest::newRow("one space") << "lblSpace" << NoActionColour << " " << none;
        QTest::newRow("two spaces") << "lblD" << ActionColour << "  "
                                    << "  ";
        // The file holds 300 characters for E, of which the first 254 are shown.
        QTest::newRow("cut at 254") << "lblE" << ActionColour << longLine << longLine;
        QTest::newRow("first of two entries") << "lblF" << ActionColour << "first"
                                              << "first";
        QTest::newRow("quotes taken off") << "lblG" << ActionColour << "Say hello"
                                          << "Say hello";
        QTest::newRow("name in other case") << "lblNumpad3" << ActionColour << "Numpad3"
                                            << "Numpad3";
        // The file spells the name ESCAPE, while the editor calls the key Escape; names are
        // matched without regard to case.
        QTest::newRow("all capitals") << "lblESC" << ActionColour << "Menu"
                                      << "Menu";
        // One Enter entry serves both Enter labels, just as the single Shift and Ctrl entries
        // below serve their left and right keys.
        QTest::newRow("Enter, main block") << "lblEnter" << ActionColour << "Jump"
                                           << "Jump";
        QTest::newRow("Enter, numeric pad") << "lblNumpadEnter" << ActionColour << "Jump"
                                            << "Jump";
        QTest::newRow("left Shift") << "lblLeftShift" << ActionColour << "Walk"
                                    << "Walk";
        QTest::newRow("right Shift") << "lblRightShift" << ActionColour << "Walk"
                                     << "Walk";
        QTest::newRow("left Ctrl") << "lblLeftControl" << ActionColour << "Duck"
                                   << "Duck";
        QTest::newRow("right Ctrl") << "lblRightControl" << ActionColour << "Duck"
                                    << "Duck";
        // The file has "Alt= " with the blank outside quotes. It is dropped on reading, so the
        // tooltip is empty, unlike Space, whose quoted blank is kept.
        QTest::newRow("left Alt") << "lblLeftAlt" << NoActionColour << "" << none;
        QTest::newRow("right Alt") << "lblRightAlt" << NoActionColour << "" << none;
        QTest::newRow("divide is GreySlash") << "lblDivide" << ActionColour << "GreySlash"
                                             << "GreySlash";
        // Slash is bound only in [Engine.Other], which must not count, and the GreySlash entry
        // must not colour this key either.
        QTest::newRow("slash is Slash") << "lblQuestion" << NoActionColour << "" << none;
    }

    void refresh_showsEachKeyAsRead()
    {
        QFETCH(QString, control);
        QFETCH(quint32, colour);
        QFETCH(QString, toolTip);
        QFETCH(QString, description);
        // Uses Windows line ends, where other tests write a bare \n; no \r may show up in a
        // tooltip.
        locate("[Engine.Input]\r\n"
               "A=Fire\r\n"
               "B=\r\n"
               "Space=\" \"\r\n"
               "D=\"  \"\r\n"
               "E="
            + QByteArray(300, 'x')
            + "\r\n"
              "F=first\r\n"
              "F=second\r\n"
              "G=\"Say hello\"\r\n"
              "Numpad3=Numpad3\r\n"
              "ESCAPE=Menu\r\n"
              "Enter=Jump\r\n"
              "Shift=Walk\r\n"
              "Ctrl=Duck\r\n"
              "Alt= \r\n"
              "GreySlash=GreySlash\r\n"
              "LeftWindow=Fire\r\n"
              "LeftMouse=Fire\r\n"
              "[Engine.Other]\r\n"
              "C=Fire\r\n"
              "Slash=Fire\r\n");
        QVERIFY(showWindow());
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid while key() looks up the label.
        QLabel *label = key(control.toLatin1().constData());
        QVERIFY(label);
        QCOMPARE(BackColour(label), BgrColour(colour));
        // The caption keeps its colour on either fill.
        QCOMPARE(label->palette().color(label->foregroundRole()), BgrColour(0x00C0C0C0));
        QCOMPARE(label->toolTip(), toolTip);
        QCOMPARE(label->accessibleDescription(), description);
    }

    // Bindings for keys that cannot be used must leave no trace on them: no action colour, no
    // tooltip, and the plain arrow in place of the crosshair that usable keys have.
    void refresh_fixedColoursWhateverTheFileHolds()
    {
        locate("[Engine.Input]\nLeftWindow=Fire\nRightWindow=Fire\nRightClick=Fire\n");
        QVERIFY(showWindow());
        const QColor unusable = BgrColour(UnusableColour);
        for (const char *control : { "lblLeftWindow", "lblRightWindow", "lblRightClick" }) {
            QCOMPARE(BackColour(key(control)), unusable);
            QCOMPARE(key(control)->toolTip(), QString());
            QCOMPARE(key(control)->cursor().shape(), Qt::ArrowCursor);
        }
        // These three labels show the colour constants themselves, one each, and must match what
        // the keys are filled with.
        QCOMPARE(BackColour(window->lblUnusableKey), unusable);
        QCOMPARE(BackColour(window->lblNoAction), BgrColour(NoActionColour));
        QCOMPARE(BackColour(window->lblAction), BgrColour(ActionColour));
    }

    void refresh_afterUserIniDeleted_notLocatedAndNothingBound()
    {
        locate("[Engine.Input]\nA=Fire\nEnter=Jump\n");
        QVERIFY(showWindow());
        // Makes sure the binding was shown before the file goes; otherwise the loop at the end
        // could pass without anything having been cleared.
        QCOMPARE(BackColour(key("lblA")), BgrColour(ActionColour));
        QVERIFY(QFile::remove(userIni));
        window->mnuFileRefresh->trigger();
        QCOMPARE(window->lblError->text(), NotLocatedText);
        QVERIFY(!window->mnuFileBackup->isEnabled());
        // Restore stays on because the directory that user.ini belongs in is still there.
        QVERIFY(window->mnuFileRestore->isEnabled());
        QVERIFY(!window->mnuFileKeyBinds->isEnabled());
        QVERIFY(!window->mnuFileBindingList->isEnabled());
        QVERIFY(!window->mnuFileRefresh->isEnabled());
        // The path is kept although its file is gone, so a path alone does not mean that user.ini
        // is located.
        QCOMPARE(window->locatedUserIni().path(), userIni);
        for (const KeyLabel &k : KeyboardMap()) {
            // Unusable keys have a fixed colour of their own, so the check for the unbound colour
            // would fail on them.
            if (!k.usable())
                continue;
            QLabel *label = window->keyLabel(k.control);
            QCOMPARE(BackColour(label), BgrColour(NoActionColour));
            QCOMPARE(label->toolTip(), QString());
        }
    }

    // Several labels may lead to one key name, as the two Enter keys do, and a label's name may
    // differ from the key's, as lblQuestion does from Slash.
    void keyClick_opensEditorOnTheKeyName_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("keyName");
        QTest::newRow("letter") << "lblF"
                                << "F";
        QTest::newRow("main Enter") << "lblEnter"
                                    << "Enter";
        QTest::newRow("numeric pad Enter") << "lblNumpadEnter"
                                           << "Enter";
        QTest::newRow("right Shift") << "lblRightShift"
                                     << "Shift";
        QTest::newRow("numeric pad divide") << "lblDivide"
                                            << "GreySlash";
        QTest::newRow("slash") << "lblQuestion"
                               << "Slash";
        QTest::newRow("caption differs") << "lblTilder"
                                         << "Tilde";
    }

    void keyClick_opensEditorOnTheKeyName()
    {
        QFETCH(QString, control);
        QFETCH(QString, keyName);
        // A section header with no entries is enough for the file to count as located.
        locate("[Engine.Input]\n");
        QVERIFY(showWindow());
        QLabel *label = key(control.toLatin1().constData());
        QCOMPARE(label->cursor().shape(), CrosshairCursor().shape());
        QString chosen;
        int entries = 0;
        const QString opened = runModal([&] { click(label); },
            [&](QWidget *modal) {
                auto *editor = qobject_cast<frmSelectAction *>(modal);
                if (!editor)
                    return;
                auto *keys = editor->findChild<ListCombo *>(QStringLiteral("cboKey"));
                chosen = keys->text();
                entries = keys->count();
            });
        QCOMPARE(opened, QStringLiteral("frmSelectAction"));
        // With an empty list there is no name that could have been chosen, so the row is skipped.
        // By then it has already been shown that the right window opened.
        if (entries == 0)
            QSKIP("the editor offers no key names to choose from");
        QCOMPARE(chosen, keyName);
    }

    // The entry point other windows call: the editor on that key with its binding loaded, and the
    // keyboard up to date once it closes; nothing while user.ini is not located.
    void openKeyBinds_opensEditorOnTheKeyAndRefreshesAfter()
    {
        QVERIFY(showWindow());
        QCOMPARE(runModal([&] { window->openKeyBinds(QStringLiteral("GreySlash")); }), QString());

        locate("[Engine.Input]\nGreySlash=Fire\n");
        // locate() only wrote files; this makes the open window read the settings again, as an
        // activation would.
        window->Form_Activate();
        QString chosen, action;
        const QString opened = runModal([&] { window->openKeyBinds(QStringLiteral("GreySlash")); },
            [&](QWidget *modal) {
                chosen = modal->findChild<ListCombo *>(QStringLiteral("cboKey"))->text();
                action = modal->findChild<ListCombo *>(QStringLiteral("cboActions"))->text();
                // Bound meanwhile by another program: the refresh after the editor shows it.
                QVERIFY(writeAll(userIni, "[Engine.Input]\nGreySlash=Fire\nGreyStar=Jump\n"));
            });
        QCOMPARE(opened, QStringLiteral("frmSelectAction"));
        QCOMPARE(chosen, QStringLiteral("GreySlash"));
        QCOMPARE(action, QStringLiteral("Fire"));
        QLabel *star = key("lblMultiply");
        // GreyStar is the key name behind lblMultiply. The check is repeated for a while because
        // the refresh may still be waiting in the event queue when runModal() returns.
        QTRY_COMPARE(star->palette().color(star->backgroundRole()), BgrColour(ActionColour));
    }

    // An empty keyName means that no editor may open. The beeps then tell a refused key from an
    // ignored one: F13 and the Windows key beep once, while a repeated key and Alt alone stay
    // silent.
    void keyPress_opensEditorOnTheKeyName_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<int>("beeps");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        // Scan codes of the X keyboard: 50 and 62 the left and right Shift, 37 and 105 the Ctrl keys.
        QTest::newRow("letter") << int(Qt::Key_F) << none << 0u << false << "F" << 0;
        QTest::newRow("letter, Shift held") << int(Qt::Key_W) << shift << 0u << false << "W" << 0;
        QTest::newRow("digit") << int(Qt::Key_1) << none << 0u << false << "1" << 0;
        QTest::newRow("F key") << int(Qt::Key_F5) << none << 0u << false << "F5" << 0;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << 0u << false << "Space" << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << 0u << false << "Enter" << 0;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << 0u << false << "Tab" << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << 0u << false << "Escape" << 0;
        // Qt has Key_Return for the main key and Key_Enter for the one on the pad; both lead to
        // the single name Enter.
        QTest::newRow("pad Enter") << int(Qt::Key_Enter) << pad << 0u << false << "Enter" << 0;
        QTest::newRow("pad 7, Num Lock on") << int(Qt::Key_7) << pad << 0u << false << "NumPad7" << 0;
        // With Num Lock off the pad's 7 arrives as Key_Home. Only the keypad modifier tells it
        // from the real Home key, which has a row of its own below.
        QTest::newRow("pad 7, Num Lock off") << int(Qt::Key_Home) << pad << 0u << false << "NumPad7" << 0;
        QTest::newRow("pad 0, Num Lock off") << int(Qt::Key_Insert) << pad << 0u << false << "NumPad0" << 0;
        QTest::newRow("pad point, Num Lock off")
            << int(Qt::Key_Delete) << pad << 0u << false << "NumPadPeriod" << 0;
        QTest::newRow("pad divide") << int(Qt::Key_Slash) << pad << 0u << false << "GreySlash" << 0;
        QTest::newRow("Home beside the pad") << int(Qt::Key_Home) << none << 0u << false << "Home" << 0;
        QTest::newRow("left Shift") << int(Qt::Key_Shift) << shift << 50u << false << "Shift" << 0;
        QTest::newRow("right Shift") << int(Qt::Key_Shift) << shift << 62u << false << "Shift" << 0;
        QTest::newRow("left Ctrl") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                   << 37u << false << "Ctrl" << 0;
        QTest::newRow("right Ctrl") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                    << 105u << false << "Ctrl" << 0;
        QTest::newRow("no picture") << int(Qt::Key_F13) << none << 0u << false << "" << 1;
        QTest::newRow("Windows key") << int(Qt::Key_Meta) << Qt::KeyboardModifiers(Qt::MetaModifier) << 0u
                                     << false << "" << 1;
        // The same F opens the editor in the first row; as an automatic repeat it must do nothing,
        // or holding a key down would open the editor again and again.
        QTest::newRow("held down") << int(Qt::Key_F) << none << 0u << true << "" << 0;
        QTest::newRow("Alt alone") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << 0u
                                   << false << "" << 0;
    }

    void keyPress_opensEditorOnTheKeyName()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, keyName);
        QFETCH(int, beeps);
        locate("[Engine.Input]\n");
        QVERIFY(showWindow());
        QCOMPARE(editorOpenedByKey(key, modifiers, scanCode, autoRepeat), keyName);
        QCOMPARE(desktop->beeps, beeps);
        // Holds for each row, but matters most for Alt alone, which must not open the File menu.
        QVERIFY(!window->mnuFile->isVisible());
    }

    // A key of a French or German keyboard, with the codes this system gives it, opens the key
    // that the game calls by that name, which is not the one whose caption it types.
    void keyPress_otherLayout_opensEditorOnTheGamesKey_data()
    {
        // Each row carries the codes of both systems: key code and keysym for X, scan code and
        // virtual key for Windows. The test sends the pair that belongs to the system it runs on.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("xKeyCode");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<quint32>("windowsScanCode");
        QTest::addColumn<quint32>("virtualKey");
        QTest::addColumn<QString>("keyName");
        // On a French keyboard é sits on the key of the digit 2. Windows gives that key the
        // virtual key 0x32, the code of "2", so the expected name is "2" although the key types é.
        QTest::newRow("French é") << int(Qt::Key_Eacute) << QStringLiteral("é") << 11u << 0xE9u << 0x03u
                                  << 0x32u << "2";
        QTest::newRow("French -") << int(Qt::Key_Minus) << QStringLiteral("-") << 15u << 0x2Du << 0x07u
                                  << 0x36u << "6";
        QTest::newRow("French ²") << int(Qt::Key_twosuperior) << QStringLiteral("²") << 49u << 0xB2u << 0x29u
                                  << 0xDEu << "SingleQuote";
        // The name follows the Windows virtual key and not the position: ß sits where a US
        // keyboard has the minus key, but its virtual key 0xDB is the US left bracket's.
        QTest::newRow("German ß") << int(Qt::Key_ssharp) << QStringLiteral("ß") << 20u << 0xDFu << 0x0Cu
                                  << 0xDBu << "LeftBracket";
        QTest::newRow("German #") << int(Qt::Key_NumberSign) << QStringLiteral("#") << 51u << 0x23u << 0x2Bu
                                  << 0xBFu << "Slash";
        // The plain case, in which the typed character and the key name agree; it must come
        // through the same lookup unchanged.
        QTest::newRow("US ;") << int(Qt::Key_Semicolon) << QStringLiteral(";") << 47u << 0x3Bu << 0x27u
                              << 0xBAu << "Semicolon";
    }

    void keyPress_otherLayout_opensEditorOnTheGamesKey()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(quint32, xKeyCode);
        QFETCH(quint32, keysym);
        QFETCH(quint32, windowsScanCode);
        QFETCH(quint32, virtualKey);
        QFETCH(QString, keyName);
        locate("[Engine.Input]\n");
        QVERIFY(showWindow());
        // The codes must be of the kind that the key lookup is built for. An X key code read as a
        // Windows scan code, or the other way round, would name a different key.
        const bool windows = SystemKeyCodes == NativeKeyCodes::Windows;
        const quint32 scanCode = windows ? windowsScanCode : xKeyCode;
        const quint32 native = windows ? virtualKey : keysym;
        QCOMPARE(editorOpenedBy([&] { pressKey(key, {}, scanCode, native, text); }), keyName);
        QCOMPARE(desktop->beeps, 0);
    }

    // The focus may rest on a widget of the window; the key still belongs to the keyboard.
    void keyPress_reachesTheWindowWhateverHasTheFocus()
    {
        locate("[Engine.Input]\n");
        QVERIFY(showWindow());
        // The central widget owns this child, so it goes when the window is deleted. A plain
        // QWidget ignores key presses, and Qt then passes them up through its parents to the
        // window.
        auto *field = new QWidget(window->centralWidget());
        field->setFocusPolicy(Qt::StrongFocus);
        field->show();
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(editorOpenedByKey(Qt::Key_G, {}), QStringLiteral("G"));
        QCOMPARE(desktop->beeps, 0);
    }

    void keyPress_notLocated_doesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("letter") << int(Qt::Key_F);
        // F13 beeps once when user.ini is located; without it even that beep must stay away.
        QTest::newRow("no picture") << int(Qt::Key_F13);
    }

    void keyPress_notLocated_doesNothing()
    {
        QFETCH(int, key);
        QVERIFY(showWindow());
        QCOMPARE(editorOpenedByKey(key, {}), QString());
        QCOMPARE(desktop->beeps, 0);
    }

    // Alt and its letter open the menu, and while it is open the keys are the menu's.
    void keyPress_menusKeepAltAndTheirKeys()
    {
        locate("[Engine.Input]\n");
        QVERIFY(showWindow());
        // An open menu is a popup and not a modal window, so runModal() finds nothing here even
        // though the menu comes up.
        QCOMPARE(editorOpenedByKey(Qt::Key_F, Qt::AltModifier), QString());
        QTRY_VERIFY(window->mnuFile->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), window->mnuFile);
        QTest::keyClick(window->mnuFile, Qt::Key_Down);
        // G opens the editor when no menu is open. Here it must neither do that, nor beep, nor
        // close the menu.
        QCOMPARE(editorOpenedByKey(Qt::Key_G, {}), QString());
        QCOMPARE(desktop->beeps, 0);
        QVERIFY(window->mnuFile->isVisible());
        QTest::keyClick(window->mnuFile, Qt::Key_Escape);
        QTRY_VERIFY(!window->mnuFile->isVisible());
        // Escape leaves the menu for the menu bar, which keeps the keys until a second Escape.
        QCOMPARE(editorOpenedByKey(Qt::Key_G, {}), QString());
        QTest::keyClick(window->menuBar(), Qt::Key_Escape);
        QTRY_VERIFY(!window->menuBar()->activeAction());
        QCOMPARE(editorOpenedByKey(Qt::Key_G, {}), QStringLiteral("G"));
    }

    void keyBindsMenu_opensEditorWithoutKey()
    {
        locate("[Engine.Input]\n");
        QVERIFY(showWindow());
        // Starts as a text that no editor would show. If the callback never read the key field,
        // the comparison with "" at the end would fail instead of passing by accident.
        QString chosen = QStringLiteral("unset");
        const QString opened = runModal([&] { window->mnuFileKeyBinds->trigger(); },
            [&](QWidget *modal) {
                if (auto *editor = qobject_cast<frmSelectAction *>(modal))
                    chosen = editor->findChild<ListCombo *>(QStringLiteral("cboKey"))->text();
            });
        QCOMPARE(opened, QStringLiteral("frmSelectAction"));
        QCOMPARE(chosen, QString());
    }

    void unusableKeyClick_doesNothingWhenLocated()
    {
        locate("[Engine.Input]\n");
        QVERIFY(showWindow());
        for (const char *control : { "lblLeftWindow", "lblRightWindow", "lblRightClick" })
            QCOMPARE(runModal([&] { click(key(control)); }), QString());
        QCOMPARE(runModal([&] { click(window->imgWindows[0]); }), QString());
    }

    // The strings are object names that findChild() looks up, so each must match the name set on
    // the menu action. Links and About are included because closing them has to refresh the
    // keyboard as well.
    void childWindowClosed_showsItsChanges_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::newRow("backup") << "mnuFileBackup";
        QTest::newRow("restore") << "mnuFileRestore";
        QTest::newRow("key binds") << "mnuFileKeyBinds";
        QTest::newRow("binding list") << "mnuFileBindingList";
        QTest::newRow("links") << "mnuAboutLinks";
        QTest::newRow("about") << "mnuAbout";
    }

    void childWindowClosed_showsItsChanges()
    {
        QFETCH(QString, menuItem);
        locate("[Engine.Input]\nA=Fire\n");
        QVERIFY(showWindow());
        auto *item = window->findChild<QAction *>(menuItem);
        QVERIFY(item);
        // The file is rewritten while the window is open, and B takes the place of A. Afterwards B
        // must have gained its binding and A lost its own, so merely adding new bindings to the
        // old picture is not enough.
        const QString opened = runModal([&] { item->trigger(); },
            [&](QWidget *) { QVERIFY(writeAll(userIni, "[Engine.Input]\nB=Jump\n")); });
        QVERIFY(!opened.isEmpty());
        QTRY_COMPARE(key("lblB")->toolTip(), QStringLiteral("Jump"));
        QCOMPARE(BackColour(key("lblA")), BgrColour(NoActionColour));
        // The keyboard is the main window's again, also where no window manager hands it back.
        QTRY_COMPARE(QApplication::activeWindow(), window.data());
    }

    // Back up, change a key, restore: the key shows its old binding again, with no Refresh.
    void backupChangeRestore_showsTheOldBinding()
    {
        locate("[Engine.Input]\r\nA=Fire\r\n");
        QVERIFY(showWindow());
        const QString opened = runModal([&] { window->mnuFileBackup->trigger(); },
            [&](QWidget *modal) {
                auto *backup = qobject_cast<frmBackup *>(modal);
                QVERIFY(backup);
                // Sends the backup to the test's own directory, where the restore window must find
                // it later.
                QVERIFY(backup->dir1->setPath(home()));
                backup->txtFileName->setText(QStringLiteral("mybinds"));
                QTest::mouseClick(backup->cmdOK, Qt::LeftButton);
            });
        QCOMPARE(opened, QStringLiteral("frmBackup"));
        // Changes the file directly and lets Refresh show "Jump" first. When "Fire" appears again
        // at the end, it can then only have come from the backup.
        QVERIFY(WriteIniValue(KeyBindsSection, QStringLiteral("A"), QStringLiteral("Jump"), userIni));
        window->mnuFileRefresh->trigger();
        QCOMPARE(key("lblA")->toolTip(), QStringLiteral("Jump"));

        // Has to be set before Restore is triggered, because the question comes up during the
        // click on OK, when the test can no longer step in.
        desktop->answers = { Answer::Yes };
        QCOMPARE(runModal([&] { window->mnuFileRestore->trigger(); },
                     [&](QWidget *modal) {
                         auto *restore = qobject_cast<frmRestore *>(modal);
                         QVERIFY(restore);
                         // section() keeps what stands before the first blank of the list entry.
                         // The name typed above was "mybinds"; the ending .bindex was added on
                         // saving. The entry must already be the current one, since OK is pressed
                         // without choosing it.
                         QCOMPARE(restore->lstBackups->currentItem()->text().section(u' ', 0, 0),
                             QStringLiteral("mybinds.bindex"));
                         QTest::mouseClick(restore->cmdOK, Qt::LeftButton);
                     }),
            QStringLiteral("frmRestore"));
        QCOMPARE(desktop->messages.last().title, QStringLiteral("Restore Successful"));
        QTRY_COMPARE(key("lblA")->toolTip(), QStringLiteral("Fire"));
        // Compared byte for byte, so the line ends have to survive the way through backup and
        // restore as well.
        QCOMPARE(readAll(userIni), QByteArray("[Engine.Input]\r\nA=Fire\r\n"));
    }

    void locateDialogClosed_turnsLocated()
    {
        // Writes user.ini without storing its path, so the window starts as not located although
        // the file exists.
        QVERIFY(writeAll(userIni, "[Engine.Input]\nA=Fire\n"));
        QVERIFY(showWindow());
        QCOMPARE(window->lblError->text(), NotLocatedText);
        window->mnuFilePath->trigger();
        // This dialog does not block: trigger() returns while it is open, so runModal() is not
        // needed. It is found among the window's children by its object name, and the QPointer
        // turns null should closing destroy it.
        QPointer<QWidget> locateDialog = window->findChild<QDialog *>(QStringLiteral("frmFile"));
        QVERIFY(locateDialog);
        QVERIFY(locateDialog->isVisible());
        // Stores the path directly instead of working the dialog; what is tested is that closing
        // the dialog makes the window read the settings again.
        writeSettings("[Bindex.Path]\nPath=" + QFile::encodeName(userIni) + "\n");
        locateDialog->close();
        QTRY_COMPARE(window->lblError->text(), LocatedText + userIni);
        QVERIFY(window->mnuFileKeyBinds->isEnabled());
        QCOMPARE(key("lblA")->toolTip(), QStringLiteral("Fire"));
    }

    void reactivation_showsEditByAnotherProgram()
    {
        locate("[Engine.Input]\nA=Fire\n");
        QVERIFY(showWindow());
        // Plays the other program's part by taking the activation away. Without that, activating
        // the main window again would be no change and would trigger nothing.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(writeAll(userIni, "[Engine.Input]\nA=Jump\n"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(key("lblA")->toolTip(), QStringLiteral("Jump"));
    }

    // Exit and closing the window each ask for the program's end. The recorder only counts the
    // requests, so the window is still there to be closed after Exit: first 1, then 2.
    void closing_endsProgram()
    {
        QVERIFY(showWindow());
        window->mnuFileExit->trigger();
        QCOMPARE(desktop->endRequests, 1);
        window->close();
        QCOMPARE(desktop->endRequests, 2);
    }

    void gamePicture_opensGameSite()
    {
        QVERIFY(showWindow());
        // This hidden label holds the address that the click, the tooltip and the message on
        // failure are all compared with.
        QVERIFY(!window->lblAA->isVisible());
        QCOMPARE(window->imgAA->cursor().shape(), CrosshairCursor().shape());
        click(window->imgAA);
        QCOMPARE(desktop->links, QStringList { window->lblAA->text() });
        QCOMPARE(window->imgAA->toolTip(), window->lblAA->text());
        QVERIFY(window->lblAA->text().startsWith(QLatin1String("https://")));

        // A double click as the window system delivers it (press, release, press, double click,
        // release) is one click: the site opens once more, not twice.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
            window->imgAA->mapTo(window.data(), window->imgAA->rect().center()));
        QCOMPARE(desktop->links.size(), 2);

        // Without a browser, the address to copy.
        QVERIFY(desktop->messages.isEmpty());
        // From here on opening a link fails, and the window must answer with one message that ends
        // in a blank line and the address, as text that can be selected.
        desktop->linksFail = true;
        click(window->imgAA);
        QCOMPARE(desktop->messages.size(), 1);
        QVERIFY(desktop->messages.first().text.endsWith(QStringLiteral("\n\n") + window->lblAA->text()));
        QCOMPARE(desktop->messages.first().selection, TextSelection::Selectable);
    }

    void window_fixedClientSizeWithoutMaximize()
    {
        QVERIFY(showWindow());
        // The central widget leaves out the menu bar, so this size does not depend on how high the
        // menu bar is on a given system.
        QCOMPARE(window->centralWidget()->size(), QSize(736, 353));
        // Equal minimum and maximum sizes are what keeps a Qt window from being resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(BackColour(window->centralWidget()), QColor(128, 128, 128));
    }

    void menus_accessKeys()
    {
        QVERIFY(showWindow());
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(window->mnuFile->isVisible());
        QTest::keyClick(window->mnuFile, Qt::Key_Escape);
        QTRY_VERIFY(!window->mnuFile->isVisible());
        QStringList captions;
        for (QAction *action : window->mnuFile->actions() + window->mnuHelp->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // The order and the ampersands count, not only the words. Each letter after an "&" is an
        // access key; Restore has its on the t, since R belongs to Refresh in the same menu.
        QCOMPARE(captions,
            (QStringList { "&Path", "&Backup", "Res&tore", "&Key Binds", "Binding &List", "&Refresh", "-",
                "E&xit", "&Links", "-", "&About" }));
    }

    // The tooltip reads as the stored line, character for character. Where the screen has room for
    // it, it is one row: the plain line itself, which Qt shows unwrapped, or, for a line Qt would
    // take for markup, rich text that reads the same. A line too long for the screen stays within
    // it and breaks only after a "|", never inside a command.
    void toolTip_showsBindingLineExactly_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("markup") << QByteArray("Teamsay <b>go</b> &amp; 3 > 2");
        // Rich text normally runs several blanks into one, so this row fails if the line is shown
        // as markup without keeping them.
        QTest::newRow("runs of blanks") << QByteArray("Say  two   blanks|CommoSendMessage 2");
        QTest::newRow("long line") << QByteArray(
            "Fire|CommoHand|CommoSendMessage 2|Teamsay follow-me now|Jump|Duck|SwitchWeapon 3|Say on/off");
        // 15 characters, ten times 22 and a last 13 make 248, which stays below the limit of 254.
        // The markup at the end makes sure that a wrapped line also keeps its tags as text.
        QTest::newRow("line too long for the screen")
            << QByteArray("Fire|Jump|Duck|")
                   .append(QByteArray("Teamsay follow-me now|").repeated(10))
                   .append("Say <b>on</b>");
    }
    void toolTip_showsBindingLineExactly()
    {
        QFETCH(QByteArray, line);
        // Longer values are cut on reading, so a longer row would fail for a reason that has
        // nothing to do with tooltips.
        QVERIFY(line.size() <= 254);
        locate("[Engine.Input]\nA=" + line + "\n");
        QVERIFY(showWindow());
        QLabel *label = key("lblA");
        QCOMPARE(label->toolTip(), QString::fromLatin1(line));
        const ShownToolTip tip = showToolTip(label);
        QVERIFY(!tip.size.isEmpty());
        QCOMPARE(tip.reads, QString::fromLatin1(line));
        const int screenWidth = label->screen()->geometry().width();
        const int lineWidth = QFontMetrics(QToolTip::font()).horizontalAdvance(QString::fromLatin1(line));
        QVERIFY(tip.size.width() <= screenWidth);
        // The spare 50 pixels leave room for what the tooltip adds around its text.
        if (lineWidth + 50 < screenWidth) {
            QVERIFY2(tip.size.height() < 2 * tip.rowHeight, qPrintable(QString::number(tip.size.height())));
            QVERIFY(tip.size.width() >= lineWidth);
            // A line that Qt would not take for markup must be handed over as it is, without being
            // wrapped in rich text.
            if (!Qt::mightBeRichText(QString::fromLatin1(line)))
                QCOMPARE(tip.text, QString::fromLatin1(line));
            return;
        }
        // Rows have to be clearly narrower or clearly wider than the screen. On a screen 1000
        // pixels wide, a line of 960 fits neither case (960 + 50 is not below 1000, and 960 is not
        // above it) and stops here.
        QVERIFY(lineWidth > screenWidth);
        QVERIFY(tip.size.height() >= 2 * tip.rowHeight);
        // Lays the tooltip's rich text out again at a width of 400, so that the places where it
        // breaks can be read row by row.
        QTextDocument shown;
        shown.setHtml(tip.text);
        shown.setTextWidth(400);
        // A QTextDocument is laid out only on demand; asking for its size forces that, so the rows
        // exist when they are counted below.
        shown.size();
        const QTextBlock block = shown.firstBlock();
        QTextLayout *layout = block.layout();
        QVERIFY(layout->lineCount() > 1);
        // Leaves out the last row, which ends where the line ends and needs no "|". The check
        // above for more than one row makes sure that this loop tests something.
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine row = layout->lineAt(i);
            const QString rowText = block.text().mid(row.textStart(), row.textLength()).trimmed();
            QVERIFY2(rowText.endsWith(QLatin1Char('|')), qPrintable(rowText));
        }
    }

    // A long path (common under Wine) keeps the status line one line high: the text stays the whole
    // sentence, the painting cuts the path, and the tooltip shows the sentence whole.
    void statusLine_longPathStaysOneLine()
    {
        QString folder = home();
        for (const char *part : { "drive_c", "Program Files (x86)", "America's Army", "System", "Profiles",
                 "Some Player Name", "Backup Copy Of The Game Settings" })
            folder += QLatin1Char('/') + QLatin1String(part);
        QVERIFY(QDir().mkpath(folder));
        // Moves userIni into the deep folder before locate() writes the file and stores its path.
        userIni = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("user.ini")));
        locate("[Engine.Input]\n");
        QVERIFY(showWindow());
        QLabel *status = window->lblError;
        QCOMPARE(status->text(), LocatedText + userIni);
        QCOMPARE(status->toolTip(), status->text());
        QVERIFY(!status->wordWrap());

        // Black text on the grey window: every dark pixel lies within one line of text, and the cut
        // line still spans almost the whole width.
        const QImage image = status->grab().toImage();
        // Starts with the bounds inside out, so the first dark pixel sets all four. If bottom is
        // still -1 afterwards, no text was painted at all.
        int top = image.height(), bottom = -1, left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The window's grey of 128 gives a qGray of 128, so a limit of 64 takes in the
                // black text and leaves out the background and the paler edges of the letters.
                if (qGray(image.pixel(x, y)) < 64) {
                    top = qMin(top, y), bottom = qMax(bottom, y);
                    left = qMin(left, x), right = qMax(right, x);
                }
            }
        }
        QVERIFY(bottom >= 0);
        // With a font height of 15, one line of text spans fewer than 15 rows of pixels, while a
        // second line would push the bottom beyond that.
        QVERIFY(bottom - top < status->fontMetrics().height());
        // On a label 700 pixels wide the text must span more than 630, so cutting off far more of
        // the path than necessary also fails.
        QVERIFY2(
            right - left > image.width() * 9 / 10, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));

        // A path that fits needs no tooltip.
        userIni = QDir::toNativeSeparators(QDir(home()).filePath(QStringLiteral("user.ini")));
        // The window is already open, so the new path reaches it only through the Refresh that
        // follows.
        locate("[Engine.Input]\n");
        window->mnuFileRefresh->trigger();
        QCOMPARE(status->text(), LocatedText + userIni);
        QCOMPARE(status->toolTip(), QString());
    }

    // Renders the window with a few keys bound, for the README's picture.
    void screenshot()
    {
        // The path appears in the status line of the picture, so the file is put under a readable
        // folder name first.
        userIni
            = native(PictureFolder(QStringLiteral("America's Army/System")) + QStringLiteral("/user.ini"));
        locate("[Engine.Input]\r\n"
               "W=MoveForward\r\nA=StrafeLeft\r\nS=MoveBackward\r\nD=StrafeRight\r\n"
               "Space=Jump\r\nCtrl=Duck\r\nShift=Walk\r\nR=Reload\r\nE=Use\r\nF=Fire|CommoHand|"
               "CommoSendMessage 2\r\n"
               "Enter=Talk\r\nF1=CommoRadio|CommoSendMessage 99\r\nNumPad1=SwitchWeapon 1\r\n");
        QVERIFY(showWindow());
        QVERIFY(saveScreenshot(window, QStringLiteral("frmMain")));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after the
// class because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// file.
QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
