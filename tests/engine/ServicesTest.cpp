/*
 * Runs the engine's services against real files in the fixture's folder and a real HTTP server on
 * loopback, checking the results on disk, in the callbacks and over the socket. Work that leaves
 * the main thread follows one path: a job or transfer runs elsewhere, its answer is held for the
 * main thread, and the test brings it in by draining the queue or running frames. Logs are
 * compared as whole text, so the order of calls and the exact JSON both count. A LoopbackServer is
 * declared before the requests that use it, so it outlives them.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostCalls.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Settings.h"
#include "support/EngineFixture.h"
#include "support/WithoutRoot.h"

using namespace engine;

namespace {

class ServicesTest : public testing_support::EngineTest {};

// Stream buffer iterators copy every byte, spaces and line ends included. A file that cannot be
// opened reads as an empty string, so a comparison with expected text fails rather than throws.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ServicesTest, SettingsSurviveFlushAndReload) {
    auto& s = Engine::get().settings();
    s.setStringForKey("name", "하나");
    s.setIntegerForKey("count", 42);
    s.setBoolForKey("on", true);
    // This key is written on both sides of the flush: 1 reaches the file and 2 stays in memory.
    // Reading 1 after the reload shows that reload replaces what is in memory instead of merging
    // into it.
    s.setIntegerForKey("unsaved", 1);
    ASSERT_TRUE(s.flush());
    s.setIntegerForKey("unsaved", 2);  // not flushed: lost on reload
    s.reload();
    EXPECT_EQ(s.getStringForKey("name"), "하나");
    EXPECT_EQ(s.getIntegerForKey("count"), 42);
    EXPECT_TRUE(s.getBoolForKey("on"));
    EXPECT_EQ(s.getIntegerForKey("unsaved"), 1);
    EXPECT_EQ(s.getIntegerForKey("missing", 7), 7);
    EXPECT_EQ(s.getStringForKey("count", "x"), "x");  // wrong type: the default
}

TEST_F(ServicesTest, SettingsFileThatIsGarbageGivesDefaults) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // reload reads them.
    std::ofstream(dir_ + "/" + Settings::kFileName) << "{not json";
    auto& s = Engine::get().settings();
    s.reload();
    EXPECT_EQ(s.getIntegerForKey("count", 3), 3);
    // Kept aside before the next flush writes over it.
    ASSERT_TRUE(s.flush());
    std::ifstream kept(dir_ + "/" + Settings::kFileName + ".corrupt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{not json");
}

TEST_F(ServicesTest, AnUnreadableSettingsFileIsKeptAsideOrLeftAloneAndSaidSo) {
    const std::string file = dir_ + "/" + Settings::kFileName, kept = file + ".corrupt";
    const std::string text = "{\"server\": \"https://example.test\", \"consent\": true}";
    auto& s = Engine::get().settings();
    // The same unreadable file is met twice. With the folder open it can be renamed to the kept
    // name; with the folder locked no rename is possible, so the original must stay where it is.
    for (bool folderLocked : {false, true}) {
        SCOPED_TRACE(folderLocked ? "folder locked" : "folder open");
        // Clears the copy left by the round before, which would otherwise satisfy the check
        // without anything being kept this time. Removing a file that is not there is no error.
        std::filesystem::remove(kept);
        std::ofstream(file, std::ios::trunc) << text;
        // Mode 0 stops an ordinary user from reading the file but not root, which is why the steps
        // below go through withoutRoot.
        ASSERT_EQ(::chmod(file.c_str(), 0), 0);
        testing::internal::CaptureStderr();
        const bool ran = testing_support::withoutRoot(
            dir_,
            [&] {
                s.reload();
                EXPECT_EQ(s.getStringForKey("server", "none"), "none");
                s.setIntegerForKey("count", 1);
                // The result is not checked here. What matters is which bytes are on disk
                // afterwards, since a flush is the step that could overwrite the old settings.
                s.flush();
            },
            folderLocked);
        // The capture ends and the modes are restored before the possible skip, so neither carries
        // over into later tests. Without the restored modes readAll could not open the files
        // either.
        const std::string said = testing::internal::GetCapturedStderr();
        ::chmod(file.c_str(), 0644);
        ::chmod(kept.c_str(), 0644);
        if (!ran) GTEST_SKIP() << testing_support::kCannotDropRoot;
        // The player's bytes survive: moved aside when the folder allows it, else untouched.
        EXPECT_EQ(readAll(folderLocked ? file : kept), text);
        // Required in both rounds: the message must appear whether or not the file could be moved.
        EXPECT_NE(said.find(std::string(Settings::kFileName) + " is unreadable"), std::string::npos) << said;
    }
}

// JsonCpp's non-const operator[] adds a null member when a key is missing. Comparing the whole
// list of names after a flush catches a getter that lets such a member, or the default it
// returned, reach the file.
TEST_F(ServicesTest, ReadingAMissingSettingLeavesTheFileWithoutIt) {
    auto& s = Engine::get().settings();
    s.setIntegerForKey("kept", 1);
    EXPECT_TRUE(s.getBoolForKey("asked", true));
    EXPECT_EQ(s.getStringForKey("other", "d"), "d");
    ASSERT_TRUE(s.flush());
    std::ifstream in(dir_ + "/" + Settings::kFileName);
    Json::Value v;
    ASSERT_TRUE(Json::Reader().parse(std::string(std::istreambuf_iterator<char>(in), {}), v));
    EXPECT_EQ(v.getMemberNames(), std::vector<std::string>{"kept"});
}

TEST_F(ServicesTest, FileWriteIsAllOrNothing) {
    auto& f = Engine::get().files();
    std::string path = dir_ + "/store.json";
    ASSERT_TRUE(f.writeStringToFile("first", path));
    EXPECT_EQ(f.getStringFromFile(path), "first");
    // A write that cannot complete (its folder is gone) reports failure and leaves nothing behind.
    EXPECT_FALSE(f.writeStringToFile("x", dir_ + "/missing/store.json"));
    // Renaming over a folder fails: the old content stays and no temporary file is left.
    std::filesystem::create_directories(dir_ + "/blocked");
    // A file inside keeps the folder from being empty, so nothing can quietly replace it and let
    // the write succeed.
    std::ofstream(dir_ + "/blocked/keep") << "k";
    EXPECT_FALSE(f.writeStringToFile("new", dir_ + "/blocked"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/blocked.tmp"));
    EXPECT_EQ(f.getStringFromFile(path), "first");
    // A missing file reads as an empty string, so this call alone cannot tell it from an empty
    // one.
    EXPECT_EQ(f.getStringFromFile(dir_ + "/nothing-here"), "");
}

TEST_F(ServicesTest, BackgroundFileWorkRunsInOrderOffTheMainThreadAndAnswersOnIt) {
    auto& f = Engine::get().files();
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kJobs = 20;
    // Sized in advance so that each job writes its own slot and the vector never reallocates while
    // jobs run. The slots are read after the answers have arrived.
    std::vector<std::thread::id> ranOn(kJobs);
    std::vector<int> answered;
    const std::string path = dir_ + "/count.txt";
    for (int i = 0; i < kJobs; ++i)
        f.inBackground(
            [&, i] {
                ranOn[size_t(i)] = std::this_thread::get_id();
                // The write stands first so that it happens for odd jobs too; the parity then
                // decides the reported result. Job 3 writes "3" and answers false, job 4 writes
                // "4" and answers true.
                return f.writeStringToFile(std::to_string(i), path) && i % 2 == 0;
            },
            [&, i](bool ok) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                EXPECT_EQ(ok, i % 2 == 0);
                answered.push_back(i);
            });
    while (f.backgroundPending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The pending count falls to zero once the work is done, before the answers are delivered, so
    // nothing may have been called yet.
    EXPECT_TRUE(answered.empty()) << "answers wait for the main thread's queue";
    Engine::get().mainQueue().drain();
    ASSERT_EQ(answered.size(), size_t(kJobs));
    for (int i = 0; i < kJobs; ++i) {
        EXPECT_EQ(answered[size_t(i)], i) << "in the order given";
        EXPECT_NE(ranOn[size_t(i)], mainThread);
    }
    // All jobs write the same path, so finding 19 there means that the last job given was also the
    // last to write.
    EXPECT_EQ(f.getStringFromFile(path), std::to_string(kJobs - 1));

    // A host flooding the queue does not cost a file job its answer.
    while (Engine::postToMain([] {})) {
    }
    // The loop above ends when postToMain first refuses a call, so the queue is full when this job
    // is given.
    bool answeredInFlood = false;
    f.inBackground([] { return true; }, [&](bool) { answeredInFlood = true; });
    while (f.backgroundPending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Engine::get().mainQueue().drain();
    EXPECT_TRUE(answeredInFlood);

    // Work still queued when the engine stops is done; only its answer is dropped.
    bool lateAnswered = false;
    // Keeps the background work busy for 50 ms, so that the next job is still waiting when
    // shutdown begins. It also shows that a job may be given without an answer callback.
    f.inBackground(
        [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        },
        nullptr);
    // The path is captured by value but the file service by reference, so shutdown has to run this
    // job while the service still exists.
    f.inBackground([&f, late = dir_ + "/late.txt"] { return f.writeStringToFile("kept", late); },
                   [&](bool) { lateAnswered = true; });
    // From here on f must not be used, which is why the result is read with readAll.
    Engine::shutdown();
    EXPECT_EQ(readAll(dir_ + "/late.txt"), "kept");
    EXPECT_FALSE(lateAnswered);
}

TEST_F(ServicesTest, HostCallsFindRegisteredMethodsAndDropTheRest) {
    auto& h = Engine::get().host();
    h.setLog(dir_ + "/host.log");
    HostArgs seen;
    h.registerStatic("org/x/App", "doJniMessage", "(III)V", [&](const HostArgs& a) {
        seen = a;
        return HostValue{};
    });
    h.callStatic("org/x/App", "doJniMessage", "(III)V", {int64_t(108), int64_t(21), int64_t(0)});
    HostValue r = h.callStatic("org/x/App", "doJniMessage", "(I)V", {int64_t(1)});  // wrong signature
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r));
    // No method has this name, yet the call must still be logged. The quote in the argument checks
    // that the log escapes strings.
    h.callStatic("org/x/App", "doStrMessage", "(ILjava/lang/String;)V", {int64_t(47), std::string("a\"b")});
    // Three arguments mean the handler last ran for the matching call. Had the one-argument call
    // reached it, the size would be 1.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::get<int64_t>(seen[0]), 108);
    h.setLog("");
    // Calls are logged whether or not a method answers them. JsonCpp orders object keys by name,
    // so args comes before method.
    EXPECT_EQ(readAll(dir_ + "/host.log"),
              "{\"args\":[108,21,0],\"method\":\"doJniMessage\"}\n"
              "{\"args\":[1],\"method\":\"doJniMessage\"}\n"
              "{\"args\":[47,\"a\\\"b\"],\"method\":\"doStrMessage\"}\n");
}

TEST_F(ServicesTest, HostCallsBridgeTakesWhatNoRegisteredMethodAnswers) {
    auto& h = Engine::get().host();
    std::vector<std::string> bridged;
    h.setBridge(
        [&](const std::string& cls, const std::string& name, const std::string& sig, const HostArgs& a) {
            bridged.push_back(cls + " " + name + " " + sig + " " + std::to_string(a.size()));
            return HostValue{std::string("DE")};
        });
    int registered = 0;
    h.registerStatic("org/x/App", "doJniMessage", "(III)V", [&](const HostArgs&) {
        ++registered;
        return HostValue{};
    });
    // Matches the registered class, name and signature, so the bridge is not asked; the single
    // entry checked in bridged belongs to the next call.
    h.callStatic("org/x/App", "doJniMessage", "(III)V", {int64_t(1), int64_t(2), int64_t(3)});
    HostValue country = h.callStatic("org/x/Consent", "gdpr_getCountry", "()Ljava/lang/String;", {});
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(bridged, std::vector<std::string>{"org/x/Consent gdpr_getCountry ()Ljava/lang/String; 0"});
    ASSERT_TRUE(std::holds_alternative<std::string>(country));
    EXPECT_EQ(std::get<std::string>(country), "DE");

    // An empty function takes the bridge away. The same call then gives monostate, and the count
    // of bridged calls stays at 1.
    h.setBridge({});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        h.callStatic("org/x/Consent", "gdpr_getCountry", "()Ljava/lang/String;", {})));
    EXPECT_EQ(bridged.size(), 1u);
}

TEST_F(ServicesTest, AudioRequestsAreLoggedOneObjectALine) {
    auto& a = Engine::get().audio();
    a.setLog(dir_ + "/sound.log");
    a.playBackgroundMusic("and_sound/ingame_bgm.ogg", false);
    a.setBackgroundMusicVolume(0);
    a.setEffectsVolume(1);
    a.playEffect("and_sound/button.ogg");
    a.stopBackgroundMusic();
    a.setLog("");
    // One line per request, in the order made. The volumes are given as whole numbers but logged
    // as 0.0 and 1.0.
    EXPECT_EQ(readAll(dir_ + "/sound.log"),
              "{\"call\":\"music\",\"file\":\"and_sound/ingame_bgm.ogg\",\"loop\":false}\n"
              "{\"call\":\"musicVolume\",\"value\":0.0}\n"
              "{\"call\":\"effectsVolume\",\"value\":1.0}\n"
              "{\"call\":\"effect\",\"file\":\"and_sound/button.ogg\"}\n"
              "{\"call\":\"stopMusic\"}\n");
}

// A one-request-at-a-time HTTP server on 127.0.0.1 that answers every request with `reply`.
class LoopbackServer {
public:
    // The reply is sent as given, so it must carry its own status line, headers and matching
    // Content-Length. The socket listens before the thread starts, so a client may connect as soon
    // as the constructor returns.
    explicit LoopbackServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Zeroed, so the port is 0 and the system picks a free one. getsockname then reads back
        // the chosen port for url().
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 4);
        thread_ = std::thread([this] {
            while (true) {
                int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0 || stop_) {
                    if (c >= 0) ::close(c);
                    return;
                }
                char buf[4096];
                std::string req;
                // Headers may arrive in several pieces, so reading goes on until the blank line
                // that ends them, or until the client closes or an error occurs. A request body is
                // not waited for.
                while (req.find("\r\n\r\n") == std::string::npos) {
                    ssize_t n = ::recv(c, buf, sizeof buf, 0);
                    if (n <= 0) break;
                    req.append(buf, size_t(n));
                }
                // Stored before the reply goes out, so a test that already holds the response
                // finds its request here.
                lastRequest_ = req;
                ::send(c, reply_.data(), reply_.size(), 0);
                ::close(c);
            }
        });
    }
    ~LoopbackServer() {
        // Set before the shutdown, so that when accept returns, with an error or with a late
        // connection, the thread leaves its loop.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // The thread uses the members, so it must end before they are destroyed. Destroying a
        // std::thread that is still joinable would terminate the program.
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string lastRequest_;

private:
    std::string reply_;
    int fd_ = -1, port_ = 0;
    // Atomic because the destructor sets it on one thread while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(ServicesTest, HttpGetDeliversTheResponseOnTheMainThread) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\n{\"games\":1}");
    show(Scene::create());
    HttpResponse got;
    bool arrived = false;
    std::thread::id mainThread = std::this_thread::get_id(), calledOn;
    Engine::get().http().get(server.url("/list.json"), [&](const HttpResponse& r) {
        got = r;
        arrived = true;
        calledOn = std::this_thread::get_id();
    });
    // Frames are run because the answer is delivered on the main thread. The limit of 600 rounds,
    // at least 1.2 seconds of sleeping, turns a lost answer into a failure instead of a hang.
    for (int i = 0; i < 600 && !arrived; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(got.succeeded);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "{\"games\":1}");
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_NE(server.lastRequest_.find("GET /list.json"), std::string::npos);
}

TEST_F(ServicesTest, HttpReportsStatusAndUnreachableServers) {
    LoopbackServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    HttpResponse r = HttpClient::fetch(server.url("/none"));
    // Here succeeded means that a response was received, not that its status was good; callers
    // must check status as well.
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.status, 404);
    // Nobody listens on port 1 of loopback.
    HttpResponse down = HttpClient::fetch("http://127.0.0.1:1/", 2);
    EXPECT_FALSE(down.succeeded);
    EXPECT_FALSE(down.error.empty());
    // Only http and https are followed.
    EXPECT_FALSE(HttpClient::fetch("file:///etc/hostname").succeeded);
}

}  // namespace

namespace {

TEST_F(ServicesTest, HttpRefusesLongBodiesAndPlainHttpWhenAskedTo) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2000\r\nConnection: close\r\n\r\n" +
                          std::string(2000, 'x'));
    HttpRequest capped;
    capped.url = server.url("/big");
    capped.maxBodyBytes = 1000;
    HttpResponse r = HttpClient::fetch(capped);
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.error, "response too large");
    // A body over the cap is refused whole: none of the 2000 bytes are handed over, not even the
    // first 1000.
    EXPECT_TRUE(r.body.empty());

    capped.maxBodyBytes = 2000;
    EXPECT_EQ(HttpClient::fetch(capped).body.size(), 2000u) << "a body of exactly the cap is kept";

    HttpRequest secure;
    secure.url = server.url("/plain");
    // The server would answer this plain http address with 200, so the failure can only come from
    // the setting.
    secure.httpsOnly = true;
    HttpResponse plain = HttpClient::fetch(secure);
    EXPECT_FALSE(plain.succeeded);
    EXPECT_FALSE(plain.error.empty());
}

}  // namespace

namespace {

TEST_F(ServicesTest, HttpQueuesMoreTransfersThanItRunsAtOnceAndAnswersEveryOne) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    show(Scene::create());
    auto& http = Engine::get().http();
    int answered = 0;
    // One more than three full rounds of parallel transfers, so most requests must wait and
    // finished places must be filled again.
    const int kRequests = 3 * int(HttpClient::kParallelTransfers) + 1;
    for (int i = 0; i < kRequests; ++i)
        http.get(server.url("/n" + std::to_string(i)),
                 [&](const HttpResponse& r) { answered += r.body == "ok"; });
    // No frame has run since the requests were made, so their answers cannot have been delivered
    // yet.
    EXPECT_GT(http.inFlight(), 0);
    for (int i = 0; i < 3000 && answered < kRequests; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // An answer adds to the count only when its body is "ok", so a failed transfer leaves the
    // total short.
    EXPECT_EQ(answered, kRequests);
    EXPECT_EQ(http.inFlight(), 0);
}

}  // namespace
