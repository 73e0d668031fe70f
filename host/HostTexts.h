// The desktop host's own texts (its versus panel, banner and result line) in the game's sixteen
// languages, by the host's language index; English for every index without a language of its own.
// A "{}" in a text stands for a name or a code.
#pragma once

#include <string>

enum class HostText {
    Versus,
    QuickMatch,
    NewRoom,
    JoinByCode,
    CodeHint,
    Paste,
    Join,
    Computer,
    Level1,
    Level2,
    Level3,
    Level4,
    Level5,
    Play,
    Connecting,
    Waiting,
    RoomCode,
    Copy,
    Copied,
    Cancel,
    WaitingAccept,
    WantsRematch,
    Accept,
    Decline,
    OpponentLeft,
    ConnectionLost,
    Unreachable,
    NotACode,
    Count
};

constexpr int kHostTextCount = int(HostText::Count);

const char* hostText(HostText text, int languageIndex);
// The text with its "{}" replaced by `value`.
std::string hostText(HostText text, int languageIndex, const std::string& value);
