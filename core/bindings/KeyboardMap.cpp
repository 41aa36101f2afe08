#include "core/bindings/KeyboardMap.h"

#include <array>
#include <iterator>

namespace bindex {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int KeyHeight = 495;
constexpr int TallKeyHeight = 975;

// control, caption, key name, left, top, width, height
constexpr KeyLabel Keyboard[] = {
    // Row 1: Escape, function keys, PrtScr / Scroll Lock / Pause.
    { "lblESC"_L1, "ESC"_L1, "Escape"_L1, 360, 960, 495, KeyHeight },
    { "lblF1"_L1, "F1"_L1, "F1"_L1, 1080, 960, 495, KeyHeight },
    { "lblF2"_L1, "F2"_L1, "F2"_L1, 1560, 960, 495, KeyHeight },
    { "lblF3"_L1, "F3"_L1, "F3"_L1, 2040, 960, 495, KeyHeight },
    { "lblF4"_L1, "F4"_L1, "F4"_L1, 2520, 960, 495, KeyHeight },
    { "lblF5"_L1, "F5"_L1, "F5"_L1, 3240, 960, 495, KeyHeight },
    { "lblF6"_L1, "F6"_L1, "F6"_L1, 3720, 960, 495, KeyHeight },
    { "lblF7"_L1, "F7"_L1, "F7"_L1, 4200, 960, 495, KeyHeight },
    { "lblF8"_L1, "F8"_L1, "F8"_L1, 4680, 960, 495, KeyHeight },
    { "lblF9"_L1, "F9"_L1, "F9"_L1, 5400, 960, 495, KeyHeight },
    { "lblF10"_L1, "F10"_L1, "F10"_L1, 5880, 960, 495, KeyHeight },
    { "lblF11"_L1, "F11"_L1, "F11"_L1, 6360, 960, 495, KeyHeight },
    { "lblF12"_L1, "F12"_L1, "F12"_L1, 6840, 960, 495, KeyHeight },
    { "lblPrt"_L1, "PrtScr"_L1, "PrintScrn"_L1, 7440, 960, 495, KeyHeight },
    { "lblScr"_L1, "Scroll Lock"_L1, "ScrollLock"_L1, 7920, 960, 495, KeyHeight },
    { "lblPause"_L1, "Pause"_L1, "Pause"_L1, 8400, 960, 495, KeyHeight },

    // Row 2: number row, Insert / Home / Page Up, numeric pad top row.
    { "lblTilder"_L1, "~"_L1, "Tilde"_L1, 120, 1560, 495, KeyHeight },
    { "lbl1"_L1, "1"_L1, "1"_L1, 600, 1560, 495, KeyHeight },
    { "lbl2"_L1, "2"_L1, "2"_L1, 1080, 1560, 495, KeyHeight },
    { "lbl3"_L1, "3"_L1, "3"_L1, 1560, 1560, 495, KeyHeight },
    { "lbl4"_L1, "4"_L1, "4"_L1, 2040, 1560, 495, KeyHeight },
    { "lbl5"_L1, "5"_L1, "5"_L1, 2520, 1560, 495, KeyHeight },
    { "lbl6"_L1, "6"_L1, "6"_L1, 3000, 1560, 495, KeyHeight },
    { "lbl7"_L1, "7"_L1, "7"_L1, 3480, 1560, 495, KeyHeight },
    { "lbl8"_L1, "8"_L1, "8"_L1, 3960, 1560, 495, KeyHeight },
    { "lbl9"_L1, "9"_L1, "9"_L1, 4440, 1560, 495, KeyHeight },
    { "lbl0"_L1, "0"_L1, "0"_L1, 4920, 1560, 495, KeyHeight },
    { "lblDash"_L1, "-"_L1, "Minus"_L1, 5400, 1560, 495, KeyHeight },
    { "lblPlus"_L1, "="_L1, "Equals"_L1, 5880, 1560, 495, KeyHeight },
    { "lblBackspace"_L1, "Backspace"_L1, "Backspace"_L1, 6360, 1560, 975, KeyHeight },
    { "lblInsert"_L1, "Insert"_L1, "Insert"_L1, 7440, 1560, 495, KeyHeight },
    { "lblHome"_L1, "Home"_L1, "Home"_L1, 7920, 1560, 495, KeyHeight },
    { "lblPageUp"_L1, "Page Up"_L1, "PageUp"_L1, 8400, 1560, 495, KeyHeight },
    { "lblNumLock"_L1, "Num Lock"_L1, "NumLock"_L1, 9000, 1560, 495, KeyHeight },
    { "lblDivide"_L1, "/"_L1, "GreySlash"_L1, 9480, 1560, 495, KeyHeight },
    { "lblMultiply"_L1, "*"_L1, "GreyStar"_L1, 9960, 1560, 495, KeyHeight },
    { "lblMinus"_L1, "-"_L1, "GreyMinus"_L1, 10440, 1560, 495, KeyHeight },

    // Row 3: Tab row, Delete / End / Page Down, numeric pad 7 8 9 +.
    { "lblTab"_L1, "Tab"_L1, "Tab"_L1, 120, 2040, 735, KeyHeight },
    { "lblQ"_L1, "Q"_L1, "Q"_L1, 840, 2040, 495, KeyHeight },
    { "lblW"_L1, "W"_L1, "W"_L1, 1320, 2040, 495, KeyHeight },
    { "lblE"_L1, "E"_L1, "E"_L1, 1800, 2040, 495, KeyHeight },
    { "lblR"_L1, "R"_L1, "R"_L1, 2280, 2040, 495, KeyHeight },
    { "lblT"_L1, "T"_L1, "T"_L1, 2760, 2040, 495, KeyHeight },
    { "lblY"_L1, "Y"_L1, "Y"_L1, 3240, 2040, 495, KeyHeight },
    { "lblU"_L1, "U"_L1, "U"_L1, 3720, 2040, 495, KeyHeight },
    { "lblI"_L1, "I"_L1, "I"_L1, 4200, 2040, 495, KeyHeight },
    { "lblO"_L1, "O"_L1, "O"_L1, 4680, 2040, 495, KeyHeight },
    { "lblP"_L1, "P"_L1, "P"_L1, 5160, 2040, 495, KeyHeight },
    { "lblLeftBracket"_L1, "["_L1, "LeftBracket"_L1, 5640, 2040, 495, KeyHeight },
    { "lblRightBracket"_L1, "]"_L1, "RightBracket"_L1, 6120, 2040, 495, KeyHeight },
    { "lblBackSlash"_L1, "\\"_L1, "Backslash"_L1, 6600, 2040, 735, KeyHeight },
    { "lblDelete"_L1, "Delete"_L1, "Delete"_L1, 7440, 2040, 495, KeyHeight },
    { "lblEnd"_L1, "End"_L1, "End"_L1, 7920, 2040, 495, KeyHeight },
    { "lblPageDown"_L1, "Page Down"_L1, "PageDown"_L1, 8400, 2040, 495, KeyHeight },
    { "lblNumpad7"_L1, "7"_L1, "NumPad7"_L1, 9000, 2040, 495, KeyHeight },
    { "lblNumpad8"_L1, "8"_L1, "NumPad8"_L1, 9480, 2040, 495, KeyHeight },
    { "lblNumpad9"_L1, "9"_L1, "NumPad9"_L1, 9960, 2040, 495, KeyHeight },
    { "lblNumPadPlus"_L1, "+"_L1, "GreyPlus"_L1, 10440, 2040, 495, TallKeyHeight },

    // Row 4: Caps Lock row, numeric pad 4 5 6.
    { "lblCapsLock"_L1, "Caps Lock"_L1, "CapsLock"_L1, 120, 2520, 975, KeyHeight },
    { "lblA"_L1, "A"_L1, "A"_L1, 1080, 2520, 495, KeyHeight },
    { "lblS"_L1, "S"_L1, "S"_L1, 1560, 2520, 495, KeyHeight },
    { "lblD"_L1, "D"_L1, "D"_L1, 2040, 2520, 495, KeyHeight },
    { "lblF"_L1, "F"_L1, "F"_L1, 2520, 2520, 495, KeyHeight },
    { "lblG"_L1, "G"_L1, "G"_L1, 3000, 2520, 495, KeyHeight },
    { "lblH"_L1, "H"_L1, "H"_L1, 3480, 2520, 495, KeyHeight },
    { "lblJ"_L1, "J"_L1, "J"_L1, 3960, 2520, 495, KeyHeight },
    { "lblK"_L1, "K"_L1, "K"_L1, 4440, 2520, 495, KeyHeight },
    { "lblL"_L1, "L"_L1, "L"_L1, 4920, 2520, 495, KeyHeight },
    { "lblColon"_L1, ";"_L1, "Semicolon"_L1, 5400, 2520, 495, KeyHeight },
    { "lblQuotes"_L1, "'"_L1, "SingleQuote"_L1, 5880, 2520, 495, KeyHeight },
    { "lblEnter"_L1, "Enter"_L1, "Enter"_L1, 6360, 2520, 975, KeyHeight },
    { "lblNumpad4"_L1, "4"_L1, "NumPad4"_L1, 9000, 2520, 495, KeyHeight },
    { "lblNumpad5"_L1, "5"_L1, "NumPad5"_L1, 9480, 2520, 495, KeyHeight },
    { "lblNumpad6"_L1, "6"_L1, "NumPad6"_L1, 9960, 2520, 495, KeyHeight },

    // Row 5: Shift row, Up arrow, numeric pad 1 2 3 Enter.
    { "lblLeftShift"_L1, "Shift"_L1, "Shift"_L1, 120, 3000, 1215, KeyHeight },
    { "lblZ"_L1, "Z"_L1, "Z"_L1, 1320, 3000, 495, KeyHeight },
    { "lblX"_L1, "X"_L1, "X"_L1, 1800, 3000, 495, KeyHeight },
    { "lblC"_L1, "C"_L1, "C"_L1, 2280, 3000, 495, KeyHeight },
    { "lblV"_L1, "V"_L1, "V"_L1, 2760, 3000, 495, KeyHeight },
    { "lblB"_L1, "B"_L1, "B"_L1, 3240, 3000, 495, KeyHeight },
    { "lblN"_L1, "N"_L1, "N"_L1, 3720, 3000, 495, KeyHeight },
    { "lblM"_L1, "M"_L1, "M"_L1, 4200, 3000, 495, KeyHeight },
    { "lblLeftArrow"_L1, ","_L1, "Comma"_L1, 4680, 3000, 495, KeyHeight },
    { "lblRightArrow"_L1, "."_L1, "Period"_L1, 5160, 3000, 495, KeyHeight },
    { "lblQuestion"_L1, "/"_L1, "Slash"_L1, 5640, 3000, 495, KeyHeight },
    { "lblRightShift"_L1, "Shift"_L1, "Shift"_L1, 6120, 3000, 1215, KeyHeight },
    { "lblUp"_L1, "Up"_L1, "Up"_L1, 7920, 3000, 495, KeyHeight },
    { "lblNumpad1"_L1, "1"_L1, "NumPad1"_L1, 9000, 3000, 495, KeyHeight },
    { "lblNumpad2"_L1, "2"_L1, "NumPad2"_L1, 9480, 3000, 495, KeyHeight },
    { "lblNumpad3"_L1, "3"_L1, "NumPad3"_L1, 9960, 3000, 495, KeyHeight },
    { "lblNumpadEnter"_L1, "Enter"_L1, "Enter"_L1, 10440, 3000, 495, TallKeyHeight },

    // Row 6: bottom row, Left / Down / Right arrows, numeric pad 0 and point.
    { "lblLeftControl"_L1, "Ctrl"_L1, "Ctrl"_L1, 120, 3480, 735, KeyHeight },
    { "lblLeftWindow"_L1, {}, {}, 840, 3480, 735, KeyHeight },
    { "lblLeftAlt"_L1, "Alt"_L1, "Alt"_L1, 1560, 3480, 735, KeyHeight },
    { "lblSpace"_L1, "Space"_L1, "Space"_L1, 2280, 3480, 2295, KeyHeight },
    { "lblRightAlt"_L1, "Alt"_L1, "Alt"_L1, 4560, 3480, 735, KeyHeight },
    { "lblRightWindow"_L1, {}, {}, 5280, 3480, 735, KeyHeight },
    { "lblRightClick"_L1, {}, {}, 6000, 3480, 615, KeyHeight },
    { "lblRightControl"_L1, "Ctrl"_L1, "Ctrl"_L1, 6600, 3480, 735, KeyHeight },
    { "lblLeft"_L1, "Left"_L1, "Left"_L1, 7440, 3480, 495, KeyHeight },
    { "lblDown"_L1, "Down"_L1, "Down"_L1, 7920, 3480, 495, KeyHeight },
    { "lblRight"_L1, "Right"_L1, "Right"_L1, 8400, 3480, 495, KeyHeight },
    { "lblNumpad0"_L1, "0"_L1, "NumPad0"_L1, 9000, 3480, 975, KeyHeight },
    { "lblPeriod"_L1, "."_L1, "NumPadPeriod"_L1, 9960, 3480, 495, KeyHeight },
};

// Item 0 stands for "no key chosen".
constexpr QLatin1String KeyNames[] = {
    ""_L1,
    "LeftMouse"_L1,
    "MiddleMouse"_L1,
    "MouseWheelDown"_L1,
    "MouseWheelUp"_L1,
    "RightMouse"_L1,
    "Mouse4"_L1,
    "Mouse5"_L1,
    "Mouse6"_L1,
    "Mouse7"_L1,
    "Mouse8"_L1,
    "0"_L1,
    "1"_L1,
    "2"_L1,
    "3"_L1,
    "4"_L1,
    "5"_L1,
    "6"_L1,
    "7"_L1,
    "8"_L1,
    "9"_L1,
    "A"_L1,
    "B"_L1,
    "C"_L1,
    "D"_L1,
    "E"_L1,
    "F"_L1,
    "G"_L1,
    "H"_L1,
    "I"_L1,
    "J"_L1,
    "K"_L1,
    "L"_L1,
    "M"_L1,
    "N"_L1,
    "O"_L1,
    "P"_L1,
    "Q"_L1,
    "R"_L1,
    "S"_L1,
    "T"_L1,
    "U"_L1,
    "V"_L1,
    "W"_L1,
    "X"_L1,
    "Y"_L1,
    "Z"_L1,
    "F1"_L1,
    "F2"_L1,
    "F3"_L1,
    "F4"_L1,
    "F5"_L1,
    "F6"_L1,
    "F7"_L1,
    "F8"_L1,
    "F9"_L1,
    "F10"_L1,
    "F11"_L1,
    "F12"_L1,
    "F13"_L1,
    "F14"_L1,
    "F15"_L1,
    "F16"_L1,
    "F17"_L1,
    "F18"_L1,
    "F19"_L1,
    "F20"_L1,
    "F21"_L1,
    "F22"_L1,
    "F23"_L1,
    "F24"_L1,
    "NumPad0"_L1,
    "NumPad1"_L1,
    "NumPad2"_L1,
    "NumPad3"_L1,
    "NumPad4"_L1,
    "NumPad5"_L1,
    "NumPad6"_L1,
    "NumPad7"_L1,
    "NumPad8"_L1,
    "NumPad9"_L1,
    "NumPadPeriod"_L1,
    "GreyMinus"_L1,
    "GreyPlus"_L1,
    "GreySlash"_L1,
    "GreyStar"_L1,
    "Alt"_L1,
    "Backslash"_L1,
    "Backspace"_L1,
    "Cancel"_L1,
    "CapsLock"_L1,
    "Comma"_L1,
    "Ctrl"_L1,
    "Delete"_L1,
    "Down"_L1,
    "End"_L1,
    "Enter"_L1,
    "Equals"_L1,
    "Escape"_L1,
    "Execute"_L1,
    "Help"_L1,
    "Home"_L1,
    "Insert"_L1,
    "LControl"_L1,
    "Left"_L1,
    "LeftBracket"_L1,
    "LShift"_L1,
    "Minus"_L1,
    "None"_L1,
    "NumLock"_L1,
    "PageDown"_L1,
    "PageUp"_L1,
    "Pause"_L1,
    "Period"_L1,
    "Print"_L1,
    "PrintScrn"_L1,
    "RControl"_L1,
    "Right"_L1,
    "RightBracket"_L1,
    "RShift"_L1,
    "ScrollLock"_L1,
    "Select"_L1,
    "Semicolon"_L1,
    "Seperator"_L1,
    "Shift"_L1,
    "SingleQuote"_L1,
    "Slash"_L1,
    "Space"_L1,
    "Tab"_L1,
    "Tilde"_L1,
    "Up"_L1,
    "Joy1"_L1,
    "Joy2"_L1,
    "Joy3"_L1,
    "Joy4"_L1,
    "Joy5"_L1,
    "Joy6"_L1,
    "Joy7"_L1,
    "Joy8"_L1,
    "Joy9"_L1,
    "Joy10"_L1,
    "Joy11"_L1,
    "Joy12"_L1,
    "Joy13"_L1,
    "Joy14"_L1,
    "Joy15"_L1,
    "Joy16"_L1,
};

constexpr QLatin1String Refresh[] = {
    "A"_L1,
    "B"_L1,
    "C"_L1,
    "D"_L1,
    "E"_L1,
    "F"_L1,
    "G"_L1,
    "H"_L1,
    "I"_L1,
    "J"_L1,
    "K"_L1,
    "L"_L1,
    "M"_L1,
    "N"_L1,
    "O"_L1,
    "P"_L1,
    "Q"_L1,
    "R"_L1,
    "S"_L1,
    "T"_L1,
    "U"_L1,
    "V"_L1,
    "W"_L1,
    "X"_L1,
    "Y"_L1,
    "Z"_L1,
    "0"_L1,
    "1"_L1,
    "2"_L1,
    "3"_L1,
    "4"_L1,
    "5"_L1,
    "6"_L1,
    "7"_L1,
    "8"_L1,
    "9"_L1,
    "NumPad0"_L1,
    "NumPad1"_L1,
    "NumPad2"_L1,
    "NumPad3"_L1,
    "NumPad4"_L1,
    "NumPad5"_L1,
    "NumPad6"_L1,
    "NumPad7"_L1,
    "NumPad8"_L1,
    "NumPad9"_L1,
    "GreyStar"_L1,
    "GreySlash"_L1,
    "GreyPlus"_L1,
    "GreyMinus"_L1,
    "NumPadPeriod"_L1,
    "Left"_L1,
    "Up"_L1,
    "Right"_L1,
    "Down"_L1,
    "F1"_L1,
    "F2"_L1,
    "F3"_L1,
    "F4"_L1,
    "F5"_L1,
    "F6"_L1,
    "F7"_L1,
    "F8"_L1,
    "F9"_L1,
    "F10"_L1,
    "F11"_L1,
    "F12"_L1,
    "Tab"_L1,
    "Enter"_L1,
    "Shift"_L1,
    "Ctrl"_L1,
    "Alt"_L1,
    "Pause"_L1,
    "CapsLock"_L1,
    "Escape"_L1,
    "Space"_L1,
    "PageDown"_L1,
    "End"_L1,
    "Insert"_L1,
    "Delete"_L1,
    "Equals"_L1,
    "Comma"_L1,
    "Minus"_L1,
    "Period"_L1,
    "Slash"_L1,
    "Backslash"_L1,
    "LeftBracket"_L1,
    "RightBracket"_L1,
    "Backspace"_L1,
    "PageUp"_L1,
    "Home"_L1,
    "PrintScrn"_L1,
    "NumLock"_L1,
    "ScrollLock"_L1,
    "Semicolon"_L1,
    "Tilde"_L1,
    "SingleQuote"_L1,
};

// What follows is derived from the tables above, at compile time, so that they cannot drift apart.

constexpr bool Same(QLatin1String a, QLatin1String b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.data()[i] != b.data()[i])
            return false;
    }
    return true;
}

constexpr bool Contains(std::span<const QLatin1String> names, QLatin1String name)
{
    for (QLatin1String entry : names) {
        if (Same(entry, name))
            return true;
    }
    return false;
}

// How many labels before label `index` carry its key name.
constexpr std::size_t EarlierLabelsWithName(std::size_t index)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < index; ++i) {
        if (Same(Keyboard[i].keyName, Keyboard[index].keyName))
            ++count;
    }
    return count;
}

constexpr std::size_t CountLabels(std::size_t earlier)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < std::size(Keyboard); ++i) {
        if (Keyboard[i].usable() && EarlierLabelsWithName(i) == earlier)
            ++count;
    }
    return count;
}

constexpr std::size_t DistinctKeyNameCount = CountLabels(0);
constexpr std::size_t SharedKeyNameCount = CountLabels(1);
static_assert(CountLabels(2) == 0, "a key name stands on at most two labels");

// The shared names in the keyboard's order of their first label, each with its two labels in the
// keyboard's order, which is the order the refresh paints them in.
constexpr std::array<SharedKeyName, SharedKeyNameCount> Shared = [] {
    std::array<SharedKeyName, SharedKeyNameCount> result {};
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(Keyboard); ++i) {
        if (!Keyboard[i].usable() || EarlierLabelsWithName(i) != 0)
            continue;
        for (std::size_t j = i + 1; j < std::size(Keyboard); ++j) {
            if (Same(Keyboard[j].keyName, Keyboard[i].keyName))
                result[next++] = { Keyboard[i].keyName, Keyboard[i].control, Keyboard[j].control };
        }
    }
    return result;
}();

constexpr bool EveryKeyboardNameIn(std::span<const QLatin1String> names)
{
    for (const KeyLabel &label : Keyboard) {
        if (label.usable() && !Contains(names, label.keyName))
            return false;
    }
    return true;
}

constexpr bool OnlyKeyboardNames(std::span<const QLatin1String> names)
{
    for (QLatin1String name : names) {
        bool found = false;
        for (const KeyLabel &label : Keyboard)
            found = found || Same(label.keyName, name);
        if (!found)
            return false;
    }
    return true;
}

static_assert(EveryKeyboardNameIn(KeyNames), "the editor's key list offers every key of the keyboard");
// With as many entries as there are distinct names, all of them names of the keyboard and every
// name present, each stands exactly once.
static_assert(
    std::size(Refresh) == DistinctKeyNameCount && OnlyKeyboardNames(Refresh) && EveryKeyboardNameIn(Refresh),
    "the refresh looks up every key name of the keyboard once");

struct LabelsOfName
{
    QLatin1String keyName;
    std::array<const KeyLabel *, 2> labels {};
    std::size_t count = 0;
};

// One slot per distinct key name, in refresh order. Shared names keep the keyboard's order of
// their two labels, which is the order the refresh paints them in.
const std::array<LabelsOfName, DistinctKeyNameCount> &LabelsByName()
{
    static const std::array<LabelsOfName, DistinctKeyNameCount> index = [] {
        std::array<LabelsOfName, DistinctKeyNameCount> result {};
        for (std::size_t i = 0; i < std::size(Refresh); ++i) {
            result[i].keyName = Refresh[i];
            for (const KeyLabel &label : Keyboard) {
                if (label.keyName == Refresh[i] && result[i].count < result[i].labels.size())
                    result[i].labels[result[i].count++] = &label;
            }
        }
        return result;
    }();
    return index;
}

} // namespace

std::span<const KeyLabel> KeyboardMap()
{
    return Keyboard;
}

std::span<const SharedKeyName> SharedKeyNames()
{
    return Shared;
}

std::span<const QLatin1String> KeyNameList()
{
    return KeyNames;
}

std::span<const QLatin1String> RefreshOrder()
{
    return Refresh;
}

std::span<const KeyLabel *const> LabelsForKeyName(QLatin1String keyName)
{
    if (keyName.isEmpty())
        return {};
    for (const LabelsOfName &entry : LabelsByName()) {
        if (entry.keyName == keyName)
            return std::span<const KeyLabel *const>(entry.labels.data(), entry.count);
    }
    return {};
}

bool HasAction(const QString &value)
{
    return !value.isEmpty() && value != " "_L1;
}

} // namespace bindex
