// Frame cost while HTTP transfers hang: the transfers run on worker threads, so a server that never
// answers must not make a frame dearer.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"

using namespace engine;

namespace {

// A loopback port that takes connections (the kernel completes them) and never answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 64);
    }
    ~SilentPort() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1, port_ = 0;
};

void BM_FrameWhileTransfersHang(benchmark::State& state) {
    auto p = std::make_unique<HeadlessPlatform>(720, 1280);
    p->createSurface("bench");
    Engine::startup(std::move(p));
    auto& e = Engine::get();
    e.setDesignSize({720, 1280});
    e.files().setWritablePath((std::filesystem::temp_directory_path() / "celloma-bench").string());
    auto scene = Scene::create();
    for (int i = 0; i < 200; ++i) {
        auto s = Sprite::createRect({40, 40});
        s->setPosition(float(i * 37 % 720), float(i * 61 % 1280));
        scene->addChild(s);
    }
    e.director().runWithScene(scene);
    e.director().mainLoop();
    SilentPort silent;
    for (int i = 0; i < state.range(0); ++i) {
        HttpRequest r;
        r.url = silent.url();
        r.timeoutSeconds = 60;
        e.http().get(r, [](const HttpResponse&) {});
    }
    for (auto _ : state) e.director().mainLoop();
    state.counters["in_flight"] = e.http().inFlight();
    Engine::shutdown();  // ends the hanging transfers
}
// Arg: transfers hanging meanwhile.
BENCHMARK(BM_FrameWhileTransfersHang)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
