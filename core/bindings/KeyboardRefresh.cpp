#include "core/bindings/KeyboardRefresh.h"

#include "core/bindings/KeyboardMap.h"
#include "core/files/mINIFile.h"

#include "core/UserIni.h"

#include <algorithm>
#include <array>

namespace bindex {

namespace {

constexpr std::array FixedColourRows {
    FixedColour { QLatin1String("lblNoAction"), NoActionColour },
    FixedColour { QLatin1String("lblAction"), ActionColour },
    FixedColour { QLatin1String("lblUnusableKey"), UnusableColour },
    FixedColour { QLatin1String("lblLeftWindow"), UnusableColour },
    FixedColour { QLatin1String("lblRightWindow"), UnusableColour },
    FixedColour { QLatin1String("lblRightClick"), UnusableColour },
};

struct SpokenName
{
    QLatin1String control;
    QLatin1String name;
};

// Keys whose caption is a symbol, an abbreviation or ambiguous (two "Shift" keys, digits on both
// blocks) are announced by what they are. Every other key is announced as "<caption> key".
constexpr std::array SpokenNames {
    SpokenName { QLatin1String("lblESC"), QLatin1String("Escape key") },
    SpokenName { QLatin1String("lblPrt"), QLatin1String("Print Screen key") },
    SpokenName { QLatin1String("lblTilder"), QLatin1String("Tilde key") },
    SpokenName { QLatin1String("lblDash"), QLatin1String("Minus key") },
    SpokenName { QLatin1String("lblPlus"), QLatin1String("Equals key") },
    SpokenName { QLatin1String("lblDivide"), QLatin1String("Numeric pad Divide key") },
    SpokenName { QLatin1String("lblMultiply"), QLatin1String("Numeric pad Multiply key") },
    SpokenName { QLatin1String("lblMinus"), QLatin1String("Numeric pad Minus key") },
    SpokenName { QLatin1String("lblLeftBracket"), QLatin1String("Left Bracket key") },
    SpokenName { QLatin1String("lblRightBracket"), QLatin1String("Right Bracket key") },
    SpokenName { QLatin1String("lblBackSlash"), QLatin1String("Backslash key") },
    SpokenName { QLatin1String("lblNumPadPlus"), QLatin1String("Numeric pad Plus key") },
    SpokenName { QLatin1String("lblColon"), QLatin1String("Semicolon key") },
    SpokenName { QLatin1String("lblQuotes"), QLatin1String("Single Quote key") },
    SpokenName { QLatin1String("lblLeftShift"), QLatin1String("Left Shift key") },
    SpokenName { QLatin1String("lblLeftArrow"), QLatin1String("Comma key") },
    SpokenName { QLatin1String("lblRightArrow"), QLatin1String("Period key") },
    SpokenName { QLatin1String("lblQuestion"), QLatin1String("Slash key") },
    SpokenName { QLatin1String("lblRightShift"), QLatin1String("Right Shift key") },
    SpokenName { QLatin1String("lblUp"), QLatin1String("Up Arrow key") },
    SpokenName { QLatin1String("lblNumpadEnter"), QLatin1String("Numeric pad Enter key") },
    SpokenName { QLatin1String("lblLeftControl"), QLatin1String("Left Ctrl key") },
    SpokenName { QLatin1String("lblLeftWindow"), QLatin1String("Left Windows key (not bindable)") },
    SpokenName { QLatin1String("lblLeftAlt"), QLatin1String("Left Alt key") },
    SpokenName { QLatin1String("lblRightAlt"), QLatin1String("Right Alt key") },
    SpokenName { QLatin1String("lblRightWindow"), QLatin1String("Right Windows key (not bindable)") },
    SpokenName { QLatin1String("lblRightClick"), QLatin1String("Menu key (not bindable)") },
    SpokenName { QLatin1String("lblRightControl"), QLatin1String("Right Ctrl key") },
    SpokenName { QLatin1String("lblLeft"), QLatin1String("Left Arrow key") },
    SpokenName { QLatin1String("lblDown"), QLatin1String("Down Arrow key") },
    SpokenName { QLatin1String("lblRight"), QLatin1String("Right Arrow key") },
    SpokenName { QLatin1String("lblPeriod"), QLatin1String("Numeric pad Period key") },
};

} // namespace

std::span<const FixedColour> FixedColours()
{
    return FixedColourRows;
}

namespace {

struct RefreshStep
{
    QLatin1String keyName;
    std::span<const KeyLabel *const> labels;
};

// The map never changes, so the walk through it is worked out once; only the file is read afresh.
const std::vector<RefreshStep> &RefreshSteps()
{
    static const std::vector<RefreshStep> steps = [] {
        std::vector<RefreshStep> list;
        for (const QLatin1String keyName : RefreshOrder())
            list.push_back({ keyName, LabelsForKeyName(keyName) });
        return list;
    }();
    return steps;
}

} // namespace

std::vector<KeyPaint> KeyboardPaints(const IniSnapshot &userIni)
{
    std::vector<KeyPaint> paints;
    paints.reserve(KeyboardMap().size());
    const IniSnapshot::Section keys = userIni.section(KeyBindsSection);
    for (const RefreshStep &step : RefreshSteps()) {
        const QString value = keys.value(step.keyName);
        const std::uint32_t colour = HasAction(value) ? ActionColour : NoActionColour;
        for (const KeyLabel *label : step.labels)
            paints.push_back({ label, colour, value });
    }
    return paints;
}

QString KeyDescription(const QString &value)
{
    return HasAction(value) ? value : QStringLiteral("no binding");
}

QString KeyAccessibleName(const KeyLabel &label)
{
    const auto spoken = std::find_if(SpokenNames.begin(), SpokenNames.end(),
        [&](const SpokenName &s) { return s.control == label.control; });
    if (spoken != SpokenNames.end())
        return spoken->name;
    // The numeric pad repeats the digits of the main block.
    if (label.keyName.startsWith(QLatin1String("NumPad")))
        return QLatin1String("Numeric pad ") + label.caption + QLatin1String(" key");
    return label.caption + QLatin1String(" key");
}

} // namespace bindex
