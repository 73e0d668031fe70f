// The desktop host's side of a versus match. It forms the room (a quick match or a private room on a
// room server, or a computer opponent), gives the game the opponent's name and info before "c", and
// carries the match both ways: the game's 51, 52, 53, 54, 55 and 61 out, "s", "i", "z", "o", "r", "d",
// "e" and "l" in. The waiting and match texts are the ones the game sent as 40 to 46; before it has sent
// them, the English ones of its message table.
// With no server named, it uses one on this machine and starts one in-process when none runs.
// A server of a cluster may tell it to join on another server (MoveTo): it follows, unseen by the game.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "host/ComputerOpponent.h"
#include "host/EntryCaller.h"
#include "host/HostProfile.h"
#include "host/RoomClient.h"

namespace rooms {
class RoomServer;
}

class VersusHost {
public:
    struct Choice {
        enum Kind { Quick, NewPrivate, Code, Computer } kind = Quick;
        std::string code;
        int level = ComputerOpponent::kDefaultLevel;
    };
    // "quick" (or nothing), "new", "computer [LEVEL]" or a room code; nothing (and why) otherwise.
    static std::optional<Choice> parseChoice(const std::vector<std::string>& words, std::string& why);

    struct Config {
        std::string rooms;  // HOST[:PORT]; empty: this machine, with an in-process server if needed
        std::string country;
        uint32_t seed = 0;
    };
    // The texts the game sends, by code 40 to 46, and the ones used before it has sent any.
    static constexpr int kFailedText = 40, kLostText = 42, kLeftText = 43, kWaitingText = 45;

    VersusHost(EntryCaller& entries, HostProfile& profile, Config config);
    ~VersusHost();
    VersusHost(const VersusHost&) = delete;
    VersusHost& operator=(const VersusHost&) = delete;

    enum class State { Idle, Connecting, Waiting, Match };
    // Why the last match ended other than by a solve: what the result's host line says.
    enum class Ending { None, OpponentLeft, ConnectionLost };

    void begin(const Choice& choice);
    // Stops waiting for an opponent ("d"), or for the opponent to accept a rematch (leaving the room);
    // nothing otherwise.
    void cancel();
    // Stops waiting without telling the game: it has left the main menu, where "d" would be read.
    void abandon();
    bool waiting() const { return state_ == State::Connecting || state_ == State::Waiting; }
    bool inMatch() const { return state_ == State::Match; }
    State state() const { return state_; }
    // The private room's code while waiting in one; empty otherwise.
    const std::string& roomCode() const { return roomCode_; }
    // Seconds since the wait began.
    double waitedSeconds() const { return waited_; }
    // The player asked for a rematch the opponent has not accepted yet.
    bool rematchAsked() const { return rematchAsked_; }
    // The opponent asked for a rematch the player has not answered yet.
    bool rematchOffered() const { return rematchOffered_; }
    // Answers the opponent's rematch: as the result's retry button does, or by leaving the room ("d").
    void acceptRematch();
    void declineRematch();
    const std::string& opponentName() const { return opponentName_; }
    // The reason under the result on screen: set when the result (54) follows the opponent leaving or
    // the connection going; None after a solve and once the result is left.
    Ending resultEnding() const { return resultEnding_; }
    // The game's messages and texts.
    void onMessage(int code, int a, int b);
    void onText(int code, const std::string& text);
    // Once a frame.
    void tick(double seconds);
    const std::string& status() const { return status_; }
    // How many rooms have been reported connected ("c") so far.
    int roomsFormed() const { return roomsFormed_; }

private:
    void connectToRooms();
    void follow(const rooms::Message& move);
    bool startEmbeddedServer();
    void onRoomMessage(const rooms::Message& m);
    void onEnded(RoomClient::Ended how);
    void computerOpponent();
    void opponent(const std::string& name, const std::string& country, int wins, int losses,
                  const uint16_t stages[3]);
    void tell(char letter, std::vector<int> args = {});
    // Shows text `code` (and what follows it) as the status; kNoText clears it.
    void show(int code, const std::string& suffix = "");
    std::string text(int code) const;
    void finish();
    void ended(Ending how);

    EntryCaller& entries_;
    HostProfile& profile_;
    Config config_;
    Choice choice_;
    State state_ = State::Idle;
    RoomClient client_;
    // The join sent on connecting: the player's choice, or what the last MoveTo named.
    rooms::JoinMode joinMode_ = rooms::JoinMode::Quick;
    std::string joinCode_;
    std::optional<rooms::Message> move_;  // followed after this frame's poll
    int moves_ = 0;
    std::unique_ptr<ComputerOpponent> computer_;
    std::unique_ptr<rooms::RoomServer> embedded_;
    std::thread embeddedThread_;
    std::atomic<bool> embeddedStop_{false};
    std::string texts_[7];
    std::string status_;
    static constexpr int kNoText = 0;
    int shown_ = kNoText;
    std::string shownSuffix_;
    uint32_t computerMatches_ = 0;
    std::mt19937 stageRandom_;  // the computer's stage numbers, from the seed
    int roomsFormed_ = 0;
    std::string roomCode_;
    double waited_ = 0;
    bool rematchAsked_ = false, rematchOffered_ = false;
    std::string opponentName_;
    bool resultShown_ = false;      // this match's result is on screen
    Ending ending_ = Ending::None;  // how this match ended, when not by a solve
    Ending resultEnding_ = Ending::None;
};
