#pragma once
// The commands the key-binds editor offers, in the order its lists show them. Labels are shown,
// written and compared exactly as they stand here, typos included: players know them this way.

#include <QLatin1String>

#include <span>

namespace bindex {

// A list entry that stands for a numbered game message ("CommoSendMessage N").
struct NumberedEntry
{
    QLatin1String label;
    int number;
};

struct VoiceChannel
{
    QLatin1String label; // "Radio", "Shout", "Whisper"
    QLatin1String command; // "CommoRadio", "CommoShout", "CommoWhisper"
};

// Each list below holds the real entries only; the combo boxes put the empty entry before them.
std::span<const QLatin1String> ActionCatalogue(); // 84 entries
std::span<const NumberedEntry> HandSignals(); // 8
std::span<const NumberedEntry> SquadCommands(); // 18
std::span<const VoiceChannel> VoiceChannels(); // 3
std::span<const NumberedEntry> VoiceCommands(); // 30
// "Teamsay", "Say", "Globalsay": each is written as the first word of the custom text's command
// and read back from it.
std::span<const QLatin1String> TextChannels();

inline constexpr QLatin1String MessageCommandWord { "CommoSendMessage" };
inline constexpr QLatin1String HandChannelCommand { "CommoHand" };
inline constexpr QLatin1String SquadChannelCommand { "CommoSquad" };
inline constexpr QLatin1String RadioChannelCommand { "CommoRadio" };
inline constexpr QLatin1String ShoutChannelCommand { "CommoShout" };
inline constexpr QLatin1String WhisperChannelCommand { "CommoWhisper" };
inline constexpr int RadioReturnNumber = 99;

} // namespace bindex
