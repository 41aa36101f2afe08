#include "core/bindings/KeyCodes.h"
#include "core/bindings/KeyboardMap.h"

#include <QSet>
#include <QTest>

using namespace bindex;

namespace {

constexpr NativeKeyCodes OnWindows = NativeKeyCodes::Windows;
constexpr NativeKeyCodes OnX = NativeKeyCodes::X11;
constexpr Qt::KeyboardModifiers Plain;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Pad = Qt::KeypadModifier;

// A key press with the codes the system gave it: on Windows the scan code and the virtual-key
// code, on X the key code and the keysym.
struct RecordedPress
{
    const char *layout;
    NativeKeyCodes codes;
    quint32 scanCode;
    quint32 virtualKey;
    int key; // a Qt::Key
    Qt::KeyboardModifiers modifiers;
    const char *typed;
    const char *keyName;
};

// Presses of the US, French and German layouts, each with the name its key has in the game.
constexpr RecordedPress RecordedPresses[] = {
    // US: what the Qt key codes named already stays.
    { "US", OnX, 49, 0x60, Qt::Key_QuoteLeft, Plain, "`", "Tilde" },
    { "US", OnX, 10, 0x31, Qt::Key_1, Plain, "1", "1" },
    { "US", OnX, 10, 0x21, Qt::Key_Exclam, Shift, "!", "1" },
    { "US", OnX, 20, 0x2D, Qt::Key_Minus, Plain, "-", "Minus" },
    { "US", OnX, 47, 0x3B, Qt::Key_Semicolon, Plain, ";", "Semicolon" },
    { "US", OnX, 48, 0x27, Qt::Key_Apostrophe, Plain, "'", "SingleQuote" },
    { "US", OnX, 51, 0x5C, Qt::Key_Backslash, Plain, "\\", "Backslash" },
    { "US", OnX, 61, 0x2F, Qt::Key_Slash, Plain, "/", "Slash" },
    { "US", OnX, 24, 0x71, Qt::Key_Q, Plain, "q", "Q" },
    { "US", OnX, 106, 0xFFAF, Qt::Key_Slash, Pad, "pad /", "GreySlash" },
    { "US", OnX, 79, 0xFF95, Qt::Key_Home, Pad, "pad 7, Num Lock off", "NumPad7" },
    { "US", OnWindows, 0x29, 0xC0, Qt::Key_QuoteLeft, Plain, "`", "Tilde" },
    { "US", OnWindows, 0x02, 0x31, Qt::Key_1, Plain, "1", "1" },
    { "US", OnWindows, 0x02, 0x31, Qt::Key_Exclam, Shift, "!", "1" },
    { "US", OnWindows, 0x27, 0xBA, Qt::Key_Semicolon, Plain, ";", "Semicolon" },
    { "US", OnWindows, 0x28, 0xDE, Qt::Key_Apostrophe, Plain, "'", "SingleQuote" },
    { "US", OnWindows, 0x1A, 0xDB, Qt::Key_BracketLeft, Plain, "[", "LeftBracket" },
    { "US", OnWindows, 0x35, 0xBF, Qt::Key_Slash, Plain, "/", "Slash" },
    { "US", OnWindows, 0x10, 0x51, Qt::Key_Q, Plain, "q", "Q" },
    { "US", OnWindows, 0x135, 0x6F, Qt::Key_Slash, Pad, "pad /", "GreySlash" },
    { "US", OnWindows, 0x47, 0x24, Qt::Key_Home, Pad, "pad 7, Num Lock off", "NumPad7" },
    { "US", OnWindows, 0x47, 0x67, Qt::Key_7, Pad, "pad 7, Num Lock on", "NumPad7" },
    { "US", OnWindows, 0x147, 0x24, Qt::Key_Home, Plain, "Home beside the pad", "Home" },

    // French: the number row is its digits, with Shift or without.
    { "French", OnX, 10, 0x26, Qt::Key_Ampersand, Plain, "&", "1" },
    { "French", OnX, 11, 0xE9, Qt::Key_Eacute, Plain, "é", "2" },
    { "French", OnX, 12, 0x22, Qt::Key_QuoteDbl, Plain, "\"", "3" },
    { "French", OnX, 13, 0x27, Qt::Key_Apostrophe, Plain, "'", "4" },
    { "French", OnX, 14, 0x28, Qt::Key_ParenLeft, Plain, "(", "5" },
    { "French", OnX, 15, 0x2D, Qt::Key_Minus, Plain, "-", "6" },
    { "French", OnX, 16, 0xE8, Qt::Key_Egrave, Plain, "è", "7" },
    { "French", OnX, 17, 0x5F, Qt::Key_Underscore, Plain, "_", "8" },
    { "French", OnX, 18, 0xE7, Qt::Key_Ccedilla, Plain, "ç", "9" },
    { "French", OnX, 19, 0xE0, Qt::Key_Agrave, Plain, "à", "0" },
    { "French", OnX, 11, 0x32, Qt::Key_2, Shift, "2", "2" },
    { "French", OnX, 49, 0xB2, Qt::Key_twosuperior, Plain, "²", "SingleQuote" },
    { "French", OnX, 20, 0x29, Qt::Key_ParenRight, Plain, ")", "LeftBracket" },
    { "French", OnX, 21, 0x3D, Qt::Key_Equal, Plain, "=", "Equals" },
    { "French", OnX, 34, 0xFE52, Qt::Key_Dead_Circumflex, Plain, "^ (dead)", "RightBracket" },
    { "French", OnX, 35, 0x24, Qt::Key_Dollar, Plain, "$", "Semicolon" },
    { "French", OnX, 48, 0xF9, Qt::Key_Ugrave, Plain, "ù", "Tilde" },
    { "French", OnX, 51, 0x2A, Qt::Key_Asterisk, Plain, "*", "Backslash" },
    { "French", OnX, 58, 0x2C, Qt::Key_Comma, Plain, ",", "Comma" },
    { "French", OnX, 59, 0x3B, Qt::Key_Semicolon, Plain, ";", "Period" },
    { "French", OnX, 59, 0x2E, Qt::Key_Period, Shift, ".", "Period" },
    { "French", OnX, 60, 0x3A, Qt::Key_Colon, Plain, ":", "Slash" },
    { "French", OnX, 61, 0x21, Qt::Key_Exclam, Plain, "!", "" },
    { "French", OnX, 94, 0x3C, Qt::Key_Less, Plain, "<", "" },
    { "French", OnX, 24, 0x61, Qt::Key_A, Plain, "a", "A" },
    { "French", OnX, 47, 0x6D, Qt::Key_M, Plain, "m", "M" },
    { "French", OnWindows, 0x02, 0x31, Qt::Key_Ampersand, Plain, "&", "1" },
    { "French", OnWindows, 0x03, 0x32, Qt::Key_Eacute, Plain, "é", "2" },
    { "French", OnWindows, 0x07, 0x36, Qt::Key_Minus, Plain, "-", "6" },
    { "French", OnWindows, 0x0B, 0x30, Qt::Key_Agrave, Plain, "à", "0" },
    { "French", OnWindows, 0x29, 0xDE, Qt::Key_twosuperior, Plain, "²", "SingleQuote" },
    { "French", OnWindows, 0x0C, 0xDB, Qt::Key_ParenRight, Plain, ")", "LeftBracket" },
    { "French", OnWindows, 0x0D, 0xBB, Qt::Key_Equal, Plain, "=", "Equals" },
    { "French", OnWindows, 0x1A, 0xDD, Qt::Key_Dead_Circumflex, Plain, "^ (dead)", "RightBracket" },
    { "French", OnWindows, 0x1B, 0xBA, Qt::Key_Dollar, Plain, "$", "Semicolon" },
    { "French", OnWindows, 0x28, 0xC0, Qt::Key_Ugrave, Plain, "ù", "Tilde" },
    { "French", OnWindows, 0x2B, 0xDC, Qt::Key_Asterisk, Plain, "*", "Backslash" },
    { "French", OnWindows, 0x32, 0xBC, Qt::Key_Comma, Plain, ",", "Comma" },
    { "French", OnWindows, 0x33, 0xBE, Qt::Key_Semicolon, Plain, ";", "Period" },
    { "French", OnWindows, 0x34, 0xBF, Qt::Key_Colon, Plain, ":", "Slash" },
    { "French", OnWindows, 0x35, 0xDF, Qt::Key_Exclam, Plain, "!", "" },
    { "French", OnWindows, 0x56, 0xE2, Qt::Key_Less, Plain, "<", "" },
    { "French", OnWindows, 0x10, 0x41, Qt::Key_A, Plain, "a", "A" },

    // German: Shift tells the French ";" from the German one, Caps Lock changes "ü".
    { "German", OnX, 20, 0xDF, Qt::Key_ssharp, Plain, "ß", "LeftBracket" },
    { "German", OnX, 20, 0x3F, Qt::Key_Question, Shift, "?", "LeftBracket" },
    { "German", OnX, 21, 0xFE51, Qt::Key_Dead_Acute, Plain, "´ (dead)", "RightBracket" },
    { "German", OnX, 34, 0xFC, Qt::Key_Udiaeresis, Plain, "ü", "Semicolon" },
    { "German", OnX, 34, 0xDC, Qt::Key_Udiaeresis, Plain, "Ü, Caps Lock on", "Semicolon" },
    { "German", OnX, 35, 0x2B, Qt::Key_Plus, Plain, "+", "Equals" },
    { "German", OnX, 47, 0xF6, Qt::Key_Odiaeresis, Plain, "ö", "Tilde" },
    { "German", OnX, 48, 0xE4, Qt::Key_Adiaeresis, Plain, "ä", "SingleQuote" },
    { "German", OnX, 49, 0xFE52, Qt::Key_Dead_Circumflex, Plain, "^ (dead)", "Backslash" },
    { "German", OnX, 51, 0x23, Qt::Key_NumberSign, Plain, "#", "Slash" },
    { "German", OnX, 59, 0x3B, Qt::Key_Semicolon, Shift, ";", "Comma" },
    { "German", OnX, 60, 0x3A, Qt::Key_Colon, Shift, ":", "Period" },
    { "German", OnX, 61, 0x2D, Qt::Key_Minus, Plain, "-", "Minus" },
    { "German", OnX, 15, 0x26, Qt::Key_Ampersand, Shift, "&", "6" },
    { "German", OnX, 94, 0x3C, Qt::Key_Less, Plain, "<", "" },
    { "German", OnX, 29, 0x7A, Qt::Key_Z, Plain, "z", "Z" },
    { "German", OnWindows, 0x0C, 0xDB, Qt::Key_ssharp, Plain, "ß", "LeftBracket" },
    { "German", OnWindows, 0x0D, 0xDD, Qt::Key_Dead_Acute, Plain, "´ (dead)", "RightBracket" },
    { "German", OnWindows, 0x1A, 0xBA, Qt::Key_Udiaeresis, Plain, "ü", "Semicolon" },
    { "German", OnWindows, 0x1B, 0xBB, Qt::Key_Plus, Plain, "+", "Equals" },
    { "German", OnWindows, 0x27, 0xC0, Qt::Key_Odiaeresis, Plain, "ö", "Tilde" },
    { "German", OnWindows, 0x28, 0xDE, Qt::Key_Adiaeresis, Plain, "ä", "SingleQuote" },
    { "German", OnWindows, 0x29, 0xDC, Qt::Key_Dead_Circumflex, Plain, "^ (dead)", "Backslash" },
    { "German", OnWindows, 0x2B, 0xBF, Qt::Key_NumberSign, Plain, "#", "Slash" },
    { "German", OnWindows, 0x35, 0xBD, Qt::Key_Minus, Plain, "-", "Minus" },
    { "German", OnWindows, 0x56, 0xE2, Qt::Key_Less, Plain, "<", "" },
    { "German", OnWindows, 0x15, 0x5A, Qt::Key_Z, Plain, "z", "Z" },

    // No native codes (a synthesised press, Wayland without them) or a layout not recorded
    // (German without dead keys): the Qt key code decides.
    { "none", OnWindows, 0, 0, Qt::Key_Semicolon, Plain, ";", "Semicolon" },
    { "none", OnX, 0, 0, Qt::Key_Semicolon, Plain, ";", "Semicolon" },
    { "German without dead keys", OnX, 49, 0x5E, Qt::Key_AsciiCircum, Plain, "^", "" },
};
} // namespace

class tst_core_keycodes : public QObject
{
    Q_OBJECT

private slots:
    void keyNameForKeyCode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("keyName");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
        QTest::newRow("letter") << int(Qt::Key_F) << none << "F";
        QTest::newRow("letter with Shift held")
            << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Q";
        QTest::newRow("digit") << int(Qt::Key_7) << none << "7";
        QTest::newRow("F12") << int(Qt::Key_F12) << none << "F12";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "Escape";
        QTest::newRow("Print Screen") << int(Qt::Key_Print) << none << "PrintScrn";
        QTest::newRow("back quote") << int(Qt::Key_QuoteLeft) << none << "Tilde";
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                   << "Tab";
        QTest::newRow("Space") << int(Qt::Key_Space) << none << "Space";
        QTest::newRow("main Enter") << int(Qt::Key_Return) << none << "Enter";
        QTest::newRow("pad Enter") << int(Qt::Key_Enter) << pad << "Enter";
        QTest::newRow("Shift") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Shift";
        QTest::newRow("Ctrl") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier) << "Ctrl";
        QTest::newRow("main slash") << int(Qt::Key_Slash) << none << "Slash";
        QTest::newRow("pad slash") << int(Qt::Key_Slash) << pad << "GreySlash";
        QTest::newRow("main minus") << int(Qt::Key_Minus) << none << "Minus";
        QTest::newRow("pad minus") << int(Qt::Key_Minus) << pad << "GreyMinus";
        QTest::newRow("main period") << int(Qt::Key_Period) << none << "Period";
        QTest::newRow("pad point, Num Lock on") << int(Qt::Key_Period) << pad << "NumPadPeriod";
        QTest::newRow("pad point, Num Lock off") << int(Qt::Key_Delete) << pad << "NumPadPeriod";
        QTest::newRow("main Delete") << int(Qt::Key_Delete) << none << "Delete";
        QTest::newRow("main Home") << int(Qt::Key_Home) << none << "Home";
        QTest::newRow("main Up") << int(Qt::Key_Up) << none << "Up";
        QTest::newRow("Num Lock counted on the pad") << int(Qt::Key_NumLock) << pad << "NumLock";
        // Keys the keyboard's pictures do not show.
        QTest::newRow("Alt belongs to the menus")
            << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << "";
        QTest::newRow("Windows key") << int(Qt::Key_Meta) << Qt::KeyboardModifiers(Qt::MetaModifier) << "";
        QTest::newRow("context-menu key") << int(Qt::Key_Menu) << none << "";
        QTest::newRow("F13") << int(Qt::Key_F13) << none << "";
        QTest::newRow("a character of another keyboard") << int(Qt::Key_Adiaeresis) << none << "";
        QTest::newRow("unknown") << int(Qt::Key_unknown) << none << "";

        // The pad's digits by their place, with Num Lock on and off.
        const struct
        {
            Qt::Key numLockOn;
            Qt::Key numLockOff;
        } digits[] = { { Qt::Key_0, Qt::Key_Insert }, { Qt::Key_1, Qt::Key_End }, { Qt::Key_2, Qt::Key_Down },
            { Qt::Key_3, Qt::Key_PageDown }, { Qt::Key_4, Qt::Key_Left }, { Qt::Key_5, Qt::Key_Clear },
            { Qt::Key_6, Qt::Key_Right }, { Qt::Key_7, Qt::Key_Home }, { Qt::Key_8, Qt::Key_Up },
            { Qt::Key_9, Qt::Key_PageUp } };
        for (int digit = 0; digit < 10; ++digit) {
            const QString name = QStringLiteral("NumPad%1").arg(digit);
            QTest::addRow("pad %d, Num Lock on", digit) << int(digits[digit].numLockOn) << pad << name;
            QTest::addRow("pad %d, Num Lock off", digit) << int(digits[digit].numLockOff) << pad << name;
        }
    }

    void keyNameForKeyCode()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, keyName);
        QCOMPARE(QString(KeyNameForKeyCode(key, modifiers)), keyName);
    }

    // Presses as the three layouts report them, each under the name its key has in the game: on
    // Windows by the virtual-key code, on X by the key code and the keysym. The Qt key code alone
    // names the key only where those say nothing.
    void keyNameForKeyPress_data()
    {
        QTest::addColumn<NativeKeyCodes>("codes");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<quint32>("virtualKey");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("keyName");
        for (const RecordedPress &press : RecordedPresses) {
            QTest::addRow("%s, %s: %s", press.layout, press.codes == OnWindows ? "Windows" : "X", press.typed)
                << press.codes << press.scanCode << press.virtualKey << press.key << press.modifiers
                << QString::fromLatin1(press.keyName);
        }
    }

    void keyNameForKeyPress()
    {
        QFETCH(NativeKeyCodes, codes);
        QFETCH(quint32, scanCode);
        QFETCH(quint32, virtualKey);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, keyName);
        QCOMPARE(QString(KeyNameForKeyPress({ key, modifiers, scanCode, virtualKey }, codes)), keyName);
    }

    // A key press opens what a click opens, so the table can only name keys that have a picture,
    // and every picture but Alt's has a key that reaches it.
    void table_namesExactlyThePicturesKeyNames()
    {
        QSet<QString> pictures;
        for (const KeyLabel &label : KeyboardMap()) {
            if (label.usable())
                pictures << QString(label.keyName);
        }
        QSet<QString> reached;
        QSet<QPair<int, bool>> codes;
        for (const KeyCode &code : KeyCodes()) {
            QVERIFY2(pictures.contains(QString(code.keyName)), code.keyName.data());
            reached << QString(code.keyName);
            QVERIFY2(!codes.contains({ code.key, code.keypad }), code.keyName.data());
            codes << QPair<int, bool>(code.key, code.keypad);
        }
        pictures.remove(QStringLiteral("Alt"));
        QCOMPARE(reached, pictures);
    }
};

QTEST_APPLESS_MAIN(tst_core_keycodes)
#include "tst_core_keycodes.moc"
