// Files: the read-only assets folder and the app's writable folder.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class FileUtils {
public:
    FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;
    // Finishes the background work still queued; its answers are dropped.
    ~FileUtils();

    void setAssetsRoot(const std::string& dir);
    const std::string& getAssetsRoot() const { return assets_; }
    void setWritablePath(const std::string& dir);  // created when missing
    // The writable folder, ending in '/'.
    const std::string& getWritablePath() const { return writable_; }

    // A name that starts with '/' is a full path; any other name is looked up in the assets.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file, or an empty text when it is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    bool getDataFromFile(const std::string& name, std::vector<uint8_t>& out) const;
    // The whole file into `out` when it holds at most `maxBytes`; a larger one is not read (out empty).
    enum class ReadResult { Read, Missing, TooLarge };
    ReadResult readFileUpTo(const std::string& name, size_t maxBytes, std::string& out) const;
    // Writes a temporary file beside the target and renames it over; a failed write leaves the old file.
    // A link at the target's name is replaced; one at the temporary name fails the write.
    static bool writeStringToFile(const std::string& data, const std::string& fullPath);

    // Every file the game writes is opened here, never through a symbolic link: a link, a folder, a pipe
    // or any other kind of file at `fullPath` gives null. Replace empties the file, Append writes at its
    // end; either makes a missing file. Close the result with fclose.
    enum class WriteMode { Replace, Append };
    static FILE* openForWriting(const std::string& fullPath, WriteMode mode);

    bool removeFile(const std::string& fullPath) const;

    // File work (writes, removals) run in the order given on one thread of its own, so that no frame
    // waits for a disk; `done` gets the work's answer on the main thread at the start of a frame.
    void inBackground(std::function<bool()> work, std::function<void(bool)> done);
    // Background work whose answer has not yet been handed to the main thread.
    int backgroundPending() const { return backgroundPending_; }

private:
    struct Job {
        std::function<bool()> work;
        std::function<void(bool)> done;
    };
    void runJobs();
    std::string assets_ = "assets/", writable_ = "./";
    std::mutex jobsLock_;
    std::condition_variable jobsChanged_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;  // started with the first job
    std::atomic<int> backgroundPending_{0};
};

}  // namespace engine
