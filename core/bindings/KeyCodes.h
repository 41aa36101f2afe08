#pragma once
// Which on-screen key a key of the real keyboard is: Qt's key codes, with the numeric pad's keys
// told apart by Qt::KeypadModifier, to the key names that the keys' pictures preset in the editor.
//
// The game names a key by the Windows virtual-key code that the keyboard layout gives it, not by
// the character it types: on a French keyboard the key that types "&" is "1", on a German one the
// key that types "ß" is "LeftBracket". A key press is therefore read by the system's own codes
// first (the virtual-key code on Windows; on X the key code with the keysym, which tells the
// layout), and by Qt's key code only where those say nothing the table knows.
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

// The key name of a Windows virtual-key code whose key the layout decides: the letters, the
// digits of the main block and the punctuation keys (VK_OEM_1 to VK_OEM_7). Empty for every other
// code, among them the two the game has no name for (VK_OEM_8, VK_OEM_102) and the keys that
// are the same on every layout, which Qt's key code tells well enough.
QLatin1String KeyNameForVirtualKey(quint32 virtualKey);

// The key name that the Windows layout gives the key of the X key code `keyCode` (evdev's code
// plus 8) when it types `keysym`, for the US, French and German layouts; `shifted` tells which of
// the key's two symbols to expect. Empty for a key or symbol of none of them (the letters among
// them: Qt's key code follows the typed letter, as the virtual-key code does).
QLatin1String KeyNameForXKey(quint32 keyCode, quint32 keysym, bool shifted);

// What a key press reports of its key: Qt's key code and modifiers, and the codes of the system's
// own keyboard handling that Qt passes on, 0 where it has none (a synthesised press, a Wayland
// compositor that gives none).
struct PressedKey
{
    int key; // a Qt::Key
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode; // QKeyEvent::nativeScanCode()
    quint32 nativeVirtualKey; // QKeyEvent::nativeVirtualKey()
};

// How the native codes read: on Windows the virtual key is the virtual-key code; on X, and on
// Wayland through the same keyboard library, the scan code is the X key code and the virtual key
// the keysym it typed.
enum class NativeKeyCodes {
    Windows,
    X11,
};

#ifdef Q_OS_WIN
inline constexpr NativeKeyCodes SystemKeyCodes = NativeKeyCodes::Windows;
#else
inline constexpr NativeKeyCodes SystemKeyCodes = NativeKeyCodes::X11;
#endif

// The key name of a pressed key, by its native codes where they name a key (above) and else by
// KeyNameForKeyCode; empty when no picture stands for the key.
QLatin1String KeyNameForKeyPress(const PressedKey &pressed, NativeKeyCodes codes = SystemKeyCodes);

} // namespace bindex
