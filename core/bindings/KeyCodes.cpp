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

} // namespace bindex
