// Every file the game, the host and the driver write, with a symbolic link planted under its name or its
// temporary name: the file the link points at is never written (nor made, when it is missing), and the
// write either fails or replaces the link with a file of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "desktop/WindowState.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostCalls.h"
#include "engine/services/Image.h"
#include "host/ReportBook.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Bitmap smallPicture() {
    Bitmap b;
    b.width = b.height = 4;
    b.pixels.assign(4 * 4 * 4, 200);
    return b;
}

class PlantedLinkTest : public testing_support::EngineTest {};

TEST_F(PlantedLinkTest, NoWriterFollowsALinkAtItsNameOrItsTemporaryName) {
    struct Writer {
        const char* what;
        const char* file;  // the name the writer is given, in the folder
        std::function<bool(const std::string& folder)> write;
    };
    const Writer writers[] = {
        {"store file", "store.json",
         [](const std::string& d) { return FileUtils::writeStringToFile("{}", d + "/store.json"); }},
        {"shot", "a.png", [](const std::string& d) { return savePng(smallPicture(), d + "/a.png"); }},
        {"host log", "host.log",
         [](const std::string& d) {
             auto& host = Engine::get().host();
             bool ok = host.setLog(d + "/host.log");
             host.note("entry", "setUuid", {std::string("x")});
             host.setLog("");
             return ok;
         }},
        {"sound log", "sound.log",
         [](const std::string& d) {
             auto& audio = Engine::get().audio();
             bool ok = audio.setLog(d + "/sound.log");
             audio.playBackgroundMusic("music.ogg", true);
             audio.setLog("");
             return ok;
         }},
        {"reports", ReportBook::kFileName,
         [](const std::string& d) {
             ReportBook book;
             book.open(d);
             return book.add("best 12");
         }},
        {"window state", "window.json",
         [](const std::string& d) {
             return saveWindowState(d, WindowState{800, 600, false});
         }},
    };
    const std::string folder = dir_ + "/out", victim = dir_ + "/victim.txt", missing = dir_ + "/made.txt";
    for (const Writer& w : writers) {
        for (const std::string& planted : {std::string(w.file), std::string(w.file) + ".tmp"}) {
            for (const std::string& target : {victim, missing}) {
                const std::string at =
                    w.what + (" at " + planted) + (target == victim ? "" : " (missing target)");
                fs::remove_all(folder);
                fs::create_directories(folder);
                fs::remove(missing);
                std::ofstream(victim, std::ios::trunc) << "keep";
                fs::create_symlink(target, folder + "/" + planted);

                const bool ok = w.write(folder);

                EXPECT_EQ(contents(victim), "keep") << at;
                EXPECT_FALSE(fs::exists(missing)) << at;
                struct stat st {};
                const std::string name = folder + "/" + w.file;
                if (ok) {
                    ASSERT_EQ(::lstat(name.c_str(), &st), 0) << at;
                    EXPECT_TRUE(S_ISREG(st.st_mode)) << at << ": the link was written through";
                }
            }
        }
        // Without a planted link each writer writes its file.
        fs::remove_all(folder);
        fs::create_directories(folder);
        EXPECT_TRUE(w.write(folder)) << w.what;
        EXPECT_TRUE(fs::is_regular_file(folder + "/" + w.file)) << w.what;
        EXPECT_FALSE(fs::exists(folder + "/" + w.file + ".tmp")) << w.what;
    }
}

// The game itself, run by the driver with links planted in its output folder: a link at a log stops the
// run before it starts, one at a shot's temporary name fails that shot; neither target is written.
TEST(PlantedLinkRun, TheDriverStopsAtALinkAndWritesNothingThroughIt) {
    struct Case {
        const char* planted;
        const char* said;
    };
    const Case cases[] = {
        {"host.log", "cannot write the log"},
        {"sound.log", "cannot write the log"},
        {"a.png.tmp", "script:2: shot: cannot write a.png"},
    };
    const std::string dir = testing_support::freshFolder("planted-run"), out = dir + "/out",
                      victim = dir + "/victim.txt";
    std::ofstream(dir + "/s.txt") << "frames 1\nshot a.png\nframes 1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planted);
        fs::remove_all(out);
        fs::create_directories(out);
        std::ofstream(victim, std::ios::trunc) << "keep";
        fs::create_symlink(victim, out + "/" + c.planted);
        const std::string cmd = std::string(CELLOMA_EXECUTABLE) + " --headless --script " + dir +
                                "/s.txt --out " + out + " --data " + dir + "/data --cloud " + dir +
                                "/cloud --assets " + CELLOMA_ASSETS_DIR + " 2>&1 >/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string said;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) said += buf;
        const int status = pclose(p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(contents(victim), "keep");
    }
    fs::remove_all(dir);
}

// A named pipe or another kind of file under a written name is refused at once, never waited on.
TEST_F(PlantedLinkTest, WritersRefuseWhatIsNotAPlainFile) {
    const std::string pipe = dir_ + "/host.log";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(FileUtils::openForWriting(pipe, FileUtils::WriteMode::Append), nullptr);
    EXPECT_EQ(FileUtils::openForWriting(pipe, FileUtils::WriteMode::Replace), nullptr);
    fs::create_directories(dir_ + "/folder");
    EXPECT_EQ(FileUtils::openForWriting(dir_ + "/folder", FileUtils::WriteMode::Append), nullptr);

    // A plain file is appended to, or emptied and rewritten.
    const std::string plain = dir_ + "/plain.log";
    std::ofstream(plain) << "one\n";
    FILE* f = FileUtils::openForWriting(plain, FileUtils::WriteMode::Append);
    ASSERT_NE(f, nullptr);
    std::fputs("two\n", f);
    std::fclose(f);
    EXPECT_EQ(contents(plain), "one\ntwo\n");
    f = FileUtils::openForWriting(plain, FileUtils::WriteMode::Replace);
    ASSERT_NE(f, nullptr);
    std::fputs("three\n", f);
    std::fclose(f);
    EXPECT_EQ(contents(plain), "three\n");
}

}  // namespace
