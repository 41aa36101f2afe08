#pragma once
// Which on-screen key a key of the real keyboard is: Qt's key codes, with the numeric pad's keys
// told apart by Qt::KeypadModifier, to the key names that the keys' pictures preset in the editor.
//
// The numeric pad's keys go by their place, whatever Num Lock makes them type: the pad's 7 is
// "NumPad7" whether it comes as Key_7 or as Key_Home. Like the pictures, the table does not tell
// left from right (both Shift keys give "Shift") nor the pad's Enter from the main one.
//
// Alt is not in the table: it belongs to the menus. The three keys without a binding (the two
// Windows keys and the context-menu key) are not in it either.

#include <QLatin1String>
#include <Qt>

#include <span>

namespace bindex {

struct KeyCode
{
    int key; // a Qt::Key
    bool keypad; // comes with Qt::KeypadModifier
    QLatin1String keyName; // a key name of KeyboardMap()
};

// The table, in the order of the keyboard map: row by row, then the numeric pad with Num Lock off.
std::span<const KeyCode> KeyCodes();

// The key name whose picture stands for the key `key` pressed with `modifiers`; empty when no
// picture does. Modifiers other than Qt::KeypadModifier do not change the key.
QLatin1String KeyNameForKeyCode(int key, Qt::KeyboardModifiers modifiers);

} // namespace bindex
