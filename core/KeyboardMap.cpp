#include "core/KeyboardMap.h"

// Placeholder until the tables land.
namespace bindex {

std::span<const KeyLabel> KeyboardMap()
{
    return {};
}

std::span<const SharedKeyName> SharedKeyNames()
{
    return {};
}

std::span<const QLatin1String> KeyNameList()
{
    return {};
}

std::span<const QLatin1String> RefreshOrder()
{
    return {};
}

std::span<const KeyLabel *const> LabelsForKeyName(QLatin1String)
{
    return {};
}

bool HasAction(const QString &value)
{
    return !value.isEmpty() && value != QLatin1String(" ");
}

} // namespace bindex
