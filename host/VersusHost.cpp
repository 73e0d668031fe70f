/*
 * Runs a versus match for the game through four states: Idle, Connecting, Waiting and Match.
 * begin() either builds a computer opponent on the spot or joins a room server, and both roads
 * meet in opponent(), which gives the game the other player's details and enters Match. From then
 * on the game's codes arrive through onMessage() and go to the server or the computer, while
 * server messages and computer moves go back as letters through tell(). tick() has to run each
 * frame, since it polls the connection and advances the computer.
 */
#include "host/VersusHost.h"

#include <cctype>
#include <random>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/services/Dialogs.h"
#include "engine/services/HostCalls.h"
#include "game/menus/MessageTable.h"
#include "host/rooms/RoomServer.h"

namespace {

using rooms::Kind;

constexpr int kReady = 51, kLeave = 52, kCell = 53, kRecord = 54, kRematch = 55, kSolve = 61;
// Text codes 40 to 46 map to texts_[0] to texts_[6]: code 45 is texts_[45 - 40] = texts_[5].
constexpr int kFirstText = 40, kTextCount = kMessageCount - kNoticeTextCount;
constexpr const char* kLocalRooms = "127.0.0.1";
constexpr const char* kComputerName = "Computer";
// Moves followed for one match: a cluster sends a player on at most twice (a code, then its room).
constexpr int kMovesMax = 3;

void note(const std::string& what, const engine::HostArgs& args) {
    if (engine::Engine::exists()) engine::Engine::get().host().note("host", what, args);
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The keywords are tried before the room code, so "new" is not read as one. The empty list returns
// first, which makes words[0] valid below; words that fit no form reach the general reason at the
// end.
std::optional<VersusHost::Choice> VersusHost::parseChoice(const std::vector<std::string>& words,
                                                          std::string& why) {
    Choice c;
    if (words.empty() || (words.size() == 1 && words[0] == "quick")) return c;
    if (words.size() == 1 && words[0] == "new") {
        c.kind = Choice::NewPrivate;
        return c;
    }
    if (words[0] == "computer" && words.size() <= 2) {
        c.kind = Choice::Computer;
        if (words.size() == 2) {
            const std::string& l = words[1];
            // One digit only: "3" gives '3' - '0' = 3, while "10" already fails on its length.
            // Without a second word the default level stays.
            if (l.size() != 1 || l[0] < '0' + ComputerOpponent::kLowestLevel ||
                l[0] > '0' + ComputerOpponent::kHighestLevel) {
                why = "the computer's level is 1 to 5, not '" + l + "'";
                return std::nullopt;
            }
            c.level = l[0] - '0';
        }
        return c;
    }
    if (words.size() == 1)
        if (auto code = rooms::normalizeCode(words[0])) {
            c.kind = Choice::Code;
            c.code = *code;
            return c;
        }
    why = "expected quick, new, computer [LEVEL] or a room code of 7 letters and digits";
    return std::nullopt;
}

// The handlers run later, from client_'s poll, so they may use members declared after client_. The
// connected handler sends whatever join is current, so follow() only has to change joinMode_ and
// joinCode_ before connecting.
VersusHost::VersusHost(EntryCaller& entries, HostProfile& profile, Config config)
    : entries_(entries),
      profile_(profile),
      config_(std::move(config)),
      client_({[this] {
                   client_.send(rooms::join(joinMode_, joinCode_, profile_.playerName, lower(config_.country),
                                            profile_.wins, profile_.losses));
               },
               [this](const rooms::Message& m) { onRoomMessage(m); },
               [this](RoomClient::Ended how) { onEnded(how); }}) {
    static_assert(std::extent_v<decltype(texts_)> == kTextCount);
    // Until the game has sent its texts: the English ones of its message table.
    for (int i = 0; i < kTextCount; ++i) texts_[i] = strEnglish[kNoticeTextCount + i];
    stageRandom_.seed(config_.seed);
}

VersusHost::~VersusHost() {
    // Closing the window while waiting: the server drops the ticket at once.
    if (waiting()) client_.send(rooms::simple(Kind::Leave));
    // The client closes before the server stops, so an in-process server still runs when the Leave
    // goes out. The thread is joined here because it uses embedded_ and embeddedStop_, which are
    // destroyed after this body.
    client_.close();
    if (embeddedThread_.joinable()) {
        embeddedStop_ = true;
        embeddedThread_.join();
    }
}

void VersusHost::begin(const Choice& choice) {
    if (state_ != State::Idle) {
        note("versusBusy", {});
        return;
    }
    choice_ = choice;
    waited_ = 0;
    roomCode_.clear();
    resultEnding_ = Ending::None;
    if (choice.kind == Choice::Computer) {
        // The counter gives each computer match its own seed: with seed 7 the first uses 7, the
        // second 8.
        computer_ = std::make_unique<ComputerOpponent>(config_.seed + computerMatches_++, choice.level);
        state_ = State::Waiting;
        computerOpponent();
        return;
    }
    state_ = State::Connecting;
    joinMode_ = choice.kind == Choice::Code         ? rooms::JoinMode::Code
                : choice.kind == Choice::NewPrivate ? rooms::JoinMode::NewPrivate
                                                    : rooms::JoinMode::Quick;
    joinCode_ = choice.kind == Choice::Code ? choice.code : "";
    moves_ = 0;
    move_.reset();
    show(kWaitingText);
    connectToRooms();
}

// A configured address is parsed and used as given. With none, the local default port is used, and
// a failed start of the in-process server does not stop the attempt, since another process may be
// serving there. Failures end in onEnded(), as later ones do.
void VersusHost::connectToRooms() {
    std::string host = kLocalRooms, why;
    uint16_t port = rooms::kDefaultPort;
    if (!config_.rooms.empty()) {
        if (!parseRoomsAddress(config_.rooms, host, port)) return onEnded(RoomClient::Ended::Unreachable);
    } else if (!embedded_ && startEmbeddedServer()) {
        note("roomServerStarted", {int64_t(port)});
    }
    note("roomConnecting", {host, int64_t(port)});
    if (!client_.connect(host, port, why)) {
        note("roomError", {why});
        onEnded(RoomClient::Ended::Unreachable);
    }
}

// A server on this machine's default port, in this process, unless one is already there.
bool VersusHost::startEmbeddedServer() {
    auto server = std::make_unique<rooms::RoomServer>();
    rooms::RoomServer::Config c;
    c.address = kLocalRooms;
    std::string why;
    if (!server->open(c, why)) return false;  // the port is taken: another process serves it
    // Set before the thread starts, because the thread reads it. It then stays set, so later
    // matches reuse this server.
    embedded_ = std::move(server);
    embeddedThread_ = std::thread([this] { embedded_->run(embeddedStop_); });
    return true;
}

// The room is on another server: the same join, there.
void VersusHost::follow(const rooms::Message& move) {
    std::string host, why;
    uint16_t port = 0;
    // The count goes up before the test, so three moves are followed and a fourth ends the
    // attempt. Without the limit, servers naming each other could keep the player moving for ever.
    if (++moves_ > kMovesMax || !rooms::parseServerAddress(move.address, host, port)) {
        client_.close();
        return onEnded(RoomClient::Ended::Unreachable);
    }
    joinMode_ = move.mode, joinCode_ = move.code;
    note("roomMoved", {move.address});
    if (!client_.connect(host, port, why)) {
        note("roomError", {why});
        onEnded(RoomClient::Ended::Unreachable);
    }
}

// Tested here as well as in abandon(), which clears the flags it reads: "d" goes out only when
// there was something to give up.
void VersusHost::cancel() {
    if (!waiting() && !rematchAsked_) return;
    abandon();
    tell('d');
}

// An unanswered rematch request counts as a wait although the state is Match, so giving it up
// leaves the room.
void VersusHost::abandon() {
    if (!waiting() && !rematchAsked_) return;
    note("versusCancelled", {});
    client_.send(rooms::simple(Kind::Leave));
    finish();
    show(kNoText);
}

void VersusHost::onRoomMessage(const rooms::Message& m) {
    switch (m.kind) {
        case Kind::Waiting:
            state_ = State::Waiting;
            note("roomWaiting", {m.code});
            roomCode_ = m.code;
            if (m.code.empty()) {
                show(kWaitingText);
            } else {
                show(kWaitingText, "  Room code: " + m.code);
                engine::Engine::get().dialogs().setClipboard(m.code);
            }
            break;
        case Kind::Matched:
            opponent(m.name, m.country, int(m.wins), int(m.losses), m.stages);
            break;
        case Kind::Refused:
            note("roomRefused", {int64_t(m.reason)});
            client_.close();
            state_ = State::Idle;
            show(kFailedText);
            tell('e');
            break;
        case Kind::Start:
            if (inMatch()) tell('s');
            break;
        case Kind::OppCell:
            if (inMatch()) tell('i', {m.cell, m.state});
            break;
        case Kind::OppSolve:
            if (inMatch()) tell('z', {m.k});
            break;
        case Kind::OppLeft:
            // ended() has to come before finish(), since it records the reason only while the
            // state is still Match.
            ended(Ending::OpponentLeft);
            finish();
            show(kLeftText);
            tell('o');
            break;
        case Kind::OppRematch:
            // If the player has already asked, the opponent's request is not an offer to answer,
            // so the flag stays down.
            if (inMatch() && !rematchAsked_) rematchOffered_ = true;
            break;
        case Kind::Again:
            rematchAsked_ = rematchOffered_ = false;
            if (inMatch()) tell('r');
            break;
        case Kind::MoveTo:
            // Only stored, because this runs inside client_.poll(). tick() follows it once the
            // poll has returned, so no new connection is made from within the old one's handler.
            if (waiting()) move_ = m;
            break;
        default:
            break;  // a player's message: not the server's to send
    }
}

void VersusHost::onEnded(RoomClient::Ended how) {
    // Worked out before finish() resets the state. A connection lost while still waiting is
    // reported as a failure, "e", and not as "l".
    bool lost = how == RoomClient::Ended::Lost && state_ == State::Match;
    note(lost ? "roomLost" : "roomUnreachable", {});
    if (lost) ended(Ending::ConnectionLost);
    finish();
    show(lost ? kLostText : kFailedText);
    tell(lost ? 'l' : 'e');
}

// The opponent's name and info, then the room: first "c", on a rematch the "r" that follows.
void VersusHost::opponent(const std::string& name, const std::string& country, int wins, int losses,
                          const uint16_t stages[3]) {
    entries_.setGooPlayOppName(EntryCaller::bytesOf(name));
    entries_.setGooPlayOppInfo(EntryCaller::bytesOf(country), wins, losses, stages[0], stages[1], stages[2]);
    opponentName_ = name;
    resultShown_ = false, ending_ = Ending::None, resultEnding_ = Ending::None;
    // On a rematch the state is already Match: the details and result flags are renewed, but no
    // second "c" is sent and no room counted.
    if (state_ == State::Match) return;
    state_ = State::Match;
    ++roomsFormed_;
    show(kNoText);
    tell('c');
}

void VersusHost::computerOpponent() {
    std::uniform_int_distribution<int> stage(0, rooms::kStageMax);
    uint16_t stages[3];
    for (uint16_t& s : stages) s = uint16_t(stage(stageRandom_));
    opponent(std::string(kComputerName) + " " + std::to_string(computer_->level()), "", 0, 0, stages);
}

void VersusHost::onMessage(int code, int a, int b) {
    // The first record of a match fixes the reason under its result. When the opponent has left,
    // finish() has already set Idle, so this must come before the inMatch() test further down.
    if (code == kRecord && !resultShown_) {
        resultShown_ = true;
        resultEnding_ = ending_;
    }
    if (code == kLeave) resultEnding_ = Ending::None;
    if (code == kRecord) {
        // The game's record as it stood before this result: what the host tells the next opponent.
        if (a >= 0 && b >= 0 && uint32_t(a) <= rooms::kRecordMax && uint32_t(b) <= rooms::kRecordMax) {
            profile_.wins = uint32_t(a), profile_.losses = uint32_t(b);
            profile_.save();
        }
        if (inMatch()) client_.send(rooms::record(profile_.wins, profile_.losses));
        return;
    }
    if (!inMatch()) return;
    if (computer_) {
        if (code == kReady) {
            computer_->start();
            tell('s');
        } else if (code == kSolve && a == rooms::kGames) {
            computer_->stop();
        } else if (code == kRematch) {
            computerOpponent();
            computer_->stop();
            tell('r');
        } else if (code == kLeave) {
            finish();
        }
        return;
    }
    switch (code) {
        case kReady:
            return client_.send(rooms::simple(Kind::Ready));
        case kCell:
            if (a >= 0 && a < rooms::kBoardCells && (b == rooms::kStateEmpty || b == rooms::kStateFilled))
                client_.send(rooms::cell(Kind::Cell, a, b));
            return;
        case kSolve:
            if (a >= 1 && a <= rooms::kGames) client_.send(rooms::solve(Kind::Solve, a));
            return;
        case kRematch:
            // Asking first starts a wait; answering an offer does not, as the opponent has already
            // asked. Both send the same Rematch, and "r" reaches the game only when the server
            // answers with Again.
            if (!rematchOffered_) rematchAsked_ = true;
            rematchOffered_ = false;
            return client_.send(rooms::simple(Kind::Rematch));
        case kLeave:
            client_.send(rooms::simple(Kind::Leave));
            client_.close();
            finish();
            return;
        default:
            return;
    }
}

void VersusHost::onText(int code, const std::string& t) {
    if (code < kFirstText || code >= kFirstText + kTextCount || t.empty()) return;
    texts_[code - kFirstText] = t;
    if (code == shown_) show(shown_, shownSuffix_);  // the texts came after the status went up
}

void VersusHost::tick(double seconds) {
    if (waiting()) waited_ += seconds;
    if (client_.open()) client_.poll();
    if (move_) {
        rooms::Message move = *move_;
        // Copied and cleared before following, because a failure in follow() leads to finish(),
        // which resets move_ while the message would still be in use. The poll may also have ended
        // the wait, hence the test.
        move_.reset();
        if (waiting()) follow(move);
    }
    if (!computer_ || !computer_->playing()) return;
    for (const ComputerOpponent::Move& m : computer_->advance(seconds)) {
        if (m.kind == ComputerOpponent::Move::Cell)
            tell('i', {m.a, m.b});
        else
            tell('z', {m.a});
    }
}

// ending_ and resultShown_ are left as they are: the game's record can arrive after this, and
// onMessage() still needs them.
void VersusHost::finish() {
    client_.close();
    move_.reset();
    computer_.reset();
    state_ = State::Idle;
    roomCode_.clear();
    rematchAsked_ = rematchOffered_ = false;
}

void VersusHost::acceptRematch() {
    if (!rematchOffered_) return;
    note("rematchAccepted", {});
    rematchOffered_ = false;
    client_.send(rooms::simple(Kind::Rematch));
}

void VersusHost::declineRematch() {
    if (!rematchOffered_) return;
    note("rematchDeclined", {});
    client_.send(rooms::simple(Kind::Leave));
    finish();
    tell('d');
}

// A match that ends before its result is shown ends for this reason.
void VersusHost::ended(Ending how) {
    if (state_ == State::Match && !resultShown_) ending_ = how;
}

void VersusHost::tell(char letter, std::vector<int> args) {
    entries_.setGooPlayMessage(EntryCaller::message(letter, std::move(args)));
}

// kNoText is tested first, as text(0) would read texts_ at index -40. The code and suffix are kept
// so that onText() can redraw the status when its wording arrives.
void VersusHost::show(int code, const std::string& suffix) {
    shown_ = code, shownSuffix_ = suffix;
    std::string t = code == kNoText ? "" : text(code) + suffix;
    status_ = t;
    note("versusStatus", {t});
    engine::Engine::get().dialogs().showStatus(t);
}

std::string VersusHost::text(int code) const {
    return texts_[code - kFirstText];
}
