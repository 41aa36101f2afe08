#include "core/bindings/Catalogue.h"

#include <array>

namespace bindex {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::array<QLatin1String, 84> Actions { {
    "Action"_L1,
    "Admin CommandPost"_L1,
    "AGPMainMenu"_L1,
    "AltFire"_L1,
    "Binoculars"_L1,
    "Brightness +"_L1,
    "Callmedic"_L1,
    "Cancel"_L1,
    "CenterView"_L1,
    "CommoCycle"_L1,
    "CommoGlobal"_L1,
    "CommoHand"_L1,
    "CommoRadio"_L1,
    "CommoShout"_L1,
    "CommoSquad"_L1,
    "CommoWhisper"_L1,
    "Console"_L1,
    "Crawling"_L1,
    "Crosshair"_L1,
    "Crouching"_L1,
    "FastMove"_L1,
    "Fire"_L1,
    "FixJam"_L1,
    "Flush"_L1,
    "FreeLook"_L1,
    "Gamma +"_L1,
    "GrenadeFlash"_L1,
    "GrenadeFrag"_L1,
    "GrenadeIncendiary"_L1,
    "GrenadeSmoke"_L1,
    "Jump"_L1,
    "LeanLeft"_L1,
    "LeanRight"_L1,
    "LeftRail"_L1,
    "LookDown"_L1,
    "LookToggle"_L1,
    "LookUp"_L1,
    "MoveBackward"_L1,
    "MoveForward"_L1,
    "NextWeapon"_L1,
    "NV"_L1,
    "Pause"_L1,
    "Pistol"_L1,
    "PlayerList"_L1,
    "PrevWeapon"_L1,
    "Quit"_L1,
    "ReasonList"_L1,
    "Reload"_L1,
    "ReportIn"_L1,
    "Resolution"_L1,
    "RightRail"_L1,
    "Say"_L1,
    "SelectClass"_L1,
    "SelectTeam"_L1,
    "SetIndex 0"_L1,
    "SetIndex 1"_L1,
    "SetIndex 2"_L1,
    "SetIndex 3"_L1,
    "SetIndex 4"_L1,
    "SetSquadTarget"_L1,
    "Shot"_L1,
    "ShowMenu"_L1,
    "ShowObjectives"_L1,
    "ShowScores"_L1,
    "SkinTonePref"_L1,
    "Sprint"_L1,
    "Strafe"_L1,
    "StrafeLeft"_L1,
    "StrafeRight"_L1,
    "Suicide"_L1,
    "SupportedFire"_L1,
    "Suppressor"_L1,
    "SwapHands"_L1,
    "Talk"_L1,
    "TeamSay"_L1,
    "TeamTalk"_L1,
    "ThrowWeapon"_L1,
    "Turn180"_L1,
    "TurnLeft"_L1,
    "TurnRight"_L1,
    "Type"_L1,
    "UseJoyStick"_L1,
    "Votekick"_L1,
    "Zoom"_L1,
} };

constexpr std::array<NumberedEntry, 8> Hands { {
    { "Affirmative"_L1, 8 },
    { "Double Time"_L1, 6 },
    { "Get Down"_L1, 3 },
    { "Look This Way"_L1, 4 },
    { "Move Out"_L1, 1 },
    { "Negative"_L1, 9 },
    { "Ready"_L1, 5 },
    { "Stop"_L1, 2 },
} };

constexpr std::array<NumberedEntry, 18> Squad { {
    { "Fall back! Fall back!"_L1, 3 },
    { "Good job soldier!"_L1, 17 },
    { "Grandma was slow but she was old"_L1, 15 },
    { "Great job team!"_L1, 18 },
    { "Hit the dirt!"_L1, 13 },
    { "Squad, Cease fire"_L1, 5 },
    { "Squad, form up!"_L1, 1 },
    { "Squad, Hold this position"_L1, 6 },
    { "Squad, Open fire"_L1, 4 },
    { "Squad, Operate as a unit"_L1, 9 },
    { "Squad, Report in"_L1, 7 },
    { "Squad, Silence! Silence!"_L1, 8 },
    { "Squad, spread out!"_L1, 2 },
    { "Stay down"_L1, 14 },
    { "That don't make no sense at all"_L1, 16 },
    { "That may be your way, but it's not the army way"_L1, 11 },
    { "There's no I in team"_L1, 10 },
    { "What are you doing solider?"_L1, 12 },
} };

constexpr std::array<NumberedEntry, 30> Voice { {
    { "Area Secure"_L1, 7 },
    { "Check Your Flanks"_L1, 27 },
    { "Cover Me"_L1, 3 },
    { "Down"_L1, 11 },
    { "East"_L1, 16 },
    { "Enemy Down"_L1, 6 },
    { "Enemy Spotted"_L1, 4 },
    { "Flash 'em"_L1, 22 },
    { "Frag 'em"_L1, 20 },
    { "Frag Out"_L1, 28 },
    { "Get the door"_L1, 26 },
    { "Grenade"_L1, 23 },
    { "Hooah"_L1, 18 },
    { "I'm Hit"_L1, 25 },
    { "Left"_L1, 12 },
    { "Medic! [Position]"_L1, 32 },
    { "Move Out"_L1, 1 },
    { "Negative"_L1, 9 },
    { "North"_L1, 14 },
    { "Ready"_L1, 24 },
    { "Right"_L1, 13 },
    { "Roger"_L1, 8 },
    { "South"_L1, 15 },
    { "Smoke 'em"_L1, 21 },
    { "Sniper"_L1, 19 },
    { "Stop"_L1, 2 },
    { "Stop so I can Treat You"_L1, 31 },
    { "Take Cover"_L1, 5 },
    { "Up"_L1, 10 },
    { "West"_L1, 17 },
} };

constexpr std::array<VoiceChannel, 3> Channels { {
    { "Radio"_L1, RadioChannelCommand },
    { "Shout"_L1, ShoutChannelCommand },
    { "Whisper"_L1, WhisperChannelCommand },
} };

// The chat commands of the text field, which is also the order the reader of binding lines tries
// them in.
constexpr std::array<QLatin1String, 3> Texts { {
    "Teamsay"_L1,
    "Say"_L1,
    "Globalsay"_L1,
} };

} // namespace

std::span<const QLatin1String> ActionCatalogue()
{
    return Actions;
}

std::span<const NumberedEntry> HandSignals()
{
    return Hands;
}

std::span<const NumberedEntry> SquadCommands()
{
    return Squad;
}

std::span<const VoiceChannel> VoiceChannels()
{
    return Channels;
}

std::span<const NumberedEntry> VoiceCommands()
{
    return Voice;
}

std::span<const QLatin1String> TextChannels()
{
    return Texts;
}

} // namespace bindex
