#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Engine.h"

namespace engine {

namespace {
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

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::string tmp = fullPath + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);  // never through a link
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == data.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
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
        lock.unlock();
        bool ok = job.work();
        if (job.done) Engine::postToMain([done = std::move(job.done), ok] { done(ok); });
        --backgroundPending_;  // after the post: an answer is always either pending or queued
        lock.lock();
    }
}

FileUtils::~FileUtils() {
    {
        std::lock_guard<std::mutex> lock(jobsLock_);
        stopping_ = true;
    }
    jobsChanged_.notify_one();
    if (worker_.joinable()) worker_.join();
}

}  // namespace engine
