#include "core/bindings/KeyCodes.h"

#include <algorithm>

namespace bindex {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr bool Main = false;
constexpr bool Pad = true;

// Qt key code, numeric pad, key name
constexpr KeyCode Table[] = {
    // Row 1: Escape, function keys, PrtScr / Scroll Lock / Pause.
    { Qt::Key_Escape, Main, "Escape"_L1 },
    { Qt::Key_F1, Main, "F1"_L1 },
    { Qt::Key_F2, Main, "F2"_L1 },
    { Qt::Key_F3, Main, "F3"_L1 },
    { Qt::Key_F4, Main, "F4"_L1 },
    { Qt::Key_F5, Main, "F5"_L1 },
    { Qt::Key_F6, Main, "F6"_L1 },
    { Qt::Key_F7, Main, "F7"_L1 },
    { Qt::Key_F8, Main, "F8"_L1 },
    { Qt::Key_F9, Main, "F9"_L1 },
    { Qt::Key_F10, Main, "F10"_L1 },
    { Qt::Key_F11, Main, "F11"_L1 },
    { Qt::Key_F12, Main, "F12"_L1 },
    { Qt::Key_Print, Main, "PrintScrn"_L1 },
    { Qt::Key_ScrollLock, Main, "ScrollLock"_L1 },
    { Qt::Key_Pause, Main, "Pause"_L1 },

    // Row 2: number row, Insert / Home / Page Up, numeric pad top row.
    { Qt::Key_QuoteLeft, Main, "Tilde"_L1 },
    { Qt::Key_AsciiTilde, Main, "Tilde"_L1 },
    { Qt::Key_1, Main, "1"_L1 },
    { Qt::Key_2, Main, "2"_L1 },
    { Qt::Key_3, Main, "3"_L1 },
    { Qt::Key_4, Main, "4"_L1 },
    { Qt::Key_5, Main, "5"_L1 },
    { Qt::Key_6, Main, "6"_L1 },
    { Qt::Key_7, Main, "7"_L1 },
    { Qt::Key_8, Main, "8"_L1 },
    { Qt::Key_9, Main, "9"_L1 },
    { Qt::Key_0, Main, "0"_L1 },
    { Qt::Key_Minus, Main, "Minus"_L1 },
    { Qt::Key_Equal, Main, "Equals"_L1 },
    { Qt::Key_Backspace, Main, "Backspace"_L1 },
    { Qt::Key_Insert, Main, "Insert"_L1 },
    { Qt::Key_Home, Main, "Home"_L1 },
    { Qt::Key_PageUp, Main, "PageUp"_L1 },
    { Qt::Key_NumLock, Main, "NumLock"_L1 },
    { Qt::Key_Slash, Pad, "GreySlash"_L1 },
    { Qt::Key_Asterisk, Pad, "GreyStar"_L1 },
    { Qt::Key_Minus, Pad, "GreyMinus"_L1 },

    // Row 3: Tab row, Delete / End / Page Down, numeric pad 7 8 9 +.
    { Qt::Key_Tab, Main, "Tab"_L1 },
    // Shift+Tab, as Qt reports it.
    { Qt::Key_Backtab, Main, "Tab"_L1 },
    { Qt::Key_Q, Main, "Q"_L1 },
    { Qt::Key_W, Main, "W"_L1 },
    { Qt::Key_E, Main, "E"_L1 },
    { Qt::Key_R, Main, "R"_L1 },
    { Qt::Key_T, Main, "T"_L1 },
    { Qt::Key_Y, Main, "Y"_L1 },
    { Qt::Key_U, Main, "U"_L1 },
    { Qt::Key_I, Main, "I"_L1 },
    { Qt::Key_O, Main, "O"_L1 },
    { Qt::Key_P, Main, "P"_L1 },
    { Qt::Key_BracketLeft, Main, "LeftBracket"_L1 },
    { Qt::Key_BracketRight, Main, "RightBracket"_L1 },
    { Qt::Key_Backslash, Main, "Backslash"_L1 },
    { Qt::Key_Delete, Main, "Delete"_L1 },
    { Qt::Key_End, Main, "End"_L1 },
    { Qt::Key_PageDown, Main, "PageDown"_L1 },
    { Qt::Key_7, Pad, "NumPad7"_L1 },
    { Qt::Key_8, Pad, "NumPad8"_L1 },
    { Qt::Key_9, Pad, "NumPad9"_L1 },
    { Qt::Key_Plus, Pad, "GreyPlus"_L1 },

    // Row 4: Caps Lock row, numeric pad 4 5 6.
    { Qt::Key_CapsLock, Main, "CapsLock"_L1 },
    { Qt::Key_A, Main, "A"_L1 },
    { Qt::Key_S, Main, "S"_L1 },
    { Qt::Key_D, Main, "D"_L1 },
    { Qt::Key_F, Main, "F"_L1 },
    { Qt::Key_G, Main, "G"_L1 },
    { Qt::Key_H, Main, "H"_L1 },
    { Qt::Key_J, Main, "J"_L1 },
    { Qt::Key_K, Main, "K"_L1 },
    { Qt::Key_L, Main, "L"_L1 },
    { Qt::Key_Semicolon, Main, "Semicolon"_L1 },
    { Qt::Key_Apostrophe, Main, "SingleQuote"_L1 },
    { Qt::Key_Return, Main, "Enter"_L1 },
    { Qt::Key_4, Pad, "NumPad4"_L1 },
    { Qt::Key_5, Pad, "NumPad5"_L1 },
    { Qt::Key_6, Pad, "NumPad6"_L1 },

    // Row 5: Shift row, Up arrow, numeric pad 1 2 3 Enter.
    { Qt::Key_Shift, Main, "Shift"_L1 },
    { Qt::Key_Z, Main, "Z"_L1 },
    { Qt::Key_X, Main, "X"_L1 },
    { Qt::Key_C, Main, "C"_L1 },
    { Qt::Key_V, Main, "V"_L1 },
    { Qt::Key_B, Main, "B"_L1 },
    { Qt::Key_N, Main, "N"_L1 },
    { Qt::Key_M, Main, "M"_L1 },
    { Qt::Key_Comma, Main, "Comma"_L1 },
    { Qt::Key_Period, Main, "Period"_L1 },
    { Qt::Key_Slash, Main, "Slash"_L1 },
    { Qt::Key_Up, Main, "Up"_L1 },
    { Qt::Key_1, Pad, "NumPad1"_L1 },
    { Qt::Key_2, Pad, "NumPad2"_L1 },
    { Qt::Key_3, Pad, "NumPad3"_L1 },
    { Qt::Key_Enter, Pad, "Enter"_L1 },
    // Some systems report the pad's Enter without the pad.
    { Qt::Key_Enter, Main, "Enter"_L1 },

    // Row 6: bottom row, Left / Down / Right arrows, numeric pad 0 and point.
    { Qt::Key_Control, Main, "Ctrl"_L1 },
    { Qt::Key_Space, Main, "Space"_L1 },
    { Qt::Key_Left, Main, "Left"_L1 },
    { Qt::Key_Down, Main, "Down"_L1 },
    { Qt::Key_Right, Main, "Right"_L1 },
    { Qt::Key_0, Pad, "NumPad0"_L1 },
    { Qt::Key_Period, Pad, "NumPadPeriod"_L1 },
    // Where the decimal separator is a comma, the pad's point types one.
    { Qt::Key_Comma, Pad, "NumPadPeriod"_L1 },

    // The numeric pad with Num Lock off: the same keys, as the movement keys they then are.
    { Qt::Key_Home, Pad, "NumPad7"_L1 },
    { Qt::Key_Up, Pad, "NumPad8"_L1 },
    { Qt::Key_PageUp, Pad, "NumPad9"_L1 },
    { Qt::Key_Left, Pad, "NumPad4"_L1 },
    // The pad's 5 has no movement of its own.
    { Qt::Key_Clear, Pad, "NumPad5"_L1 },
    { Qt::Key_Right, Pad, "NumPad6"_L1 },
    { Qt::Key_End, Pad, "NumPad1"_L1 },
    { Qt::Key_Down, Pad, "NumPad2"_L1 },
    { Qt::Key_PageDown, Pad, "NumPad3"_L1 },
    { Qt::Key_Insert, Pad, "NumPad0"_L1 },
    { Qt::Key_Delete, Pad, "NumPadPeriod"_L1 },
};

const KeyCode *Find(int key, bool keypad)
{
    const auto row = std::find_if(std::begin(Table), std::end(Table),
        [&](const KeyCode &code) { return code.key == key && code.keypad == keypad; });
    return row == std::end(Table) ? nullptr : row;
}

struct VirtualKey
{
    quint32 code;
    QLatin1String keyName;
};

// The punctuation keys' virtual-key codes, named as the game names them. Which key of the
// keyboard sends which code is the layout's business.
constexpr VirtualKey PunctuationKeys[] = {
    { 0xBA, "Semicolon"_L1 }, // VK_OEM_1
    { 0xBB, "Equals"_L1 }, // VK_OEM_PLUS
    { 0xBC, "Comma"_L1 }, // VK_OEM_COMMA
    { 0xBD, "Minus"_L1 }, // VK_OEM_MINUS
    { 0xBE, "Period"_L1 }, // VK_OEM_PERIOD
    { 0xBF, "Slash"_L1 }, // VK_OEM_2
    { 0xC0, "Tilde"_L1 }, // VK_OEM_3
    { 0xDB, "LeftBracket"_L1 }, // VK_OEM_4
    { 0xDC, "Backslash"_L1 }, // VK_OEM_5
    { 0xDD, "RightBracket"_L1 }, // VK_OEM_6
    { 0xDE, "SingleQuote"_L1 }, // VK_OEM_7
};

// The dead keys' keysyms; every other symbol below is a Latin-1 character, whose keysym is its
// code.
constexpr quint32 DeadGrave = 0xFE50;
constexpr quint32 DeadAcute = 0xFE51;
constexpr quint32 DeadCircumflex = 0xFE52;
constexpr quint32 DeadDiaeresis = 0xFE57;

struct XKey
{
    quint32 keyCode;
    quint32 unshifted; // the keysym the key types alone
    quint32 shifted; // and with Shift
    QLatin1String keyName; // the name its virtual-key code on Windows has in the game
};

// Layout by layout, the keys whose symbols differ between layouts, but not the letters. Where two
// layouts give one key the same symbol and different names (Shift with the French "²" types the
// US "~"), the first layout listed wins.
constexpr XKey XKeys[] = {
    // US.
    { 49, u'`', u'~', "Tilde"_L1 },
    { 10, u'1', u'!', "1"_L1 },
    { 11, u'2', u'@', "2"_L1 },
    { 12, u'3', u'#', "3"_L1 },
    { 13, u'4', u'$', "4"_L1 },
    { 14, u'5', u'%', "5"_L1 },
    { 15, u'6', u'^', "6"_L1 },
    { 16, u'7', u'&', "7"_L1 },
    { 17, u'8', u'*', "8"_L1 },
    { 18, u'9', u'(', "9"_L1 },
    { 19, u'0', u')', "0"_L1 },
    { 20, u'-', u'_', "Minus"_L1 },
    { 21, u'=', u'+', "Equals"_L1 },
    { 34, u'[', u'{', "LeftBracket"_L1 },
    { 35, u']', u'}', "RightBracket"_L1 },
    { 51, u'\\', u'|', "Backslash"_L1 },
    { 47, u';', u':', "Semicolon"_L1 },
    { 48, u'\'', u'"', "SingleQuote"_L1 },
    { 59, u',', u'<', "Comma"_L1 },
    { 60, u'.', u'>', "Period"_L1 },
    { 61, u'/', u'?', "Slash"_L1 },

    // French (AZERTY). The key right of ":" (VK_OEM_8) and the one left of "w" (VK_OEM_102) have
    // no name in the game.
    { 49, u'²', u'~', "SingleQuote"_L1 },
    { 10, u'&', u'1', "1"_L1 },
    { 11, u'é', u'2', "2"_L1 },
    { 12, u'"', u'3', "3"_L1 },
    { 13, u'\'', u'4', "4"_L1 },
    { 14, u'(', u'5', "5"_L1 },
    { 15, u'-', u'6', "6"_L1 },
    { 16, u'è', u'7', "7"_L1 },
    { 17, u'_', u'8', "8"_L1 },
    { 18, u'ç', u'9', "9"_L1 },
    { 19, u'à', u'0', "0"_L1 },
    { 20, u')', u'°', "LeftBracket"_L1 },
    { 21, u'=', u'+', "Equals"_L1 },
    { 34, DeadCircumflex, DeadDiaeresis, "RightBracket"_L1 },
    { 35, u'$', u'£', "Semicolon"_L1 },
    { 51, u'*', u'µ', "Backslash"_L1 },
    { 48, u'ù', u'%', "Tilde"_L1 },
    { 58, u',', u'?', "Comma"_L1 },
    { 59, u';', u'.', "Period"_L1 },
    { 60, u':', u'/', "Slash"_L1 },

    // German (QWERTZ). The key left of "y" (VK_OEM_102) has no name in the game.
    { 49, DeadCircumflex, u'°', "Backslash"_L1 },
    { 10, u'1', u'!', "1"_L1 },
    { 11, u'2', u'"', "2"_L1 },
    { 12, u'3', u'§', "3"_L1 },
    { 13, u'4', u'$', "4"_L1 },
    { 14, u'5', u'%', "5"_L1 },
    { 15, u'6', u'&', "6"_L1 },
    { 16, u'7', u'/', "7"_L1 },
    { 17, u'8', u'(', "8"_L1 },
    { 18, u'9', u')', "9"_L1 },
    { 19, u'0', u'=', "0"_L1 },
    { 20, u'ß', u'?', "LeftBracket"_L1 },
    { 21, DeadAcute, DeadGrave, "RightBracket"_L1 },
    { 34, u'ü', u'Ü', "Semicolon"_L1 },
    { 35, u'+', u'*', "Equals"_L1 },
    { 51, u'#', u'\'', "Slash"_L1 },
    { 47, u'ö', u'Ö', "Tilde"_L1 },
    { 48, u'ä', u'Ä', "SingleQuote"_L1 },
    { 59, u',', u';', "Comma"_L1 },
    { 60, u'.', u':', "Period"_L1 },
    { 61, u'-', u'_', "Minus"_L1 },
};

} // namespace

std::span<const KeyCode> KeyCodes()
{
    return Table;
}

QLatin1String KeyNameForKeyCode(int key, Qt::KeyboardModifiers modifiers)
{
    const KeyCode *code = nullptr;
    // A key that is on the pad but stands for no key of the pad's own (Num Lock, on systems that
    // count it as a pad key) is the main key of that code.
    if (modifiers.testFlag(Qt::KeypadModifier))
        code = Find(key, true);
    if (!code)
        code = Find(key, false);
    return code ? code->keyName : QLatin1String();
}

QLatin1String KeyNameForVirtualKey(quint32 virtualKey)
{
    // The letters' and the digits' codes are their characters, as Qt's key codes for them are.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return Find(int(virtualKey), false)->keyName;
    for (const VirtualKey &key : PunctuationKeys) {
        if (key.code == virtualKey)
            return key.keyName;
    }
    return {};
}

QLatin1String KeyNameForXKey(quint32 keyCode, quint32 keysym, bool shifted)
{
    // The symbol of the state the key was pressed in first; then either, for the states that
    // change a key's symbol without Shift (Caps Lock makes "ü" type "Ü").
    for (const XKey &key : XKeys) {
        if (key.keyCode == keyCode && keysym == (shifted ? key.shifted : key.unshifted))
            return key.keyName;
    }
    for (const XKey &key : XKeys) {
        if (key.keyCode == keyCode && (keysym == key.unshifted || keysym == key.shifted))
            return key.keyName;
    }
    return {};
}

QLatin1String KeyNameForKeyPress(const PressedKey &pressed, NativeKeyCodes codes)
{
    const QLatin1String native = codes == NativeKeyCodes::Windows
        ? KeyNameForVirtualKey(pressed.nativeVirtualKey)
        : KeyNameForXKey(
            pressed.nativeScanCode, pressed.nativeVirtualKey, pressed.modifiers.testFlag(Qt::ShiftModifier));
    return native.isEmpty() ? KeyNameForKeyCode(pressed.key, pressed.modifiers) : native;
}

} // namespace bindex
