#pragma once
// The key names of user.ini's "Engine.Input" section and the on-screen keyboard that shows them.
//
// The tables are data, one row a line, in the order the program shows them. Places and sizes are
// in twips (15 to a pixel at 96 dots per inch). The keyboard table is the one source of the
// key names it shows: which names two labels share, and how many distinct names there are, are
// derived from it, and the other lists are checked against it when the program is built.

#include <QLatin1String>
#include <QString>

#include <cstdint>
#include <span>

namespace bindex {

// Key state colours, as &H00BBGGRR& values (blue, green and red bytes).
inline constexpr std::uint32_t NoActionColour = 0x000000C0;
inline constexpr std::uint32_t ActionColour = 0x00800000;
inline constexpr std::uint32_t UnusableColour = 0x00C0C0C0;

struct KeyLabel
{
    QLatin1String control; // object name of the label on the main window, e.g. "lblNumpadEnter"
    QLatin1String caption; // empty for the unusable keys
    QLatin1String keyName; // entry name in "Engine.Input"; empty for the three unusable keys
    int left;
    int top;
    int width;
    int height;

    constexpr bool usable() const { return !keyName.isEmpty(); }
};

// Every key label (104), row by row from left to right.
std::span<const KeyLabel> KeyboardMap();

// The key names that two labels share (Enter, Shift, Ctrl, Alt), in the keyboard's order, each
// with its labels in the order the keyboard refresh paints them.
struct SharedKeyName
{
    QLatin1String keyName;
    QLatin1String firstLabel;
    QLatin1String secondLabel;
};
std::span<const SharedKeyName> SharedKeyNames();

// The items of the editor's key list: item 0 is the empty entry, then every key name the editor
// offers, those of the keyboard among them.
std::span<const QLatin1String> KeyNameList();

// Each distinct key name of the keyboard once, in the order the keyboard refresh looks them up.
std::span<const QLatin1String> RefreshOrder();

// The labels that carry this key name (one, or two for a shared name), in refresh order.
// Matching is exact: key names are written exactly as listed.
std::span<const KeyLabel *const> LabelsForKeyName(QLatin1String keyName);

// Whether a key whose entry reads back as `value` counts as having an action: anything but the
// empty string and a single space.
bool HasAction(const QString &value);

} // namespace bindex
