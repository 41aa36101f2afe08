#include "core/Catalogue.h"

// Placeholder until the tables land.
namespace bindex {

std::span<const QLatin1String> ActionCatalogue()
{
    return {};
}
std::span<const NumberedEntry> HandSignals()
{
    return {};
}
std::span<const NumberedEntry> SquadCommands()
{
    return {};
}
std::span<const VoiceChannel> VoiceChannels()
{
    return {};
}
std::span<const NumberedEntry> VoiceCommands()
{
    return {};
}
std::span<const QLatin1String> TextChannels()
{
    return {};
}

} // namespace bindex
