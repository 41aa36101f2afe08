#pragma once
// What the command catalogue holds, looked up the plain way, for the tests and the fuzz targets
// to check the binding reader against: whether a text is an entry of a list or table, a voice
// channel, or one of the channel commands that open a hand, squad or voice message.

#include "core/bindings/Catalogue.h"

#include <QLatin1String>
#include <QString>

#include <span>

namespace {

[[maybe_unused]] bool InList(std::span<const QLatin1String> list, const QString &text)
{
    for (QLatin1String entry : list) {
        if (entry == text)
            return true;
    }
    return false;
}

[[maybe_unused]] bool InTable(std::span<const bindex::NumberedEntry> table, const QString &text)
{
    for (const bindex::NumberedEntry &entry : table) {
        if (entry.label == text)
            return true;
    }
    return false;
}

[[maybe_unused]] bool IsVoiceChannel(const QString &text)
{
    for (const bindex::VoiceChannel &channel : bindex::VoiceChannels()) {
        if (channel.label == text)
            return true;
    }
    return false;
}

[[maybe_unused]] bool IsChannelCommand(const QString &text)
{
    for (QLatin1String command : { bindex::HandChannelCommand, bindex::SquadChannelCommand,
             bindex::RadioChannelCommand, bindex::ShoutChannelCommand, bindex::WhisperChannelCommand }) {
        if (command == text)
            return true;
    }
    return false;
}

} // namespace
