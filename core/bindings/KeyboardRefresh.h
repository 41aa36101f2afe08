#pragma once
// What the on-screen keyboard shows for one reading of user.ini, decided without a window: the
// back colour and tooltip of every clickable key, the fixed colours of the legend and the unusable
// keys, and the names and descriptions that screen readers announce.

#include <QLatin1String>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace bindex {

// A label whose back colour never depends on user.ini: the three legend samples and the three
// unusable keys, in the order they are painted.
class IniSnapshot;
struct KeyLabel;

struct FixedColour
{
    QLatin1String control;
    std::uint32_t colour;
};
std::span<const FixedColour> FixedColours();

// What one clickable key label shows. The tooltip is the value exactly as read, also when the key
// has no action (so "" or " ").
struct KeyPaint
{
    const KeyLabel *label;
    std::uint32_t colour;
    QString toolTip;
};

// One paint for each of the 101 clickable key labels, in the order the keys change: the key names
// of RefreshOrder(), each looked up once in "Engine.Input" of `userIni`, and for a shared name its
// two labels in their order.
std::vector<KeyPaint> KeyboardPaints(const IniSnapshot &userIni);

// The accessible description of a key whose entry reads back as `value`: the binding line, or
// "no binding" when the key has no action.
QString KeyDescription(const QString &value);

// The name a screen reader announces for a key label: "F1 key", "Numeric pad Enter key",
// "Left Windows key (not bindable)".
QString KeyAccessibleName(const KeyLabel &label);

} // namespace bindex
