/*
 * Reads assets and writable files whole, writes files by way of a temporary one, and runs file
 * work on a background thread. Readers pass their name through fullPathForFilename, and
 * isFileExist turns away whatever is not a regular file before it is opened. inBackground and
 * runJobs share the job queue under jobsLock_; the worker starts with the first job and is joined
 * by the destructor. An answer returns through Engine::postEngineWork, never by a direct call from
 * the worker.
 */
#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Callers join folder and name by plain concatenation, so the slash is settled here once: "save"
// becomes "save/", "save/" stays. An empty folder stays empty, since a slash would turn it into
// the root.
std::string withSlash(std::string d) {
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}
}  // namespace

void FileUtils::setAssetsRoot(const std::string& dir) {
    assets_ = withSlash(dir);
}

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = withSlash(dir);
    std::error_code ec;
    // The error is dropped: a folder that cannot be made shows up later as a failed write.
    std::filesystem::create_directories(writable_, ec);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name[0] == '/') return name;
    return assets_ + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(fullPathForFilename(name), ec);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data;
    if (!getDataFromFile(name, data)) return "";
    return std::string(data.begin(), data.end());
}

bool FileUtils::getDataFromFile(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    if (!isFileExist(name)) return false;
    std::ifstream in(fullPathForFilename(name), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

FileUtils::ReadResult FileUtils::readFileUpTo(const std::string& name, size_t maxBytes,
                                              std::string& out) const {
    out.clear();
    if (!isFileExist(name)) return ReadResult::Missing;
    std::ifstream in(fullPathForFilename(name), std::ios::binary);
    if (!in) return ReadResult::Missing;
    // Read in pieces, so that a file growing while it is read is still cut off at the limit.
    char piece[64 * 1024];
    // The last, short piece makes read fail while gcount is still above zero, so the second test
    // keeps its bytes; the read after that gets none and ends the loop.
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        // out never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 100000, a
        // first piece of 65536 leaves room for 34464; a second piece of 40000 gives TooLarge.
        if (size_t(in.gcount()) > maxBytes - out.size()) {
            out.clear();
            return ReadResult::TooLarge;
        }
        out.append(piece, size_t(in.gcount()));
    }
    if (in.bad()) {
        out.clear();
        return ReadResult::Missing;
    }
    return ReadResult::Read;
}

FILE* FileUtils::openForWriting(const std::string& fullPath, WriteMode mode) {
    // No O_TRUNC here: nothing is emptied before the file is known to be a plain one. O_NONBLOCK makes a
    // pipe without a reader fail at once instead of waiting for one.
    const int flags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (mode == WriteMode::Append ? O_APPEND : 0);
    const int fd = ::open(fullPath.c_str(), flags, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    // The checks use the open descriptor, not the path, so the file examined is the one written.
    // O_NONBLOCK was wanted only for the open and is cleared again; emptying comes last, after the
    // file has proved to be regular.
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
                       (mode == WriteMode::Append || ::ftruncate(fd, 0) == 0);
    FILE* f = plain ? ::fdopen(fd, mode == WriteMode::Append ? "a" : "w") : nullptr;
    // A failed fdopen does not take over the descriptor, so it is closed here; after success
    // fclose closes it.
    if (!f) ::close(fd);
    return f;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    std::string tmp = fullPath + ".tmp";
    FILE* f = openForWriting(tmp, WriteMode::Replace);
    if (!f) return false;
    // Data must reach the disk before the rename, or a power cut could leave the target's name on
    // an incomplete file.
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size() && std::fflush(f) == 0 &&
              ::fsync(::fileno(f)) == 0;
    // fclose stands first so that it runs even when the write has already failed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    return std::remove(fullPath.c_str()) == 0;
}

void FileUtils::inBackground(std::function<bool()> work, std::function<void(bool)> done) {
    std::lock_guard<std::mutex> lock(jobsLock_);
    ++backgroundPending_;
    jobs_.push_back({std::move(work), std::move(done)});
    // The new thread waits for jobsLock_ until this call returns, so it finds the job queued and
    // counted.
    if (!worker_.joinable()) worker_ = std::thread([this] { runJobs(); });
    jobsChanged_.notify_one();
}

void FileUtils::runJobs() {
    std::unique_lock<std::mutex> lock(jobsLock_);
    for (;;) {
        jobsChanged_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and every job is done
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Work runs unlocked, so inBackground never waits for a disk. An exception leaving `work`
        // would end the program, as nothing on this thread catches it.
        lock.unlock();
        bool ok = job.work();
        if (job.done) Engine::postEngineWork([done = std::move(job.done), ok] { done(ok); });
        --backgroundPending_;  // after the post: an answer is always either pending or queued
        lock.lock();
    }
}

FileUtils::~FileUtils() {
    {
        std::lock_guard<std::mutex> lock(jobsLock_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. It leaves only once the queue is empty, so the join below lasts as long as the
        // remaining jobs.
        stopping_ = true;
    }
    jobsChanged_.notify_one();
    if (worker_.joinable()) worker_.join();
}

}  // namespace engine
