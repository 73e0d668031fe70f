#include "host/LinkOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {

constexpr size_t kLongestLink = 2048;
constexpr const char* kOpener = "xdg-open";

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool LinkOpener::isWebLink(const std::string& url) {
    if (url.size() > kLongestLink) return false;
    size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    // A host must follow: not empty, not another slash, and no user part that could hide the real host.
    size_t hostEnd = url.find_first_of("/?#", rest);
    std::string host = url.substr(rest, hostEnd == std::string::npos ? std::string::npos : hostEnd - rest);
    return !host.empty() && host.find('@') == std::string::npos && host[0] != ':';
}

bool LinkOpener::open(const std::string& url) {
    if (!isWebLink(url)) return false;
    // Two forks so that the browser is not our child and never becomes a zombie.
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (fork() == 0) {
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
            }
            execlp(kOpener, kOpener, url.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
