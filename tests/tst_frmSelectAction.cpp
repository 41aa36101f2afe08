/*
 * Drives the key-binding editor through its own controls and compares what it shows, asks and
 * writes. A typical test puts a profile on disk, opens the editor modally, changes fields and
 * clicks a button inside a callback, then compares the recorded messages and the profile's bytes
 * once the modal loop has ended. Field values travel as a list of ten strings in a fixed order, so
 * a whole window can be set, read back or compared in one step. Whatever replaces the desktop, the
 * running game or another program's save has to be in place before the click that would meet it.
 */
#include "platform/ListCombo.h"
#include "ui/frmSelectAction.h"

#include "ChildProcess.h"
#include "LocatedProfile.h"
#include "ModalDialog.h"
#include "Screenshot.h"
#include "TestFiles.h"

#include "core/UserIni.h"
#include "core/files/FileLimits.h"
#include "core/files/mINIFile.h"
#include "platform/AppDirectory.h"
#include "platform/Desktop.h"
#include "platform/GameProcess.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace bindex;

namespace {

// Decides how a file can be made unwritable: permission bits do not stop the superuser on Unix, so
// a test relying on them would see its save succeed. Systems without an effective user id answer
// false, and the mode alone is used there.
bool RunsAsRoot()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// Write-protects `file`: by its mode (its read-only attribute on Windows), or, given `medium` (a
// file system of the test's own that holds it), by making the whole medium read-only.
bool MakeReadOnly(const QString &file, const QString &medium)
{
#ifdef Q_OS_LINUX
    // A remount changes the flags of a file system already mounted at that path, so source and
    // type stay null. It fails while a file there is open for writing, and the result then tells
    // the caller that nothing was protected.
    if (!medium.isEmpty())
        return mount(nullptr, QFile::encodeName(medium).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
            == 0;
#else
    // Outside Linux the medium has no effect and the call falls through to the file's own
    // permissions.
    Q_UNUSED(medium);
#endif
    // The list replaces the whole set of permissions rather than adding to it, so leaving out the
    // write flags is what takes writing away.
    return QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

// A profile as the game leaves it: other sections, an alias whose value holds "|", CRLF lines,
// and a same-named entry in a later section that must never be touched.
QByteArray UserIni(const QByteArray &fLine = "F=")
{
    // The profile is built around one variable line, so a test can state its expected file as
    // UserIni(newLine) and compare every byte: an altered neighbour, line ending or later section
    // then fails the test just as a wrong binding does.
    QByteArray bytes = "; America's Army user profile\r\n"
                       "[Engine.Engine]\r\n"
                       "RenderDevice=D3DDrv.D3DRenderDevice\r\n"
                       "\r\n"
                       "[Engine.Input]\r\n"
                       "Aliases[0]=(Command=\"Button bFire | Fire\",Alias=Fire)\r\n";
    // Null and empty differ here. A null array leaves the F entry out altogether, which is how the
    // "no entry" row is made, while the default "F=" gives an entry that exists but binds nothing.
    if (!fLine.isNull())
        bytes += fLine + "\r\n";
    bytes += "R=Reload\r\n"
             "G=Jump\r\n"
             "\r\n"
             "[Engine.Player]\r\n"
             "F=not this one\r\n";
    return bytes;
}

// Finds a list by its object name among the editor's descendants. A wrong name gives null, which
// the callers use without a check, so a control renamed in the editor has to be renamed here as
// well.
ListCombo *Combo(QWidget *editor, const char *name)
{
    return editor->findChild<ListCombo *>(QLatin1String(name));
}

QPlainTextEdit *Text(QWidget *editor)
{
    return editor->findChild<QPlainTextEdit *>(QStringLiteral("txtText"));
}

QCheckBox *Radio(QWidget *editor)
{
    return editor->findChild<QCheckBox *>(QStringLiteral("chkRadio"));
}

QPushButton *Button(QWidget *editor, const char *name)
{
    return editor->findChild<QPushButton *>(QLatin1String(name));
}

// The ten fields in the window's order, chkRadio as "0" or "1".
QStringList Fields(QWidget *editor)
{
    // The positions are a contract with SetFields(), NoFields() and the indexes used in the tests:
    // 0 key, 1 and 2 actions, 3 hand, 4 squad, 5 voice channel, 6 voice command, 7 radio return, 8
    // text channel, 9 custom text.
    QStringList fields;
    for (const char *name :
        { "cboKey", "cboActions", "cboActions2", "cboHand", "cboSquad", "cboVoice", "cboVoice2" })
        fields << Combo(editor, name)->text();
    fields << (Radio(editor)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    fields << Combo(editor, "cboText")->text() << Text(editor)->toPlainText();
    return fields;
}

// Sets the fields as a user would choose them; the same layout as Fields().
void SetFields(QWidget *editor, const QStringList &fields)
{
    // The key comes first for a reason: choosing another key loads that key's binding and would
    // discard fields set before it. Expects all ten entries to be present.
    const char *names[]
        = { "cboKey", "cboActions", "cboActions2", "cboHand", "cboSquad", "cboVoice", "cboVoice2" };
    // A list that already shows the wanted text is left alone, so a preset key is not chosen a
    // second time. A text the list refuses fails the test, but the check returns only from this
    // helper and the caller runs on.
    for (int i = 0; i < 7; ++i) {
        if (Combo(editor, names[i])->text() != fields[i])
            QVERIFY2(Combo(editor, names[i])->setText(fields[i]), qPrintable(fields[i]));
    }
    Radio(editor)->setChecked(fields[7] == QLatin1String("1"));
    QVERIFY(Combo(editor, "cboText")->setText(fields[8]));
    Text(editor)->setPlainText(fields[9]);
}

// Ten entries with just the key and the radio flag filled in, the usual starting point for an
// expected or wanted state. NoFields("F", true) is F, six empty strings, "1" and two more empty
// strings.
QStringList NoFields(const QString &key = QString(), bool radio = false)
{
    return { key, QString(), QString(), QString(), QString(), QString(), QString(),
        radio ? QStringLiteral("1") : QStringLiteral("0"), QString(), QString() };
}

// Opens the editor the way the main window does (on the key, then the modal show) and runs `body`
// inside its modal loop once it is active; an `editor` made by the test is shown as it is. The editor is
// closed afterwards if `body` left it open, so a failing check cannot leave the test waiting.
void RunEditor(LocatedUserIni &located, const QString &presetKey,
    const std::function<void(frmSelectAction *)> &body, frmSelectAction *editor = nullptr)
{
    // With an `editor` given, `presetKey` is not looked at. Otherwise a null key picks the
    // constructor without a preset, which is how a test opens the window with no key chosen. The
    // editor is made on the heap because it goes away by itself after closing, which several tests
    // wait for.
    if (!editor)
        editor = presetKey.isNull() ? new frmSelectAction(located)
                                    : new frmSelectAction(located, presetKey, nullptr);
    // The body starts only once the editor has been activated, because activation is when it reads
    // the current profile. Steps run earlier would see, or have overwritten, the state left by the
    // constructor.
    runModalDialog(editor, editor, "the editor is not the modal window", body, StepsStart::Activated);
}

// One stored value that fills every field. In the window it reads as Fire, Reload, hand signal 2
// "Stop", squad command 13 "Hit the dirt!", shout 3 "Cover Me", the return to radio (message 99)
// and the team text "cover me". Composing those fields has to give the same string, so loading and
// saving share it.
constexpr char EveryKindOfCommand[]
    = "Fire|Reload|CommoHand|CommoSendMessage 2|CommoSquad|CommoSendMessage 13|CommoShout|"
      "CommoSendMessage 3|CommoRadio|CommoSendMessage 99|Teamsay cover me";

} // namespace

// Holds no members, so each test builds its own profile and editor and can run alone or in any
// order. Many callbacks only collect values that are compared after RunEditor(): a failing
// QCOMPARE inside a lambda returns from the lambda alone, and the code after the modal loop would
// still run.
class tst_frmSelectAction : public QObject
{
    Q_OBJECT

private slots:
    void layout_placesEveryControl_data()
    {
        // Places are given in twips and converted by the same helpers that give the expected
        // window size. Combo boxes and the text field carry an empty caption, which is not
        // compared for them.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");

        // Left, top, width and height, not two corners. The right edges line up at 4335: 1080 +
        // 3255 for a full-width list, 3600 + 735 for the radio box, 3480 + 855 for Cancel.
        auto row = [](const char *name, const char *caption, int left, int top, int width, int height) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << TwipsRect(left, top, width, height);
        };
        row("cboKey", "", 1080, 120, 3255, 315);
        row("cboActions", "", 1080, 600, 3255, 315);
        row("cboActions2", "", 1080, 960, 3255, 315);
        row("cboHand", "", 1080, 1320, 3255, 315);
        row("cboSquad", "", 1080, 1680, 3255, 315);
        // This list is narrower because the radio box shares its row: it ends at 1080 + 2415 =
        // 3495, and the box starts at 3600.
        row("cboVoice", "", 1080, 2040, 2415, 315);
        row("chkRadio", "Radio", 3600, 2040, 735, 255);
        row("cboVoice2", "", 1080, 2400, 3255, 315);
        row("cboText", "", 1080, 2760, 3255, 315);
        row("txtText", "", 1080, 3120, 3255, 645);
        row("cmdOK", "&OK", 1560, 3960, 855, 375);
        row("cmdClear", "C&lear", 2520, 3960, 855, 375);
        row("cmdCancel", "&Cancel", 3480, 3960, 855, 375);
        // Labels have a left edge and a top only. The default QSize is invalid, which makes the
        // rectangle empty and tells the test to compare the position and leave the size to the
        // label. The index is part of the object name and does not follow the order from top to
        // bottom.
        for (const auto &[index, caption, top] :
            { std::tuple { 6, "Key:", 120 }, { 0, "Action #1:", 600 }, { 1, "Action #2:", 960 },
                { 2, "Hand:", 1320 }, { 5, "Squad:", 1680 }, { 4, "Voice:", 2040 }, { 3, "Text:", 2760 } }) {
            const QString name = QStringLiteral("lblAction_%1").arg(index);
            QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(caption)
                                            << QRect(TwipsRect(120, top, 0, 0).topLeft(), QSize());
        }
    }

    void layout_placesEveryControl()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);

        // The window is built but not shown; geometry, flags and captions are already settled by
        // the constructor.
        LocatedProfile profile;
        frmSelectAction editor(profile.located);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Key Binds"));
        QCOMPARE(editor.size(), TwipsSize(4455, 4425));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(editor.minimumSize(), editor.maximumSize());
        QVERIFY(!(editor.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));

        auto *control = editor.findChild<QWidget *>(name);
        QVERIFY(control);
        // True for the label rows, whose rectangle has no size; the other rows must match in
        // position and size.
        if (place.isEmpty())
            QCOMPARE(control->pos(), place.topLeft());
        else
            QCOMPARE(control->geometry(), place);
        // A check box counts as a button here, so chkRadio has its caption compared through the
        // second branch. Controls that are neither label nor button pass without a caption check.
        if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), caption);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(button->text(), caption);
    }

    void freshWindow_listsTabOrderAndFocus()
    {
        LocatedProfile profile(UserIni());
        RunEditor(profile.located, QString(), [](frmSelectAction *editor) {
            // The counts include the empty first entry that stands for "nothing chosen": a voice
            // list of 4 is that entry and three channels, with Whisper at index 3.
            const QList<std::pair<const char *, int>> lists
                = { { "cboKey", 147 }, { "cboActions", 85 }, { "cboActions2", 85 }, { "cboHand", 9 },
                      { "cboSquad", 19 }, { "cboVoice", 4 }, { "cboVoice2", 31 }, { "cboText", 4 } };
            for (const auto &[name, count] : lists) {
                ListCombo *box = Combo(editor, name);
                QCOMPARE(box->count(), count);
                QCOMPARE(box->itemText(0), QString());
                QVERIFY(!box->isEditable());
            }
            QCOMPARE(Combo(editor, "cboVoice")->itemText(3), QStringLiteral("Whisper"));
            QCOMPARE(Combo(editor, "cboText")->itemText(1), QStringLiteral("Teamsay"));
            QCOMPARE(Fields(editor), NoFields());
            QCOMPARE(Radio(editor)->toolTip(), QStringLiteral("Check this box to return to Radio"));
            QCOMPARE(Text(editor)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

            // The Tab walk below starts from whatever has the focus, so its first step is right
            // only if the window opened on the key list.
            QCOMPARE(QApplication::focusWidget(), Combo(editor, "cboKey"));
            // Thirteen steps make the full circle back to cboKey. The radio box comes after Cancel
            // although it stands beside the voice list, so the Tab order differs from the layout.
            const QStringList order = { QStringLiteral("cboActions"), QStringLiteral("cboActions2"),
                QStringLiteral("cboHand"), QStringLiteral("cboSquad"), QStringLiteral("cboVoice"),
                QStringLiteral("cboVoice2"), QStringLiteral("cboText"), QStringLiteral("txtText"),
                QStringLiteral("cmdOK"), QStringLiteral("cmdClear"), QStringLiteral("cmdCancel"),
                QStringLiteral("chkRadio"), QStringLiteral("cboKey") };
            for (const QString &next : order) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget()->objectName(), next);
            }
        });
    }

    void loading_setsFieldsFromStoredLine_data()
    {
        // An empty `preset` string is null and opens the editor without a key; a null `fLine`
        // removes F's entry from the profile.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QByteArray>("fLine");
        QTest::addColumn<QStringList>("fields");

        const QString f = QStringLiteral("F");
        // Each pair of a channel command and a numbered message lands in one or two lists; the
        // last pair, with message 99, sets the radio box instead of the voice lists.
        QTest::newRow("every kind of command")
            << f << QByteArray("F=") + EveryKindOfCommand
            << QStringList { f, QStringLiteral("Fire"), QStringLiteral("Reload"), QStringLiteral("Stop"),
                   QStringLiteral("Hit the dirt!"), QStringLiteral("Shout"), QStringLiteral("Cover Me"),
                   QStringLiteral("1"), QStringLiteral("Teamsay"), QStringLiteral("cover me") };
        QTest::newRow("empty entry") << f << QByteArray("F=") << NoFields(f);
        QTest::newRow("no entry") << f << QByteArray() << NoFields(f);
        // F has a binding in the file, but with no key chosen nothing of it may show.
        QTest::newRow("no key chosen") << QString() << QByteArray("F=Fire") << NoFields();
        // Key and command names match whatever their case, blanks around "=" and "|" are ignored,
        // and the fields show the lists' own spelling: "f" appears as "F" and "fire" as "Fire".
        // Hand signal 3 is "Get Down".
        QTest::newRow("key named in other case")
            << QStringLiteral("f") << QByteArray("f = fire | CommoHand|CommoSendMessage 3")
            << QStringList { f, QStringLiteral("Fire"), {}, QStringLiteral("Get Down"), {}, {}, {},
                   QStringLiteral("0"), {}, {} };
    }

    void loading_setsFieldsFromStoredLine()
    {
        QFETCH(QString, preset);
        QFETCH(QByteArray, fLine);
        QFETCH(QStringList, fields);

        LocatedProfile profile(UserIni(fLine));
        // Has to exist before the editor opens, so that a message shown while loading is recorded
        // and does not wait for a user.
        DesktopRecorder desktop;
        QStringList shown;
        RunEditor(profile.located, preset, [&](frmSelectAction *editor) { shown = Fields(editor); });
        QCOMPARE(shown, fields);
        QCOMPARE(desktop.messages, QList<ShownMessage>());
        // Opening and closing the editor must leave the file alone, odd spelling included.
        QCOMPARE(profile.bytes(), UserIni(fLine));
    }

    void keyChange_discardsEditsAndKeepsRadio()
    {
        // The leading "|" leaves action #1 empty. The first CommoRadio pair is the voice command
        // Radio with message 8, "Roger"; the second, with message 99, is the return to radio and
        // ticks the box. Both start alike, so only the message number tells them apart.
        LocatedProfile profile(UserIni("F=|CommoRadio|CommoSendMessage 8|CommoRadio|CommoSendMessage 99"));
        QStringList first, second;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            first = Fields(editor);
            // Three edits that are still unsaved when the key changes. If one survived the load,
            // F's values would be shown, and could be saved, under G.
            Combo(editor, "cboActions")->setText(QStringLiteral("Fire"));
            Combo(editor, "cboText")->setText(QStringLiteral("Say"));
            Text(editor)->setPlainText(QStringLiteral("unsaved"));
            // The user's choice of another key, from the keyboard.
            Combo(editor, "cboKey")->setFocus();
            // Down moves the list one entry on, from F to G, whose stored binding in the test
            // profile is Jump.
            QTest::keyClick(Combo(editor, "cboKey"), Qt::Key_Down);
            second = Fields(editor);
        });
        QCOMPARE(first,
            (QStringList { QStringLiteral("F"), {}, {}, {}, {}, QStringLiteral("Radio"),
                QStringLiteral("Roger"), QStringLiteral("1"), {}, {} }));
        // Everything comes from G's line except the radio flag: that line holds no return to
        // radio, and the box still stays ticked from F.
        QStringList expected = NoFields(QStringLiteral("G"), true);
        expected[1] = QStringLiteral("Jump");
        QCOMPARE(second, expected);
    }

    void preset_loadsTwiceAndEndsAsStored()
    {
        LocatedProfile profile(UserIni("F=Fire"));
        // The main window last read another path; the editor's activation reads the current one.
        QTemporaryDir old;
        const QString oldIni = old.filePath(QStringLiteral("user.ini"));
        writeAll(oldIni, "[Engine.Input]\r\nF=Jump|Reload|CommoHand|CommoSendMessage 1\r\n");
        // The order matters. check() makes `located` take over the old path, and the second
        // storePath() changes only what is stored, so the editor is built while `located` still
        // points at the old file.
        profile.storePath(oldIni);
        QVERIFY(profile.located.check());
        profile.storePath(profile.userIni);

        // Built here and not by RunEditor(), because the fields have to be read before the window
        // is activated.
        auto *editor = new frmSelectAction(profile.located, QStringLiteral("F"), nullptr);
        const QStringList atPreset = Fields(editor);
        QStringList atActivation;
        RunEditor(
            profile.located, QString(), [&](frmSelectAction *e) { atActivation = Fields(e); }, editor);

        // The values of the old file: Jump, Reload and hand signal 1, "Move Out". They show that
        // the constructor loads at once from the path known at that moment.
        QCOMPARE(atPreset,
            (QStringList { QStringLiteral("F"), QStringLiteral("Jump"), QStringLiteral("Reload"),
                QStringLiteral("Move Out"), {}, {}, {}, QStringLiteral("0"), {}, {} }));
        // The second load has to empty what the first one filled. The current file has Fire alone,
        // so Reload and "Move Out" must be gone and not merely have Fire laid over Jump.
        QStringList stored = NoFields(QStringLiteral("F"));
        stored[1] = QStringLiteral("Fire");
        QCOMPARE(atActivation, stored);
        QCOMPARE(profile.located.path(), profile.userIni);
    }

    void notLocated_closesSilently_data()
    {
        QTest::addColumn<bool>("removeSettings");
        QTest::newRow("settings file removed") << true;
        QTest::newRow("user.ini removed") << false;
    }

    void notLocated_closesSilently()
    {
        QFETCH(bool, removeSettings);

        LocatedProfile profile(UserIni("F=Fire"));
        // The removal comes before the editor is built, so neither the load for the preset key nor
        // the one at activation finds a usable profile.
        QVERIFY(QFile::remove(
            removeSettings ? profile.home.filePath(QStringLiteral("Bindex.ini")) : profile.userIni));
        DesktopRecorder desktop;
        auto *editor = new frmSelectAction(profile.located, QStringLiteral("F"), nullptr);
        QPointer<frmSelectAction> open(editor);
        bool stayedOpen = false;
        // The callback runs only if the editor is still there after activation, so the flag is
        // enough to show whether it closed itself.
        RunEditor(
            profile.located, QString(), [&](frmSelectAction *) { stayedOpen = true; }, editor);
        QVERIFY(!stayedOpen);
        // The deletion may need a turn of the event loop after the window has closed, so the test
        // waits for the guarded pointer to become null instead of reading it once.
        QTRY_VERIFY(open.isNull());
        QCOMPARE(desktop.messages, QList<ShownMessage>());
        // Closing must not bring the missing user.ini back as a new file. The other row removed
        // only the settings, so its user.ini is still there.
        if (!removeSettings)
            QVERIFY(!QFile::exists(profile.userIni));
    }

    void ok_writesComposedLineAndCloses_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("fLine");

        // The segments come out in a fixed order, and an empty field gives none: Fire and "Stop"
        // become "Fire|CommoHand|CommoSendMessage 2", with no gap for the missing action #2.
        QStringList hand = NoFields(QStringLiteral("F"));
        hand[1] = QStringLiteral("Fire");
        hand[3] = QStringLiteral("Stop");
        QTest::newRow("action and hand signal") << hand << QByteArray("F=Fire|CommoHand|CommoSendMessage 2");
        // The radio box is ticked but no voice command is chosen, so no return is written: it
        // belongs to a voice command and does not stand alone in a new binding.
        QTest::newRow("key alone") << NoFields(QStringLiteral("F"), true) << QByteArray("F=");
        // Without action #1 the value starts with "|", which keeps the first place free for the
        // action. Whisper with message 32 follows, then the return to radio with message 99.
        QStringList voice = NoFields(QStringLiteral("F"), true);
        voice[5] = QStringLiteral("Whisper");
        voice[6] = QStringLiteral("Medic! [Position]");
        QTest::newRow("voice with radio return")
            << voice << QByteArray("F=|CommoWhisper|CommoSendMessage 32|CommoRadio|CommoSendMessage 99");
        QTest::newRow("every field") << QStringList { QStringLiteral("F"), QStringLiteral("Fire"),
            QStringLiteral("Reload"), QStringLiteral("Stop"), QStringLiteral("Hit the dirt!"),
            QStringLiteral("Shout"), QStringLiteral("Cover Me"), QStringLiteral("1"),
            QStringLiteral("Teamsay"), QStringLiteral("cover me") }
                                     << QByteArray("F=") + EveryKindOfCommand;
        // Here the radio box is off, so the line has CommoRadio once, for the voice command itself
        // (message 8), and no pair with message 99. The action "SetIndex 2" contains a blank and
        // is written as it stands in the list.
        QTest::newRow("squad, radio voice without return, global text")
            << QStringList { QStringLiteral("F"), QStringLiteral("SetIndex 2"), {}, {},
                   QStringLiteral("Squad, form up!"), QStringLiteral("Radio"), QStringLiteral("Roger"),
                   QStringLiteral("0"), QStringLiteral("Globalsay"), QStringLiteral("gg") }
            << QByteArray(
                   "F=SetIndex 2|CommoSquad|CommoSendMessage 1|CommoRadio|CommoSendMessage 8|Globalsay gg");
        // An entry in user.ini is one line, so each line break in the text turns into a blank; a
        // break left in would end the entry early.
        QStringList text = NoFields(QStringLiteral("F"));
        text[8] = QStringLiteral("Say");
        text[9] = QStringLiteral("need\nammo\nnow");
        QTest::newRow("text with line breaks") << text << QByteArray("F=|Say need ammo now");
        // The character has to arrive as the one byte A0, neither as an ordinary blank nor as two
        // UTF-8 bytes. The expected literal is split after \xA0 because a hexadecimal escape takes
        // in every hex digit that follows, and the "a" of "ammo" is one.
        text[9] = QStringLiteral("need\u00a0ammo");
        // The profile is 8-bit text, the game's own: the no-break space is its byte there.
        QTest::newRow("text with a no-break space") << text
                                                    << QByteArray("F=|Say need\xA0"
                                                                  "ammo");
    }

    void ok_writesComposedLineAndCloses()
    {
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, fLine);

        LocatedProfile profile(UserIni());
        DesktopRecorder desktop;
        auto *editor = new frmSelectAction(profile.located, QStringLiteral("F"), nullptr);
        QPointer<frmSelectAction> open(editor);
        RunEditor(
            profile.located, QString(),
            [&](frmSelectAction *e) {
                // The fields are set on the live window after its activation load, which would
                // otherwise overwrite them.
                SetFields(e, fields);
                Button(e, "cmdOK")->click();
            },
            editor);
        QCOMPARE(desktop.messages, QList<ShownMessage>());
        // Comparing the whole file also shows that the F entry of the later section and the CRLF
        // line ends came through the save.
        QCOMPARE(profile.bytes(), UserIni(fLine));
        QTRY_VERIFY(open.isNull());
    }

    void check_failureShowsMessageAndWritesNothing_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<MessageStyle>("style");
        QTest::addColumn<QString>("focus");

        const QString f = QStringLiteral("F");
        // Takes the list by value and returns the changed copy, so rows can build on a shared base
        // such as `say` without affecting one another.
        auto with = [](QStringList fields, int index, const char *value) {
            fields[index] = QString::fromUtf8(value);
            return fields;
        };
        // The key is checked first: the voice command also lacks its channel here, yet only the
        // message about the key appears. The focus stays in the text field, where the test put it
        // before the click.
        QTest::newRow("no key, voice command alone")
            << with(NoFields(), 6, "Cover Me")
            << QStringLiteral("Please select a key to assign these key binds to.") << MessageStyle::Critical
            << QStringLiteral("txtText");
        // This row and the next show the same message for opposite gaps; the focus tells the user
        // which list is still empty, the channel here and the command in the next.
        QTest::newRow("voice command without channel")
            << with(NoFields(f), 6, "Cover Me") << QStringLiteral("Please select a voice command.")
            << MessageStyle::Information << QStringLiteral("cboVoice");
        QTest::newRow("channel without voice command")
            << with(NoFields(f), 5, "Shout") << QStringLiteral("Please select a voice command.")
            << MessageStyle::Information << QStringLiteral("cboVoice2");
        QTest::newRow("text channel without text")
            << with(NoFields(f), 8, "Say") << QStringLiteral("Please enter your custom text.")
            << MessageStyle::Information << QStringLiteral("txtText");
        // One blank already counts as text, so it is not trimmed away before the check, and the
        // channel is asked for.
        QTest::newRow("text without channel")
            << with(NoFields(f), 9, " ") << QStringLiteral("Please select a custom action.")
            << MessageStyle::Information << QStringLiteral("cboText");
        QTest::newRow("action #2 without action #1")
            << with(NoFields(f), 2, "Reload")
            << QStringLiteral("Please select action #1 before creating another action.")
            << MessageStyle::Information << QStringLiteral("cboActions");
        const QStringList say = with(NoFields(f), 8, "Say");
        // "|" separates the commands of a binding. Written out, "gg|wp" would read back as the
        // text "gg" followed by a command "wp".
        QTest::newRow("separator in the custom text")
            << with(say, 9, "gg|wp") << QStringLiteral("Your custom text cannot contain the character |.")
            << MessageStyle::Information << QStringLiteral("txtText");
        // The profile is the game's 8-bit text.
        QTest::newRow("a character user.ini cannot store")
            << with(say, 9, "\u65e5\u672c")
            << QStringLiteral(
                   "Your custom text holds characters that your user.ini cannot store.\r\nThe character "
                   "'\u65e5' (U+65E5) cannot be stored in this file's 8-bit text (Windows-1252).")
            << MessageStyle::Information << QStringLiteral("txtText");
        // The text box itself accepts 250 characters, so the limit has to be checked on the
        // composed line as well: "Fire|Say " is 9 characters, which makes 259 in all against the
        // 254 allowed.
        QStringList longText = say;
        longText[1] = QStringLiteral("Fire");
        longText[9] = QString(250, u'x');
        QTest::newRow("a line too long to read back")
            << longText << QStringLiteral("The binding would be longer than 254 characters.")
            << MessageStyle::Information << QStringLiteral("txtText");
    }

    void check_failureShowsMessageAndWritesNothing()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(MessageStyle, style);
        QFETCH(QString, focus);

        LocatedProfile profile(UserIni("F=Jump"));
        DesktopRecorder desktop;
        bool stayedOpen = false;
        QStringList after;
        QString focused;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            SetFields(editor, fields);
            // Gives each row the same starting focus. click() does not move the focus, so any
            // other place found afterwards was chosen by the failed check.
            Text(editor)->setFocus();
            Button(editor, "cmdOK")->click();
            stayedOpen = editor->isVisible();
            after = Fields(editor);
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        });
        // Exactly one message: the first failed check ends the attempt, even where a row breaks
        // more than one rule.
        QCOMPARE(desktop.messages, (QList<ShownMessage> { { message, style, QStringLiteral("Error") } }));
        QVERIFY(stayedOpen);
        QCOMPARE(after, fields);
        QCOMPARE(focused, focus);
        QCOMPARE(profile.bytes(), UserIni("F=Jump"));
    }

    // Fields as the load left them: the stored line stays byte for byte, even where composing
    // would write it otherwise or could not write it at all.
    void ok_unchangedWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("fLine");
        // What the lists cannot show is no obstacle while nothing was changed: the alias stays and
        // no question about it appears.
        QTest::newRow("a player's alias") << QByteArray("F=Jump|MyCustomAlias 5");
        // Composing would give "Fire|CommoHand|CommoSendMessage 2", so a save made without
        // comparing the fields first would respell the player's line.
        QTest::newRow("own spelling") << QByteArray("F= fire |commohand|commosendmessage 2");
        // A new binding with only the radio box ticked is composed as an empty value, so writing
        // here would delete what the line holds.
        QTest::newRow("radio return alone") << QByteArray("F=|CommoRadio|CommoSendMessage 99");
        // The value has 309 characters, 9 for "Fire|Say " and 300 for the text. The length check
        // would refuse it if OK composed it, so finding the fields unchanged has to come before
        // that check.
        QTest::newRow("longer than 254 characters") << QByteArray("F=Fire|Say " + QByteArray(300, 'x'));
        QTest::newRow("empty") << QByteArray("F=");
    }

    void ok_unchangedWritesNothing()
    {
        QFETCH(QByteArray, fLine);
        LocatedProfile profile(UserIni(fLine));
        DesktopRecorder desktop;
        auto *editor = new frmSelectAction(profile.located, QStringLiteral("F"), nullptr);
        QPointer<frmSelectAction> open(editor);
        RunEditor(
            profile.located, QString(),
            [&](frmSelectAction *e) {
                // Touched and put back counts as untouched.
                const QString action = Combo(e, "cboActions")->text();
                // Changing the action and putting it back shows that OK compares values with those
                // loaded and does not just remember that something was touched.
                Combo(e, "cboActions")->setText(QStringLiteral("Reload"));
                Combo(e, "cboActions")->setText(action);
                Button(e, "cmdOK")->click();
            },
            editor);
        QCOMPARE(desktop.messages, QList<ShownMessage>());
        QCOMPARE(desktop.questions, QList<AskedQuestion>());
        QCOMPARE(profile.bytes(), UserIni(fLine));
        QTRY_VERIFY(open.isNull());
    }

    // A changed binding whose stored line holds commands the lists cannot show: the question,
    // and what each answer writes.
    void ok_keptSegments_askFirst_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QByteArray>("fLine");
        // The hand signal pair is the new choice; the lone CommoHand at the end is the stored one,
        // which has no message number and therefore fits no list. Kept segments follow the
        // composed ones in their stored order.
        QTest::newRow("yes") << Answer::Yes
                             << QByteArray("F=Fire|CommoHand|CommoSendMessage 2|MyCustomAlias 5|CommoHand");
        QTest::newRow("no") << Answer::No << QByteArray("F=Fire|CommoHand|CommoSendMessage 2");
        QTest::newRow("cancel") << Answer::Cancel << QByteArray("F=Jump|MyCustomAlias 5|CommoHand");
    }

    void ok_keptSegments_askFirst()
    {
        QFETCH(Answer, answer);
        QFETCH(QByteArray, fLine);
        LocatedProfile profile(UserIni("F=Jump|MyCustomAlias 5|CommoHand"));
        DesktopRecorder desktop;
        // Queued before the editor opens, because the question is asked inside the click and the
        // answer has to be waiting by then.
        desktop.answers << answer;
        QStringList before, after;
        bool stayedOpen = false;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            Combo(editor, "cboActions")->setText(QStringLiteral("Fire"));
            Combo(editor, "cboHand")->setText(QStringLiteral("Stop"));
            before = Fields(editor);
            Button(editor, "cmdOK")->click();
            // The editor is still read after the click that may have closed it, so closing must
            // not delete it before click() returns.
            stayedOpen = editor->isVisible();
            after = Fields(editor);
        });
        // Both kept commands are listed, and Yes is the preselected answer, so pressing Enter
        // loses nothing.
        QCOMPARE(desktop.questions,
            (QList<AskedQuestion> {
                { QStringLiteral("The binding of F also holds commands that the lists cannot "
                                 "show:\r\nMyCustomAlias 5\r\nCommoHand\r\nKeep them at the end "
                                 "of the new binding?"),
                    QStringLiteral("Bindex"), QuestionButtons::YesNoCancel, Answer::Yes } }));
        QCOMPARE(desktop.messages, QList<ShownMessage>());
        QCOMPARE(profile.bytes(), UserIni(fLine));
        QCOMPARE(stayedOpen, answer == Answer::Cancel);
        // Only Cancel returns to the editor, and there the edits have to be as they were before
        // the question.
        if (stayedOpen)
            QCOMPARE(after, before);
    }

    // The kept segments come from the whole stored value, not the cut a read gives; when they
    // no longer fit beside the new binding, keeping them is not offered, and a Yes from a player
    // used to the other question writes nothing.
    void ok_keptSegmentsTooLong_writesNothing()
    {
        QByteArray aliases;
        // Thirty segments, numbered 10 to 39, of 11 characters each: 330 characters, and 336 with
        // "F=Fire". A value cut at 254 characters would hold just 22 of them whole, so the count
        // in the question shows whether all of the line was used.
        for (int i = 10; i < 40; ++i)
            aliases += "|MyAlias " + QByteArray::number(i);
        const QByteArray fLine = "F=Fire" + aliases;
        QVERIFY(fLine.size() > 256);
        LocatedProfile profile(UserIni(fLine));
        DesktopRecorder desktop;
        desktop.answers << Answer::Yes;
        QStringList before, after;
        bool stayedOpen = false;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            Combo(editor, "cboActions2")->setText(QStringLiteral("Reload"));
            before = Fields(editor);
            Button(editor, "cmdOK")->click();
            stayedOpen = editor->isVisible();
            after = Fields(editor);
        });
        QCOMPARE(desktop.questions.size(), 1);
        // OK and Cancel in place of Yes, No and Cancel show that keeping is no longer on offer.
        // The recorded Yes fits neither button and therefore counts as no consent.
        QCOMPARE(desktop.questions[0].buttons, QuestionButtons::OkCancel);
        // Five are named and 30 - 5 = 25 are counted.
        QVERIFY(desktop.questions[0].text.contains(
            QStringLiteral(":\r\nMyAlias 10\r\nMyAlias 11\r\nMyAlias 12\r\nMyAlias 13\r\nMyAlias 14\r\n"
                           "... and 25 more\r\n")));
        QCOMPARE(desktop.messages, QList<ShownMessage>());
        QVERIFY(stayedOpen);
        QCOMPARE(after, before);
        QCOMPARE(profile.bytes(), UserIni(fLine));
    }

    // However many commands the lists cannot show, and however long, the question stays a few
    // lines: the first five, each cut at 60 characters, and how many more. Keeping them is offered
    // only when the binding with them reads back whole; otherwise OK saves without them.
    void ok_keptSegments_questionStaysShort_data()
    {
        // `more` is the number of commands left unnamed, 0 when all are listed. `canKeep` picks
        // the wording, the buttons and the preselected answer together.
        QTest::addColumn<QByteArray>("stored"); // F's line; OK with Action #1 changed to Fire
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("more");
        QTest::addColumn<bool>("canKeep");
        QTest::addColumn<QByteArray>("written"); // F's line afterwards

        // Every segment starts with "|", so the result can be put straight after an action: "Jump"
        // + aliases(2) is "Jump|MyAlias 1|MyAlias 2".
        auto aliases = [](int count) {
            QByteArray line;
            for (int i = 1; i <= count; ++i)
                line += "|MyAlias " + QByteArray::number(i);
            return line;
        };
        auto shown = [](int count) {
            QStringList lines;
            for (int i = 1; i <= std::min(count, 5); ++i)
                lines << QStringLiteral("MyAlias %1").arg(i);
            return lines;
        };
        // Two and five sit at or under the five lines shown and have no "more" line; six is the
        // first count that needs one, "... and 1 more".
        QTest::newRow("two, kept") << "Jump" + aliases(2) << Answer::Yes << shown(2) << 0 << true
                                   << "Fire" + aliases(2);
        QTest::newRow("five, dropped")
            << "Jump" + aliases(5) << Answer::No << shown(5) << 0 << true << QByteArray("Fire");
        QTest::newRow("six, cancelled")
            << "Jump" + aliases(6) << Answer::Cancel << shown(5) << 1 << true << "Jump" + aliases(6);
        // OK answers the question about saving without them, so only Fire is written and all
        // 100,000 commands go.
        QTest::newRow("10^5, saved without them")
            << "Jump" + aliases(100'000) << Answer::Ok << shown(5) << 99'995 << false << QByteArray("Fire");
        // The name and its blank take 8 of the 60 characters, which leaves 52 of the x's before
        // the dots.
        const QByteArray huge = "MyAlias " + QByteArray(1024 * 1024, 'x');
        const QString hugeShown = QStringLiteral("MyAlias ") + QString(52, u'x') + QStringLiteral("...");
        QTest::newRow("1 MB command, cancelled")
            << "Jump|" + huge << Answer::Cancel << QStringList { hugeShown } << 0 << false << "Jump|" + huge;
        // "Fire|" and the alias: 254 characters, the longest line that reads back.
        const QByteArray longest = "MyAlias " + QByteArray(241, 'y');
        const QString longestShown = QStringLiteral("MyAlias ") + QString(52, u'y') + QStringLiteral("...");
        // Pins the limit from below: "Fire|" is 5 characters and the alias 8 + 241 = 249, together
        // 254, so keeping it is still offered.
        QTest::newRow("254 characters, kept")
            << "Jump|" + longest << Answer::Yes << QStringList { longestShown } << 0 << true
            << "Fire|" + longest;
        // One character more makes 255 and keeping is refused. Yes is not among the two buttons of
        // that question, so the stored line stays, Jump included.
        QTest::newRow("255 characters, Yes is no answer")
            << "Jump|" + longest + 'y' << Answer::Yes << QStringList { longestShown } << 0 << false
            << "Jump|" + longest + 'y';
    }

    void ok_keptSegments_questionStaysShort()
    {
        QFETCH(QByteArray, stored);
        QFETCH(Answer, answer);
        QFETCH(QStringList, shown);
        QFETCH(int, more);
        QFETCH(bool, canKeep);
        QFETCH(QByteArray, written);
        LocatedProfile profile(UserIni("F=" + stored));
        DesktopRecorder desktop;
        desktop.answers << answer;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            Combo(editor, "cboActions")->setText(QStringLiteral("Fire"));
            Button(editor, "cmdOK")->click();
        });
        QString question = QStringLiteral("The binding of F also holds commands that the lists cannot show:");
        // An expected question is put together from the row, one line per command, so the text,
        // its order and its line breaks are compared exactly.
        for (const QString &line : shown)
            question += QStringLiteral("\r\n") + line;
        if (more > 0)
            question += QStringLiteral("\r\n... and %1 more").arg(more);
        question += canKeep ? QStringLiteral("\r\nKeep them at the end of the new binding?")
                            : QStringLiteral("\r\nThey cannot be kept: with them the binding would be longer "
                                             "than 254 characters.\r\nSave the new binding without them?");
        // The preselected answer follows the risk: Yes where it keeps everything, Cancel where
        // going on would drop commands.
        QCOMPARE(desktop.questions,
            (QList<AskedQuestion> { { question, QStringLiteral("Bindex"),
                canKeep ? QuestionButtons::YesNoCancel : QuestionButtons::OkCancel,
                canKeep ? Answer::Yes : Answer::Cancel } }));
        QCOMPARE(desktop.messages, QList<ShownMessage>());
        QVERIFY(profile.bytes() == UserIni("F=" + written));
    }

    // The custom text holds at most 254 characters: a longer paste is cut at once, with a beep,
    // and so is typing beyond them.
    void txtText_holdsAtMost254Characters()
    {
        LocatedProfile profile(UserIni());
        DesktopRecorder desktop;
        QString afterPaste, afterTyping, afterSmallPaste;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            QPlainTextEdit *text = Text(editor);
            text->setFocus();
            // The two letters at the front show which end is cut: the start of the paste has to
            // remain.
            QApplication::clipboard()->setText(QStringLiteral("ab") + QString(1024 * 1024, u'x'));
            text->paste();
            afterPaste = text->toPlainText();
            // The box is full by now, so this key must change nothing and give the second beep.
            QTest::keyClick(text, Qt::Key_Y);
            afterTyping = text->toPlainText();
            // With everything selected the paste replaces the text and does not add to it, so five
            // characters fit into a full box.
            text->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("short"));
            text->paste();
            afterSmallPaste = text->toPlainText();
        });
        // 2 + 252 characters make the 254 allowed.
        QCOMPARE(afterPaste, QStringLiteral("ab") + QString(252, u'x'));
        QCOMPARE(afterTyping, afterPaste);
        QCOMPARE(afterSmallPaste, QStringLiteral("short"));
        // One for the long paste and one for the key; the short paste is within the limit and
        // stays silent.
        QCOMPARE(desktop.beeps, 2);
        QCOMPARE(profile.bytes(), UserIni());
    }

    void check_correctedAfterFailure_writesOnce()
    {
        LocatedProfile profile(UserIni());
        DesktopRecorder desktop;
        QByteArray afterFailure;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            Combo(editor, "cboActions2")->setText(QStringLiteral("Reload"));
            Button(editor, "cmdOK")->click();
            // The same failure twice: the first refusal must not leave the editor in a state where
            // a second OK slips through.
            Button(editor, "cmdOK")->click();
            afterFailure = profile.bytes();
            Combo(editor, "cboActions")->setText(QStringLiteral("Reload"));
            Button(editor, "cmdOK")->click();
        });
        QCOMPARE(afterFailure, UserIni());
        QCOMPARE(desktop.messages.size(), 2);
        // The same command in both places is a valid binding and is not merged into one.
        QCOMPARE(profile.bytes(), UserIni("F=Reload|Reload"));
    }

    void messageBoxClosed_keepsEdits()
    {
        LocatedProfile profile(UserIni("F=Jump"));
        // No recorder: a real message box takes the activation and hands it back when it closes.
        QString boxText;
        QStringList before, after;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            // Action #1 is emptied because the loaded Jump would make action #2 acceptable, and no
            // message would appear.
            Combo(editor, "cboActions")->setText(QString());
            Combo(editor, "cboActions2")->setText(QStringLiteral("Reload"));
            before = Fields(editor);
            // The click further down does not return until the message box closes, so whatever
            // closes it has to be scheduled first. The timer fires inside the box's own event
            // loop.
            QTimer::singleShot(0, [&boxText] {
                (void)QTest::qWaitFor(
                    [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); });
                // Looked up again because the wait may have run out without a box; its result is
                // not used.
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    boxText = box->text();
                    box->accept();
                }
            });
            Button(editor, "cmdOK")->click();
            // What a window manager does when the box goes away.
            editor->activateWindow();
            // The editor loads the stored binding when it is first activated. This later
            // activation must not load again, or the user would lose the fields that the message
            // asked to correct.
            QVERIFY(QTest::qWaitForWindowActive(editor));
            after = Fields(editor);
        });
        QCOMPARE(boxText, QStringLiteral("Please select action #1 before creating another action."));
        QCOMPARE(after, before);
        QCOMPARE(profile.bytes(), UserIni("F=Jump"));
    }

    void clear_emptiesFieldsButKeyAndRadio()
    {
        LocatedProfile profile(UserIni(QByteArray("F=") + EveryKindOfCommand));
        QStringList cleared, clearedAgain;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            // The caption "C&lear" makes Alt+L the access key. Alt+C belongs to Cancel, which
            // another test uses.
            QTest::keyClick(editor, Qt::Key_L, Qt::AltModifier);
            // An access key clicks its button after a short press animation.
            QTRY_COMPARE(Fields(editor).at(1), QString());
            cleared = Fields(editor);
            Button(editor, "cmdClear")->click();
            clearedAgain = Fields(editor);
        });
        // The radio box stays ticked and the key stays chosen; the other eight fields are emptied.
        QCOMPARE(cleared, NoFields(QStringLiteral("F"), true));
        QCOMPARE(clearedAgain, cleared);
        // Clear works on the window alone. The stored binding changes only through OK.
        QCOMPARE(profile.bytes(), UserIni(QByteArray("F=") + EveryKindOfCommand));
    }

    void closingWithoutOK_writesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << QStringLiteral("cancel");
        QTest::newRow("Alt+C") << QStringLiteral("alt+c");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("close box") << QStringLiteral("close");
        QTest::newRow("Clear, then Cancel") << QStringLiteral("clear");
    }

    void closingWithoutOK_writesNothing()
    {
        QFETCH(QString, how);

        LocatedProfile profile(UserIni("F=Jump"));
        auto *editor = new frmSelectAction(profile.located, QStringLiteral("F"), nullptr);
        QPointer<frmSelectAction> open(editor);
        bool closed = false;
        RunEditor(
            profile.located, QString(),
            [&](frmSelectAction *e) {
                // An unsaved change, so that a wrong save would show up as Fire in the file.
                Combo(e, "cboActions")->setText(QStringLiteral("Fire"));
                if (how == QLatin1String("cancel")) {
                    Button(e, "cmdCancel")->click();
                } else if (how == QLatin1String("alt+c")) {
                    QTest::keyClick(e, Qt::Key_C, Qt::AltModifier);
                } else if (how == QLatin1String("escape")) {
                    // Sent to a list and not to the window, because that is where a user's focus
                    // would be: the list has to let Escape through to the dialog.
                    QTest::keyClick(Combo(e, "cboActions"), Qt::Key_Escape);
                } else if (how == QLatin1String("close")) {
                    e->close();
                } else {
                    Button(e, "cmdClear")->click();
                    Button(e, "cmdCancel")->click();
                }
                // The access key clicks its button only after a short delay, so the test waits.
                // The editor may be deleted during the wait, hence the guarded pointer and the
                // null test before isVisible().
                QPointer<frmSelectAction> self(e);
                closed = QTest::qWaitFor([&self] { return !self || !self->isVisible(); });
            },
            editor);
        QVERIFY(closed);
        QTRY_VERIFY(open.isNull());
        QCOMPARE(profile.bytes(), UserIni("F=Jump"));
    }

    // Enter in a field must not save the binding, also once OK has had the focus and passed it on
    // (an auto-default button would have stayed the default).
    void enter_inAFieldWritesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("okFocusedBefore");
        QTest::newRow("key list") << QStringLiteral("cboKey") << false;
        QTest::newRow("action list") << QStringLiteral("cboActions") << false;
        QTest::newRow("text list after OK had the focus") << QStringLiteral("cboText") << true;
        QTest::newRow("radio box after OK had the focus") << QStringLiteral("chkRadio") << true;
    }
    void enter_inAFieldWritesNothing()
    {
        QFETCH(QString, field);
        QFETCH(bool, okFocusedBefore);
        LocatedProfile profile(UserIni("F=Jump"));
        bool stayedOpen = false;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *e) {
            // Gives OK something to save. With the binding unchanged OK writes nothing, and the
            // comparison of the file could not tell whether Enter had triggered it.
            Combo(e, "cboActions")->setText(QStringLiteral("Fire"));
            if (okFocusedBefore)
                Button(e, "cmdOK")->setFocus(Qt::TabFocusReason);
            // Looked up as a plain widget because the rows name both lists and the check box.
            auto *target = e->findChild<QWidget *>(field);
            target->setFocus(Qt::TabFocusReason);
            // The main Enter key and the one on the number pad send different key codes, and a
            // dialog's default button reacts to both.
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
            stayedOpen = e->isVisible();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(profile.bytes(), UserIni("F=Jump"));
    }

    // The check box stands on the window's grey, not on a lighter patch of its own.
    void radioBox_onTheWindowGrey()
    {
        LocatedProfile profile(UserIni());
        RunEditor(profile.located, QString(), [](frmSelectAction *e) {
            QCheckBox *radio = Radio(e);
            const QImage image = radio->grab().toImage();
            // The right-hand corners are used because the box and its caption are drawn from the
            // left, so these pixels show background only.
            QCOMPARE(QColor(image.pixel(image.width() - 1, 0)), QColor(0x80, 0x80, 0x80));
            QCOMPARE(QColor(image.pixel(image.width() - 1, image.height() - 1)), QColor(0x80, 0x80, 0x80));
        });
    }

    // The key list is drawn in the editor's font, not the desktop's: a 16 pt desktop font, for
    // every widget before the editor is built and for combo boxes while it is open, leaves it in
    // the editor's font, with the longest key name inside its box.
    void cboKey_takesTheWindowsFontWhateverTheDesktops()
    {
        const QFont desktopFont = QApplication::font();
        // The application's fonts are shared by every test in the process. Restoring them in a
        // destructor also covers the early return of a failed comparison.
        const struct RestoreFonts
        {
            QFont font;
            ~RestoreFonts()
            {
                QApplication::setFont(font, "QComboBox");
                QApplication::setFont(font);
            }
        } restore { desktopFont };
        QFont large = desktopFont;
        large.setPointSizeF(16);
        // Set before the editor exists, so a widget that took its font from the application would
        // be built at 16 pt.
        QApplication::setFont(large);
        LocatedProfile profile(UserIni());
        QFont window, built, later;
        int widest = 0, tallest = 0;
        QRect field;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            ListCombo *key = Combo(editor, "cboKey");
            window = editor->font();
            built = key->font();
            // The second route for a desktop font: set for the class of the widget while the
            // window is open, it reaches existing combo boxes as well.
            QApplication::setFont(large, "QComboBox");
            later = key->font();
            const QFontMetrics metrics(key->font());
            // Measured over the whole list, since any key name can become the one shown.
            for (int i = 0; i < key->count(); ++i)
                widest = std::max(widest, metrics.horizontalAdvance(key->itemText(i)));
            tallest = metrics.height();
            QStyleOptionComboBox option;
            // The style's answer depends on the widget's size, state and font, which initFrom()
            // copies in. The field it returns is the part left for text, without frame and arrow,
            // so fitting in it is stricter than fitting in the widget.
            option.initFrom(key);
            field = key->style()->subControlRect(
                QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, key);
        });
        // The editor's own size in points. Both readings of the key list must equal the window's
        // font, the first against the font set before building and the second against the one set
        // for combo boxes.
        QCOMPARE(window.pointSizeF(), 8.25);
        QCOMPARE(built, window);
        QCOMPARE(later, window);
        QVERIFY2(
            widest <= field.width(), qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(field.width())));
        QVERIFY2(tallest <= field.height(),
            qPrintable(QStringLiteral("%1 > %2").arg(tallest).arg(field.height())));
    }

    void keyboardAlone_bindsAKey()
    {
        LocatedProfile profile(UserIni());
        auto *editor = new frmSelectAction(profile.located);
        QPointer<frmSelectAction> open(editor);
        RunEditor(
            profile.located, QString(),
            [&](frmSelectAction *e) {
                // Both helpers send keys to whatever has the focus, so the test depends on the
                // opening focus and the Tab order and fails if either changes.
                auto type = [](const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); };
                auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
                type(QStringLiteral("f"));
                QCOMPARE(Combo(e, "cboKey")->text(), QStringLiteral("F"));
                tab();
                type(QStringLiteral("fire"));
                // The first Tab reaches action #2, which stays empty, and the second the hand
                // list, where "st" selects "Stop".
                tab();
                tab();
                type(QStringLiteral("st"));
                // Enter in a list saves nothing; Enter on OK does.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY(e->isVisible());
                // From the hand list this takes six Tabs, through squad, the two voice lists, the
                // text channel and the text field. It relies on the text field passing Tab on and
                // on OK being in the Tab order.
                while (QApplication::focusWidget() != Button(e, "cmdOK"))
                    tab();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            },
            editor);
        QTRY_VERIFY(open.isNull());
        QCOMPARE(profile.bytes(), UserIni("F=Fire|CommoHand|CommoSendMessage 2"));
    }

    // A save that fails says so, and why on a line of its own (%1: user.ini, or its folder).
    void saveFailure_keepsEditorOpenAndFields_data()
    {
        // `fault` names the damage done while the editor is open; `reason` is the second line of
        // the message, with %1 where a path belongs.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("user.ini replaced by a directory")
            << QStringLiteral("directory") << QStringLiteral("%1 is not an ordinary file.");
        QTest::newRow("its directory replaced by a file")
            << QStringLiteral("parent") << QStringLiteral("The folder %1 is not there any more.");
        QTest::newRow("disk full") << QStringLiteral(
            "full") << QStringLiteral("The disk is full, or you have used up your share of it (your quota).");
        QTest::newRow("read-only") << QStringLiteral("readOnly")
                                   << QStringLiteral("The file is read-only (write-protected).");
        QTest::newRow("larger than the limit") << QStringLiteral(
            "large") << QStringLiteral("The file %1 is larger than the 256 MB this program reads or writes.");
        QTest::newRow("another program keeps writing")
            << QStringLiteral("writer")
            << QStringLiteral(
                   "Another program kept changing %1 while it was being written. Try again when that "
                   "program is done.");
        QTest::newRow("another save holds it") << QStringLiteral(
            "held") << QStringLiteral("Another save of %1 did not finish in time. Try again in a moment.");
        // The two characters' bytes in Windows-1252 are the UTF-8 bytes of "é".
        QTest::newRow("8-bit text that would read as UTF-8")
            << QStringLiteral("utf8")
            << QStringLiteral(
                   "The change would make this file's 8-bit text (Windows-1252) read as UTF-8, and "
                   "its text would no longer read as it was written.");
    }

    void saveFailure_keepsEditorOpenAndFields()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);

        QTemporaryDir place;
        const QString games = place.filePath(QStringLiteral("games"));
        QVERIFY(QDir().mkpath(games));
        // Declared after the temporary folder and so destroyed before it: the file system is gone
        // by the time the folder is deleted. The path is set only after a successful mount, and
        // the lazy detach works even if something there is still open.
        struct Unmount
        {
            QString point;
            ~Unmount()
            {
#ifdef Q_OS_LINUX
                if (!point.isEmpty())
                    umount2(QFile::encodeName(point).constData(), MNT_DETACH);
#endif
            }
        } unmount;
        // Root writes a file whatever its mode says: only a read-only medium stops it.
        const bool readOnlyMedium = fault == QLatin1String("readOnly") && RunsAsRoot();
        if (fault == QLatin1String("full") || readOnlyMedium) {
#ifdef Q_OS_LINUX
            // Mounting needs rights that an ordinary user lacks, so the row is skipped, not
            // failed, without them. 16 KB hold the profile and are quickly filled up.
            if (mount("bindex-test", QFile::encodeName(games).constData(), "tmpfs", 0, "size=16k") != 0)
                QSKIP("no small file system can be mounted here");
            unmount.point = games;
#else
            QSKIP("no small file system can be mounted here");
#endif
        }

        // Comes after the mount, which would otherwise hide the profile under the new file system.
        LocatedProfile profile(UserIni("F=Jump"), games);
        QVERIFY(profile.bytes() == UserIni("F=Jump"));
        // Empty except in the "held" row. They live outside the callback so that the lock lasts
        // through the click and is released at a chosen point afterwards.
        std::optional<LockHolder> holder;
        std::optional<GameProcessOverride> noGame;
        QFile writer(profile.userIni);
        DesktopRecorder desktop;
        QStringList before, after;
        bool stayedOpen = false;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            // Starts from the loaded fields, so Jump stays as action #1 and the result is a valid
            // binding. It has to pass every check, or the message would be about the fields and
            // not about the save.
            QStringList fields = Fields(editor);
            fields[3] = QStringLiteral("Stop");
            fields[9] = QStringLiteral("not written");
            fields[8] = QStringLiteral("Teamsay");
            SetFields(editor, fields);
            before = Fields(editor);

            // The damage is done after loading and editing, since a profile broken earlier would
            // close the editor or change what it loads.
            if (fault == QLatin1String("directory")) {
                QVERIFY(QFile::remove(profile.userIni));
                QVERIFY(QDir().mkdir(profile.userIni));
            } else if (fault == QLatin1String("parent")) {
                // The folder gives way to a file of the same name, so the path to user.ini leads
                // through something that is not a folder.
                QVERIFY(QDir(games).removeRecursively());
                QVERIFY(writeAll(games, "not a directory"));
            } else if (fault == QLatin1String("readOnly")) {
                QVERIFY(MakeReadOnly(profile.userIni, readOnlyMedium ? games : QString()));
            } else if (fault == QLatin1String("large")) {
                // One byte past the limit is the smallest size that has to be refused.
                QVERIFY(QFile::resize(profile.userIni, MaxFileSize + 1));
            } else if (fault == QLatin1String("writer")) {
                // Holding the file open for appending is enough; nothing is written through this
                // handle, so the profile can still be compared at the end.
                QVERIFY(writer.open(QIODevice::Append));
            } else if (fault == QLatin1String("held")) {
                // The other save has user.ini open in its folder, as the game would: it is not taken
                // for the game here.
                noGame.emplace(std::nullopt);
                holder.emplace(profile.userIni);
                QVERIFY(holder->holds());
            } else if (fault == QLatin1String("utf8")) {
                // Both characters can be stored in the file's 8-bit text one by one, so the check
                // of the custom text accepts them and the refusal comes from the save.
                fields[9] = QStringLiteral("\u00c3\u00a9");
                SetFields(editor, fields);
                before = Fields(editor);
            } else {
                // Fill what is left of the small file system.
                QFile filler(games + QStringLiteral("/filler"));
                // Unbuffered, so that a full disk shows in the write itself. A buffer would accept
                // the blocks and report the failure later. The loop ends at the first block not
                // written whole, and the file stays to keep the space taken.
                QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
                const QByteArray block(512, 'x');
                while (filler.write(block) == block.size()) { }
            }

            Button(editor, "cmdOK")->click();
            stayedOpen = editor->isVisible();
            after = Fields(editor);
        });
        writer.close();
        holder.reset();
        // The missing folder is what the message names in the "parent" row; in the others any path
        // in the reason is user.ini's.
        const QString named = fault == QLatin1String("parent") ? native(games) : profile.userIni;
        QCOMPARE(desktop.messages,
            (QList<ShownMessage> { { QStringLiteral("Your key binds could not be saved to ") + profile.userIni
                    + QStringLiteral("\r\n")
                    + (reason.contains(QLatin1String("%1")) ? reason.arg(named) : reason),
                MessageStyle::Critical, QStringLiteral("Error") } }));
        QVERIFY(stayedOpen);
        QCOMPARE(after, before);
        // In the first two rows there is no user.ini left to read, and the third enlarged it. In
        // all others the failed save must have left the old bytes whole.
        if (fault != QLatin1String("directory") && fault != QLatin1String("parent")
            && fault != QLatin1String("large"))
            QCOMPARE(profile.bytes(), UserIni("F=Jump"));
    }

    // A program that holds user.ini's folder, as the running game does, is named in a question
    // before a binding is saved; No writes nothing and leaves the editor as it was, as a failed
    // save does. Where nothing is to be written nothing is looked for.
    void ok_gameRunning_asksBeforeSaving_data()
    {
        QTest::addColumn<bool>("gameFound");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("saved");
        // The last two rows queue an answer that no question should use: with no game found the
        // save goes ahead despite the No, and an unchanged binding is not saved despite the Yes.
        QTest::newRow("game found, Yes") << true << true << Answer::Yes << true;
        QTest::newRow("game found, No") << true << true << Answer::No << false;
        QTest::newRow("nothing found") << false << true << Answer::No << true;
        QTest::newRow("game found, binding unchanged") << true << false << Answer::Yes << false;
    }

    void ok_gameRunning_asksBeforeSaving()
    {
        QFETCH(bool, gameFound);
        QFETCH(bool, changed);
        QFETCH(Answer, answer);
        QFETCH(bool, saved);
        LocatedProfile profile(UserIni("F=Jump"));
        DesktopRecorder desktop;
        desktop.answers << answer;
        // Stands in for the search for a running game, with a result fixed by the row, and notes
        // the folders it was asked about. No process has to exist for this.
        GameProcessOverride game(
            gameFound ? std::optional(GameProcess { QStringLiteral("ArmyOps.exe"), 4242 }) : std::nullopt);
        QStringList before, after;
        bool stayedOpen = false;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            if (changed)
                Combo(editor, "cboActions")->setText(QStringLiteral("Fire"));
            before = Fields(editor);
            Button(editor, "cmdOK")->click();
            stayedOpen = editor->isVisible();
            after = Fields(editor);
        });
        // One search, in the profile's folder, for a changed binding, and none for an unchanged
        // one: OK finds out whether there is anything to write before it looks for the game.
        QCOMPARE(game.folders, changed ? QStringList { profile.home.path() } : QStringList());
        const bool asked = gameFound && changed;
        QList<AskedQuestion> question;
        if (asked)
            question.append(
                { QStringLiteral("The program \"ArmyOps.exe\" (process 4242) has the folder of your "
                                 "user.ini open, as the game does while it runs. The game writes "
                                 "user.ini when it quits and would replace this change.\r\n\r\nSave anyway?"),
                    QStringLiteral("Bindex"), QuestionButtons::YesNo, Answer::No });
        // The preselected answer is No, so that Enter pressed without reading does not start a
        // save the game would replace.
        QCOMPARE(desktop.questions, question);
        QVERIFY(desktop.messages.isEmpty());
        QCOMPARE(profile.bytes(), UserIni(saved ? "F=Fire" : "F=Jump"));
        // The editor stays only after a refused question. With nothing to write, OK closes it just
        // as a save does.
        QCOMPARE(stayedOpen, asked && !saved);
        QCOMPARE(after, before);
    }

    void externalChangeBeforeSave_isKept()
    {
        LocatedProfile profile(UserIni("F=Jump"));
        // The other program changes a neighbouring entry and adds a section, but leaves F as the
        // editor loaded it. A save from a copy read at opening would undo both.
        const QByteArray changed
            = UserIni("F=Jump").replace("R=Reload", "R=Reload|Fire") + "[Added]\r\nBy=other\r\n";
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            // Another program saves user.ini while the editor shows F's binding.
            QVERIFY(writeAll(profile.userIni, changed));
            // Only F's entry may be replaced, in the file as it is at the time of the click.
            Combo(editor, "cboActions")->setText(QStringLiteral("Fire"));
            Button(editor, "cmdOK")->click();
        });
        // `changed` is constant and replace() works in place, so the expected bytes are made from
        // a copy.
        QCOMPARE(profile.bytes(), QByteArray(changed).replace("F=Jump", "F=Fire"));
    }

    // Renders the editor with a key's binding loaded, for the documentation's picture.
    void screenshot()
    {
        LocatedProfile profile(UserIni(QByteArray("F=") + EveryKindOfCommand));
        bool saved = false;
        RunEditor(profile.located, QStringLiteral("F"), [&](frmSelectAction *editor) {
            // Taken inside the callback, while the window is open and its fields are filled by the
            // activation load.
            saved = saveScreenshot(editor, QStringLiteral("frmSelectAction"));
        });
        QVERIFY(saved);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(tst_frmSelectAction)
#include "tst_frmSelectAction.moc"
